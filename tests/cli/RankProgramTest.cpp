// pelmora-calc --catalogue and the budgets of --max-power and --efficiency, run as a whole
// process: argument errors, catalogue errors before any output, CSV against JSON, and the
// budget's figures against the formula.
#include "CalcProgram.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// Absolute path built at compile time from the source directory macro. The tests below expect this
// example catalogue to give 125 combinations and to hold a green name containing quotes.
const QString kExample = QStringLiteral(PELMORA_SOURCE_DIR "/docs/lasers-example.csv");

double Number(const QHash<QString, QString> &record, const QString &column)
{
    bool ok = false;
    const double value = record.value(column).toDouble(&ok);
    if (!ok)
        qWarning("column %s: '%s' is not a number", qPrintable(column),
                 qPrintable(record.value(column)));
    // NaN makes every `>=`, `<=` and `Close` check false, so an unreadable or missing figure fails
    // the test instead of passing as zero.
    return ok ? value : NAN;
}

// Six significant digits on both sides of a comparison.
bool Close(double a, double b)
{
    // Relative tolerance scaled by the larger magnitude, with a floor of 1 so figures near zero
    // are compared absolutely. Example: 812.456 against 812.4563 differ by 0.0003, within 2e-5 ×
    // 812.4563 ≈ 0.016. A shortfall of 0 against 0 passes at once.
    return std::fabs(a - b) <= 2e-5 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

} // namespace

// Each slot runs the calculator as a separate process through `RunCalc` and checks its exit code,
// its standard output and its standard error.
class RankProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void argumentErrors_data();
    void argumentErrors();
    void catalogueErrorsComeFirst_data();
    void catalogueErrorsComeFirst();
    void csvAndJsonAgree();
    void rowsFollowTheKey_data();
    void rowsFollowTheKey();
    void budgetOfOneCalculation();
    void rowsAgreeWithTheSingleCalculation_data();
    void rowsAgreeWithTheSingleCalculation();
    void nothingReachedSaysTheBrightest();
    void countsMultiplyTheMaxPower();
};

