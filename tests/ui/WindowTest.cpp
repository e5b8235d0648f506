/*
 * Drives the program's main form through Qt Test and checks it against fixed expectations: opening
 * texts, control placement, fonts, accessible names, keyboard handling, calculated ratios, the
 * white-point list and the application's run loop. On an X server it also reads the real window
 * through the external tools xwininfo, xprop and import, and starts the program as a separate
 * process. Form() creates the form lazily and cleanup() destroys it after every test function and
 * data row, so each row starts from the opening state. m_Watch follows modal message boxes: a test
 * calls Expect() before the action that raises one, then reads Answered(), and cleanup() fails on
 * any box that was not expected.
 */
#include "tests/ui/UiTestFixture.h"

#include "calc/CalculatorState.h"
#include "calc/FloatErrors.h"
#include "text/RegionalSettings.h"
#include "ui/Unit1.h"
#include "ui/controls/CompletingComboBox.h"
#include "ui/controls/LineRule.h"
#include "ui/controls/NumericEdit.h"
#include "ui/rules/ApplicationTitle.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWindow>

#include <cfenv>
#include <cstdlib>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// Focus order starting from the red wavelength field, which has the focus on opening. tabCycle
// derives both directions from it: Tab visits entries 1 to 17 and then the first again, while
// Shift+Tab visits the list reversed, so it goes first to Edit8 and ends back on RzNumericEditRed.
// All 18 entries take part in each cycle.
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

// The grid fields in row order, three per row: index k sits in row k / 3 (x, y, z) and column k %
// 3 (R, G, B). Example: Edit5 is k = 5, so row y and column B. kDefaultGrid, the geometry rows and
// the accessible names all rely on this order.
const QStringList kGridFields = {u"Edit0"_s, u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s,
                                 u"Edit5"_s, u"Edit6"_s, u"Edit7"_s, u"Edit8"_s};

// The chromaticity of the default primaries 635, 532 and 457 nm, rows x, y, z.
const QStringList kDefaultGrid = {u"0.714032"_s, u"0.170237"_s, u"0.148337"_s,
                                  u"0.285929"_s, u"0.796519"_s, u"0.025247"_s,
                                  u"0.000039"_s, u"0.033244"_s, u"0.826416"_s};

// A window as the X server sees it.
struct XWindow
{
    // The id text exactly as it is handed to the tools, for example "0x2a00005".
    QString Id;
    // The quoted name on xwininfo's "Window id" line; it stays empty when that line does not
    // match.
    QString Name;
    // Absolute position on the root window and size of the client area, as xwininfo reports them.
    // Any number missing from the output reads as 0, because toInt() of an empty capture gives 0.
    QRect Geometry;
};

// Runs an external tool, waits up to 10 seconds and returns its standard output decoded in the
// local 8-bit encoding. Standard error is ignored. Callers read empty text as "not found" and poll
// again.
QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() also returns false when the program could not start, so a missing tool
    // gives the same empty text as a timeout.
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Parses `xwininfo -id` output into an XWindow. Each number is found by its label rather than by
// line position, so the order of the lines does not matter.
XWindow XWindowInfo(const QString &id)
{
    const QString info = RunTool(u"xwininfo"_s, {u"-id"_s, id});
    const auto number = [&info](const QString &label) {
        // Matches the escaped label, a colon, blanks and an integer that may be negative, because
        // a window can lie partly left of or above the screen. Example: "Absolute upper-left X:
        // 394" gives 394.
        const QRegularExpression pattern(QRegularExpression::escape(label) + u":\\s+(-?\\d+)"_s);
        return pattern.match(info).captured(1).toInt();
    };
    XWindow window;
    window.Id = id;
    // Takes the text between the quotes after the id. If the line has no quoted name, the capture
    // is empty.
    window.Name = QRegularExpression(u"Window id: \\S+ \"([^\"]*)\""_s).match(info).captured(1);
    window.Geometry = QRect(number(u"Absolute upper-left X"_s), number(u"Absolute upper-left Y"_s),
                            number(u"Width"_s), number(u"Height"_s));
    return window;
}

// The window manager's frame around a top-level window, from _NET_FRAME_EXTENTS; none
// without a window manager.
QMargins FrameExtents(const QString &id)
{
    // xprop prints the four extents after "= " only when the window carries the property.
    const QString info = RunTool(u"xprop"_s, {u"-id"_s, id, u"_NET_FRAME_EXTENTS"_s});
    // xprop lists the extents as left, right, top, bottom, but QMargins takes left, top, right,
    // bottom, so the second and third captures swap in the return. Example: "= 2, 2, 24, 2" gives
    // left 2, top 24, right 2, bottom 2.
    const QRegularExpressionMatch match =
        QRegularExpression(u"= (\\d+), (\\d+), (\\d+), (\\d+)"_s).match(info);
    // With no match the margins are all zero and isNull() is true; subtracting them from the
    // client position leaves it unchanged. The tests rely on this when no window manager runs.
    if (!match.hasMatch())
        return {};
    // left, right, top, bottom
    return {match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
            match.captured(4).toInt()};
}

// A window manager that follows the extended hints sets _NET_SUPPORTING_WM_CHECK on the root
// window. xprop shows it as a window id only when it is set, so searching for that phrase
// separates the two cases.
bool HasWindowManager()
{
    return RunTool(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s})
        .contains(u"window id"_s);
}

// The id of the top-level window whose WM_CLASS class is className, or an empty text.
QString FindXWindowOfClass(const QString &className)
{
    // A window manager puts each window into a frame of its own: look through the frames too.
    const QString tree = RunTool(u"xwininfo"_s, {u"-root"_s, u"-tree"_s});
    // Each line of `xwininfo -tree` gives the id, the quoted name and then the WM_CLASS instance
    // and class in parentheses. The class must equal className exactly; escaping keeps the dots of
    // a name such as "SHADE.V2.EXE" from acting as wildcards. Example: `0x3000007 "Pelmora":
    // ("SHADE.V2.EXE" "Shade")` matches "Shade" and gives 0x3000007. The pattern accepts lowercase
    // hex digits only.
    const QRegularExpression pattern(u"(0x[0-9a-f]+) \"[^\"]*\": \\(\"[^\"]*\" \""_s +
                                     QRegularExpression::escape(className) + u"\"\\)"_s);
    // Returns the first match in tree order, or empty text while no such window exists yet;
    // callers poll on that.
    return pattern.match(tree).captured(1);
}

// Screenshots go to OUTPUT_DIR when it is set and to the current directory otherwise. mkpath()
// creates the directory if needed; if it cannot be created, the later save() fails and the caller
// reports the path.
QString OutputPath(const QString &fileName)
{
    const QString directory = qEnvironmentVariable("OUTPUT_DIR", QDir::currentPath());
    QDir().mkpath(directory);
    return QDir(directory).filePath(fileName);
}

// Raises a calculation error out of an event handler, past every handler's own catch.
class ThrowingObject : public QObject
{
public:
    // Sending QEvent::User throws EOverflow from inside event delivery. escapedErrorIsReported
    // expects this to come back as an overflow box; every other event type goes to the plain
    // QObject handling.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw pelmora::EOverflow();
        return QObject::event(event);
    }
};

} // namespace

// Each private slot is a Qt Test function, and a slot ending in _data supplies rows to the slot of
// the same name. The helpers below look up controls by object name, so a renamed control shows up
// as a "no control" warning followed by a failure.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and after every data row.
    void cleanup();

    void openingTexts_data();
    void openingTexts();
    void openingWindow();
    void controlGeometry_data();
    void controlGeometry();
    void fonts_data();
    void fonts();
    void fontFamilyOutlastsARefilledDatabase();
    void labelsFitTheirCaptions();
    void lineRules_data();
    void lineRules();
    void accessibleNames_data();
    void accessibleNames();
    void tabCycle_data();
    void tabCycle();
    void enterAndEscapePressNoButton_data();
    void enterAndEscapePressNoButton();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void resizeMovesNothing_data();
    void resizeMovesNothing();

    void calculate_data();
    void calculate();
    void calculateWithStoredWavelengths_data();
    void calculateWithStoredWavelengths();
    void calculateError();
    void decimalSeparatorFollowsLocale();
    void escapedErrorIsReported();

    void listTyping_data();
    void listTyping();
    void leavingTheListChoosesNothing_data();
    void leavingTheListChoosesNothing();
    void listPickAndWheelRaiseClick();

    void programRun_data();
    void programRun();

    void xWindowAsXSeesIt();
    void xScaledProgram();
    void xProgramIgnoresQtOptions();

