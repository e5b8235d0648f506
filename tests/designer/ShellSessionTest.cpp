/*
 * Drives a DesignSession directly, with no window, and checks it against CalculatorOutput, which
 * runs the calculator's own request and report on the same document. Each test starts from a fresh
 * session and changes whole documents through Edit, MoveCorner or UseLasers. It then reads back
 * Document, ShownDocument, Figures, Refusal and the undo stack. The tests cover evaluation,
 * refused values, edits merged under one key, undo and redo of whole documents, the modified flag
 * around Save, and failed opens that leave the session as it was.
 */
#include "designer/DesignEditor.h"
#include "designer/DesignSession.h"
#include "document/DesignJson.h"
#include "tests/designer/ShellTestFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace pelmora;
using namespace pelmora::shelltest;

// Qt Test runs each private slot below as a separate test case, each building its own session.
class ShellSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void editIsEvaluated();
    void refusedEditKeepsTheLastGoodFigures();
    void undoAndRedoRestoreTheWholeDocument();
    void anOpenEditMergesIntoOneStep();
    void aCornerDragIsOneStep();
    void savingMakesTheDesignClean();
    void anUnreadableFileChangesNothing();
};

namespace {

// Takes the design by value, so the caller's document stays as it was and can still be compared
// with the result. The primary must be below the primary count and have at least one emitter,
// because operator[] does no bounds check. The tests use 0 as red, 1 as green and 2 as blue,
// matching their edit texts.
DesignDocument WithWavelength(DesignDocument design, std::size_t primary, double wavelength)
{
    design.Primaries[primary].Emitters[0].Wavelength = wavelength;
    return design;
}

} // namespace

void ShellSessionTest::editIsEvaluated()
{
    DesignSession session;
    // A new session already holds figures for its starting document, and they must be the
    // calculator's text bytes for that document.
    const QString before = session.Figures();
    QVERIFY(!before.isEmpty());
    QCOMPARE(before.toUtf8(),
             CalculatorOutput(session.Document(), session.DocumentFolder(), OutputFormat::Text));

    // Made before the edit, so the spy counts only the Evaluated signals this one edit causes.
    QSignalSpy evaluated(&session, &DesignSession::Evaluated);
    const DesignDocument after = WithWavelength(session.Document(), 1, 520.0);
    session.Edit(after, QStringLiteral("Change green emitter 1 wavelength"));
    QCOMPARE(evaluated.count(), 1);
    QVERIFY(session.Document() == after);
    // Document and ShownDocument agree only because this edit was accepted; the refusal test shows
    // them apart.
    QVERIFY(session.ShownDocument() == after);
    QVERIFY(!session.Refusal());
    QCOMPARE(session.Figures().toUtf8(),
             CalculatorOutput(after, session.DocumentFolder(), OutputFormat::Text));
    QVERIFY(session.Figures() != before);
    QCOMPARE(session.Output(OutputFormat::Csv),
             CalculatorOutput(after, session.DocumentFolder(), OutputFormat::Csv));
    // One accepted edit is one undo step, and the step's text is the description passed to Edit.
    QCOMPARE(session.UndoStack().count(), 1);
    QCOMPARE(session.UndoStack().undoText(), QStringLiteral("Change green emitter 1 wavelength"));

    // An edit to the same document is none.
    session.Edit(after, QStringLiteral("Nothing"));
    QCOMPARE(session.UndoStack().count(), 1);
}

