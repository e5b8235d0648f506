#include "tests/cli/CalcProgram.h"

#include "calc/SpectralTables.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

const QStringList kDefaultGrid = {u"0.714032"_s, u"0.170237"_s, u"0.148337"_s,
                                  u"0.285929"_s, u"0.796519"_s, u"0.025247"_s,
                                  u"0.000039"_s, u"0.033244"_s, u"0.826416"_s};
const QStringList kGridColumns = {u"x_r"_s, u"x_g"_s, u"x_b"_s, u"y_r"_s, u"y_g"_s,
                                  u"y_b"_s, u"z_r"_s, u"z_g"_s, u"z_b"_s};
const QStringList kRatioColumns = {u"ratio_r"_s, u"ratio_g"_s, u"ratio_b"_s};

QStringList Cells(const QHash<QString, QString> &record, const QStringList &columns)
{
    QStringList cells;
    for (const QString &column : columns)
        cells << record.value(column, u"<missing>"_s);
    return cells;
}

// Where each blank-separated cell of a text line ends.
QList<qsizetype> CellEnds(const QString &line)
{
    QList<qsizetype> ends;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u' ' && (i + 1 == line.size() || line[i + 1] == u' '))
            ends << i + 1;
    }
    return ends;
}

// Terminal columns of a line: CJK ideographs and punctuation, kana and full-width forms
// take two.
int Columns(const QString &line)
{
    int columns = 0;
    for (const char32_t c : line.toUcs4()) {
        const bool wide = (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
                          (c >= 0xFF01 && c <= 0xFF60);
        columns += wide ? 2 : 1;
    }
    return columns;
}

// The lines of a help text wider than 80 columns.
QStringList WideLines(const QByteArray &help)
{
    QStringList wide;
    for (const QString &line : QString::fromUtf8(help).split(u'\n')) {
        if (Columns(line) > 80)
            wide << line;
    }
    return wide;
}

// The one CSV row of a single calculation.
QHash<QString, QString> CsvOf(const QStringList &arguments)
{
    const CalcRun run = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
    const QStringList lines = run.OutLines();
    if (run.exitCode != 0 || lines.size() != 2)
        return {};
    return CsvRecord(lines[0], lines[1]);
}

} // namespace

class CalcProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void usageErrors_data();
    void usageErrors();
    void wavelengthSpellings_data();
    void wavelengthSpellings();
    void calculationErrors_data();
    void calculationErrors();
    void windowExampleRows_data();
    void windowExampleRows();
    void textReport();
    void whiteAsChromaticity_data();
    void whiteAsChromaticity();
    void lenientArguments_data();
    void lenientArguments();
    void opticalPowers();
    void json();
    void gamutCoverage();
    void sweepRows();
    void sweepFormats_data();
    void sweepFormats();
    void progressBarOnlyOnATerminal_data();
    void progressBarOnlyOnATerminal();
    void progressBarNeverWhereRowsShow_data();
    void progressBarNeverWhereRowsShow();
    void progressBarWipedWhenASignalEnds_data();
    void progressBarWipedWhenASignalEnds();
    void closedPipeEndsQuietly();
    void writeErrorFails_data();
    void writeErrorFails();
    void helpAndVersion();
    void chineseLocale();
    void decimalCommaInTextOnly();
};

void CalcProgramTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const auto row = [](const char *tag, const QString &line, const QString &message) {
        QTest::newRow(tag) << line.split(u' ', Qt::SkipEmptyParts) << message;
    };
    row("red above its range", u"900 532 457"_s,
        u"RED '900': out of range; accepted: a whole number from 581 to 829"_s);
    row("red at the window's refused bound", u"580 532 457"_s,
        u"RED '580': out of range; accepted: a whole number from 581 to 829"_s);
    row("green not a whole number", u"635 53x 457"_s,
        u"GREEN '53x': not a whole number; accepted: a whole number from 501 to 579"_s);
    row("blue with decimals", u"635 532 457.5"_s,
        u"BLUE '457.5': not a whole number; accepted: a whole number from 381 to 499"_s);
    row("red 2^32 + 635, not 635", u"4294967931 532 457"_s,
        u"RED '4294967931': out of range; accepted: a whole number from 581 to 829"_s);
    row("blue far out", u"635 532 99999999999999"_s,
        u"BLUE '99999999999999': out of range; accepted: a whole number from 381 to 499"_s);
    // A whole number is ASCII digits after an optional sign: no blanks inside, no other
    // digits (blanks around it are left out).
    const QString accepted581 = u"; accepted: a whole number from 581 to 829"_s;
    for (const QString &red : {u"63 5"_s, u"\uff16\uff13\uff15"_s, u"+"_s, u"0x27b"_s}) {
        QTest::addRow("red '%s'", qPrintable(red))
            << QStringList{red, u"532"_s, u"457"_s}
            << u"RED '"_s + red + u"': not a whole number"_s + accepted581;
    }
    row("no arguments", QString(), u"RED missing; accepted: RED GREEN BLUE (see --help)"_s);
    row("blue missing", u"635 532"_s, u"BLUE missing; accepted: RED GREEN BLUE (see --help)"_s);
    row("extra argument", u"635 532 457 12"_s,
        u"extra argument '12'; accepted: RED GREEN BLUE (see --help)"_s);
    row("negative red", u"-600 532 457"_s,
        u"RED '-600': out of range; accepted: a whole number from 581 to 829"_s);
    row("negative blue after the options", u"--format csv 635 532 -457"_s,
        u"BLUE '-457': out of range; accepted: a whole number from 381 to 499"_s);
    row("range without --sweep", u"600-610 532 457"_s,
        u"RED '600-610': a range, only with --sweep; accepted: a whole number from 581 to 829"_s);
    const QString options = u"accepted: -h/--help, -v/--version, --white, --lumens, --format, "
                            u"--sweep, --plot, --size (see --help)"_s;
    row("unknown option", u"635 532 457 --frobnicate"_s,
        u"--frobnicate: unknown option; "_s + options);
    row("Qt's help of its own options", u"--help-all"_s,
        u"--help-all: unknown option; "_s + options);
    row("unknown short option", u"-x 635 532 457"_s, u"-x: unknown option; "_s + options);
    row("short option written long", u"635 532 457 --h"_s, u"--h: unknown option; "_s + options);
    row("option without its value", u"635 532 457 --white"_s,
        u"--white: value missing; accepted: --white NAME|X,Y (see --help)"_s);
    row("switch with a value", u"635 532 457 --sweep=yes"_s,
        u"--sweep: takes no value; accepted: --sweep alone"_s);
    row("unknown format", u"635 532 457 --format xml"_s,
        u"--format 'xml': unknown format; accepted: text, csv or json"_s);
    const QString whites = u"accepted: D65, D93, D55, D73, D85, D50, DCI, E, or x,y with x > 0, "
                           u"y > 0 and x + y < 1"_s;
    row("unknown white", u"635 532 457 --white D40"_s,
        u"--white 'D40': not a preset nor x,y; "_s + whites);
    row("white with one coordinate", u"635 532 457 --white 0.3"_s,
        u"--white '0.3': not a preset nor x,y; "_s + whites);
    row("white coordinates not numbers", u"635 532 457 --white 0.3,y"_s,
        u"--white '0.3,y': x and y must be numbers; "_s + whites);
    row("white on the line x + y = 1", u"635 532 457 --white 0.6,0.4"_s,
        u"--white '0.6,0.4': not a chromaticity; "_s + whites);
    row("white with x zero", u"635 532 457 --white 0,0.3"_s,
        u"--white '0,0.3': not a chromaticity; "_s + whites);
    row("all whites without a sweep", u"635 532 457 --white all"_s,
        u"--white 'all': needs --sweep; "_s + whites);
    row("all whites in capitals without a sweep", u"635 532 457 --white ALL"_s,
        u"--white 'ALL': needs --sweep; "_s + whites);
    row("unknown white in a sweep", u"--sweep 635 532 457 --white D40"_s,
        u"--white 'D40': not a preset nor x,y; accepted: D65, D93, D55, D73, D85, D50, DCI, E, "
        u"all, or x,y with x > 0, y > 0 and x + y < 1"_s);
    const QString redRange = u"accepted: FIRST-LAST or one wavelength, each a whole number from "
                             u"581 to 829, FIRST not above LAST"_s;
    row("range backwards", u"--sweep 600-590 501-579 381-499"_s,
        u"RED '600-590': malformed range: FIRST is above LAST; "_s + redRange);
    row("range with a letter", u"--sweep 6x0-610 501-579 381-499"_s,
        u"RED '6x0-610': malformed range: FIRST not a whole number; "_s + redRange);
    row("range of three", u"--sweep 600-610-620 501-579 381-499"_s,
        u"RED '600-610-620': malformed range: LAST not a whole number; "_s + redRange);
    row("range from a negative wavelength", u"--sweep -600-610 501-579 381-499"_s,
        u"RED '-600-610': out of range; "_s + redRange);
    row("range beyond the accepted", u"--sweep 581-829 501-580 381-499"_s,
        u"GREEN '501-580': out of range; accepted: FIRST-LAST or one wavelength, each a whole "
        u"number from 501 to 579, FIRST not above LAST"_s);
    row("range without its end", u"--sweep 581-829 501-579 381-"_s,
        u"BLUE '381-': malformed range: LAST missing; accepted: FIRST-LAST or one wavelength, each "
        u"a "
        u"whole number from 381 to 499, FIRST not above LAST"_s);
    row("sweep missing a range", u"--sweep 581-829 501-579"_s,
        u"BLUE missing; accepted: RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2 (see --help)"_s);
    row("lumens not a number", u"635 532 457 --lumens bright"_s,
        u"--lumens 'bright': not a number; accepted: a luminous flux in lumens, above 0"_s);
    row("lumens negative", u"635 532 457 --lumens=-5"_s,
        u"--lumens '-5': not above 0; accepted: a luminous flux in lumens, above 0"_s);
    row("lumens negative, apart", u"635 532 457 --lumens -5"_s,
        u"--lumens '-5': not above 0; accepted: a luminous flux in lumens, above 0"_s);
    row("lumens whose watts overflow", u"635 532 457 --lumens 1e308"_s,
        u"--lumens '1e308': too large: the watts overflow; accepted: a luminous flux in lumens, "
        u"above 0, small enough for finite watts"_s);
    row("lumens with a sweep", u"--sweep 635 532 457 --lumens 10"_s,
        u"--lumens: not with --sweep; accepted: one calculation"_s);
    row("plot of an unknown kind", u"635 532 457 --plot out.jpg"_s,
        u"--plot 'out.jpg': unknown picture format; accepted: a file name ending in .svg or "
        u".png"_s);
    row("plot with a sweep", u"--sweep 635 532 457 --plot out.png"_s,
        u"--plot: not with --sweep; accepted: one calculation"_s);
    row("size without a plot", u"635 532 457 --size 800x600"_s,
        u"--size: only with --plot; accepted: --plot FILE --size WxH"_s);
    row("size too small", u"635 532 457 --plot out.png --size 10x10"_s,
        u"--size '10x10': out of range; accepted: WIDTHxHEIGHT in pixels, each from 100 to "
        u"10000"_s);
    row("size not a size", u"635 532 457 --plot out.png --size 800by600"_s,
        u"--size '800by600': not WIDTHxHEIGHT; accepted: WIDTHxHEIGHT in pixels, each from 100 "
        u"to 10000"_s);
}

void CalcProgramTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A plot that is refused must not leave a file behind.
    QDir::setCurrent(folder.path());
    const CalcRun run = RunCalc(arguments);
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err), u"pelmora-calc: "_s + message + u'\n');
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// Other spellings of 635 that a whole number allows: a sign, leading zeros, blanks and line
// ends around it (as a shell's $(...) may leave).
void CalcProgramTest::wavelengthSpellings_data()
{
    QTest::addColumn<QString>("red");
    for (const QString &red : {u"+635"_s, u"0635"_s, u"635\n"_s, u" 635"_s, u"635\n\n"_s})
        QTest::addRow("'%s'", qPrintable(red)) << red;
}

void CalcProgramTest::wavelengthSpellings()
{
    QFETCH(QString, red);
    const CalcRun plain = RunCalc({u"635"_s, u"532"_s, u"457"_s});
    const CalcRun spelt = RunCalc({red, u"532"_s, u"457"_s});
    QCOMPARE(spelt.exitCode, 0);
    QCOMPARE(spelt.err, QByteArray());
    QVERIFY(plain.out.contains("635"));
    QCOMPARE(spelt.out, plain.out);
}

void CalcProgramTest::calculationErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    for (const char *format : {"text", "csv", "json"}) {
        QTest::addRow("red 829, %s", format)
            << QStringList{u"829"_s, u"532"_s, u"457"_s, u"--format"_s, QString::fromLatin1(format)}
            << u"Floating point division by zero."_s;
    }
    QTest::newRow("lumens for a white outside the triangle")
        << QStringList{u"581"_s, u"579"_s, u"499"_s, u"--lumens"_s, u"100"_s}
        << u"--lumens: the white point lies outside the primaries' triangle, so no positive "
           u"powers mix it"_s;
}

void CalcProgramTest::calculationErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const CalcRun run = RunCalc(arguments);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err), u"pelmora-calc: "_s + message + u'\n');
    QCOMPARE(run.out, QByteArray());
}