private:
    // Returns the shared form, creating, showing and activating it on first use.
    TForm1 &Form();
    // Searches the form's descendants by object name and type. It calls Form(), so it creates the
    // form if there is none yet. A missing control, or one of another type, gives a warning and a
    // null pointer, and the caller fails when it uses it.
    template <typename T = QWidget> T *Control(const QString &name)
    {
        T *control = Form().findChild<T *>(name);
        if (!control)
            qWarning("no control %s", qPrintable(name));
        return control;
    }
    // Text of a combo box or line edit by name. Any other widget type, or a missing control, reads
    // as empty.
    QString TextOf(const QString &name);
    // The nine grid texts in kGridFields order, ready to compare with kDefaultGrid.
    QStringList GridTexts();
    // The red, green and blue power-ratio texts, in that order.
    QStringList RatioTexts();
    // Clicks with real mouse events, so the button takes the focus before it is pressed.
    // calculateError expects the focus on it afterwards, and calculateWithStoredWavelengths
    // depends on the focused wavelength field losing focus first.
    void ClickCalculate();

    // Follows modal message boxes: Expect() announces one, WaitForAnswer() or HasAnswered() tells
    // whether it came, Answered() describes it, and CheckNoUnexpected() in cleanup() fails on any
    // box nobody announced.
    ModalBoxWatch m_Watch;
    // Owned here and destroyed in cleanup(), so every test function and row gets a new form in its
    // opening state.
    std::unique_ptr<TForm1> m_Form;
};

TForm1 &WindowTest::Form()
{
    if (!m_Form) {
        m_Form = std::make_unique<TForm1>();
        // Showing the form comes first, because a hidden window cannot be activated.
        m_Form->show();
        // As the program does: with no window manager nothing else activates it.
        m_Form->activateWindow();
        // Only a warning: the tests that need focus then fail on their own checks.
        if (!QTest::qWaitForWindowActive(m_Form.get()))
            qWarning("the window did not become active");
    }
    return *m_Form;
}

void WindowTest::cleanup()
{
    // The form is destroyed before the watch is checked, so any box raised while it closes is also
    // counted by the check.
    m_Form.reset();
    QVERIFY(m_Watch.CheckNoUnexpected());
}

QString WindowTest::TextOf(const QString &name)
{
    QWidget *control = Control(name);
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    return {};
}

QStringList WindowTest::GridTexts()
{
    QStringList texts;
    for (const QString &name : kGridFields)
        texts << TextOf(name);
    return texts;
}

QStringList WindowTest::RatioTexts()
{
    return {TextOf(u"EditRed"_s), TextOf(u"EditGreen"_s), TextOf(u"EditBlue"_s)};
}

void WindowTest::ClickCalculate()
{
    QTest::mouseClick(Control<QPushButton>(u"BtnCalCulate"_s), Qt::LeftButton);
}

// ---- Opening state and layout ------------------------------------------------------------

void WindowTest::openingTexts_data()
{
    // Each row names a control and the text it must hold when the form opens.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("red wavelength") << u"RzNumericEditRed"_s << u"635"_s;
    QTest::newRow("green wavelength") << u"RzNumericEditGreen"_s << u"532"_s;
    QTest::newRow("blue wavelength") << u"RzNumericEditBlue"_s << u"457"_s;
    QTest::newRow("white-point list") << u"RzComboBoxWP"_s << u"D65"_s;
    QTest::newRow("red ratio") << u"EditRed"_s << u"1.000000"_s;
    QTest::newRow("green ratio") << u"EditGreen"_s << u"1.000000"_s;
    QTest::newRow("blue ratio") << u"EditBlue"_s << u"1.000000"_s;
    const QStringList cells = {u"x R"_s, u"x G"_s, u"x B"_s, u"y R"_s, u"y G"_s,
                               u"y B"_s, u"z R"_s, u"z G"_s, u"z B"_s};
    // Rows for the grid are named after the field and its cell. Example: k = 4 gives "Edit4 y G",
    // expecting kDefaultGrid[4], 0.796519.
    for (qsizetype k = 0; k < kGridFields.size(); ++k) {
        QTest::addRow("%s %s", qPrintable(kGridFields[k]), qPrintable(cells[k]))
            << kGridFields[k] << kDefaultGrid[k];
    }
}

void WindowTest::openingTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    // TextOf() reads the combo box's current text and a line edit's text, so one comparison covers
    // every kind of field.
    QCOMPARE(TextOf(name), text);
}