// Every row expects an exit code of 2, no standard output, and exactly this one message after the
// program's prefix.
void RankProgramTest::argumentErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Compared verbatim, so the order of the keys must match the order in which the program lists
    // them.
    const QString keys = u"bt2020, dcip3, bt709, locus, efficacy, metamerism, lumens, electrical"_s;
    const QString combination =
        u"accepted: --catalogue FILE [--rank KEY] [--top N] [--white ...] [--lumens L] "
        "[--observer ...] [--shape ...] [--format ...]"_s;
    // Shortens each `newRow` call to a name, the argument list and the expected message.
    const auto row = [](const char *name, const QStringList &arguments, const QString &message) {
        QTest::newRow(name) << arguments << message;
    };
    row("unknown key", {u"--catalogue"_s, kExample, u"--rank"_s, u"gamut"_s},
        u"--rank 'gamut': unknown key; accepted: "_s + keys);
    row("top of 0", {u"--catalogue"_s, kExample, u"--top"_s, u"0"_s},
        u"--top '0': out of range; accepted: a whole number from 1 to 1000000"_s);
    row("top not whole", {u"--catalogue"_s, kExample, u"--top"_s, u"2.5"_s},
        u"--top '2.5': not a whole number; accepted: a whole number from 1 to 1000000"_s);
    row("top too many", {u"--catalogue"_s, kExample, u"--top"_s, u"1000001"_s},
        u"--top '1000001': out of range; accepted: a whole number from 1 to 1000000"_s);
    row("metamerism of a white that is no daylight",
        {u"--catalogue"_s, kExample, u"--rank"_s, u"metamerism"_s, u"--white"_s, u"E"_s},
        u"--rank 'metamerism': needs a daylight white; accepted: --white D65, D93, D55, D73, "
        "D85, D50"_s);
    row("electrical without lumens", {u"--catalogue"_s, kExample, u"--rank"_s, u"electrical"_s},
        u"--rank 'electrical': needs --lumens; accepted: --rank electrical --lumens L"_s);
    // Wavelengths given as positional arguments are rejected when a catalogue is also given.
    row("wavelengths beside a catalogue", {u"--catalogue"_s, kExample, u"635"_s},
        u"extra argument '635'; accepted: --catalogue FILE without RED GREEN BLUE (see "
        "--help)"_s);
    row("sweep with a catalogue", {u"--catalogue"_s, kExample, u"--sweep"_s},
        u"--sweep: not with --catalogue; "_s + combination);
    row("max power with a catalogue", {u"--catalogue"_s, kExample, u"--max-power"_s, u"1,1,1"_s},
        u"--max-power: not with --catalogue; "_s + combination);
    // The next three rows are valid single calculations except for one catalogue-only or
    // lumens-only option.
    row("rank without a catalogue", {u"635"_s, u"532"_s, u"457"_s, u"--rank"_s, u"bt709"_s},
        u"--rank: only with --catalogue; accepted: --catalogue FILE --rank KEY"_s);
    row("top without a catalogue", {u"635"_s, u"532"_s, u"457"_s, u"--top"_s, u"3"_s},
        u"--top: only with --catalogue; accepted: --catalogue FILE --top N"_s);
    row("max power without lumens", {u"635"_s, u"532"_s, u"457"_s, u"--max-power"_s, u"1,1,1"_s},
        u"--max-power: only with --lumens; accepted: --lumens L --max-power R,G,B"_s);
    row("efficiency in a sweep",
        {u"--sweep"_s, u"635"_s, u"532"_s, u"457"_s, u"--lumens"_s, u"10"_s, u"--efficiency"_s,
         u"0.3,0.3,0.3"_s},
        u"--efficiency: not with --sweep; accepted: one calculation"_s);
    // A complete, valid single calculation, so only the appended option can cause the error.
    const QStringList lumens = {u"635"_s, u"532"_s, u"457"_s, u"--lumens"_s, u"10"_s};
    const QString powers = u"accepted: R,G,B: each primary's maximum in optical watts, above 0"_s;
    const QString efficiencies =
        u"accepted: R,G,B: each primary's optical over electrical watts, above 0 and at most 1"_s;
    row("two max powers", lumens + QStringList{u"--max-power"_s, u"1,2"_s},
        u"--max-power '1,2': not three numbers; "_s + powers);
    row("max power of 0", lumens + QStringList{u"--max-power"_s, u"1,0,2"_s},
        u"--max-power '1,0,2': not above 0; "_s + powers);
    row("max power not a number", lumens + QStringList{u"--max-power"_s, u"1,x,2"_s},
        u"--max-power '1,x,2': not a number; "_s + powers);
    row("efficiency above 1", lumens + QStringList{u"--efficiency"_s, u"0.3,1.2,0.4"_s},
        u"--efficiency '0.3,1.2,0.4': above 1; "_s + efficiencies);
    // The expected message names the sign, not the count, so the semicolons must split the value
    // into three numbers just as commas do.
    row("negative efficiency", lumens + QStringList{u"--efficiency"_s, u"0.3;-0.2;0.4"_s},
        u"--efficiency '0.3;-0.2;0.4': not above 0; "_s + efficiencies);
}

void RankProgramTest::argumentErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The standard error must be exactly one line, with no trailing output on the standard output.
    const CalcRun run = RunCalc(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err), u"pelmora-calc: "_s + message + u'\n');
}

