/*
 * Drives a NumericEdit inside a small window that also holds a plain QLineEdit, and checks the
 * field's text, its CharacterRejected count and its Exit emissions. It sends key clicks, raw key
 * and input-method events, pastes, drops and focus moves. init builds a fresh window for each test
 * with range 580 to 830 and value 635, then waits until the field has focus; cleanup checks the
 * modal box watch and then destroys the window. The file also replaces the global operator new and
 * delete, so one test can make large allocations fail under a limit it lowers and restores around
 * a single keystroke.
 */
#include "ui/controls/NumericEdit.h"
#include "tests/ui/UiTestFixture.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

using namespace Qt::StringLiterals;

// operator new refuses a block larger than this limit, as it would when memory runs out; the
// limit is lifted unless a test sets it. (QString's own blocks come from malloc directly.)
namespace {

// Requests strictly larger than this are refused; the maximum size_t means no limit, which is the
// state every test but textTooLongToReadTakesMin runs in.
std::atomic<std::size_t> AllocationLimit{std::numeric_limits<std::size_t>::max()};
// Lets a test prove that the limit was actually hit, so a Min result cannot come from some other
// cause.
std::atomic<int> RefusedAllocations{0};

// Returns null instead of throwing, so the nothrow forms can use it as is and only the plain forms
// turn null into bad_alloc.
void *Allocate(std::size_t size) noexcept
{
    if (size > AllocationLimit.load()) {
        ++RefusedAllocations;
        return nullptr;
    }
    // A zero-size request still gets a real block, because malloc(0) may return null and
    // AllocateOrThrow would then throw for a request that must succeed.
    return std::malloc(size == 0 ? 1 : size);
}

void *AllocateOrThrow(std::size_t size)
{
    if (void *block = Allocate(size))
        return block;
    throw std::bad_alloc();
}

} // namespace