void WindowTest::openingWindow()
{
    TForm1 &form = Form();
    QCOMPARE(form.windowTitle(), u"Pelmora"_s);
    // The position and size of the client area in Qt's own terms; xWindowAsXSeesIt checks the same
    // numbers as the X server sees them.
    QCOMPARE(form.pos(), QPoint(394, 129));
    QCOMPARE(form.size(), QSize(497, 312));
    QVERIFY(!form.isMinimized() && !form.isMaximized());
    QCOMPARE(form.minimumSize(), QSize(0, 0));
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The window background uses the same colour as the buttons.
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));

    const QList<QSize> iconSizes = form.windowIcon().availableSizes();
    // Every listed icon size must be present; the message names the size that is missing.
    for (const int size : {16, 24, 32, 48, 64, 72, 96, 128})
        QVERIFY2(iconSizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    // The application icon offers exactly the same sizes as the window icon.
    QCOMPARE(QApplication::windowIcon().availableSizes(), iconSizes);

    // The red wavelength field starts with the focus, which is where tabCycle expects to begin.
    QCOMPARE(QApplication::focusWidget(), Control(u"RzNumericEditRed"_s));

    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // The five white points in list order. Their indices 0 to 4 select WhitePointPresets, and
    // Values() holds each index as text.
    QCOMPARE(items, QStringList({u"D65"_s, u"D93"_s, u"D55"_s, u"D73"_s, u"D85"_s}));
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->Values(), QStringList({u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    QVERIFY(list->isEditable());
    // The list shows at most eight rows, more than its five items, so all of them fit without
    // scrolling.
    QCOMPARE(list->maxVisibleItems(), 8);

    // The first item, D65, is already in use by the calculator before anything is chosen.
    const pelmora::Chromaticity d65 = pelmora::WhitePointOf(pelmora::WhitePointPresets[0]);
    QCOMPARE(form.Calculator().WhitePoint.X, d65.X);
    QCOMPARE(form.Calculator().WhitePoint.Y, d65.Y);

    for (const QString &name :
         {u"RzNumericEditRed"_s, u"RzNumericEditGreen"_s, u"RzNumericEditBlue"_s}) {
        auto *field = Control<NumericEdit>(name);
        QVERIFY(!field->toolTip().isEmpty());
        // Every wavelength field's tooltip starts with the same prompt, and the red one also names
        // the colour.
        QVERIFY(field->toolTip().startsWith(u"输入"_s));
    }
    QCOMPARE(Control<NumericEdit>(u"RzNumericEditRed"_s)->toolTip(), u"输入红光波长"_s);

    // Every control carries a name for a screen reader.
    auto *group = Control(u"GroupBox1"_s);
    QVERIFY(!group->accessibleName().isEmpty());
    // Only direct children of the group box are checked, so inner widgets such as a combo box's
    // own line edit are not covered here.
    for (QWidget *control : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));

    // Neither button is default or autoDefault, so Enter in a field presses nothing;
    // enterAndEscapePressNoButton checks this through the keyboard.
    for (const QString &name : {u"BtnCalCulate"_s, u"BtnQuit"_s}) {
        auto *button = Control<QPushButton>(name);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void WindowTest::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    // Labels size themselves to their captions: only their place is fixed.
    QTest::addColumn<QRect>("geometry");

    // Each row gives the control's name, its exact class name and its rectangle in group-box
    // coordinates.
    const auto row = [](const QString &name, const char *className, QRect geometry) {
        QTest::newRow(qPrintable(name)) << name << QString::fromLatin1(className) << geometry;
    };
    // A size of -1 by -1 marks a row whose size is not checked.
    const QSize follows(-1, -1);
    row(u"Label1"_s, "QLabel", QRect(QPoint(24, 56), follows));
    row(u"Label2"_s, "QLabel", QRect(QPoint(24, 120), follows));
    row(u"Label3"_s, "QLabel", QRect(QPoint(24, 88), follows));
    row(u"RzLine1"_s, "pelmora::LineRule", QRect(16, 72, 449, 20));
    row(u"RzLine2"_s, "pelmora::LineRule", QRect(16, 104, 449, 20));
    row(u"RzLine3"_s, "pelmora::LineRule", QRect(16, 136, 449, 20));
    row(u"Label4"_s, "QLabel", QRect(QPoint(208, 16), follows));
    row(u"Label5"_s, "QLabel", QRect(QPoint(280, 16), follows));
    row(u"Label6"_s, "QLabel", QRect(QPoint(352, 16), follows));
    row(u"RzLine4"_s, "pelmora::LineRule", QRect(16, 32, 449, 20));
    row(u"RzNumericEditRed"_s, "pelmora::NumericEdit", QRect(200, 56, 41, 21));
    row(u"RzNumericEditGreen"_s, "pelmora::NumericEdit", QRect(264, 56, 41, 21));
    row(u"RzNumericEditBlue"_s, "pelmora::NumericEdit", QRect(328, 56, 41, 21));
    row(u"RzComboBoxWP"_s, "pelmora::CompletingComboBox", QRect(200, 88, 49, 21));
    row(u"EditRed"_s, "QLineEdit", QRect(200, 120, 65, 21));
    row(u"EditGreen"_s, "QLineEdit", QRect(264, 120, 65, 21));
    row(u"EditBlue"_s, "QLineEdit", QRect(328, 120, 65, 21));
    row(u"BtnCalCulate"_s, "pelmora::PushButton", QRect(312, 240, 65, 33));
    row(u"BtnQuit"_s, "pelmora::PushButton", QRect(384, 240, 65, 33));
    // Grid fields step 64 pixels across and 24 down. Example: k = 5 is column 2 and row 1, giving
    // 48 + 128 = 176 and 200 + 24 = 224.
    for (int k = 0; k < 9; ++k)
        row(kGridFields[k], "QLineEdit", QRect(48 + 64 * (k % 3), 200 + 24 * (k / 3), 65, 21));
    row(u"Label7"_s, "QLabel", QRect(QPoint(24, 160), follows));
    row(u"RzLine5"_s, "pelmora::LineRule", QRect(16, 184, 241, 20));
    // RzLine6 is 20 wide and 129 high, so its segment runs vertically; lineRules relies on this.
    row(u"RzLine6"_s, "pelmora::LineRule", QRect(32, 168, 20, 129));
    row(u"Label8"_s, "QLabel", QRect(QPoint(72, 176), follows));
    row(u"Label9"_s, "QLabel", QRect(QPoint(136, 176), follows));
    row(u"Label10"_s, "QLabel", QRect(QPoint(200, 176), follows));
    row(u"Label11"_s, "QLabel", QRect(QPoint(24, 200), follows));
    row(u"Label12"_s, "QLabel", QRect(QPoint(24, 224), follows));
    row(u"Label13"_s, "QLabel", QRect(QPoint(24, 248), follows));
}

void WindowTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);

    auto *group = Control<QGroupBox>(u"GroupBox1"_s);
    // The group box is placed 8 pixels in from the form's corner; the X-server tests add this 8 to
    // group-box coordinates.
    QCOMPARE(group->mapTo(&Form(), QPoint(0, 0)), QPoint(8, 8));
    QCOMPARE(group->size(), QSize(481, 297));
    QVERIFY(group->title().isEmpty());
    QCOMPARE(group->focusPolicy(), Qt::NoFocus);

    QWidget *control = Control(name);
    QVERIFY(control);
    // The class name must match exactly, so a subclass or a base class fails the row.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    // Every listed control is a direct child of the group box, which is why the geometry rows are
    // group-box coordinates.
    QCOMPARE(control->parentWidget(), group);
    QCOMPARE(control->pos(), geometry.topLeft());
    // Labels are checked only for position, because they size themselves to their captions.
    if (geometry.size() != QSize(-1, -1))
        QCOMPARE(control->size(), geometry.size());
}

void WindowTest::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    // Each row gives a control, the pixel size its font requests and whether it is bold.
    QTest::newRow("window") << u"Form1"_s << 11 << false;
    QTest::newRow("group box, window font") << u"GroupBox1"_s << 11 << false;
    QTest::newRow("upper table label") << u"Label1"_s << 16 << false;
    QTest::newRow("column heading") << u"Label6"_s << 16 << false;
    QTest::newRow("lower table caption") << u"Label7"_s << 13 << false;
    QTest::newRow("grid column heading") << u"Label8"_s << 13 << true;
    QTest::newRow("grid row heading") << u"Label13"_s << 13 << true;
    QTest::newRow("wavelength field") << u"RzNumericEditRed"_s << 11 << true;
    QTest::newRow("ratio field") << u"EditBlue"_s << 11 << true;
    QTest::newRow("white-point list, window font") << u"RzComboBoxWP"_s << 11 << false;
    QTest::newRow("grid field, window font") << u"Edit4"_s << 11 << false;
    QTest::newRow("button, window font") << u"BtnQuit"_s << 11 << false;
}

void WindowTest::fonts()
{
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    // findChild() searches only the form's descendants and never returns the form itself, so the
    // window row uses the form directly.
    QWidget *widget = name == u"Form1"_s ? &Form() : Control(name);
    const QFont font = widget->font();
    // The requested family stays as written; only the resolved family below changes.
    QCOMPARE(font.family(), u"MS Sans Serif"_s);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    // The family is substituted by one that has the Chinese glyphs.
    QCOMPARE(QFontInfo(font).family(), u"WenQuanYi Micro Hei"_s);

    QString text;
    if (auto *label = qobject_cast<QLabel *>(widget))
        text = label->text();
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        text = button->text();
    const QFontMetrics metrics(font);
    // Every character of a label's or button's caption must exist in the resolved font. Widgets of
    // other types have empty text, so the loop does not run for them; the message gives the
    // missing character's code in hex.
    for (const char32_t character : text.toUcs4())
        QVERIFY2(metrics.inFontUcs4(character), qPrintable(QString::number(character, 16)));
}

void WindowTest::fontFamilyOutlastsARefilledDatabase()
{
    // Removing an application font fills Qt's font database again from nothing.
    const QString file = u"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"_s;
    if (!QFile::exists(file))
        QSKIP("fonts-wqy-microhei is not installed here");
    // Adding and then removing the file triggers the refill; a negative id means the file could
    // not be loaded.
    const int id = QFontDatabase::addApplicationFont(file);
    QVERIFY(id >= 0);
    QVERIFY(QFontDatabase::removeApplicationFont(id));

    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(12);
    // The substitution must still apply after the refill.
    QCOMPARE(QFontInfo(font).family(), u"WenQuanYi Micro Hei"_s);
}

void WindowTest::labelsFitTheirCaptions()
{
    const QList<std::pair<QString, QString>> captions = {
        {u"Label1"_s, u"激光三基色波长：     "_s},
        {u"Label2"_s, u"三基色功率配比：     "_s},
        {u"Label3"_s, u"白场选择：    "_s},
        {u"Label4"_s, u"红   "_s},
        {u"Label5"_s, u"绿     "_s},
        {u"Label6"_s, u"蓝      "_s},
        {u"Label7"_s, u"三基色色品坐标：        "_s},
        {u"Label8"_s, u"R   "_s},
        {u"Label9"_s, u"G   "_s},
        {u"Label10"_s, u"B   "_s},
        {u"Label11"_s, u"x "_s},
        {u"Label12"_s, u"y "_s},
        {u"Label13"_s, u"z "_s},
    };
    // Each caption ends in blanks, and the checks below require that these blanks take up width
    // and that the label is wide enough to hold them.
    for (const auto &[name, caption] : captions) {
        auto *label = Control<QLabel>(name);
        QCOMPARE(label->text(), caption);
        // Labels never take the focus, so tabbing skips them.
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        const QFontMetrics metrics(label->font());
        const int withBlanks = metrics.horizontalAdvance(caption);
        // Measured with the blanks, the caption must be wider than without them; otherwise the
        // width check below would prove nothing about the blanks.
        QVERIFY2(withBlanks > metrics.horizontalAdvance(caption.trimmed()), qPrintable(name));
        QVERIFY2(label->width() >= withBlanks, qPrintable(name));
        QVERIFY2(label->height() >= metrics.height(), qPrintable(name));
    }
}

