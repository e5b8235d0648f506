/*
 * Drives EntryTestWindow with real key presses, clicks through the window, programmatic focus
 * changes, hiding, deactivation and closing. It then checks the exit handler counts, the stored
 * numbers, the field texts, focus events and message boxes. init gives every test a new shown and
 * active window with red entered and nothing counted. cleanup fails the test unless
 * m_Boxes.CheckNoUnexpected passes, then destroys the window. A test that expects a refusal
 * inserts the field into refuses and calls m_Boxes.Expect before the event that leaves the field,
 * and CheckRefused inspects the result afterwards.
 */
#include "tests/ui/EntryTestWindow.h"
#include "tests/ui/UiTestFixture.h"
#include "text/NumericText.h"
#include "text/RegionalSettings.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {
// On the drop-down arrow of the 80 pixels wide list.
constexpr QPoint arrowOfTheList(72, 12);
} // namespace

// Leaving a wavelength field by Tab, mouse or a programmatic focus change, with the field
// storing or refusing its value; and the focus changes that are no exit at all. (Leaving by
// the wheel is tested on the program's window, in WavelengthEntryTest, where the list's turn
// also changes the white point.)
class FocusGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithRedEntered();
    void tabStoresOrRefuses_data();
    void tabStoresOrRefuses();
    void mousePressStoresOrRefuses_data();
    void mousePressStoresOrRefuses();
    void otherButtonsWhileRefusing_data();
    void otherButtonsWhileRefusing();
    void programmaticMoveStoresOrRefuses_data();
    void programmaticMoveStoresOrRefuses();
    void hidingOrDisablingTheFieldRunsNoCheck_data();
    void hidingOrDisablingTheFieldRunsNoCheck();
    void pressTakingNoFocusRunsNoCheck_data();
    void pressTakingNoFocusRunsNoCheck();
    void deactivationRunsNoCheck();
    void closingRunsNoCheck();

private:
    NumericEdit *Field(const QString &name) const;
    QWidget *Control(const QString &name) const;
    void Activate(QWidget *window);
    void CheckRefused(NumericEdit *field, int storedBefore);
    // This is the text a field shows for a whole number under the current regional thousands
    // setting. Expected texts are built with it rather than written literally.
    QString Shown(int value) const
    {
        return NumericText::Format(value, RegionalSettings::Current().Thousands);
    }

    // A new window is built for each test in init and destroyed in cleanup.
    std::unique_ptr<EntryTestWindow> m_Window;
    // Must be told through Expect before each box a test provokes, because cleanup checks it for
    // boxes nobody expected.
    ModalBoxWatch m_Boxes;
};

void FocusGuardTest::init()
{
    m_Window = std::make_unique<EntryTestWindow>();
    m_Window->move(80, 80);
    m_Window->show();
    Activate(m_Window.get());
    // Retries until red holds the focus, since the focus may settle after activation is reported.
    QTRY_COMPARE(QApplication::focusWidget(), m_Window->red);
    // Focus events and exits from showing and activating are cleared, so the tests count only what
    // they cause.
    m_Window->ResetCounts();
}

void FocusGuardTest::cleanup()
{
    QVERIFY(m_Boxes.CheckNoUnexpected());
    m_Window.reset();
}

NumericEdit *FocusGuardTest::Field(const QString &name) const
{
    // The result is null for a control that is not a NumericEdit, and Control gives null for an
    // unknown name.
    return qobject_cast<NumericEdit *>(Control(name));
}

QWidget *FocusGuardTest::Control(const QString &name) const
{
    const QHash<QString, QWidget *> controls = {
        {u"red"_s, m_Window->red},     {u"green"_s, m_Window->green},
        {u"blue"_s, m_Window->blue},   {u"list"_s, m_Window->list},
        {u"plain"_s, m_Window->plain}, {u"calculate"_s, m_Window->calculate},
        {u"quit"_s, m_Window->quit}};
    return controls.value(name);
}

