/*
 * Keeps one design document with an undo stack whose commands each hold the whole document before
 * and after an edit, so undo and redo only apply one of the two. Apply and Reset replace the
 * document, emit DocumentChanged and evaluate it again. A refused evaluation records the refusal
 * but keeps the last shown document and its figures. Edits that carry a merge key fold into the
 * open command on top of the stack until FinishEdit closes it; an unkeyed edit and a save close it
 * first.
 */
#include "designer/DesignSession.h"

#include "designer/DesignEvaluation.h"
#include "document/DesignJson.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUndoCommand>

#include <variant>

namespace pelmora {

// One edit of the document: the whole document before and after it.
class DocumentCommand : public QUndoCommand
{
public:
    // The shared id lets QUndoStack offer keyed commands to mergeWith; an unkeyed command's id is
    // -1, so it never merges.
    static constexpr int kMergingId = 1;

    // A command starts open only when it has a merge key.
    DocumentCommand(DesignSession *session, DesignDocument before, DesignDocument after,
                    const QString &text, QString mergeKey)
        : QUndoCommand(text), m_Session(session), m_Before(std::move(before)),
          m_After(std::move(after)), m_MergeKey(std::move(mergeKey)), m_Open(!m_MergeKey.isEmpty())
    {
    }

    void undo() override { m_Session->Apply(m_Before); }
    // QUndoStack::push calls redo at once, so pushing a command is what applies the edit.
    void redo() override { m_Session->Apply(m_After); }
    int id() const override { return m_MergeKey.isEmpty() ? -1 : kMergingId; }

    bool mergeWith(const QUndoCommand *other) override
    {
        // QUndoStack calls mergeWith only with a command of the same id, and only this class uses
        // kMergingId.
        const auto *next = static_cast<const DocumentCommand *>(other);
        if (!m_Open || next->m_MergeKey != m_MergeKey)
            return false;
        // The step keeps its own Before and takes the newer After. Typing 5, 53 and then 532 into
        // one field therefore gives one step, from the old value to 532.
        m_After = next->m_After;
        // A merge back to where the step began is no step at all.
        if (m_After == m_Before)
            setObsolete(true);
        return true;
    }

    void Finish() { m_Open = false; }

private:
    DesignSession *m_Session;
    DesignDocument m_Before;
    DesignDocument m_After;
    QString m_MergeKey;
    bool m_Open;
};

DesignSession::DesignSession(QObject *parent)
    : QObject(parent), m_Document(DefaultDesign()), m_Shown(m_Document)
{
    // The stack turns clean on setClean and when undo or redo reach the clean index; modified is
    // the opposite.
    connect(&m_Undo, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit ModifiedChanged(!clean); });
    // The default design is evaluated so that figures exist before the first edit.
    Evaluate();
}

DesignSession::~DesignSession()
{
    // The commands call back into the session: they go first.
    m_Undo.clear();
}

QString DesignSession::DocumentFolder() const
{
    if (m_FilePath.isEmpty())
        return QDir::currentPath();
    return QFileInfo(m_FilePath).absolutePath();
}

QByteArray DesignSession::Output(OutputFormat format) const
{
    // This evaluates m_Shown, the last design that was not refused, so an export matches the
    // figures on screen while the current document is refused.
    const DesignOutcome outcome = EvaluateDocument(m_Shown, DocumentFolder(), format);
    return QByteArray::fromStdString(outcome.Output);
}

void DesignSession::Edit(const DesignDocument &after, const QString &text, const QString &mergeKey)
{
    // An edit that changes nothing pushes no step and leaves an open step open.
    if (after == m_Document)
        return;
    // Without this, undoing the new step would leave the keyed step on top and still open, and
    // typing its key again would merge into it.
    if (mergeKey.isEmpty())
        FinishEdit();
    m_Undo.push(new DocumentCommand(this, m_Document, after, text, mergeKey));
}