void WindowTest::lineRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lineWidth");
    // In group-box coordinates.
    QTest::addColumn<QLine>("line");

    // The segment runs from (10, 10) to (width - 10, height - 10) inside the rule's box, then
    // moves by the box position. Example: RzLine1 at 16, 72, 449 by 20, gives (10, 10) to (439,
    // 10), and translated this is (26, 82) to (455, 82).
    QTest::newRow("RzLine1") << u"RzLine1"_s << 1 << QLine(26, 82, 455, 82);
    QTest::newRow("RzLine2") << u"RzLine2"_s << 1 << QLine(26, 114, 455, 114);
    QTest::newRow("RzLine3") << u"RzLine3"_s << 1 << QLine(26, 146, 455, 146);
    QTest::newRow("RzLine4, thick") << u"RzLine4"_s << 2 << QLine(26, 42, 455, 42);
    QTest::newRow("RzLine5") << u"RzLine5"_s << 1 << QLine(26, 194, 247, 194);
    // RzLine6 at 32, 168, 20 by 129, gives (10, 10) to (10, 119), translated (42, 178) to (42,
    // 287).
    QTest::newRow("RzLine6, vertical") << u"RzLine6"_s << 1 << QLine(42, 178, 42, 287);
}

void WindowTest::lineRules()
{
    QFETCH(QString, name);
    QFETCH(int, lineWidth);
    QFETCH(QLine, line);

    auto *rule = Control<LineRule>(name);
    // RzLine4 is the only rule drawn two pixels thick.
    QCOMPARE(rule->LineWidth(), lineWidth);
    QCOMPARE(rule->Segment().translated(rule->pos()), line);
    // Clicks pass through the rules to whatever lies beneath them.
    QVERIFY(rule->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Painted where it belongs: dark at the middle of the line, background a few pixels off.
    auto *group = Control<QGroupBox>(u"GroupBox1"_s);
    // Grabbing the group box gives an image in group-box coordinates, the same system as the rows'
    // lines.
    const QImage image = group->grab().toImage();
    const QPoint middle = line.center();
    // The background test point is 4 pixels above a horizontal line or 4 pixels to the right of a
    // vertical one (dy() == 0 means horizontal). This is clear of RzLine4's two-pixel stroke.
    const QPoint beside = line.dy() == 0 ? middle + QPoint(0, -4) : middle + QPoint(4, 0);
    const QColor ink = rule->palette().color(QPalette::WindowText);
    QCOMPARE(image.pixelColor(middle), ink);
    QVERIFY(image.pixelColor(beside) != ink);

    // The two points follow the box's size.
    const QSize designed = rule->size();
    // In a 100 by 40 box the end points are 10 pixels in from each corner, which confirms the rule
    // for any size.
    rule->resize(100, 40);
    QCOMPARE(rule->Segment(), QLine(10, 10, 90, 30));
    // Restoring the designed size must bring back the segment the row expects.
    rule->resize(designed);
    QCOMPARE(rule->Segment().translated(rule->pos()), line);
}

void WindowTest::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");

    // Colour words in R, G, B order, matching the three wavelength and ratio field lists by index.
    const QStringList colours = {u"红"_s, u"绿"_s, u"蓝"_s};
    const QStringList wavelengths = {u"RzNumericEditRed"_s, u"RzNumericEditGreen"_s,
                                     u"RzNumericEditBlue"_s};
    const QStringList ratios = {u"EditRed"_s, u"EditGreen"_s, u"EditBlue"_s};
    // Each wavelength and ratio field is named by its row caption, a blank and its colour.
    // Example: c = 1 gives "三基色功率配比 绿" for EditGreen.
    for (int c = 0; c < 3; ++c) {
        QTest::newRow(qPrintable(wavelengths[c]))
            << wavelengths[c] << u"激光三基色波长 "_s + colours[c];
        QTest::newRow(qPrintable(ratios[c])) << ratios[c] << u"三基色功率配比 "_s + colours[c];
    }
    QTest::newRow("RzComboBoxWP") << u"RzComboBoxWP"_s << u"白场选择"_s;
    QTest::newRow("BtnCalCulate") << u"BtnCalCulate"_s << u"计算"_s;
    QTest::newRow("BtnQuit") << u"BtnQuit"_s << u"退出"_s;
    const QStringList columns = {u"R"_s, u"G"_s, u"B"_s};
    const QStringList rows = {u"x"_s, u"y"_s, u"z"_s};
    // Grid names put the column before the row. Example: k = 7 gives column G and row z, "三基色色品坐标
    // G z".
    for (int k = 0; k < 9; ++k) {
        QTest::newRow(qPrintable(kGridFields[k]))
            << kGridFields[k] << u"三基色色品坐标 %1 %2"_s.arg(columns[k % 3], rows[k / 3]);
    }
    // A label's accessible name is its caption with the trailing blanks trimmed.
    QTest::newRow("Label1, its caption without blanks") << u"Label1"_s << u"激光三基色波长"_s;
    QTest::newRow("Label10") << u"Label10"_s << u"B"_s;
}

void WindowTest::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);

    QWidget *control = Control(name);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(control->accessibleName(), accessibleName);
    // For the list, the name goes to the widget but the accessibility check is a Label relation to
    // Label3 rather than the interface's Name text.
    if (qobject_cast<QComboBox *>(control)) {
        // A screen reader on Linux reads a list's text as its name and takes what it is for
        // from the label that names it.
        QAccessibleInterface *label = QAccessible::queryAccessibleInterface(Control(u"Label3"_s));
        bool labelled = false;
        // Any one Label relation pointing at Label3's object is enough.
        for (const auto &[other, relation] : accessible->relations(QAccessible::Label))
            labelled = labelled || other->object() == label->object();
        QVERIFY(labelled);
    } else {
        // For all other controls, the interface must report the same name that was set on the
        // widget.
        QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    }
}

// ---- Keyboard ----------------------------------------------------------------------------

void WindowTest::tabCycle_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QStringList>("visited");

    // From the red field round to it again.
    QTest::newRow("Tab") << true << kTabOrder.mid(1) + kTabOrder.first(1);
    QStringList backward = kTabOrder;
    std::reverse(backward.begin(), backward.end());
    // Backward from the red field: Edit8 first, then down the list until the red field again.
    QTest::newRow("Shift+Tab") << false << backward;
}

void WindowTest::tabCycle()
{
    QFETCH(bool, forward);
    QFETCH(QStringList, visited);

    // Creates the form if needed, which puts the focus on the red field.
    Form();
    QCOMPARE(QApplication::focusWidget(), Control(u"RzNumericEditRed"_s));
    QStringList seen;
    // Each key goes to whatever holds the focus at that moment, as a real keyboard would deliver
    // it.
    for (qsizetype i = 0; i < visited.size(); ++i) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        if (forward)
            QTest::keyClick(focused, Qt::Key_Tab);
        else
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        // An empty name records a moment with no focused widget, which makes the comparison fail
        // at that step.
        seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                             : QString());
    }
    QCOMPARE(seen, visited);
}

void WindowTest::enterAndEscapePressNoButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");

    // Fields get both Enter and Esc rows, while buttons get only Esc, because Enter on a focused
    // button presses it. That gives 4 × 2 + 2 = 10 rows.
    for (const QString &name : {u"RzNumericEditRed"_s, u"RzComboBoxWP"_s, u"EditRed"_s, u"Edit8"_s,
                                u"BtnCalCulate"_s, u"BtnQuit"_s}) {
        if (!name.startsWith(u"Btn"_s))
            QTest::addRow("Enter in %s", qPrintable(name)) << name << int(Qt::Key_Return);
        QTest::addRow("Esc in %s", qPrintable(name)) << name << int(Qt::Key_Escape);
    }
}

