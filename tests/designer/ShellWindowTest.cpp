/*
 * Uses the designer's MainWindow as a user would: typing into fields found by accessible name,
 * triggering menu actions, sending drag and drop events and answering message boxes. It then
 * checks the session, the figures view, the clipboard and the written files. Figures and exports
 * are compared byte for byte with CalculatorOutput for the window's document. Because message
 * boxes block, AnswerNextBox arms a polling timer before the call that raises a box; the timer
 * records the box's text and buttons and clicks the chosen button. Settings are cleared before
 * each test, and timers that are still waiting are deleted after it.
 */
#include "designer/DesignSession.h"
#include "designer/FiguresView.h"
#include "designer/MainWindow.h"
#include "document/DesignJson.h"
#include "tests/designer/ShellTestFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>

using namespace pelmora;
using namespace pelmora::shelltest;

// Qt Test calls initTestCase once, init before each test and cleanup after each test.
class ShellWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editSavedAndReopenedGivesTheSameFigures();
    void closingAfterAnEditAsksFirst();
    void copyAsCsvIsTheCalculatorsCsv();
    void exportedFiguresAreTheCalculatorsBytes();
    void anUnreadableDesignIsOneLineAndChangesNothing();
    void recentFilesAreKeptAndMissingOnesGreyed();
    void menusHaveTheirShortcuts();
    void droppedDesignIsOpened();
    void tabGoesDownTheEditorThenToTheFigures();
    void windowMnemonicsAreDistinct();

private:
    // One temporary folder for the whole test object; files written by one test remain until the
    // object is destroyed.
    QTemporaryDir m_Folder;
};

namespace {

// Returns the path on success and an empty string when the file cannot be opened, so callers check
// isEmpty. The result of write is not checked.
QString WriteDesign(const QString &path, const DesignDocument &design)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(DesignJson(design));
    return path;
}

// Types text into the named field of the window, replacing what it holds.
void Type(MainWindow &window, const QString &name, const QString &text)
{
    // A failed QVERIFY2 here returns only from this helper. The failure is recorded, but the
    // calling test carries on.
    QLineEdit *field = One<QLineEdit>(&window, name);
    QVERIFY2(field, qPrintable(name));
    field->setFocus();
    // Selecting all and pressing Backspace empties the field, then the keystrokes go through the
    // field's normal key handling, as a user's would.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

QString FiguresText(MainWindow &window)
{
    // Gives an empty string when there is not exactly one figures view.
    auto *figures = One<FiguresView>(&window, QStringLiteral("Figures"));
    return figures ? figures->toPlainText() : QString();
}

// Once a message box is up (the next time events are handled), answers it with button and
// records what it said.
struct BoxAnswer
{
    // Stays false unless a visible box was found and answered.
    bool Seen = false;
    QString Text;
    // The box's standard buttons as an integer flag value, so they can be compared with an OR of
    // the expected buttons.
    int Buttons = 0;
};
// The timers still waiting for their box; cleared after each test.
QObject *Waiting()
{
    // Created once and never deleted. Timers made by AnswerNextBox are its children, so cleanup
    // can delete any that never found a box.
    static QObject *waiting = new QObject;
    return waiting;
}
// A modal box runs its own event loop, so the 10 ms timer still fires while the call that raised
// the box is blocked.
std::shared_ptr<BoxAnswer> AnswerNextBox(QMessageBox::StandardButton button)
{
    auto answer = std::make_shared<BoxAnswer>();
    auto *timer = new QTimer(Waiting());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, button] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            answer->Seen = true;
            answer->Text = box->text();
            answer->Buttons = static_cast<int>(box->standardButtons());
            // If the box lacks the requested button, it is rejected instead, as if dismissed.
            QAbstractButton *chosen = box->button(button);
            if (chosen)
                chosen->click();
            else
                box->reject();
            // Stops and deletes itself after answering, so each call answers at most one box.
            timer->stop();
            timer->deleteLater();
            return;
        }
    });
    timer->start();
    // The answer is shared with the timer's lambda, so the test can read it after the timer is
    // gone.
    return answer;
}

QAction *MenuAction(MainWindow &window, const QString &text)
{
    // Searches only the direct items of each menu-bar menu, comparing the full text with its
    // ampersand. Each menu-bar action must have a menu.
    for (QAction *menu : window.menuBar()->actions())
        for (QAction *action : menu->menu()->actions())
            if (action->text() == text)
                return action;
    return nullptr;
}

} // namespace