void DesignSession::MoveCorner(int primary, double wavelength, bool finished)
{
    if (primary < 0 || primary > 2)
        return;
    DesignDocument after = m_Document;
    std::vector<DocumentEmitter> &emitters =
        after.Primaries[static_cast<std::size_t>(primary)].Emitters;
    // A primary with no emitters leaves the copy unchanged, so Edit below pushes nothing.
    if (!emitters.empty()) {
        const std::optional<double> first = emitters.front().Wavelength;
        if (first) {
            // Every emitter that has a wavelength shifts by the same amount, so their spacing
            // stays. For example, 450 and 460 dragged to 455 become 455 and 465.
            const double shift = wavelength - *first;
            for (DocumentEmitter &emitter : emitters)
                if (emitter.Wavelength)
                    *emitter.Wavelength += shift;
        }
        // This is set even when the first emitter had no wavelength.
        emitters.front().Wavelength = wavelength;
    }
    QString text;
    switch (primary) {
    case 0:
        text = tr("Move red corner");
        break;
    case 1:
        text = tr("Move green corner");
        break;
    default:
        text = tr("Move blue corner");
        break;
    }
    // The key names the primary, so a drag of one corner merges into one step and a drag of
    // another corner starts its own.
    Edit(after, text, QStringLiteral("corner %1").arg(primary));
    if (finished)
        FinishEdit();
}

void DesignSession::UseLasers(const std::array<DocumentPrimary, 3> &lasers)
{
    DesignDocument after = m_Document;
    after.Primaries = lasers;
    Edit(after, tr("Use lasers from the catalogue"));
}

void DesignSession::FinishEdit()
{
    // The command at the top is the only one still open, if any is.
    const int top = m_Undo.index() - 1;
    if (top < 0)
        return;
    auto *command = const_cast<QUndoCommand *>(m_Undo.command(top));
    static_cast<DocumentCommand *>(command)->Finish();
}

void DesignSession::Apply(const DesignDocument &document)
{
    m_Document = document;
    emit DocumentChanged();
    Evaluate();
}

void DesignSession::Evaluate()
{
    DesignOutcome outcome = EvaluateDocument(m_Document, DocumentFolder(), OutputFormat::Text);
    // A refusal changes only m_Refusal. The shown document, figures and evaluation stay those of
    // the last accepted design.
    if (outcome.Refused) {
        m_Refusal = outcome.Refused;
    } else {
        m_Refusal.reset();
        m_Shown = m_Document;
        m_Figures = QString::fromStdString(outcome.Output);
        // A calculation that ran but failed still replaces the figures, and its error line is kept
        // beside them.
        m_CalculationError = outcome.Succeeded ? QString() : outcome.Error;
        m_Evaluation = std::move(outcome.Result);
        m_Design = std::move(outcome.Evaluated);
    }
    emit Evaluated();
}

void DesignSession::Reset(const DesignDocument &document, const QString &path)
{
    // Clearing first drops commands that would undo into the previous design.
    m_Undo.clear();
    const bool newPath = path != m_FilePath;
    m_FilePath = path;
    m_Document = document;
    emit DocumentChanged();
    Evaluate();
    if (newPath)
        emit FilePathChanged(m_FilePath);
}

void DesignSession::New()
{
    Reset(DefaultDesign(), QString());
}

std::optional<QString> DesignSession::Open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    const auto read = ReadDesignJson(file.readAll());
    if (const auto *error = std::get_if<DocumentError>(&read)) {
        const QString where =
            error->Place.isEmpty()
                ? QDir::toNativeSeparators(path)
                : tr("%1 at %2").arg(QDir::toNativeSeparators(path), error->Place);
        return tr("%1: %2").arg(where, error->Reason);
    }
    // The absolute path is stored, so Save's comparison and DocumentFolder agree with it.
    Reset(std::get<DesignDocument>(read), QFileInfo(path).absoluteFilePath());
    return std::nullopt;
}

std::optional<QString> DesignSession::Save(const QString &path)
{
    QSaveFile file(path);
    const QByteArray bytes = DesignJson(m_Document);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file. A short
    // write counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    // Closing the step before setClean makes the next keyed edit a new step, so undo can return to
    // the saved state.
    FinishEdit();
    m_Undo.setClean();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute != m_FilePath) {
        m_FilePath = absolute;
        emit FilePathChanged(m_FilePath);
    }
    return std::nullopt;
}

} // namespace pelmora
