#include "tests/cli/CalcProgram.h"

#include "calc/Observers.h"
#include "calc/SpectralTables.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <sys/types.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

const QStringList kDefaultGrid = {u"0.714032"_s, u"0.170237"_s, u"0.148337"_s,
                                  u"0.285929"_s, u"0.796519"_s, u"0.025247"_s,
                                  u"0.000039"_s, u"0.033244"_s, u"0.826416"_s};
const QStringList kGridColumns = {u"x_r"_s, u"x_g"_s, u"x_b"_s, u"y_r"_s, u"y_g"_s,
                                  u"y_b"_s, u"z_r"_s, u"z_g"_s, u"z_b"_s};
const QStringList kRatioColumns = {u"ratio_r"_s, u"ratio_g"_s, u"ratio_b"_s};

// What a primary's argument accepts, as its messages say it.
QString SourcesAccepted(int first, int last)
{
    return u"accepted: WAVELENGTH[/FWHM][:SHARE], or several joined by +: each wavelength a "
           u"number from %1 to %2 nm, FWHM from 0 to 100 nm, SHARE above 0"_s.arg(first)
               .arg(last);
}
const QString kRedSources = SourcesAccepted(581, 829);
const QString kGreenSources = SourcesAccepted(501, 579);
const QString kBlueSources = SourcesAccepted(381, 499);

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
    const QList<QHash<QString, QString>> rows = CsvRecords(run.out);
    if (run.exitCode != 0 || rows.size() != 1)
        return {};
    return rows.front();
}

// The numbers of a text line: what stands between blanks and starts with a digit or a
// sign (a label's words are left out).
QStringList NumbersOf(const QString &line)
{
    QStringList numbers;
    for (const QString &word : line.split(u' ', Qt::SkipEmptyParts)) {
        if (word.front().isDigit() || (word.size() > 1 && word.front() == u'-'))
            numbers << word;
    }
    return numbers;
}

// Where the headings of a text table's one heading line end: a heading's words stand one
// blank apart, headings at least two.
QList<qsizetype> HeadingEnds(const QString &line)
{
    QList<qsizetype> ends;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u' ' &&
            (i + 1 == line.size() ||
             (line[i + 1] == u' ' && (i + 2 == line.size() || line[i + 2] == u' '))))
            ends << i + 1;
    }
    return ends;
}

// Whether a text row holds each expected cell right-aligned where its heading ends, with
// nothing but blanks, at least two, since the cell before it. Returns what is wrong, or
// nothing.
QString MisplacedCell(const QString &header, const QString &line, const QStringList &cells)
{
    const QList<qsizetype> ends = HeadingEnds(header);
    if (ends.size() != cells.size())
        return u"%1 header cells for %2 cells"_s.arg(ends.size()).arg(cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QString &cell = cells[i];
        const qsizetype start = ends[i] - cell.size();
        const qsizetype before = i == 0 ? 0 : ends[i - 1];
        const bool blankBefore =
            i == 0 || cell.isEmpty() ||
            (start - before >= 2 && line.mid(before, start - before).trimmed().isEmpty());
        if (line.mid(start, cell.size()) != cell || !blankBefore)
            return u"column %1: '%2' not at %3 in '%4'"_s.arg(i).arg(cell).arg(ends[i]).arg(line);
    }
    if (line.size() > ends.back())
        return u"more than the cells in '%1'"_s.arg(line);
    return {};
}

// A text table of every column given by --columns against the CSV's records: one heading
// line, then each record's cells as MisplacedCell wants them, the error's text (the last
// CSV cell) not a cell but the line under its row, indented by four. Returns what is wrong,
// or nothing.
QString MisplacedRows(const QStringList &lines, const QList<QStringList> &csv)
{
    qsizetype line = 1;
    for (qsizetype k = 1; k < csv.size(); ++k) {
        QStringList cells = csv[k];
        const QString error = cells.takeLast();
        const QString misplaced = MisplacedCell(lines[0], lines.value(line++), cells);
        if (!misplaced.isEmpty())
            return misplaced;
        if (!error.isEmpty() && lines.value(line++) != u"    "_s + error)
            return u"'%1' not under row %2"_s.arg(error).arg(k);
    }
    if (line != lines.size())
        return u"%1 lines for %2 rows"_s.arg(lines.size()).arg(csv.size() - 1);
    return {};
}

// --columns NAMES: every column of a CSV header, in its order.
QStringList EveryColumn(const QByteArray &csv)
{
    return {u"--columns"_s, CsvHeader(csv).join(u',')};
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
    void textColumnsApart_data();
    void textColumnsApart();
    void neverZero_data();
    void neverZero();
    void whiteAsChromaticity_data();
    void whiteAsChromaticity();
    void lenientArguments_data();
    void lenientArguments();
    void opticalPowers();
    void json_data();
    void json();
    void rowsSayHowTheyWereMade_data();
    void rowsSayHowTheyWereMade();
    void gamutCoverage();
    void calculationPath_data();
    void calculationPath();
    void sourceRelations_data();
    void sourceRelations();
    void lineChromaticityOfTheFunctions_data();
    void lineChromaticityOfTheFunctions();
    void lorentzianTails();
    void seenByObservers_data();
    void seenByObservers();
    void efficacyIsLumensPerWatt_data();
    void efficacyIsLumensPerWatt();
    void cie1931CornersUnderAnotherObserver_data();
    void cie1931CornersUnderAnotherObserver();
    void nearestReachableWhite_data();
    void nearestReachableWhite();
    void drift_data();
    void drift();
    void driftInSweeps_data();
    void driftInSweeps();
    void driftInSweepText();
    void driftAtTheSweptEnds();
    void functionsSweep_data();
    void functionsSweep();
    void functionsSweepInChunks();
    void sweepRows();
    void sweepFormats_data();
    void sweepFormats();
    void textSweepColumnsFixed_data();
    void textSweepColumnsFixed();
    void lumensInSweep();
    void manualListsEveryColumn();
    void progressBarOnlyOnATerminal_data();
    void progressBarOnlyOnATerminal();
    void progressBarNeverWhereRowsShow_data();
    void progressBarNeverWhereRowsShow();
    void progressBarWipedWhenASignalEnds_data();
    void progressBarWipedWhenASignalEnds();
    void rankingSaysItsCountWhereAsked();
    void rankingProgressOnATerminal_data();
    void rankingProgressOnATerminal();
    void rankingInterruptedWritesNothing_data();
    void rankingInterruptedWritesNothing();
    void rankingInterruptedWhileWritingWritesAll();
    void closedPipeEndsQuietly();
    void writeErrorFails_data();
    void writeErrorFails();
    void outOfMemoryIsOneLine();
    void helpAndVersion();
    void helpSaysWhatOptionsTake_data();
    void helpSaysWhatOptionsTake();
    void manualAgreesWithTheProgram();
    void chineseLocale();
    void textFitsEightyColumns_data();
    void textFitsEightyColumns();
    void columnsPickAndOrder_data();
    void columnsPickAndOrder();
    void columnsRefused_data();
    void columnsRefused();
    void decimalCommaInTextOnly();
};

void CalcProgramTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const auto row = [](const char *tag, const QString &line, const QString &message) {
        QTest::newRow(tag) << line.split(u' ', Qt::SkipEmptyParts) << message;
    };
    row("red above its range", u"900 532 457"_s, u"RED '900': out of range; "_s + kRedSources);
    row("red at the window's refused bound", u"580 532 457"_s,
        u"RED '580': out of range; "_s + kRedSources);
    row("green not a whole number", u"635 53x 457"_s,
        u"GREEN '53x': not a number; "_s + kGreenSources);
    row("blue with two decimal points", u"635 532 457.5.5"_s,
        u"BLUE '457.5.5': not a number; "_s + kBlueSources);
    row("red 2^32 + 635, not 635", u"4294967931 532 457"_s,
        u"RED '4294967931': out of range; "_s + kRedSources);
    row("blue far out", u"635 532 99999999999999"_s,
        u"BLUE '99999999999999': out of range; "_s + kBlueSources);
    // A whole number is ASCII digits after an optional sign: no blanks inside, no other
    // digits (blanks around it are left out).
    const QString accepted581 = u"; "_s + kRedSources;
    for (const QString &red : {u"63 5"_s, u"\uff16\uff13\uff15"_s, u"0x27b"_s}) {
        QTest::addRow("red '%s'", qPrintable(red))
            << QStringList{red, u"532"_s, u"457"_s}
            << u"RED '"_s + red + u"': not a number"_s + accepted581;
    }
    row("no arguments", QString(), u"RED missing; accepted: RED GREEN BLUE (see --help)"_s);
    row("blue missing", u"635 532"_s, u"BLUE missing; accepted: RED GREEN BLUE (see --help)"_s);
    row("extra argument", u"635 532 457 12"_s,
        u"extra argument '12'; accepted: RED GREEN BLUE (see --help)"_s);
    row("negative red", u"-600 532 457"_s, u"RED '-600': out of range; "_s + kRedSources);
    row("negative blue after the options", u"--format csv 635 532 -457"_s,
        u"BLUE '-457': out of range; "_s + kBlueSources);
    row("range without --sweep", u"600-610 532 457"_s,
        u"RED '600-610': a range, only with --sweep; "_s + kRedSources);
    // A range with blanks and signs around its parts is still a range; one part short of one,
    // or anything after it, is not.
    // The message stays one line: the control characters it quotes are shown escaped.
    const std::array<std::pair<QString, QString>, 2> ranges = {{
        {u" +600 - -610 "_s, u" +600 - -610 "_s},
        {u"\t600-\v610\n"_s, u"\\t600-\\v610\\n"_s},
    }};
    for (const auto &[red, shown] : ranges) {
        QTest::addRow("range '%s' without --sweep", qPrintable(shown))
            << QStringList{red, u"532"_s, u"457"_s}
            << u"RED '"_s + shown + u"': a range, only with --sweep"_s + accepted581;
    }
    for (const QString &red : {u"600-"_s, u"600-610x"_s, u"600 610"_s}) {
        QTest::addRow("red '%s' not a range", qPrintable(red))
            << QStringList{red, u"532"_s, u"457"_s}
            << u"RED '"_s + red + u"': not a number"_s + accepted581;
    }
    const QString options =
        u"accepted: -h/--help, -v/--version, --white, --lumens, --format, "
        u"--sweep, --shape, --observer, --spectral, --drift, --step, --plot, --size, "_s
        u"--catalogue, --design, --columns, --rank, --top, --verbose, --max-power, --efficiency, --all, "_s
        u"--use, "_s
        u"--objective "_s
        u"(see --help)"_s;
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
    const QString whites = u"accepted: D65, D93, D55, D73, D85, D50, DCI, E, or x,y inside the "
                           u"spectral locus (x > 0, y > 0, x + y < 1)"_s;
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
    // x > 0, y > 0 and x + y < 1, but no real colour.
    for (const QString &white :
         {u"0.1,0.1"_s, u"0.001,0.001"_s, u"0.02,0.3"_s, u"0.4,0.1"_s, u"0.22,0.77"_s}) {
        QTest::addRow("white %s outside the locus", qPrintable(white))
            << QStringList{u"635"_s, u"532"_s, u"457"_s, u"--white"_s, white}
            << u"--white '"_s + white + u"': outside the spectral locus, not a real colour; "_s +
                   whites;
    }
    row("all whites without a sweep", u"635 532 457 --white all"_s,
        u"--white 'all': needs --sweep; "_s + whites);
    row("all whites in capitals without a sweep", u"635 532 457 --white ALL"_s,
        u"--white 'ALL': needs --sweep; "_s + whites);
    row("unknown white in a sweep", u"--sweep 635 532 457 --white D40"_s,
        u"--white 'D40': not a preset nor x,y; accepted: D65, D93, D55, D73, D85, D50, DCI, E, "
        u"all, or x,y inside the spectral locus (x > 0, y > 0, x + y < 1)"_s);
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
    row("plot of an unknown kind", u"635 532 457 --plot out.jpg"_s,
        u"--plot 'out.jpg': unknown picture format; accepted: a file name ending in .svg or "
        u".png"_s);
    row("plot with a sweep", u"--sweep 635 532 457 --plot out.png"_s,
        u"--plot: not with --sweep; accepted: one calculation"_s);
    row("emitter with two widths", u"638/1/2 520 450"_s,
        u"RED '638/1/2': not WAVELENGTH[/FWHM][:SHARE]; "_s + kRedSources);
    row("share before the width", u"638:2/1 520 450"_s,
        u"RED '638:2/1': not WAVELENGTH[/FWHM][:SHARE]; "_s + kRedSources);
    // '+' joins emitters, so one at either end or doubled leaves an emitter empty: the
    // message names the primary and the emitter's place.
    row("emitter missing after +", u"638+ 520 450"_s,
        u"RED '638+': emitter 2 is empty; "_s + kRedSources);
    row("emitter missing before +", u"+638 520 450"_s,
        u"RED '+638': emitter 1 is empty; "_s + kRedSources);
    row("emitter missing between two +", u"638/1++655 520 450"_s,
        u"RED '638/1++655': emitter 2 is empty; "_s + kRedSources);
    QTest::newRow("blank emitter of green")
        << QStringList{u"638"_s, u"520+ +530"_s, u"450"_s}
        << u"GREEN '520+ +530': emitter 2 is empty; "_s + kGreenSources;
    row("a lone + for blue", u"638 520 +"_s, u"BLUE '+': emitter 1 is empty; "_s + kBlueSources);
    row("third of three emitters missing", u"638 520 450+460+"_s,
        u"BLUE '450+460+': emitter 3 is empty; "_s + kBlueSources);
    // Shares are normalised by their sum: one that overflows a double is refused, not left to
    // make every part 0.
    row("shares whose sum overflows", u"638:1e308+655:1e308 520 450"_s,
        u"RED '638:1e308+655:1e308': SHARE too large: the shares overflow when added up; "_s +
            kRedSources);
    row("three shares whose sum overflows", u"638 520:9e307+530:9e307+540:1e308 450"_s,
        u"GREEN '520:9e307+530:9e307+540:1e308': SHARE too large: the shares overflow when "_s
        u"added up; "_s +
            kGreenSources);
    row("width not a number", u"638/wide 520 450"_s,
        u"RED '638/wide': the width is not a number; "_s + kRedSources);
    row("negative width", u"638 520/-1 450"_s,
        u"GREEN '520/-1': width out of range; "_s + kGreenSources);
    row("width above 100 nm", u"638 520 450/100.5"_s,
        u"BLUE '450/100.5': width out of range; "_s + kBlueSources);
    row("share 0", u"638:0+655 520 450"_s,
        u"RED '638:0+655': emitter 1 '638:0': the share is not above 0; "_s + kRedSources);
    row("negative share", u"638 520:-2 450"_s,
        u"GREEN '520:-2': the share is not above 0; "_s + kGreenSources);
    row("share not a number", u"638 520:x 450"_s,
        u"GREEN '520:x': the share is not a number; "_s + kGreenSources);
    row("second emitter outside its primary", u"638/1+580.5/1 520 450"_s,
        u"RED '638/1+580.5/1': emitter 2 '580.5/1': out of range; "_s + kRedSources);
    row("decimal red below its range", u"580.9 520 450"_s,
        u"RED '580.9': out of range; "_s + kRedSources);
    row("blue 381 under a 2015 observer", u"638 520 381 --observer 2015-2"_s,
        u"BLUE '381': outside the CIE 2015 2° observer's functions; accepted: with --observer "
        u"2015-2, each wavelength from 390 to 499 nm"_s);
    row("second emitter outside the 2015 10° observer", u"638 520 450+389.5 --observer 2015-10"_s,
        u"BLUE '450+389.5': emitter 2: outside the CIE 2015 10° observer's functions; accepted: "
        u"with --observer 2015-10, each wavelength from 390 to 499 nm"_s);
    row("unknown observer", u"638 520 450 --observer 1931-10"_s,
        u"--observer '1931-10': unknown observer; accepted: 1931-2, 1964-10, 2015-2 or 2015-10"_s);
    row("unknown shape", u"638 520 450 --shape voigt"_s,
        u"--shape 'voigt': unknown line shape; accepted: gaussian or lorentzian"_s);
    row("a swept blue outside the 2015 2° observer", u"--sweep 630 520 381-400 --observer 2015-2"_s,
        u"BLUE '381-400': outside the CIE 2015 2° observer's functions; accepted: with "
        u"--observer 2015-2, each wavelength from 390 to 499 nm"_s);
    const QString sweptRed = u"accepted: FIRST-LAST[/FWHM] or one wavelength, each a whole number "
                             u"from 581 to 829, FIRST not above LAST, FWHM from 0 to 100 nm"_s;
    row("swept width not a number", u"--sweep 630-640/x 520 450"_s,
        u"RED '630-640/x': the width is not a number; "_s + sweptRed);
    row("swept width above 100 nm", u"--sweep 630-640/101 520 450"_s,
        u"RED '630-640/101': width out of range; "_s + sweptRed);
    row("step of 0", u"--sweep 630-640 520 450 --step 0"_s,
        u"--step '0': not above 0; accepted: a step in nm, at least 0.001"_s);
    row("step not a number", u"--sweep 630-640 520 450 --step fine"_s,
        u"--step 'fine': not a number; accepted: a step in nm, at least 0.001"_s);
    row("step below a thousandth of a nm", u"--sweep 581-829 501-579 381-499 --step 1e-300"_s,
        u"--step '1e-300': below 0.001 nm; accepted: a step in nm, at least 0.001"_s);
    row("step just below a thousandth", u"--sweep 630-640 520 450 --step 0.00099"_s,
        u"--step '0.00099': below 0.001 nm; accepted: a step in nm, at least 0.001"_s);
    // 248001 x 78001 x 118001 wavelengths, and 1241 x 391 x 591 with the eight whites.
    const QString mostRows = u"; accepted: at most 1000000000 rows (a larger --step, narrower "
                             u"ranges or fewer whites)"_s;
    row("sweep of more rows than a sweep may have",
        u"--sweep 581-829 501-579 381-499 --step 0.001"_s,
        u"--sweep: 2282649812444001 rows"_s + mostRows);
    row("every white makes too many rows",
        u"--sweep 581-829 501-579 381-499 --step 0.2 --white all --format csv"_s,
        u"--sweep: 2294172168 rows"_s + mostRows);
    row("--verbose without a catalogue", u"630 520 450 --verbose"_s,
        u"--verbose: only with --catalogue; accepted: --catalogue FILE --verbose"_s);
    row("--verbose with lasers lit together", u"--catalogue lasers.csv --all --verbose"_s,
        u"--verbose: not with --all or --use; accepted: --all or --use, --objective, --white, "_s
        u"--lumens, --observer, --shape, --format"_s);
    row("step without a sweep", u"630 520 450 --step 0.5"_s,
        u"--step: only with --sweep; accepted: --sweep ... --step NM"_s);
    row("plot of the functions' numbers in no picture format", u"638/2 520 450 --plot out.gif"_s,
        u"--plot 'out.gif': unknown picture format; accepted: a file name ending in .svg or "
        u".png"_s);
    const QString drifts = u"accepted: DR,DG,DB: each primary's drift in nm, 0 or more"_s;
    row("negative drift", u"638 520 450 --drift 1,-0.5,1"_s,
        u"--drift '1,-0.5,1': negative; "_s + drifts);
    row("two drifts", u"638 520 450 --drift 1,1"_s,
        u"--drift '1,1': not three drifts; "_s + drifts);
    row("drift not a number", u"638 520 450 --drift 1,x,1"_s,
        u"--drift '1,x,1': not a number; "_s + drifts);
    row("drift beyond the observer's functions", u"829 520 450 --drift 1.5,0,0"_s,
        u"--drift '1.5,0,0': moves a red emitter to 830.5 nm, outside the CIE 1931 2° "
        u"observer's functions; accepted: drifts that keep every emitter from 360 to 830 nm"_s);
    row("drift of an emitter beyond the 2015 observer",
        u"638 520 392+450 --drift 0,0,2.5 "
        u"--observer 2015-2"_s,
        u"--drift '0,0,2.5': moves a blue emitter to 389.5 nm, outside the CIE 2015 2° "
        u"observer's functions; accepted: drifts that keep every emitter from 390 to 830 nm"_s);
    row("drift of a table sweep beyond the observer's functions",
        u"--sweep 828-829 520 450 --drift 2,0,0"_s,
        u"--drift '2,0,0': moves the red wavelength 829 nm of --sweep to 831 nm, outside the "
        u"CIE 1931 2° observer's functions; accepted: drifts that keep every emitter from 360 "
        u"to 830 nm"_s);
    row("drift of a functions' sweep beyond the 2015 observer",
        u"--sweep 638 520 390-400/1 --observer 2015-2 --drift 0,0,0.5"_s,
        u"--drift '0,0,0.5': moves the blue wavelength 390 nm of --sweep to 389.5 nm, outside "
        u"the CIE 2015 2° observer's functions; accepted: drifts that keep every emitter from "
        u"390 to 830 nm"_s);
    row("negative drift of a sweep", u"--sweep 638-640 520 450 --drift 1,-1,1"_s,
        u"--drift '1,-1,1': negative; "_s + drifts);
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

