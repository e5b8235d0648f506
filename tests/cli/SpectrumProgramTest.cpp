// pelmora-calc with measured spectra: @FILE as a primary's emitter, the catalogue's spectrum
// column, the measured primaries' columns, and a refused file ending the run with status 2
// before any output.
#include "tests/cli/CalcProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A Gaussian of peak 1 sampled every 0.1 nm over centre +- 8 sigma, one sample at the centre.
QByteArray SampledGaussian(double centre, double fwhm)
{
    // The width is turned into a standard deviation through FWHM = 2*sqrt(2 ln 2)*sigma, about
    // 2.3548*sigma. For fwhm 2 this gives sigma of about 0.8493 nm.
    const double sigma = fwhm / (2.0 * std::sqrt(2.0 * std::log(2.0)));
    QByteArray text = "wavelength_nm,power\n";
    // This is the sample count on each side of the centre. For fwhm 2: 8*0.8493/0.1 = 67.94, which
    // rounds up to 68, so there are 137 rows from 631.2 to 644.8 nm for the 638 nm centre. For
    // fwhm 3 the count is 102 per side.
    const int half = static_cast<int>(std::ceil(8.0 * sigma / 0.1));
    for (int k = -half; k <= half; ++k) {
        // Each wavelength is computed from k rather than by adding 0.1 repeatedly, so rounding
        // error does not build up along the grid. k = 0 puts a sample exactly at the centre.
        const double w = centre + k * 0.1;
        // The wavelength is written with one decimal, which puts it on the 0.1 nm grid as text.
        // The power is written with 17 significant digits, so it reads back as the same double.
        text += QByteArray::number(w, 'f', 1) + ',' +
                QByteArray::number(std::exp(-(w - centre) * (w - centre) / (2 * sigma * sigma)),
                                   'g', 17) +
                '\n';
    }
    return text;
}

// Writes the bytes and reports success only when the file opened and every byte was written.
// Truncate makes a rewrite replace any earlier content rather than leaving a longer old tail.
bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The CSV row's cells by the header's names.
QHash<QString, QString> CsvCells(const CalcRun &run)
{
    // The program's standard output is parsed as CSV. The first record is the header and the
    // second is the single data row.
    const auto records = ReadCsv(QString::fromUtf8(run.out));
    QHash<QString, QString> cells;
    // When the output does not parse, or has no row under the header, the result is an empty hash,
    // which callers test with isEmpty.
    if (!records || records->size() < 2)
        return cells;
    // Header name i is paired with cell i of the first data row, and any later rows are ignored.
    // value(i) gives an empty string when the row is shorter than the header, and a repeated
    // header name keeps its last cell.
    for (qsizetype i = 0; i < records->at(0).size(); ++i)
        cells.insert(records->at(0)[i], records->at(1).value(i));
    return cells;
}

} // namespace

// QtTest runs initTestCase first and then each data-driven slot once per row. The two sampled
// spectra that initTestCase writes into m_Dir are shared by all later slots.
class SpectrumProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedFiles_data();
    void refusedFiles();
    void sampledGaussianIsTheGaussian_data();
    void sampledGaussianIsTheGaussian();
    void measuredColumns();
    void catalogueSpectrumColumn();

private:
    // Temporary folder holding every file these tests write; it and its content are removed when
    // the test object is destroyed.
    QTemporaryDir m_Dir;
    QString File(const QString &name) const { return m_Dir.filePath(name); }
};

// The red file is centred on 638 nm with FWHM 2, and the blue one on 455.5 nm with FWHM 3. They
// match the Gaussians "638/2" and "455.5/3" that later slots compare against.
void SpectrumProgramTest::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    QVERIFY(Write(File(u"red.csv"_s), SampledGaussian(638.0, 2.0)));
    QVERIFY(Write(File(u"blue.csv"_s), SampledGaussian(455.5, 3.0)));
}