void WindowTest::enterAndEscapePressNoButton()
{
    QFETCH(QString, focused);
    QFETCH(int, key);

    QSignalSpy calculate(Control<QPushButton>(u"BtnCalCulate"_s), &QPushButton::clicked);
    QSignalSpy quit(Control<QPushButton>(u"BtnQuit"_s), &QPushButton::clicked);
    QWidget *control = Control(focused);
    // Moves the focus as Tab would, without going through the other controls.
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), control);

    QTest::keyClick(control, Qt::Key(key));
    QCOMPARE(calculate.count(), 0);
    QCOMPARE(quit.count(), 0);
    // Esc does not close or hide the window.
    QVERIFY(Form().isVisible());
    // The ratios still read 1.000000, so no calculation ran.
    QCOMPARE(RatioTexts(), QStringList(3, u"1.000000"_s));
}

void WindowTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // Return, keypad Enter and Space on each button: 6 rows.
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
void WindowTest::enterPressesTheFocusedButton()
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
    // Only the focused button may fire; the other one's count must stay at zero.
    const bool isCalculate = focused == calculate;
    QCOMPARE(calculated.count(), isCalculate ? 1 : 0);
    QCOMPARE(quitted.count(), isCalculate ? 0 : 1);
    if (isCalculate) {
        // Calculating with the default wavelengths and D65 gives these ratios, the same as
        // calculate's first row.
        QCOMPARE(RatioTexts(), QStringList({u"1.820930"_s, u"1.332307"_s, u"1.000000"_s}));
        QVERIFY(Form().isVisible());
    } else {
        QCOMPARE(RatioTexts(), QStringList(3, u"1.000000"_s));
        // Quit hides the form.
        QVERIFY(!Form().isVisible());
    }
}

void WindowTest::resizeMovesNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("horizontalBar");
    QTest::addColumn<bool>("verticalBar");

    // The group box ends at 8 + 481 = 489 across and 8 + 297 = 305 down. A size that leaves less
    // room than that in a direction needs a scroll bar in that direction. Example: 400 wide is
    // less than 489, so a horizontal bar; 340 high is still more than 305, so no vertical bar.
    QTest::newRow("designed size") << QSize(497, 312) << false << false;
    QTest::newRow("larger") << QSize(800, 600) << false << false;
    QTest::newRow("narrower than the group box") << QSize(400, 340) << true << false;
    QTest::newRow("lower than the group box") << QSize(520, 200) << false << true;
    QTest::newRow("smaller both ways") << QSize(300, 200) << true << true;
}

void WindowTest::resizeMovesNothing()
{
    QFETCH(QSize, size);
    QFETCH(bool, horizontalBar);
    QFETCH(bool, verticalBar);

    TForm1 &form = Form();
    form.resize(size);
    // The resize may take a round trip to the window system, so the size is polled.
    QTRY_COMPARE(form.size(), size);
    auto *area = Control<QScrollArea>(u"ClientArea"_s);
    // The scroll area never takes the focus, so it does not appear in the tab order.
    QCOMPARE(area->focusPolicy(), Qt::NoFocus);
    QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), horizontalBar);
    QTRY_COMPARE(area->verticalScrollBar()->isVisible(), verticalBar);

    auto *group = Control<QGroupBox>(u"GroupBox1"_s);
    QCOMPARE(group->size(), QSize(481, 297));
    // Nothing has been scrolled, so the group box stays 8 pixels in from the viewport's corner
    // whether or not bars show.
    QCOMPARE(group->mapTo(area->viewport(), QPoint(0, 0)), QPoint(8, 8));
    // Controls keep their designed place whatever the window size.
    QCOMPARE(Control(u"BtnQuit"_s)->geometry(), QRect(384, 240, 65, 33));
}

// ---- Commands ----------------------------------------------------------------------------

void WindowTest::calculate_data()
{
    // Each row holds key events replayed on the focused list, the index they must select and the
    // ratios that calculating then gives.
    QTest::addColumn<QTestEventList>("choice");
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<QStringList>("ratios");

    // No keys: D65 stays in place.
    QTest::newRow("defaults, D65")
        << QTestEventList() << 0 << QStringList({u"1.820930"_s, u"1.332307"_s, u"1.000000"_s});
    QTestEventList arrow;
    arrow.addKeyClick(Qt::Key_Down);
    // One Down moves from D65 to the next item, D93.
    QTest::newRow("D93 by the arrow key")
        << arrow << 1 << QStringList({u"1.255002"_s, u"1.038640"_s, u"1.000000"_s});
    QTestEventList typed;
    // "d" completes to D65 and "9" narrows the match to D93.
    typed.addKeyClicks(u"d9"_s);
    QTest::newRow("D93 typed") << typed << 1
                               << QStringList({u"1.255002"_s, u"1.038640"_s, u"1.000000"_s});
    QTestEventList d55;
    // "D" then "5" narrows the match to D55, index 2.
    d55.addKeyClicks(u"D5"_s);
    QTest::newRow("D55 typed") << d55 << 2
                               << QStringList({u"2.296508"_s, u"1.561327"_s, u"1.000000"_s});
}

void WindowTest::calculate()
{
    QFETCH(QTestEventList, choice);
    QFETCH(int, whitePoint);
    QFETCH(QStringList, ratios);

    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    list->setFocus(Qt::TabFocusReason);
    // The events go to the list as typed while it has the focus.
    choice.simulate(list);
    QCOMPARE(list->currentIndex(), whitePoint);
    const pelmora::Chromaticity chosen =
        pelmora::WhitePointOf(pelmora::WhitePointPresets[static_cast<std::size_t>(whitePoint)]);
    // Choosing sets the calculator's white point straight away, before any calculation.
    QCOMPARE(Form().Calculator().WhitePoint.X, chosen.X);
    QCOMPARE(Form().Calculator().WhitePoint.Y, chosen.Y);
    // Choosing alone writes no field.
    QCOMPARE(RatioTexts(), QStringList(3, u"1.000000"_s));
    QCOMPARE(GridTexts(), kDefaultGrid);

    ClickCalculate();
    QCOMPARE(RatioTexts(), ratios);
    // The grid depends only on the wavelengths, which are unchanged, so it keeps its default
    // values whatever the white point.
    QCOMPARE(GridTexts(), kDefaultGrid);
}

void WindowTest::calculateWithStoredWavelengths_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QStringList>("ratios");
    QTest::addColumn<QString>("redX");

    // Each row gives three wavelengths in nanometres, the ratios they produce with D65, and the
    // resulting x of red (Edit0).
    QTest::newRow("640 530 450") << 640 << 530 << 450
                                 << QStringList({u"2.293742"_s, u"1.444482"_s, u"1.000000"_s})
                                 << u"0.719033"_s;
    // The white point lies outside the triangle: green would need negative power.
    QTest::newRow("581 579 499, signs kept")
        << 581 << 579 << 499 << QStringList({u"1.014248"_s, u"-1.000000"_s, u"0.167176"_s})
        << u"0.519073"_s;
}

void WindowTest::calculateWithStoredWavelengths()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QStringList, ratios);
    QFETCH(QString, redX);

    // The fields show what the state holds, as after leaving them, so that the focused
    // field stores the same wavelength again when the button takes the focus.
    pelmora::CalculatorState &calculator = Form().Calculator();
    // The calculator state and the fields must agree, as the comment above explains.
    calculator.RedWavelength = red;
    calculator.GreenWavelength = green;
    calculator.BlueWavelength = blue;
    Form().findChild<NumericEdit *>(u"RzNumericEditRed"_s)->setValue(red);
    Form().findChild<NumericEdit *>(u"RzNumericEditGreen"_s)->setValue(green);
    Form().findChild<NumericEdit *>(u"RzNumericEditBlue"_s)->setValue(blue);
    // Storing a wavelength recalculates nothing.
    QCOMPARE(GridTexts(), kDefaultGrid);

    ClickCalculate();
    QCOMPARE(RatioTexts(), ratios);
    // Calculating refills the grid from the stored wavelengths, so the red x changes along with
    // the ratios.
    QCOMPARE(TextOf(u"Edit0"_s), redX);
    // The command leaves the wavelength fields as they were.
    QCOMPARE(TextOf(u"RzNumericEditRed"_s), QString::number(red));
}