// Other spellings of 635 that a whole number allows: leading zeros, blanks and line ends
// around it (as a shell's $(...) may leave). A '+' before it is an empty emitter.
void CalcProgramTest::wavelengthSpellings_data()
{
    QTest::addColumn<QString>("red");
    for (const QString &red : {u"0635"_s, u"635\n"_s, u" 635"_s, u"635\n\n"_s})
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
    // The machine formats' row: its status and error; the text prints nothing.
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("error");

    const QString red829 =
        u"Floating point division by zero: the red primary at 829 nm, whose luminous "
        u"efficiency is 0."_s;
    const QString outside = u"--lumens: the white point lies outside the primaries' triangle: "
                            u"the green primary (579 nm) would need negative power, so no "
                            u"positive powers mix it"_s;
    for (const char *format : {"text", "csv", "json"}) {
        const QString name = QString::fromLatin1(format);
        const bool machine = name != u"text"_s;
        QTest::addRow("red 829, %s", format)
            << QStringList{u"829"_s, u"532"_s, u"457"_s, u"--format"_s, name} << red829
            << (machine ? u"error"_s : QString()) << red829;
        QTest::addRow("red 829 beside green 501 and blue 381, %s", format)
            << QStringList{u"829"_s, u"501"_s, u"381"_s, u"--format"_s, name} << red829
            << (machine ? u"error"_s : QString()) << red829;
        QTest::addRow("lumens for a white outside the triangle, %s", format)
            << QStringList{u"581"_s, u"579"_s,      u"499"_s, u"--lumens"_s,
                           u"100"_s, u"--format"_s, name}
            << outside << (machine ? u"outside"_s : QString()) << QString();
    }
}

void CalcProgramTest::calculationErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(QString, status);
    QFETCH(QString, error);

    const CalcRun run = RunCalc(arguments);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err), u"pelmora-calc: "_s + message + u'\n');
    if (status.isEmpty()) {
        QCOMPARE(run.out, QByteArray());
        return;
    }
    // As a sweep's row: the status, the error's text in its own column, no ratios or watts
    // where there are none.
    QHash<QString, QString> row;
    if (arguments.endsWith(u"csv"_s)) {
        const QList<QHash<QString, QString>> rows = CsvRecords(run.out);
        QCOMPARE(rows.size(), 1);
        row = rows.front();
    } else {
        QJsonParseError parse;
        const QJsonObject object = QJsonDocument::fromJson(run.out, &parse).object();
        QCOMPARE(parse.error, QJsonParseError::NoError);
        for (auto it = object.begin(); it != object.end(); ++it)
            row.insert(it.key(),
                       it.value().isNull() ? QString() : it.value().toVariant().toString());
    }
    QCOMPARE(row.value(u"status"_s), status);
    QCOMPARE(row.value(u"error"_s), error);
    QCOMPARE(row.value(u"red"_s), arguments[0]);
    if (status == u"error"_s)
        QCOMPARE(Cells(row, kRatioColumns), QStringList(3, QString()));
    else
        QCOMPARE(Cells(row, {u"power_r_w"_s, u"power_g_w"_s, u"power_b_w"_s}),
                 QStringList(3, QString()));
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
    // The triangle's areas on lines of their own, not under a share's header; percentages
    // one way: the unit in the header, bare numbers in the cells.
    QCOMPARE(line(u"Triangle area, xy"_s), QStringList{u"0.215298"_s});
    QCOMPARE(line(u"Triangle area, u'v'"_s), QStringList{u"0.126533"_s});
    QVERIFY(run.out.contains("\nGamut coverage (%)  "));
    QCOMPARE(line(u"BT.709"_s).value(0), u"100.000000"_s);
    QVERIFY(!run.out.contains("%\n") && !run.out.contains("% "));
    QVERIFY(run.out.contains("\nGamut coverage (%)    xy share  xy area ratio  u'v' share  "
                             "u'v' area ratio\n"));
    QVERIFY(!run.out.contains("Triangle area  "));
    for (const QString &l : lines)
        QVERIFY2(Columns(l) <= 80, qPrintable(l));

    const CalcRun outside = RunCalc({u"581"_s, u"579"_s, u"499"_s});
    QCOMPARE(outside.exitCode, 0);
    QVERIFY(Unwrapped(outside.out)
                .contains(u"The white point lies outside the primaries' triangle: the green "
                          u"primary (579 nm) would need negative power. "_s));
    // Wrapped at word boundaries into the terminal's 80 columns.
    QCOMPARE(WideLines(outside.out), QStringList());
}

// Columns as wide as their widest cell, at least two blanks apart, whatever the values:
// each row's numbers are the CSV's cells, one for one.
void CalcProgramTest::textColumnsApart_data()
{
    QTest::addColumn<QStringList>("arguments");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("1e12 lm") << args("635 532 457 --lumens 1e12");
    QTest::newRow("1e-9 lm") << args("635 532 457 --lumens 1e-9");
    QTest::newRow("red at 828 nm") << args("828 544 493 --lumens 1000");
    QTest::newRow("red at 828 nm, an x,y white") << args("828 501 499 --white 0.7,0.29");
}

void CalcProgramTest::textColumnsApart()
{
    QFETCH(QStringList, arguments);
    const CalcRun text = RunCalc(arguments);
    QCOMPARE(text.exitCode, 0);
    const QHash<QString, QString> csv = CsvOf(arguments);
    QVERIFY(!csv.isEmpty());
    const auto numbers = [&text](const QString &label) {
        for (const QString &line : text.OutLines()) {
            if (line.startsWith(label + u"  "_s))
                return NumbersOf(line.mid(label.size()));
        }
        return QStringList{u"<no line>"_s};
    };
    QCOMPARE(numbers(u"Power ratio"_s), Cells(csv, kRatioColumns));
    QCOMPARE(numbers(u"x"_s), Cells(csv, kGridColumns.mid(0, 3)));
    if (arguments.contains(u"--lumens"_s)) {
        QCOMPARE(numbers(u"Optical power (W)"_s),
                 Cells(csv, {u"power_r_w"_s, u"power_g_w"_s, u"power_b_w"_s}));
        QCOMPARE(numbers(u"Luminous flux (lm)"_s),
                 Cells(csv, {u"lumens_r"_s, u"lumens_g"_s, u"lumens_b"_s}));
    }
    QCOMPARE(numbers(u"DCI-P3"_s),
             Cells(csv, {u"dcip3_xy_share_pct"_s, u"dcip3_xy_area_ratio_pct"_s,
                         u"dcip3_uv_share_pct"_s, u"dcip3_uv_area_ratio_pct"_s}));
    // Right-aligned: in the primaries' table every number ends where its column's header
    // (R, G, B) does.
    const QStringList lines = text.OutLines();
    const QList<qsizetype> ends = CellEnds(lines[0]);
    QCOMPARE(ends.size(), 3);
    for (qsizetype k = 1;
         k < lines.size() && !lines[k].isEmpty() && !lines[k].startsWith(u"White"_s); ++k) {
        const QList<qsizetype> cellEnds = CellEnds(lines[k]);
        QCOMPARE(cellEnds.sliced(cellEnds.size() - 3), ends);
    }
}

// Watts and lumens in six significant digits; a value that is not zero never prints as
// zero: the watts of a tiny flux, a triangle's small coverage.
void CalcProgramTest::neverZero_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("cell");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("watts of 1e-9 lm")
        << args("635 532 457 --lumens 1e-9") << u"power_r_w"_s << u"1.63889e-12"_s;
    QTest::newRow("lumens of 1e-9 lm")
        << args("635 532 457 --lumens 1e-9") << u"target_lumens"_s << u"1e-09"_s;
    QTest::newRow("watts of 1000 lm")
        << args("635 532 457 --lumens 1000") << u"power_b_w"_s << u"0.90003"_s;
    QTest::newRow("lumens of 1e12 lm")
        << args("635 532 457 --lumens 1e12") << u"target_lumens"_s << u"1e+12"_s;
    QTest::newRow("red's lumens of 1000 lm")
        << args("635 532 457 --lumens 1000") << u"lumens_r"_s << u"242.902"_s;
}

void CalcProgramTest::neverZero()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, column);
    QFETCH(QString, cell);
    const QHash<QString, QString> csv = CsvOf(arguments);
    QCOMPARE(csv.value(column), cell);
}

void CalcProgramTest::whiteAsChromaticity_data()
{
    QTest::addColumn<QString>("white");
    QTest::addColumn<QString>("preset");
    // The white's three cells, name, x and y: a white given as x,y has no name.
    QTest::addColumn<QStringList>("whiteCells");

    const auto cells = [](const QString &line) { return line.split(u','); };
    QTest::newRow("D65's x,y") << u"0.313,0.329"_s << u"D65"_s << cells(u",0.313000,0.329000"_s);
    QTest::newRow("D55's x,y, blanks after the comma")
        << u"0.3325, 0.3476"_s << u"D55"_s << cells(u",0.332500,0.347600"_s);
    QTest::newRow("preset in lower case")
        << u"d93"_s << u"D93"_s << cells(u"D93,0.283000,0.297000"_s);
    QTest::newRow("preset with blanks around")
        << u" d55 "_s << u"D55"_s << cells(u"D55,0.332500,0.347600"_s);
    QTest::newRow("D50's x,y") << u"0.3457,0.3585"_s << u"D50"_s << cells(u",0.345700,0.358500"_s);
    QTest::newRow("DCI's x,y") << u"0.314,0.351"_s << u"DCI"_s << cells(u",0.314000,0.351000"_s);
    QTest::newRow("E's x,y") << u"0.3333333333333333,0.3333333333333333"_s << u"E"_s
                             << cells(u",0.333333,0.333333"_s);
    QTest::newRow("x;y") << u"0.3457;0.3585"_s << u"D50"_s << cells(u",0.345700,0.358500"_s);
    QTest::newRow("blanks around x and y")
        << u" 0.283 , 0.297 "_s << u"D93"_s << cells(u",0.283000,0.297000"_s);
}

