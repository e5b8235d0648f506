#include "CalcProgram.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace pelmora {

// The correlated colour temperature and Duv of the white, as pelmora-calc shows them in every
// mode and format, run as a whole process: the published figures in one calculation's text,
// and every other mode's cells against one calculation of the same primaries.
class ColourTemperatureProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void oneCalculation_data();
    void oneCalculation();
    void anotherObserversBalance();
    void sweepsOfBothPaths_data();
    void sweepsOfBothPaths();
    void sweepRowsThatDoNotMixTheWhite();
    void sweepTextAndJson();
    void rankedRows_data();
    void rankedRows();
    void lasersLitTogether();
};

namespace {

const QStringList kTemperature = {u"cct_k"_s, u"duv"_s};

QStringList Args(const char *line)
{
    return QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
}

QStringList Cells(const QHash<QString, QString> &record, const QStringList &columns)
{
    QStringList cells;
    for (const QString &column : columns)
        cells << record.value(column, u"<missing>"_s);
    return cells;
}

QList<QHash<QString, QString>> Csv(const QStringList &arguments)
{
    const CalcRun run = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
    if (run.exitCode != 0)
        return {};
    QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    // A ranking's last line counts what it left out.
    if (!lines.isEmpty() && lines.back().startsWith(u"# "_s))
        lines.removeLast();
    return CsvRecords((lines.join(u'\n') + u'\n').toUtf8());
}

// The one row of a single calculation.
QHash<QString, QString> One(const QStringList &arguments)
{
    const QList<QHash<QString, QString>> rows = Csv(arguments);
    return rows.size() == 1 ? rows.front() : QHash<QString, QString>();
}

// The same figures: the very cells where both come from the white point alone (the CIE 1931
// 2° observer's balance); within the last of the six digits where each computed the white
// that observer sees in its own order of sums.
QString Differs(const QHash<QString, QString> &a, const QHash<QString, QString> &b, bool exact)
{
    const QStringList ofA = Cells(a, kTemperature), ofB = Cells(b, kTemperature);
    if (exact || ofA[0].isEmpty() || ofB[0].isEmpty())
        return ofA == ofB ? QString() : ofA.join(u' ') + u" against "_s + ofB.join(u' ');
    const double kelvin = std::abs(ofA[0].toDouble() - ofB[0].toDouble());
    const double duv = std::abs(ofA[1].toDouble() - ofB[1].toDouble());
    return kelvin <= 1e-5 * ofB[0].toDouble() && duv <= 1e-5 * std::abs(ofB[1].toDouble())
               ? QString()
               : ofA.join(u' ') + u" against "_s + ofB.join(u' ');
}

QString Catalogue(QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"lasers.csv"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Whole-nanometre lines and lines with widths, every laser with its limits.
    file.write("name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency\n"
               "R638,638,,2,0.3\nR642w,642,1.2,3.5,0.28\nG532,532,0,1,0.2\n"
               "G525w,525,2,2,0.2\nB450,450,,2,0.4\nB445w,445,1.5,5,0.4\n");
    return path;
}

} // namespace

// The figures published for the window's D65 (0.313, 0.329), the CIE's D65 and illuminant A:
// the text's two lines, and the CSV's cells that round to them; outside the range one line
// that says why and empty cells; a white outside the triangle has neither.
void ColourTemperatureProgramTest::oneCalculation_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("kelvin"); // the CSV cell rounded to the kelvin; empty for none
    QTest::addColumn<QString>("duv");    // rounded to four decimals
    QTest::newRow("D65 preset") << Args("635 532 457")
                                << QStringList{u"Correlated colour temperature: 6488 K"_s,
                                               u"Duv: +0.0031"_s}
                                << u"6488"_s << u"0.0031"_s;
    QTest::newRow("CIE D65, functions")
        << Args("635/1 532 457 --white 0.3127,0.3290")
        << QStringList{u"Correlated colour temperature: 6504 K"_s, u"Duv: +0.0032"_s} << u"6504"_s
        << u"0.0032"_s;
    QTest::newRow("CIE A") << Args("635 532 457 --white 0.44757,0.40745")
                           << QStringList{u"Correlated colour temperature: 2856 K"_s,
                                          u"Duv: 0.0000"_s}
                           << u"2856"_s << u"0.0000"_s;
    QTest::newRow("below 1000 K")
        << Args("700 532 457 --white 0.66,0.32")
        << QStringList{u"Correlated colour temperature: none (below 1000 K, the lowest given)."_s}
        << QString() << QString();
    QTest::newRow("above 100000 K")
        << Args("635 532 457 --white 0.24,0.23")
        << QStringList{u"Correlated colour temperature: none (above 100000 K, the highest given)."_s}
        << QString() << QString();
    QTest::newRow("outside the triangle")
        << Args("581 579 499") << QStringList() << QString() << QString();
}