void ShellSessionTest::refusedEditKeepsTheLastGoodFigures()
{
    DesignSession session;
    const DesignDocument good = session.Document();
    const QString figures = session.Figures();

    // Green light at 450 nm is outside what a green primary accepts.
    const DesignDocument refused = WithWavelength(good, 1, 450.0);
    // A refused edit still becomes Document, so the field keeps what was entered. ShownDocument
    // and Figures stay at the last good document.
    session.Edit(refused, QStringLiteral("Change green emitter 1 wavelength"));
    QVERIFY(session.Document() == refused);
    QVERIFY(session.ShownDocument() == good);
    QCOMPARE(session.Figures(), figures);
    QVERIFY(session.Refusal().has_value());
    QVERIFY2(session.Refusal()->Place.startsWith(QStringLiteral("/primaries/1/emitters/0")),
             qPrintable(session.Refusal()->Place));
    QVERIFY(!session.Refusal()->Reason.isEmpty());
    // The refusal's Place may point only at the emitter; FieldOfPlace turns it into the path of
    // the field itself.
    QCOMPARE(DesignEditor::FieldOfPlace(session.Refusal()->Place, session.Document()),
             QStringLiteral("/primaries/1/emitters/0/wavelength"));

    // A refused flux too, named at its own place.
    DesignDocument noFlux = good;
    noFlux.Lumens = -5.0;
    session.Edit(noFlux, QStringLiteral("Change lumens"));
    QVERIFY(session.Refusal().has_value());
    QCOMPARE(session.Refusal()->Place, QStringLiteral("/lumens"));
    // A second refusal in a row still leaves the figures of `good`, not of either refused
    // document.
    QCOMPARE(session.Figures(), figures);

    // Put right, the figures follow again.
    const DesignDocument fixed = WithWavelength(good, 1, 525.0);
    session.Edit(fixed, QStringLiteral("Change green emitter 1 wavelength"));
    QVERIFY(!session.Refusal());
    QVERIFY(session.ShownDocument() == fixed);
    QCOMPARE(session.Figures().toUtf8(),
             CalculatorOutput(fixed, session.DocumentFolder(), OutputFormat::Text));
}

void ShellSessionTest::undoAndRedoRestoreTheWholeDocument()
{
    DesignSession session;
    // Index i holds the state after the i-th edit, and index 0 the starting state; undo and redo
    // are checked against these.
    std::vector<DesignDocument> documents = {session.Document()};
    std::vector<QString> figures = {session.Figures()};
    // Applies change to a copy of the last recorded document, so the edits build on one another.
    // It records the figures only after the session has evaluated the edit.
    const auto edit = [&](const auto &change, const char *text) {
        DesignDocument next = documents.back();
        change(next);
        session.Edit(next, QString::fromLatin1(text));
        documents.push_back(next);
        figures.push_back(session.Figures());
    };
    edit([](DesignDocument &d) { d.Primaries[0].Emitters[0].Wavelength = 640.5; }, "wavelength");
    edit(
        [](DesignDocument &d) {
            d.Primaries[2].Emitters.push_back({450.0, 2.0, 0.5, {}});
        },
        "add emitter");
    edit([](DesignDocument &d) { d.Lumens = 2000.0; }, "lumens");
    edit([](DesignDocument &d) { d.Observer = ObserverId::Cie2015TenDegree; }, "observer");
    edit(
        [](DesignDocument &d) {
            d.WhiteName.clear();
            d.WhitePoint = ChromaticityXY{0.31, 0.33};
        },
        "white");
    // Erases the original blue emitter and keeps the one added at 119, so this document differs
    // from the one before that addition.
    edit([](DesignDocument &d) { d.Primaries[2].Emitters.erase(d.Primaries[2].Emitters.begin()); },
         "remove emitter");
    QCOMPARE(session.UndoStack().count(), 6);
    // Every edit must change the figures; otherwise equal figures could not tell neighbouring undo
    // steps apart.
    for (std::size_t i = 1; i < figures.size(); ++i)
        QVERIFY2(figures[i] != figures[i - 1], qPrintable(QString::number(i)));

    // With seven recorded states, i runs from 6 down to 1, and each undo must give back state i-1
    // exactly.
    for (std::size_t i = documents.size() - 1; i > 0; --i) {
        session.UndoStack().undo();
        QVERIFY2(session.Document() == documents[i - 1], qPrintable(QString::number(i)));
        QCOMPARE(session.Figures(), figures[i - 1]);
    }
    QVERIFY(!session.UndoStack().canUndo());
    for (std::size_t i = 1; i < documents.size(); ++i) {
        session.UndoStack().redo();
        QVERIFY2(session.Document() == documents[i], qPrintable(QString::number(i)));
        QCOMPARE(session.Figures(), figures[i]);
    }
}