void CalcProgramTest::windowExampleRows_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Digits as the window shows them; an empty list where only the ratios are known.
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QStringList>("ratios");
    QTest::addColumn<QString>("status");

    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("635 532 457 D65")
        << args("635 532 457") << kDefaultGrid
        << QStringList{u"1.820930"_s, u"1.332307"_s, u"1.000000"_s} << u"ok"_s;
    QTest::newRow("635 532 457 D93")
        << args("635 532 457 --white D93") << kDefaultGrid
        << QStringList{u"1.255002"_s, u"1.038640"_s, u"1.000000"_s} << u"ok"_s;
    QTest::newRow("635 532 457 D55")
        << args("635 532 457 --white D55") << kDefaultGrid
        << QStringList{u"2.296508"_s, u"1.561327"_s, u"1.000000"_s} << u"ok"_s;
    QTest::newRow("640 530 450") << args("640 530 450") << QStringList()
                                 << QStringList{u"2.293742"_s, u"1.444482"_s, u"1.000000"_s}
                                 << u"ok"_s;
    QTest::newRow("650 520 470") << args("650 520 470") << QStringList()
                                 << QStringList{u"3.302921"_s, u"1.158039"_s, u"1.000000"_s}
                                 << u"ok"_s;
    QTest::newRow("581 579 499, outside")
        << args("581 579 499") << QStringList()
        << QStringList{u"1.014248"_s, u"-1.000000"_s, u"0.167176"_s} << u"outside"_s;
    QTest::newRow("700 546 435") << args("700 546 435") << QStringList()
                                 << QStringList{u"54.915985"_s, u"1.284272"_s, u"1.000000"_s}
                                 << u"ok"_s;
}

void CalcProgramTest::windowExampleRows()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, grid);
    QFETCH(QStringList, ratios);
    QFETCH(QString, status);

    const QHash<QString, QString> record = CsvOf(arguments);
    QVERIFY2(!record.isEmpty(), "no CSV row");
    QVERIFY(!record.contains(u"#cells"_s));
    QCOMPARE(Cells(record, kRatioColumns), ratios);
    if (!grid.isEmpty())
        QCOMPARE(Cells(record, kGridColumns), grid);
    QCOMPARE(record.value(u"status"_s), status);
    QCOMPARE(Cells(record, {u"red"_s, u"green"_s, u"blue"_s}), arguments.mid(0, 3));
}

void CalcProgramTest::textReport()
{
    const CalcRun run = RunCalc({u"635"_s, u"532"_s, u"457"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QStringList lines = run.OutLines();
    const auto line = [&lines](const QString &label) {
        for (const QString &l : lines) {
            if (l.startsWith(label + u' '))
                return l.mid(label.size()).simplified().split(u' ');
        }
        return QStringList();
    };
    QCOMPARE(line(u"Wavelength (nm)"_s), QStringList({u"635"_s, u"532"_s, u"457"_s}));
    QCOMPARE(line(u"x"_s), kDefaultGrid.mid(0, 3));
    QCOMPARE(line(u"y"_s), kDefaultGrid.mid(3, 3));
    QCOMPARE(line(u"z"_s), kDefaultGrid.mid(6, 3));
    QCOMPARE(line(u"Power ratio"_s), QStringList({u"1.820930"_s, u"1.332307"_s, u"1.000000"_s}));
    QVERIFY(run.out.contains("White point D65: x 0.313000, y 0.329000\n"));
    QVERIFY(!run.out.contains("outside"));
    QCOMPARE(line(u"BT.2020"_s).size(), 4);

    const CalcRun outside = RunCalc({u"581"_s, u"579"_s, u"499"_s});
    QCOMPARE(outside.exitCode, 0);
    QVERIFY(outside.out.contains("The white point lies outside the primaries' triangle"));
}

void CalcProgramTest::whiteAsChromaticity_data()
{
    QTest::addColumn<QString>("white");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("whiteCell");

    QTest::newRow("D65's x,y") << u"0.313,0.329"_s << u"D65"_s << u"0.313000,0.329000"_s;
    QTest::newRow("D55's x,y, blanks after the comma")
        << u"0.3325, 0.3476"_s << u"D55"_s << u"0.332500,0.347600"_s;
    QTest::newRow("preset in lower case") << u"d93"_s << u"D93"_s << u"D93"_s;
    QTest::newRow("preset with blanks around") << u" d55 "_s << u"D55"_s << u"D55"_s;
    QTest::newRow("D50's x,y") << u"0.3457,0.3585"_s << u"D50"_s << u"0.345700,0.358500"_s;
    QTest::newRow("DCI's x,y") << u"0.314,0.351"_s << u"DCI"_s << u"0.314000,0.351000"_s;
    QTest::newRow("E's x,y") << u"0.3333333333333333,0.3333333333333333"_s << u"E"_s
                             << u"0.333333,0.333333"_s;
    QTest::newRow("x;y") << u"0.3457;0.3585"_s << u"D50"_s << u"0.345700,0.358500"_s;
    QTest::newRow("blanks around x and y")
        << u" 0.283 , 0.297 "_s << u"D93"_s << u"0.283000,0.297000"_s;
}

void CalcProgramTest::whiteAsChromaticity()
{
    QFETCH(QString, white);
    QFETCH(QString, preset);
    QFETCH(QString, whiteCell);

    const QStringList primaries = {u"650"_s, u"520"_s, u"470"_s};
    const QHash<QString, QString> given = CsvOf(primaries + QStringList{u"--white"_s, white});
    const QHash<QString, QString> named = CsvOf(primaries + QStringList{u"--white"_s, preset});
    QVERIFY(!given.isEmpty() && !named.isEmpty());
    QCOMPARE(given.value(u"white"_s), whiteCell);
    QCOMPARE(named.value(u"white"_s), preset);
    QCOMPARE(Cells(given, kRatioColumns), Cells(named, kRatioColumns));
    QVERIFY(Cells(named, kRatioColumns) != Cells(CsvOf(primaries), kRatioColumns) ||
            preset == u"D65"_s);

    // A white point elsewhere moves the ratios.
    const QHash<QString, QString> other =
        CsvOf(primaries + QStringList{u"--white"_s, u"0.35,0.30"_s});
    QVERIFY(Cells(other, kRatioColumns) != Cells(named, kRatioColumns));
}

void CalcProgramTest::lenientArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("plain");

    QTest::newRow("blanks around wavelengths") << QStringList{u" 635"_s, u"532 "_s, u" 457 "_s}
                                               << QStringList{u"635"_s, u"532"_s, u"457"_s};
    QTest::newRow("format in capitals with blanks")
        << QStringList{u"635"_s, u"532"_s, u"457"_s, u"--format"_s, u" CSV "_s}
        << QStringList{u"635"_s, u"532"_s, u"457"_s, u"--format"_s, u"csv"_s};
    QTest::newRow("format in mixed case, inline")
        << QStringList{u"635"_s, u"532"_s, u"457"_s, u"--format=Json"_s}
        << QStringList{u"635"_s, u"532"_s, u"457"_s, u"--format=json"_s};
    QTest::newRow("preset with blanks, in lower case")
        << QStringList{u"635"_s, u"532"_s, u"457"_s, u"--white"_s, u" d65 "_s}
        << QStringList{u"635"_s, u"532"_s, u"457"_s, u"--white"_s, u"D65"_s};
    QTest::newRow("all in capitals with blanks")
        << QStringList{u"--sweep"_s, u"635"_s, u"532"_s, u"457"_s, u"--white"_s, u" ALL "_s}
        << QStringList{u"--sweep"_s, u"635"_s, u"532"_s, u"457"_s, u"--white"_s, u"all"_s};
    QTest::newRow("ranges with blanks")
        << QStringList{u"--sweep"_s, u" 635 - 636 "_s, u"532- 533"_s, u" 457"_s}
        << QStringList{u"--sweep"_s, u"635-636"_s, u"532-533"_s, u"457"_s};
    QTest::newRow("lumens with blanks")
        << QStringList{u"635"_s, u"532"_s, u"457"_s, u"--lumens"_s, u" 1000 "_s}
        << QStringList{u"635"_s, u"532"_s, u"457"_s, u"--lumens"_s, u"1000"_s};
    QTest::newRow("options after the wavelengths, or before them")
        << QStringList{u"--format"_s, u"csv"_s, u"635"_s, u"532"_s, u"457"_s}
        << QStringList{u"635"_s, u"532"_s, u"457"_s, u"--format"_s, u"csv"_s};
}

void CalcProgramTest::lenientArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, plain);

    const CalcRun lenient = RunCalc(arguments);
    const CalcRun exact = RunCalc(plain);
    QCOMPARE(exact.exitCode, 0);
    QCOMPARE(QString::fromUtf8(lenient.err), QString());
    QCOMPARE(lenient.exitCode, 0);
    QCOMPARE(lenient.out, exact.out);
}

