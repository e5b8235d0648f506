#include "EntryTestWindow.h"
#include "NumericText.h"
#include "RegionalSettings.h"
#include "UiTestFixture.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QWindow>
#include <QtTest>
#if PELMORA_USES_PRIVATE_QT_API
#include <qpa/qwindowsysteminterface.h>
#endif

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// On the drop-down arrow of the 80 pixels wide list.
constexpr QPoint arrowOfTheList(72, 12);
} // namespace

// Leaving a wavelength field by Tab, mouse, wheel or a programmatic focus change, with the
// field storing or refusing its value; and the focus changes that are no exit at all.
class FocusGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithRedEntered();
    void tabStoresOrRefuses_data();
    void tabStoresOrRefuses();
    void pastedTextIsReadOnLeaving_data();
    void pastedTextIsReadOnLeaving();
    void mousePressStoresOrRefuses_data();
    void mousePressStoresOrRefuses();
    void otherButtonsWhileRefusing_data();
    void otherButtonsWhileRefusing();
    void wheelOnTheListStoresOrRefuses_data();
    void wheelOnTheListStoresOrRefuses();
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
    void Paste(NumericEdit *field, const QString &text);
    void CheckRefused(NumericEdit *field, int storedBefore);
    QString Shown(int value) const
    {
        return NumericText::Format(value, RegionalSettings::Current().thousands);
    }

    std::unique_ptr<EntryTestWindow> m_window;
    ModalBoxWatch m_boxes;
};

void FocusGuardTest::init()
{
    m_window = std::make_unique<EntryTestWindow>();
    m_window->move(80, 80);
    m_window->show();
    Activate(m_window.get());
    QTRY_COMPARE(QApplication::focusWidget(), m_window->red);
    m_window->ResetCounts();
}

void FocusGuardTest::cleanup()
{
    QVERIFY(m_boxes.CheckNoUnexpected());
    m_window.reset();
}

NumericEdit *FocusGuardTest::Field(const QString &name) const
{
    return qobject_cast<NumericEdit *>(Control(name));
}

QWidget *FocusGuardTest::Control(const QString &name) const
{
    const QHash<QString, QWidget *> controls = {
        {u"red"_s, m_window->red},     {u"green"_s, m_window->green},
        {u"blue"_s, m_window->blue},   {u"list"_s, m_window->list},
        {u"plain"_s, m_window->plain}, {u"calculate"_s, m_window->calculate},
        {u"quit"_s, m_window->quit}};
    return controls.value(name);
}

// On X a shown window is not yet active, and without a window manager nothing activates it.
void FocusGuardTest::Activate(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void FocusGuardTest::Paste(NumericEdit *field, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text().size(), text.size());
}

// The box named the field's range, the stored wavelength is back in the field, selected, and
// the focus and the activation are back with it.
void FocusGuardTest::CheckRefused(NumericEdit *field, int storedBefore)
{
    QVERIFY(m_boxes.WaitForAnswer());
    const AnsweredBox &box = m_boxes.Answered();
    QCOMPARE(box.title, u"Information"_s);
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.text, m_window->messages[field]);
    QCOMPARE(box.buttons, QStringList{u"OK"_s});
    QCOMPARE(m_window->textWhileBoxOpen, Shown(storedBefore));
    QCOMPARE(m_window->stored[field], storedBefore);
    QTRY_VERIFY(m_window->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->text(), Shown(storedBefore));
    QCOMPARE(field->selectedText(), field->text());
}