// The message column holds only the text that follows the file path in the error, because the path
// changes from run to run.
void RankProgramTest::catalogueErrorsComeFirst_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message"); // after "FILE"
    const QByteArray header = "name,wavelength_nm,fwhm_nm\n";
    QTest::newRow("a bad number") << header + "A,638,1\nB,5x2,1\nC,450,1\n"
                                  << QStringList()
                                  << u":3: wavelength_nm '5x2': not a number (C-locale: a full "
                                     "stop as decimal point, no group separators)"_s;
    // The catalogue has only red and blue wavelengths, so the missing colour is reported without a
    // line number.
    QTest::newRow("no green laser") << header + "A,638,1\nC,450,1\n"
                                    << QStringList()
                                    << u": no green laser; accepted: a catalogue with at least "
                                       "one laser of each colour"_s;
    // The header and rows in UTF-16, as a spreadsheet may save them.
    const auto utf16 = [&](bool littleEndian, bool mark) {
        // The content is plain ASCII, so every character fits in the low byte and the high byte is
        // always zero.
        const QString text = QString::fromLatin1(header + "A,638,1\nB,520,1\nC,450,1\n");
        QByteArray bytes;
        // Rows without a byte-order mark check that UTF-16 is still detected, and its byte order
        // named, from the bytes alone.
        if (mark)
            bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : text) {
            const char low = static_cast<char>(c.unicode() & 0xFF);
            const char high = static_cast<char>(c.unicode() >> 8);
            // Each character becomes two bytes: low then high for little-endian, high then low for
            // big-endian.
            bytes += littleEndian ? QByteArray{1, low} + QByteArray{1, high}
                                  : QByteArray{1, high} + QByteArray{1, low};
        }
        return bytes;
    };
    const QString little = u": UTF-16 text (little-endian); save it as UTF-8"_s;
    const QString big = u": UTF-16 text (big-endian); save it as UTF-8"_s;
    QTest::newRow("UTF-16 LE, marked") << utf16(true, true) << QStringList() << little;
    QTest::newRow("UTF-16 BE, marked") << utf16(false, true) << QStringList() << big;
    QTest::newRow("UTF-16 LE") << utf16(true, false) << QStringList() << little;
    QTest::newRow("UTF-16 BE") << utf16(false, false) << QStringList() << big;
    QTest::newRow("a count of units not whole")
        << QByteArray("name,wavelength_nm,count\nA,638,2\nB,520,1.5\nC,450,\n") << QStringList()
        << u":3: count '1.5': not a whole number of units from 1 to 1000000"_s;
    QTest::newRow("a count column named twice")
        << QByteArray("name,wavelength_nm,count,Count\nA,638,2,2\n") << QStringList()
        << u":1: column 'count' named twice"_s;
    QTest::newRow("blue outside the observer")
        << header + "A,638,1\nB,520,1\n# a comment line\nC,385,0\n"
        << QStringList{u"--observer"_s, u"2015-2"_s}
        << u":5: 'C' at 385 nm: outside the CIE 2015 2° observer's functions; accepted: with "
           u"--observer 2015-2, wavelengths from 390 to 830 nm"_s;
}

void RankProgramTest::catalogueErrorsComeFirst()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    // The temporary folder and the CSV file in it are removed when `folder` goes out of scope.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"lasers.csv"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Each output format must fail the same way with nothing on the standard output, so the
    // catalogue is checked before any header or row is written.
    for (const QString &format : {u"text"_s, u"csv"_s, u"json"_s}) {
        const CalcRun run =
            RunCalc(QStringList{u"--catalogue"_s, path, u"--format"_s, format} + options);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QString::fromUtf8(run.err), u"pelmora-calc: "_s + path + message + u'\n');
    }
}

void RankProgramTest::csvAndJsonAgree()
{
    // `--top 7` keeps seven rows, and `--lumens 800` adds the budget columns to each row.
    const QStringList arguments = {u"--catalogue"_s, kExample,      u"--top"_s,
                                   u"7"_s,           u"--lumens"_s, u"800"_s};
    const CalcRun csv = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
    const CalcRun json = RunCalc(arguments + QStringList{u"--format"_s, u"json"_s});
    QCOMPARE(csv.exitCode, 0);
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(csv.err, QByteArray());

    // The last line is a comment that counts the combinations; the rest is RFC 4180.
    QString text = QString::fromUtf8(csv.out);
    QVERIFY(text.endsWith(u'\n'));
    // Searching from index -2 skips the final newline. For "a\nb\n" the search starts at 'b' and
    // finds index 1, so the last line starts at 2. With no earlier newline the result is -1 + 1 =
    // 0.
    const qsizetype lastLine = text.lastIndexOf(u'\n', -2) + 1;
    const QString count = text.mid(lastLine).trimmed();
    // Keeps the header and rows with their final newline, so `ReadCsv` receives complete records.
    text.truncate(lastLine);
    QCOMPARE(count, u"# 125 combinations: 125 ranked, 0 left out (white outside the triangle "
                    "0, no max power 0, no efficiency 0, beyond a max power 0, calculation "
                    "failed 0)."_s);
    const std::optional<QList<QStringList>> records = ReadCsv(text);
    QVERIFY(records.has_value());
    // Eight records: the header plus the seven rows asked for with `--top 7`.
    QCOMPARE(records->size(), 8);
    const QStringList header = records->front();

    // One object a line: the rows, then what was ranked and left out.
    QJsonArray rows = JsonLines(json.out);
    // The seven row objects plus one summary object at the end.
    QCOMPARE(rows.size(), 7 + 1);
    const QJsonObject root = rows.last().toObject();
    rows.removeLast();
    // `QJsonObject::keys` returns the keys sorted, which gives this alphabetical order.
    QCOMPARE(root.keys(), QStringList({u"combinations"_s, u"left_out"_s, u"ranked"_s}));
    QCOMPARE(root.value(u"combinations"_s).toInt(), 125);
    QCOMPARE(root.value(u"ranked"_s).toInt(), 125);
    QCOMPARE(root.value(u"left_out"_s).toObject().value(u"total"_s).toInt(), 0);
    QCOMPARE(rows.size(), 7);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows[i].toObject();
        const QStringList &cells = records->at(i + 1);
        // Equal sizes together with the per-header lookups below mean the JSON row has no key
        // beyond the CSV columns.
        QCOMPARE(row.keys().size(), header.size());
        QCOMPARE(cells.size(), header.size());
        for (qsizetype k = 0; k < header.size(); ++k) {
            const QJsonValue value = row.value(header[k]);
            // Strings must match exactly and a JSON null must be an empty cell. Numbers are
            // compared after both sides are parsed as doubles, so differently formatted digits of
            // the same value still agree.
            if (value.isString())
                QCOMPARE(value.toString(), cells[k]);
            else if (value.isNull())
                QCOMPARE(cells[k], QString());
            else
                QCOMPARE(value.toDouble(), cells[k].toDouble());
        }
        // Ranks count from 1 in output order.
        QCOMPARE(row.value(u"rank"_s).toInt(), i + 1);
    }
    // Names with quotes and commas survive both.
    bool quoted = false;
    // At least one green name contains double quotes, so the CSV quoting must survive the round
    // trip through `ReadCsv` and match the JSON string.
    for (const QJsonValue &row : rows)
        quoted = quoted || row.toObject().value(u"green"_s).toString() == u"Mirell \"Jade\" G530"_s;
    QVERIFY(quoted);
}