void CalcProgramTest::whiteAsChromaticity()
{
    QFETCH(QString, white);
    QFETCH(QString, preset);
    QFETCH(QStringList, whiteCells);

    const QStringList primaries = {u"650"_s, u"520"_s, u"470"_s};
    const QHash<QString, QString> given = CsvOf(primaries + QStringList{u"--white"_s, white});
    const QHash<QString, QString> named = CsvOf(primaries + QStringList{u"--white"_s, preset});
    QVERIFY(!given.isEmpty() && !named.isEmpty());
    const QStringList whiteColumns = {u"white"_s, u"white_x"_s, u"white_y"_s};
    QCOMPARE(Cells(given, whiteColumns), whiteCells);
    QCOMPARE(named.value(u"white"_s), preset);
    QCOMPARE(Cells(named, whiteColumns).mid(1), whiteCells.mid(1));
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
    QCOMPARE(record.value(u"target_lumens"_s), u"1000"_s);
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
        // Six significant digits of each: 5e-6 of each watts at most.
        QVERIFY2(std::abs(watts[i] / watts[2] - ratio) < 1.2e-5 * ratio,
                 qPrintable(ratios.join(u' ')));
    }
    // Each primary's lumens beside its watts: 683 lm/W of its luminous part, summing to
    // the flux.
    double sum = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
        const QString column = u"lumens_"_s + u"rgb"_s[static_cast<qsizetype>(i)];
        const double part = record.value(column).toDouble();
        QVERIFY2(std::abs(part - 683.0 * watts[i] * tables.YBar(wavelengths[i])) < 1e-5 * part,
                 qPrintable(column));
        sum += part;
    }
    QVERIFY2(std::abs(sum - 1000.0) < 0.01, qPrintable(QString::number(sum)));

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
    // The flux as people write it.
    QVERIFY(text.out.contains("\nOptical powers for 1000 lm of this white, at 683 lm/W.\n"));
    const CalcRun huge = RunCalc({u"635"_s, u"532"_s, u"457"_s, u"--lumens"_s, u"1e12"_s});
    QVERIFY(huge.out.contains("\nOptical powers for 1e+12 lm of this white, at 683 lm/W.\n"));
}

// CSV and JSON carry the same fields: each JSON row is one flat object whose keys are the
// CSV's columns, a number where the CSV cell is one (its value that of the cell's digits),
// a string where it is text, null where the cell is empty; a single calculation's row is
// the same row as in a sweep.
void CalcProgramTest::json_data()
{
    QTest::addColumn<QStringList>("arguments");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("one, x,y white") << args("635 532 457 --white 0.31,0.33");
    QTest::newRow("one, lumens") << args("635 532 457 --lumens 1000 --white D93");
    QTest::newRow("one, red 829") << args("829 532 457");
    QTest::newRow("one, outside with lumens") << args("581 579 499 --lumens 5");
    QTest::newRow("one, emitters with widths")
        << args("638/1.5:2+655/1 520/2 450 --lumens 1000 --white D93");
    QTest::newRow("one, 2015 10° observer, Lorentzian")
        << args("630/3 532.5 467 --observer 2015-10 --shape lorentzian");
    QTest::newRow("one, lines under --spectral") << args("635 532 457 --spectral");
    QTest::newRow("one, drift") << args("638 520 450 --drift 1,0,2.5 --lumens 10");
    QTest::newRow("one, drift of a white outside") << args("581 579 499 --drift 1,1,1");
    QTest::newRow("sweep, all whites") << args("--sweep 828-829 531-532 456-457 --white all");
    QTest::newRow("sweep, lumens") << args("--sweep 581-582 578-579 499 --lumens 1e308");
    QTest::newRow("sweep of the functions, widths and a step")
        << args("--sweep 630-631/2 520 450 --step 0.5 --lumens 100 --white all");
    QTest::newRow("sweep, x,y white, lumens")
        << args("--sweep 600-602 540-541 440-443 --white 0.3,0.32 --lumens 1e-9");
}

void CalcProgramTest::json()
{
    QFETCH(QStringList, arguments);
    const CalcRun csv = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
    const CalcRun json = RunCalc(arguments + QStringList{u"--format"_s, u"json"_s});
    QCOMPARE(json.exitCode, csv.exitCode);
    QCOMPARE(json.err, csv.err);
    const QStringList header = CsvHeader(csv.out);
    const QList<QHash<QString, QString>> rows = CsvRecords(csv.out);
    QVERIFY(!rows.isEmpty());
    QCOMPARE(header.front(), u"red"_s);
    QCOMPARE(header.back(), u"error"_s);

    // One object a line, for a calculation as for a sweep's rows.
    const bool sweep = arguments.contains(u"--sweep"_s);
    const QJsonArray objects = JsonLines(json.out);
    QCOMPARE(json.out.count('\n'), rows.size());
    QCOMPARE(objects.size(), rows.size());
    if (!sweep)
        QCOMPARE(objects.size(), 1);
    static const QRegularExpression number(u"^-?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"_s);
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const QJsonObject object = objects.at(k).toObject();
        QStringList keys = object.keys();
        QStringList names = header;
        keys.sort();
        names.sort();
        QCOMPARE(keys, names);
        for (const QString &column : header) {
            const QString cell = rows[k].value(column);
            const QJsonValue value = object.value(column);
            const QByteArray where = (column + u" of row "_s + QString::number(k)).toUtf8();
            if (cell.isEmpty()) {
                QVERIFY2(value.isNull(), where.constData());
            } else if (number.match(cell).hasMatch()) {
                QVERIFY2(value.isDouble(), where.constData());
                QCOMPARE(value.toDouble(), cell.toDouble());
            } else {
                QVERIFY2(value.isString(), where.constData());
                QCOMPARE(value.toString(), cell);
            }
        }
        QVERIFY(
            QStringList({u"ok"_s, u"outside"_s, u"error"_s}).contains(rows[k].value(u"status"_s)));
        QCOMPARE(rows[k].value(u"error"_s).isEmpty(), rows[k].value(u"status"_s) != u"error"_s);
    }
    // The JSON's own text gives each number with the CSV's digits.
    const QString jsonText = QString::fromUtf8(json.out);
    QVERIFY2(jsonText.contains(u"\"x_r\":"_s + rows[0].value(u"x_r"_s) + u','),
             json.out.left(200).constData());

    // A sweep of lines alone gives the window's numbers: a row of the functions has no
    // such sweep to match (driftInSweeps compares those).
    if (sweep || rows[0].value(u"path"_s) != u"table"_s)
        return;
    // The single row is the sweep's row, to the byte.
    QStringList swept = arguments;
    swept.prepend(u"--sweep"_s);
    for (const QString &format : {u"csv"_s, u"json"_s}) {
        const CalcRun single = format == u"csv"_s ? csv : json;
        const CalcRun row = RunCalc(swept + QStringList{u"--format"_s, format});
        QCOMPARE(single.out, row.out);
    }
}

void CalcProgramTest::rowsSayHowTheyWereMade_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("observer");
    QTest::addColumn<QString>("shape");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("the table") << args("635 532 457") << u"table"_s << u"1931-2"_s << u"gaussian"_s;
    QTest::newRow("a table sweep, Lorentzian") << args("--sweep 635-636 532 457 --shape lorentzian")
                                               << u"table"_s << u"1931-2"_s << u"lorentzian"_s;
    QTest::newRow("1964-10, Lorentzian")
        << args("638/1.5 520/2 450 --observer 1964-10 --shape lorentzian") << u"functions"_s
        << u"1964-10"_s << u"lorentzian"_s;
    QTest::newRow("a functions sweep, 1964-10, Lorentzian")
        << args("--sweep 620-622/1.5 520/2 450 --observer 1964-10 --shape lorentzian")
        << u"functions"_s << u"1964-10"_s << u"lorentzian"_s;
    QTest::newRow("a functions sweep, 2015-10")
        << args("--sweep 620-621/1.5 520/2 450 --observer 2015-10") << u"functions"_s
        << u"2015-10"_s << u"gaussian"_s;
    QTest::newRow("2015-2 with --spectral") << args("635 532 457 --spectral --observer 2015-2")
                                            << u"functions"_s << u"2015-2"_s << u"gaussian"_s;
}

// Every row names its path, observer and line shape, in CSV as in JSON, the observer and the
// shape beside the path.
void CalcProgramTest::rowsSayHowTheyWereMade()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, path);
    QFETCH(QString, observer);
    QFETCH(QString, shape);
    const CalcRun csv = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
    QCOMPARE(csv.exitCode, 0);
    const QStringList header = CsvHeader(csv.out);
    const qsizetype at = header.indexOf(u"path"_s);
    QVERIFY(at > 0);
    QCOMPARE(header.mid(at, 3), QStringList({u"path"_s, u"observer"_s, u"shape"_s}));
    const QList<QHash<QString, QString>> rows = CsvRecords(csv.out);
    const QJsonArray objects =
        JsonLines(RunCalc(arguments + QStringList{u"--format"_s, u"json"_s}).out);
    QVERIFY(!rows.isEmpty());
    QCOMPARE(objects.size(), rows.size());
    for (qsizetype k = 0; k < rows.size(); ++k) {
        QCOMPARE(Cells(rows[k], {u"path"_s, u"observer"_s, u"shape"_s}),
                 QStringList({path, observer, shape}));
        const QJsonObject object = objects[k].toObject();
        QCOMPARE(object.value(u"observer"_s).toString(), observer);
        QCOMPARE(object.value(u"shape"_s).toString(), shape);
    }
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
    const QList<QHash<QString, QString>> records = CsvRecords(run.out);
    // All: the window's five presets, then the command line's own.
    const QStringList whites = {u"D65"_s, u"D93"_s, u"D55"_s, u"D73"_s,
                                u"D85"_s, u"D50"_s, u"DCI"_s, u"E"_s};
    QCOMPARE(lines.size(), 1 + 2 * 2 * 2 * whites.size());
    QCOMPARE(records.size(), 2 * 2 * 2 * whites.size());
    int row = 0;
    for (int red = 828; red <= 829; ++red) {
        for (int green = 531; green <= 532; ++green) {
            for (int blue = 456; blue <= 457; ++blue) {
                for (const QString &white : whites) {
                    const QHash<QString, QString> record = records[row++];
                    QVERIFY(!record.contains(u"#cells"_s));
                    QCOMPARE(Cells(record, {u"red"_s, u"green"_s, u"blue"_s, u"white"_s}),
                             QStringList({QString::number(red), QString::number(green),
                                          QString::number(blue), white}));
                    if (red == 829) {
                        QCOMPARE(record.value(u"status"_s), u"error"_s);
                        QCOMPARE(record.value(u"error"_s),
                                 u"Floating point division by zero: the red primary at 829 nm, "
                                 u"whose luminous efficiency is 0."_s);
                        QCOMPARE(Cells(record, kRatioColumns), QStringList(3, QString()));
                    } else {
                        QCOMPARE(record.value(u"status"_s), u"ok"_s);
                        QCOMPARE(record.value(u"error"_s), QString());
                    }
                }
            }
        }
    }
    // A row of the sweep is the row of the same single calculation.
    for (const int k : {1, 7, 40}) {
        const QHash<QString, QString> swept = records[k - 1];
        const QStringList arguments = {swept[u"red"_s], swept[u"green"_s], swept[u"blue"_s],
                                       u"--white"_s, swept[u"white"_s]};
        // A failed one as well: its row, and exit status 1.
        const CalcRun single = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
        QCOMPARE(single.exitCode, swept[u"red"_s] == u"829"_s ? 1 : 0);
        QCOMPARE(single.OutLines(), QStringList({lines[0], lines[k]}));
    }

    // The white outside: the signs are kept and the row says so.
    const CalcRun outside =
        RunCalc({u"--sweep"_s, u"581"_s, u"579"_s, u"499"_s, u"--format"_s, u"csv"_s});
    QCOMPARE(outside.exitCode, 0);
    const QHash<QString, QString> record = CsvRecords(outside.out).value(0);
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
        const QJsonArray rows = JsonLines(run.out);
        QCOMPARE(rows.size(), 24);
        const QList<QHash<QString, QString>> records = CsvRecords(csv.out);
        QCOMPARE(records.size(), 24);
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const QHash<QString, QString> &record = records[k];
            const QJsonObject row = rows.at(k).toObject();
            QCOMPARE(row.value(u"blue"_s).toInt(), record.value(u"blue"_s).toInt());
            QCOMPARE(row.value(u"ratio_r"_s).toDouble(), record.value(u"ratio_r"_s).toDouble());
            QCOMPARE(row.value(u"status"_s).toString(), record.value(u"status"_s));
            QVERIFY(row.value(u"white"_s).isNull());
            QCOMPARE(row.value(u"white_x"_s).toDouble(), 0.3);
        }
        return;
    }
    if (format == u"csv"_s) {
        const QList<QHash<QString, QString>> records = CsvRecords(csv.out);
        QCOMPARE(records.size(), 24);
        for (const QHash<QString, QString> &record : records) {
            QCOMPARE(Cells(record, {u"white"_s, u"white_x"_s, u"white_y"_s}),
                     QStringList({QString(), u"0.300000"_s, u"0.320000"_s}));
            QCOMPARE(record.value(u"status"_s), u"ok"_s);
        }
        QVERIFY(!csv.out.contains('"'));
        return;
    }
    // By default a few columns that fit the terminal; every one with --columns.
    QCOMPARE(WideLines(run.out), QStringList());
    QCOMPARE(run.OutLines().size(), 26);
    const CalcRun every = RunCalc(arguments + QStringList{format} + EveryColumn(csv.out));
    QCOMPARE(every.exitCode, 0);
    const QStringList lines = every.OutLines();
    // One heading line, then the rows.
    QCOMPARE(lines.size(), 25);
    // Each heading's last word is its unit.
    static const QRegularExpression apart(u"\\s{2,}"_s);
    const QStringList headings = lines[0].trimmed().split(apart);
    QCOMPARE(headings.size(), csvLines[0].split(u',').size() - 1);
    for (qsizetype i = 0; i < 3; ++i)
        QVERIFY2(headings[i].endsWith(u" nm"_s), qPrintable(headings[i]));
    QCOMPARE(headings.filter(QRegularExpression(u" %$"_s)).size(), 14);
    QCOMPARE(headings.filter(QRegularExpression(u" lm/W$"_s)).size(), 1);
    QCOMPARE(headings.filter(QRegularExpression(u" K$"_s)).size(), 1);
    const std::optional<QList<QStringList>> cells = ReadCsv(QString::fromUtf8(csv.out));
    QVERIFY(cells);
    // Text: the CSV's cells, right-aligned where their headings end, two blanks apart.
    const QString misplaced = MisplacedRows(lines, *cells);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
}

// A text sweep streams its rows, so its widths are fixed in advance from the widest cell
// each column can hold: huge ratios near 828 nm, watts of any size and error texts never
// run into the next cell, and the default columns never past the 80th.
void CalcProgramTest::textSweepColumnsFixed_data()
{
    QTest::addColumn<QStringList>("arguments");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("red 826-829, 1e12 lm") << args("--sweep 826-829 501 381-382 --lumens 1e12");
    QTest::newRow("red 826-829, 1e-9 lm, all whites")
        << args("--sweep 826-829 579 499 --white all --lumens 1e-9");
    QTest::newRow("an x,y white near red") << args("--sweep 826-828 501-502 499 --white 0.7,0.29");
}

void CalcProgramTest::textSweepColumnsFixed()
{
    QFETCH(QStringList, arguments);
    const CalcRun byDefault = RunCalc(arguments);
    QCOMPARE(byDefault.exitCode, 0);
    QCOMPARE(WideLines(byDefault.out), QStringList());
    const CalcRun csv = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
    const CalcRun text = RunCalc(arguments + EveryColumn(csv.out));
    QCOMPARE(text.exitCode, 0);
    const std::optional<QList<QStringList>> cells = ReadCsv(QString::fromUtf8(csv.out));
    QVERIFY(cells && cells->size() > 1);
    const QString misplaced = MisplacedRows(text.OutLines(), *cells);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
}