void ColourTemperatureProgramTest::oneCalculation()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);
    QFETCH(QString, kelvin);
    QFETCH(QString, duv);
    const QHash<QString, QString> record = One(arguments);
    QVERIFY(!record.isEmpty());
    if (kelvin.isEmpty()) {
        QCOMPARE(Cells(record, kTemperature), QStringList(2, QString()));
    } else {
        QCOMPARE(QString::number(std::lround(record.value(u"cct_k"_s).toDouble())), kelvin);
        QCOMPARE(QString::number(record.value(u"duv"_s).toDouble(), 'f', 4), duv);
    }

    const CalcRun text = RunCalc(arguments);
    const QStringList out = text.OutLines();
    QVERIFY(text.exitCode == 0 || lines.isEmpty());
    for (const QString &line : lines)
        QVERIFY2(out.contains(line), qPrintable(line + u"\nin\n"_s + out.join(u'\n')));
    // The lines follow the white's efficacy; nothing of them where there is no figure.
    const qsizetype at = out.indexOf(lines.value(0));
    if (!lines.isEmpty())
        QVERIFY(at > 0 && out[at - 1].startsWith(u"Luminous efficacy of radiation"_s));
    else
        QVERIFY(!text.out.contains("colour temperature") && !text.out.contains("Duv:"));

    // In Chinese, the same figures.
    const CalcRun chinese = RunCalc(arguments, {u"LC_ALL=zh_CN.UTF-8"_s, u"LANG=zh_CN.UTF-8"_s});
    if (!kelvin.isEmpty())
        QVERIFY2(chinese.out.contains((u"相关色温："_s + kelvin + u" K"_s).toUtf8()),
                 chinese.out.constData());
}

// Balanced under another observer, the figures are of the white that the CIE 1931 2° observer
// sees, which the row gives as seen_1931_2_x, y: not the white point's own, and the text says
// whose they are.
void ColourTemperatureProgramTest::anotherObserversBalance()
{
    const QHash<QString, QString> own = One(Args("635 532 457 --white D93"));
    const QHash<QString, QString> other = One(Args("635 532 457 --white D93 --observer 2015-10"));
    QVERIFY(!own.isEmpty() && !other.isEmpty());
    const QString seen = other.value(u"seen_1931_2_x"_s) + u',' + other.value(u"seen_1931_2_y"_s);
    // That white as the white point of a 1931 calculation: the same figures, to the digits its
    // six-digit coordinates keep.
    const QHash<QString, QString> ofSeen =
        One(QStringList{u"635"_s, u"532"_s, u"457"_s, u"--white"_s, seen});
    QVERIFY(!ofSeen.isEmpty());
    const double kelvin = other.value(u"cct_k"_s).toDouble();
    QVERIFY2(std::abs(kelvin - ofSeen.value(u"cct_k"_s).toDouble()) < 0.5,
             qPrintable(other.value(u"cct_k"_s) + u" against "_s + ofSeen.value(u"cct_k"_s)));
    QVERIFY(std::abs(other.value(u"duv"_s).toDouble() - ofSeen.value(u"duv"_s).toDouble()) < 2e-5);
    QVERIFY(std::abs(kelvin - own.value(u"cct_k"_s).toDouble()) > 5.0);

    const CalcRun text = RunCalc(Args("635 532 457 --white D93 --observer 2015-10"));
    QCOMPARE(text.exitCode, 0);
    const QString line = u"Correlated colour temperature of the 1931 2° observer's white: "_s +
                         QString::number(std::lround(kelvin)) + u" K"_s;
    const QStringList lines = text.OutLines();
    const qsizetype at = lines.indexOf(line);
    QVERIFY2(at > 0, text.out.constData());
    QCOMPARE(lines.value(at + 1),
             u"Duv: "_s + QString::asprintf("%+.4f", other.value(u"duv"_s).toDouble()));
}

