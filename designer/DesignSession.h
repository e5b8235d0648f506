#pragma once

#include "calc/Evaluation.h"
#include "cli/output/OutputFormat.h"
#include "document/DesignDocument.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <optional>

namespace pelmora {

// Where a design is refused and why: Place a JSON pointer into its document, as
// "/primaries/0/emitters/1/wavelength_nm", Reason one translated line.
struct SessionRefusal
{
    QString Place;
    QString Reason;
};

// The design being edited: its document, the file it came from, its undo history and the
// figures of the last design that could be evaluated. Every edit is one undo step (an edit
// kept open, such as a drag or typing in one field, merges until it is finished); undo and
// redo restore the whole document. After each change the design is evaluated; a change that
// is refused keeps the last good figures and names the place.
class DesignSession : public QObject
{
    Q_OBJECT

public:
    explicit DesignSession(QObject *parent = nullptr);
    ~DesignSession() override;

    const DesignDocument &Document() const { return m_Document; }
    // The file the design was opened from or saved to; empty for a new design.
    const QString &FilePath() const { return m_FilePath; }
    // The folder that a measured spectrum's relative path is read against.
    QString DocumentFolder() const;
    QUndoStack &UndoStack() { return m_Undo; }
    bool Modified() const { return !m_Undo.isClean(); }

    // The last design that was evaluated, its text report, and its evaluation where the core
    // gave one; a refused design leaves them as they were.
    const DesignDocument &ShownDocument() const { return m_Shown; }
    const QString &Figures() const { return m_Figures; }
    const std::optional<Evaluation> &ShownEvaluation() const { return m_Evaluation; }
    const std::optional<Design> &ShownDesign() const { return m_Design; }
    // The one line that the calculation of the shown design ended with; empty on success.
    const QString &CalculationError() const { return m_CalculationError; }
    // Why the current document is not the one shown; none where it is.
    const std::optional<SessionRefusal> &Refusal() const { return m_Refusal; }

    // The shown design's output in a format, byte for byte as pelmora-calc writes it.
    QByteArray Output(OutputFormat format) const;

    // Replaces the document by `after` as one undo step named `text`. Edits with the same
    // non-empty mergeKey merge into one step until FinishEdit().
    void Edit(const DesignDocument &after, const QString &text, const QString &mergeKey = {});
    // Ends the open edit: the next one is a step of its own.
    void FinishEdit();

    // A primary's corner dragged in the diagram to a wavelength: its emitters moved together so
    // that the first is at it (a measured one that stays where measured is put there). One undo
    // step for the whole drag, which ends with finished.
    void MoveCorner(int primary, double wavelength, bool finished);
    // The three lasers chosen from a catalogue, as one undo step.
    void UseLasers(const std::array<DocumentPrimary, 3> &lasers);

    // A new design, the default one, with no file and no history.
    void New();
    // Reads a design file; on failure returns the one-line reason (naming the place) and
    // changes nothing.
    std::optional<QString> Open(const QString &path);
    // Writes the design to path whole or not at all; on success the design is clean and is
    // that file's. Returns the reason of a failure.
    std::optional<QString> Save(const QString &path);

    // The design's file suffix.
    static QString Suffix() { return QStringLiteral(".pelmora.json"); }

signals:
    // The document changed (an edit, undo, redo, a file): fields show it.
    void DocumentChanged();
    // The document was evaluated: the figures, or a refusal.
    void Evaluated();
    void ModifiedChanged(bool modified);
    void FilePathChanged(const QString &path);

private:
    friend class DocumentCommand;
    void Apply(const DesignDocument &document);
    void Evaluate();
    void Reset(const DesignDocument &document, const QString &path);

    DesignDocument m_Document;
    DesignDocument m_Shown;
    QString m_FilePath;
    QUndoStack m_Undo;
    QString m_Figures;
    QString m_CalculationError;
    std::optional<Evaluation> m_Evaluation;
    std::optional<Design> m_Design;
    std::optional<SessionRefusal> m_Refusal;
};

} // namespace pelmora