// --lumens in a sweep: the watts and each primary's lumens in every row; a row whose white
// is outside, or whose watts overflow, has its status and empty watts, and the sweep goes
// on.
void CalcProgramTest::lumensInSweep()
{
    const QStringList powers = {u"power_r_w"_s, u"lumens_r"_s,  u"power_g_w"_s,
                                u"lumens_g"_s,  u"power_b_w"_s, u"lumens_b"_s};
    const CalcRun run = RunCalc({u"--sweep"_s, u"600-602"_s, u"532"_s, u"457"_s, u"--lumens"_s,
                                 u"1000"_s, u"--format"_s, u"csv"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY(CsvHeader(run.out).join(u',').contains(u",target_lumens,"_s + powers.join(u',') +
                                                   u",status,error"_s));
    const QList<QHash<QString, QString>> rows = CsvRecords(run.out);
    QCOMPARE(rows.size(), 3);
    for (const QHash<QString, QString> &row : rows) {
        QCOMPARE(row.value(u"status"_s), u"ok"_s);
        QCOMPARE(row.value(u"target_lumens"_s), u"1000"_s);
        // The same as one calculation's.
        const QHash<QString, QString> single =
            CsvOf({row.value(u"red"_s), u"532"_s, u"457"_s, u"--lumens"_s, u"1000"_s});
        QCOMPARE(Cells(row, powers), Cells(single, powers));
        QVERIFY(!row.value(u"power_r_w"_s).isEmpty());
    }

    const CalcRun mixed = RunCalc({u"--sweep"_s, u"581"_s, u"578-579"_s, u"499"_s, u"--lumens"_s,
                                   u"5"_s, u"--format"_s, u"csv"_s});
    QCOMPARE(mixed.exitCode, 0);
    const QList<QHash<QString, QString>> outside = CsvRecords(mixed.out);
    QCOMPARE(outside.size(), 2);
    QCOMPARE(outside[1].value(u"status"_s), u"outside"_s);
    QCOMPARE(Cells(outside[1], powers), QStringList(6, QString()));
    QCOMPARE(outside[1].value(u"error"_s), QString());

    const CalcRun overflow = RunCalc({u"--sweep"_s, u"635-636"_s, u"532"_s, u"457"_s, u"--lumens"_s,
                                      u"1e308"_s, u"--format"_s, u"csv"_s});
    QCOMPARE(overflow.exitCode, 0);
    const QList<QHash<QString, QString>> huge = CsvRecords(overflow.out);
    QCOMPARE(huge.size(), 2);
    for (const QHash<QString, QString> &row : huge) {
        QCOMPARE(row.value(u"status"_s), u"error"_s);
        QCOMPARE(row.value(u"error"_s),
                 u"Floating point overflow: the optical powers for 1e+308 lm."_s);
        QCOMPARE(Cells(row, powers), QStringList(6, QString()));
        QCOMPARE(Cells(row, kRatioColumns).size(), 3);
        QVERIFY(!row.value(u"ratio_r"_s).isEmpty());
    }
}

// Which numbers: the window's table for whole-nanometre lines under the 1931 2° observer
// without --spectral, the functions otherwise; the text says which, and warns where the
// table's ybar has few digits.
void CalcProgramTest::calculationPath_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("warning");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    const QString table =
        u"Numbers from the window's table (CIE 1931 2°, lines at whole nanometres)."_s;
    QTest::newRow("lines") << args("635 532 457") << u"table"_s << table << false;
    QTest::newRow("leading zeros") << args("0635 0532 457") << u"table"_s << table << false;
    QTest::newRow("red at 828 nm") << args("828 544 493") << u"table"_s << table << true;
    QTest::newRow("blue at 388 nm") << args("635 532 388") << u"table"_s << table << true;
    QTest::newRow("blue at 389 nm") << args("635 532 389") << u"table"_s << table << false;
    QTest::newRow("red at 752 nm") << args("752 532 457") << u"table"_s << table << false;
    QTest::newRow("red at 753 nm") << args("753 532 457") << u"table"_s << table << true;
    // Lines only: the shape does not matter and is not named.
    const QString lines =
        u"Numbers from the CIE 1931 2° colour-matching functions, every emitter a line."_s;
    QTest::newRow("--spectral") << args("828 544 493 --spectral") << u"functions"_s << lines
                                << false;
    QTest::newRow("a decimal wavelength")
        << args("635.5 532 457") << u"functions"_s << lines << false;
    QTest::newRow("two emitters") << args("638+655 532 457") << u"functions"_s << lines << false;
    QTest::newRow("lines, Lorentzian")
        << args("635 532 457 --spectral --shape lorentzian") << u"functions"_s << lines << false;
    QTest::newRow("1964 10°") << args("635 532 457 --observer 1964-10") << u"functions"_s
                              << u"Numbers from the CIE 1964 10° colour-matching functions, "
                                 u"every emitter a line."_s
                              << false;
    QTest::newRow("a width")
        << args("635 532/2 457") << u"functions"_s
        << u"Numbers from the CIE 1931 2° colour-matching functions, Gaussian line shapes."_s
        << false;
    QTest::newRow("a width, Lorentzian")
        << args("635 532/2 457 --shape lorentzian") << u"functions"_s
        << u"Numbers from the CIE 1931 2° colour-matching functions, Lorentzian line shapes."_s
        << false;
    QTest::newRow("two emitters, one with a width")
        << args("638+655/1 532 457") << u"functions"_s
        << u"Numbers from the CIE 1931 2° colour-matching functions, Gaussian line shapes."_s
        << false;
}

void CalcProgramTest::calculationPath()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, path);
    QFETCH(QString, line);
    QFETCH(bool, warning);
    const CalcRun text = RunCalc(arguments);
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.err, QByteArray());
    QVERIFY2(text.OutLines().contains(line), text.out.constData());
    const QString joined = QString::fromUtf8(text.out).simplified();
    QCOMPARE(joined.contains(u"Warning: at "_s), warning);
    if (warning) {
        QVERIFY(joined.contains(u"table's ybar has fewer than three significant digits"_s));
        QVERIFY(joined.contains(u"--spectral computes them from those."_s));
    }
    QCOMPARE(CsvOf(arguments).value(u"path"_s), path);
}

// Sources known by construction to give the same numbers: within tolerance on every
// chromaticity, ratio and coverage cell.
void CalcProgramTest::sourceRelations_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("same");
    QTest::addColumn<double>("tolerance");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("two identical emitters equal one")
        << args("635+635 532 457 --spectral") << args("635 532 457 --spectral") << 0.0;
    QTest::newRow("two identical emitters with widths equal one")
        << args("638/2:1+638/2:3 520 450") << args("638/2 520 450") << 0.0;
    QTest::newRow("shares are relative")
        << args("638/1.5:2+655/1 520/2 450") << args("638/1.5:4+655/1:2 520/2 450") << 0.0;
    QTest::newRow("a width tending to 0 gives the line")
        << args("635/0.0001 532 457") << args("635 532 457 --spectral") << 2e-6;
    QTest::newRow("a Lorentzian width tending to 0 gives the line")
        << args("635 532/0.0001 457 --shape lorentzian") << args("635 532 457 --spectral") << 2e-6;
    QTest::newRow("a width of 0 is a line")
        << args("635/0 532 457 --observer 2015-2") << args("635 532 457 --observer 2015-2") << 0.0;
}

void CalcProgramTest::sourceRelations()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, same);
    QFETCH(double, tolerance);
    const QHash<QString, QString> a = CsvOf(arguments);
    const QHash<QString, QString> b = CsvOf(same);
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    QCOMPARE(a.value(u"path"_s), u"functions"_s);
    QStringList columns = kGridColumns + kRatioColumns;
    columns << u"area_xy"_s << u"area_uv"_s << u"bt2020_xy_share_pct"_s << u"locus_uv_share_pct"_s;
    for (const QString &column : columns) {
        const double x = a.value(column).toDouble();
        const double y = b.value(column).toDouble();
        QVERIFY2(std::abs(x - y) <= tolerance * std::max(1.0, std::abs(y)),
                 qPrintable(column + u": "_s + a.value(column) + u" and "_s + b.value(column)));
    }
}

// A whole-nanometre line seen through the functions has the functions' own chromaticity
// at that row.
void CalcProgramTest::lineChromaticityOfTheFunctions_data()
{
    QTest::addColumn<QString>("observer");
    QTest::addColumn<int>("observerIndex");
    for (int i = 0; i < 4; ++i) {
        const Observer &observer = ObserverOf(kObservers[static_cast<std::size_t>(i)]);
        QTest::addRow("%s", observer.Name) << QString::fromLatin1(observer.Name) << i;
    }
}

void CalcProgramTest::lineChromaticityOfTheFunctions()
{
    QFETCH(QString, observer);
    QFETCH(int, observerIndex);
    const Observer &functions = ObserverOf(kObservers[static_cast<std::size_t>(observerIndex)]);
    const QHash<QString, QString> record =
        CsvOf({u"700"_s, u"546"_s, u"435"_s, u"--spectral"_s, u"--observer"_s, observer});
    QCOMPARE(record.value(u"path"_s), u"functions"_s);
    const std::array<int, 3> wavelengths = {700, 546, 435};
    for (std::size_t i = 0; i < 3; ++i) {
        const ColourMatchingRow &row =
            functions.Rows[static_cast<std::size_t>(wavelengths[i] - functions.First)];
        const double sum = row.XBar + row.YBar + row.ZBar;
        QCOMPARE(record.value(kGridColumns[static_cast<qsizetype>(i)]),
                 QString::number(row.XBar / sum, 'f', 6));
        QCOMPARE(record.value(kGridColumns[static_cast<qsizetype>(3 + i)]),
                 QString::number(row.YBar / sum, 'f', 6));
    }
}

// The Lorentzian's slow tails reach where the functions are large: a 2 nm line at 520 nm
// moves far more than under the Gaussian.
void CalcProgramTest::lorentzianTails()
{
    const QHash<QString, QString> line = CsvOf({u"635"_s, u"520"_s, u"457"_s, u"--spectral"_s});
    const QHash<QString, QString> gaussian = CsvOf({u"635"_s, u"520/2"_s, u"457"_s});
    const QHash<QString, QString> lorentzian =
        CsvOf({u"635"_s, u"520/2"_s, u"457"_s, u"--shape"_s, u"lorentzian"_s});
    const auto moved = [&line](const QHash<QString, QString> &record) {
        return std::hypot(record.value(u"x_g"_s).toDouble() - line.value(u"x_g"_s).toDouble(),
                          record.value(u"y_g"_s).toDouble() - line.value(u"y_g"_s).toDouble());
    };
    QCOMPARE(gaussian.value(u"green"_s), u"520/2"_s);
    QVERIFY2(moved(lorentzian) > 10.0 * moved(gaussian),
             qPrintable(u"%1 against %2"_s.arg(moved(lorentzian)).arg(moved(gaussian))));
}

namespace {

const QStringList kObserverKeys = {u"1931_2"_s, u"1964_10"_s, u"2015_2"_s, u"2015_10"_s};

} // namespace

// The white each observer sees, and its distance from the preset's daylight: the figures of
// 630/532/467 nm lines balanced to D65 under the 1931 2° observer, to six decimals. Under
// 1931 2° the chosen observer's white is the preset's x, y; under another, the chosen
// observer sees the preset's daylight itself (a distance below 1e-6).
void CalcProgramTest::seenByObservers_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Per observer the distance to six decimals; empty: no distance shown.
    QTest::addColumn<QStringList>("distances");
    // The chosen observer, whose white is the preset's.
    QTest::addColumn<int>("chosen");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("630 532 467, D65")
        << args("630 532 467")
        << QStringList{u"0.000057"_s, u"0.005203"_s, u"0.008228"_s, u"0.006772"_s} << 0;
    QTest::newRow("630 532 467, D65, --spectral")
        << args("630 532 467 --spectral")
        << QStringList{u"0.000057"_s, u"0.005203"_s, u"0.008228"_s, u"0.006772"_s} << 0;
    QTest::newRow("balanced under 1964 10°")
        << args("630 532 467 --observer 1964-10") << QStringList() << 1;
    QTest::newRow("balanced under 2015 2°, widths")
        << args("638/2+645/1 520/3 450/1 --observer 2015-2") << QStringList() << 2;
    QTest::newRow("DCI, no daylight")
        << args("630 532 467 --white DCI") << QStringList(4, QString()) << 0;
    QTest::newRow("E, no daylight")
        << args("630 532 467 --white E") << QStringList(4, QString()) << 0;
    QTest::newRow("an x,y white") << args("630 532 467 --white 0.3,0.32")
                                  << QStringList(4, QString()) << 0;
}

void CalcProgramTest::seenByObservers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, distances);
    QFETCH(int, chosen);
    const QHash<QString, QString> record = CsvOf(arguments);
    QVERIFY(!record.isEmpty());
    const QString chosenKey = u"seen_"_s + kObserverKeys[chosen];
    const double whiteX = record.value(u"white_x"_s).toDouble();
    const double whiteY = record.value(u"white_y"_s).toDouble();
    if (chosen == 0) {
        QVERIFY(std::abs(record.value(chosenKey + u"_x"_s).toDouble() - whiteX) < 2e-6);
        QVERIFY(std::abs(record.value(chosenKey + u"_y"_s).toDouble() - whiteY) < 2e-6);
    } else {
        const QString own = record.value(chosenKey + u"_duv"_s);
        QVERIFY2(!own.isEmpty() && own.toDouble() < 1e-6, qPrintable(own));
        // The daylight as that observer sees it is not the preset's 1931 x, y.
        QVERIFY(std::abs(record.value(chosenKey + u"_x"_s).toDouble() - whiteX) > 1e-4 ||
                std::abs(record.value(chosenKey + u"_y"_s).toDouble() - whiteY) > 1e-4);
    }
    for (qsizetype o = 0; o < 4; ++o) {
        const QString key = u"seen_"_s + kObserverKeys[o];
        // Six significant digits at least.
        QVERIFY2(record.value(key + u"_x"_s).remove(u"0."_s).size() >= 6,
                 qPrintable(record.value(key + u"_x"_s)));
        const QString distance = record.value(key + u"_duv"_s);
        if (distances.isEmpty())
            continue;
        if (distances[o].isEmpty()) {
            QCOMPARE(distance, QString());
            continue;
        }
        // To the last of the six decimals: the functions' path differs from the table's in
        // the seventh.
        QVERIFY2(std::abs(distance.toDouble() - distances[o].toDouble()) <= 1.5e-6,
                 qPrintable(key + u": "_s + distance));
    }
    // The text shows the same figures.
    const CalcRun text = RunCalc(arguments);
    QCOMPARE(text.exitCode, 0);
    QVERIFY(text.OutLines().contains(
        u"CIE 2015 10°  "_s + record.value(u"seen_2015_10_x"_s) + u"  "_s +
        record.value(u"seen_2015_10_y"_s) +
        (record.value(u"seen_2015_10_duv"_s).isEmpty()
             ? QString()
             : u"  "_s.repeated(1) +
                   QString(19 - record.value(u"seen_2015_10_duv"_s).size(), u' ') +
                   record.value(u"seen_2015_10_duv"_s))));
}

// Under another observer the rows carry each primary's CIE 1931 x, y, the very figures
// that the 1931 2° functions give the same emitters (a run under 1931-2, which has no such
// columns), and the references' coverage and the areas are that run's; the locus shares are
// the observer's own and differ. A sweep's rows say the same as one calculation's.
void CalcProgramTest::cie1931CornersUnderAnotherObserver_data()
{
    QTest::addColumn<QStringList>("emitters");
    QTest::addColumn<QString>("observer");
    QTest::newRow("2015-10, widths")
        << QStringList{u"638/1.5"_s, u"532/0.05"_s, u"445/2"_s} << u"2015-10"_s;
    QTest::newRow("1964-10, two diodes")
        << QStringList{u"638/1.5:2+655/1"_s, u"520/2"_s, u"450/1"_s} << u"1964-10"_s;
    QTest::newRow("2015-2, Lorentzian lines of width")
        << QStringList{u"630/3"_s, u"530/3"_s, u"460/3"_s, u"--shape"_s, u"lorentzian"_s}
        << u"2015-2"_s;
}