void CalcProgramTest::opticalPowers()
{
    // P_i = L r_i / (683 sum_j r_j ybar_j): the powers have the ratios' proportions and
    // make L lumens through the luminous efficiency.
    const QHash<QString, QString> record =
        CsvOf({u"635"_s, u"532"_s, u"457"_s, u"--lumens"_s, u"1000"_s});
    QVERIFY(!record.isEmpty());
    QCOMPARE(record.value(u"lumens"_s), u"1000.000000"_s);
    const pelmora::SpectralTableSet tables = pelmora::Cie1931Tables();
    const std::array<int, 3> wavelengths = {635, 532, 457};
    const QStringList powerColumns = {u"power_r_w"_s, u"power_g_w"_s, u"power_b_w"_s};
    double lumens = 0.0;
    std::array<double, 3> watts{};
    for (std::size_t i = 0; i < 3; ++i) {
        bool ok = false;
        watts[i] = record.value(powerColumns[static_cast<qsizetype>(i)]).toDouble(&ok);
        QVERIFY(ok);
        QVERIFY(watts[i] > 0.0);
        lumens += 683.0 * watts[i] * tables.YBar(wavelengths[i]);
    }
    QVERIFY2(std::abs(lumens - 1000.0) < 0.01, qPrintable(QString::number(lumens)));
    const QStringList ratios = Cells(record, kRatioColumns);
    for (std::size_t i = 0; i < 2; ++i) {
        const double ratio = ratios[static_cast<qsizetype>(i)].toDouble();
        QVERIFY2(std::abs(watts[i] / watts[2] - ratio) < 1e-5 * ratio,
                 qPrintable(ratios.join(u' ')));
    }

    // The text report shows the same watts.
    const CalcRun text = RunCalc({u"635"_s, u"532"_s, u"457"_s, u"--lumens"_s, u"1000"_s});
    QCOMPARE(text.exitCode, 0);
    const QString expected = Cells(record, powerColumns).join(u' ');
    bool found = false;
    for (const QString &line : text.OutLines()) {
        if (line.startsWith(u"Optical power (W)"_s))
            found = line.mid(17).simplified() == expected;
    }
    QVERIFY2(found, text.out.constData());
}