void ShellWindowTest::cleanup()
{
    // Deletes timers still waiting, so that none can answer a box raised in a later test.
    qDeleteAll(Waiting()->children());
}

void ShellWindowTest::initTestCase()
{
    // Switches QStandardPaths to its test locations for the whole run.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_Folder.isValid());
}

void ShellWindowTest::init()
{
    // Empties the settings under these names before each test; the recent-file checks expect to
    // start from an empty list.
    QSettings(QStringLiteral("Pelmora"), QStringLiteral("pelmora-designer")).clear();
}

void ShellWindowTest::editSavedAndReopenedGivesTheSameFigures()
{
    const QString path =
        WriteDesign(m_Folder.filePath(QStringLiteral("round.pelmora.json")), DefaultDesign());
    QVERIFY(!path.isEmpty());
    MainWindow window;
    window.show();
    // A window with no file shows "Untitled" until a design is opened.
    QCOMPARE(window.windowFilePath(), QStringLiteral("Untitled"));
    QVERIFY(window.OpenPath(path));
    QCOMPARE(window.windowFilePath(), path);
    QVERIFY(!window.isWindowModified());
    const QString opened = FiguresText(window);

    Type(window, QStringLiteral("Green emitter 1 wavelength"), QStringLiteral("520.5"));
    Type(window, QStringLiteral("Lumens"), QStringLiteral("1200"));
    QVERIFY(window.isWindowModified());
    const QString edited = FiguresText(window);
    QVERIFY(edited != opened);
    QCOMPARE(edited.toUtf8(),
             CalculatorOutput(window.Session().Document(), window.Session().DocumentFolder(),
                              OutputFormat::Text));
    QVERIFY(window.Save());
    QVERIFY(!window.isWindowModified());

    // A second window reading the saved file must give the same document and the same figures
    // text.
    MainWindow reopened;
    QVERIFY(reopened.OpenPath(path));
    QCOMPARE(FiguresText(reopened), edited);
    QVERIFY(reopened.Session().Document() == window.Session().Document());
}

void ShellWindowTest::closingAfterAnEditAsksFirst()
{
    MainWindow window;
    window.show();
    // Unchanged, it closes without a question.
    {
        auto answer = AnswerNextBox(QMessageBox::Cancel);
        // An unchanged window closes without any box. The timer is deleted afterwards so it cannot
        // answer the prompt that follows.
        QVERIFY(window.close());
        QCoreApplication::processEvents();
        QVERIFY(!answer->Seen);
        qDeleteAll(Waiting()->children());
    }
    // close hid the window, so it is shown again before typing.
    window.show();
    Type(window, QStringLiteral("Red emitter 1 wavelength"), QStringLiteral("650"));
    QVERIFY(window.isWindowModified());

    auto cancel = AnswerNextBox(QMessageBox::Cancel);
    // Cancel keeps the window open and the edit in place, and close returns false.
    QVERIFY(!window.close());
    QVERIFY(cancel->Seen);
    // The prompt offers exactly Save, Discard and Cancel.
    QCOMPARE(cancel->Buttons,
             static_cast<int>(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel));
    QVERIFY(window.isVisible());
    QCOMPARE(window.Session().Document().Primaries[0].Emitters[0].Wavelength, 650.0);

    // New asks too; cancelled, the design stays.
    auto again = AnswerNextBox(QMessageBox::Cancel);
    // Starting a new design raises the same prompt; with Cancel, the red 650 stays.
    window.NewDesign();
    QVERIFY(again->Seen);
    QCOMPARE(window.Session().Document().Primaries[0].Emitters[0].Wavelength, 650.0);

    auto discard = AnswerNextBox(QMessageBox::Discard);
    QVERIFY(window.close());
    QVERIFY(discard->Seen);
}

void ShellWindowTest::copyAsCsvIsTheCalculatorsCsv()
{
    MainWindow window;
    window.show();
    Type(window, QStringLiteral("Blue emitter 1 wavelength"), QStringLiteral("450"));
    Type(window, QStringLiteral("Lumens"), QStringLiteral("3000"));
    QAction *copyCsv = MenuAction(window, QStringLiteral("Copy Figures as &CSV"));
    QVERIFY(copyCsv);
    copyCsv->trigger();
    const QByteArray csv = CalculatorOutput(window.Session().Document(),
                                            window.Session().DocumentFolder(), OutputFormat::Csv);
    // CalculatorOutput is empty for a refused document, so a non-empty result keeps both sides of
    // the compare from being empty.
    QVERIFY(!csv.isEmpty());
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), csv);

    QAction *copyText = MenuAction(window, QStringLiteral("Copy Figures as &Text"));
    QVERIFY(copyText);
    copyText->trigger();
    QCOMPARE(QApplication::clipboard()->text(), FiguresText(window));
    // The text copy must differ from the CSV copy, so the two actions cannot be copying the same
    // thing.
    QVERIFY(QApplication::clipboard()->text().toUtf8() != csv);
}