void CalcProgramTest::cie1931CornersUnderAnotherObserver()
{
    QFETCH(QStringList, emitters);
    QFETCH(QString, observer);
    const QHash<QString, QString> cie1931 = CsvOf(emitters);
    const QHash<QString, QString> other = CsvOf(emitters + QStringList{u"--observer"_s, observer});
    QVERIFY(!cie1931.isEmpty() && !other.isEmpty());
    const QStringList primaries = {u"r"_s, u"g"_s, u"b"_s};
    for (const QString &p : primaries) {
        QVERIFY(!cie1931.contains(u"x_1931_"_s + p));
        QCOMPARE(other.value(u"x_1931_"_s + p), cie1931.value(u"x_"_s + p));
        QCOMPARE(other.value(u"y_1931_"_s + p), cie1931.value(u"y_"_s + p));
        QVERIFY(other.value(u"x_"_s + p) != cie1931.value(u"x_"_s + p));
    }
    for (const QString &key : other.keys()) {
        if (key.startsWith(u"bt"_s) || key.startsWith(u"dcip3"_s) || key.startsWith(u"area_"_s))
            QVERIFY2(
                std::abs(other.value(key).toDouble() - cie1931.value(key).toDouble()) <=
                    1e-6 * std::max(1.0, std::abs(cie1931.value(key).toDouble())),
                qPrintable(key + u": "_s + other.value(key) + u" against "_s + cie1931.value(key)));
    }
    QVERIFY(other.value(u"locus_xy_share_pct"_s) != cie1931.value(u"locus_xy_share_pct"_s));

    // A sweep of the same emitters, one wavelength each, gives the same row.
    QStringList sweep = {u"--sweep"_s};
    sweep << emitters.mid(0, 3) << u"--observer"_s << observer << u"--format"_s << u"csv"_s
          << emitters.mid(3);
    if (emitters[0].contains(u'+'))
        return; // a sweep's primary is one emitter
    const CalcRun run = RunCalc(sweep);
    QCOMPARE(run.exitCode, 0);
    const QList<QHash<QString, QString>> rows = CsvRecords(run.out);
    QCOMPARE(rows.size(), 1);
    for (const QString &p : primaries) {
        QCOMPARE(rows[0].value(u"x_1931_"_s + p), other.value(u"x_1931_"_s + p));
        QCOMPARE(rows[0].value(u"y_1931_"_s + p), other.value(u"y_1931_"_s + p));
    }
    QCOMPARE(rows[0].value(u"bt2020_xy_share_pct"_s), other.value(u"bt2020_xy_share_pct"_s));
    QCOMPARE(rows[0].value(u"locus_xy_share_pct"_s), other.value(u"locus_xy_share_pct"_s));
}

// The luminous efficacy of radiation is the white's lumens per watt of its primaries.
void CalcProgramTest::efficacyIsLumensPerWatt_data()
{
    QTest::addColumn<QStringList>("arguments");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("table lines") << args("635 532 457 --lumens 1000");
    QTest::newRow("red at 828 nm") << args("828 544 493 --lumens 1000");
    QTest::newRow("emitters, 2015 10°")
        << args("638/1.5:2+655/1 520/2 450 --lumens 500 --observer 2015-10 --white D50");
}

void CalcProgramTest::efficacyIsLumensPerWatt()
{
    QFETCH(QStringList, arguments);
    const QHash<QString, QString> record = CsvOf(arguments);
    QVERIFY(!record.isEmpty());
    double watts = 0.0;
    for (const QString &column : {u"power_r_w"_s, u"power_g_w"_s, u"power_b_w"_s})
        watts += record.value(column).toDouble();
    const double efficacy = record.value(u"efficacy_lm_per_w"_s).toDouble();
    const double lumens = record.value(u"target_lumens"_s).toDouble();
    QVERIFY2(std::abs(efficacy - lumens / watts) <= 2e-5 * efficacy,
             qPrintable(u"%1 against %2"_s.arg(efficacy).arg(lumens / watts)));
    QVERIFY(efficacy > 0.0 && efficacy < 683.0);
    const CalcRun text = RunCalc(arguments);
    QVERIFY(text.OutLines().contains(u"Luminous efficacy of radiation of the white: "_s +
                                     record.value(u"efficacy_lm_per_w"_s) + u" lm/W."_s));
}

// A white outside the triangle has a nearest reachable white on it, mixed by two primaries'
// shares of the total; one inside has none, nor has an outside white an efficacy or a white
// that other observers see.
void CalcProgramTest::nearestReachableWhite_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("outside");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("inside") << args("635 532 457") << false;
    QTest::newRow("outside, table") << args("581 579 499") << true;
    QTest::newRow("outside, DCI") << args("581 579 499 --white DCI") << true;
    QTest::newRow("outside, functions") << args("600/5 560 480 --white 0.7,0.29") << true;
    QTest::newRow("inside, functions") << args("640/2 520/2 450/2 --observer 1964-10") << false;
}

void CalcProgramTest::nearestReachableWhite()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, outside);
    const QHash<QString, QString> record = CsvOf(arguments);
    QVERIFY(!record.isEmpty());
    QCOMPARE(record.value(u"status"_s), outside ? u"outside"_s : u"ok"_s);
    const QStringList shares = {u"nearest_share_r"_s, u"nearest_share_g"_s, u"nearest_share_b"_s};
    if (!outside) {
        QCOMPARE(Cells(record, shares + QStringList{u"nearest_x"_s, u"nearest_duv"_s}),
                 QStringList(5, QString()));
        QVERIFY(!record.value(u"efficacy_lm_per_w"_s).isEmpty());
        return;
    }
    QCOMPARE(Cells(record, {u"efficacy_lm_per_w"_s, u"seen_1931_2_x"_s, u"seen_2015_10_duv"_s}),
             QStringList(3, QString()));
    double sum = 0.0;
    int zeros = 0;
    for (const QString &share : shares) {
        const double value = record.value(share).toDouble();
        QVERIFY(value >= 0.0 && value <= 1.0);
        sum += value;
        zeros += value == 0.0 ? 1 : 0;
    }
    QVERIFY(std::abs(sum - 1.0) < 1e-5);
    QVERIFY(zeros >= 1);
    // On the triangle: not nearer the white than any of its corners.
    const auto uv = [](double x, double y) {
        const double d = -2.0 * x + 12.0 * y + 3.0;
        return std::pair{4.0 * x / d, 9.0 * y / d};
    };
    const auto [wu, wv] =
        uv(record.value(u"white_x"_s).toDouble(), record.value(u"white_y"_s).toDouble());
    const auto [nu, nv] =
        uv(record.value(u"nearest_x"_s).toDouble(), record.value(u"nearest_y"_s).toDouble());
    const double distance = record.value(u"nearest_duv"_s).toDouble();
    QVERIFY(std::abs(std::hypot(wu - nu, wv - nv) - distance) < 1e-5);
    for (const QString &key : {u"r"_s, u"g"_s, u"b"_s}) {
        const auto [cu, cv] =
            uv(record.value(u"x_"_s + key).toDouble(), record.value(u"y_"_s + key).toDouble());
        QVERIFY(std::hypot(wu - cu, wv - cv) >= distance - 1e-6);
    }
    const QString shown = QString::fromUtf8(RunCalc(arguments).out).simplified();
    QVERIFY2(shown.contains(u"Nearest reachable white ("_s + record.value(u"nearest_duv"_s) +
                            u" from the white in u'v'): x "_s + record.value(u"nearest_x"_s) +
                            u", y "_s + record.value(u"nearest_y"_s) + u'.'),
             qPrintable(shown));
}

// --drift: each primary moved by +D and -D alone and at the box's eight corners. The worst
// corner is the farthest, the most sensitive primary the largest per nanometre.
void CalcProgramTest::drift_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The worst corner and its distance to six decimals, the most sensitive primary and its
    // distance per nm; empty where a check does not apply.
    QTest::addColumn<QString>("worst");
    QTest::addColumn<QString>("worstDistance");
    QTest::addColumn<QString>("sensitive");
    QTest::addColumn<QString>("perNm");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("638 520 450 by 1 nm") << args("638 520 450 --drift 1,1,1") << u"mmm"_s
                                         << u"0.005474"_s << u"red"_s << u"0.003541"_s;
    QTest::newRow("a drift of 0 moves nothing")
        << args("638/2 520 450 --drift 0,0,0 --observer 1964-10") << u"mmm"_s << u"0.000000"_s
        << QString() << QString();
    QTest::newRow("decimal drifts, one of them 0")
        << args("638/1.5:2+655/1 520/2 450 --drift 0.5,0,2.5") << QString() << QString()
        << QString() << QString();
    QTest::newRow("Lorentzian emitters under 2015 10°")
        << args("640/3 530/3 455/3 --drift 1,2,1 --shape lorentzian --observer 2015-10")
        << QString() << QString() << QString() << QString();
}

void CalcProgramTest::drift()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, worst);
    QFETCH(QString, worstDistance);
    QFETCH(QString, sensitive);
    QFETCH(QString, perNm);
    const QHash<QString, QString> record = CsvOf(arguments);
    QVERIFY(!record.isEmpty());
    const QString drifts = arguments[arguments.indexOf(u"--drift"_s) + 1];
    const QStringList keys = {u"r"_s, u"g"_s, u"b"_s};
    // The worst corner is the farthest of the eight.
    double farthest = -1.0;
    QString farthestCorner;
    for (int c = 0; c < 8; ++c) {
        const QString corner =
            QString(c & 4 ? u'p' : u'm') + QChar(c & 2 ? u'p' : u'm') + QChar(c & 1 ? u'p' : u'm');
        const double distance = record.value(u"corner_"_s + corner + u"_duv"_s).toDouble();
        QVERIFY(!record.value(u"corner_"_s + corner + u"_lum_pct"_s).isEmpty());
        if (distance > farthest) {
            farthest = distance;
            farthestCorner = corner;
        }
    }
    QCOMPARE(record.value(u"drift_worst_corner"_s), farthestCorner);
    QCOMPARE(record.value(u"drift_worst_duv"_s).toDouble(), farthest);
    // Per nm: the larger single move over the drift; none for a drift of 0; the most
    // sensitive has the largest.
    double most = -1.0;
    QString mostSensitive;
    for (qsizetype i = 0; i < 3; ++i) {
        const QString prefix = u"drift_"_s + keys[i];
        const double d = record.value(prefix + u"_nm"_s).toDouble();
        QCOMPARE(d, drifts.split(u',')[i].toDouble());
        const double plus = record.value(prefix + u"_plus_duv"_s).toDouble();
        const double minus = record.value(prefix + u"_minus_duv"_s).toDouble();
        const QString cell = record.value(prefix + u"_duv_per_nm"_s);
        if (d == 0.0) {
            QCOMPARE(plus, 0.0);
            QCOMPARE(minus, 0.0);
            QCOMPARE(record.value(prefix + u"_plus_lum_pct"_s).toDouble(), 0.0);
            QCOMPARE(cell, QString());
            continue;
        }
        QVERIFY(plus > 0.0 && minus > 0.0);
        QVERIFY2(std::abs(cell.toDouble() - std::max(plus, minus) / d) <= 1e-5 * cell.toDouble(),
                 qPrintable(prefix + u": "_s + cell));
        if (cell.toDouble() > most) {
            most = cell.toDouble();
            mostSensitive = QStringList{u"red"_s, u"green"_s, u"blue"_s}[i];
        }
    }
    QCOMPARE(record.value(u"drift_most_sensitive"_s), mostSensitive);
    if (!worst.isEmpty()) {
        QCOMPARE(record.value(u"drift_worst_corner"_s), worst);
        QVERIFY(std::abs(farthest - worstDistance.toDouble()) <= 5e-7);
    }
    if (!sensitive.isEmpty()) {
        QCOMPARE(mostSensitive, sensitive);
        QVERIFY(std::abs(most - perNm.toDouble()) <= 5e-7);
    }
    // The text names the worst corner with the CSV's figure.
    const QString shown = QString::fromUtf8(RunCalc(arguments).out).simplified();
    QVERIFY2(shown.contains(u"Δu'v' "_s + record.value(u"drift_worst_duv"_s) + u'.'),
             qPrintable(shown));
    QCOMPARE(shown.contains(u"moves the white most: Δu'v' "_s), !mostSensitive.isEmpty());
}

// --drift in both sweeps: every row, in CSV and in JSON, is the single calculation of its
// primaries and white with the same drift, every column of it.
void CalcProgramTest::driftInSweeps_data()
{
    QTest::addColumn<QStringList>("sweep");
    // The options the single calculations take too.
    QTest::addColumn<QStringList>("options");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("the window's table")
        << args("--sweep 638 519-520 450") << args("--drift 1,0.5,2.5 --lumens 10");
    QTest::newRow("the functions, widths and a step")
        << args("--sweep 637-638/1.5 520 450 --step 0.6")
        << args("--drift 1,1,1 --shape lorentzian --observer 1964-10");
}

void CalcProgramTest::driftInSweeps()
{
    QFETCH(QStringList, sweep);
    QFETCH(QStringList, options);
    const QStringList all = {u"--white"_s, u"all"_s};
    for (const QString &format : {u"csv"_s, u"json"_s}) {
        const CalcRun run = RunCalc(sweep + options + all + QStringList{u"--format"_s, format});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QList<QHash<QString, QString>> csvRows;
        QJsonArray jsonRows;
        if (format == u"csv"_s) {
            csvRows = CsvRecords(run.out);
        } else {
            jsonRows = JsonLines(run.out);
        }
        const qsizetype count = format == u"csv"_s ? csvRows.size() : jsonRows.size();
        // Two triangles, each under the eight whites.
        QCOMPARE(count, 2 * 8);
        for (qsizetype k = 0; k < count; ++k) {
            const QHash<QString, QString> csvRow =
                format == u"csv"_s ? csvRows[k] : QHash<QString, QString>();
            const QJsonObject jsonRow =
                format == u"json"_s ? jsonRows[k].toObject() : QJsonObject();
            const auto cell = [&](const QString &column) {
                if (format == u"csv"_s)
                    return csvRow.value(column);
                const QJsonValue value = jsonRow.value(column);
                return value.isString() ? value.toString()
                                        : QString::number(value.toDouble(), 'g', 17);
            };
            QStringList single = {cell(u"red"_s), cell(u"green"_s), cell(u"blue"_s), u"--white"_s,
                                  cell(u"white"_s)};
            single += options;
            single += QStringList{u"--format"_s, format};
            const CalcRun one = RunCalc(single);
            const QByteArray where = single.join(u' ').toUtf8();
            QCOMPARE(one.exitCode, 0);
            if (format == u"csv"_s) {
                const QList<QHash<QString, QString>> records = CsvRecords(one.out);
                QCOMPARE(records.size(), 1);
                QVERIFY2(!csvRow.value(u"drift_worst_duv"_s).isEmpty(), where.constData());
                QVERIFY2(records.front() == csvRow, where.constData());
            } else {
                const QJsonArray objects = JsonLines(one.out);
                QCOMPARE(objects.size(), 1);
                const QJsonObject object = objects.first().toObject();
                QVERIFY2(object.value(u"drift_worst_duv"_s).isDouble(), where.constData());
                QVERIFY2(object == jsonRow, where.constData());
            }
        }
    }
}