// Each row gives a file's bytes, a command line and the expected error. refusedFiles later swaps
// FILE in both the arguments and the message for the row's own path.
void SpectrumProgramTest::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The command line, FILE standing for the file's path.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QByteArray header = "wavelength_nm,power\n";
    // The file is given as the red primary; the expected message for an out-of-range peak calls
    // "@FILE:2" that primary's emitter 1.
    const QStringList red = {u"@FILE:2+655"_s, u"532"_s, u"465"_s};
    QTest::newRow("empty") << QByteArray() << red << u"FILE: an empty file"_s;
    QTest::newRow("no sample") << header + "# dark\n"
                               << red << u"FILE: no sample: nothing after the header"_s;
    QTest::newRow("one sample") << header + "\n640,1\n"
                                << red
                                << u"FILE:3: one sample alone: the spectrum is linear between "
                                   "samples, and needs two or more"_s;
    QTest::newRow("negative") << header + "640,1\n641,-2\n"
                              << red << u"FILE:3: power '-2': negative; accepted: 0 or more"_s;
    QTest::newRow("not a number")
        << header + "640,1\r\n641,x\r\n"
        << red
        << u"FILE:3: power 'x': not a number (C-locale: a full stop as decimal point, no group "
           "separators)"_s;
    QTest::newRow("not finite") << header + "640,inf\n"
                                << red << u"FILE:2: power 'inf': not a finite number"_s;
    QTest::newRow("not increasing")
        << header + "640,1\n# c\n639,1\n"
        << red
        << u"FILE:4: wavelength_nm '639' not above the sample before it, 640 nm; wavelengths "
           "must increase"_s;
    QTest::newRow("too close")
        << header + "640,1\n640.001,1\n"
        << red
        << u"FILE:3: wavelength_nm '640.001' less than 0.01 nm above the sample before it, 640 "
           "nm"_s;
    // Messages about the spectrum as a whole, such as this one and the empty file, carry no line
    // number after the path.
    QTest::newRow("all zero") << header + "640,0\n641,0\n"
                              << red << u"FILE: every power is 0: no light"_s;
    QTest::newRow("unknown column")
        << QByteArray("nm,power\n640,1\n") << red
        << u"FILE:1: unknown column 'nm'; a spectrum's columns: wavelength_nm, power"_s;
    // Range errors come from the primary's argument rather than from the file's own checks, so the
    // message names the RED argument and the emitter in it instead of a file line.
    QTest::newRow("peak out of range")
        << header + "540,1\n541,0\n"
        << red
        << u"RED '@FILE:2+655': emitter 1 '@FILE:2': the spectrum's peak at 540 nm is out of "
           "range; accepted: a spectrum peaking from 581 to 829 nm"_s;
    // The 2015 observers begin at 390 nm: a blue spectrum below it is seen by neither.
    QTest::newRow("unseen")
        << header + "382,0\n383,1\n385,0\n"
        << QStringList{u"638"_s, u"532"_s, u"@FILE"_s, u"--observer"_s, u"2015-2"_s}
        << u"FILE: the CIE 2015 2° observer sees none of the spectrum (samples from 382 to 385 "
           "nm); accepted: power within 390 to 830 nm"_s;
}

void SpectrumProgramTest::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Each row gets its own file, named from the data tag with spaces turned into hyphens, for
    // example bad-not-a-number.csv.
    const QString path =
        File(u"bad-%1.csv"_s.arg(QString::fromLatin1(QTest::currentDataTag())).replace(u' ', u'-'));
    QVERIFY(Write(path, bytes));
    // The replacement works inside each argument, so "@FILE:2+655" becomes the same text with the
    // row's path in place of FILE.
    arguments.replaceInStrings(u"FILE"_s, path);
    message.replace(u"FILE"_s, path);
    // The same refusal is expected in both the default and the JSON format. The run must exit with
    // status 2, print nothing on standard output and print exactly one prefixed line on standard
    // error.
    for (const QStringList &format : {QStringList(), QStringList{u"--format"_s, u"json"_s}}) {
        const CalcRun run = RunCalc(arguments + format);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QString::fromUtf8(run.err), u"pelmora-calc: "_s + message + u'\n');
    }
}