// `largerFirst` says whether the column must fall (larger first) or rise down the ranking. Only
// metamerism and electrical rank smaller values first.
void RankProgramTest::rowsFollowTheKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("largerFirst");
    QTest::newRow("bt2020") << u"bt2020"_s << u"bt2020_xy_share_pct"_s << true;
    QTest::newRow("dcip3") << u"dcip3"_s << u"dcip3_xy_share_pct"_s << true;
    QTest::newRow("bt709") << u"bt709"_s << u"bt709_xy_share_pct"_s << true;
    QTest::newRow("locus") << u"locus"_s << u"locus_xy_share_pct"_s << true;
    QTest::newRow("efficacy") << u"efficacy"_s << u"efficacy_lm_per_w"_s << true;
    QTest::newRow("metamerism") << u"metamerism"_s << u"metamerism_duv"_s << false;
    QTest::newRow("lumens") << u"lumens"_s << u"most_lumens"_s << true;
    QTest::newRow("electrical") << u"electrical"_s << u"total_electrical_w"_s << false;
}

// The whole ranking of the example (all 125) in its key's order, and the top rows are its
// first rows: keeping only the best does not change them.
void RankProgramTest::rowsFollowTheKey()
{
    QFETCH(QString, key);
    QFETCH(QString, column);
    QFETCH(bool, largerFirst);
    const QStringList arguments = {u"--catalogue"_s, kExample, u"--rank"_s,   key,
                                   u"--lumens"_s,    u"500"_s, u"--format"_s, u"csv"_s};
    // 1000 is more than the 125 combinations, so this run lists every row.
    const CalcRun all = RunCalc(arguments + QStringList{u"--top"_s, u"1000"_s});
    const CalcRun top = RunCalc(arguments + QStringList{u"--top"_s, u"4"_s});
    QCOMPARE(all.exitCode, 0);
    QCOMPARE(top.exitCode, 0);
    const QStringList allLines = QString::fromUtf8(all.out).split(u'\n', Qt::SkipEmptyParts);
    const QStringList topLines = QString::fromUtf8(top.out).split(u'\n', Qt::SkipEmptyParts);
    // The header and the first four rows are identical in both runs, so `--top` only cuts the list
    // and never reorders it.
    QCOMPARE(topLines.mid(0, 5), allLines.mid(0, 5));
    // Six lines: the header, four rows and the count comment.
    QCOMPARE(topLines.size(), 6);
    QVERIFY(allLines.back().startsWith(u"# 125 combinations: "_s));
    // Drops the count comment and restores a final newline before parsing.
    const auto records =
        CsvRecords((allLines.mid(0, allLines.size() - 1).join(u'\n') + u'\n').toUtf8());
    // Guards against a near-empty ranking that would make the order check trivial.
    QVERIFY(records.size() > 10);
    // Adjacent rows are checked pairwise. Equal values are allowed in either direction.
    for (qsizetype i = 1; i < records.size(); ++i) {
        const double before = Number(records[i - 1], column);
        const double after = Number(records[i], column);
        QVERIFY2(largerFirst ? before >= after : before <= after,
                 qPrintable(u"row %1: %2 then %3"_s.arg(i).arg(before).arg(after)));
    }
}

