/*
 * Drives the program's main window through keyboard, clipboard, mouse and wheel input to check
 * what a wavelength field does when it is left. A value the field accepts is stored in the
 * calculator and the focus moves on; a refused one brings an information box and the focus stays
 * in the field. init builds a fresh window for each test, hooks counters onto the fields' Exit
 * signal, the buttons' clicked signal and every control's events, and waits until the red field
 * has the focus. cleanup destroys the window and fails the test for any box it did not expect.
 * ModalBoxWatch answers the expected box and records it, CheckRefused checks that record against
 * what a refusal must leave, and ResultsFor works out the expected calculation results apart from
 * the window.
 */
#include "tests/ui/UiTestFixture.h"
#include "tests/ui/WindowTestFixture.h"

#include "calc/CalculatorState.h"
#include "text/FormatResult.h"
#include "text/RegionalSettings.h"
#include "ui/Unit1.h"
#include "ui/controls/NumericEdit.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWindow>
#if PELMORA_USES_PRIVATE_QT_API
#include <qpa/qwindowsysteminterface.h>
#endif

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// These are the controls' object names. Control and Field find them with findChild, so a wrong
// name gives a warning and a null pointer.
const QString kRed = u"RzNumericEditRed"_s;
const QString kGreen = u"RzNumericEditGreen"_s;
const QString kBlue = u"RzNumericEditBlue"_s;
const QString kList = u"RzComboBoxWP"_s;
const QString kCalculate = u"BtnCalCulate"_s;
const QString kQuit = u"BtnQuit"_s;

// This is the text each field's refusal box must show, keyed by the field's object name. The
// numbers in it, 581 and 829 for red, match the tab rows that are stored.
const QHash<QString, QString> kMessages = {
    {kRed, u"红基色激光波长范围限定在581～829内，请重新输入"_s},
    {kGreen, u"绿基色激光波长范围限定在501～579内，请重新输入"_s},
    {kBlue, u"蓝基色激光波长范围限定在381～499内，请重新输入"_s},
};

// These are the three ratio fields' texts before any calculation. A test that finds them unchanged
// shows that no calculation ran.
const QStringList kStartingRatios(3, u"1.000000"_s);

// Grid holds the formatted PrimaryMatrix elements in the matrix's order, and Ratios holds the
// power ratios, both as the window's fields show them.
struct Results
{
    QStringList Grid;
    QStringList Ratios;
};

// What Calculate shows for these wavelengths under D65, worked out by the calculation core on
// its own and written in the window's format.
Results ResultsFor(int red, int green, int blue)
{
    // A separate CalculatorState keeps the window's own state out of the expected values. Its
    // steps run in this order: spectral tables, then wavelengths, then the primary matrix built
    // from them.
    pelmora::CalculatorState calculator;
    calculator.InitSpectralTables();
    calculator.SetWavelengths(red, green, blue);
    calculator.BuildPrimaryMatrix();
    // The current decimal separator keeps the expected texts right on a run with comma settings.
    const QChar separator = RegionalSettings::Current().Decimal;
    Results results;
    for (const double element : calculator.PrimaryMatrix)
        results.Grid << pelmora::FormatResult(element, separator);
    pelmora::PowerRatios ratios{};
    calculator.ComputePowerRatios(calculator.PrimaryMatrix, calculator.WhitePoint, ratios, 3);
    for (const double ratio : ratios)
        results.Ratios << pelmora::FormatResult(ratio, separator);
    return results;
}

// Wraps text as a key-click list, so that a data row can carry it as a QTestEventList and
// simulate() can play it into a field.
QTestEventList Typing(const QString &text)
{
    QTestEventList events;
    events.addKeyClicks(text);
    return events;
}

} // namespace

// The wavelength fields of the program's window, left by Tab, Shift+Tab and real mouse presses
// (through the window, as the window system delivers them, so that the application's notify()
// sees them), storing or refusing what was typed or pasted; and the focus changes that are no
// exit at all.
class WavelengthEntryTest : public QObject
{
    Q_OBJECT

private slots:
    // init and cleanup run around every test function and around every data row.
    void init();
    void cleanup();