void WindowTest::calculateError()
{
    TForm1 &form = Form();
    // Ratios for the default wavelengths with D65.
    const QStringList d65 = {u"1.820930"_s, u"1.332307"_s, u"1.000000"_s};
    ClickCalculate();
    QCOMPARE(RatioTexts(), d65);

    // A pending floating-point error must not survive into the box or later commands.
    std::feraiseexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    // With red at 829 the solve fails with a division by zero, as the expected box text shows.
    form.Calculator().RedWavelength = 829;
    // Expect() comes before the click, because the box is modal and appears while the click is
    // being handled.
    m_Watch.Expect();
    ClickCalculate();
    QVERIFY(m_Watch.WaitForAnswer());

    const AnsweredBox &box = m_Watch.Answered();
    QCOMPARE(box.Text, u"Floating point division by zero."_s);
    QCOMPARE(box.Title, QCoreApplication::applicationName());
    // The title comes from the program's file name through ApplicationTitle, and it equals the
    // application name.
    QCOMPARE(box.Title, pelmora::ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.Buttons.size(), 1);
    // The & of a keyboard mnemonic is removed before comparing.
    QCOMPARE(QString(box.Buttons.first()).remove(u'&'), u"OK"_s);
    // No floating-point flag is still raised while the box is up, including the ones set on
    // purpose above.
    QCOMPARE(box.PendingFloatErrors, 0);
    // Centred on the screen, frame and title bar included.
    QVERIFY2(std::abs(box.OffCentre.x()) <= 1 && std::abs(box.OffCentre.y()) <= 1,
             qPrintable(u"%1, %2"_s.arg(box.OffCentre.x()).arg(box.OffCentre.y())));

    // The matrix was shown before the solve failed; the ratios stay.
    QCOMPARE(TextOf(u"Edit0"_s), u"0.734691"_s);
    // Red's x and y add up to 1 (0.734691 + 0.265309) and its z is 0, so the grid shows a valid
    // matrix for 829 nm even though the later step failed.
    QCOMPARE(TextOf(u"Edit3"_s), u"0.265309"_s);
    QCOMPARE(TextOf(u"Edit6"_s), u"0.000000"_s);
    // The ratios keep the values from the first successful click.
    QCOMPARE(RatioTexts(), d65);

    // The window is back as it was, and usable.
    QTRY_VERIFY(form.isActiveWindow());
    // After the box closes, the focus returns to the button that raised it.
    QTRY_COMPARE(QApplication::focusWidget(), Control(u"BtnCalCulate"_s));
    // Back to the default red wavelength, so the next calculation succeeds.
    form.Calculator().RedWavelength = 635;
    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    list->setFocus(Qt::TabFocusReason);
    // Down picks D93, which gives the D93 ratios of calculate's data.
    QTest::keyClick(list, Qt::Key_Down);
    ClickCalculate();
    QCOMPARE(RatioTexts(), QStringList({u"1.255002"_s, u"1.038640"_s, u"1.000000"_s}));
    // With red back at 635 the grid returns to its default values.
    QCOMPARE(GridTexts(), kDefaultGrid);
}

void WindowTest::decimalSeparatorFollowsLocale()
{
    Form();
    // The old value is kept so the guard can restore it.
    const QByteArray previous = qgetenv("LC_ALL");
    // The guard runs on every exit, including a failed check that returns early, so a later test
    // does not inherit the German locale.
    const auto restore = qScopeGuard([&previous] {
        qputenv("LC_ALL", previous);
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
    });

    qputenv("LC_ALL", "de_DE.UTF-8");
    // As the platform reports a change of the user's locale.
    QEvent change(QEvent::LocaleChange);
    // Sent synchronously to the application object, so the new settings apply before the next
    // line.
    QCoreApplication::sendEvent(qApp, &change);
    // A German locale uses a comma as its decimal separator.
    QCOMPARE(RegionalSettings::Current().Decimal, u',');
    // Fields written before keep their text.
    QCOMPARE(TextOf(u"Edit0"_s), u"0.714032"_s);

    ClickCalculate();
    // New texts use the comma, in both the ratios and the grid.
    QCOMPARE(RatioTexts(), QStringList({u"1,820930"_s, u"1,332307"_s, u"1,000000"_s}));
    QCOMPARE(TextOf(u"Edit0"_s), u"0,714032"_s);
}

void WindowTest::escapedErrorIsReported()
{
    ThrowingObject thrower;
    // The box must be announced before the event is sent, because it appears inside sendEvent().
    m_Watch.Expect();
    QEvent event(QEvent::User);
    // sendEvent() delivers the event synchronously, so the exception and the box both happen
    // within this call.
    QCoreApplication::sendEvent(&thrower, &event);
    // HasAnswered() does not wait; the box has already been answered by the time sendEvent()
    // returns.
    QVERIFY(m_Watch.HasAnswered());
    QCOMPARE(m_Watch.Answered().Text, u"Floating point overflow."_s);
    QCOMPARE(m_Watch.Answered().Icon, QMessageBox::Critical);
}

// ---- The white-point list ----------------------------------------------------------------

void WindowTest::listTyping_data()
{
    QTest::addColumn<QTestEventList>("keys");
    // The list's current index at each Click().
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("highlighted");
    // The index the list must have at the end, which can differ from the last Click() when typing
    // ended in no match.
    QTest::addColumn<int>("current");

    // Builds an event list from typed text followed by extra key presses.
    const auto keys = [](const QString &text, QList<Qt::Key> extra = {}) {
        QTestEventList events;
        events.addKeyClicks(text);
        for (const Qt::Key key : extra)
            events.addKeyClick(key);
        return events;
    };

    // "d" completes to D65 with "65" selected, then "9" gives D93 with "3" selected; one Click()
    // for each step.
    QTest::newRow("d then 9") << keys(u"d9"_s) << QList<int>{0, 1} << u"D93"_s << u"3"_s << 1;
    QTest::newRow("capital D") << keys(u"D"_s) << QList<int>{0} << u"D65"_s << u"65"_s << 0;
    QTest::newRow("d then 5") << keys(u"d5"_s) << QList<int>{0, 2} << u"D55"_s << u"5"_s << 2;
    QTest::newRow("d then 8") << keys(u"d8"_s) << QList<int>{0, 4} << u"D85"_s << u"5"_s << 4;
    // Backspace takes "D9" back to "D", which completes to D65 again and raises a third Click() at
    // index 0.
    QTest::newRow("Backspace shortens what was typed")
        << keys(u"d9"_s, {Qt::Key_Backspace}) << QList<int>{0, 1, 0} << u"D65"_s << u"65"_s << 0;
    // After "d" and Backspace the text is empty; no new Click(), and the index stays 0.
    QTest::newRow("Backspace to an empty text matches nothing")
        << keys(u"d"_s, {Qt::Key_Backspace}) << QList<int>{0} << QString() << QString() << 0;
    // No item begins with "x", so there is no Click(), no completion and no selection.
    QTest::newRow("x begins no item") << keys(u"x"_s) << QList<int>{} << u"x"_s << QString() << 0;
    // "x" after "D9" ends all matches: the text stays as typed, nothing is selected, and the last
    // choice, D93, stays in use.
    QTest::newRow("a character that ends all matches")
        << keys(u"d9x"_s) << QList<int>{0, 1} << u"D9x"_s << QString() << 1;
    // Enter after "d9" neither raises another Click() nor adds an item; listTyping checks that the
    // count stays 5.
    QTest::newRow("Enter neither chooses nor adds")
        << keys(u"d9"_s, {Qt::Key_Return}) << QList<int>{0, 1} << u"D93"_s << u"3"_s << 1;
    QTestEventList superD;
    superD.addKeyClick('d', Qt::MetaModifier);
    QTest::newRow("d typed with Super completes as well")
        << superD << QList<int>{0} << u"D65"_s << u"65"_s << 0;
    // An arrow key moves to the next item and raises Click(), but selects no completed tail.
    QTest::newRow("arrow down") << keys({}, {Qt::Key_Down}) << QList<int>{1} << u"D93"_s
                                << QString() << 1;
    QTest::newRow("arrows down, down, up") << keys({}, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
                                           << QList<int>{1, 2, 1} << u"D93"_s << QString() << 1;
}

void WindowTest::listTyping()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QList<int>, clicks);
    QFETCH(QString, text);
    QFETCH(QString, highlighted);
    QFETCH(int, current);

    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    list->setFocus(Qt::TabFocusReason);
    // Taking the focus selects the whole text, so the first typed key replaces it.
    QCOMPARE(list->lineEdit()->selectedText(), u"D65"_s);

    QList<int> seen;
    // The probe is the connection's context. It is destroyed when the function returns, which
    // disconnects the lambda before seen goes out of scope.
    QObject probe;
    connect(list, &CompletingComboBox::Click, &probe,
            [&seen, list] { seen << list->currentIndex(); });
    keys.simulate(list);

    QCOMPARE(seen, clicks);
    QCOMPARE(list->currentText(), text);
    QCOMPARE(list->lineEdit()->selectedText(), highlighted);
    QCOMPARE(list->currentIndex(), current);
    // Typing never adds an item to the list.
    QCOMPARE(list->count(), 5);
    // The white point in use is the one of the last Click(), D65 when there was none.
    const int chosen = clicks.isEmpty() ? 0 : clicks.last();
    const pelmora::Chromaticity white =
        pelmora::WhitePointOf(pelmora::WhitePointPresets[static_cast<std::size_t>(chosen)]);
    QCOMPARE(Form().Calculator().WhitePoint.X, white.X);
    QCOMPARE(Form().Calculator().WhitePoint.Y, white.Y);
}