void RankProgramTest::budgetOfOneCalculation()
{
    // One calculation given max powers and efficiencies for red, green and blue in that order.
    const CalcRun run =
        RunCalc({u"638"_s, u"532"_s, u"450"_s, u"--lumens"_s, u"1000"_s, u"--max-power"_s,
                 u"2,1,1.5"_s, u"--efficiency"_s, u"0.3,0.2,0.4"_s, u"--format"_s, u"csv"_s});
    QCOMPARE(run.exitCode, 0);
    const auto records = CsvRecords(run.out);
    QCOMPARE(records.size(), 1);
    const QHash<QString, QString> &r = records.front();
    // These arrays mirror the `--max-power` and `--efficiency` arguments above.
    const std::array<double, 3> max = {2.0, 1.0, 1.5}, efficiency = {0.3, 0.2, 0.4};
    const std::array<QString, 3> keys = {u"r"_s, u"g"_s, u"b"_s};
    double optical = 0.0, electrical = 0.0, scale = INFINITY;
    for (std::size_t i = 0; i < 3; ++i) {
        const double watts = Number(r, u"power_"_s + keys[i] + u"_w"_s);
        optical += watts;
        // Electrical watts are the optical watts divided by the primary's efficiency. Heat,
        // checked below, is electrical minus optical.
        electrical += watts / efficiency[i];
        // `scale` is the smallest ratio of max power to needed power, meaning the factor by which
        // the whole white can grow before its first primary reaches its max. For green, 1 / 1.23 ≈
        // 0.81.
        scale = std::min(scale, max[i] / watts);
        QVERIFY(Close(Number(r, u"max_power_"_s + keys[i] + u"_w"_s), max[i]));
        // "yes" exactly when the needed watts do not exceed the max power.
        QCOMPARE(r.value(u"within_max_"_s + keys[i]), watts <= max[i] ? u"yes"_s : u"no"_s);
        QVERIFY(
            Close(Number(r, u"shortfall_"_s + keys[i] + u"_w"_s), std::max(0.0, watts - max[i])));
        QVERIFY(Close(Number(r, u"electrical_"_s + keys[i] + u"_w"_s), watts / efficiency[i]));
    }
    // Green needs 1.23 W of its 1 W: it limits the white to 1000 / 1.23 lm.
    QCOMPARE(r.value(u"within_max_g"_s), u"no"_s);
    QCOMPARE(r.value(u"first_limit"_s), u"green"_s);
    QVERIFY(Close(Number(r, u"most_lumens"_s), 1000.0 * scale));
    QVERIFY(Close(Number(r, u"total_electrical_w"_s), electrical));
    QVERIFY(Close(Number(r, u"total_heat_w"_s), electrical - optical));

    // The same calculation without `--efficiency`, written as text.
    const CalcRun text = RunCalc(
        {u"638"_s, u"532"_s, u"450"_s, u"--lumens"_s, u"1000"_s, u"--max-power"_s, u"2,1,1.5"_s});
    QCOMPARE(text.exitCode, 0);
    // 1000 lm × the green ratio, written to six significant digits.
    QVERIFY(Unwrapped(text.out).contains(u"At most 812.456 lm of this white within the max "
                                         u"powers: green reaches its max first. "_s));
    // Without efficiencies the text must not contain the "In all:" total.
    QVERIFY(!text.out.contains("In all:"));
}