    void openingFields_data();
    void openingFields();
    void tabStoresOrRefuses_data();
    void tabStoresOrRefuses();
    void pastedTextIsReadOnLeaving_data();
    void pastedTextIsReadOnLeaving();
    void mousePressStoresOrRefuses_data();
    void mousePressStoresOrRefuses();
    void wheelOnTheListStoresOrRefuses_data();
    void wheelOnTheListStoresOrRefuses();
    void pressTakingNoFocusRunsNoCheck_data();
    void pressTakingNoFocusRunsNoCheck();
    void refusalBoxHoldsTheWindow();
    void accepted829FailsToCalculate();
    void deactivationRunsNoCheck();
    void closeBoxRunsNoCheck_data();
    void closeBoxRunsNoCheck();

private:
    // Looks up a control of the window by object name and type; when no child matches, it warns
    // and returns null.
    template <typename T = QWidget> T *Control(const QString &name) const
    {
        T *control = m_Form->findChild<T *>(name);
        if (!control)
            qWarning("no control %s", qPrintable(name));
        return control;
    }
    NumericEdit *Field(const QString &name) const { return Control<NumericEdit>(name); }
    // Reads the calculator's wavelength for the field by its object name; any name other than red
    // or green reads the blue value.
    int Stored(const NumericEdit *field);
    QStringList Texts(const QStringList &names) const;
    // EditRed, EditGreen and EditBlue are the ratio fields, not the wavelength fields, whose names
    // begin with Rz.
    QStringList RatioTexts() const { return Texts({u"EditRed"_s, u"EditGreen"_s, u"EditBlue"_s}); }
    void Click(const QWidget *control, QPoint at) { ClickThroughWindow(control, at); }
    void Click(const QWidget *control) { ClickThroughWindow(control, control->rect().center()); }
    void ExpectRefusal(NumericEdit *field, Qt::Key answer = Qt::Key_Return,
                       const std::function<void()> &alsoWhileOpen = {});
    void CheckRefused(NumericEdit *field, int storedBefore);

    // The window is recreated in init and destroyed in cleanup, so each row starts from the
    // opening state.
    std::unique_ptr<TForm1> m_Form;
    // The watch lives as long as the test object, so its polling timer covers every test and a
    // stray box is reported in that test's cleanup.
    ModalBoxWatch m_Boxes;
    EventCounter m_Events;
    // These hold per-object counts of Exit signals and button clicks. They are keyed by pointer
    // and cleared in init, so they hold only for the current window.
    QHash<const QObject *, int> m_Exits;
    QHash<const QObject *, int> m_Clicks;
    // The refused field's text, and the window's focused control, while the box was open.
    QString m_TextWhileOpen;
    QPointer<QWidget> m_FocusWhileOpen;
};

void WavelengthEntryTest::init()
{
    m_Form = std::make_unique<TForm1>();
    m_Exits.clear();
    m_Clicks.clear();
    m_Events.Reset();
    // Counting Exit for each field shows how often its leaving check ran. The form is the
    // connection's context, so these slots go away with the window.
    for (const QString &name : {kRed, kGreen, kBlue}) {
        NumericEdit *field = Field(name);
        connect(field, &NumericEdit::Exit, m_Form.get(), [this, field] { ++m_Exits[field]; });
    }
    for (const QString &name : {kCalculate, kQuit}) {
        auto *button = Control<QPushButton>(name);
        connect(button, &QPushButton::clicked, m_Form.get(),
                [this, button] { ++m_Clicks[button]; });
    }
    // The filter goes on every child, not just the fields, so that presses and focus changes can
    // be told apart anywhere in the window.
    for (QWidget *control : m_Form->findChildren<QWidget *>())
        control->installEventFilter(&m_Events);

    m_Form->show();
    // With no window manager nothing else activates it.
    m_Form->activateWindow();
    // Every test starts from this state: the window is active and the red field has the focus with
    // 635 selected.
    QVERIFY(QTest::qWaitForWindowActive(m_Form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), Field(kRed));
    QCOMPARE(Field(kRed)->selectedText(), u"635"_s);
    // Events from showing and activating the window are dropped, so the counts start at zero.
    m_Events.Reset();
}

void WavelengthEntryTest::cleanup()
{
    // The window goes first. CheckNoUnexpected also drops any expectation left unanswered, so it
    // cannot carry over to the next test.
    m_Form.reset();
    QVERIFY(m_Boxes.CheckNoUnexpected());
}

int WavelengthEntryTest::Stored(const NumericEdit *field)
{
    const pelmora::CalculatorState &calculator = m_Form->Calculator();
    if (field->objectName() == kRed)
        return calculator.RedWavelength;
    if (field->objectName() == kGreen)
        return calculator.GreenWavelength;
    return calculator.BlueWavelength;
}

QStringList WavelengthEntryTest::Texts(const QStringList &names) const
{
    QStringList texts;
    for (const QString &name : names)
        texts << Control<QLineEdit>(name)->text();
    return texts;
}

void WavelengthEntryTest::ExpectRefusal(NumericEdit *field, Qt::Key answer,
                                        const std::function<void()> &alsoWhileOpen)
{
    m_TextWhileOpen.clear();
    m_FocusWhileOpen.clear();
    m_Boxes.Expect(answer, [this, field, alsoWhileOpen] {
        m_TextWhileOpen = field->text();
        m_FocusWhileOpen = m_Form->focusWidget();
        if (alsoWhileOpen)
            alsoWhileOpen();
    });
}