void ShellWindowTest::exportedFiguresAreTheCalculatorsBytes()
{
    MainWindow window;
    window.show();
    Type(window, QStringLiteral("Red emitter 1 wavelength"), QStringLiteral("642"));
    Type(window, QStringLiteral("Drift red"), QStringLiteral("1.5"));
    QCOMPARE(window.Session().Document().Primaries[0].Emitters[0].Wavelength, 642.0);
    // Typing into the red drift field gives the document a drift value.
    QVERIFY(window.Session().Document().Drift.has_value());
    // Each exported format must match the calculator's bytes for the same document and folder.
    for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::Json}) {
        const QString path = m_Folder.filePath(
            format == OutputFormat::Csv ? QStringLiteral("f.csv") : QStringLiteral("f.json"));
        QVERIFY(window.ExportFiguresTo(path, format));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray expected = CalculatorOutput(window.Session().Document(),
                                                     window.Session().DocumentFolder(), format);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(file.readAll(), expected);
    }
    // Into a folder that is not there: the box, and no file.
    const QString nowhere = m_Folder.filePath(QStringLiteral("none/f.csv"));
    // A failed export raises a box, answered with Ok, whose text names the file; no file is left
    // behind.
    auto failure = AnswerNextBox(QMessageBox::Ok);
    QVERIFY(!window.ExportFiguresTo(nowhere, OutputFormat::Csv));
    QVERIFY(failure->Seen);
    QVERIFY(failure->Text.contains(QStringLiteral("f.csv")));
    QVERIFY(!QFile::exists(nowhere));
}

