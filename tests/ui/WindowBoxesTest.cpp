/*
 * Tests the boxes that report errors, and the program's run loop, using the fixture's watch to
 * catch and answer each box. calculateError sets pending floating-point flags and a wavelength
 * that makes the solve fail, then checks the box and the window after it closes.
 * escapedErrorIsReported throws from an event handler. programRun gives RunProgram a factory that
 * either throws or builds a form that quits or closes itself. m_Watch.Expect() is called before
 * each action that should open a box.
 */
#include "tests/ui/WindowTestFixture.h"

#include "calc/FloatErrors.h"
#include "ui/controls/CompletingComboBox.h"
#include "ui/rules/ApplicationTitle.h"

#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cfenv>
#include <cstdlib>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// Raises a calculation error out of an event handler, past every handler's own catch.
class ThrowingObject : public QObject
{
public:
    bool event(QEvent *event) override
    {
        // Only User events throw; every other event goes to QObject::event, so the object behaves
        // normally otherwise.
        if (event->type() == QEvent::User)
            throw pelmora::EOverflow();
        return QObject::event(event);
    }
};

} // namespace

// The boxes that report an error: a calculation that fails, an error that escapes an event
// handler, and a window that cannot be created; with the program's run, which ends when the
// window is closed.
class WindowBoxesTest : public WindowTestFixture
{
    Q_OBJECT

private slots:
    void calculateError();
    void escapedErrorIsReported();
    void programRun_data();
    void programRun();
};

void WindowBoxesTest::calculateError()
{
    TForm1 &form = Form();
    // Ratios for the default D65 white point; they are checked again after the failure to show
    // that it left them unchanged.
    const QStringList d65 = {u"1.820930"_s, u"1.332307"_s, u"1.000000"_s};
    ClickCalculate();
    QCOMPARE(RatioTexts(), d65);

    // A pending floating-point error must not survive into the box or later commands.
    std::feraiseexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    // With a red wavelength of 829 the solve fails, and the box below reports division by zero.
    form.Calculator().RedWavelength = 829;
    // The watch is armed before the click because the box opens during ClickCalculate.
    m_Watch.Expect();
    ClickCalculate();
    QVERIFY(m_Watch.WaitForAnswer());

    const AnsweredBox &box = m_Watch.Answered();
    QCOMPARE(box.Text, u"Floating point division by zero."_s);
    QCOMPARE(box.Title, QCoreApplication::applicationName());
    // The title must equal both the application name and the title derived from the executable's
    // path.
    QCOMPARE(box.Title, pelmora::ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.Buttons.size(), 1);
    // Mnemonic ampersands are removed so that both "&OK" and "OK" match.
    QCOMPARE(QString(box.Buttons.first()).remove(u'&'), u"OK"_s);
    // The flags raised above must have been cleared before the box appeared.
    QCOMPARE(box.PendingFloatErrors, 0);
    // Centred on the screen, frame and title bar included.
    QVERIFY2(std::abs(box.OffCentre.x()) <= 1 && std::abs(box.OffCentre.y()) <= 1,
             qPrintable(u"%1, %2"_s.arg(box.OffCentre.x()).arg(box.OffCentre.y())));

    // The matrix was shown before the solve failed; the ratios stay.
    QCOMPARE(TextOf(u"Edit0"_s), u"0.734691"_s);
    QCOMPARE(TextOf(u"Edit3"_s), u"0.265309"_s);
    QCOMPARE(TextOf(u"Edit6"_s), u"0.000000"_s);
    QCOMPARE(RatioTexts(), d65);

    // The window is back as it was, and usable.
    QTRY_VERIFY(form.isActiveWindow());
    // After the box closes, the focus must return to the Calculate button.
    QTRY_COMPARE(QApplication::focusWidget(), Control(u"BtnCalCulate"_s));
    // Puts back a wavelength that solves, then picks the second preset with the Down key; the
    // expected ratios are the D93 ones.
    form.Calculator().RedWavelength = 635;
    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    ClickCalculate();
    QCOMPARE(RatioTexts(), QStringList({u"1.255002"_s, u"1.038640"_s, u"1.000000"_s}));
    QCOMPARE(GridTexts(), kDefaultGrid);
}

void WindowBoxesTest::escapedErrorIsReported()
{
    ThrowingObject thrower;
    m_Watch.Expect();
    QEvent event(QEvent::User);
    // sendEvent delivers synchronously, so the box has already been answered when it returns and
    // no wait is needed.
    QCoreApplication::sendEvent(&thrower, &event);
    QVERIFY(m_Watch.HasAnswered());
    QCOMPARE(m_Watch.Answered().Text, u"Floating point overflow."_s);
    QCOMPARE(m_Watch.Answered().Icon, QMessageBox::Critical);
}

void WindowBoxesTest::programRun_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("expectBox");
    QTest::addColumn<QString>("boxText");

    QTest::newRow("Quit ends the loop") << u"quit"_s << false << QString();
    QTest::newRow("the close box ends the loop") << u"close"_s << false << QString();
    QTest::newRow("a calculation error during creation")
        << u"throw-calculation"_s << true << u"Invalid floating point operation."_s;
    QTest::newRow("a standard error during creation")
        << u"throw-standard"_s << true << u"window description damaged."_s;
    // A thrown value that is not an exception, here an int, gives a box with empty text.
    QTest::newRow("any other failure shows an empty box") << u"throw-other"_s << true << QString();
}

void WindowBoxesTest::programRun()
{
    QFETCH(QString, how);
    QFETCH(bool, expectBox);
    QFETCH(QString, boxText);

    if (expectBox)
        m_Watch.Expect();
    QPointer<TForm1> created;
    // Each throwing row throws before any form exists; otherwise the form schedules its own Quit
    // click or close.
    const ProgramRun run = RunProgram([&]() -> std::unique_ptr<QWidget> {
        if (how == u"throw-calculation"_s)
            throw pelmora::EInvalidOp();
        if (how == u"throw-standard"_s)
            throw std::runtime_error("window description damaged");
        if (how == u"throw-other"_s)
            throw 42;
        auto form = std::make_unique<TForm1>();
        created = form.get();
        // A zero timeout fires only once the run's event loop is going; the form as context drops
        // the timer if the form dies first.
        QTimer::singleShot(0, form.get(), [form = form.get(), how] {
            if (how == u"quit"_s)
                QTest::mouseClick(form->findChild<QPushButton *>(u"BtnQuit"_s), Qt::LeftButton);
            else
                form->windowHandle()->close();
        });
        return form;
    });

    // Every row, the failing ones included, must finish with exit code 0 and leave the created
    // form deleted.
    QVERIFY(!run.Stuck);
    QCOMPARE(run.Code, 0);
    QVERIFY(created.isNull());
    if (expectBox) {
        QVERIFY(m_Watch.HasAnswered());
        QCOMPARE(m_Watch.Answered().Text, boxText);
        QCOMPARE(m_Watch.Answered().Title, QCoreApplication::applicationName());
    }
    // After the run, the only visible top-level widgets may be message boxes.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible() || qobject_cast<QMessageBox *>(widget),
                 qPrintable(widget->objectName()));
}

} // namespace pelmora

PELMORA_TEST_MAIN(pelmora::WindowBoxesTest)
#include "WindowBoxesTest.moc"