// The box named the field's range and nothing else; the field ran its exit once, has the
// stored wavelength back, selected, and the focus and the activation are back with it.
void WavelengthEntryTest::CheckRefused(NumericEdit *field, int storedBefore)
{
    QVERIFY(m_Boxes.WaitForAnswer());
    const AnsweredBox &box = m_Boxes.Answered();
    // The box must be an application-modal information box with a single OK button, which both
    // Enter and Esc press.
    QCOMPARE(box.Title, u"Information"_s);
    QCOMPARE(box.Text, kMessages.value(field->objectName()));
    QCOMPARE(box.Icon, QMessageBox::Information);
    QCOMPARE(box.Buttons, QStringList{u"OK"_s});
    QCOMPARE(box.DefaultButton, u"OK"_s);
    QCOMPARE(box.EscapeButton, u"OK"_s);
    // The key alone must have closed it; if it had stayed open, the watch would have rejected it.
    QVERIFY(box.ClosedByKey);
    QCOMPARE(box.Modality, Qt::ApplicationModal);
    QVERIFY(box.Parentless);
    // Centred on the screen, frame and title bar included, to the pixel that halving an odd
    // size leaves.
    QVERIFY2(std::abs(box.OffCentre.x()) <= 1 && std::abs(box.OffCentre.y()) <= 1,
             qPrintable(u"%1, %2"_s.arg(box.OffCentre.x()).arg(box.OffCentre.y())));
    // While the box was open the field still had the focus and already showed the stored value
    // again, so the text is reset before the box appears.
    QCOMPARE(m_FocusWhileOpen, field);
    QCOMPARE(m_TextWhileOpen, QString::number(storedBefore));

    // Exactly one exit: the check did not run a second time when the focus came back to the field.
    QCOMPARE(m_Exits.value(field), 1);
    QCOMPARE(Stored(field), storedBefore);
    QTRY_VERIFY(m_Form->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->text(), QString::number(storedBefore));
    QCOMPARE(field->selectedText(), field->text());
}

// ---- Opening -----------------------------------------------------------------------------

void WavelengthEntryTest::openingFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");

    QTest::newRow("red") << kRed << u"635"_s << u"输入红光波长"_s << 580.0 << 830.0;
    QTest::newRow("green") << kGreen << u"532"_s << u"输入绿光波长"_s << 500.0 << 580.0;
    QTest::newRow("blue") << kBlue << u"457"_s << u"输入蓝光波长"_s << 380.0 << 500.0;
}

void WavelengthEntryTest::openingFields()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(double, min);
    QFETCH(double, max);

    NumericEdit *field = Field(name);
    QCOMPARE(field->text(), text);
    QCOMPARE(Stored(field), text.toInt());
    QCOMPARE(field->toolTip(), hint);
    // Only the horizontal bits are compared, which leaves the vertical alignment free.
    QCOMPARE(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Red's Min and Max are 580 and 830, yet the tab rows refuse 580 and 830 and store 581 and
    // 829, so the bounds themselves count as out of range.
    QCOMPARE(field->Min(), min);
    QCOMPARE(field->Max(), max);
    QVERIFY(!field->isReadOnly());
}

// ---- Leaving by the keyboard -------------------------------------------------------------

void WavelengthEntryTest::tabStoresOrRefuses_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QTestEventList>("keys");
    // The field's text after the keys, and how many typed characters it rejected.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rejected");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("stored"); // -1: refused
    // The control the focus goes to, or would have gone to.
    QTest::addColumn<QString>("next");

    // After TabTo the whole text is selected, so Delete empties the field.
    QTestEventList emptying;
    emptying.addKeyClick(Qt::Key_Delete);
    // Home and then '-' put a minus in front of 635. Home again and 7 try a digit before the
    // minus, which is rejected, leaving -635 and one rejection.
    QTestEventList minusFirst;
    minusFirst.addKeyClick(Qt::Key_Home);
    minusFirst.addKeyClick('-');
    minusFirst.addKeyClick(Qt::Key_Home);
    minusFirst.addKeyClick('7');

    // Most rows reject no character and leave by a plain Tab, so row fills those columns with 0
    // and false.
    const auto row = [](const char *tag, const QString &field, const QTestEventList &keys,
                        const QString &typed, int stored, const QString &next) -> QTestData & {
        return QTest::newRow(tag) << field << keys << typed << 0 << false << stored << next;
    };
    row("red 581 stored", kRed, Typing(u"581"_s), u"581"_s, 581, kGreen);
    row("red 829 stored", kRed, Typing(u"829"_s), u"829"_s, 829, kGreen);
    // An unchanged field still runs its exit once (the test counts 1) but opens no box.
    row("red left unchanged, no box", kRed, {}, u"635"_s, 635, kGreen);
    row("red 580 refused", kRed, Typing(u"580"_s), u"580"_s, -1, kGreen);
    row("red 830 refused", kRed, Typing(u"830"_s), u"830"_s, -1, kGreen);
    row("red 900, clamped to 830, refused", kRed, Typing(u"900"_s), u"900"_s, -1, kGreen);
    row("red emptied, read as 0, refused", kRed, emptying, QString(), -1, kGreen);
    QTest::newRow("red minus admitted first, digit before it rejected, -635 refused")
        << kRed << minusFirst << u"-635"_s << 1 << false << -1 << kGreen;
    // Shift+Tab from red goes to Edit8, which is neither a wavelength field nor the list, so the
    // test's last branch checks its selection.
    QTest::newRow("red 650 stored by Shift+Tab")
        << kRed << Typing(u"650"_s) << u"650"_s << 0 << true << 650 << u"Edit8"_s;
    QTest::newRow("red 580 refused by Shift+Tab")
        << kRed << Typing(u"580"_s) << u"580"_s << 0 << true << -1 << u"Edit8"_s;
    row("green 501 stored", kGreen, Typing(u"501"_s), u"501"_s, 501, kBlue);
    row("green 579 stored", kGreen, Typing(u"579"_s), u"579"_s, 579, kBlue);
    row("green 500 refused", kGreen, Typing(u"500"_s), u"500"_s, -1, kBlue);
    row("green 580 refused", kGreen, Typing(u"580"_s), u"580"_s, -1, kBlue);
    QTest::newRow("green 579 stored by Shift+Tab")
        << kGreen << Typing(u"579"_s) << u"579"_s << 0 << true << 579 << kRed;
    QTest::newRow("green 500 refused by Shift+Tab")
        << kGreen << Typing(u"500"_s) << u"500"_s << 0 << true << -1 << kRed;
    // Tab from blue reaches the white-point list, whose selection is checked in its line edit.
    row("blue 381 stored", kBlue, Typing(u"381"_s), u"381"_s, 381, kList);
    row("blue 499 stored", kBlue, Typing(u"499"_s), u"499"_s, 499, kList);
    row("blue 380 refused", kBlue, Typing(u"380"_s), u"380"_s, -1, kList);
    row("blue 500 refused", kBlue, Typing(u"500"_s), u"500"_s, -1, kList);
}