void WindowTest::leavingTheListChoosesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");

    // Each row names how the text gets into the list and the text it must then show.
    QTest::newRow("D55 pasted with Ctrl+V") << u"Ctrl+V"_s << u"D55"_s;
    QTest::newRow("D55 pasted with Shift+Insert") << u"Shift+Insert"_s << u"D55"_s;
    // "d93" matches an item only when case is ignored, and pasting it must still choose nothing.
    QTest::newRow("d93 pasted, an item but for its case") << u"Ctrl+V"_s << u"d93"_s;
    QTest::newRow("D55 pasted with the middle button") << u"middle button"_s << u"D55"_s;
    // Pastes "D553", moves the caret left of the last "3" and deletes that 3, leaving "D55".
    QTest::newRow("D55 left by Delete from D553") << u"Delete"_s << u"D55"_s;
}

// A text that reached the list other than by a pick, an arrow key, the wheel or a completed
// character chooses no white point, neither then nor when the list is left.
void WindowTest::leavingTheListChoosesNothing()
{
    QFETCH(QString, how);
    QFETCH(QString, text);

    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    QSignalSpy clicks(list, &CompletingComboBox::Click);
    list->setFocus(Qt::TabFocusReason);
    QLineEdit *edit = list->lineEdit();
    // Selecting everything first makes the paste replace the whole text.
    edit->selectAll();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (how == u"Ctrl+V") {
        clipboard->setText(text);
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    } else if (how == u"Shift+Insert") {
        clipboard->setText(text);
        QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (how == u"middle button") {
        // Without a selection clipboard, the middle button has nothing to paste.
        if (!clipboard->supportsSelection())
            QSKIP("this platform has no selection to paste with the middle button");
        // A middle click inserts at the clicked point rather than over the selection, so clearing
        // first makes the pasted text the whole content.
        edit->clear();
        clipboard->setText(text, QClipboard::Selection);
        QTest::mouseClick(edit, Qt::MiddleButton, {}, edit->rect().center());
    } else {
        clipboard->setText(text + u"3"_s);
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Left);
        QTest::keyClick(list, Qt::Key_Delete);
    }
    QCOMPARE(list->currentText(), text);

    // Tab leaves the list for EditRed, the next control in kTabOrder.
    QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Control(u"EditRed"_s));
    QCOMPARE(clicks.count(), 0);
    // The index stays at D65 even though the text now names another item.
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->currentText(), text);
    const pelmora::Chromaticity d65 = pelmora::WhitePointOf(pelmora::WhitePointPresets[0]);
    QCOMPARE(Form().Calculator().WhitePoint.X, d65.X);
    QCOMPARE(Form().Calculator().WhitePoint.Y, d65.Y);
    ClickCalculate();
    // The ratios are the D65 ones, which shows the calculator still uses D65.
    QCOMPARE(RatioTexts(), QStringList({u"1.820930"_s, u"1.332307"_s, u"1.000000"_s}));
}

void WindowTest::listPickAndWheelRaiseClick()
{
    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    QList<int> seen;
    QObject probe;
    connect(list, &CompletingComboBox::Click, &probe,
            [&seen, list] { seen << list->currentIndex(); });

    // The wheel while the list is closed.
    const QPointF centre = QRectF(list->rect()).center();
    // One notch of 120 downward, sent with the popup closed, moves to the next item, D93 (index
    // 1).
    QWheelEvent wheel(centre, list->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list, &wheel);
    QCOMPARE(seen, QList<int>({1}));
    QCOMPARE(list->currentText(), u"D93"_s);

    // A pick in the opened list.
    list->showPopup();
    QAbstractItemView *view = list->view();
    QTRY_VERIFY(view->isVisible());
    // The third row, D55, at index 2.
    const QRect item = view->visualRect(view->model()->index(2, 0));
    // Each row of the open list is 13 pixels high.
    QCOMPARE(item.height(), 13);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    // Picking an item closes the popup.
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(seen, QList<int>({1, 2}));
    QCOMPARE(list->currentText(), u"D55"_s);
    const pelmora::Chromaticity d55 = pelmora::WhitePointOf(pelmora::WhitePointPresets[2]);
    // The pick sets the calculator's white point.
    QCOMPARE(Form().Calculator().WhitePoint.X, d55.X);
}

// ---- The application shell ---------------------------------------------------------------

void WindowTest::programRun_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("expectBox");
    QTest::addColumn<QString>("boxText");

    // Each row gives how the run ends, whether a box must appear and the text that box must show.
    QTest::newRow("Quit ends the loop") << u"quit"_s << false << QString();
    QTest::newRow("the close box ends the loop") << u"close"_s << false << QString();
    QTest::newRow("a calculation error during creation")
        << u"throw-calculation"_s << true << u"Invalid floating point operation."_s;
    QTest::newRow("a standard error during creation")
        << u"throw-standard"_s << true << u"window description damaged."_s;
    // An exception that is neither a calculation error nor a standard exception gives a box with
    // empty text.
    QTest::newRow("any other failure shows an empty box") << u"throw-other"_s << true << QString();
}

void WindowTest::programRun()
{
    QFETCH(QString, how);
    QFETCH(bool, expectBox);
    QFETCH(QString, boxText);

    // Should the loop not end, this ends it so that the test fails rather than hangs.
    bool stuck = false;
    // A single-shot 20-second timer. Run() is expected to return long before it fires.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &guard, [&stuck] {
        stuck = true;
        // Ending the loop from the timer lets the checks below fail instead of hanging.
        QCoreApplication::exit();
    });
    guard.start(20000);

    if (expectBox)
        m_Watch.Expect();
    // A QPointer becomes null once the form is destroyed, which the check below relies on.
    QPointer<TForm1> created;
    auto *application = static_cast<Application *>(qApp);
    // Run() takes a factory for the main window. The three throwing rows fail inside that factory,
    // and Run() must still return 0 after showing the box.
    const int code = application->Run([&]() -> std::unique_ptr<QWidget> {
        if (how == u"throw-calculation"_s)
            throw pelmora::EInvalidOp();
        if (how == u"throw-standard"_s)
            throw std::runtime_error("window description damaged");
        if (how == u"throw-other"_s)
            throw 42;
        auto form = std::make_unique<TForm1>();
        created = form.get();
        // A zero-delay timer fires only once the loop is running. The form is its context, so the
        // call is dropped if the form is gone first.
        QTimer::singleShot(0, form.get(), [form = form.get(), how] {
            if (how == u"quit"_s)
                QTest::mouseClick(form->findChild<QPushButton *>(u"BtnQuit"_s), Qt::LeftButton);
            else
                form->windowHandle()->close();
        });
        // Ownership of the form passes to Run().
        return form;
    });

    QVERIFY(!stuck);
    QCOMPARE(code, 0);
    // Run() must have destroyed the form before it returned.
    QVERIFY(created.isNull());
    if (expectBox) {
        QVERIFY(m_Watch.HasAnswered());
        QCOMPARE(m_Watch.Answered().Text, boxText);
        QCOMPARE(m_Watch.Answered().Title, QCoreApplication::applicationName());
    }
    // Only message boxes may still be visible after the run.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible() || qobject_cast<QMessageBox *>(widget),
                 qPrintable(widget->objectName()));
}