// A flux beyond every combination of the example: a last line names the brightest, whose most
// lumens is the largest of every row's, in text, CSV and JSON alike; a flux within reach has
// no such line.
void RankProgramTest::nothingReachedSaysTheBrightest()
{
    // `--top 1000` lists every one of the 125 combinations.
    const QStringList all = {u"--catalogue"_s, kExample,      u"--top"_s,
                             u"1000"_s,        u"--format"_s, u"csv"_s};
    // 1e6 lm is beyond every combination of the example, so no row reaches it.
    const CalcRun rows = RunCalc(all + QStringList{u"--lumens"_s, u"1e6"_s});
    QCOMPARE(rows.exitCode, 0);
    QCOMPARE(rows.err, QByteArray());
    QStringList lines = QString::fromUtf8(rows.out).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 3);
    // Order matters: the unreached sentence is the last line and the count comment comes just
    // before it.
    const QString last = lines.takeLast();
    QVERIFY(lines.takeLast().startsWith(u"# 125 combinations: "_s));
    const auto records = CsvRecords((lines.join(u'\n') + u'\n').toUtf8());
    QCOMPARE(records.size(), 125);
    qsizetype brightest = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        // No row may have all three primaries within their max powers at this target.
        QCOMPARE(records[i].value(u"within_max_r"_s) == u"yes"_s &&
                     records[i].value(u"within_max_g"_s) == u"yes"_s &&
                     records[i].value(u"within_max_b"_s) == u"yes"_s,
                 false);
        // The strict `>` keeps the earliest row among equal maxima.
        if (Number(records[i], u"most_lumens"_s) > Number(records[brightest], u"most_lumens"_s))
            brightest = i;
    }
    const QHash<QString, QString> &best = records[brightest];
    // The brightest row's `most_lumens`, red, green and blue are inserted as the CSV printed them,
    // so the sentence must reuse the same digits. The target is written as "1e+06".
    const QString sentence = u"No combination reaches the target of 1e+06 lm within its max "
                             "powers: at most %1 lm, from %2, %3 and %4."_s.arg(
                                 best.value(u"most_lumens"_s), best.value(u"red"_s),
                                 best.value(u"green"_s), best.value(u"blue"_s));
    QCOMPARE(last, u"# "_s + sentence);

    const CalcRun text = RunCalc({u"--catalogue"_s, kExample, u"--lumens"_s, u"1e6"_s});
    QCOMPARE(text.exitCode, 0);
    // The text run must end with the same sentence the CSV gave in its last comment line.
    QVERIFY2(Unwrapped(text.out).endsWith(sentence + u' '), text.out.constData());

    const CalcRun json =
        RunCalc({u"--catalogue"_s, kExample, u"--lumens"_s, u"1e6"_s, u"--format"_s, u"json"_s});
    QCOMPARE(json.exitCode, 0);
    // The summary is the last JSON line. Its `unreached` object repeats the target and the
    // brightest row.
    const QJsonObject root = JsonLines(json.out).last().toObject();
    const QJsonObject unreached = root.value(u"unreached"_s).toObject();
    QCOMPARE(unreached.value(u"target_lumens"_s).toDouble(), 1e6);
    QCOMPARE(unreached.value(u"most_lumens"_s).toDouble(), best.value(u"most_lumens"_s).toDouble());
    QCOMPARE(unreached.value(u"red"_s).toString(), best.value(u"red"_s));
    QCOMPARE(unreached.value(u"green"_s).toString(), best.value(u"green"_s));
    QCOMPARE(unreached.value(u"blue"_s).toString(), best.value(u"blue"_s));

    // Just below the brightest's most lumens: reached, nothing said.
    const double within = best.value(u"most_lumens"_s).toDouble() * 0.999;
    const CalcRun reached =
        RunCalc({u"--catalogue"_s, kExample, u"--lumens"_s, QString::number(within, 'g', 9)});
    QCOMPARE(reached.exitCode, 0);
    QVERIFY(!reached.out.contains("No combination reaches"));
    const CalcRun reachedJson =
        RunCalc({u"--catalogue"_s, kExample, u"--lumens"_s, QString::number(within, 'g', 9),
                 u"--format"_s, u"json"_s});
    // When the target is reached, the JSON summary has no `unreached` key at all.
    QVERIFY(!JsonLines(reachedJson.out).last().toObject().contains(u"unreached"_s));
}