void CalcProgramTest::json()
{
    const CalcRun run = RunCalc({u"581"_s, u"579"_s, u"499"_s, u"--format"_s, u"json"_s,
                                 u"--lumens"_s, u"5"_s, u"--white"_s, u"D65"_s});
    // Outside the triangle there is no power budget.
    QCOMPARE(run.exitCode, 1);

    const CalcRun ok = RunCalc(
        {u"635"_s, u"532"_s, u"457"_s, u"--format"_s, u"json"_s, u"--white"_s, u"0.31,0.33"_s});
    QCOMPARE(ok.exitCode, 0);
    QJsonParseError error;
    const QJsonObject row = QJsonDocument::fromJson(ok.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(row.value(u"red"_s).toInt(), 635);
    QCOMPARE(row.value(u"blue"_s).toInt(), 457);
    QVERIFY(row.value(u"white"_s).toObject().value(u"name"_s).isNull());
    QCOMPARE(row.value(u"white"_s).toObject().value(u"x"_s).toDouble(), 0.31);
    const QJsonObject grid = row.value(u"chromaticity"_s).toObject();
    QCOMPARE(grid.value(u"x"_s).toArray().at(0).toDouble(), 0.714032);
    QCOMPARE(grid.value(u"z"_s).toArray().at(0).toDouble(), 0.000039);
    QCOMPARE(grid.value(u"y"_s).toArray().at(2).toDouble(), 0.025247);
    const QHash<QString, QString> csv =
        CsvOf({u"635"_s, u"532"_s, u"457"_s, u"--white"_s, u"0.31,0.33"_s});
    const QJsonArray ratios = row.value(u"ratios"_s).toArray();
    QCOMPARE(ratios.size(), 3);
    for (qsizetype i = 0; i < 3; ++i)
        QCOMPARE(ratios.at(i).toDouble(), csv.value(kRatioColumns[i]).toDouble());
    QCOMPARE(row.value(u"status"_s).toString(), u"ok"_s);
    const QJsonArray references =
        row.value(u"coverage"_s).toObject().value(u"references"_s).toArray();
    QCOMPARE(references.size(), 3);
    QCOMPARE(references.at(2).toObject().value(u"name"_s).toString(), u"BT.2020"_s);
    QCOMPARE(references.at(2).toObject().value(u"xy_share_pct"_s).toDouble(),
             csv.value(u"bt2020_xy_share_pct"_s).toDouble());
}

void CalcProgramTest::gamutCoverage()
{
    // BT.2020's primaries are monochromatic at 630, 532 and 467 nm.
    const QHash<QString, QString> bt2020 = CsvOf({u"630"_s, u"532"_s, u"467"_s});
    QVERIFY(!bt2020.isEmpty());
    const double share = bt2020.value(u"bt2020_xy_share_pct"_s).toDouble();
    QVERIFY2(share > 99.8 && share < 100.0, qPrintable(QString::number(share)));
    const double ratio = bt2020.value(u"bt2020_xy_area_ratio_pct"_s).toDouble();
    QVERIFY2(std::abs(ratio - 100.0) < 0.5, qPrintable(QString::number(ratio)));
    // BT.709 lies wholly inside BT.2020.
    QCOMPARE(bt2020.value(u"bt709_xy_share_pct"_s), u"100.000000"_s);
    // And the triangle covers BT.709 about 1 / 0.529 times over.
    const double ratio709 = bt2020.value(u"bt709_xy_area_ratio_pct"_s).toDouble();
    QVERIFY2(std::abs(ratio709 - 100.0 / 0.529) < 1.0, qPrintable(QString::number(ratio709)));
    const double locus = bt2020.value(u"locus_xy_share_pct"_s).toDouble();
    QVERIFY2(locus > 60.0 && locus < 70.0, qPrintable(QString::number(locus)));
    // The triangle's own area over the whole of the chromaticities.
    QVERIFY(bt2020.value(u"area_xy"_s).toDouble() > 0.2);
    QVERIFY(bt2020.value(u"area_uv"_s).toDouble() > 0.1);

    // A narrower triangle covers less of everything, in both diagrams.
    const QHash<QString, QString> narrow = CsvOf({u"600"_s, u"550"_s, u"470"_s});
    for (const QString &column : {u"bt709_xy_share_pct"_s, u"bt2020_uv_share_pct"_s,
                                  u"locus_uv_share_pct"_s, u"dcip3_xy_share_pct"_s}) {
        QVERIFY2(narrow.value(column).toDouble() < bt2020.value(column).toDouble(),
                 qPrintable(column));
    }
}

void CalcProgramTest::sweepRows()
{
    const CalcRun run = RunCalc({u"--sweep"_s, u"828-829"_s, u"531-532"_s, u"456-457"_s,
                                 u"--white"_s, u"all"_s, u"--format"_s, u"csv"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QStringList lines = run.OutLines();
    // All: the window's five presets, then the command line's own.
    const QStringList whites = {u"D65"_s, u"D93"_s, u"D55"_s, u"D73"_s,
                                u"D85"_s, u"D50"_s, u"DCI"_s, u"E"_s};
    QCOMPARE(lines.size(), 1 + 2 * 2 * 2 * whites.size());
    int row = 1;
    for (int red = 828; red <= 829; ++red) {
        for (int green = 531; green <= 532; ++green) {
            for (int blue = 456; blue <= 457; ++blue) {
                for (const QString &white : whites) {
                    const QHash<QString, QString> record = CsvRecord(lines[0], lines[row++]);
                    QVERIFY(!record.contains(u"#cells"_s));
                    QCOMPARE(Cells(record, {u"red"_s, u"green"_s, u"blue"_s, u"white"_s}),
                             QStringList({QString::number(red), QString::number(green),
                                          QString::number(blue), white}));
                    if (red == 829) {
                        QCOMPARE(record.value(u"status"_s), u"Floating point division by zero."_s);
                        QCOMPARE(Cells(record, kRatioColumns), QStringList(3, QString()));
                    } else {
                        QCOMPARE(record.value(u"status"_s), u"ok"_s);
                    }
                }
            }
        }
    }
    // A row of the sweep is the row of the same single calculation.
    for (const int k : {1, 7, 40}) {
        const QHash<QString, QString> swept = CsvRecord(lines[0], lines[k]);
        const QStringList arguments = {swept[u"red"_s], swept[u"green"_s], swept[u"blue"_s],
                                       u"--white"_s, swept[u"white"_s]};
        if (swept[u"red"_s] == u"829"_s) {
            QCOMPARE(RunCalc(arguments).exitCode, 1);
            continue;
        }
        const CalcRun single = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
        QCOMPARE(single.OutLines(), QStringList({lines[0], lines[k]}));
    }

    // The white outside: the signs are kept and the row says so.
    const CalcRun outside =
        RunCalc({u"--sweep"_s, u"581"_s, u"579"_s, u"499"_s, u"--format"_s, u"csv"_s});
    QCOMPARE(outside.exitCode, 0);
    const QHash<QString, QString> record =
        CsvRecord(outside.OutLines().value(0), outside.OutLines().value(1));
    QCOMPARE(Cells(record, kRatioColumns),
             QStringList({u"1.014248"_s, u"-1.000000"_s, u"0.167176"_s}));
    QCOMPARE(record.value(u"status"_s), u"outside"_s);
}

void CalcProgramTest::sweepFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("text") << u"text"_s;
    QTest::newRow("csv") << u"csv"_s;
    QTest::newRow("json") << u"json"_s;
}

void CalcProgramTest::sweepFormats()
{
    QFETCH(QString, format);

    // 3 x 2 x 4 triangles and a white given as x,y: 24 rows in each format, the same numbers.
    const QStringList arguments = {u"--sweep"_s, u"600-602"_s,  u"540-541"_s, u"440-443"_s,
                                   u"--white"_s, u"0.3,0.32"_s, u"--format"_s};
    const CalcRun run = RunCalc(arguments + QStringList{format});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const CalcRun csv = RunCalc(arguments + QStringList{u"csv"_s});
    const QStringList csvLines = csv.OutLines();
    QCOMPARE(csvLines.size(), 25);
    // Red outermost, blue innermost.
    QVERIFY(csvLines[1].startsWith(u"600,540,440,"_s));
    QVERIFY(csvLines[2].startsWith(u"600,540,441,"_s));
    QVERIFY(csvLines[5].startsWith(u"600,541,440,"_s));
    QVERIFY(csvLines[24].startsWith(u"602,541,443,"_s));

    if (format == u"json"_s) {
        QJsonParseError error;
        const QJsonArray rows = QJsonDocument::fromJson(run.out, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(rows.size(), 24);
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const QHash<QString, QString> record = CsvRecord(csvLines[0], csvLines[k + 1]);
            const QJsonObject row = rows.at(k).toObject();
            QCOMPARE(row.value(u"blue"_s).toInt(), record.value(u"blue"_s).toInt());
            QCOMPARE(row.value(u"ratios"_s).toArray().at(0).toDouble(),
                     record.value(u"ratio_r"_s).toDouble());
            QCOMPARE(row.value(u"status"_s).toString(), record.value(u"status"_s));
        }
        return;
    }
    if (format == u"csv"_s) {
        for (qsizetype k = 1; k < csvLines.size(); ++k) {
            const QHash<QString, QString> record = CsvRecord(csvLines[0], csvLines[k]);
            QVERIFY2(!record.contains(u"#cells"_s), qPrintable(csvLines[k]));
            QCOMPARE(record.value(u"white"_s), u"0.300000,0.320000"_s);
            QCOMPARE(record.value(u"status"_s), u"ok"_s);
        }
        return;
    }
    const QStringList lines = run.OutLines();
    QCOMPARE(lines.size(), 25);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // Text: the CSV's cells, aligned with blanks, the header's names included.
        QString cells = csvLines[k];
        cells.remove(u'"');
        QStringList expected = cells.split(u',');
        if (k > 0)
            expected[3] += u',' + expected.takeAt(4);
        QCOMPARE(lines[k].split(u' ', Qt::SkipEmptyParts), expected);
        // Right-aligned: every cell but the last (the status) ends where its name does.
        QCOMPARE(CellEnds(lines[k]).sliced(0, expected.size() - 1),
                 CellEnds(lines[0]).sliced(0, expected.size() - 1));
    }
}

namespace {

// About 4.5 million rows: longer than the moment after which the bar shows.
const QStringList kLongSweep = {u"--sweep"_s, u"581-640"_s, u"501-579"_s,  u"381-499"_s,
                                u"--white"_s, u"all"_s,     u"--format"_s, u"csv"_s};

// Each drawing of the bar that a terminal was shown: the stretches written over its line.
QList<QByteArray> BarDrawings(const QByteArray &shown)
{
    QList<QByteArray> drawings = shown.split('\r');
    drawings.removeAll(QByteArray());
    return drawings;
}

} // namespace

void CalcProgramTest::progressBarOnlyOnATerminal_data()
{
    QTest::addColumn<int>("columns");      // set with stty; 0: as script leaves it (unknown)
    QTest::addColumn<bool>("bar");         // whether the bar itself fits beside the words
    QTest::addColumn<QString>("messages"); // LC_MESSAGES
    QTest::addColumn<QByteArray>("words"); // what a drawing says

    QTest::newRow("width unknown") << 0 << true << QString() << QByteArray(" of 4512480");
    QTest::newRow("200 columns") << 200 << true << QString() << QByteArray(" of 4512480");
    QTest::newRow("40 columns") << 40 << true << QString() << QByteArray(" of 4512480");
    QTest::newRow("20 columns") << 20 << false << QString() << QByteArray(" of 4512480");
    // Chinese characters take two columns each.
    QTest::newRow("40 columns in Chinese")
        << 40 << true << u"zh_CN.UTF-8"_s << QByteArray(" / 4512480");
    QTest::newRow("24 columns in Chinese")
        << 24 << false << u"zh_CN.UTF-8"_s << QByteArray(" / 45");
}

namespace {

// The columns that a drawing takes: in the bar's words only ASCII and Chinese characters,
// which take two.
qsizetype DisplayColumns(const QByteArray &drawing)
{
    qsizetype columns = 0;
    for (const QChar c : QString::fromUtf8(drawing))
        columns += c.unicode() < 0x80 ? 1 : 2;
    return columns;
}

} // namespace

void CalcProgramTest::progressBarOnlyOnATerminal()
{
    QFETCH(int, columns);
    QFETCH(bool, bar);
    QFETCH(QString, messages);
    QFETCH(QByteArray, words);
    if (columns == 0) {
        const CalcRun piped = RunCalc(kLongSweep, {}, u"/dev/null"_s);
        QCOMPARE(piped.exitCode, 0);
        QCOMPARE(piped.err, QByteArray());
    }

    // On a terminal (script gives the program one) the bar is drawn and wiped at the end.
    // The rows go to a reader that waits a second before it reads, so that the sweep lasts
    // longer than the moment after which the bar shows, however fast the machine.
    const QString width = columns > 0 ? u"stty cols %1; "_s.arg(columns) : QString();
    QProcess terminal;
    if (!messages.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"LC_ALL"_s);
        environment.insert(u"LC_MESSAGES"_s, messages);
        terminal.setProcessEnvironment(environment);
    }
    terminal.start(u"script"_s,
                   {u"-qec"_s,
                    u"%1%2 %3 | { sleep 1; cat >/dev/null; }"_s.arg(
                        width, QStringLiteral(PELMORA_CALC_EXECUTABLE), kLongSweep.join(u' ')),
                    u"/dev/null"_s});
    QVERIFY(terminal.waitForFinished(300000));
    QCOMPARE(terminal.exitCode(), 0);
    const QByteArray shown = terminal.readAllStandardOutput();
    QVERIFY2(shown.startsWith(bar ? "\r[" : "\r0% ") && shown.contains(words),
             shown.left(200).constData());
    // Never wider than the terminal less one column (80 where its width is not known), so
    // that the line never wraps.
    const qsizetype widest = (columns > 0 ? columns : 80) - 1;
    for (const QByteArray &drawing : BarDrawings(shown))
        QVERIFY2(DisplayColumns(drawing) <= widest, drawing.constData());
    if (columns == 200)
        QVERIFY2(shown.contains("[" + QByteArray(30, '.') + "] 0% "), shown.left(200).constData());
    // Wiped at the end: the last stretch written over the line is blank.
    QVERIFY(shown.endsWith('\r'));
    const QByteArray last = shown.mid(shown.lastIndexOf('\r', shown.size() - 2));
    QVERIFY2(last.trimmed().isEmpty(), last.constData());
}