// On X a shown window is not yet active, and without a window manager nothing activates it.
void FocusGuardTest::Activate(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The box was shown, the stored number is back in the field, selected, and the focus and the
// activation are back with it.
void FocusGuardTest::CheckRefused(NumericEdit *field, int storedBefore)
{
    // The answered box is read only after WaitForAnswer succeeds.
    QVERIFY(m_Boxes.WaitForAnswer());
    const AnsweredBox &box = m_Boxes.Answered();
    QCOMPARE(box.Title, u"Information"_s);
    QCOMPARE(box.Icon, QMessageBox::Information);
    QCOMPARE(box.Text, u"refused"_s);
    QCOMPARE(box.Buttons, QStringList{u"OK"_s});
    // The handler recorded the text after restoring the value and before opening the box. This
    // shows that the stored number was back before the box appeared.
    QCOMPARE(m_Window->textWhileBoxOpen, Shown(storedBefore));
    QCOMPARE(m_Window->stored[field], storedBefore);
    // The activation and the focus return only after the box closes, hence the retrying checks.
    QTRY_VERIFY(m_Window->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->text(), Shown(storedBefore));
    // The whole text is selected, as on entering, so the user can type over it.
    QCOMPARE(field->selectedText(), field->text());
}

void FocusGuardTest::opensWithRedEntered()
{
    QCOMPARE(m_Window->red->text(), u"635"_s);
    QCOMPARE(m_Window->red->selectedText(), u"635"_s);
    QCOMPARE(m_Window->green->text(), u"532"_s);
    QCOMPARE(m_Window->blue->text(), u"457"_s);
    QCOMPARE(m_Window->red->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// Twelve rows: each of the three fields, storing or refusing, left by Tab or by Shift+Tab. "next"
// names the control that the move reaches.
void FocusGuardTest::tabStoresOrRefuses_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<QString>("next");

    // The tab order follows creation order: red, green, blue, list and so on. Shift+Tab from red
    // wraps round to quit, and Tab from blue reaches the list.
    const struct
    {
        const char *Field;
        const char *Next;
        const char *Previous;
    } fields[] = {{"red", "green", "quit"}, {"green", "blue", "red"}, {"blue", "list", "green"}};
    for (const auto &[field, next, previous] : fields) {
        for (const bool refuses : {false, true}) {
            for (const bool backward : {false, true}) {
                QTest::addRow("%s %s by %s", field, refuses ? "refuses" : "stores",
                              backward ? "Shift+Tab" : "Tab")
                    << QString::fromLatin1(field) << backward << refuses
                    << QString::fromLatin1(backward ? previous : next);
            }
        }
    }
}

void FocusGuardTest::tabStoresOrRefuses()
{
    QFETCH(QString, field);
    QFETCH(bool, backward);
    QFETCH(bool, refuses);
    QFETCH(QString, next);

    NumericEdit *left = Field(field);
    QWidget *nextControl = Control(next);
    TabTo(left);
    QCOMPARE(left->selectedText(), left->text());
    // Text that entering reformats shows whether the next field was entered.
    if (auto *nextField = qobject_cast<NumericEdit *>(nextControl))
        nextField->setText(u"0"_s + nextField->text());
    m_Window->ResetCounts();
    const int storedBefore = m_Window->stored[left];

    // Red's text is fully selected, so the typing replaces it and the field reads 650.
    QTest::keyClicks(left, u"650"_s);
    const int stored = 650;
    if (refuses) {
        m_Window->refuses.insert(left);
        // Expect is called before the key press, because the box opens while the Tab is still
        // being handled.
        m_Boxes.Expect();
    }
    QTest::keyClick(left, Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);

    // Exactly one exit runs, whether the field stores or refuses.
    QCOMPARE(m_Window->exits.value(left), 1);
    if (!refuses) {
        QCOMPARE(m_Window->stored[left], stored);
        QCOMPARE(left->text(), Shown(stored));
        QTRY_COMPARE(QApplication::focusWidget(), nextControl);
        if (auto *nextField = qobject_cast<NumericEdit *>(nextControl)) {
            QCOMPARE(nextField->text(), Shown(m_Window->stored[nextField]));
            QCOMPARE(nextField->selectedText(), nextField->text());
        }
        return;
    }
    CheckRefused(left, storedBefore);
    // Not entered, and not touched at all: the move was abandoned before Qt made it.
    QCOMPARE(m_Window->events.FocusIns(nextControl), 0);
    QCOMPARE(m_Window->events.FocusOuts(nextControl), 0);
    if (auto *nextField = qobject_cast<NumericEdit *>(nextControl)) {
        QVERIFY(nextField->text().startsWith(u'0'));
        QCOMPARE(m_Window->exits.value(nextField), 0);
    }
}

void FocusGuardTest::mousePressStoresOrRefuses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at"); // from the target's top-left corner
    QTest::addColumn<bool>("refused");

    const QPoint middle(12, 12);
    const QPoint arrow = arrowOfTheList;
    const QPoint listText(8, 12);
    // The typed value only labels the row. Whether the handler refuses is set separately through
    // refuses.
    for (const bool refused : {true, false}) {
        const QString typed = refused ? u"580"_s : u"650"_s;
        const char *outcome = refused ? "refused" : "stored";
        // The helper returns the row so that the caller can append the point and the refusal flag.
        const auto row = [&](const char *target) -> QTestData & {
            return QTest::addRow("%s, %s at %s", qPrintable(typed), outcome, target)
                   << typed << QString::fromLatin1(target);
        };
        row("calculate") << middle << refused;
        row("quit") << middle << refused;
        row("green") << middle << refused;
        row("plain") << middle << refused;
        QTest::addRow("%s, %s at the list's arrow", qPrintable(typed), outcome)
            << typed << u"list"_s << arrow << refused;
        QTest::addRow("%s, %s at the list's text", qPrintable(typed), outcome)
            << typed << u"list"_s << listText << refused;
    }
}

void FocusGuardTest::mousePressStoresOrRefuses()
{
    QFETCH(QString, typed);
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(bool, refused);

    NumericEdit *red = m_Window->red;
    QWidget *control = Control(target);
    NumericEdit *green = m_Window->green;
    // If green were entered, its text would be reformatted; keeping 0532 therefore shows it was
    // not.
    green->setText(u"0532"_s); // entering would show it as 532
    QTest::keyClicks(red, typed);
    if (refused)
        m_Window->refuses.insert(m_Window->red);
    if (refused)
        m_Boxes.Expect();
    ClickThroughWindow(control, at);

    QCOMPARE(m_Window->exits.value(red), 1);
    QCOMPARE(m_Window->exits.value(green), 0);
    if (refused) {
        CheckRefused(red, 635);
        QCOMPARE(m_Window->events.FocusIns(control), 0);
        QCOMPARE(m_Window->events.FocusOuts(control), 0);
        QCOMPARE(green->text(), u"0532"_s);
        QVERIFY(m_Window->calculatedWith.isEmpty());
        QVERIFY(m_Window->isVisible());
        // On a refusal, a press on the list's arrow must not leave its drop-down open or any popup
        // active.
        QVERIFY(!m_Window->list->view()->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        return;
    }
    QCOMPARE(m_Window->stored[red], 650);
    QCOMPARE(red->text(), u"650"_s);
    // Quit closes the window, so there is no focus to check after it.
    if (target == u"quit") {
        QTRY_VERIFY(!m_Window->isVisible());
        return;
    }
    // A click on the arrow opens the drop-down. It is hidden again before the focus check.
    if (at == arrowOfTheList) {
        QTRY_VERIFY(m_Window->list->view()->isVisible());
        m_Window->list->hidePopup();
    }
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QVERIFY(m_Window->events.FocusIns(control) > 0);
    if (target == u"calculate")
        QCOMPARE(m_Window->calculatedWith, QList<int>{650});
    if (target == u"green")
        QCOMPARE(green->text(), u"532"_s);
}

void FocusGuardTest::otherButtonsWhileRefusing_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("withBox");
    QTest::newRow("middle button, which pastes on release") << Qt::MiddleButton << true;
    QTest::newRow("right button, which opens a menu") << Qt::RightButton << true;
    // A modal box resets Qt's record of the pressed widget, so the release goes nowhere by
    // itself; a handler that refuses without one leaves the release to the guard.
    QTest::newRow("middle button, refused without a box") << Qt::MiddleButton << false;
    QTest::newRow("right button, refused without a box") << Qt::RightButton << false;
}

// The rest of a dropped press goes nowhere either: the release does not paste the selection
// into the other field, and no context menu opens there.
void FocusGuardTest::otherButtonsWhileRefusing()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, withBox);

    QLineEdit *plain = m_Window->plain;
    // Where the platform has a selection clipboard, a middle-button release that reached the plain
    // field would paste 999 into it.
    if (QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(u"999"_s, QClipboard::Selection);
    bool menuOpened = false;
    // Polls every 50 ms for a popup and closes it. This records that a context menu opened,
    // without leaving the test blocked by it.
    QTimer menuCloser;
    connect(&menuCloser, &QTimer::timeout, this, [&menuOpened] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuOpened = true;
            popup->close();
        }
    });
    menuCloser.start(50);
    m_Window->refusalShowsBox = withBox;
    QTest::keyClicks(m_Window->red, u"580"_s);
    m_Window->refuses.insert(m_Window->red);
    if (withBox)
        m_Boxes.Expect();
    ClickThroughWindow(plain, QPoint(12, 12), button);

    if (withBox) {
        CheckRefused(m_Window->red, 635);
    } else {
        // Without a box there is nothing for CheckRefused to inspect, so the focus and the
        // restored text are checked directly.
        QCOMPARE(QApplication::focusWidget(), m_Window->red);
        QCOMPARE(m_Window->red->text(), u"635"_s);
    }
    QCOMPARE(plain->text(), u"1.000000"_s);
    QCOMPARE(m_Window->events.FocusIns(plain), 0);
    // Waits two timer periods, so that a menu opened by the release would have been seen by now.
    QTest::qWait(100);
    QVERIFY(!menuOpened);
}