// A catalogue's count multiplies the max power of its laser: three units of each laser of a
// combination reach three times the lumens of one, and the units lit of each laser are its
// watts over one unit's max power, rounded up.
void RankProgramTest::countsMultiplyTheMaxPower()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Returns false when the file cannot be opened or is written only in part, so `QVERIFY`
    // reports the failure.
    const auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    const QByteArray header = "name,wavelength_nm,fwhm_nm,max_power_w,count\n";
    // Red and blue have an empty count and green a count of 1. The three-times check below
    // therefore treats an empty count as one unit.
    QVERIFY(write(u"one.csv"_s, header + "R,638,1,2,\nG,520,2,1.5,1\nB,450,1.5,3,\n"));
    QVERIFY(write(u"three.csv"_s, header + "R,638,1,2,3\nG,520,2,1.5,3\nB,450,1.5,3,3\n"));
    const QStringList options = {u"--lumens"_s, u"2000"_s, u"--format"_s, u"csv"_s};
    const CalcRun one =
        RunCalc(QStringList{u"--catalogue"_s, folder.filePath(u"one.csv"_s)} + options);
    const CalcRun three =
        RunCalc(QStringList{u"--catalogue"_s, folder.filePath(u"three.csv"_s)} + options);
    QCOMPARE(one.exitCode, 0);
    QCOMPARE(three.exitCode, 0);
    // Parses only the header and the first ranked row.
    const auto firstRow = [](const QByteArray &out) {
        const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
        return CsvRecords((lines.mid(0, 2).join(u'\n') + u'\n').toUtf8()).front();
    };
    const QHash<QString, QString> a = firstRow(one.out), b = firstRow(three.out);
    // Every laser's max power triples, so the lumens reachable within them triple too.
    QVERIFY(Close(Number(b, u"most_lumens"_s), 3.0 * Number(a, u"most_lumens"_s)));
    // All max powers scale by the same factor, so the same primary still reaches its max first.
    QCOMPARE(b.value(u"first_limit"_s), a.value(u"first_limit"_s));
    const std::array<double, 3> unit = {2.0, 1.5, 3.0};
    const std::array<QString, 3> keys = {u"r"_s, u"g"_s, u"b"_s};
    for (std::size_t i = 0; i < 3; ++i) {
        const double watts = Number(b, u"power_"_s + keys[i] + u"_w"_s);
        // The 2000 lm target fixes each primary's power regardless of count, so both catalogues
        // need the same watts.
        QCOMPARE(Number(a, u"power_"_s + keys[i] + u"_w"_s), watts);
        // Units lit are the watts divided by one unit's max power, rounded up. For example, 2.4 W
        // on red's 2 W units gives ceil(1.2) = 2.
        QCOMPARE(Number(b, u"units_lit_"_s + keys[i]), std::ceil(watts / unit[i]));
        QCOMPARE(Number(a, u"units_lit_"_s + keys[i]), std::ceil(watts / unit[i]));
        // With three units, a primary is within its max up to three times one unit's power, for
        // example 6 W for red.
        QCOMPARE(b.value(u"within_max_"_s + keys[i]), watts <= 3 * unit[i] ? u"yes"_s : u"no"_s);
        QCOMPARE(a.value(u"within_max_"_s + keys[i]), watts <= unit[i] ? u"yes"_s : u"no"_s);
    }
}

void RankProgramTest::rowsAgreeWithTheSingleCalculation_data()
{
    QTest::addColumn<QString>("catalogue");
    // Whole-nanometre lines only (a width of 0 or none): every row is the window's table's.
    QTest::newRow("lines") << u"name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency\n"
                              "R638,638,,2,0.3\nR655,655,0,3,0.28\nG532,532,,1,0.2\n"
                              "G520,520,0,1.5,0.18\nB450,450,,2,0.4\nB465,465,0,0.5,0.33\n"_s;
    // Lines beside widths and a line between whole nanometres: only the rows of three
    // whole-nanometre lines are the table's.
    QTest::newRow("lines and widths")
        << u"name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency\n"
           "R638,638,,2,0.3\nR642w,642,1.2,3.5,0.28\nG532,532,0,1,0.2\n"
           "G525w,525,2,2,0.2\nG515h,515.5,,1,0.17\nB450,450,,2,0.4\nB445w,445,1.5,5,0.4\n"_s;
}