void SpectrumProgramTest::sampledGaussianIsTheGaussian_data()
{
    QTest::addColumn<QString>("observer");
    // The four observers that the program accepts by name; each one becomes a row named after
    // itself.
    for (const char *observer : {"1931-2", "1964-10", "2015-2", "2015-10"})
        QTest::newRow(observer) << QString::fromLatin1(observer);
}

// The file sampled from a Gaussian gives that Gaussian's chromaticity and power ratios, read
// from the CSV's full digits, whatever the observer.
void SpectrumProgramTest::sampledGaussianIsTheGaussian()
{
    // Two runs are made with identical options. One uses the sampled files for red and blue, and
    // the other the analytic Gaussians they were sampled from. Green at 532 nm is the same in both
    // runs.
    QFETCH(QString, observer);
    const QStringList options = {u"--observer"_s, observer, u"--format"_s, u"csv"_s};
    const auto cells = CsvCells(
        RunCalc(QStringList{u"@"_s + File(u"red.csv"_s), u"532"_s, u"@"_s + File(u"blue.csv"_s)} +
                options));
    const auto expected =
        CsvCells(RunCalc(QStringList{u"638/2"_s, u"532"_s, u"455.5/3"_s} + options));
    // Both outputs must have parsed; otherwise every value() below would be an empty string, which
    // converts to 0.
    QVERIFY(!cells.isEmpty() && !expected.isEmpty());
    QCOMPARE(cells.value(u"status"_s), u"ok"_s);
    for (const QString &key : {u"x_r"_s, u"y_r"_s, u"x_b"_s, u"y_b"_s}) {
        bool ok = false;
        // The ok flag guards against a missing cell. Without it, an absent measured value would
        // read as 0 and could only fail through the tolerance with a less clear message.
        const double measured = cells.value(key).toDouble(&ok);
        QVERIFY2(ok, qPrintable(key));
        QVERIFY2(std::fabs(measured - expected.value(key).toDouble()) <= 1.5e-6,
                 qPrintable(key + u' ' + cells.value(key) + u" vs "_s + expected.value(key)));
    }
    // The power ratios too, within what 0.1-nm sampling keeps of a watt (a few 1e-6).
    const double ratio = cells.value(u"ratio_r"_s).toDouble();
    // This is a relative test: |ratio/expected - 1| < 1e-5. Only ratio_r is checked.
    QVERIFY(std::fabs(ratio / expected.value(u"ratio_r"_s).toDouble() - 1.0) < 1e-5);
    // The emitters as given, the file for a measured one.
    QCOMPARE(cells.value(u"red"_s), u"@"_s + File(u"red.csv"_s));
}