void FocusGuardTest::programmaticMoveStoresOrRefuses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("refused");
    QTest::newRow("580 to the plain field") << u"580"_s << u"plain"_s << true;
    QTest::newRow("580 to green") << u"580"_s << u"green"_s << true;
    QTest::newRow("650 to the plain field") << u"650"_s << u"plain"_s << false;
    QTest::newRow("650 to green") << u"650"_s << u"green"_s << false;
}

// A move the guard never saw: the field's own focus-out runs the exit, and a refusal takes the
// focus back before the other control is entered.
void FocusGuardTest::programmaticMoveStoresOrRefuses()
{
    QFETCH(QString, typed);
    QFETCH(QString, target);
    QFETCH(bool, refused);

    NumericEdit *red = m_Window->red;
    QWidget *control = Control(target);
    QTest::keyClicks(red, typed);
    if (refused)
        m_Window->refuses.insert(m_Window->red);
    if (refused)
        m_Boxes.Expect();
    // The focus is moved directly, with no key or mouse event for the guard to intercept first.
    control->setFocus(Qt::OtherFocusReason);

    QCOMPARE(m_Window->exits.value(red), 1);
    if (refused) {
        CheckRefused(red, 635);
        QCOMPARE(m_Window->events.FocusIns(control), 0);
        QCOMPARE(m_Window->exits.value(m_Window->green), 0);
        return;
    }
    QCOMPARE(m_Window->stored[red], 650);
    QTRY_COMPARE(QApplication::focusWidget(), control);
    // The target is entered exactly once, so the field did not bounce the focus.
    QCOMPARE(m_Window->events.FocusIns(control), 1);
}