void CalcProgramTest::progressBarNeverWhereRowsShow_data()
{
    QTest::addColumn<QString>("redirection");
    QTest::newRow("both on the terminal") << QString();
    QTest::newRow("the rows to /dev/tty") << u" >/dev/tty"_s;
}

// Rows that go to the terminal the bar is on would land on its line: then there is no bar.
// The test reads nothing for a while, so that the program waits on the terminal for longer
// than the moment after which a bar would show.
void CalcProgramTest::progressBarNeverWhereRowsShow()
{
    QFETCH(QString, redirection);
    const QStringList sweep = {u"--sweep"_s, u"600-601"_s, u"501-579"_s,  u"381-499"_s,
                               u"--white"_s, u"all"_s,     u"--format"_s, u"csv"_s};
    QProcess terminal;
    terminal.start(u"script"_s, {u"-qec"_s,
                                 u"exec %1 %2%3"_s.arg(QStringLiteral(PELMORA_CALC_EXECUTABLE),
                                                       sweep.join(u' '), redirection),
                                 u"/dev/null"_s});
    QVERIFY(terminal.waitForStarted());
    QThread::msleep(1500);
    QVERIFY(terminal.waitForFinished(300000));
    QCOMPARE(terminal.exitCode(), 0);
    const QByteArray shown = terminal.readAllStandardOutput();
    // Every row arrived, and nothing else.
    QCOMPARE(shown.count('\n'), RunCalc(sweep).OutLines().size());
    QVERIFY(!shown.contains(" rows"));
    QVERIFY(!shown.contains('['));
}

