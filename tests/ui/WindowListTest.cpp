/*
 * Tests the white-point list: how typed characters, arrow keys, the wheel, a pick in the popup,
 * pasting and Delete change its text, index and Click signal. Tests record currentIndex at each
 * Click, or count Clicks with a spy. They then check that the calculator's white point is the
 * preset of the last Click, and stays the opening D65 preset when no Click happened. A pasted
 * text, even one that names an item, must never choose a white point.
 */
#include "tests/ui/WindowTestFixture.h"

#include "calc/CalculatorState.h"
#include "ui/controls/CompletingComboBox.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace pelmora {

// The white-point list: typing completes an item, a pick, an arrow key or the wheel chooses
// it, and a text that came any other way chooses nothing.
class WindowListTest : public WindowTestFixture
{
    Q_OBJECT

private slots:
    void listTyping_data();
    void listTyping();
    void leavingTheListChoosesNothing_data();
    void leavingTheListChoosesNothing();
    void listPickAndWheelRaiseClick();
};

// highlighted is the completed tail the list selects after the typed text. For example, with d
// then 9: d completes to D65 at index 0 with 65 selected, then 9 moves to D93 at index 1 with 3
// selected, giving Clicks at 0 and 1. A character that begins no item leaves the typed text,
// selects nothing and raises no Click.
void WindowListTest::listTyping_data()
{
    QTest::addColumn<QTestEventList>("keys");
    // The list's current index at each Click().
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("highlighted");
    QTest::addColumn<int>("current");

    // Adds the typed characters first, then the extra keys in the order given.
    const auto keys = [](const QString &text, QList<Qt::Key> extra = {}) {
        QTestEventList events;
        events.addKeyClicks(text);
        for (const Qt::Key key : extra)
            events.addKeyClick(key);
        return events;
    };

    QTest::newRow("d then 9") << keys(u"d9"_s) << QList<int>{0, 1} << u"D93"_s << u"3"_s << 1;
    QTest::newRow("capital D") << keys(u"D"_s) << QList<int>{0} << u"D65"_s << u"65"_s << 0;
    QTest::newRow("d then 5") << keys(u"d5"_s) << QList<int>{0, 2} << u"D55"_s << u"5"_s << 2;
    QTest::newRow("d then 8") << keys(u"d8"_s) << QList<int>{0, 4} << u"D85"_s << u"5"_s << 4;
    QTest::newRow("Backspace shortens what was typed")
        << keys(u"d9"_s, {Qt::Key_Backspace}) << QList<int>{0, 1, 0} << u"D65"_s << u"65"_s << 0;
    QTest::newRow("Backspace to an empty text matches nothing")
        << keys(u"d"_s, {Qt::Key_Backspace}) << QList<int>{0} << QString() << QString() << 0;
    QTest::newRow("x begins no item") << keys(u"x"_s) << QList<int>{} << u"x"_s << QString() << 0;
    QTest::newRow("a character that ends all matches")
        << keys(u"d9x"_s) << QList<int>{0, 1} << u"D9x"_s << QString() << 1;
    QTest::newRow("Enter neither chooses nor adds")
        << keys(u"d9"_s, {Qt::Key_Return}) << QList<int>{0, 1} << u"D93"_s << u"3"_s << 1;
    // Super is sent as MetaModifier; a d typed with it must still complete to D65 like a plain d.
    QTestEventList superD;
    superD.addKeyClick('d', Qt::MetaModifier);
    QTest::newRow("d typed with Super completes as well")
        << superD << QList<int>{0} << u"D65"_s << u"65"_s << 0;
    // An arrow key steps the index and raises Click, but leaves no completed tail selected.
    QTest::newRow("arrow down") << keys({}, {Qt::Key_Down}) << QList<int>{1} << u"D93"_s
                                << QString() << 1;
    QTest::newRow("arrows down, down, up") << keys({}, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
                                           << QList<int>{1, 2, 1} << u"D93"_s << QString() << 1;
}

void WindowListTest::listTyping()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QList<int>, clicks);
    QFETCH(QString, text);
    QFETCH(QString, highlighted);
    QFETCH(int, current);

    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    // Focusing by Tab selects the whole opening text, so the first typed key replaces it.
    list->setFocus(Qt::TabFocusReason);
    QCOMPARE(list->lineEdit()->selectedText(), u"D65"_s);

    QList<int> seen;
    // probe is the connection's context object, so the connection ends when probe goes out of
    // scope and never outlives seen.
    QObject probe;
    connect(list, &CompletingComboBox::Click, &probe,
            [&seen, list] { seen << list->currentIndex(); });
    keys.simulate(list);

    QCOMPARE(seen, clicks);
    QCOMPARE(list->currentText(), text);
    QCOMPARE(list->lineEdit()->selectedText(), highlighted);
    QCOMPARE(list->currentIndex(), current);
    QCOMPARE(list->count(), 5);
    // The white point in use is the one of the last Click(), D65 when there was none.
    const int chosen = clicks.isEmpty() ? 0 : clicks.last();
    const pelmora::Chromaticity white =
        pelmora::WhitePointOf(pelmora::WhitePointPresets[static_cast<std::size_t>(chosen)]);
    QCOMPARE(Form().Calculator().WhitePoint.X, white.X);
    QCOMPARE(Form().Calculator().WhitePoint.Y, white.Y);
}