void FocusGuardTest::pressTakingNoFocusRunsNoCheck_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at");
    // This point lies inside the 320 by 150 window but outside every control.
    QTest::newRow("an empty spot of the window") << QString() << QPoint(300, 140);
    QTest::newRow("the field itself") << u"red"_s << QPoint(12, 12);
}

void FocusGuardTest::pressTakingNoFocusRunsNoCheck()
{
    QFETCH(QString, target);
    QFETCH(QPoint, at);

    NumericEdit *red = m_Window->red;
    QTest::keyClicks(red, u"580"_s);
    m_Window->refuses.insert(m_Window->red);
    const QWidget *control = target.isEmpty() ? m_Window.get() : Control(target);
    ClickThroughWindow(control, at);

    // A press that moves no focus runs no exit, so the refused text stays as typed.
    QCOMPARE(QApplication::focusWidget(), red);
    QCOMPARE(red->text(), u"580"_s);
    QCOMPARE(m_Window->exits.value(red), 0);
}

void FocusGuardTest::hidingOrDisablingTheFieldRunsNoCheck_data()
{
    QTest::addColumn<bool>("hide");
    QTest::newRow("hidden") << true;
    QTest::newRow("disabled") << false;
}

void FocusGuardTest::hidingOrDisablingTheFieldRunsNoCheck()
{
    QFETCH(bool, hide);

    NumericEdit *red = m_Window->red;
    QTest::keyClicks(red, u"580"_s);
    m_Window->refuses.insert(m_Window->red);
    if (hide)
        red->hide();
    else
        red->setEnabled(false);

    // Once red can no longer hold the focus, the focus passes on to green without red's exit
    // running.
    QTRY_COMPARE(QApplication::focusWidget(), m_Window->green);
    QCOMPARE(m_Window->exits.value(red), 0);
    QCOMPARE(m_Window->stored[red], 635);
    QCOMPARE(red->text(), u"580"_s);
}

