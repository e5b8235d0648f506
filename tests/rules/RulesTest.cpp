/*
 * Checks, row by row, the rules the window relies on, with no widget: number text, the window
 * title, error-box text, a rule line's ends, typed-prefix lookup, a font choice, editing chords
 * and window centring. Each *_data slot declares named columns and adds rows. QtTest then calls
 * the slot of the same name once per row, where QFETCH takes the columns by name and type and
 * QCOMPARE checks the rule's result. QTEST_GUILESS_MAIN runs the slots under a core application
 * only, and the moc include supplies what Q_OBJECT needs in a .cpp file.
 */
#include "ApplicationTitle.h"
#include "ChineseFontFamily.h"
#include "EditingChord.h"
#include "ErrorBoxText.h"
#include "FormatResult.h"
#include "ItemLookup.h"
#include "LineRuleGeometry.h"
#include "ScreenCentre.h"

#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace pelmora {

// The rules behind the window, without any widget.
class RulesTest : public QObject
{
    Q_OBJECT

private slots:
    void formatResult_data();
    void formatResult();
    void applicationTitle_data();
    void applicationTitle();
    void errorBoxText_data();
    void errorBoxText();
    void lineRuleSegment_data();
    void lineRuleSegment();
    void itemLookup_data();
    void itemLookup();
    void chineseFontFamily_data();
    void chineseFontFamily();
    void editingChord_data();
    void editingChord();
    void centredFramePosition_data();
    void centredFramePosition();
};

void RulesTest::formatResult_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    constexpr double inf = std::numeric_limits<double>::infinity();
    const QChar stop = u'.';
    const QChar comma = u',';

    // The rounding keeps six decimals and at most 12 significant digits in all, working half away
    // from zero on the value's 18 significant digits. For example, 1234567.8912345 has seven
    // integer digits, so five decimals survive and a padding zero follows.
    QTest::newRow("2.5") << 2.5 << stop << u"2.500000"_s;
    QTest::newRow("two thirds rounds up") << 2.0 / 3.0 << stop << u"0.666667"_s;
    QTest::newRow("minus one third") << -1.0 / 3.0 << stop << u"-0.333333"_s;
    QTest::newRow("6e-7 rounds up to the sixth decimal") << 0.0000006 << stop << u"0.000001"_s;
    QTest::newRow("-6e-7 keeps its sign") << -0.0000006 << stop << u"-0.000001"_s;
    // A value that rounds to zero loses its sign, while -6e-7 rounds to one millionth and keeps
    // it.
    QTest::newRow("-4e-7 is an unsigned zero") << -0.0000004 << stop << u"0.000000"_s;
    QTest::newRow("5e-7 lies just below the half") << 0.0000005 << stop << u"0.000000"_s;
    QTest::newRow("zero") << 0.0 << stop << u"0.000000"_s;
    QTest::newRow("negative zero") << -0.0 << stop << u"0.000000"_s;
    QTest::newRow("z rounding residue") << -5.551115123125783e-17 << stop << u"0.000000"_s;
    QTest::newRow("smallest denormal")
        << std::numeric_limits<double>::denorm_min() << stop << u"0.000000"_s;
    // Rounding 999999.999999|6 up carries through every nine and gives a seventh integer digit.
    QTest::newRow("carry adds an integer digit") << 999999.9999996 << stop << u"1000000.000000"_s;
    QTest::newRow("12 significant digits, zeros beyond")
        << 1234567.8912345 << stop << u"1234567.891230"_s;
    QTest::newRow("12 integer digits") << 123456789012.345 << stop << u"123456789012.000000"_s;
    // The exact value is 12345.0000374999999621...; its 18-digit expansion ends in 375000.
    QTest::newRow("rounding works on the 18-digit expansion")
        << 12345.0000375 << stop << u"12345.000038"_s;
    // From 10^12 up the text has 12 significant digits in the form d.dddE12, with trailing zeros
    // cut. So 1234567890123.4 keeps 123456789012 and drops the 3.
    QTest::newRow("13 integer digits are scientific")
        << 1234567890123.4 << stop << u"1.23456789012E12"_s;
    // Rounding comes before the choice of form, so 999999999999.5 becomes 10^12 and is written
    // 1E12.
    QTest::newRow("rounding up to 10^12 turns scientific") << 999999999999.5 << stop << u"1E12"_s;
    QTest::newRow("a tie rounds away from zero")
        << 1234567890125.0 << stop << u"1.23456789013E12"_s;
    QTest::newRow("a negative tie rounds away from zero")
        << -1234567890125.0 << stop << u"-1.23456789013E12"_s;
    QTest::newRow("10^15") << 1e15 << stop << u"1E15"_s;
    QTest::newRow("-2.5 x 10^13") << -2.5e13 << stop << u"-2.5E13"_s;
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << stop << u"1.79769313486E308"_s;
    // Infinities and NaN get fixed upper-case words, never digits.
    QTest::newRow("infinity") << inf << stop << u"INF"_s;
    QTest::newRow("minus infinity") << -inf << stop << u"-INF"_s;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << stop << u"NAN"_s;

    // The separator replaces only the point, and no grouping is added even for seven integer
    // digits.
    QTest::newRow("comma: 2.5") << 2.5 << comma << u"2,500000"_s;
    QTest::newRow("comma: zero") << 0.0 << comma << u"0,000000"_s;
    QTest::newRow("comma: -1/3") << -1.0 / 3.0 << comma << u"-0,333333"_s;
    QTest::newRow("comma: no grouping") << 1234567.8912345 << comma << u"1234567,891230"_s;
    QTest::newRow("comma: scientific") << -2.5e13 << comma << u"-2,5E13"_s;
}