// Each ranked row has the very digits of the single calculation of its three lasers, whichever
// path it takes, and says the same path.
void RankProgramTest::rowsAgreeWithTheSingleCalculation()
{
    // Each data row's catalogue text is written to a temporary file and also parsed here, to build
    // the matching single calculation.
    QFETCH(QString, catalogue);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"lasers.csv"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(catalogue.toUtf8());
    file.close();
    // Maps each laser name to its remaining fields.
    QHash<QString, QStringList> laser; // name: wavelength, width, max power, efficiency
    // `mid(1)` skips the header. A plain split on commas works because these names contain no
    // commas or quotes.
    for (const QString &line : catalogue.split(u'\n', Qt::SkipEmptyParts).mid(1)) {
        const QStringList fields = line.split(u',');
        laser.insert(fields[0], fields.mid(1));
    }

    // `--top 1000` ranks every combination, and `--lumens 500` adds the budget columns.
    const CalcRun rank = RunCalc({u"--catalogue"_s, path, u"--top"_s, u"1000"_s, u"--lumens"_s,
                                  u"500"_s, u"--format"_s, u"csv"_s});
    QCOMPARE(rank.exitCode, 0);
    QStringList lines = QString::fromUtf8(rank.out).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.back().startsWith(u"# "_s));
    lines.removeLast();
    const auto rows = CsvRecords((lines.join(u'\n') + u'\n').toUtf8());
    QVERIFY(rows.size() >= 4);
    // These columns must match between the ranked row and the single run as text, digit for digit.
    const QStringList shared = {u"path"_s,
                                u"observer"_s,
                                u"shape"_s,
                                u"bt2020_xy_share_pct"_s,
                                u"dcip3_xy_share_pct"_s,
                                u"bt709_xy_share_pct"_s,
                                u"locus_xy_share_pct"_s,
                                u"efficacy_lm_per_w"_s,
                                u"most_lumens"_s,
                                u"first_limit"_s,
                                u"target_lumens"_s,
                                u"power_r_w"_s,
                                u"power_g_w"_s,
                                u"power_b_w"_s,
                                u"within_max_r"_s,
                                u"within_max_g"_s,
                                u"within_max_b"_s,
                                u"shortfall_r_w"_s,
                                u"shortfall_g_w"_s,
                                u"shortfall_b_w"_s,
                                u"electrical_r_w"_s,
                                u"electrical_g_w"_s,
                                u"electrical_b_w"_s,
                                u"total_electrical_w"_s,
                                u"total_heat_w"_s};
    const std::array<QString, 3> colours = {u"red"_s, u"green"_s, u"blue"_s};
    int tableRows = 0;
    for (const QHash<QString, QString> &row : rows) {
        QStringList sources, maxPower, efficiency;
        bool lines3 = true;
        for (const QString &colour : colours) {
            // An unknown name yields an empty list, which the size check catches.
            const QStringList &l = laser.value(row.value(colour));
            QCOMPARE(l.size(), 4);
            // A width counts only when present and non-zero. An empty width or 0 means a line.
            const bool width = !l[1].isEmpty() && l[1].toDouble() != 0.0;
            // A row takes the table path only when all three lasers are lines at whole nanometres.
            // For example, 515.5 fails the `floor` test.
            lines3 = lines3 && !width && l[0].toDouble() == std::floor(l[0].toDouble());
            // A laser with a width is passed as "wavelength/width", for example "642/1.2".
            sources << (width ? l[0] + u'/' + l[1] : l[0]);
            maxPower << l[2];
            efficiency << l[3];
        }
        QCOMPARE(row.value(u"path"_s), lines3 ? u"table"_s : u"functions"_s);
        tableRows += lines3 ? 1 : 0;
        // The single calculation uses the same three lasers with their own max powers and
        // efficiencies, in red, green, blue order.
        const CalcRun single =
            RunCalc(sources + QStringList{u"--lumens"_s, u"500"_s, u"--max-power"_s,
                                          maxPower.join(u','), u"--efficiency"_s,
                                          efficiency.join(u','), u"--format"_s, u"csv"_s});
        QCOMPARE(single.exitCode, 0);
        const auto records = CsvRecords(single.out);
        QCOMPARE(records.size(), 1);
        for (const QString &column : shared) {
            QVERIFY2(records.front().contains(column), qPrintable(column));
            QVERIFY2(row.value(column) == records.front().value(column),
                     qPrintable(sources.join(u' ') + u": "_s + column + u' ' + row.value(column) +
                                u" against "_s + records.front().value(column)));
        }
    }
    // Each catalogue must produce at least one table row. The mixed catalogue must also produce at
    // least one row on the other path. In the "lines" catalogue every row takes the table path, so
    // that second bound is skipped.
    QVERIFY(tableRows > 0);
    if (QByteArray(QTest::currentDataTag()) != "lines")
        QVERIFY(tableRows < rows.size());
}

} // namespace pelmora

// Generates a `main` without a GUI application. The `.moc` include is needed because the
// `Q_OBJECT` class is declared in this source file.
QTEST_GUILESS_MAIN(pelmora::RankProgramTest)
#include "RankProgramTest.moc"