// Typed text that entering would reformat shows that getting the activation back is no entry.
void FocusGuardTest::deactivationRunsNoCheck()
{
    NumericEdit *red = m_Window->red;
    // Entering would reformat 0580. The text staying as typed shows that the field was not entered
    // again on reactivation.
    QTest::keyClicks(red, u"0580"_s);
    m_Window->refuses.insert(m_Window->red);
    // A second top-level window takes the activation away, standing in for another program.
    QWidget other;
    other.setWindowTitle(u"Another program"_s);
    other.setGeometry(500, 80, 200, 100);
    other.show();
    Activate(&other);
    // The test waits until the window has lost the activation before activating it again, so the
    // loss really happens.
    QTRY_VERIFY(!m_Window->isActiveWindow());
    Activate(m_Window.get());

    QTRY_COMPARE(QApplication::focusWidget(), red);
    QCOMPARE(red->text(), u"0580"_s);
    QCOMPARE(m_Window->exits.value(red), 0);
    QCOMPARE(m_Window->stored[red], 635);
}

// The close box: the window system asks the window to close.
void FocusGuardTest::closingRunsNoCheck()
{
    NumericEdit *red = m_Window->red;
    QTest::keyClicks(red, u"580"_s);
    m_Window->refuses.insert(m_Window->red);
    // This closes through the window handle, the path the window system's close request takes,
    // rather than through the widget.
    QVERIFY(m_Window->windowHandle()->close());

    QTRY_VERIFY(!m_Window->isVisible());
    QCOMPARE(m_Window->exits.value(red), 0);
    QCOMPARE(m_Window->stored[red], 635);
}

} // namespace pelmora

PELMORA_TEST_MAIN(pelmora::FocusGuardTest)

#include "FocusGuardTest.moc"