void RulesTest::formatResult()
{
    QFETCH(double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    QCOMPARE(pelmora::FormatResult(value, separator), expected);
}

void RulesTest::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    // The title is the name after the last slash, cut before its first full stop, with the first
    // character as it is and the rest in lower case. "/opt/app.d/CALC" shows that full stops
    // before the last slash do not count.
    QTest::newRow("cut at the first full stop") << u"C:/Tools/SHADE.V2.EXE"_s << u"Shade"_s;
    QTest::newRow("the program as built") << u"/work/build/ui/pelmora"_s << u"pelmora"_s;
    QTest::newRow("first letter kept as it is") << u"/usr/bin/Pelmora"_s << u"Pelmora"_s;
    QTest::newRow("rest in lower case") << u"MyCALC.exe"_s << u"Mycalc"_s;
    QTest::newRow("full stops in the directory do not count") << u"/opt/app.d/CALC"_s << u"Calc"_s;
    QTest::newRow("letters beyond ASCII") << u"/opt/ÉCLAIR.bin"_s << u"Éclair"_s;
    QTest::newRow("name without a directory") << u"window_test"_s << u"window_test"_s;
    // A name that begins with its full stop is cut to nothing, so the title is empty.
    QTest::newRow("a name that starts with a full stop") << u"/tmp/.hidden"_s << QString();
}

void RulesTest::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(pelmora::ApplicationTitle(path), title);
}

void RulesTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");

    // One cut fits every row: a last character whose code is above the full stop's gets a full
    // stop. The full stop and the characters below it ('!', ')', ',', '-' and blank) stay as they
    // are. So '/', just above, and the full-width stop, far above, both get one, and an empty
    // message gets none.
    QTest::newRow("letter gets a full stop")
        << u"Floating point division by zero"_s << u"Floating point division by zero."_s;
    QTest::newRow("digit gets one") << u"Error 5"_s << u"Error 5."_s;
    QTest::newRow("slash, just above the full stop, gets one") << u"a/"_s << u"a/."_s;
    QTest::newRow("full stop stays") << u"Done."_s << u"Done."_s;
    QTest::newRow("exclamation mark stays") << u"Stop!"_s << u"Stop!"_s;
    QTest::newRow("parenthesis stays") << u"(x)"_s << u"(x)"_s;
    QTest::newRow("hyphen stays") << u"a -"_s << u"a -"_s;
    QTest::newRow("comma stays") << u"a,"_s << u"a,"_s;
    QTest::newRow("trailing blank stays") << u"a "_s << u"a "_s;
    QTest::newRow("empty stays empty") << QString() << QString();
    QTest::newRow("Chinese gets one") << u"范围错误"_s << u"范围错误."_s;
    QTest::newRow("full-width full stop is above too") << u"错误。"_s << u"错误。."_s;
    QTest::newRow("character beyond the BMP") << u"a 😀"_s << u"a 😀."_s;
}

void RulesTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(pelmora::ErrorBoxText(message), text);
}

void RulesTest::lineRuleSegment_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QLine>("line");

    // Every row fits one rule: the line runs from (10, 10) to (width - 10, height - 10). A box 20
    // high gives y 10 at both ends, a horizontal line; a box 20 wide gives a vertical one; a
    // square gives a diagonal.
    QTest::newRow("long horizontal rule") << QSize(449, 20) << QLine(10, 10, 439, 10);
    QTest::newRow("short horizontal rule") << QSize(241, 20) << QLine(10, 10, 231, 10);
    QTest::newRow("vertical rule") << QSize(20, 129) << QLine(10, 10, 10, 119);
    QTest::newRow("square box gives a diagonal") << QSize(60, 60) << QLine(10, 10, 50, 50);
}

void RulesTest::lineRuleSegment()
{
    QFETCH(QSize, box);
    QFETCH(QLine, line);
    QCOMPARE(pelmora::LineRuleSegment(box), line);
}

void RulesTest::itemLookup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("index");

    // The match ignores case and takes the first item, in list order, that begins with the text.
    // "d" begins all five items and gives D65 at 0. "D650" is longer than every item, and an empty
    // text finds nothing even though it begins every item.
    QTest::newRow("d finds the first of the D items") << u"d"_s << qsizetype(0);
    QTest::newRow("D9") << u"D9"_s << qsizetype(1);
    QTest::newRow("d5, case ignored") << u"d5"_s << qsizetype(2);
    QTest::newRow("d7") << u"d7"_s << qsizetype(3);
    QTest::newRow("D8") << u"D8"_s << qsizetype(4);
    QTest::newRow("a whole item") << u"D65"_s << qsizetype(0);
    QTest::newRow("longer than any item") << u"D650"_s << qsizetype(-1);
    QTest::newRow("begins no item") << u"x"_s << qsizetype(-1);
    QTest::newRow("empty text matches nothing") << QString() << qsizetype(-1);
}

void RulesTest::itemLookup()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, index);
    // The order of these items fixes the indices that the rows expect.
    const QStringList items = {u"D65"_s, u"D93"_s, u"D55"_s, u"D73"_s, u"D85"_s};
    QCOMPARE(pelmora::FindItemStartingWith(items, text), index);
}

void RulesTest::chineseFontFamily_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("family");

    const QString wenQuanYi = u"WenQuanYi Micro Hei"_s;
    const QString noto = u"Noto Sans CJK SC"_s;
    // WenQuanYi Micro Hei wins even when it is listed after Noto, so the preference is fixed and
    // does not follow the installed order. Names must match whole, so a Japanese Noto family or
    // the Mono WenQuanYi gives an empty family.
    QTest::newRow("both: WenQuanYi first")
        << QStringList({u"DejaVu Sans"_s, noto, wenQuanYi}) << wenQuanYi;
    QTest::newRow("Noto alone") << QStringList({u"DejaVu Sans"_s, noto}) << noto;
    QTest::newRow("another Noto CJK family only")
        << QStringList({u"Noto Sans CJK JP"_s}) << QString();
    QTest::newRow("the monospaced WenQuanYi only")
        << QStringList({u"WenQuanYi Micro Hei Mono"_s}) << QString();
    QTest::newRow("no font at all") << QStringList() << QString();
}

