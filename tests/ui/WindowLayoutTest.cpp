/*
 * Tests the window as it opens and after a resize. It checks the opening texts, the window's
 * title, place, size and icons, and each control's class, parent, place and size. It also checks
 * fonts and glyph coverage, caption widths, the line rules' segments and their painted pixels, and
 * the names a screen reader gets. Every control sits in one group box, so positions are compared
 * in group-box coordinates. The resize test checks that the scroll area only adds scroll bars and
 * moves nothing.
 */
#include "tests/ui/WindowTestFixture.h"

#include "calc/CalculatorState.h"
#include "ui/controls/CompletingComboBox.h"
#include "ui/controls/LineRule.h"
#include "ui/controls/NumericEdit.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace pelmora {

// The program's window as it opens: its texts, title, size and place, its controls' classes,
// places and sizes, fonts, captions, line rules and names for a screen reader; and a resized
// window, which moves none of them.
class WindowLayoutTest : public WindowTestFixture
{
    Q_OBJECT

private slots:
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
    void resizeMovesNothing_data();
    void resizeMovesNothing();
};

// Pairs each control with its opening text. The nine grid rows take their names from kGridFields
// and their texts from kDefaultGrid. Each is labelled by column and row, so index 4 is labelled "y
// G".
void WindowLayoutTest::openingTexts_data()
{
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
    // cells has nine entries, so this loop relies on kGridFields holding no more than nine names.
    for (qsizetype k = 0; k < kGridFields.size(); ++k) {
        QTest::addRow("%s %s", qPrintable(kGridFields[k]), qPrintable(cells[k]))
            << kGridFields[k] << kDefaultGrid[k];
    }
}

void WindowLayoutTest::openingTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(TextOf(name), text);
}

