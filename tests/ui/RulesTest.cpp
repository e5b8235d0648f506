/*
 * Data-driven Qt tests of the window's rules, run with no widget. Each test slot is paired with a
 * _data slot that adds columns and named rows, and the test fetches one row at a time and compares
 * the rule's result with that row's expected value. The rules covered are: the title taken from a
 * program path, the segment a line rule draws in its box, prefix lookup in a list of items, the
 * choice of a Chinese font family, which modifier-and-text pairs count as editing commands, and
 * where a framed window is placed to be centred.
 */
#include "ui/rules/ApplicationTitle.h"
#include "ui/rules/ChineseFontFamily.h"
#include "ui/rules/EditingChord.h"
#include "ui/rules/ItemLookup.h"
#include "ui/rules/LineRuleGeometry.h"
#include "ui/rules/ScreenCentre.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace pelmora {

// The window's own rules, without any widget.
class RulesTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls each slot's _data partner first and then runs the slot once per row it added.
    void applicationTitle_data();
    void applicationTitle();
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

void RulesTest::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    // The file name is cut at its first full stop, so SHADE.V2.EXE keeps SHADE, which becomes
    // Shade: the first letter is kept as it is and the rest is lowered.
    QTest::newRow("cut at the first full stop") << u"C:/Tools/SHADE.V2.EXE"_s << u"Shade"_s;
    QTest::newRow("the program as built") << u"/work/build/ui/pelmora"_s << u"pelmora"_s;
    QTest::newRow("first letter kept as it is") << u"/usr/bin/Pelmora"_s << u"Pelmora"_s;
    QTest::newRow("rest in lower case") << u"MyCALC.exe"_s << u"Mycalc"_s;
    QTest::newRow("full stops in the directory do not count") << u"/opt/app.d/CALC"_s << u"Calc"_s;
    QTest::newRow("letters beyond ASCII") << u"/opt/ÉCLAIR.bin"_s << u"Éclair"_s;
    QTest::newRow("name without a directory") << u"window_test"_s << u"window_test"_s;
    // Cutting .hidden at its first full stop leaves nothing before it, so the expected title is
    // empty.
    QTest::newRow("a name that starts with a full stop") << u"/tmp/.hidden"_s << QString();
}

void RulesTest::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(pelmora::ApplicationTitle(path), title);
}

void RulesTest::lineRuleSegment_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QLine>("line");

    // In every row the ends lie 10 pixels in from the box's corners: 449 − 10 = 439 and 129 − 10 =
    // 119, and in the 60 by 60 square both ends move in on both axes, to (10, 10) and (50, 50),
    // which makes the diagonal.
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

    // The items are set in itemLookup as D65, D93, D55, D73, D85. A prefix that several items
    // share, such as d, gives the lowest index, and case is ignored.
    QTest::newRow("d finds the first of the D items") << u"d"_s << qsizetype(0);
    QTest::newRow("D9") << u"D9"_s << qsizetype(1);
    QTest::newRow("d5, case ignored") << u"d5"_s << qsizetype(2);
    QTest::newRow("d7") << u"d7"_s << qsizetype(3);
    QTest::newRow("D8") << u"D8"_s << qsizetype(4);
    QTest::newRow("a whole item") << u"D65"_s << qsizetype(0);
    // A text longer than every item can be a prefix of none, so the result is -1, as it is for
    // text that begins no item and for empty text.
    QTest::newRow("longer than any item") << u"D650"_s << qsizetype(-1);
    QTest::newRow("begins no item") << u"x"_s << qsizetype(-1);
    QTest::newRow("empty text matches nothing") << QString() << qsizetype(-1);
}

void RulesTest::itemLookup()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, index);
    // The expected indices are positions in this list, so its order must stay as it is.
    const QStringList items = {u"D65"_s, u"D93"_s, u"D55"_s, u"D73"_s, u"D85"_s};
    QCOMPARE(pelmora::FindItemStartingWith(items, text), index);
}

void RulesTest::chineseFontFamily_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("family");

    // Only these two exact family names are picked, WenQuanYi Micro Hei ahead of Noto Sans CJK SC
    // whatever their order in the installed list. Near names such as the JP or Mono families give
    // an empty family.
    const QString wenQuanYi = u"WenQuanYi Micro Hei"_s;
    const QString noto = u"Noto Sans CJK SC"_s;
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

    // In these rows a chord needs Control, alone or with Shift. Adding Alt, Meta or the keypad
    // flag makes the key typing, and so does a right-to-left mark as the text, while the control
    // character that X reports for Ctrl+V still counts.
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("Ctrl+V") << ctrl << u"v"_s << true;
    QTest::newRow("Ctrl+V as X reports it") << ctrl << u"\x16"_s << true;
    QTest::newRow("Ctrl+Shift+Z") << (ctrl | shift) << u"Z"_s << true;
    QTest::newRow("a plain letter") << Qt::KeyboardModifiers() << u"a"_s << false;
    QTest::newRow("Shift+A") << shift << u"A"_s << false;
    QTest::newRow("Super+A") << Qt::KeyboardModifiers(Qt::MetaModifier) << u"a"_s << false;
    QTest::newRow("Alt+A") << Qt::KeyboardModifiers(Qt::AltModifier) << u"a"_s << false;
    // Some systems report AltGr as Ctrl+Alt, so this pair is read as typing and the full stop it
    // produces is not taken as a command.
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

    // The expected corner is the outer frame's top-left. With no frame: (1280 − 330) / 2 = 475 and
    // (1024 − 84) / 2 = 470. Margins of 1, 20, 1, 1 make the outer size 332 by 105, giving 474 and
    // 459.5, which comes out as 459.
    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("no frame") << screen << QSize(330, 84) << QMargins() << QPoint(475, 470);
    QTest::newRow("a title bar and borders")
        << screen << QSize(330, 84) << QMargins(1, 20, 1, 1) << QPoint(474, 459);
    // An odd outer size leaves a half pixel: (1280 − 331) / 2 = 474.5 and (1024 − 85) / 2 = 469.5
    // come out as 474 and 469.
    QTest::newRow("odd outer size") << screen << QSize(331, 85) << QMargins() << QPoint(474, 469);
    // The area's offset is added: the outer size is 204 by 124, so 64 + (1216 − 204) / 2 = 570 and
    // (1000 − 124) / 2 = 438.
    QTest::newRow("an available area off the origin, beside a panel")
        << QRect(64, 0, 1216, 1000) << QSize(200, 100) << QMargins(2, 22, 2, 2) << QPoint(570, 438);
    // A frame bigger than the area is not clamped; it hangs over by the same amount on each side,
    // at (400 − 600) / 2 = −100 and (300 − 400) / 2 = −50.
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
    // QRect takes a centre as (left + right) / 2 with right = left + width − 1. For the odd row
    // the frame spans 474 to 804 and the area 0 to 1279, both centred at 639, and the tolerance of
    // 1 allows for integer halving.
    QVERIFY((outer.center() - available.center()).manhattanLength() <= 1);
}

} // namespace pelmora

// Only a QCoreApplication is made, which is enough because these rules need no widget.
QTEST_GUILESS_MAIN(pelmora::RulesTest)
#include "RulesTest.moc"