void FocusGuardTest::opensWithRedEntered()
{
    QCOMPARE(m_window->red->text(), u"635"_s);
    QCOMPARE(m_window->red->selectedText(), u"635"_s);
    QCOMPARE(m_window->green->text(), u"532"_s);
    QCOMPARE(m_window->blue->text(), u"457"_s);
    QCOMPARE(m_window->red->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void FocusGuardTest::tabStoresOrRefuses_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QTestEventList>("edit");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("stored"); // -1: refused
    QTest::addColumn<QString>("next");

    const auto typing = [](const char *text) {
        QTestEventList events;
        events.addKeyClicks(QString::fromLatin1(text));
        return events;
    };
    QTestEventList emptying;
    emptying.addKeyClick(Qt::Key_Delete);
    QTestEventList minusFirst;
    minusFirst.addKeyClick(Qt::Key_Home);
    minusFirst.addKeyClick('-');

    QTest::newRow("red 581") << u"red"_s << typing("581") << false << 581 << u"green"_s;
    QTest::newRow("red 829") << u"red"_s << typing("829") << false << 829 << u"green"_s;
    QTest::newRow("red unchanged") << u"red"_s << QTestEventList() << false << 635 << u"green"_s;
    QTest::newRow("red 580") << u"red"_s << typing("580") << false << -1 << u"green"_s;
    QTest::newRow("red 830") << u"red"_s << typing("830") << false << -1 << u"green"_s;
    QTest::newRow("red 900") << u"red"_s << typing("900") << false << -1 << u"green"_s;
    QTest::newRow("red emptied") << u"red"_s << emptying << false << -1 << u"green"_s;
    QTest::newRow("red -635") << u"red"_s << minusFirst << false << -1 << u"green"_s;
    QTest::newRow("red 580 backward") << u"red"_s << typing("580") << true << -1 << u"quit"_s;
    QTest::newRow("green 501") << u"green"_s << typing("501") << false << 501 << u"blue"_s;
    QTest::newRow("green 579") << u"green"_s << typing("579") << false << 579 << u"blue"_s;
    QTest::newRow("green 500") << u"green"_s << typing("500") << false << -1 << u"blue"_s;
    QTest::newRow("green 580") << u"green"_s << typing("580") << false << -1 << u"blue"_s;
    QTest::newRow("green 501 backward") << u"green"_s << typing("501") << true << 501 << u"red"_s;
    QTest::newRow("green 500 backward") << u"green"_s << typing("500") << true << -1 << u"red"_s;
    QTest::newRow("blue 381") << u"blue"_s << typing("381") << false << 381 << u"list"_s;
    QTest::newRow("blue 499") << u"blue"_s << typing("499") << false << 499 << u"list"_s;
    QTest::newRow("blue 380") << u"blue"_s << typing("380") << false << -1 << u"list"_s;
    QTest::newRow("blue 500") << u"blue"_s << typing("500") << false << -1 << u"list"_s;
}

void FocusGuardTest::tabStoresOrRefuses()
{
    QFETCH(QString, field);
    QFETCH(QTestEventList, edit);
    QFETCH(bool, backward);
    QFETCH(int, stored);
    QFETCH(QString, next);

    NumericEdit *left = Field(field);
    QWidget *nextControl = Control(next);
    // Tab through the fields before it, leaving each unchanged.
    while (QApplication::focusWidget() != left)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(left->selectedText(), left->text());
    // Text that entering reformats shows whether the next field was entered.
    if (auto *nextField = qobject_cast<NumericEdit *>(nextControl))
        nextField->setText(u"0"_s + nextField->text());
    m_window->ResetCounts();
    const int storedBefore = m_window->stored[left];

    edit.simulate(left);
    if (stored < 0)
        m_boxes.Expect();
    QTest::keyClick(left, Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);

    QCOMPARE(m_window->exits.value(left), 1);
    if (stored >= 0) {
        QCOMPARE(m_window->stored[left], stored);
        QCOMPARE(left->text(), Shown(stored));
        QTRY_COMPARE(QApplication::focusWidget(), nextControl);
        if (auto *nextField = qobject_cast<NumericEdit *>(nextControl)) {
            QCOMPARE(nextField->text(), Shown(m_window->stored[nextField]));
            QCOMPARE(nextField->selectedText(), nextField->text());
        }
        return;
    }
    CheckRefused(left, storedBefore);
    // Not entered, and not touched at all: the move was abandoned before Qt made it.
    QCOMPARE(m_window->focusIns.value(nextControl), 0);
    QCOMPARE(m_window->focusOuts.value(nextControl), 0);
    if (auto *nextField = qobject_cast<NumericEdit *>(nextControl)) {
        QVERIFY(nextField->text().startsWith(u'0'));
        QCOMPARE(m_window->exits.value(nextField), 0);
    }
}

void FocusGuardTest::pastedTextIsReadOnLeaving_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("stored"); // -1: refused

    constexpr int megabyte = 1 << 20;
    const NumberSeparators separators = RegionalSettings::Current();
    if (separators.decimal == u',') {
        QTest::newRow("632,5") << u"632,5"_s << 633;
        QTest::newRow("632,49") << u"632,49"_s << 632;
        QTest::newRow("1,000 reads as 1") << u"1,000"_s << -1;
        QTest::newRow("6.35, the stop dropped") << u"6.35"_s << 635;
        QTest::newRow("1.000, beyond the range") << u"1.000"_s << -1;
    } else {
        QTest::newRow("632.5") << u"632.5"_s << 633;
        QTest::newRow("632.49") << u"632.49"_s << 632;
        QTest::newRow("1,000") << u"1,000"_s << -1;
        QTest::newRow("6,35, the comma dropped") << u"6,35"_s << 635;
        QTest::newRow("two separators") << u"63.5.1"_s << -1;
    }
    QTest::newRow("6a3b5") << u"6a3b5"_s << 635;
    QTest::newRow("a megabyte of digits") << QString(megabyte, u'7') << -1;
    QTest::newRow("a megabyte of zeros, then 635") << QString(megabyte, u'0') + u"635"_s << 635;
    QTest::newRow("full-width digits") << u"\uff16\uff13\uff15"_s << -1;
    QTest::newRow("combining marks and RLM") << u"6\u03013\u200f5"_s << 635;
    QTest::newRow("right-to-left override") << u"\u202e635\u202c"_s << 635;
    QTest::newRow("control characters") << u"\t6\u00013\u001b5"_s << 635;
    QTest::newRow("a run of separators") << QString(1000, separators.thousands) + u"635"_s << 635;
    QTest::newRow("digits beyond a double") << QString(400, u'9') << -1;
    QTest::newRow("minus inside") << u"6-35"_s << -1;
    QTest::newRow("parentheses") << u"(635)"_s << -1;
    QTest::newRow("parenthesis at the end") << u"635("_s << -1;
    QTest::newRow("exponent letter") << u"6e2"_s << -1;
}