void WindowListTest::leavingTheListChoosesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");

    QTest::newRow("D55 pasted with Ctrl+V") << u"Ctrl+V"_s << u"D55"_s;
    QTest::newRow("D55 pasted with Shift+Insert") << u"Shift+Insert"_s << u"D55"_s;
    QTest::newRow("d93 pasted, an item but for its case") << u"Ctrl+V"_s << u"d93"_s;
    QTest::newRow("D55 pasted with the middle button") << u"middle button"_s << u"D55"_s;
    QTest::newRow("D55 left by Delete from D553") << u"Delete"_s << u"D55"_s;
}

// A text that reached the list other than by a pick, an arrow key, the wheel or a completed
// character chooses no white point, neither then nor when the list is left.
void WindowListTest::leavingTheListChoosesNothing()
{
    QFETCH(QString, how);
    QFETCH(QString, text);

    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    QSignalSpy clicks(list, &CompletingComboBox::Click);
    list->setFocus(Qt::TabFocusReason);
    QLineEdit *edit = list->lineEdit();
    // The whole text is selected so that the paste replaces it instead of adding to it.
    edit->selectAll();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (how == u"Ctrl+V") {
        clipboard->setText(text);
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    } else if (how == u"Shift+Insert") {
        clipboard->setText(text);
        QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (how == u"middle button") {
        if (!clipboard->supportsSelection())
            QSKIP("this platform has no selection to paste with the middle button");
        // The middle button pastes at the click point, so the field is emptied first to leave only
        // the selection's text.
        edit->clear();
        clipboard->setText(text, QClipboard::Selection);
        QTest::mouseClick(edit, Qt::MiddleButton, {}, edit->rect().center());
    } else {
        // Pastes D553, then Left puts the cursor before the final 3 and Delete removes it, leaving
        // D55.
        clipboard->setText(text + u"3"_s);
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Left);
        QTest::keyClick(list, Qt::Key_Delete);
    }
    QCOMPARE(list->currentText(), text);

    // Leaving by Tab must still raise no Click. The index stays 0, the calculator keeps D65, and
    // Calculate gives the same ratios as from the opening window.
    QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Control(u"EditRed"_s));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->currentText(), text);
    const pelmora::Chromaticity d65 = pelmora::WhitePointOf(pelmora::WhitePointPresets[0]);
    QCOMPARE(Form().Calculator().WhitePoint.X, d65.X);
    QCOMPARE(Form().Calculator().WhitePoint.Y, d65.Y);
    ClickCalculate();
    QCOMPARE(RatioTexts(), QStringList({u"1.820930"_s, u"1.332307"_s, u"1.000000"_s}));
}

void WindowListTest::listPickAndWheelRaiseClick()
{
    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    QList<int> seen;
    QObject probe;
    connect(list, &CompletingComboBox::Click, &probe,
            [&seen, list] { seen << list->currentIndex(); });

    // The wheel while the list is closed.
    const QPointF centre = QRectF(list->rect()).center();
    // An angle delta of -120 is one notch down, which moves the index from 0 to 1 while the list
    // is closed.
    QWheelEvent wheel(centre, list->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list, &wheel);
    QCOMPARE(seen, QList<int>({1}));
    QCOMPARE(list->currentText(), u"D93"_s);

    // A pick in the opened list.
    list->showPopup();
    QAbstractItemView *view = list->view();
    // QTRY is used because the popup opens and closes through the event loop.
    QTRY_VERIFY(view->isVisible());
    const QRect item = view->visualRect(view->model()->index(2, 0));
    QCOMPARE(item.height(), 13);
    // Clicking row 2's centre picks D55 and closes the list; only the X of the white point is
    // compared afterwards.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(seen, QList<int>({1, 2}));
    QCOMPARE(list->currentText(), u"D55"_s);
    const pelmora::Chromaticity d55 = pelmora::WhitePointOf(pelmora::WhitePointPresets[2]);
    QCOMPARE(Form().Calculator().WhitePoint.X, d55.X);
}

} // namespace pelmora

PELMORA_TEST_MAIN(pelmora::WindowListTest)
#include "WindowListTest.moc"