// ---- On a real X server ------------------------------------------------------------------

void WindowTest::xWindowAsXSeesIt()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs an X server");

    TForm1 &form = Form();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The same "0x" plus lowercase hex form that xwininfo prints and that FindXWindowOfClass
    // matches.
    const QString id = u"0x"_s + QString::number(form.winId(), 16);
    // A window manager frames the window a moment after it is mapped.
    if (HasWindowManager())
        QTRY_VERIFY(!FrameExtents(id).isNull());
    const XWindow window = XWindowInfo(id);
    QCOMPARE(window.Name, u"Pelmora"_s);
    // The outer frame's top-left corner is at 394, 129; without a window manager the frame is
    // the client area.
    const QMargins frame = FrameExtents(id);
    // Subtracting the left and top extents moves from the client corner to the outer frame corner.
    // For extents of 2 on the left and 24 on top, a client at 396, 153 gives 394, 129.
    QCOMPARE(window.Geometry.topLeft() - QPoint(frame.left(), frame.top()), QPoint(394, 129));
    QCOMPARE(window.Geometry.size(), QSize(497, 312));
    // Qt's own frame geometry must agree with what the X server reports.
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(394, 129));

    // Gives the window time to paint before the screen is grabbed.
    QTest::qWait(200);
    // Grabbing window 0 reads the screen itself, so the shot shows what is really on the screen
    // over the client rectangle.
    const QPixmap shot =
        form.screen()->grabWindow(0, window.Geometry.x(), window.Geometry.y(),
                                  window.Geometry.width(), window.Geometry.height());
    const QString path = OutputPath(u"pelmora-window.png"_s);
    QVERIFY2(shot.save(path), qPrintable(path));
    qInfo("screenshot: %s", qPrintable(path));
    // Something was drawn: the dark line under the column headings.
    QCOMPARE(shot.toImage().pixelColor(8 + 240, 8 + 42),
             form.palette().color(QPalette::WindowText));
}

void WindowTest::xScaledProgram()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs an X server");

    // The program itself, under a name whose title is "Shade", on a screen scaled twice.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // The copied file name decides the X class: its instance is the file name and its class is
    // "Shade", as checked below.
    const QString program = directory.filePath(u"SHADE.V2.EXE"_s);
    QVERIFY(QFile::copy(QStringLiteral(PELMORA_EXECUTABLE), program));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With a scale factor of 2, each designed length doubles on the X server: 788, 258 and 994 by
    // 624.
    environment.insert(u"QT_SCALE_FACTOR"_s, u"2"_s);
    process.setProcessEnvironment(environment);
    process.start(program, {});
    QVERIFY(process.waitForStarted());
    // The guard terminates the copy on every exit, including a failed check.
    const auto stop = qScopeGuard([&process] {
        process.terminate();
        process.waitForFinished(5000);
    });

    QString id;
    // Polls for up to 10 seconds, because the copy starts as a separate process.
    QTRY_VERIFY_WITH_TIMEOUT(!(id = FindXWindowOfClass(u"Shade"_s)).isEmpty(), 10000);
    // Wait until it is drawn and stays put.
    QTest::qWait(500);
    const XWindow window = XWindowInfo(id);
    QCOMPARE(window.Name, u"Pelmora"_s);
    // Extents come from the window manager in X pixels and are not scaled.
    const QMargins frame = FrameExtents(id);
    QCOMPARE(window.Geometry.topLeft() - QPoint(frame.left(), frame.top()),
             QPoint(2 * 394, 2 * 129));
    QCOMPARE(window.Geometry.size(), QSize(2 * 497, 2 * 312));
    // Instance and class appear quoted and in that order in xprop's WM_CLASS line.
    QVERIFY(RunTool(u"xprop"_s, {u"-id"_s, id, u"WM_CLASS"_s})
                .contains(u"\"SHADE.V2.EXE\", \"Shade\""_s));

    const QString path = OutputPath(u"pelmora-window-scale2.png"_s);
    QProcess import;
    import.start(u"import"_s, {u"-window"_s, id, path});
    QVERIFY(import.waitForFinished(10000));
    QCOMPARE(import.exitCode(), 0);
    qInfo("screenshot: %s", qPrintable(path));
}

namespace {

// The program's window as it first shows, started with these arguments: its X name, its
// geometry, its WM_CLASS and a picture of it, the focused red field (whose caret blinks) blanked.
struct ProgramWindow
{
    // Where the window is and what it is called, read after it has settled.
    XWindow Window;
    // xprop's WM_CLASS line, trimmed.
    QString WindowClass;
    // The last grab, with the red field blanked.
    QImage Picture;
};

// Starts a separate copy of the program with these arguments and reads its window once it has
// stopped changing. On any failure it returns a ProgramWindow with a null Picture, which the
// caller checks.
ProgramWindow StartProgram(const QStringList &arguments)
{
    ProgramWindow shown;
    QProcess process;
    process.start(QStringLiteral(PELMORA_EXECUTABLE), arguments);
    if (!process.waitForStarted())
        return shown;
    // The program is terminated on every return, including the early ones.
    const auto stop = qScopeGuard([&process] {
        process.terminate();
        process.waitForFinished(5000);
    });
    QString id;
    // Polls for up to 20 seconds for a window of class "pelmora".
    if (!QTest::qWaitFor([&id] { return !(id = FindXWindowOfClass(u"pelmora"_s)).isEmpty(); },
                         20000))
        return shown;
    // Until it is on the screen, drawn, and stays so (a sanitizer build starts slowly).
    const WId window = id.toULongLong(nullptr, 16);
    QImage previous;
    const bool settled = QTest::qWaitFor(
        [&] {
            // Waits 300 ms between grabs so that slow painting can finish.
            QTest::qWait(300);
            QImage picture = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
            if (!picture.isNull()) {
                QPainter blank(&picture);
                // Blanks the red field's rectangle at 200, 56 (41 by 21) inside the group box,
                // plus the group box's offset of 8, because its caret blinks and would make two
                // otherwise equal grabs differ.
                blank.fillRect(QRect(8 + 200, 8 + 56, 41, 21), Qt::black);
            }
            // The window counts as settled only when two grabs in a row are equal and not null;
            // the first round compares against an empty image and always goes on.
            const bool same = !picture.isNull() && picture == previous;
            previous = std::move(picture);
            return same;
        },
        20000);
    if (!settled)
        return shown;
    shown.Window = XWindowInfo(id);
    shown.WindowClass = RunTool(u"xprop"_s, {u"-id"_s, id, u"WM_CLASS"_s}).trimmed();
    // The settled grab is the one kept in previous.
    shown.Picture = previous;
    return shown;
}

} // namespace

void WindowTest::xProgramIgnoresQtOptions()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs an X server");

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString styleSheet = directory.filePath(u"red.qss"_s);
    QFile sheet(styleSheet);
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    // If it were honoured, this stylesheet would recolour every widget, so the picture comparison
    // would show it.
    sheet.write("* { background: red; color: yellow; }");
    sheet.close();

    // The program without options, as the reference.
    const ProgramWindow plain = StartProgram({});
    QVERIFY(!plain.Picture.isNull());
    // Each of these would change where the window is, what it is called or how it looks, or
    // (-platform) keep it off the X server altogether.
    const ProgramWindow withOptions = StartProgram(
        {u"-reverse"_s, u"-style"_s, u"windows"_s, u"-stylesheet"_s, styleSheet,
         u"-qwindowgeometry"_s, u"200x150+10+10"_s, u"-qwindowtitle"_s, u"Wrong"_s, u"-name"_s,
         u"wrong"_s, u"-platform"_s, u"offscreen"_s, u"--"_s, u"somefile"_s});
    // If -platform offscreen were honoured, no window would appear on the X server and the picture
    // would be null.
    QVERIFY(!withOptions.Picture.isNull());
    QCOMPARE(withOptions.Window.Name, u"Pelmora"_s);
    QCOMPARE(withOptions.Window.Geometry, plain.Window.Geometry);
    QCOMPARE(withOptions.WindowClass, plain.WindowClass);
    // Equal pictures show that -reverse, -style and -stylesheet changed nothing visible.
    QCOMPARE(withOptions.Picture, plain.Picture);
}

} // namespace pelmora

PELMORA_TEST_MAIN(pelmora::WindowTest)
#include "WindowTest.moc"