// Every row of a sweep has the very cells of one calculation of its primaries and white: on
// the table's path (the white's figure, once for the run) and on the functions' under the CIE
// 1931 2° observer and under another (each row's own).
void ColourTemperatureProgramTest::sweepsOfBothPaths_data()
{
    QTest::addColumn<QStringList>("sweep");
    QTest::addColumn<QStringList>("settings"); // after the primaries, for the one calculation
    QTest::addColumn<QString>("red");          // the red primary as one calculation names it
    QTest::newRow("table, every white")
        << Args("--sweep 635 530-532 457-458 --white all") << QStringList() << u"635"_s;
    QTest::newRow("functions, 1931 2°")
        << Args("--sweep 635-636/2 532 457 --white all") << QStringList() << u"/2"_s;
    QTest::newRow("functions, 1964 10°")
        << Args("--sweep 635-636/2 530-532 457 --white all --observer 1964-10")
        << Args("--observer 1964-10") << u"/2"_s;
}

void ColourTemperatureProgramTest::sweepsOfBothPaths()
{
    QFETCH(QStringList, sweep);
    QFETCH(QStringList, settings);
    QFETCH(QString, red);
    const QList<QHash<QString, QString>> rows = Csv(sweep);
    QVERIFY(rows.size() >= 16);
    QSet<QString> temperatures;
    for (const QHash<QString, QString> &row : rows) {
        QCOMPARE(row.value(u"status"_s), u"ok"_s);
        const QString white = row.value(u"white"_s);
        const QString redSource = red.startsWith(u'/') && !row.value(u"red"_s).contains(u'/')
                                      ? row.value(u"red"_s) + red
                                      : row.value(u"red"_s);
        const QHash<QString, QString> single =
            One(QStringList{redSource, row.value(u"green"_s), row.value(u"blue"_s), u"--white"_s,
                            white} +
                settings);
        QVERIFY2(!single.isEmpty(), qPrintable(redSource + u' ' + white));
        QCOMPARE(single.value(u"path"_s), row.value(u"path"_s));
        const QString differs = Differs(row, single, settings.isEmpty());
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QVERIFY(!row.value(u"cct_k"_s).isEmpty());
        temperatures.insert(row.value(u"cct_k"_s));
    }
    // The eight whites have eight temperatures; another observer's balance moves each row's.
    QVERIFY(temperatures.size() >= 8);
    if (!settings.isEmpty())
        QVERIFY(temperatures.size() > 8);
}

// In one sweep, rows whose triangle holds the white and rows whose does not: the first have
// the white's figures, the others empty cells, on either path.
void ColourTemperatureProgramTest::sweepRowsThatDoNotMixTheWhite()
{
    for (const QString &red : {u"600-603"_s, u"600-603/1"_s}) {
        const QList<QHash<QString, QString>> rows =
            Csv({u"--sweep"_s, red, u"560-579"_s, u"470"_s, u"--white"_s, u"D50"_s});
        QVERIFY(!rows.isEmpty());
        const QString d50 = One(Args("635 532 457 --white D50")).value(u"cct_k"_s);
        QVERIFY(!d50.isEmpty());
        int inside = 0, outside = 0;
        for (const QHash<QString, QString> &row : rows) {
            if (row.value(u"status"_s) == u"ok"_s) {
                ++inside;
                QCOMPARE(row.value(u"cct_k"_s), d50);
            } else {
                ++outside;
                QCOMPARE(row.value(u"status"_s), u"outside"_s);
                QCOMPARE(Cells(row, kTemperature), QStringList(2, QString()));
            }
        }
        QVERIFY2(inside > 0 && outside > 0, qPrintable(u"%1 %2"_s.arg(inside).arg(outside)));
    }
}