// Each measured primary's peak, centroid and FWHM; a primary of lines has none. A drift
// moves the whole spectrum, its figures with it.
void SpectrumProgramTest::measuredColumns()
{
    // Only the red primary is measured, while green and blue stay as plain wavelengths.
    const QString red = u"@"_s + File(u"red.csv"_s);
    const auto cells = CsvCells(RunCalc({red, u"532"_s, u"465"_s, u"--format"_s, u"csv"_s}));
    // The peak is compared as text: "638" exactly, since one sample sits at the centre. The
    // centroid compare on doubles is QCOMPARE's fuzzy one, so rounding in the last digits still
    // passes.
    QCOMPARE(cells.value(u"peak_r_nm"_s), u"638"_s);
    QCOMPARE(cells.value(u"centroid_r_nm"_s).toDouble(), 638.0);
    // The width is measured from 0.1 nm samples, so it is held to within 1e-3 nm of the Gaussian's
    // 2 nm rather than exactly.
    QVERIFY(std::fabs(cells.value(u"fwhm_r_nm"_s).toDouble() - 2.0) < 1e-3);
    QCOMPARE(cells.value(u"peak_g_nm"_s), QString());
    // Once any primary is measured, the columns for the line-based primaries exist as well.
    QVERIFY(cells.contains(u"fwhm_b_nm"_s));
    // The manual lists each of them with its unit.
    QFile manual(QStringLiteral(PELMORA_SOURCE_DIR "/cli/pelmora-calc.1"));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(manual.readAll());
    int listed = 0;
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it) {
        if (!it.key().startsWith(u"peak_"_s) && !it.key().startsWith(u"centroid_"_s) &&
            !it.key().startsWith(u"fwhm_"_s))
            continue;
        ++listed;
        // The man page must hold a roff tagged paragraph for each column: .TP, then .B with the
        // column name, then a description line that begins with "nm;".
        QVERIFY2(page.contains(u".TP\n.B "_s + it.key() + u"\nnm;"_s), qPrintable(it.key()));
    }
    // Nine columns: peak, centroid and FWHM for each of r, g and b.
    QCOMPARE(listed, 9);
    // Without a measured primary, no such column.
    QVERIFY(!CsvCells(RunCalc({u"638"_s, u"532"_s, u"465"_s, u"--format"_s, u"csv"_s}))
                 .contains(u"peak_r_nm"_s));

    const CalcRun text = RunCalc({red, u"532"_s, u"465"_s});
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = text.OutLines();
    QVERIFY(lines.size() > 4);
    // In the text report the third line (index 2) is the peak row, and it must show the measured
    // 638.
    QVERIFY2(lines[2].startsWith(u"Peak (nm)"_s) && lines[2].contains(u"638"_s),
             qPrintable(lines[2]));
    // Newlines become spaces so the phrase still matches when the report wraps it across two
    // lines.
    QVERIFY(QString::fromUtf8(text.out)
                .replace(u'\n', u' ')
                .contains(u"measured spectra as sampled"_s));

    // A drift of the red measured primary: moving its samples moves its white the same as
    // the drift of the Gaussian it was sampled from.
    const auto drifted = CsvCells(
        RunCalc({red, u"532"_s, u"465"_s, u"--drift"_s, u"1.5,0,0"_s, u"--format"_s, u"csv"_s}));
    // The reference is the same --drift applied to the Gaussian the red file was sampled from.
    const auto gaussian = CsvCells(RunCalc(
        {u"638/2"_s, u"532"_s, u"465"_s, u"--drift"_s, u"1.5,0,0"_s, u"--format"_s, u"csv"_s}));
    // Either drift column is accepted as proof that the drift figures were written.
    QVERIFY(drifted.contains(u"drift_r_plus_duv"_s) || drifted.contains(u"drift_worst_duv"_s));
    const double worst = drifted.value(u"drift_worst_duv"_s).toDouble();
    // Requiring a drift above 1e-3 keeps the ratio test below from comparing two values that are
    // both near zero. The ratio must match the Gaussian's within 1e-4 relative.
    QVERIFY(worst > 1e-3);
    QVERIFY2(std::fabs(worst / gaussian.value(u"drift_worst_duv"_s).toDouble() - 1.0) < 1e-4,
             qPrintable(drifted.value(u"drift_worst_duv"_s)));
}