// A sweep's text row has the drift's cells of the single calculation's CSV, in the text's
// columns under their headings, in the order --columns gives them.
void CalcProgramTest::driftInSweepText()
{
    const QStringList arguments = {u"--drift"_s, u"1,0.5,2"_s};
    const QHash<QString, QString> single =
        CsvOf(QStringList{u"638"_s, u"520"_s, u"450"_s} + arguments);
    QVERIFY(!single.isEmpty());
    QStringList names = CsvHeader(RunCalc(QStringList{u"638"_s, u"520"_s, u"450"_s} + arguments +
                                          QStringList{u"--format"_s, u"csv"_s})
                                      .out)
                            .filter(QRegularExpression(u"^(drift|corner)_"_s));
    // The drift's 3 + 12 + 16 + 2 + 3 + 1 columns, backwards.
    QCOMPARE(names.size(), 37);
    std::reverse(names.begin(), names.end());
    const CalcRun text = RunCalc(QStringList{u"--sweep"_s, u"638"_s, u"520"_s, u"450"_s} +
                                     arguments + QStringList{u"--columns"_s, names.join(u',')},
                                 {u"LC_ALL=C"_s});
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = text.OutLines();
    // The heading, the row.
    QCOMPARE(lines.size(), 2);
    QStringList cells;
    for (const QString &name : names)
        cells << single.value(name);
    const QString misplaced = MisplacedCell(lines[0], lines[1], cells);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
}

// A sweep with a step may end below its LAST: its drift is checked against the wavelengths
// swept, and a drift that would leave the functions only from LAST is taken.
void CalcProgramTest::driftAtTheSweptEnds()
{
    const CalcRun run = RunCalc({u"--sweep"_s, u"828-829"_s, u"520"_s, u"450"_s, u"--step"_s,
                                 u"0.7"_s, u"--drift"_s, u"1.2,0,0"_s, u"--format"_s, u"csv"_s});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QList<QHash<QString, QString>> rows = CsvRecords(run.out);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].value(u"red"_s), u"828.7"_s);
    QVERIFY(rows[1].value(u"drift_r_plus_duv"_s).toDouble() > 0.0);
}

// A sweep through the functions (widths, a step, another observer, --spectral): each row is
// the row of the calculation of its own emitters, to the byte.
void CalcProgramTest::functionsSweep_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("rows");
    const auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("widths and a half-nm step")
        << args("--sweep 630-631/2 520 450 --step 0.5")
        << QStringList{u"630/2 520 450"_s, u"630.5/2 520 450"_s, u"631/2 520 450"_s};
    QTest::newRow("a step that does not reach LAST")
        << args("--sweep 630-631 520 450/1 --step 0.75")
        << QStringList{u"630 520 450/1"_s, u"630.75 520 450/1"_s};
    QTest::newRow("1964 10°, Lorentzian")
        << args("--sweep 600 530-531 450/1 --observer 1964-10 --shape lorentzian")
        << QStringList{u"600 530 450/1 --observer 1964-10 --shape lorentzian"_s,
                       u"600 531 450/1 --observer 1964-10 --shape lorentzian"_s};
    QTest::newRow("lines under --spectral, red at 829 nm")
        << args("--sweep 828-829 532 457 --spectral --lumens 5")
        << QStringList{u"828 532 457 --spectral --lumens 5"_s,
                       u"829 532 457 --spectral --lumens 5"_s};
}

void CalcProgramTest::functionsSweep()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, rows);
    const CalcRun sweep = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
    QCOMPARE(sweep.exitCode, 0);
    QCOMPARE(sweep.err, QByteArray());
    const QStringList lines = sweep.OutLines();
    QCOMPARE(lines.size(), rows.size() + 1);
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const CalcRun single = RunCalc(rows[k].split(u' ') + QStringList{u"--format"_s, u"csv"_s});
        QCOMPARE(single.OutLines().value(0), lines[0]);
        QCOMPARE(single.OutLines().value(1), lines[k + 1]);
        QVERIFY(lines[k + 1].contains(u",functions,"_s));
    }
}

// A functions' sweep of many chunks, made by the workers and written in order: every row,
// each white of each triangle, is the row of the calculation of its own emitters.
void CalcProgramTest::functionsSweepInChunks()
{
    const CalcRun sweep =
        RunCalc(QString::fromLatin1("--sweep 630-632/2 520-522/1.5 450-451/2 --observer 2015-2 "
                                    "--white all --format csv")
                    .split(u' '));
    QCOMPARE(sweep.exitCode, 0);
    QCOMPARE(sweep.err, QByteArray());
    const QStringList lines = sweep.OutLines();
    // 3 reds x 3 greens (9 chunks), 2 blues, 8 whites.
    QCOMPARE(lines.size(), 1 + 3 * 3 * 2 * 8);
    QStringList seen;
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QStringList cells = lines[k].split(u',');
        QVERIFY(cells.size() > 4);
        const QString triangle = cells[0] + u' ' + cells[1] + u' ' + cells[2];
        if (!seen.contains(triangle))
            seen.append(triangle);
        const CalcRun single =
            RunCalc(QStringList{cells[0], cells[1], cells[2], u"--observer"_s, u"2015-2"_s,
                                u"--white"_s, cells[3], u"--format"_s, u"csv"_s});
        QCOMPARE(single.OutLines().value(0), lines[0]);
        QCOMPARE(single.OutLines().value(1), lines[k]);
    }
    // In order: red outermost, blue innermost.
    QCOMPARE(seen.size(), 18);
    QCOMPARE(seen.first(), u"630/2 520/1.5 450/2"_s);
    QCOMPARE(seen[1], u"630/2 520/1.5 451/2"_s);
    QCOMPARE(seen[2], u"630/2 521/1.5 450/2"_s);
    QCOMPARE(seen.last(), u"632/2 522/1.5 451/2"_s);
}

// The manual lists every column with its unit, as the text header gives it.
void CalcProgramTest::manualListsEveryColumn()
{
    QFile manual(QStringLiteral(PELMORA_SOURCE_DIR "/cli/pelmora-calc.1"));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(manual.readAll());
    // Each with its unit: ColumnsTest checks them against the column table.
    const QStringList names = CsvHeader(RunCalc({u"--sweep"_s, u"635"_s, u"532"_s, u"457"_s,
                                                 u"--lumens"_s, u"1"_s, u"--format"_s, u"csv"_s})
                                            .out);
    QVERIFY(names.contains(u"power_r_w"_s));
    for (const QString &name : names)
        QVERIFY2(page.contains(u".TP\n.B "_s + name + u'\n'), qPrintable(name));
    // The columns of a drift, which a sweep does not have.
    const QStringList drift = CsvHeader(
        RunCalc({u"635"_s, u"532"_s, u"457"_s, u"--drift"_s, u"1,1,1"_s, u"--format"_s, u"csv"_s})
            .out);
    QVERIFY(drift.contains(u"corner_pmp_duv"_s));
    for (const QString &name : drift)
        QVERIFY2(page.contains(u".TP\n.B "_s + name + u'\n'), qPrintable(name));
    for (const char *section : {".SH EXIT STATUS", ".SH ENVIRONMENT", ".SH SEE ALSO", "LC_NUMERIC",
                                "LC_MESSAGES", "360 to 830 nm", "pelmora (1)"})
        QVERIFY2(page.contains(QString::fromLatin1(section)), section);
}

namespace {

// 2000 rows in 200 chunks, each chunk a step of the bar. The bar's tests on a terminal run
// them on pelmora-calc with its bar at once (PELMORA_BAR_AT_ONCE_EXECUTABLE): the same
// program with no delay before the bar shows, so that a short sweep shows it.
const QStringList kSweep = {u"--sweep"_s, u"600-609"_s,  u"501-520"_s,
                            u"440-449"_s, u"--format"_s, u"csv"_s};
const QString kBarAtOnce = QStringLiteral(PELMORA_BAR_AT_ONCE_EXECUTABLE);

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

    QTest::newRow("width unknown") << 0 << true << QString() << QByteArray(" of 2000");
    QTest::newRow("200 columns") << 200 << true << QString() << QByteArray(" of 2000");
    QTest::newRow("40 columns") << 40 << true << QString() << QByteArray(" of 2000");
    QTest::newRow("20 columns") << 20 << false << QString() << QByteArray(" of 2000");
    // The words alone cut to fit: "0% 10 of 2000 rows" is 18 columns.
    QTest::newRow("16 columns") << 16 << false << QString() << QByteArray(" of 2");
    // Chinese characters take two columns each: the words alone are 22 columns.
    QTest::newRow("40 columns in Chinese")
        << 40 << true << u"zh_CN.UTF-8"_s << QByteArray(" / 2000");
    QTest::newRow("22 columns in Chinese")
        << 22 << false << u"zh_CN.UTF-8"_s << QByteArray(" / 2000");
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

// script(1) gives the program a terminal and runs the command with $SHELL, which may be
// unset (then /bin/sh) or any shell: the commands here are bash's.
void StartOnTerminal(QProcess &terminal, const QString &command,
                     QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    environment.insert(u"SHELL"_s, QStandardPaths::findExecutable(u"bash"_s));
    terminal.setProcessEnvironment(environment);
    terminal.start(u"script"_s, {u"-qec"_s, command, u"/dev/null"_s});
}

} // namespace

void CalcProgramTest::progressBarOnlyOnATerminal()
{
    QFETCH(int, columns);
    QFETCH(bool, bar);
    QFETCH(QString, messages);
    QFETCH(QByteArray, words);
    if (columns == 0) {
        // Standard error not a terminal: no bar, however soon it would show.
        QProcess piped;
        piped.setStandardOutputFile(u"/dev/null"_s);
        piped.start(kBarAtOnce, kSweep);
        QVERIFY(piped.waitForFinished(120000));
        QCOMPARE(piped.exitStatus(), QProcess::NormalExit);
        QCOMPARE(piped.exitCode(), 0);
        QCOMPARE(piped.readAllStandardError(), QByteArray());
    }

    // On a terminal (script gives the program one) the bar is drawn and wiped at the end.
    const QString width = columns > 0 ? u"stty cols %1; "_s.arg(columns) : QString();
    QProcess terminal;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!messages.isEmpty()) {
        environment.remove(u"LC_ALL"_s);
        environment.insert(u"LC_MESSAGES"_s, messages);
    }
    StartOnTerminal(terminal,
                    u"%1%2 %3 | cat >/dev/null"_s.arg(width, kBarAtOnce, kSweep.join(u' ')),
                    environment);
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

// Rows that go to the terminal the bar is on would land on its line: then there is no bar,
// though the program's bar would show at once.
void CalcProgramTest::progressBarNeverWhereRowsShow()
{
    QFETCH(QString, redirection);
    const QStringList &sweep = kSweep;
    QProcess terminal;
    StartOnTerminal(terminal, u"exec %1 %2%3"_s.arg(kBarAtOnce, sweep.join(u' '), redirection));
    QVERIFY(terminal.waitForStarted());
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

// The bar shows while the rows wait for a reader that reads none of them; then a signal ends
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
    // The reader ignores Ctrl+C, so that the program is the one it ends. The terminal echoes
    // nothing: its "^C" would race the program's wipe to the screen.
    const QString command =
        u"stty -echo; echo $$ >%1; exec %2 %3 > >(trap '' INT; echo $BASHPID >%4; exec sleep 600)"_s
            .arg(programPid, kBarAtOnce, kSweep.join(u' '), readerPid);
    QProcess terminal;
    StartOnTerminal(terminal, command);
    QByteArray shown;
    while (!shown.contains(" rows") && terminal.waitForReadyRead(60000))
        shown += terminal.readAllStandardOutput();
    QVERIFY2(shown.startsWith("\r[") && shown.contains(" rows"), shown.left(200).constData());

    if (whom == u"terminal"_s) {
        QCOMPARE(terminal.write("\x03"), 1);
    } else {
        QFile file(whom == u"program"_s ? programPid : readerPid);
        // The bar may show before the reader has written its number.
        QTRY_VERIFY_WITH_TIMEOUT(file.size() > 0, 60000);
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

namespace {

// A catalogue of perColour lasers of each colour, lines and widths spread over each primary's
// range (the colour by the range: no colour column): perColour^3 combinations.
QString WriteCatalogue(const QTemporaryDir &folder, int perColour)
{
    const QString path = folder.filePath(u"lasers.csv"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = "name,wavelength_nm,fwhm_nm\n";
    const std::array<std::pair<double, double>, 3> ranges = {{{600, 700}, {505, 575}, {420, 495}}};
    for (std::size_t c = 0; c < 3; ++c) {
        for (int k = 0; k < perColour; ++k) {
            const double wavelength =
                ranges[c].first + (ranges[c].second - ranges[c].first) * k / perColour;
            text += "RGB"[c] + QByteArray::number(k) + ',' +
                    QByteArray::number(wavelength, 'f', 3) + ',' +
                    QByteArray::number((k % 3) * 0.5) + '\n';
        }
    }
    file.write(text);
    return path;
}

// The count line for n lasers of each colour, its counts grouped by hand: 27,000 and 30.
QByteArray CountLine(const QByteArray &combinations, int perColour)
{
    const QByteArray n = QByteArray::number(perColour);
    return "Ranking " + combinations + " combinations of " + n + " red, " + n + " green and " + n +
           " blue lasers.";
}

} // namespace

// Before it ranks, standard error says how many combinations: with --verbose wherever it
// goes, else only on a terminal; standard output has the table alone either way.
void CalcProgramTest::rankingSaysItsCountWhereAsked()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString catalogue = WriteCatalogue(folder, 30);
    QVERIFY(!catalogue.isEmpty());
    const QStringList ranking = {u"--catalogue"_s, catalogue, u"--top"_s, u"3"_s};
    const CalcRun quiet = RunCalc(ranking);
    QCOMPARE(quiet.exitCode, 0);
    QCOMPARE(quiet.err, QByteArray());
    // 30 x 30 x 30: the last line counts them too.
    QVERIFY2(quiet.out.contains("\n27000 combinations: "), quiet.out.constData());

    const CalcRun verbose = RunCalc(ranking + QStringList{u"--verbose"_s});
    QCOMPARE(verbose.exitCode, 0);
    QCOMPARE(verbose.err, CountLine("27,000", 30) + '\n');
    QCOMPARE(verbose.out, quiet.out);
    // The regional thousands separator: a German locale groups by full stops.
    const CalcRun german = RunCalc(ranking + QStringList{u"--verbose"_s, u"--format"_s, u"csv"_s},
                                   {u"LC_ALL=de_DE.UTF-8"_s, u"LC_MESSAGES=C.UTF-8"_s});
    QCOMPARE(german.err, CountLine("27.000", 30) + '\n');
}

void CalcProgramTest::rankingProgressOnATerminal_data()
{
    QTest::addColumn<QString>("redirection"); // of standard output, on the terminal's shell
    QTest::newRow("the table to a file") << u" >%1"_s;
    // The table comes after the bar is wiped: the bar shows though the table goes there too.
    QTest::newRow("the table on the terminal") << QString();
}

// On a terminal the ranking says its count, then draws its bar of combinations (at once, in
// this program) below it and wipes it before the table, which is the table of a run without.
void CalcProgramTest::rankingProgressOnATerminal()
{
    QFETCH(QString, redirection);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString catalogue = WriteCatalogue(folder, 30);
    const QString table = folder.filePath(u"table"_s);
    const QStringList ranking = {u"--catalogue"_s, catalogue, u"--top"_s, u"3"_s};
    QProcess terminal;
    StartOnTerminal(terminal, u"exec %1 %2%3"_s.arg(
                                  kBarAtOnce, ranking.join(u' '),
                                  redirection.isEmpty() ? QString() : redirection.arg(table)));
    QVERIFY(terminal.waitForFinished(300000));
    QCOMPARE(terminal.exitCode(), 0);
    const QByteArray shown = terminal.readAllStandardOutput();
    const QByteArray expected = RunCalc(ranking).out;
    QVERIFY(!expected.isEmpty());

    // The count line, then the drawings, then blanks over the last: the terminal ends its
    // lines with CR LF.
    const QByteArray count = CountLine("27,000", 30) + "\r\n";
    QVERIFY2(shown.startsWith(count), shown.left(200).constData());
    const qsizetype wipeEnd = shown.lastIndexOf('\r') + 1;
    QByteArray bar = shown.mid(count.size());
    if (redirection.isEmpty()) {
        // The table after the bar's line, as the terminal shows it.
        const QByteArray onTerminal = QByteArray(expected).replace("\n", "\r\n");
        QVERIFY2(shown.endsWith(onTerminal), shown.right(300).constData());
        bar = shown.mid(count.size(), shown.size() - count.size() - onTerminal.size());
    } else {
        QCOMPARE(wipeEnd, shown.size());
        QFile file(table);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
    }
    QVERIFY2(bar.startsWith("\r[") && bar.contains(" of 27000 combinations"),
             bar.left(200).constData());
    QVERIFY(bar.endsWith('\r'));
    const QByteArray last = bar.mid(bar.lastIndexOf('\r', bar.size() - 2));
    QVERIFY2(last.size() > 2 && last.trimmed().isEmpty(), last.constData());
}

void CalcProgramTest::rankingInterruptedWritesNothing_data()
{
    QTest::addColumn<QString>("whom"); // the terminal's Ctrl+C, or the program's pid
    QTest::addColumn<int>("sent");
    QTest::newRow("Ctrl+C") << u"terminal"_s << SIGINT;
    QTest::newRow("SIGTERM") << u"program"_s << SIGTERM;
    QTest::newRow("SIGHUP") << u"program"_s << SIGHUP;
    // Standard error no terminal: no bar, but the ranking stops all the same.
    QTest::newRow("SIGTERM, no terminal") << QString() << SIGTERM;
}

// A ranking of 8 million combinations interrupted once it is under way: the bar is wiped,
// nothing reaches standard output, and the program dies by the signal.
void CalcProgramTest::rankingInterruptedWritesNothing()
{
    QFETCH(QString, whom);
    QFETCH(int, sent);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString catalogue = WriteCatalogue(folder, 200);
    const QString table = folder.filePath(u"table"_s);
    QVERIFY(QFile(table).open(QIODevice::WriteOnly));
    const QStringList ranking = {u"--catalogue"_s, catalogue, u"--verbose"_s};

    if (whom.isEmpty()) {
        QProcess program;
        program.setStandardOutputFile(table);
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(PELMORA_CALC_EXECUTABLE), ranking);
        QVERIFY(program.waitForStarted());
        // Under way once it has said its count: the interrupt is held from before that.
        QByteArray err;
        while (!err.contains('\n') && program.waitForReadyRead(60000))
            err += program.readAllStandardError();
        QCOMPARE(err, CountLine("8,000,000", 200) + '\n');
        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), sent), 0);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(program.readAllStandardError(), QByteArray());
        QCOMPARE(QFileInfo(table).size(), 0);
        return;
    }

    const QString programPid = folder.filePath(u"program"_s);
    QProcess terminal;
    // No echo: the terminal's "^C" would race the program's wipe to the screen.
    StartOnTerminal(terminal, u"stty -echo; echo $$ >%1; exec %2 %3 >%4"_s.arg(
                                  programPid, kBarAtOnce, ranking.join(u' '), table));
    QByteArray shown;
    while (!shown.contains(" combinations\r") && terminal.waitForReadyRead(60000))
        shown += terminal.readAllStandardOutput();
    QVERIFY2(shown.contains("\r[") && shown.contains(" of 8000000 combinations"),
             shown.left(300).constData());
    if (whom == u"terminal"_s) {
        QCOMPARE(terminal.write("\x03"), 1);
    } else {
        QFile file(programPid);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t pid = file.readAll().trimmed().toInt();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid, sent), 0);
    }
    QVERIFY(terminal.waitForFinished(60000));
    shown += terminal.readAllStandardOutput();
    QCOMPARE(terminal.exitCode(), 128 + sent);
    QCOMPARE(QFileInfo(table).size(), 0);
    // The last thing on the terminal is the wipe: blanks over the bar.
    QVERIFY2(shown.endsWith('\r'), shown.right(100).constData());
    const QByteArray last = shown.mid(shown.lastIndexOf('\r', shown.size() - 2));
    QVERIFY2(last.size() > 2 && last.trimmed().isEmpty(), last.constData());
}