// The columns sit beside the white's other columns; the text shows them under --columns with
// their headings and the CSV's cells, and the JSON has them as numbers, null where empty.
void ColourTemperatureProgramTest::sweepTextAndJson()
{
    const QStringList csv = QString::fromUtf8(RunCalc(Args("--sweep 635 532 457 --format csv")).out)
                                .split(u'\n')
                                .value(0)
                                .split(u',');
    QCOMPARE(csv.indexOf(u"cct_k"_s), csv.indexOf(u"shape"_s) + 1);
    QCOMPARE(csv.indexOf(u"duv"_s), csv.indexOf(u"cct_k"_s) + 1);

    const QStringList picked = {u"--columns"_s, u"red,green,white,cct_k,duv,status"_s};
    const QStringList sweep = Args("--sweep 635 532 457 --white all");
    const QList<QHash<QString, QString>> rows = Csv(sweep);
    const CalcRun text = RunCalc(sweep + picked);
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = text.OutLines();
    QCOMPARE(lines.size(), rows.size() + 1);
    QVERIFY2(lines[0].contains(u"  CCT K  "_s) && lines[0].contains(u"  Duv  "_s),
             qPrintable(lines[0]));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList cells = lines[r + 1].split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(cells.mid(3, 2), Cells(rows[r], kTemperature));
    }
    // A row that does not mix the white: blanks under both headings.
    const CalcRun unmixed = RunCalc(Args("--sweep 581 579 499") + picked);
    QCOMPARE(unmixed.OutLines().value(1).split(u' ', Qt::SkipEmptyParts),
             (QStringList{u"581"_s, u"579"_s, u"D65"_s, u"outside"_s}));

    const QJsonArray objects = JsonLines(RunCalc(Args("--sweep 635 532 457 --white all "
                                                      "--format json"))
                                             .out);
    QCOMPARE(objects.size(), 8);
    for (const QJsonValue &value : objects) {
        const QJsonObject object = value.toObject();
        QVERIFY(object.value(u"cct_k"_s).isDouble() && object.value(u"duv"_s).isDouble());
        QVERIFY(object.value(u"cct_k"_s).toDouble() > 1000.0);
    }
    const QJsonArray outside = JsonLines(RunCalc(Args("581 579 499 --format json")).out);
    QCOMPARE(outside.size(), 1);
    QVERIFY(outside[0].toObject().value(u"cct_k"_s).isNull());
    QVERIFY(outside[0].toObject().value(u"duv"_s).isNull());
}

// The rows a ranking prints have the figures of one calculation of their three lasers, under
// the CIE 1931 2° observer (the white's, every row alike) and under another (each row's).
void ColourTemperatureProgramTest::rankedRows_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::newRow("1931 2°") << QStringList();
    QTest::newRow("2015 2°") << Args("--observer 2015-2");
}