void WavelengthEntryTest::tabStoresOrRefuses()
{
    QFETCH(QString, field);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, typed);
    QFETCH(int, rejected);
    QFETCH(bool, backward);
    QFETCH(int, stored);
    QFETCH(QString, next);

    NumericEdit *left = Field(field);
    QWidget *nextControl = Control(next);
    // Entering by Tab selects all, so that typing replaces the text.
    TabTo(left);
    QCOMPARE(left->selectedText(), left->text());
    // Text that entering would reformat shows whether the next field was entered.
    auto *nextField = qobject_cast<NumericEdit *>(nextControl);
    const QString nextText = nextField ? nextField->text() : QString();
    if (nextField)
        nextField->setText(u"0"_s + nextText);
    // The counts are cleared after TabTo, whose own Tab presses would otherwise count as exits.
    const int storedBefore = Stored(left);
    m_Exits.clear();
    m_Events.Reset();

    // CharacterRejected fires once for each typed character the field refuses, such as the 7
    // placed before the minus.
    QSignalSpy rejections(left, &NumericEdit::CharacterRejected);
    keys.simulate(left);
    QCOMPARE(left->text(), typed);
    QCOMPARE(rejections.size(), rejected);
    // The expectation is set before the Tab, which is the key that brings the box.
    if (stored < 0)
        ExpectRefusal(left);
    QTest::keyClick(left, Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);

    if (stored < 0) {
        CheckRefused(left, storedBefore);
        // The move was abandoned before Qt made it: the other control was never entered, nor
        // left.
        QCOMPARE(m_Events.FocusIns(nextControl), 0);
        QCOMPARE(m_Events.FocusOuts(nextControl), 0);
        if (nextField) {
            QCOMPARE(nextField->text(), u"0"_s + nextText);
            QCOMPARE(m_Exits.value(nextField), 0);
        }
        return;
    }
    // Stored means one exit, the value in the calculator, and the text rewritten from that value.
    QCOMPARE(m_Exits.value(left), 1);
    QCOMPARE(Stored(left), stored);
    QCOMPARE(left->text(), QString::number(stored));
    // QTRY is used because the focus may settle only after the key press returns.
    QTRY_COMPARE(QApplication::focusWidget(), nextControl);
    QCOMPARE(m_Events.FocusIns(nextControl), 1);
    if (nextField) {
        QCOMPARE(nextField->text(), nextText);
        QCOMPARE(nextField->selectedText(), nextText);
    } else if (auto *list = qobject_cast<QComboBox *>(nextControl)) {
        // A combo box's text lives in its line edit, whose whole text is selected on entry by Tab.
        QCOMPARE(list->lineEdit()->selectedText(), list->currentText());
    } else {
        auto *edit = qobject_cast<QLineEdit *>(nextControl);
        QCOMPARE(edit->selectedText(), edit->text());
    }
    // Storing recalculates nothing.
    QCOMPARE(RatioTexts(), kStartingRatios);
    // The grid still holds the results for the opening wavelengths, so storing a value changed
    // none of it.
    QCOMPARE(Texts(kGridFields), ResultsFor(635, 532, 457).Grid);
}