// An interrupt that comes while the table is being written (to a reader that has stopped
// reading) lets the table be written whole; then the program dies by it.
void CalcProgramTest::rankingInterruptedWhileWritingWritesAll()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString catalogue = WriteCatalogue(folder, 30);
    // Some 20,000 rows, far more than a pipe holds.
    const QStringList ranking = {u"--catalogue"_s, catalogue,     u"--top"_s,
                                 u"20000"_s,       u"--format"_s, u"csv"_s};
    const QByteArray whole = RunCalc(ranking).out;
    QVERIFY(whole.size() > 1000000);

    QProcess program;
    program.start(QStringLiteral(PELMORA_CALC_EXECUTABLE), ranking);
    // The first bytes of the table: the ranking is over and the writing blocks on the pipe,
    // which this test does not read meanwhile.
    QVERIFY(program.waitForReadyRead(120000));
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QCOMPARE(program.readAllStandardOutput(), whole);
    QCOMPARE(program.readAllStandardError(), QByteArray());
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

// Memory that runs out ends the program with one line and status 1, never an abort: a sweep
// of 248001 emitters integrated up front, under an address space that a calculation fits in.
void CalcProgramTest::outOfMemoryIsOneLine()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer maps terabytes of shadow memory at start, which no limit on the address
    // space leaves room for: the program could not even start. The other builds run it.
    QSKIP("an address-space limit leaves AddressSanitizer's shadow memory no room");
#endif
    const QString prlimit = QStandardPaths::findExecutable(u"prlimit"_s);
    if (prlimit.isEmpty())
        QSKIP("prlimit (util-linux) is not installed");
    const QString limit = u"--as=%1"_s.arg(150 * 1024 * 1024);
    const auto limited = [&](const QStringList &arguments) {
        QProcess process;
        process.start(prlimit,
                      QStringList{limit, QStringLiteral(PELMORA_CALC_EXECUTABLE)} + arguments);
        return FinishedRun(process);
    };
    const CalcRun small = limited({u"635"_s, u"532"_s, u"457"_s});
    QCOMPARE(small.exitStatus, QProcess::NormalExit);
    QCOMPARE(small.err, QByteArray());
    QCOMPARE(small.exitCode, 0);

    const CalcRun sweep = limited({u"--sweep"_s, u"581-829"_s, u"501"_s, u"381"_s, u"--step"_s,
                                   u"0.001"_s, u"--format"_s, u"csv"_s});
    QCOMPARE(sweep.exitStatus, QProcess::NormalExit);
    QCOMPARE(sweep.err, QByteArray("pelmora-calc: out of memory\n"));
    QCOMPARE(sweep.exitCode, 1);
    QCOMPARE(sweep.out, QByteArray());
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
    // Every named white with its coordinates, six decimals as every output writes a white's.
    const QStringList presets = {u"D65 0.313000 0.329000"_s, u"D93 0.283000 0.297000"_s,
                                 u"D55 0.332500 0.347600"_s, u"D73 0.301500 0.317600"_s,
                                 u"D85 0.289300 0.304200"_s, u"D50 0.345700 0.358500"_s,
                                 u"DCI 0.314000 0.351000"_s, u"E 0.333333 0.333333"_s};
    QStringList shown;
    for (const QString &line : QString::fromUtf8(help.out).split(u'\n')) {
        if (QRegularExpression(u"^  (D[0-9]{2}|DCI|E) "_s).match(line).hasMatch())
            shown << line.simplified();
    }
    QCOMPARE(shown, presets);
}

namespace {

// The help's options, each name (as --white) to its description, its wrapped lines joined.
QHash<QString, QString> HelpDescriptions(const QByteArray &help)
{
    QHash<QString, QString> descriptions;
    QString current;
    static const QRegularExpression option(u"^  (?:-[a-z], )?(--[a-z-]+)(?: <[^>]+>)?(.*)$"_s);
    for (const QString &line : QString::fromUtf8(help).split(u'\n')) {
        const QRegularExpressionMatch match = option.match(line);
        if (match.hasMatch()) {
            current = match.captured(1);
            if (descriptions.contains(current))
                descriptions[current] += u" (listed twice)"_s;
            descriptions[current] += match.captured(2).trimmed();
        } else if (line.startsWith(u"      "_s) && !current.isEmpty()) {
            descriptions[current] += u' ' + line.trimmed();
        } else {
            current.clear();
        }
    }
    for (QString &description : descriptions)
        description = description.trimmed();
    return descriptions;
}

} // namespace

void CalcProgramTest::helpSaysWhatOptionsTake_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("says");

    QTest::newRow("--step") << u"--step"_s
                            << QStringList{u"With --sweep"_s, u"decimals allowed"_s,
                                           u"at least 0.001"_s};
    QTest::newRow("--drift") << u"--drift"_s << QStringList{u"decimals allowed"_s};
    QTest::newRow("--max-power") << u"--max-power"_s
                                 << QStringList{u"With --lumens"_s, u"one calculation only"_s,
                                                u"not --sweep nor --catalogue"_s};
    QTest::newRow("--efficiency") << u"--efficiency"_s
                                  << QStringList{u"With --lumens"_s, u"one calculation only"_s,
                                                 u"not --sweep nor --catalogue"_s};
    QTest::newRow("--verbose") << u"--verbose"_s
                               << QStringList{u"With --catalogue"_s, u"combinations"_s,
                                              u"standard error"_s};
    QTest::newRow("--lumens") << u"--lumens"_s << QStringList{u"lumens of the white."_s};
}

// Each option's description, once in the help, says what it takes and where it applies.
void CalcProgramTest::helpSaysWhatOptionsTake()
{
    QFETCH(QString, option);
    QFETCH(QStringList, says);
    const CalcRun help = RunCalc({u"--help"_s});
    QCOMPARE(help.exitCode, 0);
    const QHash<QString, QString> descriptions = HelpDescriptions(help.out);
    QVERIFY2(descriptions.contains(option), qPrintable(descriptions.keys().join(u' ')));
    const QString &description = descriptions[option];
    QVERIFY2(!description.contains(u"(listed twice)"_s), qPrintable(description));
    for (const QString &words : says)
        QVERIFY2(description.contains(words), qPrintable(option + u": "_s + description));
    // Wavelengths take decimals: the help never asks for a whole number.
    QVERIFY(!help.out.contains("whole number"));
}