void ColourTemperatureProgramTest::rankedRows()
{
    QFETCH(QStringList, settings);
    QTemporaryDir dir;
    const QString path = Catalogue(dir);
    QVERIFY(!path.isEmpty());
    QHash<QString, QString> widths = {
        {u"R642w"_s, u"/1.2"_s}, {u"G525w"_s, u"/2"_s}, {u"B445w"_s, u"/1.5"_s}};
    const QList<QHash<QString, QString>> rows =
        Csv(QStringList{u"--catalogue"_s, path, u"--top"_s, u"8"_s} + settings);
    QCOMPARE(rows.size(), 8);
    QSet<QString> temperatures;
    for (const QHash<QString, QString> &row : rows) {
        QStringList sources;
        for (const QString &colour : {u"red"_s, u"green"_s, u"blue"_s})
            sources << row.value(colour + u"_nm"_s) + widths.value(row.value(colour));
        const QHash<QString, QString> single = One(sources + settings);
        QVERIFY(!single.isEmpty());
        const QString differs = Differs(row, single, settings.isEmpty());
        QVERIFY2(differs.isEmpty(), qPrintable(sources.join(u' ') + u": "_s + differs));
        QVERIFY(!row.value(u"cct_k"_s).isEmpty());
        temperatures.insert(row.value(u"cct_k"_s));
    }
    QCOMPARE(temperatures.size() == 1, settings.isEmpty());

    const CalcRun text = RunCalc(QStringList{u"--catalogue"_s, path, u"--top"_s, u"8"_s,
                                             u"--columns"_s, u"rank,cct_k,duv"_s} +
                                 settings);
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = text.OutLines();
    QVERIFY(lines.size() > rows.size());
    QCOMPARE(lines[0].split(u' ', Qt::SkipEmptyParts),
             (QStringList{u"Rank"_s, u"CCT"_s, u"K"_s, u"Duv"_s}));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QCOMPARE(lines[r + 1].split(u' ', Qt::SkipEmptyParts).mid(1), Cells(rows[r], kTemperature));
    }
    const QJsonArray json =
        JsonLines(RunCalc(QStringList{u"--catalogue"_s, path, u"--format"_s, u"json"_s}).out);
    QVERIFY(json.size() >= 2);
    QVERIFY(json[0].toObject().value(u"cct_k"_s).isDouble());
}

// Lasers lit together: under the CIE 1931 2° observer the white's own figures; three lasers
// under another observer mix the one white that a calculation of the same three balances, and
// its figures are that calculation's. The text gives its two lines after the totals.
void ColourTemperatureProgramTest::lasersLitTogether()
{
    QTemporaryDir dir;
    const QString path = Catalogue(dir);
    QVERIFY(!path.isEmpty());
    const QList<QHash<QString, QString>> all = Csv({u"--catalogue"_s, path, u"--all"_s});
    QVERIFY(all.size() == 6);
    const QHash<QString, QString> d65 = One(Args("635 532 457"));
    QCOMPARE(Cells(all.front(), kTemperature), Cells(d65, kTemperature));

    const QList<QHash<QString, QString>> three =
        Csv({u"--catalogue"_s, path, u"--use"_s, u"R642w,G525w,B445w"_s, u"--observer"_s,
             u"1964-10"_s});
    QCOMPARE(three.size(), 3);
    const QHash<QString, QString> single = One(Args("642/1.2 525/2 445/1.5 --observer 1964-10"));
    QVERIFY(!single.isEmpty());
    const double kelvin = three.front().value(u"cct_k"_s).toDouble();
    QVERIFY2(
        std::abs(kelvin - single.value(u"cct_k"_s).toDouble()) < 0.01,
        qPrintable(three.front().value(u"cct_k"_s) + u" against "_s + single.value(u"cct_k"_s)));
    QVERIFY(std::abs(three.front().value(u"duv"_s).toDouble() - single.value(u"duv"_s).toDouble()) <
            1e-7);
    QVERIFY(std::abs(kelvin - d65.value(u"cct_k"_s).toDouble()) > 5.0);

    const QJsonArray json =
        JsonLines(RunCalc({u"--catalogue"_s, path, u"--all"_s, u"--format"_s, u"json"_s}).out);
    QCOMPARE(json.size(), 7);
    QCOMPARE(json.last().toObject().value(u"cct_k"_s).toDouble(), d65.value(u"cct_k"_s).toDouble());
    QVERIFY(!json.first().toObject().contains(u"cct_k"_s));

    const CalcRun text = RunCalc({u"--catalogue"_s, path, u"--all"_s});
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = text.OutLines();
    const qsizetype at = lines.indexOf(u"Correlated colour temperature: 6488 K"_s);
    QVERIFY2(at > 0, text.out.constData());
    QCOMPARE(lines.value(at + 1), u"Duv: +0.0031"_s);
    QVERIFY(lines[at - 1].startsWith(u"Most lumens"_s));
}

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::ColourTemperatureProgramTest)
#include "ColourTemperatureProgramTest.moc"