void RulesTest::chineseFontFamily()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, family);
    QCOMPARE(pelmora::ChineseFontFamily(installed), family);
}

void RulesTest::editingChord_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("command");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // Control, alone or with Shift, makes a command. Adding Alt, Meta, AltGr or the keypad flag
    // makes it typing instead. The text counts too: the right-to-left mark is not a command even
    // under Ctrl+Shift, while a control character in the text still is.
    QTest::newRow("Ctrl+V") << ctrl << u"v"_s << true;
    QTest::newRow("Ctrl+V as X reports it") << ctrl << u"\x16"_s << true;
    QTest::newRow("Ctrl+Shift+Z") << (ctrl | shift) << u"Z"_s << true;
    QTest::newRow("a plain letter") << Qt::KeyboardModifiers() << u"a"_s << false;
    QTest::newRow("Shift+A") << shift << u"A"_s << false;
    QTest::newRow("Super+A") << Qt::KeyboardModifiers(Qt::MetaModifier) << u"a"_s << false;
    QTest::newRow("Alt+A") << Qt::KeyboardModifiers(Qt::AltModifier) << u"a"_s << false;
    QTest::newRow("Ctrl+Alt, as AltGr on some systems")
        << (ctrl | Qt::AltModifier) << u"."_s << false;
    QTest::newRow("AltGr") << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << u"-"_s << false;
    QTest::newRow("Ctrl+Super") << (ctrl | Qt::MetaModifier) << u"a"_s << false;
    QTest::newRow("Ctrl on the keypad types its digit")
        << (ctrl | Qt::KeypadModifier) << u"5"_s << false;
    QTest::newRow("a right-to-left mark typed with Ctrl+Shift")
        << (ctrl | shift) << u"\u200f"_s << false;
}

void RulesTest::editingChord()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, command);
    QCOMPARE(pelmora::IsEditingChord(modifiers, text), command);
}

void RulesTest::centredFramePosition_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("corner");

    // With no frame, x is (1280 - 330) / 2 = 475 and y is (1024 - 84) / 2 = 470. The margins grow
    // the outer size to 332 by 105, which gives (1280 - 332) / 2 = 474 and (1024 - 105) / 2 =
    // 459.5, taken as 459. The point returned is the frame's outer corner.
    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("no frame") << screen << QSize(330, 84) << QMargins() << QPoint(475, 470);
    QTest::newRow("a title bar and borders")
        << screen << QSize(330, 84) << QMargins(1, 20, 1, 1) << QPoint(474, 459);
    // An odd outer size leaves a half, 474.5 and 469.5, and both round down.
    QTest::newRow("odd outer size") << screen << QSize(331, 85) << QMargins() << QPoint(474, 469);
    // The area's own origin is added: 64 + (1216 - 204) / 2 = 570 and (1000 - 124) / 2 = 438. A
    // window larger than the area gets a negative corner, (400 - 600) / 2 = -100, with no
    // clamping.
    QTest::newRow("an available area off the origin, beside a panel")
        << QRect(64, 0, 1216, 1000) << QSize(200, 100) << QMargins(2, 22, 2, 2) << QPoint(570, 438);
    QTest::newRow("larger than the area")
        << QRect(0, 0, 400, 300) << QSize(600, 400) << QMargins() << QPoint(-100, -50);
}

void RulesTest::centredFramePosition()
{
    QFETCH(QRect, available);
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, corner);

    const QPoint placed = pelmora::CentredFramePosition(available, client, frame);
    QCOMPARE(placed, corner);
    // The frame's centre is the area's, as QRect reckons centres.
    const QRect outer(placed, client.grownBy(frame));
    // QRect's center() takes right as left + width - 1 and halves it with integer division, so an
    // odd size can leave the two centres one pixel apart. The check allows that one pixel.
    QVERIFY((outer.center() - available.center()).manhattanLength() <= 1);
}

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::RulesTest)
#include "RulesTest.moc"