void CalcProgramTest::progressBarWipedWhenASignalEnds_data()
{
    QTest::addColumn<QString>("whom"); // the program, its reader or the terminal's Ctrl+C
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("death"); // the signal that ends the program

    QTest::newRow("Ctrl+C") << u"terminal"_s << SIGINT << SIGINT;
    QTest::newRow("SIGTERM") << u"program"_s << SIGTERM << SIGTERM;
    QTest::newRow("SIGHUP") << u"program"_s << SIGHUP << SIGHUP;
    QTest::newRow("the reader killed") << u"reader"_s << SIGKILL << SIGPIPE;
}

// The bar shows while the rows wait for a reader that has stopped reading; then a signal ends
// the program: the bar is wiped, and the program dies by the signal as it would without it.
void CalcProgramTest::progressBarWipedWhenASignalEnds()
{
    QFETCH(QString, whom);
    QFETCH(int, sent);
    QFETCH(int, death);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString programPid = folder.filePath(u"program"_s);
    const QString readerPid = folder.filePath(u"reader"_s);
    // The reader ignores Ctrl+C, so that the program is the one it ends.
    const QString command =
        u"echo $$ >%1; exec %2 %3 > >(trap '' INT; echo $BASHPID >%4; sleep 1; "
        u"head -c 20000000 >/dev/null; exec sleep 600)"_s.arg(
            programPid, QStringLiteral(PELMORA_CALC_EXECUTABLE), kLongSweep.join(u' '), readerPid);
    QProcess terminal;
    terminal.start(u"script"_s, {u"-qec"_s, command, u"/dev/null"_s});
    QByteArray shown;
    while (!shown.contains(" rows") && terminal.waitForReadyRead(60000))
        shown += terminal.readAllStandardOutput();
    QVERIFY2(shown.startsWith("\r[") && shown.contains(" rows"), shown.left(200).constData());

    if (whom == u"terminal"_s) {
        QCOMPARE(terminal.write("\x03"), 1);
    } else {
        QFile file(whom == u"program"_s ? programPid : readerPid);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t pid = file.readAll().trimmed().toInt();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid, sent), 0);
    }
    QVERIFY(terminal.waitForFinished(60000));
    shown += terminal.readAllStandardOutput();
    // script ends as the program did: 128 and the signal.
    QCOMPARE(terminal.exitCode(), 128 + death);
    // The last thing on the terminal is the wipe: blanks over the bar.
    QVERIFY2(shown.endsWith('\r'), shown.right(100).constData());
    const QByteArray last = shown.mid(shown.lastIndexOf('\r', shown.size() - 2));
    QVERIFY2(last.size() > 2 && last.trimmed().isEmpty(), last.constData());
}

void CalcProgramTest::closedPipeEndsQuietly()
{
    // The whole accepted space would take seconds; the reader stops after one line.
    QProcess shell;
    shell.start(u"bash"_s, {u"-c"_s,
                            u"set -o pipefail; \"$0\" --sweep 581-829 501-579 381-499 --white all "
                            u"--format csv 2>\"$1\" | head -1"_s,
                            QStringLiteral(PELMORA_CALC_EXECUTABLE), u"/dev/stderr"_s});
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.readAllStandardOutput().left(16), QByteArray("red,green,blue,w"));
    // pelmora-calc ended by SIGPIPE, like any filter: no message, no crash report.
    QCOMPARE(shell.exitCode(), 128 + SIGPIPE);
    QCOMPARE(shell.readAllStandardError(), QByteArray());
}

void CalcProgramTest::writeErrorFails_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("one calculation") << QStringList{u"635"_s, u"532"_s, u"457"_s};
    QTest::newRow("one calculation as CSV")
        << QStringList{u"635"_s, u"532"_s, u"457"_s, u"--format"_s, u"csv"_s};
    QTest::newRow("a sweep") << QStringList{u"--sweep"_s, u"600-610"_s,  u"501-579"_s,
                                            u"381-499"_s, u"--format"_s, u"csv"_s};
    QTest::newRow("help") << QStringList{u"--help"_s};
}

void CalcProgramTest::writeErrorFails()
{
    QFETCH(QStringList, arguments);

    const CalcRun run = RunCalc(arguments, {}, u"/dev/full"_s);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("pelmora-calc: standard output: No space left on device\n"));
}

void CalcProgramTest::helpAndVersion()
{
    const CalcRun version = RunCalc({u"--version"_s});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("pelmora-calc 1.0.0\n"));

    const CalcRun help = RunCalc({u"--help"_s});
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(help.err, QByteArray());
    // The program by its name, not by the path it was started with.
    QVERIFY2(help.out.startsWith("Usage: pelmora-calc [options] RED GREEN BLUE\n"),
             help.out.left(80).constData());
    QVERIFY(help.out.endsWith(".\n"));
    for (const char *option :
         {"--white <NAME|X,Y>", "--lumens <L>", "--format <FORMAT>", "--sweep", "--plot <FILE>",
          "--size <WxH>", "RED", "BLUE", "-h, --help", "-v, --version"})
        QVERIFY2(help.out.contains(option), option);
    // Qt reads none of its own options here, so none is offered.
    QVERIFY(!help.out.contains("--help-all"));
    QCOMPARE(RunCalc({u"-h"_s}).out, help.out);
    QCOMPARE(WideLines(help.out), QStringList());
    // Every named white with its coordinates.
    const QStringList presets = {
        u"D65 0.313 0.329"_s,   u"D93 0.283 0.297"_s,
        u"D55 0.3325 0.3476"_s, u"D73 0.3015 0.3176"_s,
        u"D85 0.2893 0.3042"_s, u"D50 0.3457 0.3585"_s,
        u"DCI 0.314 0.351"_s,   u"E 0.3333333333333333 0.3333333333333333"_s};
    QStringList shown;
    for (const QString &line : QString::fromUtf8(help.out).split(u'\n')) {
        if (QRegularExpression(u"^  (D[0-9]{2}|DCI|E) "_s).match(line).hasMatch())
            shown << line.simplified();
    }
    QCOMPARE(shown, presets);
}