// A catalogue's laser names its spectrum relative to the catalogue's folder, whatever the
// working folder; the laser's numbers are the spectrum's.
void SpectrumProgramTest::catalogueSpectrumColumn()
{
    // The spectrum path in the catalogue, spectra/red.csv, is relative to lasers/, the catalogue's
    // folder. The program is run with the test's own working folder.
    QVERIFY(QDir(m_Dir.path()).mkpath(u"lasers/spectra"_s));
    QVERIFY(QFile::copy(File(u"red.csv"_s), File(u"lasers/spectra/red.csv"_s)));
    QVERIFY(Write(File(u"lasers/catalogue.csv"_s),
                  "name,wavelength_nm,fwhm_nm,spectrum,max_power_w\n"
                  "measured red,638,,spectra/red.csv,1\n"
                  "green,532,,,1\n"
                  "blue,465,,,1\n"));
    // The reference catalogue has no spectrum column and gives red as a 638 nm Gaussian with FWHM
    // 2, the shape the measured file was sampled from.
    QVERIFY(Write(File(u"lasers/gaussian.csv"_s), "name,wavelength_nm,fwhm_nm,max_power_w\n"
                                                  "gaussian red,638,2,1\n"
                                                  "green,532,,1\n"
                                                  "blue,465,,1\n"));
    // Ranked, and lit together.
    for (const QStringList &options :
         {QStringList{u"--format"_s, u"csv"_s}, QStringList{u"--all"_s, u"--format"_s, u"csv"_s}}) {
        // This loop runs twice: once for the default ranked output and once with --all, where the
        // lasers are lit together.
        const CalcRun measured =
            RunCalc(QStringList{u"--catalogue"_s, File(u"lasers/catalogue.csv"_s)} + options);
        const CalcRun gaussian =
            RunCalc(QStringList{u"--catalogue"_s, File(u"lasers/gaussian.csv"_s)} + options);
        QCOMPARE(measured.exitCode, 0);
        QCOMPARE(gaussian.exitCode, 0);
        const auto a = CsvCells(measured);
        const auto b = CsvCells(gaussian);
        // More than ten cells are required, so that a truncated or failed output cannot pass with
        // only a few comparisons.
        QVERIFY(b.size() > 10);
        int compared = 0;
        for (auto it = b.constBegin(); it != b.constEnd(); ++it) {
            bool ok = false;
            const double expected = it.value().toDouble(&ok);
            // Text cells are skipped, and so are FWHM columns, where the measured width differs
            // slightly from the catalogue's. A key missing from the measured run reads as 0 and
            // fails unless the expected value is near 0.
            if (!ok || it.key().contains(u"fwhm"_s))
                continue;
            ++compared;
            // The tolerance mixes absolute and relative terms: expected 0.3 allows 2.6e-6, and
            // expected 1000 allows about 2.0e-3.
            QVERIFY2(std::fabs(a.value(it.key()).toDouble() - expected) <=
                         2e-6 * (1 + std::fabs(expected)),
                     qPrintable(it.key() + u' ' + a.value(it.key()) + u" vs "_s + it.value()));
        }
        // At least six numeric cells must have been compared, so the loop cannot pass with nothing
        // checked.
        QVERIFY(compared > 5);
    }

    // The spectrum's own error names its file, as found from the catalogue's folder.
    QVERIFY(Write(File(u"lasers/spectra/bad.csv"_s), "wavelength_nm,power\n640,1\n639,1\n"));
    QVERIFY(Write(File(u"lasers/bad.csv"_s), "name,wavelength_nm,spectrum\n"
                                             "r,638,spectra/bad.csv\ng,532,\nb,465,\n"));
    const CalcRun bad = RunCalc({u"--catalogue"_s, File(u"lasers/bad.csv"_s), u"--all"_s});
    QCOMPARE(bad.exitCode, 2);
    QCOMPARE(bad.out, QByteArray());
    // Only the prefix is fixed here: the path as resolved from the catalogue's folder, then :3:.
    // The rest of the message is already covered in refusedFiles.
    QVERIFY2(QString::fromUtf8(bad.err).startsWith(u"pelmora-calc: "_s +
                                                   File(u"lasers/spectra/bad.csv"_s) + u":3: "_s),
             bad.err.constData());
}

QTEST_GUILESS_MAIN(SpectrumProgramTest)
#include "SpectrumProgramTest.moc"