// These replacements apply to the whole test program, so while the limit is lowered any allocation
// made with operator new can fail, not only the field's own.
void *operator new(std::size_t size)
{
    return AllocateOrThrow(size);
}
void *operator new[](std::size_t size)
{
    return AllocateOrThrow(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return Allocate(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return Allocate(size);
}
// Each delete form calls free because each new form above gets its block from malloc; the two
// families must stay paired.
void operator delete(void *block) noexcept
{
    std::free(block);
}
void operator delete[](void *block) noexcept
{
    std::free(block);
}
// The sized forms, where the compiler calls them (GCC; clang only when told to).
#ifdef __cpp_sized_deallocation
void operator delete(void *block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void *block, std::size_t) noexcept
{
    std::free(block);
}
#endif
// These nothrow forms are what the runtime calls if a constructor throws after a nothrow new.
void operator delete(void *block, const std::nothrow_t &) noexcept
{
    std::free(block);
}
void operator delete[](void *block, const std::nothrow_t &) noexcept
{
    std::free(block);
}

namespace pelmora {

// The field on its own: the key filter, pasting past it, reading and writing Value, and the
// entry and exit processing without any handler.
class NumericEditTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyFilter_data();
    void keyFilter();
    void typedText_data();
    void typedText();
    void inputMethodTextIsFiltered();
    void returnReachesNoDefaultButton();
    void pastingBypassesTheFilter_data();
    void pastingBypassesTheFilter();
    void valueReadsTheText_data();
    void valueReadsTheText();
    void setValueRewritesOnlyAnotherNumber_data();
    void setValueRewritesOnlyAnotherNumber();
    void enteringReformats_data();
    void enteringReformats();
    void leavingClampsAndReformats_data();
    void leavingClampsAndReformats();
    void textTooLongToReadTakesMin();

private:
    // Owns the window; m_Field and m_Other are its children and are deleted with it, so those raw
    // pointers dangle after cleanup until the next init.
    std::unique_ptr<QWidget> m_Window;
    NumericEdit *m_Field = nullptr;
    QLineEdit *m_Other = nullptr;
    // Consulted in cleanup; a test fails there if the watch reports an unexpected box.
    ModalBoxWatch m_Boxes;
};

// Every test starts with the text 635 and focus in the field; the key filter rows rely on that
// starting text.
void NumericEditTest::init()
{
    m_Window = std::make_unique<QWidget>();
    m_Window->resize(200, 80);
    m_Field = new NumericEdit(m_Window.get());
    m_Field->setGeometry(10, 10, 80, 24);
    m_Field->setMin(580);
    m_Field->setMax(830);
    m_Field->setValue(635);
    m_Other = new QLineEdit(m_Window.get());
    m_Other->setGeometry(100, 10, 80, 24);
    m_Window->show();
    m_Window->activateWindow();
    // Focus and key delivery only behave as in real use once the window is active, and focus
    // arrives asynchronously, hence the QTRY wait that follows.
    QVERIFY(QTest::qWaitForWindowActive(m_Window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), m_Field);
}

void NumericEditTest::cleanup()
{
    // Checked before the window is destroyed, while any box it reports would still be open.
    QVERIFY(m_Boxes.CheckNoUnexpected());
    m_Window.reset();
}

// Each row gives a key sequence, the text expected afterwards starting from 635, and how many
// CharacterRejected signals it should cause.
void NumericEditTest::keyFilter_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("rejected");

    // Codes below 0x80 are sent as characters, so QTest gives the event that character as its
    // text; larger codes are sent as Qt::Key values, such as Home or Return.
    const auto keys = [](std::initializer_list<std::pair<int, Qt::KeyboardModifiers>> presses) {
        QTestEventList events;
        for (const auto &[key, modifiers] : presses) {
            if (key < 0x80)
                events.addKeyClick(char(key), modifiers);
            else
                events.addKeyClick(Qt::Key(key), modifiers);
        }
        return events;
    };
    // Default-constructed flags, meaning no modifier.
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const int home = Qt::Key_Home;
    const int end = Qt::Key_End;

    QTest::newRow("minus before 635") << keys({{home, none}, {'-', none}}) << u"-635"_s << 0;
    // Trace: Home then minus gives -635; a second Home puts the caret in front of the sign, where
    // 7 is refused, so the text stays -635 with one rejection.
    QTest::newRow("digit in front of the minus")
        << keys({{home, none}, {'-', none}, {home, none}, {'7', none}}) << u"-635"_s << 1;
    QTest::newRow("second minus in front")
        << keys({{home, none}, {'-', none}, {home, none}, {'-', none}}) << u"-635"_s << 1;
    QTest::newRow("minus after the first digit")
        << keys({{home, none}, {Qt::Key_Right, none}, {'-', none}}) << u"635"_s << 1;
    QTest::newRow("minus at the end") << keys({{end, none}, {'-', none}}) << u"635"_s << 1;
    // Ctrl+A selects everything, so the minus replaces the whole text and counts as first: minus
    // gives "-", then 5 gives "-5".
    QTest::newRow("minus over the whole text")
        << keys({{'a', ctrl}, {'-', none}, {'5', none}}) << u"-5"_s << 0;
    QTest::newRow("plus over the whole text")
        << keys({{'a', ctrl}, {'+', none}, {'5', none}, {'0', none}}) << u"+50"_s << 0;
    QTest::newRow("digits over the whole text")
        << keys({{'a', ctrl}, {'5', none}, {'0', none}, {'1', none}}) << u"501"_s << 0;
    QTest::newRow("letter, blank and full stop")
        << keys({{end, none}, {'a', none}, {' ', none}, {'.', none}}) << u"635"_s << 3;
    QTest::newRow("comma and parenthesis")
        << keys({{end, none}, {',', none}, {'(', none}}) << u"635"_s << 2;
    // Return is counted as a refused character rather than passed on as a key.
    QTest::newRow("Return") << keys({{end, none}, {Qt::Key_Return, none}}) << u"635"_s << 1;
    QTest::newRow("keypad Enter") << keys({{Qt::Key_Enter, Qt::KeypadModifier}}) << u"635"_s << 1;
    QTest::newRow("backspace at the end")
        << keys({{end, none}, {Qt::Key_Backspace, none}}) << u"63"_s << 0;
    QTest::newRow("backspace in front of the minus")
        << keys({{home, none}, {'-', none}, {home, none}, {Qt::Key_Backspace, none}}) << u"-635"_s
        << 1;
    // Delete removes the minus, giving 635, and is not counted as a refusal; Backspace in the same
    // place is refused, as the row above expects.
    QTest::newRow("delete in front of the minus is no typing")
        << keys({{home, none}, {'-', none}, {home, none}, {Qt::Key_Delete, none}}) << u"635"_s << 0;
    QTest::newRow("digit after the minus")
        << keys({{home, none}, {'-', none}, {'9', none}}) << u"-9635"_s << 0;

    // Whatever modifiers a typing key is held with, its character is filtered; only Ctrl and
    // Ctrl+Shift chords are editing commands that reach the field as they are.
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    QTest::newRow("Super+A types a rejected letter")
        << keys({{end, none}, {'a', Qt::MetaModifier}}) << u"635"_s << 1;
    QTest::newRow("Alt+A types a rejected letter")
        << keys({{end, none}, {'a', Qt::AltModifier}}) << u"635"_s << 1;
    QTest::newRow("Ctrl+Alt+full stop types a rejected full stop")
        << keys({{end, none}, {'.', ctrlAlt}}) << u"635"_s << 1;
    QTest::newRow("Ctrl+Alt+minus at the end breaks the sign rule")
        << keys({{end, none}, {'-', ctrlAlt}}) << u"635"_s << 1;
    // Extra modifiers do not bypass the sign rule; a minus is admitted here only because it lands
    // first.
    QTest::newRow("Ctrl+Alt+minus first is admitted")
        << keys({{home, none}, {'-', ctrlAlt}}) << u"-635"_s << 0;
    QTest::newRow("AltGr+minus at the end breaks the sign rule")
        << keys({{end, none}, {'-', Qt::GroupSwitchModifier}}) << u"635"_s << 1;
    QTest::newRow("Super+digit is typed")
        << keys({{end, none}, {'7', Qt::MetaModifier}}) << u"6357"_s << 0;
    QTest::newRow("Ctrl+Shift+Z is a command, not a letter")
        << keys({{end, none}, {'z', ctrl | Qt::ShiftModifier}}) << u"635"_s << 0;
    // Trace: 7 makes 6357, and Ctrl+Z restores 635 with no rejection, because Ctrl chords reach
    // the field as editing commands.
    QTest::newRow("Ctrl+Z undoes what was typed")
        << keys({{end, none}, {'7', none}, {'z', ctrl}}) << u"635"_s << 0;
}

void NumericEditTest::keyFilter()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);
    QFETCH(int, rejected);

    // The spy is created after init, so only rejections caused by this row's keys are counted.
    QSignalSpy rejections(m_Field, &NumericEdit::CharacterRejected);
    keys.simulate(m_Field);
    QCOMPARE(m_Field->text(), expected);
    QCOMPARE(rejections.size(), rejected);
}