void WavelengthEntryTest::pastedTextIsReadOnLeaving_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("stored"); // -1: refused

    // Read with the decimal separator of the regional settings (a second run has the comma).
    constexpr int megabyte = 1 << 20;
    const NumberSeparators separators = RegionalSettings::Current();
    if (separators.Decimal == u',') {
        // With a decimal comma, 632,5 reads as 632.5 and rounds half up to 633.
        QTest::newRow("632,5, half rounded up") << u"632,5"_s << 633;
        QTest::newRow("632,49, rounded down") << u"632,49"_s << 632;
        // Under a decimal comma, 1,000 is 1, which is below red's range.
        QTest::newRow("1,000 reads as 1, refused") << u"1,000"_s << -1;
        QTest::newRow("6.35, the stop dropped") << u"6.35"_s << 635;
        QTest::newRow("1.000, clamped to 830, refused") << u"1.000"_s << -1;
        QTest::newRow("632,49999999999999, rounded down") << u"632,49999999999999"_s << 632;
    } else {
        QTest::newRow("632.5, half rounded up") << u"632.5"_s << 633;
        QTest::newRow("632.49, rounded down") << u"632.49"_s << 632;
        QTest::newRow("1,000, clamped to 830, refused") << u"1,000"_s << -1;
        QTest::newRow("6,35, the comma dropped") << u"6,35"_s << 635;
        QTest::newRow("two separators read as 0, refused") << u"63.5.1"_s << -1;
        // Read in extended precision, below the half that a double would round them to.
        QTest::newRow("632.49999999999999, rounded down") << u"632.49999999999999"_s << 632;
        // 829.49999999999999 rounds down to 829, the highest value red stores; read as a double it
        // would be 829.5, round up to 830 and be refused.
        QTest::newRow("829.49999999999999, rounded down, stored") << u"829.49999999999999"_s << 829;
    }
    QTest::newRow("6a3b5, letters dropped") << u"6a3b5"_s << 635;
    // A megabyte of sevens is refused as too large, while a megabyte of leading zeros in front of
    // 635 still leaves 635.
    QTest::newRow("a megabyte of digits") << QString(megabyte, u'7') << -1;
    QTest::newRow("a megabyte of zeros, then 635") << QString(megabyte, u'0') + u"635"_s << 635;
    // Full-width digits do not count as 6, 3, 5, so this row is refused.
    QTest::newRow("full-width digits") << u"\uff16\uff13\uff15"_s << -1;
    // Combining marks, direction marks and control characters are dropped like letters, leaving
    // 635.
    QTest::newRow("combining marks and RLM") << u"6\u03013\u200f5"_s << 635;
    QTest::newRow("right-to-left override") << u"\u202e635\u202c"_s << 635;
    QTest::newRow("control characters") << u"\t6\u00013\u001b5"_s << 635;
    // A thousand thousands separators in front of 635 are dropped.
    QTest::newRow("a run of separators") << QString(1000, separators.Thousands) + u"635"_s << 635;
    // Four hundred nines make a number above the largest double.
    QTest::newRow("digits beyond a double, clamped") << QString(400, u'9') << -1;
    // A minus is admitted only at the front, so one inside refuses the text, as parentheses and an
    // exponent letter do.
    QTest::newRow("minus inside") << u"6-35"_s << -1;
    QTest::newRow("parentheses") << u"(635)"_s << -1;
    QTest::newRow("parenthesis at the end") << u"635("_s << -1;
    QTest::newRow("exponent letter") << u"6e2"_s << -1;
}

void WavelengthEntryTest::pastedTextIsReadOnLeaving()
{
    QFETCH(QString, pasted);
    QFETCH(int, stored);

    NumericEdit *red = Field(kRed);
    QSignalSpy rejections(red, &NumericEdit::CharacterRejected);
    QGuiApplication::clipboard()->setText(pasted);
    // Ctrl+V puts the whole clipboard in unfiltered: the text matches exactly and no character is
    // rejected, so the text is read only when the field is left.
    QTest::keyClick(red, Qt::Key_V, Qt::ControlModifier);
    // QVERIFY prints no values on failure, which for the megabyte rows would be huge.
    QVERIFY(red->text() == pasted);
    QCOMPARE(rejections.size(), 0);
    if (stored < 0)
        ExpectRefusal(red);
    QTest::keyClick(red, Qt::Key_Tab);

    if (stored < 0) {
        // 635 is red's opening value, stored before the paste.
        CheckRefused(red, 635);
        return;
    }
    QCOMPARE(m_Exits.value(red), 1);
    QCOMPARE(Stored(red), stored);
    QCOMPARE(red->text(), QString::number(stored));
    QTRY_COMPARE(QApplication::focusWidget(), Field(kGreen));
}

// ---- Leaving by the mouse ----------------------------------------------------------------

void WavelengthEntryTest::mousePressStoresOrRefuses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("onArrow"); // of the list; elsewhere the middle of the control
    QTest::addColumn<bool>("refused");

    struct Target
    {
        QString Name;
        bool OnArrow;
        const char *Tag;
    };
    // Each target is tried twice, with 650, which is stored, and with 580, which is refused; the
    // list is pressed both on its arrow and on its text part.
    const QList<Target> targets = {
        {kCalculate, false, "Calculate"},   {kQuit, false, "Quit"},
        {kGreen, false, "the green field"}, {kList, true, "the list's arrow"},
        {kList, false, "the list's text"},  {u"EditRed"_s, false, "a ratio field"}};
    for (const Target &target : targets) {
        QTest::addRow("650 stored, press on %s", target.Tag)
            << u"650"_s << target.Name << target.OnArrow << false;
        QTest::addRow("580 refused, press on %s", target.Tag)
            << u"580"_s << target.Name << target.OnArrow << true;
    }
}