void ShellSessionTest::anOpenEditMergesIntoOneStep()
{
    DesignSession session;
    const DesignDocument start = session.Document();
    const QString drag = QStringLiteral("drag red");
    // Each wavelength is applied to `start`, and all three use the same key. They merge into one
    // step that ends holding only 620.5.
    for (double wavelength : {630.0, 625.0, 620.5})
        session.Edit(WithWavelength(start, 0, wavelength),
                     QStringLiteral("Change red emitter 1 wavelength"), drag);
    QCOMPARE(session.UndoStack().count(), 1);
    QCOMPARE(session.Document().Primaries[0].Emitters[0].Wavelength, 620.5);
    // FinishEdit closes the open merge, so the next edit with the same key starts a new step.
    session.FinishEdit();

    // The next drag is a step of its own, and so is an edit without a key between.
    session.Edit(WithWavelength(session.Document(), 0, 610.0), QStringLiteral("drag"), drag);
    QCOMPARE(session.UndoStack().count(), 2);
    // An edit without a key is its own step, and the keyed drag after it starts another: 2 + 1 + 1
    // = 4 steps.
    session.Edit(WithWavelength(session.Document(), 1, 530.0), QStringLiteral("green"));
    session.Edit(WithWavelength(session.Document(), 0, 611.0), QStringLiteral("drag"), drag);
    QCOMPARE(session.UndoStack().count(), 4);

    session.UndoStack().undo();
    session.UndoStack().undo();
    session.UndoStack().undo();
    // Three undos take back 611, green 530 and 610, which leaves the end of the merged drag.
    QCOMPARE(session.Document().Primaries[0].Emitters[0].Wavelength, 620.5);
    session.UndoStack().undo();
    QVERIFY(session.Document() == start);

    // Two open edits of different fields are two steps.
    session.Edit(WithWavelength(start, 0, 600.0), QStringLiteral("red"), QStringLiteral("red"));
    session.Edit(WithWavelength(session.Document(), 1, 540.0), QStringLiteral("green"),
                 QStringLiteral("green"));
    QCOMPARE(session.UndoStack().count(), 2);
}

void ShellSessionTest::aCornerDragIsOneStep()
{
    DesignSession session;
    DesignDocument start = session.Document();
    start.Primaries[2].Emitters.push_back({450.0, 2.0, 0.5, {}});
    // The added emitter is an undo step of its own, which is why the count after the drag is 2 and
    // not 1.
    session.Edit(start, QStringLiteral("second blue"));
    QSignalSpy evaluated(&session, &DesignSession::Evaluated);

    // Dragged 445 to 455 nm in three moves, the second emitter along: 10 nm further too.
    session.MoveCorner(2, 448.0, false);
    session.MoveCorner(2, 452.5, false);
    session.MoveCorner(2, 455.0, true);
    // Each move is evaluated, even though only one undo step results.
    QCOMPARE(evaluated.count(), 3);
    QCOMPARE(session.UndoStack().count(), 2);
    QCOMPARE(session.UndoStack().undoText(), QStringLiteral("Move blue corner"));
    QCOMPARE(session.Document().Primaries[2].Emitters[0].Wavelength, 455.0);
    QCOMPARE(session.Document().Primaries[2].Emitters[1].Wavelength, 460.0);
    // Moving blue's corner leaves red untouched.
    QVERIFY(session.Document().Primaries[0] == start.Primaries[0]);
    QCOMPARE(session.Figures().toUtf8(),
             CalculatorOutput(session.Document(), session.DocumentFolder(), OutputFormat::Text));

    // The next drag is its own step; one undo takes back each drag whole.
    session.MoveCorner(2, 450.0, true);
    QCOMPARE(session.UndoStack().count(), 3);
    session.UndoStack().undo();
    QCOMPARE(session.Document().Primaries[2].Emitters[0].Wavelength, 455.0);
    session.UndoStack().undo();
    QVERIFY(session.Document() == start);

    // Lasers from a catalogue replace the three primaries in one step.
    std::array<DocumentPrimary, 3> lasers = DefaultDesign().Primaries;
    lasers[0].Name = QStringLiteral("R-640");
    lasers[0].Emitters[0].Wavelength = 640.0;
    // Replaces all three primaries as one step and keeps the shape; one undo returns to `start`.
    session.UseLasers(lasers);
    QVERIFY(session.Document().Primaries == lasers);
    QCOMPARE(session.Document().Shape, start.Shape);
    session.UndoStack().undo();
    QVERIFY(session.Document() == start);
}