void FocusGuardTest::pastedTextIsReadOnLeaving()
{
    QFETCH(QString, pasted);
    QFETCH(int, stored);

    NumericEdit *red = m_window->red;
    Paste(red, pasted);
    if (stored < 0)
        m_boxes.Expect();
    QTest::keyClick(red, Qt::Key_Tab);

    QCOMPARE(m_window->exits.value(red), 1);
    if (stored < 0) {
        CheckRefused(red, 635);
        return;
    }
    QCOMPARE(m_window->stored[red], stored);
    QCOMPARE(red->text(), Shown(stored));
    QTRY_COMPARE(QApplication::focusWidget(), m_window->green);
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
    for (const bool refused : {true, false}) {
        const QString typed = refused ? u"580"_s : u"650"_s;
        const char *outcome = refused ? "refused" : "stored";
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

    NumericEdit *red = m_window->red;
    QWidget *control = Control(target);
    NumericEdit *green = m_window->green;
    green->setText(u"0532"_s); // entering would show it as 532
    QTest::keyClicks(red, typed);
    if (refused)
        m_boxes.Expect();
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(m_window.get(), at));

    QCOMPARE(m_window->exits.value(red), 1);
    QCOMPARE(m_window->exits.value(green), 0);
    if (refused) {
        CheckRefused(red, 635);
        QCOMPARE(m_window->focusIns.value(control), 0);
        QCOMPARE(m_window->focusOuts.value(control), 0);
        QCOMPARE(green->text(), u"0532"_s);
        QVERIFY(m_window->calculatedWith.isEmpty());
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->list->view()->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        return;
    }
    QCOMPARE(m_window->stored[red], 650);
    QCOMPARE(red->text(), u"650"_s);
    if (target == u"quit") {
        QTRY_VERIFY(!m_window->isVisible());
        return;
    }
    if (at == arrowOfTheList) {
        QTRY_VERIFY(m_window->list->view()->isVisible());
        m_window->list->hidePopup();
    }
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QVERIFY(m_window->focusIns.value(control) > 0);
    if (target == u"calculate")
        QCOMPARE(m_window->calculatedWith, QList<int>{650});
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

    QLineEdit *plain = m_window->plain;
    if (QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(u"999"_s, QClipboard::Selection);
    bool menuOpened = false;
    QTimer menuCloser;
    connect(&menuCloser, &QTimer::timeout, this, [&menuOpened] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuOpened = true;
            popup->close();
        }
    });
    menuCloser.start(50);
    m_window->refusalShowsBox = withBox;
    QTest::keyClicks(m_window->red, u"580"_s);
    if (withBox)
        m_boxes.Expect();
    QTest::mouseClick(m_window->windowHandle(), button, Qt::NoModifier,
                      plain->mapTo(m_window.get(), QPoint(12, 12)));

    if (withBox) {
        CheckRefused(m_window->red, 635);
    } else {
        QCOMPARE(QApplication::focusWidget(), m_window->red);
        QCOMPARE(m_window->red->text(), u"635"_s);
    }
    QCOMPARE(plain->text(), u"1.000000"_s);
    QCOMPARE(m_window->focusIns.value(plain), 0);
    QTest::qWait(100);
    QVERIFY(!menuOpened);
}