namespace {

// A section of the manual's source: from its .SH line to the next one.
QString ManualSection(const QString &page, const QString &name)
{
    const qsizetype start = page.indexOf(u".SH "_s + name + u'\n');
    if (start < 0)
        return {};
    const qsizetype end = page.indexOf(u"\n.SH "_s, start + 1);
    return page.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

// The manual by hand against the program: the whites' table is the help's, each form of the
// synopsis names each option once, and nothing says that a wavelength is a whole number but
// a sweep's ranges.
void CalcProgramTest::manualAgreesWithTheProgram()
{
    QFile manual(QStringLiteral(PELMORA_SOURCE_DIR "/cli/pelmora-calc.1"));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(manual.readAll());

    QStringList helpWhites;
    static const QRegularExpression helpWhite(u"^  (D[0-9]{2}|DCI|E) "_s);
    for (const QString &line : QString::fromUtf8(RunCalc({u"--help"_s}).out).split(u'\n')) {
        if (helpWhite.match(line).hasMatch())
            helpWhites << line.simplified();
    }
    QCOMPARE(helpWhites.size(), 8);
    QStringList manualWhites;
    static const QRegularExpression manualWhite(u"^(D[0-9]{2}|DCI|E)\t([^\t]+)\t([^\t ]+)"_s);
    for (const QString &line : ManualSection(page, u"OPTIONS"_s).split(u'\n')) {
        if (const QRegularExpressionMatch match = manualWhite.match(line); match.hasMatch())
            manualWhites << match.captured(1) + u' ' + match.captured(2) + u' ' + match.captured(3);
    }
    QCOMPARE(manualWhites, helpWhites);

    const QString synopsis = ManualSection(page, u"SYNOPSIS"_s);
    QVERIFY(!synopsis.isEmpty());
    static const QRegularExpression optionName(u"\\\\-\\\\-([a-z]+(?:\\\\-[a-z]+)?)"_s);
    for (const QString &form : synopsis.split(u"\n.br\n"_s)) {
        QStringList named;
        for (const QRegularExpressionMatch &match : optionName.globalMatch(form)) {
            QVERIFY2(!named.contains(match.captured(1)), qPrintable(form));
            named << match.captured(1);
        }
        QVERIFY2(!named.isEmpty() || form.contains(u"RED GREEN BLUE"_s), qPrintable(form));
    }

    for (const QString &section : {u"DESCRIPTION"_s, u"EXIT STATUS"_s}) {
        const QString text = ManualSection(page, section);
        QVERIFY(!text.isEmpty());
        QVERIFY2(!text.contains(u"whole nanometre"_s) && !text.contains(u"whole number"_s),
                 qPrintable(section));
    }
}

void CalcProgramTest::chineseLocale()
{
    const QStringList chinese = {u"LC_ALL=zh_CN.UTF-8"_s, u"LANG=zh_CN.UTF-8"_s};
    const CalcRun refused = RunCalc({u"900"_s, u"532"_s, u"457"_s}, chinese);
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(
        QString::fromUtf8(refused.err),
        u"pelmora-calc: RED '900'：超出范围；可接受：WAVELENGTH[/FWHM][:SHARE]，或用 + 连接的多个："_s
        u"每个波长为 581 到 829 nm 之间的数，FWHM 为 0 到 100 nm，SHARE 大于 0\n"_s);

    const CalcRun unknown =
        RunCalc({u"635"_s, u"532"_s, u"457"_s, u"--format"_s, u"xml"_s}, chinese);
    QCOMPARE(QString::fromUtf8(unknown.err),
             u"pelmora-calc: --format 'xml'：未知的格式；可接受：text、csv 或 json\n"_s);

    const CalcRun text = RunCalc({u"635"_s, u"532"_s, u"457"_s}, chinese);
    QCOMPARE(text.exitCode, 0);
    QVERIFY(QString::fromUtf8(text.out).contains(u"功率配比"_s));
    QVERIFY(text.out.contains("1.820930"));

    const CalcRun negative = RunCalc({u"-600"_s, u"532"_s, u"457"_s}, chinese);
    QCOMPARE(
        QString::fromUtf8(negative.err),
        u"pelmora-calc: RED '-600'：超出范围；可接受：WAVELENGTH[/FWHM][:SHARE]，或用 + 连接的多个："_s
        u"每个波长为 581 到 829 nm 之间的数，FWHM 为 0 到 100 nm，SHARE 大于 0\n"_s);
    const CalcRun unknownOption = RunCalc({u"--help-all"_s}, chinese);
    QVERIFY2(QString::fromUtf8(unknownOption.err)
                 .startsWith(u"pelmora-calc: --help-all：未知的选项；可接受：-h/--help"_s),
             unknownOption.err.constData());

    // Calculation errors in the text for people; the machine formats keep the English.
    const CalcRun failed = RunCalc({u"829"_s, u"532"_s, u"457"_s}, chinese);
    QCOMPARE(failed.exitCode, 1);
    const QString chineseError = u"浮点除以零：829 nm 的红基色，其光视效率为 0。"_s;
    QCOMPARE(QString::fromUtf8(failed.err), u"pelmora-calc: "_s + chineseError + u'\n');
    const QStringList failingSweep = {u"--sweep"_s, u"829"_s, u"532"_s, u"457"_s};
    const CalcRun textSweep = RunCalc(failingSweep, chinese);
    // The error's text under its row, the table within 80 terminal columns.
    QVERIFY2(QString::fromUtf8(textSweep.out).endsWith(u"  error\n    "_s + chineseError + u'\n'),
             textSweep.out.constData());
    QCOMPARE(WideLines(textSweep.out), QStringList());
    const CalcRun csvSweep = RunCalc(failingSweep + QStringList{u"--format"_s, u"csv"_s}, chinese);
    QVERIFY(csvSweep.out.endsWith(",error,\"Floating point division by zero: the red primary at "
                                  "829 nm, whose luminous efficiency is 0.\"\n"));
    QVERIFY(!QString::fromUtf8(csvSweep.out).contains(u"浮点"_s));
    // A failed one calculation in a machine format: the English row, the Chinese message.
    const CalcRun failedCsv =
        RunCalc({u"829"_s, u"532"_s, u"457"_s, u"--format"_s, u"csv"_s}, chinese);
    QCOMPARE(failedCsv.exitCode, 1);
    QCOMPARE(CsvRecords(failedCsv.out).value(0).value(u"error"_s),
             u"Floating point division by zero: the red primary at 829 nm, whose luminous "
             u"efficiency is 0."_s);
    QCOMPARE(QString::fromUtf8(failedCsv.err), u"pelmora-calc: "_s + chineseError + u'\n');

    const CalcRun help = RunCalc({u"--help"_s}, chinese);
    const QString helpText = QString::fromUtf8(help.out);
    QVERIFY(helpText.contains(u"白场"_s));
    QVERIFY(helpText.contains(u"红光波长"_s));
    QVERIFY2(helpText.startsWith(u"用法：pelmora-calc [选项] RED GREEN BLUE\n"_s),
             qPrintable(helpText.left(40)));
    QVERIFY(!helpText.contains(u"--help-all"_s));
    // Wrapped by the columns a terminal gives each character, two for a Chinese one.
    QCOMPARE(WideLines(help.out), QStringList());
    QVERIFY(helpText.contains(u"\n  E                   0.333333  0.333333\n"_s));

    // Machine formats stay as they are.
    const CalcRun csv = RunCalc({u"635"_s, u"532"_s, u"457"_s, u"--format"_s, u"csv"_s}, chinese);
    QVERIFY(csv.out.startsWith("red,green,blue,white,"));
    QVERIFY(csv.out.endsWith(",ok,\n"));
}

namespace {

const QString kExample = QStringLiteral(PELMORA_SOURCE_DIR "/docs/lasers-example.csv");

// A catalogue of lasers with long Chinese names, for its path in arguments: "CHINESE".
QStringList WithCatalogue(QStringList arguments, const QString &chinese)
{
    for (QString &argument : arguments) {
        argument.replace(u"EXAMPLE"_s, kExample);
        argument.replace(u"CHINESE"_s, chinese);
    }
    return arguments;
}

// CSV without its comment lines (a ranking's last).
QByteArray WithoutComments(const QByteArray &csv)
{
    QByteArray kept;
    for (const QByteArray &line : csv.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            kept += line + '\n';
    }
    return kept;
}

// The cells of a text row of one line, for cells without blanks of two or more.
QStringList TextCells(const QString &line)
{
    static const QRegularExpression apart(u"\\s{2,}"_s);
    return line.trimmed().split(apart);
}

// The keys of a JSON line in the order written.
QStringList JsonKeys(const QString &line)
{
    static const QRegularExpression key(u"[{,]\"([a-z0-9_]+)\":"_s);
    QStringList keys;
    for (const QRegularExpressionMatch &match : key.globalMatch(line))
        keys << match.captured(1);
    return keys;
}

} // namespace

void CalcProgramTest::textFitsEightyColumns_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    // A CSV column whose every cell the default text shows, as the CSV has it.
    QTest::addColumn<QString>("figure");
    const auto args = [](const char *line) { return QString::fromUtf8(line).split(u' '); };
    const QStringList sweep =
        args("--sweep 620-622 520-521 450 --white all --lumens 1000 --drift 1,0.5,2");
    QTest::newRow("sweep, all whites, lumens, drift")
        << sweep << u"C.UTF-8"_s << u"efficacy_lm_per_w"_s;
    QTest::newRow("sweep, Chinese") << sweep << u"zh_CN.UTF-8"_s << u"power_g_w"_s;
    QTest::newRow("sweep of widths, an error")
        << args("--sweep 826-829/2 501 381-382 --step 0.5 --lumens 1e12") << u"C.UTF-8"_s
        << u"bt2020_xy_share_pct"_s;
    const QStringList ranking = args("--catalogue EXAMPLE --lumens 1000 --top 20");
    QTest::newRow("ranking with lumens") << ranking << u"C.UTF-8"_s << u"total_electrical_w"_s;
    QTest::newRow("ranking, Chinese") << ranking << u"zh_CN.UTF-8"_s << u"bt2020_xy_share_pct"_s;
    QTest::newRow("ranking of Chinese names")
        << args("--catalogue CHINESE --lumens 100 --rank locus") << u"zh_CN.UTF-8"_s
        << u"locus_xy_share_pct"_s;
    const QStringList mix = args("--catalogue EXAMPLE --all --objective electrical --lumens 2000");
    QTest::newRow("lasers lit together") << mix << u"C.UTF-8"_s << u"power_w"_s;
    QTest::newRow("lasers lit together, Chinese") << mix << u"zh_CN.UTF-8"_s << u"lumens"_s;
    QTest::newRow("Chinese names lit together")
        << args("--catalogue CHINESE --all") << u"C.UTF-8"_s << u"electrical_w"_s;
    QTest::newRow("one calculation, outside") << args("581 579 499") << u"C.UTF-8"_s << QString();
    QTest::newRow("one calculation, a budget")
        << args("700 510 381 --lumens 1000 --max-power 1,1,1 --efficiency 0.3,0.2,0.4")
        << u"zh_CN.UTF-8"_s << QString();
}

// Every text for people within 80 terminal columns by default, however wide its cells and
// headings, in English and in Chinese, and still with the figures of the machine formats.
void CalcProgramTest::textFitsEightyColumns()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(QString, figure);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile catalogue(folder.filePath(u"lasers.csv"_s));
    QVERIFY(catalogue.open(QIODevice::WriteOnly));
    catalogue.write(
        u"name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency\n"
        u"深圳光电红色激光器模组高功率版 R638,638,1,2,0.3\n"
        u"北方绿光半导体激光器实验型号 G520,520,2,1.5,0.2\n"
        u"蓝色激光器 B450 多模,450,1.5,3,0.4\n"
        u"Tessan R660 Bar with a very long English description,660,2.5,4.5,0.35\n"_s.toUtf8());
    catalogue.close();
    arguments = WithCatalogue(arguments, catalogue.fileName());
    const QStringList environment = {u"LC_ALL="_s + locale, u"LANG="_s + locale};
    const CalcRun text = RunCalc(arguments, environment);
    QCOMPARE(text.exitCode, 0);
    QVERIFY(text.OutLines().size() > 3);
    QCOMPARE(WideLines(text.out), QStringList());
    if (locale.startsWith(u"zh"_s))
        QVERIFY2(text.out.contains("效"), text.out.constData());
    if (figure.isEmpty())
        return;
    const QList<QHash<QString, QString>> records =
        CsvRecords(WithoutComments(RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s}).out));
    QVERIFY(!records.isEmpty());
    const QString shown = QString::fromUtf8(text.out);
    for (const QHash<QString, QString> &record : records) {
        const QString cell = record.value(figure);
        QVERIFY2(cell.isEmpty() || shown.contains(u' ' + cell + u'\n') ||
                     shown.contains(u' ' + cell + u' '),
                 qPrintable(cell));
    }
}

void CalcProgramTest::columnsPickAndOrder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("picked");
    const auto args = [](const char *line) { return QString::fromUtf8(line).split(u' '); };
    const auto names = [](const char *list) { return QString::fromUtf8(list).split(u','); };
    QTest::newRow("sweep") << args("--sweep 620-621 520 450-451 --white all --lumens 10")
                           << names("status,blue,white,ratio_r,power_g_w,red");
    QTest::newRow("one calculation") << args("638/1 532 457 --drift 1,1,1")
                                     << names("drift_worst_duv,ratio_b,red,efficacy_lm_per_w");
    QTest::newRow("ranking") << args("--catalogue EXAMPLE --top 4 --lumens 500")
                             << names("total_heat_w,green,rank,bt709_xy_share_pct");
    QTest::newRow("lasers lit together")
        << args("--catalogue EXAMPLE --all") << names("total_lumens,laser,power_w");
}

// --columns: just those columns, in the order given, with the cells that every column has,
// in CSV, JSON and the text.
void CalcProgramTest::columnsPickAndOrder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, picked);
    arguments = WithCatalogue(arguments, QString());
    const QStringList columns = {u"--columns"_s, picked.join(u',')};
    const auto run = [&](const QStringList &more) {
        const CalcRun result = RunCalc(arguments + more, {u"LC_ALL=C.UTF-8"_s});
        [&] { QCOMPARE(result.exitCode, 0); }();
        return result;
    };
    const QList<QHash<QString, QString>> every =
        CsvRecords(WithoutComments(run({u"--format"_s, u"csv"_s}).out));
    QVERIFY(!every.isEmpty());

    const CalcRun csv = run(QStringList{u"--format"_s, u"csv"_s} + columns);
    QCOMPARE(CsvHeader(csv.out), picked);
    const QList<QHash<QString, QString>> records = CsvRecords(WithoutComments(csv.out));
    QCOMPARE(records.size(), every.size());
    for (qsizetype k = 0; k < records.size(); ++k) {
        for (const QString &name : picked)
            QCOMPARE(records[k].value(name), every[k].value(name));
    }

    const QStringList json = run(QStringList{u"--format"_s, u"json"_s} + columns).OutLines();
    const QStringList jsonEvery = run({u"--format"_s, u"json"_s}).OutLines();
    QVERIFY(json.size() >= every.size());
    for (qsizetype k = 0; k < every.size(); ++k) {
        const QStringList keys = JsonKeys(json[k]);
        // Lasers lit together: a laser's line has the laser's columns of those picked.
        QVERIFY2(!keys.isEmpty(), qPrintable(json[k]));
        QStringList order = picked;
        order.removeIf([&](const QString &name) { return !keys.contains(name); });
        QCOMPARE(keys, order);
        const QJsonObject object = QJsonDocument::fromJson(json[k].toUtf8()).object();
        const QJsonObject whole = QJsonDocument::fromJson(jsonEvery[k].toUtf8()).object();
        for (const QString &key : keys)
            QCOMPARE(object.value(key), whole.value(key));
    }

    // The text: a line a row with the CSV's cells in the order given, after one heading line.
    const QStringList lines = run(columns).OutLines();
    const auto cellsOf = [&](qsizetype k) {
        QStringList expected;
        for (const QString &name : picked)
            expected << every[k].value(name);
        return expected;
    };
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [&](const QString &l) { return TextCells(l) == cellsOf(0); });
    QVERIFY(first != lines.end() && first != lines.begin());
    QCOMPARE(TextCells(*(first - 1)).size(), picked.size());
    // Headings for people, not the machine names.
    for (const QString &name : picked)
        QVERIFY2(!(first - 1)->contains(name), qPrintable(*(first - 1)));
    QVERIFY(lines.end() - first >= every.size());
    for (qsizetype k = 0; k < every.size(); ++k)
        QCOMPARE(TextCells(first[k]), cellsOf(k));
}

void CalcProgramTest::columnsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("problem");
    const auto args = [](const char *line) { return QString::fromUtf8(line).split(u' '); };
    for (const auto &[mode, arguments, first] :
         {std::tuple{"sweep", args("--sweep 620-621 520 450 --drift 1,1,1"), "red"},
          std::tuple{"one calculation", args("635 532 457 --lumens 10"), "ratio_r"},
          std::tuple{"ranking", args("--catalogue EXAMPLE"), "rank"},
          std::tuple{"lasers lit together",
                     QStringList{u"--catalogue"_s, u"EXAMPLE"_s, u"--use"_s,
                                 u"Corvel R638,Aldery G525,Mirell B445"_s},
                     "laser"}}) {
        const QString name = QString::fromLatin1(first);
        QTest::addRow("%s, unknown", mode)
            << arguments << name + u",nonesuch"_s << u"no column nonesuch here"_s;
        QTest::addRow("%s, twice", mode)
            << arguments << name + u",path,"_s + name << name + u" given twice"_s;
    }
    QTest::addRow("ranking, a column of --lumens without it")
        << args("--catalogue EXAMPLE") << u"total_heat_w"_s << u"no column total_heat_w here"_s;
}

// A name the mode's rows do not have, or one given twice, is refused before any output, with
// the names the mode has: those of its CSV header.
void CalcProgramTest::columnsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, columns);
    QFETCH(QString, problem);
    arguments = WithCatalogue(arguments, QString());
    const CalcRun csv = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
    QCOMPARE(csv.exitCode, 0);
    const CalcRun run = RunCalc(arguments + QStringList{u"--columns"_s, columns});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err),
             u"pelmora-calc: --columns '%1': %2; accepted: names parted by commas, each once, "
             u"of %3\n"_s.arg(columns, problem, CsvHeader(csv.out).join(u',')));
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
        RunCalc({u"--sweep"_s, u"635"_s, u"532"_s, u"457"_s, u"--white"_s, u"0.3,0.32"_s,
                 u"--columns"_s, u"red,white_x,white_y,x_r,status"_s},
                german);
    QVERIFY(sweep.out.contains("  0,300000  "));
    QVERIFY(sweep.out.contains("  0,320000  "));
    QVERIFY(sweep.out.contains(" 0,714032 "));

    // Never a comma after a number that is not its decimal one, in any text output.
    static const QRegularExpression listComma(u"[0-9],(?![0-9])"_s);
    for (const QStringList &arguments :
         {QStringList{u"635"_s, u"532"_s, u"457"_s, u"--white"_s, u"0,31;0,33"_s, u"--lumens"_s,
                      u"1,5"_s},
          QStringList{u"581"_s, u"579"_s, u"499"_s},
          QStringList{u"--sweep"_s, u"828-829"_s, u"532"_s, u"457"_s, u"--white"_s, u"0,31;0,33"_s,
                      u"--lumens"_s, u"1e12"_s}}) {
        const CalcRun shown = RunCalc(arguments, german);
        QCOMPARE(shown.exitCode, 0);
        const QRegularExpressionMatch match = listComma.match(QString::fromUtf8(shown.out));
        QVERIFY2(!match.hasMatch(), qPrintable(arguments.join(u' ') + u": "_s + match.captured()));
    }
    const CalcRun pairGiven =
        RunCalc({u"635"_s, u"532"_s, u"457"_s, u"--white"_s, u"0,31;0,33"_s}, german);
    QVERIFY2(pairGiven.out.contains("\nWhite point x;y: x 0,310000; y 0,330000\n"),
             pairGiven.out.constData());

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
             u"inside the spectral locus (x > 0, y > 0, x + y < 1)\n"_s);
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
    QVERIFY(helpText.contains(u"\n  D50                 0,345700  0,358500\n"_s));
    QVERIFY(helpText.contains(u"--white <NAME|X;Y>"_s));
    QVERIFY(helpText.contains(u"0,3127;0,3290"_s));
    QVERIFY2(!QRegularExpression(u"[0-9], *[0-9]+,"_s).match(helpText).hasMatch(),
             help.out.constData());
    QCOMPARE(WideLines(help.out), QStringList());
}

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::CalcProgramTest)
#include "CalcProgramTest.moc"