void ShellSessionTest::savingMakesTheDesignClean()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    DesignSession session;
    // The signal's first argument carries the new modified state.
    QSignalSpy modified(&session, &DesignSession::ModifiedChanged);
    QVERIFY(!session.Modified());
    session.Edit(WithWavelength(session.Document(), 0, 650.0), QStringLiteral("red"));
    QVERIFY(session.Modified());
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.last().first().toBool(), true);

    const QString path = folder.filePath(QStringLiteral("a.pelmora.json"));
    // Save gives an empty optional when it succeeds and a message when it fails.
    QCOMPARE(session.Save(path), std::optional<QString>());
    QVERIFY(!session.Modified());
    QCOMPARE(modified.last().first().toBool(), false);
    QCOMPARE(session.FilePath(), path);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved bytes, read back, must give a DesignDocument equal to the session's document, not
    // a parse failure.
    const auto read = ReadDesignJson(saved.readAll());
    QVERIFY(std::holds_alternative<DesignDocument>(read));
    QVERIFY(std::get<DesignDocument>(read) == session.Document());

    // Away from the saved state and back by undo and redo.
    session.Edit(WithWavelength(session.Document(), 0, 655.0), QStringLiteral("red"));
    QVERIFY(session.Modified());
    session.UndoStack().undo();
    QVERIFY(!session.Modified());
    session.UndoStack().undo();
    QVERIFY(session.Modified());

    // A file that cannot be written: a reason, and nothing else changes.
    const QString nowhere = folder.filePath(QStringLiteral("no/such/folder/b.pelmora.json"));
    const std::optional<QString> failure = session.Save(nowhere);
    QVERIFY(failure.has_value());
    QVERIFY2(failure->contains(QStringLiteral("b.pelmora.json")), qPrintable(*failure));
    QVERIFY(session.Modified());
    // A failed save keeps the last path that was saved successfully.
    QCOMPARE(session.FilePath(), path);
    QVERIFY(!QFile::exists(nowhere));
}

void ShellSessionTest::anUnreadableFileChangesNothing()
{
    QTemporaryDir folder;
    DesignSession session;
    // One step on the stack, which every failed open below must leave at 1.
    session.Edit(WithWavelength(session.Document(), 0, 650.0), QStringLiteral("red"));
    const DesignDocument before = session.Document();

    // Each name is also the file's base name, so a message containing the name shows that the
    // message names the file.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"not JSON", "{ not json"},
        {"two primaries", R"({"version": 1, "primaries": [{}, {}]})"},
    };
    for (const auto &bad : cases) {
        const QString path =
            folder.filePath(QString::fromLatin1(bad.Name) + QStringLiteral(".json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bad.Bytes);
        file.close();
        const std::optional<QString> failure = session.Open(path);
        QVERIFY2(failure.has_value(), bad.Name);
        QVERIFY2(failure->contains(QString::fromLatin1(bad.Name)), qPrintable(*failure));
        // The failure message must be one line.
        QVERIFY(!failure->contains(QLatin1Char('\n')));
        QVERIFY(session.Document() == before);
        QCOMPARE(session.UndoStack().count(), 1);
        // No open has succeeded and no save has happened, so the session has no file path.
        QVERIFY(session.FilePath().isEmpty());
    }
    // A path with no file behind it fails in the same way, with the document unchanged.
    const std::optional<QString> missing =
        session.Open(folder.filePath(QStringLiteral("none.json")));
    QVERIFY(missing.has_value());
    QVERIFY(session.Document() == before);
}

// Runs the tests without a GUI application, since nothing here builds widgets.
QTEST_GUILESS_MAIN(ShellSessionTest)
#include "ShellSessionTest.moc"