void FocusGuardTest::wheelOnTheListStoresOrRefuses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("580, refused") << u"580"_s << true;
    QTest::newRow("650, stored") << u"650"_s << false;
}

// A wheel turn gives the focus only when spontaneous; it goes in where a platform's would, at
// the window system interface.
void FocusGuardTest::wheelOnTheListStoresOrRefuses()
{
#if !PELMORA_USES_PRIVATE_QT_API
    QSKIP("Qt's window system interface is private API, not used in this build");
#else
    QFETCH(QString, typed);
    QFETCH(bool, refused);

    QComboBox *list = m_window->list;
    QTest::keyClicks(m_window->red, typed);
    if (refused)
        m_boxes.Expect();
    QWindow *window = m_window->windowHandle();
    const QPoint pos = list->mapTo(m_window.get(), QPoint(20, 12));
    QWindowSystemInterface::handleWheelEvent(window, pos, window->mapToGlobal(pos), QPoint(),
                                             QPoint(0, -120));
    QWindowSystemInterface::flushWindowSystemEvents();

    if (refused) {
        CheckRefused(m_window->red, 635);
        QCOMPARE(m_window->focusIns.value(list), 0);
        QCOMPARE(list->currentIndex(), 0);
        return;
    }
    QCOMPARE(m_window->stored[m_window->red], 650);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentIndex(), 1);
#endif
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

    NumericEdit *red = m_window->red;
    QWidget *control = Control(target);
    QTest::keyClicks(red, typed);
    if (refused)
        m_boxes.Expect();
    control->setFocus(Qt::OtherFocusReason);

    QCOMPARE(m_window->exits.value(red), 1);
    if (refused) {
        CheckRefused(red, 635);
        QCOMPARE(m_window->focusIns.value(control), 0);
        QCOMPARE(m_window->exits.value(m_window->green), 0);
        return;
    }
    QCOMPARE(m_window->stored[red], 650);
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QCOMPARE(m_window->focusIns.value(control), 1);
}

void FocusGuardTest::pressTakingNoFocusRunsNoCheck_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("an empty spot of the window") << QString() << QPoint(300, 140);
    QTest::newRow("the field itself") << u"red"_s << QPoint(12, 12);
}

void FocusGuardTest::pressTakingNoFocusRunsNoCheck()
{
    QFETCH(QString, target);
    QFETCH(QPoint, at);

    NumericEdit *red = m_window->red;
    QTest::keyClicks(red, u"580"_s);
    const QWidget *control = target.isEmpty() ? m_window.get() : Control(target);
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(m_window.get(), at));

    QCOMPARE(QApplication::focusWidget(), red);
    QCOMPARE(red->text(), u"580"_s);
    QCOMPARE(m_window->exits.value(red), 0);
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

    NumericEdit *red = m_window->red;
    QTest::keyClicks(red, u"580"_s);
    if (hide)
        red->hide();
    else
        red->setEnabled(false);

    QTRY_COMPARE(QApplication::focusWidget(), m_window->green);
    QCOMPARE(m_window->exits.value(red), 0);
    QCOMPARE(m_window->stored[red], 635);
    QCOMPARE(red->text(), u"580"_s);
}

// Typed text that entering would reformat shows that getting the activation back is no entry.
void FocusGuardTest::deactivationRunsNoCheck()
{
    NumericEdit *red = m_window->red;
    QTest::keyClicks(red, u"0580"_s);
    QWidget other;
    other.setWindowTitle(u"Another program"_s);
    other.setGeometry(500, 80, 200, 100);
    other.show();
    Activate(&other);
    QTRY_VERIFY(!m_window->isActiveWindow());
    Activate(m_window.get());

    QTRY_COMPARE(QApplication::focusWidget(), red);
    QCOMPARE(red->text(), u"0580"_s);
    QCOMPARE(m_window->exits.value(red), 0);
    QCOMPARE(m_window->stored[red], 635);
}

// The close box: the window system asks the window to close.
void FocusGuardTest::closingRunsNoCheck()
{
    NumericEdit *red = m_window->red;
    QTest::keyClicks(red, u"580"_s);
    QVERIFY(m_window->windowHandle()->close());

    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(m_window->exits.value(red), 0);
    QCOMPARE(m_window->stored[red], 635);
}

PELMORA_TEST_MAIN(FocusGuardTest)

#include "FocusGuardTest.moc"