void WavelengthEntryTest::mousePressStoresOrRefuses()
{
    QFETCH(QString, typed);
    QFETCH(QString, target);
    QFETCH(bool, onArrow);
    QFETCH(bool, refused);

    NumericEdit *red = Field(kRed);
    NumericEdit *green = Field(kGreen);
    auto *list = Control<QComboBox>(kList);
    QWidget *control = Control(target);
    QPoint at = control->rect().center();
    if (onArrow) {
        // The arrow's rectangle comes from the style, with the option marked editable as the list
        // is.
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        at = list->style()
                 ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, list)
                 .center();
    } else if (control == list) {
        // This point is 8 pixels in from the left, in the list's text part.
        at = QPoint(8, list->height() / 2);
    }
    // The widget the press lands on: the list's text part is a child of its own.
    QWidget *pressed = control->childAt(at) ? control->childAt(at) : control;
    green->setText(u"0532"_s); // entering shows it as 532
    // Red has the focus from init with 635 selected, so typing replaces the text.
    QTest::keyClicks(red, typed);
    if (refused)
        ExpectRefusal(red);
    Click(control, at);

    // Green is at most entered in this test, never left, so its exit never runs.
    QCOMPARE(m_Exits.value(green), 0);
    int calculatedWith = 650;
    if (refused) {
        CheckRefused(red, 635);
        // The press never reached the control, which was never entered, nor left.
        QCOMPARE(m_Events.Presses(pressed), 0);
        QCOMPARE(m_Events.FocusIns(control), 0);
        QCOMPARE(m_Events.FocusOuts(control), 0);
        QCOMPARE(green->text(), u"0532"_s);
        // No command ran, neither then nor later, and the list stayed shut.
        QTest::qWait(50);
        QCOMPARE(m_Clicks.value(control), 0);
        QCOMPARE(RatioTexts(), kStartingRatios);
        QVERIFY(m_Form->isVisible());
        QVERIFY(!list->view()->isVisible());

        // Nothing of the refusal lingers: the same press again, with the stored wavelength
        // back in the field, goes on.
        m_Exits.clear();
        m_Events.Reset();
        Click(control, at);
        // After the refusal the field holds 635 again, so the second press stores 635 and any
        // calculation uses it.
        calculatedWith = 635;
    }
    QCOMPARE(m_Exits.value(red), 1);
    QCOMPARE(Stored(red), calculatedWith);
    QCOMPARE(red->text(), QString::number(calculatedWith));
    // Exactly one press arrived in either case: the refused press was swallowed and the repeated
    // one got through.
    QCOMPARE(m_Events.Presses(pressed), 1);
    // Quit hides the window, so nothing more is checked, and the exit still ran only once.
    if (target == kQuit) {
        QTRY_VERIFY(!m_Form->isVisible());
        QCOMPARE(m_Exits.value(red), 1);
        return;
    }
    if (onArrow) {
        // The press on the arrow opened the popup, which is closed again so that it does not
        // outlive the test.
        QTRY_VERIFY(list->view()->isVisible());
        list->hidePopup();
        QTRY_VERIFY(!list->view()->isVisible());
    }
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QVERIFY(m_Events.FocusIns(control) > 0);
    if (target == kCalculate) {
        // The value typed just before is the one calculated with.
        QCOMPARE(m_Clicks.value(control), 1);
        // The expected values use the stored red wavelength with green and blue still at their
        // opening 532 and 457.
        const Results results = ResultsFor(calculatedWith, 532, 457);
        QCOMPARE(Texts(kGridFields), results.Grid);
        QCOMPARE(RatioTexts(), results.Ratios);
        if (calculatedWith == 650) {
            // A fixed text pins the first grid field, and the ratios must differ from those for
            // 635, so the new red value was really used.
            QCOMPARE(Texts({u"Edit0"_s}), QStringList{u"0.725992"_s});
            QVERIFY(results.Ratios != ResultsFor(635, 532, 457).Ratios);
        } else {
            // With 635 the ratios are fixed texts other than the starting 1.000000, so the
            // calculation ran.
            QCOMPARE(RatioTexts(), QStringList({u"1.820930"_s, u"1.332307"_s, u"1.000000"_s}));
        }
    }
    if (target == kGreen) {
        // Entered by a press on it: reformatted, and the text is not selected.
        QCOMPARE(green->text(), u"532"_s);
        QVERIFY(!green->hasSelectedText());
    }
}

void WavelengthEntryTest::wheelOnTheListStoresOrRefuses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("650 stored, the list turns to D93") << u"650"_s << false;
    QTest::newRow("580 refused, the white point stays D65") << u"580"_s << true;
}

