/*
 * Tests the window's keyboard handling: the Tab and Shift+Tab cycle through every focusable
 * control, and which keys press a button. Each test fetches a row from its _data method, puts
 * focus on a control and sends key clicks with QTest. It then checks three results: the buttons'
 * clicked signals, whether the window is still visible, and the three ratio fields. Unchanged
 * 1.000000 ratios show that no calculation ran.
 */
#include "tests/ui/WindowTestFixture.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// Every control that takes focus, in the order Tab visits them starting from the red wavelength
// field. tabCycle derives both expected sequences from this list, so a control added to the
// window's Tab chain must be added here at its place.
const QStringList kTabOrder = {
    u"RzNumericEditRed"_s,
    u"RzNumericEditGreen"_s,
    u"RzNumericEditBlue"_s,
    u"RzComboBoxWP"_s,
    u"EditRed"_s,
    u"EditGreen"_s,
    u"EditBlue"_s,
    u"BtnCalCulate"_s,
    u"BtnQuit"_s,
    u"Edit0"_s,
    u"Edit1"_s,
    u"Edit2"_s,
    u"Edit3"_s,
    u"Edit4"_s,
    u"Edit5"_s,
    u"Edit6"_s,
    u"Edit7"_s,
    u"Edit8"_s,
};

} // namespace

// The program's window at the keyboard: the Tab order round the window, and which keys press
// a button.
class WindowKeysTest : public WindowTestFixture
{
    Q_OBJECT

private slots:
    void tabCycle_data();
    void tabCycle();
    void enterAndEscapePressNoButton_data();
    void enterAndEscapePressNoButton();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
};

// mid(1) + first(1) rotates the list by one. Starting from the red field, 18 Tab presses visit
// Green through Edit8 and then Red, which closes the cycle.
void WindowKeysTest::tabCycle_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QStringList>("visited");

    // From the red field round to it again.
    QTest::newRow("Tab") << true << kTabOrder.mid(1) + kTabOrder.first(1);
    // Shift+Tab reverses the list. The first press goes from Red to Edit8, and the 18th returns to
    // Red.
    QStringList backward = kTabOrder;
    std::reverse(backward.begin(), backward.end());
    QTest::newRow("Shift+Tab") << false << backward;
}

// Starts from the red field and presses the key once per expected entry, recording the name of
// whichever widget then has focus. A gap in the cycle shows up as a wrong name, and a lost focus
// as an empty string.
void WindowKeysTest::tabCycle()
{
    QFETCH(bool, forward);
    QFETCH(QStringList, visited);

    Form();
    QCOMPARE(QApplication::focusWidget(), Control(u"RzNumericEditRed"_s));
    QStringList seen;
    for (qsizetype i = 0; i < visited.size(); ++i) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so both are sent together.
        if (forward)
            QTest::keyClick(focused, Qt::Key_Tab);
        else
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                             : QString());
    }
    QCOMPARE(seen, visited);
}

// Buttons get only the Esc row, because Enter on a focused button is expected to press it and
// enterPressesTheFocusedButton covers that. Four fields give two rows each and two buttons one
// each, ten rows in all.
void WindowKeysTest::enterAndEscapePressNoButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");

    for (const QString &name : {u"RzNumericEditRed"_s, u"RzComboBoxWP"_s, u"EditRed"_s, u"Edit8"_s,
                                u"BtnCalCulate"_s, u"BtnQuit"_s}) {
        if (!name.startsWith(u"Btn"_s))
            QTest::addRow("Enter in %s", qPrintable(name)) << name << int(Qt::Key_Return);
        QTest::addRow("Esc in %s", qPrintable(name)) << name << int(Qt::Key_Escape);
    }
}

// Neither button's clicked signal may fire and the window must stay open, so Esc does not close
// it. The ratio fields must keep their opening values.
void WindowKeysTest::enterAndEscapePressNoButton()
{
    QFETCH(QString, focused);
    QFETCH(int, key);

    QSignalSpy calculate(Control<QPushButton>(u"BtnCalCulate"_s), &QPushButton::clicked);
    QSignalSpy quit(Control<QPushButton>(u"BtnQuit"_s), &QPushButton::clicked);
    QWidget *control = Control(focused);
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), control);

    QTest::keyClick(control, Qt::Key(key));
    QCOMPARE(calculate.count(), 0);
    QCOMPARE(quit.count(), 0);
    QVERIFY(Form().isVisible());
    QCOMPARE(RatioTexts(), QStringList(3, u"1.000000"_s));
}

// Six rows: each of the two buttons with Return, with keypad Enter (which carries KeypadModifier),
// and with Space.
void WindowKeysTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    for (const QString &name : {u"BtnCalCulate"_s, u"BtnQuit"_s}) {
        QTest::addRow("Return on %s", qPrintable(name))
            << name << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::addRow("keypad Enter on %s", qPrintable(name))
            << name << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::addRow("Space on %s", qPrintable(name))
            << name << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    }
}

// A focused button is pressed by Enter as by Space; the other one is not.
void WindowKeysTest::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    auto *calculate = Control<QPushButton>(u"BtnCalCulate"_s);
    auto *quit = Control<QPushButton>(u"BtnQuit"_s);
    QSignalSpy calculated(calculate, &QPushButton::clicked);
    QSignalSpy quitted(quit, &QPushButton::clicked);
    auto *focused = Control<QPushButton>(button);
    focused->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), focused);

    QTest::keyClick(focused, Qt::Key(key), modifiers);
    // Only the focused button fires. Calculate fills the ratio fields and leaves the window open;
    // Quit hides the window and leaves the opening ratios.
    const bool isCalculate = focused == calculate;
    QCOMPARE(calculated.count(), isCalculate ? 1 : 0);
    QCOMPARE(quitted.count(), isCalculate ? 0 : 1);
    if (isCalculate) {
        QCOMPARE(RatioTexts(), QStringList({u"1.820930"_s, u"1.332307"_s, u"1.000000"_s}));
        QVERIFY(Form().isVisible());
    } else {
        QCOMPARE(RatioTexts(), QStringList(3, u"1.000000"_s));
        QVERIFY(!Form().isVisible());
    }
}

} // namespace pelmora

PELMORA_TEST_MAIN(pelmora::WindowKeysTest)
#include "WindowKeysTest.moc"