void WindowLayoutTest::openingWindow()
{
    TForm1 &form = Form();
    QCOMPARE(form.windowTitle(), u"Pelmora"_s);
    // The window opens at a fixed place and size, neither minimized nor maximized, with no size
    // limits set.
    QCOMPARE(form.pos(), QPoint(394, 129));
    QCOMPARE(form.size(), QSize(497, 312));
    QVERIFY(!form.isMinimized() && !form.isMaximized());
    QCOMPARE(form.minimumSize(), QSize(0, 0));
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The window background uses the palette's Button colour.
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));

    const QList<QSize> iconSizes = form.windowIcon().availableSizes();
    // Each listed icon size must be present, and a failure prints the missing size. The
    // application icon must offer exactly the same sizes as the window icon.
    for (const int size : {16, 24, 32, 48, 64, 72, 96, 128})
        QVERIFY2(iconSizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    QCOMPARE(QApplication::windowIcon().availableSizes(), iconSizes);

    QCOMPARE(QApplication::focusWidget(), Control(u"RzNumericEditRed"_s));

    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // The five presets appear in list order. Values() holds each item's index as text. The opening
    // choice is index 0, the first preset, and the calculator must already hold its chromaticity.
    QCOMPARE(items, QStringList({u"D65"_s, u"D93"_s, u"D55"_s, u"D73"_s, u"D85"_s}));
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->Values(), QStringList({u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    QVERIFY(list->isEditable());
    QCOMPARE(list->maxVisibleItems(), 8);

    const pelmora::Chromaticity d65 = pelmora::WhitePointOf(pelmora::WhitePointPresets[0]);
    QCOMPARE(form.Calculator().WhitePoint.X, d65.X);
    QCOMPARE(form.Calculator().WhitePoint.Y, d65.Y);

    for (const QString &name :
         {u"RzNumericEditRed"_s, u"RzNumericEditGreen"_s, u"RzNumericEditBlue"_s}) {
        auto *field = Control<NumericEdit>(name);
        // Each wavelength field has a tooltip with a common prefix; the red field's tooltip is
        // checked in full.
        QVERIFY(!field->toolTip().isEmpty());
        QVERIFY(field->toolTip().startsWith(u"输入"_s));
    }
    QCOMPARE(Control<NumericEdit>(u"RzNumericEditRed"_s)->toolTip(), u"输入红光波长"_s);

    // Every control carries a name for a screen reader.
    auto *group = Control(u"GroupBox1"_s);
    QVERIFY(!group->accessibleName().isEmpty());
    for (QWidget *control : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));

    // Neither button is default or auto-default, which is why Enter in a field presses no button,
    // as WindowKeysTest checks.
    for (const QString &name : {u"BtnCalCulate"_s, u"BtnQuit"_s}) {
        auto *button = Control<QPushButton>(name);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

// follows, a size of -1 by -1, marks a label whose size is not checked. QRect keeps that size, so
// controlGeometry can recognise it. Grid field k sits at column k % 3 and row k / 3, so field 4 is
// at (48 + 64, 200 + 24) = (112, 224).
void WindowLayoutTest::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    // Labels size themselves to their captions: only their place is fixed.
    QTest::addColumn<QRect>("geometry");

    const auto row = [](const QString &name, const char *className, QRect geometry) {
        QTest::newRow(qPrintable(name)) << name << QString::fromLatin1(className) << geometry;
    };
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
    for (int k = 0; k < 9; ++k)
        row(kGridFields[k], "QLineEdit", QRect(48 + 64 * (k % 3), 200 + 24 * (k / 3), 65, 21));
    row(u"Label7"_s, "QLabel", QRect(QPoint(24, 160), follows));
    row(u"RzLine5"_s, "pelmora::LineRule", QRect(16, 184, 241, 20));
    row(u"RzLine6"_s, "pelmora::LineRule", QRect(32, 168, 20, 129));
    row(u"Label8"_s, "QLabel", QRect(QPoint(72, 176), follows));
    row(u"Label9"_s, "QLabel", QRect(QPoint(136, 176), follows));
    row(u"Label10"_s, "QLabel", QRect(QPoint(200, 176), follows));
    row(u"Label11"_s, "QLabel", QRect(QPoint(24, 200), follows));
    row(u"Label12"_s, "QLabel", QRect(QPoint(24, 224), follows));
    row(u"Label13"_s, "QLabel", QRect(QPoint(24, 248), follows));
}

// Each row first checks the group box that holds every control: it sits at (8, 8) in the window,
// measures 481 by 297, has no title and takes no focus.
void WindowLayoutTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);

    auto *group = Control<QGroupBox>(u"GroupBox1"_s);
    QCOMPARE(group->mapTo(&Form(), QPoint(0, 0)), QPoint(8, 8));
    QCOMPARE(group->size(), QSize(481, 297));
    QVERIFY(group->title().isEmpty());
    QCOMPARE(group->focusPolicy(), Qt::NoFocus);

    QWidget *control = Control(name);
    QVERIFY(control);
    // The class is compared by its meta-object name, so a subclass of the expected class fails the
    // row.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->parentWidget(), group);
    // The expected positions are in group-box coordinates, which holds because each control's
    // parent is the group box.
    QCOMPARE(control->pos(), geometry.topLeft());
    if (geometry.size() != QSize(-1, -1))
        QCOMPARE(control->size(), geometry.size());
}

void WindowLayoutTest::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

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

void WindowLayoutTest::fonts()
{
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    // Form1 is the window itself rather than a child control, so it is not looked up by name.
    QWidget *widget = name == u"Form1"_s ? &Form() : Control(name);
    const QFont font = widget->font();
    QCOMPARE(font.family(), u"MS Sans Serif"_s);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    // The family is substituted by one that has the Chinese glyphs.
    QCOMPARE(QFontInfo(font).family(), u"WenQuanYi Micro Hei"_s);

    // Only labels and buttons supply text; for any other widget the text stays empty and the glyph
    // loop checks nothing. Each character is taken as a full code point and must be in the font,
    // and a failure reports the missing one in hex.
    QString text;
    if (auto *label = qobject_cast<QLabel *>(widget))
        text = label->text();
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        text = button->text();
    const QFontMetrics metrics(font);
    for (const char32_t character : text.toUcs4())
        QVERIFY2(metrics.inFontUcs4(character), qPrintable(QString::number(character, 16)));
}