// A wheel turn gives the list the focus only when it comes from the window system, so it goes
// in where a platform's would.
void WavelengthEntryTest::wheelOnTheListStoresOrRefuses()
{
#if !PELMORA_USES_PRIVATE_QT_API
    QSKIP("Qt's window system interface is private API, not used in this build");
#else
    QFETCH(QString, typed);
    QFETCH(bool, refused);

    NumericEdit *red = Field(kRed);
    auto *list = Control<QComboBox>(kList);
    QTest::keyClicks(red, typed);
    if (refused)
        ExpectRefusal(red);
    QWindow *window = m_Form->windowHandle();
    const QPoint pos = list->mapTo(m_Form.get(), QPoint(10, list->height() / 2));
    // One wheel notch of −120 is sent at a point 10 pixels into the list, as if it came from the
    // window system.
    QWindowSystemInterface::handleWheelEvent(window, pos, window->mapToGlobal(pos), QPoint(),
                                             QPoint(0, -120));
    // The flush processes the queued event before the checks run.
    QWindowSystemInterface::flushWindowSystemEvents();

    // The list starts at index 0, D65; one notch turns it to 1, D93, unless the refusal swallows
    // the wheel.
    const int chosen = refused ? 0 : 1;
    const pelmora::Chromaticity white = pelmora::WhitePointOf(pelmora::WhitePointPresets[chosen]);
    if (refused) {
        CheckRefused(red, 635);
        QCOMPARE(m_Events.FocusIns(list), 0);
    } else {
        QCOMPARE(Stored(red), 650);
        QTRY_COMPARE(QApplication::focusWidget(), list);
    }
    QCOMPARE(list->currentIndex(), chosen);
    // The calculator's white point follows the list, so it is compared with the preset at the
    // chosen index.
    QCOMPARE(m_Form->Calculator().WhitePoint.X, white.X);
    QCOMPARE(m_Form->Calculator().WhitePoint.Y, white.Y);
#endif
}

void WavelengthEntryTest::pressTakingNoFocusRunsNoCheck_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at"); // from the target's top-left corner

    // A press inside the field that already has the focus is no exit.
    QTest::newRow("the red field itself") << kRed << QPoint(20, 10);
    QTest::newRow("a label") << u"Label1"_s << QPoint(10, 8);
    QTest::newRow("a line rule") << u"RzLine3"_s << QPoint(100, 10);
    // The point 420, 200 lies in the group box with no control under it.
    QTest::newRow("the group box between controls") << u"GroupBox1"_s << QPoint(420, 200);
    QTest::newRow("the window's margin") << u"Form1"_s << QPoint(3, 3);
}

// A press that moves no focus leaves the field as it is: no check, no entry.
void WavelengthEntryTest::pressTakingNoFocusRunsNoCheck()
{
    QFETCH(QString, target);
    QFETCH(QPoint, at);

    NumericEdit *red = Field(kRed);
    // The text 0580 would be reformatted on entry and refused on leaving, so finding it unchanged
    // shows that neither ran.
    QTest::keyClicks(red, u"0580"_s);
    const QWidget *control = target == u"Form1"_s ? m_Form.get() : Control(target);
    Click(control, at);

    // The wait lets anything queued by the press run before the state is read.
    QTest::qWait(50);
    QCOMPARE(QApplication::focusWidget(), red);
    QCOMPARE(red->text(), u"0580"_s);
    QCOMPARE(m_Exits.value(red), 0);
    QCOMPARE(m_Events.FocusIns(red), 0);
    QCOMPARE(Stored(red), 635);
}

// While the box is open the window takes no input, and Esc closes the box as OK does.
void WavelengthEntryTest::refusalBoxHoldsTheWindow()
{
    NumericEdit *red = Field(kRed);
    NumericEdit *green = Field(kGreen);
    auto *calculate = Control(kCalculate);
    QTest::keyClicks(red, u"580"_s);
    // While the box is open, a click on Calculate, a click on green and a 7 typed into the window
    // must all be held back by the modal box.
    ExpectRefusal(red, Qt::Key_Escape, [&] {
        Click(calculate);
        Click(green);
        QTest::keyClick(m_Form->windowHandle(), Qt::Key_7);
    });
    QTest::keyClick(red, Qt::Key_Tab);

    CheckRefused(red, 635);
    QTest::qWait(50);
    QCOMPARE(m_Events.Presses(calculate), 0);
    QCOMPARE(m_Clicks.value(calculate), 0);
    QCOMPARE(RatioTexts(), kStartingRatios);
    QCOMPARE(m_Events.Presses(green), 0);
    QCOMPARE(m_Events.FocusIns(green), 0);
    QCOMPARE(m_Exits.value(green), 0);
    // The typed 7 reached no field: red shows the stored 635 again.
    QCOMPARE(red->text(), u"635"_s);
}