void CalcProgramTest::chineseLocale()
{
    const QStringList chinese = {u"LC_ALL=zh_CN.UTF-8"_s, u"LANG=zh_CN.UTF-8"_s};
    const CalcRun refused = RunCalc({u"900"_s, u"532"_s, u"457"_s}, chinese);
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(QString::fromUtf8(refused.err),
             u"pelmora-calc: RED '900'：超出范围；可接受：581 到 829 之间的整数\n"_s);

    const CalcRun unknown =
        RunCalc({u"635"_s, u"532"_s, u"457"_s, u"--format"_s, u"xml"_s}, chinese);
    QCOMPARE(QString::fromUtf8(unknown.err),
             u"pelmora-calc: --format 'xml'：未知的格式；可接受：text、csv 或 json\n"_s);

    const CalcRun text = RunCalc({u"635"_s, u"532"_s, u"457"_s}, chinese);
    QCOMPARE(text.exitCode, 0);
    QVERIFY(QString::fromUtf8(text.out).contains(u"功率配比"_s));
    QVERIFY(text.out.contains("1.820930"));

    const CalcRun negative = RunCalc({u"-600"_s, u"532"_s, u"457"_s}, chinese);
    QCOMPARE(QString::fromUtf8(negative.err),
             u"pelmora-calc: RED '-600'：超出范围；可接受：581 到 829 之间的整数\n"_s);
    const CalcRun unknownOption = RunCalc({u"--help-all"_s}, chinese);
    QVERIFY2(QString::fromUtf8(unknownOption.err)
                 .startsWith(u"pelmora-calc: --help-all：未知的选项；可接受：-h/--help"_s),
             unknownOption.err.constData());

    // Calculation errors in the text for people; the machine formats keep the English.
    const CalcRun failed = RunCalc({u"829"_s, u"532"_s, u"457"_s}, chinese);
    QCOMPARE(failed.exitCode, 1);
    QVERIFY2(QString::fromUtf8(failed.err).contains(u"浮点除以零。"_s), failed.err.constData());
    const QStringList failingSweep = {u"--sweep"_s, u"829"_s, u"532"_s, u"457"_s};
    const CalcRun textSweep = RunCalc(failingSweep, chinese);
    QVERIFY2(QString::fromUtf8(textSweep.out).contains(u"浮点除以零。"_s),
             textSweep.out.constData());
    const CalcRun csvSweep = RunCalc(failingSweep + QStringList{u"--format"_s, u"csv"_s}, chinese);
    QVERIFY(csvSweep.out.endsWith(",Floating point division by zero.\n"));
    QVERIFY(!QString::fromUtf8(csvSweep.out).contains(u"浮点"_s));

    const CalcRun help = RunCalc({u"--help"_s}, chinese);
    const QString helpText = QString::fromUtf8(help.out);
    QVERIFY(helpText.contains(u"白场"_s));
    QVERIFY(helpText.contains(u"红光波长"_s));
    QVERIFY2(helpText.startsWith(u"用法：pelmora-calc [选项] RED GREEN BLUE\n"_s),
             qPrintable(helpText.left(40)));
    QVERIFY(!helpText.contains(u"--help-all"_s));
    // Wrapped by the columns a terminal gives each character, two for a Chinese one.
    QCOMPARE(WideLines(help.out), QStringList());
    QVERIFY(
        helpText.contains(u"\n  E                   0.3333333333333333  0.3333333333333333\n"_s));

    // Machine formats stay as they are.
    const CalcRun csv = RunCalc({u"635"_s, u"532"_s, u"457"_s, u"--format"_s, u"csv"_s}, chinese);
    QVERIFY(csv.out.startsWith("red,green,blue,white,"));
    QVERIFY(csv.out.endsWith(",ok\n"));
}

void CalcProgramTest::decimalCommaInTextOnly()
{
    const QStringList german = {u"LC_ALL=de_DE.UTF-8"_s, u"LANG=de_DE.UTF-8"_s};
    const CalcRun text = RunCalc({u"635"_s, u"532"_s, u"457"_s}, german);
    QCOMPARE(text.exitCode, 0);
    QVERIFY(text.out.contains("1,820930"));
    QVERIFY(text.out.contains("0,714032"));
    QVERIFY(!text.out.contains("1.820930"));

    const CalcRun csv = RunCalc({u"635"_s, u"532"_s, u"457"_s, u"--format"_s, u"csv"_s}, german);
    QVERIFY(csv.out.contains(",1.820930,1.332307,1.000000,"));

    const CalcRun sweep =
        RunCalc({u"--sweep"_s, u"635"_s, u"532"_s, u"457"_s, u"--white"_s, u"0.3,0.32"_s}, german);
    QVERIFY(sweep.out.contains(" 0,300000;0,320000 "));
    QVERIFY(sweep.out.contains(" 0,714032 "));

    // Input: the full stop always; the decimal comma where x and y are parted by ';'.
    const QStringList primaries = {u"650"_s, u"520"_s, u"470"_s, u"--format"_s, u"csv"_s};
    const CalcRun plain = RunCalc(primaries + QStringList{u"--white"_s, u"0.3127,0.3290"_s});
    QCOMPARE(plain.exitCode, 0);
    for (const QString &white : {u"0,3127;0,3290"_s, u"0.3127,0.3290"_s, u"0.3127;0,3290"_s}) {
        const CalcRun given = RunCalc(primaries + QStringList{u"--white"_s, white}, german);
        QCOMPARE(given.exitCode, 0);
        QCOMPARE(given.out, plain.out);
    }
    const CalcRun ambiguous =
        RunCalc(primaries + QStringList{u"--white"_s, u"0,3127,0,3290"_s}, german);
    QCOMPARE(ambiguous.exitCode, 2);
    QCOMPARE(QString::fromUtf8(ambiguous.err),
             u"pelmora-calc: --white '0,3127,0,3290': more than one comma: with decimal commas x "
             u"and y are parted by ';'; accepted: D65, D93, D55, D73, D85, D50, DCI, E, or x;y "
             u"with x > 0, y > 0 and x + y < 1\n"_s);
    const QStringList flux = {u"635"_s, u"532"_s, u"457"_s, u"--format"_s, u"csv"_s, u"--lumens"_s};
    const CalcRun commaFlux = RunCalc(flux + QStringList{u"1000,5"_s}, german);
    QCOMPARE(commaFlux.exitCode, 0);
    QCOMPARE(commaFlux.out, RunCalc(flux + QStringList{u"1000.5"_s}).out);
    // Where the comma is not the decimal separator it is not read as one.
    const CalcRun englishComma = RunCalc(flux + QStringList{u"1000,5"_s});
    QCOMPARE(englishComma.exitCode, 2);
    const CalcRun englishPair = RunCalc(primaries + QStringList{u"--white"_s, u"0,3127;0,3290"_s});
    QCOMPARE(englishPair.exitCode, 2);

    // The help gives the coordinates with the decimal comma and never a comma between two
    // numbers; it describes the x;y form.
    const CalcRun help = RunCalc({u"--help"_s}, german);
    const QString helpText = QString::fromUtf8(help.out);
    QVERIFY(helpText.contains(u"\n  D50                 0,3457              0,3585\n"_s));
    QVERIFY(helpText.contains(u"--white <NAME|X;Y>"_s));
    QVERIFY(helpText.contains(u"0,3127;0,3290"_s));
    QVERIFY2(!QRegularExpression(u"[0-9], *[0-9]+,"_s).match(helpText).hasMatch(),
             help.out.constData());
    QCOMPARE(WideLines(help.out), QStringList());
}

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::CalcProgramTest)
#include "CalcProgramTest.moc"