// Adding and then removing an application font makes Qt rebuild its font database. The requested
// family must still resolve to the same substitute afterwards. The test is skipped when the font
// file is absent.
void WindowLayoutTest::fontFamilyOutlastsARefilledDatabase()
{
    // Removing an application font fills Qt's font database again from nothing.
    const QString file = u"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"_s;
    if (!QFile::exists(file))
        QSKIP("fonts-wqy-microhei is not installed here");
    const int id = QFontDatabase::addApplicationFont(file);
    QVERIFY(id >= 0);
    QVERIFY(QFontDatabase::removeApplicationFont(id));

    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(12);
    QCOMPARE(QFontInfo(font).family(), u"WenQuanYi Micro Hei"_s);
}

// Each caption ends in blanks. The blanks must add width, and the label must be at least as wide
// and as tall as the caption with its blanks needs. Labels take no focus.
void WindowLayoutTest::labelsFitTheirCaptions()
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
    for (const auto &[name, caption] : captions) {
        auto *label = Control<QLabel>(name);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        const QFontMetrics metrics(label->font());
        const int withBlanks = metrics.horizontalAdvance(caption);
        QVERIFY2(withBlanks > metrics.horizontalAdvance(caption.trimmed()), qPrintable(name));
        QVERIFY2(label->width() >= withBlanks, qPrintable(name));
        QVERIFY2(label->height() >= metrics.height(), qPrintable(name));
    }
}

// Each expected segment runs from 10 pixels in at the rule's top left to 10 pixels in at its
// bottom right. So RzLine1, at (16, 72) and 449 by 20, gives (26, 82) to (16 + 449 - 10, 72 + 20 -
// 10) = (455, 82). The 20-wide RzLine6 gives a vertical line.
void WindowLayoutTest::lineRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lineWidth");
    // In group-box coordinates.
    QTest::addColumn<QLine>("line");

    QTest::newRow("RzLine1") << u"RzLine1"_s << 1 << QLine(26, 82, 455, 82);
    QTest::newRow("RzLine2") << u"RzLine2"_s << 1 << QLine(26, 114, 455, 114);
    QTest::newRow("RzLine3") << u"RzLine3"_s << 1 << QLine(26, 146, 455, 146);
    QTest::newRow("RzLine4, thick") << u"RzLine4"_s << 2 << QLine(26, 42, 455, 42);
    QTest::newRow("RzLine5") << u"RzLine5"_s << 1 << QLine(26, 194, 247, 194);
    QTest::newRow("RzLine6, vertical") << u"RzLine6"_s << 1 << QLine(42, 178, 42, 287);
}

void WindowLayoutTest::lineRules()
{
    QFETCH(QString, name);
    QFETCH(int, lineWidth);
    QFETCH(QLine, line);

    auto *rule = Control<LineRule>(name);
    QCOMPARE(rule->LineWidth(), lineWidth);
    // Segment() is in the rule's own coordinates; shifting it by the rule's position gives
    // group-box coordinates.
    QCOMPARE(rule->Segment().translated(rule->pos()), line);
    // The rule lets mouse events pass through to whatever lies under it.
    QVERIFY(rule->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Painted where it belongs: dark at the middle of the line, background a few pixels off.
    auto *group = Control<QGroupBox>(u"GroupBox1"_s);
    // The whole group box is grabbed so the rule is seen as painted among its siblings. The point
    // beside the line lies 4 pixels across it, up from a horizontal line and right of a vertical
    // one, so even the 2-pixel RzLine4 leaves it uncovered.
    const QImage image = group->grab().toImage();
    const QPoint middle = line.center();
    const QPoint beside = line.dy() == 0 ? middle + QPoint(0, -4) : middle + QPoint(4, 0);
    const QColor ink = rule->palette().color(QPalette::WindowText);
    QCOMPARE(image.pixelColor(middle), ink);
    QVERIFY(image.pixelColor(beside) != ink);

    // The two points follow the box's size.
    const QSize designed = rule->size();
    // At 100 by 40 the segment becomes the diagonal from (10, 10) to (100 - 10, 40 - 10) = (90,
    // 30). Restoring the designed size must give back the original line.
    rule->resize(100, 40);
    QCOMPARE(rule->Segment(), QLine(10, 10, 90, 30));
    rule->resize(designed);
    QCOMPARE(rule->Segment().translated(rule->pos()), line);
}

// Names combine a group caption with a colour. For grid fields they combine the group caption,
// column k % 3 and row k / 3, so field 5 gets column B and row y.
void WindowLayoutTest::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");

    const QStringList colours = {u"红"_s, u"绿"_s, u"蓝"_s};
    const QStringList wavelengths = {u"RzNumericEditRed"_s, u"RzNumericEditGreen"_s,
                                     u"RzNumericEditBlue"_s};
    const QStringList ratios = {u"EditRed"_s, u"EditGreen"_s, u"EditBlue"_s};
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
    for (int k = 0; k < 9; ++k) {
        QTest::newRow(qPrintable(kGridFields[k]))
            << kGridFields[k] << u"三基色色品坐标 %1 %2"_s.arg(columns[k % 3], rows[k / 3]);
    }
    // The label's accessible name is its caption with the trailing punctuation and blanks dropped.
    QTest::newRow("Label1, its caption without blanks") << u"Label1"_s << u"激光三基色波长"_s;
    QTest::newRow("Label10") << u"Label10"_s << u"B"_s;
}