// Each row sends one key event whose text is given directly; a multi-character text is filtered
// one character at a time, so "5a6" keeps 5 and 6, refuses a once, and gives 63556.
void NumericEditTest::typedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("rejected");

    QTest::newRow("full-width five") << u"\uff15"_s << u"635"_s << 1;
    QTest::newRow("arabic-indic five") << u"\u0665"_s << u"635"_s << 1;
    QTest::newRow("digit outside the BMP") << u"\U0001d7d3"_s << u"635"_s << 1;
    QTest::newRow("right-to-left mark") << u"\u200f"_s << u"635"_s << 1;
    QTest::newRow("two digits in one key event") << u"56"_s << u"63556"_s << 0;
    QTest::newRow("digit, letter, digit in one key event") << u"5a6"_s << u"63556"_s << 1;
}

// Key events carrying text that no key name stands for.
void NumericEditTest::typedText()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, rejected);

    QSignalSpy rejections(m_Field, &NumericEdit::CharacterRejected);
    // Moves the caret to the end without selecting, so admitted text is appended to 635 instead of
    // replacing it.
    m_Field->end(false);
    QTest::sendKeyEvent(QTest::Click, m_Field, Qt::Key_unknown, typed, Qt::NoModifier);
    QCOMPARE(m_Field->text(), expected);
    QCOMPARE(rejections.size(), rejected);
}

void NumericEditTest::inputMethodTextIsFiltered()
{
    // Input methods are off for the field, but a commit event is still sent to show that such text
    // is filtered: the full-width five is refused and 7 is kept, giving 6357.
    QVERIFY(!m_Field->testAttribute(Qt::WA_InputMethodEnabled));
    QSignalSpy rejections(m_Field, &NumericEdit::CharacterRejected);
    m_Field->end(false);
    QInputMethodEvent commit;
    commit.setCommitString(u"\uff157"_s);
    QCoreApplication::sendEvent(m_Field, &commit);
    QCOMPARE(m_Field->text(), u"6357"_s);
    QCOMPARE(rejections.size(), 1);
}

// Uses its own dialog with a default button: the field refuses both Return and keypad Enter, the
// button never fires and the dialog stays open.
void NumericEditTest::returnReachesNoDefaultButton()
{
    QDialog dialog;
    auto *field = new NumericEdit(&dialog);
    auto *button = new QPushButton(u"OK"_s, &dialog);
    button->setGeometry(0, 40, 80, 30);
    button->setDefault(true);
    QSignalSpy clicks(button, &QPushButton::clicked);
    dialog.show();
    field->setFocus();
    QSignalSpy rejections(field, &NumericEdit::CharacterRejected);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(rejections.size(), 2);
    QCOMPARE(clicks.size(), 0);
    QVERIFY(dialog.isVisible());
}