void ShellWindowTest::anUnreadableDesignIsOneLineAndChangesNothing()
{
    const QString bad = m_Folder.filePath(QStringLiteral("bad.pelmora.json"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Cut off inside the primaries array, so it is not valid JSON.
    file.write(R"({"version": 1, "primaries": [)");
    file.close();

    MainWindow window;
    window.show();
    Type(window, QStringLiteral("Red emitter 1 wavelength"), QStringLiteral("640"));
    const DesignDocument before = window.Session().Document();
    const QString figures = FiguresText(window);

    // The unsaved prompt first (discarded), then the failure.
    auto discard = AnswerNextBox(QMessageBox::Discard);
    std::shared_ptr<BoxAnswer> failure;
    QTimer::singleShot(0, [&] { failure = AnswerNextBox(QMessageBox::Ok); });
    QVERIFY(!window.OpenPath(bad));
    QVERIFY(discard->Seen);
    // The second answer's pointer is set inside the event loop, so the check waits for it.
    QTRY_VERIFY(failure && failure->Seen);
    QVERIFY2(failure->Text.contains(QStringLiteral("bad.pelmora.json")), qPrintable(failure->Text));
    QVERIFY(!failure->Text.contains(QLatin1Char('\n')));
    // A failed open changes nothing: document, figures, title and the recent list stay as they
    // were.
    QVERIFY(window.Session().Document() == before);
    QCOMPARE(FiguresText(window), figures);
    QCOMPARE(window.windowFilePath(), QStringLiteral("Untitled"));
    QVERIFY(window.RecentFiles().isEmpty());
}

void ShellWindowTest::recentFilesAreKeptAndMissingOnesGreyed()
{
    MainWindow window;
    QStringList paths;
    // Opens kMostRecentFiles + 2 files. Prepending keeps paths newest first, matching RecentFiles,
    // which keeps only the first kMostRecentFiles.
    for (int i = 0; i < MainWindow::kMostRecentFiles + 2; ++i) {
        paths.prepend(WriteDesign(m_Folder.filePath(QStringLiteral("recent%1.pelmora.json").arg(i)),
                                  DefaultDesign()));
        QVERIFY(window.OpenPath(paths.first()));
    }
    QCOMPARE(window.RecentFiles(), paths.mid(0, MainWindow::kMostRecentFiles));
    // Opened again, a file moves to the top once.
    QVERIFY(window.OpenPath(paths[3]));
    QCOMPARE(window.RecentFiles().first(), paths[3]);
    QCOMPARE(window.RecentFiles().count(paths[3]), 1);

    // Deletes the second newest file, whose entry must then be greyed out.
    QVERIFY(QFile::remove(paths[1]));
    QMenu *recent = nullptr;
    for (QMenu *menu : window.findChildren<QMenu *>())
        if (menu->title() == QStringLiteral("Open &Recent"))
            recent = menu;
    QVERIFY(recent);
    // Emitting aboutToShow refreshes the menu's entries without opening it.
    emit recent->aboutToShow();
    int greyed = 0;
    int files = 0;
    for (QAction *action : recent->actions()) {
        // Only entries whose tooltip holds "recent", which comes from the file names, are counted,
        // so separators and other items are skipped.
        if (action->isSeparator() || action->toolTip().isEmpty() ||
            !action->toolTip().contains(QStringLiteral("recent")))
            continue;
        ++files;
        if (!action->isEnabled()) {
            ++greyed;
            QCOMPARE(action->toolTip(), QDir::toNativeSeparators(paths[1]));
        }
    }
    // Reopening a file already in the list did not grow it past kMostRecentFiles.
    QCOMPARE(files, MainWindow::kMostRecentFiles);
    QCOMPARE(greyed, 1);
}

void ShellWindowTest::menusHaveTheirShortcuts()
{
    MainWindow window;
    // Pairs each menu text with the standard key it must use. The texts contain an ellipsis
    // character, which is why they are read as UTF-8.
    const struct
    {
        const char *Text;
        QKeySequence::StandardKey Key;
    } cases[] = {
        {"&Open…", QKeySequence::Open},      {"&Save", QKeySequence::Save},
        {"Save &As…", QKeySequence::SaveAs}, {"&Quit", QKeySequence::Quit},
        {"&Undo", QKeySequence::Undo},       {"&Redo", QKeySequence::Redo},
    };
    for (const auto &expected : cases) {
        QAction *action = MenuAction(window, QString::fromUtf8(expected.Text));
        QVERIFY2(action, expected.Text);
        QCOMPARE(action->shortcut(), QKeySequence(expected.Key));
    }
    // These actions must exist; their shortcuts are not checked.
    for (const char *text :
         {"Open &Catalogue…", "Export &Diagram…", "Export &Figures…", "Copy Figures as &Text",
          "Copy Figures as &CSV", "Reset &Zoom", "&About Pelmora Designer"})
        QVERIFY2(MenuAction(window, QString::fromUtf8(text)), text);
    QStringList menus;
    for (QAction *menu : window.menuBar()->actions())
        menus << menu->text();
    // The menu bar holds exactly these four menus, in this order.
    QCOMPARE(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                 QStringLiteral("&View"), QStringLiteral("&Help")}));

    // Undo goes through the window's action even with a field focused.
    window.show();
    // Key events are sent only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Type(window, QStringLiteral("Red emitter 1 wavelength"), QStringLiteral("700"));
    QLineEdit *field = One<QLineEdit>(&window, QStringLiteral("Red emitter 1 wavelength"));
    // The window's undo action handles the key, not the line edit's own undo. The document returns
    // to the default, and the field shows the default red wavelength, 638.
    QTest::keySequence(field, QKeySequence(QKeySequence::Undo));
    QVERIFY(window.Session().Document() == DefaultDesign());
    QCOMPARE(field->text(), QStringLiteral("638"));
    // The document's step undone, not the field's own text: it can be redone.
    QVERIFY(window.Session().UndoStack().canRedo());
    // Index 0 after a single undo shows that typing 700 made exactly one step.
    QCOMPARE(window.Session().UndoStack().index(), 0);
}

void ShellWindowTest::droppedDesignIsOpened()
{
    DesignDocument design = DefaultDesign();
    design.Primaries[1].Emitters[0].Wavelength = 515.0;
    const QString path =
        WriteDesign(m_Folder.filePath(QStringLiteral("dropped.pelmora.json")), design);
    MainWindow window;
    window.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The enter event must be accepted for a local file URL, or the drop would not follow.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    // The drop opens the file later, so the file path is checked with a wait.
    QTRY_COMPARE(window.Session().FilePath(), path);
    QVERIFY(window.Session().Document() == design);

    // Anything else is not taken.
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(m_Folder.filePath(QStringLiteral("picture.png")))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    // Starts unaccepted, so the check fails only if the window itself accepts the event.
    refused.setAccepted(false);
    QCoreApplication::sendEvent(&window, &refused);
    QVERIFY(!refused.isAccepted());
}