void WindowLayoutTest::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);

    // The widget must have an accessibility interface, and its accessibleName property must match
    // the expected name.
    QWidget *control = Control(name);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(control->accessibleName(), accessibleName);
    if (qobject_cast<QComboBox *>(control)) {
        // A screen reader on Linux reads a list's text as its name and takes what it is for
        // from the label that names it.
        QAccessibleInterface *label = QAccessible::queryAccessibleInterface(Control(u"Label3"_s));
        bool labelled = false;
        // Any Label relation that points at Label3 is enough. The loop compares the underlying
        // objects, not the interface pointers.
        for (const auto &[other, relation] : accessible->relations(QAccessible::Label))
            labelled = labelled || other->object() == label->object();
        QVERIFY(labelled);
    } else {
        // For every other control, the accessibility interface must report the same name as the
        // property.
        QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    }
}

// The group box's far corner sits at (8 + 481, 8 + 297) = (489, 305) in the viewport. So a width
// of 400 brings the horizontal bar, and a height of 200 the vertical one.
void WindowLayoutTest::resizeMovesNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("horizontalBar");
    QTest::addColumn<bool>("verticalBar");

    QTest::newRow("designed size") << QSize(497, 312) << false << false;
    QTest::newRow("larger") << QSize(800, 600) << false << false;
    QTest::newRow("narrower than the group box") << QSize(400, 340) << true << false;
    QTest::newRow("lower than the group box") << QSize(520, 200) << false << true;
    QTest::newRow("smaller both ways") << QSize(300, 200) << true << true;
}

void WindowLayoutTest::resizeMovesNothing()
{
    QFETCH(QSize, size);
    QFETCH(bool, horizontalBar);
    QFETCH(bool, verticalBar);

    TForm1 &form = Form();
    form.resize(size);
    // QTRY waits on the event loop, because the resize and the scroll bars' showing reach the
    // widgets through it.
    QTRY_COMPARE(form.size(), size);
    auto *area = Control<QScrollArea>(u"ClientArea"_s);
    QCOMPARE(area->focusPolicy(), Qt::NoFocus);
    QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), horizontalBar);
    QTRY_COMPARE(area->verticalScrollBar()->isVisible(), verticalBar);

    // Whatever the window size, the group box keeps its size and its place in the scroll area's
    // viewport, and the Quit button keeps its geometry.
    auto *group = Control<QGroupBox>(u"GroupBox1"_s);
    QCOMPARE(group->size(), QSize(481, 297));
    QCOMPARE(group->mapTo(area->viewport(), QPoint(0, 0)), QPoint(8, 8));
    QCOMPARE(Control(u"BtnQuit"_s)->geometry(), QRect(384, 240, 65, 33));
}

} // namespace pelmora

PELMORA_TEST_MAIN(pelmora::WindowLayoutTest)
#include "WindowLayoutTest.moc"