void NumericEditTest::pastingBypassesTheFilter_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+V") << u"Ctrl+V"_s;
    QTest::newRow("Shift+Insert") << u"Shift+Insert"_s;
    QTest::newRow("context menu") << u"context menu"_s;
    QTest::newRow("drag and drop") << u"drop"_s;
}

void NumericEditTest::pastingBypassesTheFilter()
{
    QFETCH(QString, how);

    // Holds characters the key filter would refuse: letters, a blank, a comma and parentheses.
    const QString pasted = u"(6a3b5, -)"_s;
    QSignalSpy rejections(m_Field, &NumericEdit::CharacterRejected);
    QGuiApplication::clipboard()->setText(pasted);
    // Selecting everything first makes each paste route replace the text where it replaces a
    // selection.
    m_Field->selectAll();
    if (how == u"Ctrl+V") {
        QTest::keyClick(m_Field, Qt::Key_V, Qt::ControlModifier);
    } else if (how == u"Shift+Insert") {
        QTest::keyClick(m_Field, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (how == u"context menu") {
        const std::unique_ptr<QMenu> menu(m_Field->createStandardContextMenu());
        QAction *paste = nullptr;
        for (QAction *action : menu->actions()) {
            // Finds the paste entry by its label among the standard context menu's actions.
            if (action->text().startsWith(u"&Paste"))
                paste = action;
        }
        QVERIFY(paste);
        paste->trigger();
    } else {
        QMimeData data;
        data.setText(pasted);
        const QPoint at = m_Field->rect().center();
        // Sends enter, move and drop in the order a real drag delivers them, and then requires the
        // drop itself to be accepted.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_Field, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_Field, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_Field, &drop);
        QVERIFY(drop.isAccepted());
    }
    // Requires only that the pasted text appears whole, so the rows do not depend on where each
    // route inserts it; on failure the actual text is printed.
    QVERIFY2(m_Field->text().contains(pasted), qPrintable(m_Field->text()));
    QCOMPARE(rejections.size(), 0);
}

// Value() reads the text without clamping: 900 stays 900 above Max, (1,234) reads as -1234, and
// abc reads as 0, not Min. Only empty text becomes Min, and 580 is then written into the field.
void NumericEditTest::valueReadsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("empty reads as Min, written in") << QString() << 580.0 << u"580"_s;
    QTest::newRow("no range check") << u"900"_s << 900.0 << u"900"_s;
    QTest::newRow("parentheses") << u"(1,234)"_s << -1234.0 << u"(1,234)"_s;
    QTest::newRow("fraction kept") << u"632.5"_s << 632.5 << u"632.5"_s;
    QTest::newRow("no digits") << u"abc"_s << 0.0 << u"abc"_s;
}

void NumericEditTest::valueReadsTheText()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, textAfter);

    m_Field->setText(text);
    QCOMPARE(m_Field->Value(), value);
    QCOMPARE(m_Field->text(), textAfter);
}

// setValue keeps the text when it already reads as the new number, as 0635 does for 635; otherwise
// it writes the display form, rounded and grouped, with no range check, so 5000 shows as 5,000.
void NumericEditTest::setValueRewritesOnlyAnotherNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("same number, other text kept") << u"0635"_s << 635.0 << u"0635"_s;
    QTest::newRow("another number") << u"0635"_s << 636.0 << u"636"_s;
    QTest::newRow("rounded") << u"0"_s << 632.5 << u"633"_s;
    QTest::newRow("negative, grouped") << u"0"_s << -1234.0 << u"(1,234)"_s;
    QTest::newRow("out of range, unchecked") << u"635"_s << 5000.0 << u"5,000"_s;
}

void NumericEditTest::setValueRewritesOnlyAnotherNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, textAfter);

    m_Field->setText(text);
    m_Field->setValue(value);
    QCOMPARE(m_Field->text(), textAfter);
}

// Entering by keyboard or by TakeFocusBack reformats and selects all; a mouse press reformats
// without selecting.
void NumericEditTest::enteringReformats_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("selected");
    QTest::newRow("by Tab") << u"Tab"_s << true;
    QTest::newRow("by Shift+Tab") << u"Backtab"_s << true;
    QTest::newRow("by TakeFocusBack") << u"TakeFocusBack"_s << true;
    QTest::newRow("by a mouse press on it") << u"mouse"_s << false;
}