// A wavelength the field accepts can still fail the calculation: at 829 nm the luminous
// efficiency is 0. The error box follows, and the ratio fields keep their texts.
void WavelengthEntryTest::accepted829FailsToCalculate()
{
    NumericEdit *red = Field(kRed);
    auto *calculate = Control(kCalculate);
    QTest::keyClicks(red, u"829"_s);
    QPointer<QWidget> focusWhileOpen;
    // This records the focus while the error box is open; it should be on Calculate, which was
    // just pressed.
    m_Boxes.Expect(Qt::Key_Return, [&] { focusWhileOpen = m_Form->focusWidget(); });
    Click(calculate);

    QVERIFY(m_Boxes.WaitForAnswer());
    const AnsweredBox &box = m_Boxes.Answered();
    QCOMPARE(box.Text, u"Floating point division by zero."_s);
    QCOMPARE(box.Title, QCoreApplication::applicationName());
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.Buttons.size(), 1);
    // The button text may carry an & mnemonic, so it is removed before the comparison.
    QCOMPARE(QString(box.Buttons.first()).remove(u'&'), u"OK"_s);
    QCOMPARE(focusWhileOpen, calculate);

    // 829 passed the field's check and was stored before Calculate ran.
    QCOMPARE(m_Exits.value(red), 1);
    QCOMPARE(Stored(red), 829);
    QCOMPARE(red->text(), u"829"_s);
    QCOMPARE(m_Clicks.value(calculate), 1);
    // These grid fields were filled before the failure, while the ratio fields keep their starting
    // texts.
    QCOMPARE(Texts({u"Edit0"_s, u"Edit3"_s, u"Edit6"_s}),
             QStringList({u"0.734691"_s, u"0.265309"_s, u"0.000000"_s}));
    QCOMPARE(RatioTexts(), kStartingRatios);
    QTRY_VERIFY(m_Form->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), calculate);
}

// ---- Focus changes that are no exit ------------------------------------------------------

// Typed text that entering would reformat, and leaving would refuse, shows that neither ran.
void WavelengthEntryTest::deactivationRunsNoCheck()
{
    NumericEdit *red = Field(kRed);
    QTest::keyClicks(red, u"0580"_s);
    // A second top-level window takes the activation, as another program's window would.
    QWidget other;
    other.setWindowTitle(u"Another program"_s);
    other.setGeometry(100, 500, 200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!m_Form->isActiveWindow());
    QCOMPARE(red->text(), u"0580"_s);

    m_Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), red);
    QCOMPARE(red->text(), u"0580"_s);
    QCOMPARE(m_Exits.value(red), 0);
    QCOMPARE(Stored(red), 635);
}

void WavelengthEntryTest::closeBoxRunsNoCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("580, which leaving would refuse") << u"580"_s;
    QTest::newRow("650, which leaving would store") << u"650"_s;
}

// The program's own run: the window closed by the window system while the red field holds
// typed text; the loop ends with no box, and the text was neither checked nor stored.
void WavelengthEntryTest::closeBoxRunsNoCheck()
{
    QFETCH(QString, typed);
    // The run builds its own window, so the one from init is removed first and cleanup's reset
    // finds nothing.
    m_Form.reset();

    QPointer<TForm1> created;
    int exits = 0;
    bool closed = false;
    bool redFocused = false;
    QString textAtClose;
    int storedAtClose = 0;
    const ProgramRun run = RunProgram([&]() -> std::unique_ptr<QWidget> {
        auto form = std::make_unique<TForm1>();
        created = form.get();
        auto *red = form->findChild<NumericEdit *>(kRed);
        connect(red, &NumericEdit::Exit, form.get(), [&exits] { ++exits; });
        // The single shot runs only once the program's loop is going, so the window can become
        // active and take the typing.
        QTimer::singleShot(0, form.get(), [&, form = form.get(), red] {
            if (!QTest::qWaitForWindowActive(form))
                qWarning("the window did not become active");
            QTest::keyClicks(red, typed);
            redFocused = QApplication::focusWidget() == red;
            textAtClose = red->text();
            // Closing the QWindow goes through the window system path, as a close box would, and
            // returns whether the window closed.
            closed = form->windowHandle()->close();
            // This is read after the close, while the form still exists.
            storedAtClose = form->Calculator().RedWavelength;
        });
        return form;
    });

    // Stuck would mean that the close did not end the loop within RunProgram's 20 seconds.
    QVERIFY(!run.Stuck);
    QCOMPARE(run.Code, 0);
    QVERIFY(closed);
    // By the end of the run the program has deleted its window.
    QVERIFY(created.isNull());
    QVERIFY(redFocused);
    QCOMPARE(textAtClose, typed);
    QCOMPARE(exits, 0);
    // 635 at the close, with no exit, shows that the typed text was neither checked nor stored.
    QCOMPARE(storedAtClose, 635);
}

} // namespace pelmora

// The program's own start: offscreen unless QT_QPA_PLATFORM is set, with fontconfig loaded before
// the application object.
PELMORA_TEST_MAIN(pelmora::WavelengthEntryTest)
#include "WavelengthEntryTest.moc"