void ShellWindowTest::tabGoesDownTheEditorThenToTheFigures()
{
    MainWindow window;
    window.show();
    // Tab focus moves only in an active window.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Red's row, left to right, then on down; a second emitter's row comes before "add".
    QTest::mouseClick(One<QWidget>(&window, QStringLiteral("Green add emitter")), Qt::LeftButton);
    // The new row shows once the events after the click have been handled.
    QTRY_VERIFY(One<QWidget>(&window, QStringLiteral("Green emitter 2 wavelength")) &&
                One<QWidget>(&window, QStringLiteral("Green emitter 2 wavelength"))->isVisible());
    // Red's row goes left to right, then on through the primary's fields, then to green's first
    // field.
    const QStringList order = {
        QStringLiteral("Red emitter 1 wavelength"),
        QStringLiteral("Red emitter 1 FWHM"),
        QStringLiteral("Red emitter 1 share"),
        QStringLiteral("Red emitter 1 spectrum"),
        QStringLiteral("Red remove emitter 1"),
        QStringLiteral("Red add emitter"),
        QStringLiteral("Red max power"),
        QStringLiteral("Red efficiency"),
        QStringLiteral("Red count"),
        QStringLiteral("Green emitter 1 wavelength"),
    };
    QWidget *first = One<QWidget>(&window, order.first());
    QVERIFY(first);
    first->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), first);
    for (qsizetype i = 1; i < order.size(); ++i) {
        // Disabled controls (a lone emitter's remove) are passed over.
        QWidget *next = One<QWidget>(&window, order[i]);
        QVERIFY2(next, qPrintable(order[i]));
        // No Tab is pressed for a disabled widget; the next Tab must land on the following enabled
        // name.
        if (!next->isEnabled())
            continue;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == next,
                 qPrintable(order[i] + QStringLiteral(" after ") + order[i - 1] +
                            QStringLiteral(", not ") +
                            QApplication::focusWidget()->accessibleName()));
    }
    // Green's second row, made after the window, is in its place.
    QWidget *greenFirstRemove = One<QWidget>(&window, QStringLiteral("Green remove emitter 1"));
    // With two green emitters, the first remove is enabled. Tab goes from spectrum to remove 1,
    // then on to the second row's wavelength.
    One<QWidget>(&window, QStringLiteral("Green emitter 1 spectrum"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), greenFirstRemove);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->accessibleName(),
             QStringLiteral("Green emitter 2 wavelength"));

    // From the editor's last field to the diagram's choice, the diagram, then the figures.
    One<QWidget>(&window, QStringLiteral("Drift blue"))->setFocus(Qt::TabFocusReason);
    for (const char *name : {"Diagram kind", "Chromaticity diagram", "Figures"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QString::fromLatin1(name));
    }
}

void ShellWindowTest::windowMnemonicsAreDistinct()
{
    // Alt and a letter reaches one thing in the window: a menu of the menu bar, a field's
    // caption or a check box, never two of them.
    MainWindow window;
    // Collects menu titles, the captions of labels that have a buddy, and button texts. The letter
    // after the first single ampersand in each is its mnemonic.
    QStringList texts;
    for (QAction *menu : window.menuBar()->actions())
        texts << menu->text();
    for (QLabel *label : window.findChildren<QLabel *>())
        if (label->buddy())
            texts << label->text();
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        texts << button->text();
    QHash<QChar, QString> owners;
    int mnemonics = 0;
    for (const QString &text : texts) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // Skips texts with no ampersand, with an ampersand at the end, or with "&&", which shows a
        // literal ampersand.
        if (at < 0 || at + 1 >= text.size() || text[at + 1] == QLatin1Char('&'))
            continue;
        // Lower-cased, so letters are compared without regard to case.
        const QChar key = text[at + 1].toLower();
        QVERIFY2(!owners.contains(key),
                 qPrintable(owners.value(key) + QStringLiteral(" and ") + text));
        owners.insert(key, text);
        ++mnemonics;
    }
    // The four menus, and shape, observer, functions, white, lumens and the first drift.
    QVERIFY2(mnemonics >= 10, qPrintable(QString::number(mnemonics)));
}

// Widgets need a full QApplication, which QTEST_MAIN provides.
QTEST_MAIN(ShellWindowTest)
#include "ShellWindowTest.moc"