void NumericEditTest::enteringReformats()
{
    QFETCH(QString, how);
    QFETCH(bool, selected);

    // Focus must leave the field first so that each route below causes a real focus-in.
    m_Other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_Other);
    // Reads as -580.5; the expected (581) shows rounding away from zero and no clamp to Min on
    // entry.
    m_Field->setText(u"(0580.5)"_s);
    // With only two focusable children, Tab and Shift+Tab from m_Other both land on the field.
    if (how == u"Tab")
        QTest::keyClick(m_Other, Qt::Key_Tab);
    else if (how == u"Backtab")
        QTest::keyClick(m_Other, Qt::Key_Tab, Qt::ShiftModifier);
    else if (how == u"TakeFocusBack")
        m_Field->TakeFocusBack();
    else
        QTest::mouseClick(m_Window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          m_Field->geometry().center());

    QTRY_COMPARE(QApplication::focusWidget(), m_Field);
    QCOMPARE(m_Field->text(), u"(581)"_s);
    QCOMPARE(m_Field->selectedText() == m_Field->text(), selected);
}

// Leaving by Tab rounds half up, then clamps to 580 to 830; negative, empty and digit-free texts
// all end at 580.
void NumericEditTest::leavingClampsAndReformats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("inside, rounded half up") << u"632.5"_s << u"633"_s;
    QTest::newRow("inside, rounded down") << u"632.49"_s << u"632"_s;
    QTest::newRow("above Max") << u"900"_s << u"830"_s;
    QTest::newRow("grouped, above Max") << u"1,000"_s << u"830"_s;
    QTest::newRow("negative") << u"-635"_s << u"580"_s;
    QTest::newRow("empty") << QString() << u"580"_s;
    QTest::newRow("no digits") << u"abc"_s << u"580"_s;
    // The row expects 830 here, although NumericText::Read gives 0 for the same 400 nines; the
    // 5000 nines on the next row are expected to give Min instead.
    QTest::newRow("beyond a double, above Max") << QString(400, u'9') << u"830"_s;
    QTest::newRow("beyond extended precision") << QString(5000, u'9') << u"580"_s;
    QTest::newRow("just below Max, rounds to it") << u"829.5"_s << u"830"_s;
    // In extended precision these stay below the half that a double would round them to.
    QTest::newRow("632.49999999999999, rounded down") << u"632.49999999999999"_s << u"632"_s;
    QTest::newRow("829.49999999999999, rounded down") << u"829.49999999999999"_s << u"829"_s;
}

void NumericEditTest::leavingClampsAndReformats()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    // Exactly one Exit is expected per Tab, and focus must then move on to m_Other.
    QSignalSpy exits(m_Field, &NumericEdit::Exit);
    m_Field->setText(text);
    QTest::keyClick(m_Field, Qt::Key_Tab);
    QCOMPARE(exits.size(), 1);
    QCOMPARE(m_Field->text(), shown);
    QTRY_COMPARE(QApplication::focusWidget(), m_Other);
}

// Reading copies the text's digits; when there is no memory for them the field takes Min and
// is left all the same. Read, the text would give 700.
void NumericEditTest::textTooLongToReadTakesMin()
{
    // 200,003 characters, far more than the 64 KiB limit set below could copy at any character
    // width.
    const QString text = QString(200'000, u'0') + u"700"_s;
    QSignalSpy exits(m_Field, &NumericEdit::Exit);
    m_Field->setText(text);
    // Reset so that only refusals during this one Tab are counted.
    RefusedAllocations = 0;
    AllocationLimit = 64 * 1024;
    QTest::keyClick(m_Field, Qt::Key_Tab);
    // The limit is lifted before any check, so that a failing check cannot leave the test
    // framework running under it.
    AllocationLimit = std::numeric_limits<std::size_t>::max();
    QVERIFY(RefusedAllocations > 0);
    QCOMPARE(exits.size(), 1);
    QCOMPARE(m_Field->text(), u"580"_s);
    QTRY_COMPARE(QApplication::focusWidget(), m_Other);

    // With the memory there, the same text reads as the number it is.
    m_Field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_Field);
    m_Field->setText(text);
    QTest::keyClick(m_Field, Qt::Key_Tab);
    QCOMPARE(m_Field->text(), u"700"_s);
}

} // namespace pelmora

PELMORA_TEST_MAIN(pelmora::NumericEditTest)

#include "NumericEditTest.moc"
