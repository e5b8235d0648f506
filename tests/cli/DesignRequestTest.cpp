/*
 * Checks RequestOfDesign, which turns a DesignDocument and its folder into either a
 * CalculationRequest or a DesignRefusal holding a JSON-pointer place and a reason. Each case
 * starts from DefaultDesign() and applies an Edit lambda to it. sameAsTheCommandLine runs
 * ReportCalculation on the design's request and on the matching command line, in all three
 * formats, and requires the same output, error and status. The refusal tests check the place and
 * part of the reason. The spectrum tests read the files that initTestCase writes into the
 * temporary folder. The last test checks ReportCalculation's statuses on its own.
 */
#include "cli/arguments/DesignRequest.h"
#include "cli/arguments/CommandLine.h"
#include "cli/arguments/UsageError.h"
#include "cli/commands/CalculationReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

using Edit = std::function<void(DesignDocument &)>;

// The program name, then the words split on spaces with empty pieces dropped, as Parse expects its
// argv.
QStringList Line(const QString &arguments)
{
    return QStringList{u"pelmora-calc"_s} + arguments.split(u' ', Qt::SkipEmptyParts);
}

// The line must parse as one calculation. A UsageError propagates, and std::get throws
// std::bad_variant_access if Parse returns another kind of request.
CalculationRequest FromLine(const QString &arguments)
{
    CommandLine commandLine;
    return std::get<CalculationRequest>(commandLine.Parse(Line(arguments)));
}

// On a refusal, logs its place and reason and returns nullopt, so the caller's QVERIFY fails with
// the reason visible in the log.
std::optional<CalculationRequest> FromDesign(const DesignDocument &design, const QString &folder,
                                             OutputFormat format)
{
    const auto request = RequestOfDesign(design, folder, format);
    if (const auto *refusal = std::get_if<DesignRefusal>(&request)) {
        qWarning("refused: %s: %s", qPrintable(refusal->Place), qPrintable(refusal->Reason));
        return std::nullopt;
    }
    return std::get<CalculationRequest>(request);
}

// An accepted design comes back as a refusal placed at "(accepted)", so comparing places fails
// with a readable value instead of throwing.
DesignRefusal Refusal(const DesignDocument &design, const QString &folder = {})
{
    const auto request = RequestOfDesign(design, folder, OutputFormat::Text);
    if (!std::holds_alternative<DesignRefusal>(request))
        return {u"(accepted)"_s, {}};
    return std::get<DesignRefusal>(request);
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A measured spectrum whose peak is at `peak` nm: a triangle 2 nm either side.
QByteArray Spectrum(int peak)
{
    // For peak 640 this writes the rows 638,0 then 640,1 then 642,0.
    return "wavelength_nm,power\n" + QByteArray::number(peak - 2) + ",0\n" +
           QByteArray::number(peak) + ",1\n" + QByteArray::number(peak + 2) + ",0\n";
}

} // namespace

class DesignRequestTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsTheCommandLine_data();
    void sameAsTheCommandLine();
    void refusals_data();
    void refusals();
    void spectraRelativeToTheDocument();
    void spectrumRefusals();
    void limitsOnlyWithAFlux();
    void reportOfACalculation();

private:
    // Holds the spectra written in initTestCase. Tests pass its path as the document's folder, or
    // make it the current folder while comparing with the command line.
    QTemporaryDir m_Folder;
};

void DesignRequestTest::initTestCase()
{
    QVERIFY(m_Folder.isValid());
    QVERIFY(Write(m_Folder.filePath(u"r.csv"_s), Spectrum(640)));
    QVERIFY(Write(m_Folder.filePath(u"g.csv"_s), Spectrum(520)));
    // The third line's power is not a number, which spectrumRefusals expects to be reported as
    // FILE:3.
    QVERIFY(Write(m_Folder.filePath(u"bad.csv"_s), "wavelength_nm,power\n640,1\n641,x\n"));
}

void DesignRequestTest::sameAsTheCommandLine_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<Edit>("edit");
    // The default design must match 638 532 445 with no further options.
    QTest::newRow("the first design") << u"638 532 445"_s << Edit([](DesignDocument &) {});
    QTest::newRow("everything")
        << u"638/1.5:2+640.5 532 445/3 --shape lorentzian --observer 1964-10 "
           "--white 0.3,0.33 --lumens 1000 --drift 1,0.5,0 --max-power "
           "2,1,0.5 --efficiency 0.3,0.2,0.1"_s
        << Edit([](DesignDocument &d) {
               // Emitters are given as wavelength, FWHM, share and spectrum path. 638/1.5:2 is 638
               // nm, 1.5 nm wide, with share 2, and the second emitter has no width and share 1.
               d.Primaries[0].Emitters = {{638.0, 1.5, 2.0, {}}, {640.5, 0.0, 1.0, {}}};
               d.Primaries[2].Emitters[0].Fwhm = 3.0;
               d.Shape = LineShape::Lorentzian;
               d.Observer = ObserverId::Cie1964TenDegree;
               // The preset name is cleared so that WhitePoint is the white the document gives.
               d.WhiteName.clear();
               d.WhitePoint = ChromaticityXY{0.3, 0.33};
               d.Lumens = 1000.0;
               d.Drift = std::array<double, 3>{1.0, 0.5, 0.0};
               const std::array<double, 3> powers = {2.0, 1.0, 0.5};
               const std::array<double, 3> efficiencies = {0.3, 0.2, 0.1};
               for (std::size_t i = 0; i < 3; ++i) {
                   d.Primaries[i].MaxPower = powers[i];
                   d.Primaries[i].WallPlugEfficiency = efficiencies[i];
               }
           });
    QTest::newRow("functions for whole nm, a preset in small letters")
        << u"650 520 450 --spectral --white dci --observer 2015-2"_s << Edit([](DesignDocument &d) {
               for (std::size_t i = 0; i < 3; ++i)
                   d.Primaries[i].Emitters[0].Wavelength = std::array{650.0, 520.0, 450.0}[i];
               d.Spectral = true;
               // A preset in small letters must be accepted, as --white dci is.
               d.WhiteName = u"dci"_s;
               d.Observer = ObserverId::Cie2015TwoDegree;
           });
    QTest::newRow("measured spectra")
        << u"@r.csv 532+@g.csv:0.5 445 --lumens 500"_s << Edit([](DesignDocument &d) {
               // A measured emitter has no wavelength; its peak comes from the file, as with
               // @r.csv.
               d.Primaries[0].Emitters = {{std::nullopt, 0.0, 1.0, u"r.csv"_s}};
               d.Primaries[1].Emitters.push_back({std::nullopt, 0.0, 0.5, u"g.csv"_s});
               d.Lumens = 500.0;
           });
    // A failed calculation: the white outside the primaries' triangle.
    QTest::newRow("a white no powers mix")
        << u"600 560 499 --white E --lumens 100"_s << Edit([](DesignDocument &d) {
               d.Primaries[0].Emitters[0].Wavelength = 600.0;
               d.Primaries[1].Emitters[0].Wavelength = 560.0;
               d.Primaries[2].Emitters[0].Wavelength = 499.0;
               d.WhiteName = u"E"_s;
               d.Lumens = 100.0;
           });
}

void DesignRequestTest::sameAsTheCommandLine()
{
    QFETCH(QString, arguments);
    QFETCH(Edit, edit);
    DesignDocument design = DefaultDesign();
    edit(design);
    // The command line's spectra are relative to the working folder, the document's to its own.
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_Folder.path()));
    // The guard restores the working folder even when a QCOMPARE returns early, so later tests see
    // the folder they started in.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(working); });
    const std::array<std::pair<const char *, OutputFormat>, 3> formats = {
        {{"text", OutputFormat::Text}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}}};
    for (const auto &[name, format] : formats) {
        const CalculationReport expected =
            ReportCalculation(FromLine(arguments + u" --format "_s + QLatin1StringView(name)));
        // The document in the working folder: its spectra's names as the command line's.
        const std::optional<CalculationRequest> request = FromDesign(design, u"."_s, format);
        QVERIFY(request);
        const CalculationReport report = ReportCalculation(*request);
        // Only a failed calculation's text is empty.
        QCOMPARE(expected.Output.empty(),
                 format == OutputFormat::Text && expected.Status != Success);
        // Logs both texts in full before comparing, so a mismatch shows where they differ.
        if (report.Output != expected.Output)
            qWarning("document:\n%s\ncommand line:\n%s", report.Output.c_str(),
                     expected.Output.c_str());
        QCOMPARE(report.Output, expected.Output);
        QCOMPARE(report.Error, expected.Error);
        QCOMPARE(report.Status, expected.Status);
    }
}

// Each row names the JSON pointer expected as the refusal's place and a part that its reason must
// contain.
void DesignRequestTest::refusals_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    const auto row = [](const char *name, const Edit &edit, const QString &place,
                        const QString &reason) { QTest::newRow(name) << edit << place << reason; };
    // Returns an edit that appends an emitter to one primary, so the refusal points at emitters/1
    // of that primary.
    const auto line = [](std::size_t primary, double wavelength, double fwhm = 0.0,
                         double share = 1.0) {
        return [=](DesignDocument &d) {
            d.Primaries[primary].Emitters.push_back({wavelength, fwhm, share, {}});
        };
    };
    // 580.5 lies just below the accepted 581 nm, and the message quotes the range in whole
    // numbers.
    row(
        "red below its range",
        [](DesignDocument &d) { d.Primaries[0].Emitters[0].Wavelength = 580.5; },
        u"/primaries/0/emitters/0/wavelength_nm"_s,
        u"out of range; accepted: a number from 581 to 829 nm"_s);
    row("green's second emitter above", line(1, 580.0), u"/primaries/1/emitters/1/wavelength_nm"_s,
        u"out of range"_s);
    row(
        "blue not a number",
        [](DesignDocument &d) {
            // NaN fails every comparison, and it must still be refused as out of range.
            d.Primaries[2].Emitters[0].Wavelength = std::numeric_limits<double>::quiet_NaN();
        },
        u"/primaries/2/emitters/0/wavelength_nm"_s, u"out of range"_s);
    row(
        "line without a wavelength",
        [](DesignDocument &d) { d.Primaries[1].Emitters[0].Wavelength.reset(); },
        u"/primaries/1/emitters/0/wavelength_nm"_s, u"missing"_s);
    row("too wide", line(0, 640.0, 100.5), u"/primaries/0/emitters/1/fwhm_nm"_s,
        u"width out of range; accepted: from 0 to 100 nm"_s);
    row("negative width", line(2, 450.0, -1.0), u"/primaries/2/emitters/1/fwhm_nm"_s,
        u"width out of range"_s);
    row("share 0", line(0, 640.0, 0.0, 0.0), u"/primaries/0/emitters/1/share"_s,
        u"the share is not above 0"_s);
    row(
        "shares overflow",
        [](DesignDocument &d) {
            // Two shares of 1e308 add up past the largest double. The refusal points at the
            // emitter list rather than at one emitter.
            d.Primaries[1].Emitters = {{532.0, 0.0, 1e308, {}}, {533.0, 0.0, 1e308, {}}};
        },
        u"/primaries/1/emitters"_s, u"overflow"_s);
    row(
        "no emitter", [](DesignDocument &d) { d.Primaries[1].Emitters.clear(); },
        u"/primaries/1/emitters"_s, u"no emitter"_s);
    row(
        "outside the observer",
        [](DesignDocument &d) {
            d.Observer = ObserverId::Cie2015TwoDegree;
            // With the 2015 observer the accepted blue range starts at 390 nm, so 385 is refused,
            // and the reason names the observer.
            d.Primaries[2].Emitters[0].Wavelength = 385.0;
        },
        u"/primaries/2/emitters/0/wavelength_nm"_s,
        u"outside the CIE 2015 2° observer's functions; accepted: with observer 2015-2, a number from 390 to 499 nm"_s);
    row(
        "max power 0", [](DesignDocument &d) { d.Primaries[1].MaxPower = 0.0; },
        u"/primaries/1/max_power_w"_s, u"not above 0"_s);
    row(
        "efficiency above 1", [](DesignDocument &d) { d.Primaries[2].WallPlugEfficiency = 1.5; },
        u"/primaries/2/efficiency"_s, u"above 1"_s);
    row(
        "efficiency 0", [](DesignDocument &d) { d.Primaries[0].WallPlugEfficiency = 0.0; },
        u"/primaries/0/efficiency"_s, u"not above 0"_s);
    row(
        "no unit", [](DesignDocument &d) { d.Primaries[0].Count = 0; }, u"/primaries/0/count"_s,
        u"out of range; accepted: a whole number of units from 1 to 1000000"_s);
    row(
        "too many units", [](DesignDocument &d) { d.Primaries[2].Count = 1000001; },
        u"/primaries/2/count"_s, u"out of range"_s);
    row(
        "no light", [](DesignDocument &d) { d.Lumens = 0.0; }, u"/lumens"_s, u"not above 0"_s);
    row(
        "endless light",
        [](DesignDocument &d) { d.Lumens = std::numeric_limits<double>::infinity(); }, u"/lumens"_s,
        u"not a number"_s);
    row(
        "unknown preset", [](DesignDocument &d) { d.WhiteName = u"D66"_s; }, u"/white"_s,
        u"unknown white 'D66'"_s);
    row(
        "not a chromaticity",
        [](DesignDocument &d) {
            d.WhiteName.clear();
            d.WhitePoint = ChromaticityXY{0.7, 0.4};
        },
        u"/white"_s, u"not a chromaticity"_s);
    row(
        "outside the locus",
        [](DesignDocument &d) {
            d.WhiteName.clear();
            d.WhitePoint = ChromaticityXY{0.1, 0.1};
        },
        u"/white"_s, u"outside the spectral locus"_s);
    // Clearing the preset with no chromaticity point leaves the document with no white.
    row(
        "no white at all", [](DesignDocument &d) { d.WhiteName.clear(); }, u"/white"_s,
        u"missing"_s);
    row(
        "negative drift",
        [](DesignDocument &d) {
            // A drift is placed by its index, here 1 for green.
            d.Drift = std::array<double, 3>{0.0, -0.5, 0.0};
        },
        u"/drift_nm/1"_s, u"negative"_s);
    row(
        "drift beyond the functions",
        [](DesignDocument &d) {
            // Blue's 445 nm emitter, moved down by 90, lands at 355 nm. The message names that
            // wavelength and the default 1931 observer.
            d.Drift = std::array<double, 3>{0.0, 0.0, 90.0};
        },
        u"/drift_nm/2"_s,
        u"moves a blue emitter to 355 nm, outside the CIE 1931 2° observer's functions"_s);
}

void DesignRequestTest::refusals()
{
    QFETCH(Edit, edit);
    QFETCH(QString, place);
    QFETCH(QString, reason);
    DesignDocument design = DefaultDesign();
    edit(design);
    const DesignRefusal refusal = Refusal(design);
    QCOMPARE(refusal.Place, place);
    QVERIFY2(refusal.Reason.contains(reason), qPrintable(refusal.Reason));
    // The reason must not repeat its place, because the program prints the place in front of it,
    // as in "d.json: /primaries/...: reason".
    QVERIFY(!refusal.Reason.contains(place));
}

void DesignRequestTest::spectraRelativeToTheDocument()
{
    DesignDocument design = DefaultDesign();
    // The first emitter names r.csv relative to the document's folder. The second uses a full path
    // and a wavelength, which moves the file's 640 nm peak to 642.5, a shift of 2.5.
    design.Primaries[0].Emitters = {{std::nullopt, 0.0, 1.0, u"r.csv"_s},
                                    {642.5, 0.0, 2.0, m_Folder.filePath(u"r.csv"_s)}};
    // From elsewhere: the relative path is the document's folder's.
    const std::optional<CalculationRequest> request =
        FromDesign(design, m_Folder.path(), OutputFormat::Csv);
    QVERIFY(request);
    const Primary &red = request->Sources[0];
    QCOMPARE(red.size(), std::size_t(2));
    QVERIFY(red[0].Measured() && red[1].Measured());
    QCOMPARE(red[0].Wavelength, 640.0);
    QCOMPARE(red[0].Shift(), 0.0);
    // Moved to where the document puts its peak.
    QCOMPARE(red[1].Wavelength, 642.5);
    QCOMPARE(red[1].Shift(), 2.5);
    QCOMPARE(red[1].Share, 2.0);
    // The range starts at the first emitter's peak, 640, taken from the file.
    QCOMPARE(request->Ranges[0].First, 640);
    QCOMPARE(request->Common.Format, OutputFormat::Csv);
}

void DesignRequestTest::spectrumRefusals()
{
    // Builds the default design with a second red emitter read from path, moved to wavelength when
    // one is given.
    const auto measured = [](const QString &path, std::optional<double> wavelength = {}) {
        DesignDocument design = DefaultDesign();
        design.Primaries[0].Emitters.push_back({wavelength, 0.0, 1.0, path});
        return design;
    };
    // The file's own refusal, FILE:LINE: first, at the emitter's spectrum.
    DesignRefusal refusal = Refusal(measured(u"bad.csv"_s), m_Folder.path());
    QCOMPARE(refusal.Place, u"/primaries/0/emitters/1/spectrum"_s);
    QVERIFY2(refusal.Reason.startsWith(m_Folder.filePath(u"bad.csv"_s) + u":3: "_s),
             qPrintable(refusal.Reason));
    // A missing file is refused with its full path followed by ": ", and no line number.
    refusal = Refusal(measured(u"missing.csv"_s), m_Folder.path());
    QCOMPARE(refusal.Place, u"/primaries/0/emitters/1/spectrum"_s);
    QVERIFY2(refusal.Reason.startsWith(m_Folder.filePath(u"missing.csv"_s) + u": "_s),
             qPrintable(refusal.Reason));
    // A green spectrum for red: its peak where it was measured, or where it is moved to.
    refusal = Refusal(measured(u"g.csv"_s), m_Folder.path());
    QCOMPARE(refusal.Place, u"/primaries/0/emitters/1/spectrum"_s);
    QVERIFY2(refusal.Reason.contains(u"the spectrum's peak at 520 nm is out of range"_s),
             qPrintable(refusal.Reason));
    // r.csv's peak moved to 560 nm is refused at wavelength_nm rather than at the spectrum, and
    // the reason names the moved peak.
    refusal = Refusal(measured(u"r.csv"_s, 560.0), m_Folder.path());
    QCOMPARE(refusal.Place, u"/primaries/0/emitters/1/wavelength_nm"_s);
    QVERIFY2(refusal.Reason.contains(u"peak at 560 nm"_s), qPrintable(refusal.Reason));
}

void DesignRequestTest::limitsOnlyWithAFlux()
{
    // Limits in a design are ignored until a flux is given. Without lumens the request has no
    // limits. With 800 lumens each primary's power, efficiency and unit count are carried over,
    // and absent ones stay empty.
    DesignDocument design = DefaultDesign();
    design.Primaries[0].MaxPower = 2.0;
    design.Primaries[1].WallPlugEfficiency = 0.25;
    design.Primaries[2].Count = 3;
    const std::optional<CalculationRequest> without = FromDesign(design, {}, OutputFormat::Text);
    QVERIFY(without);
    QVERIFY(!without->Limits.has_value());
    design.Lumens = 800.0;
    const std::optional<CalculationRequest> request = FromDesign(design, {}, OutputFormat::Text);
    QVERIFY(request && request->Limits.has_value());
    const std::array<LaserLimits, 3> &limits = *request->Limits;
    QCOMPARE(limits[0].MaxPower, std::optional<double>(2.0));
    QCOMPARE(limits[0].WallPlugEfficiency, std::optional<double>());
    QCOMPARE(limits[1].WallPlugEfficiency, std::optional<double>(0.25));
    QCOMPARE(limits[2].Count, 3);
    QCOMPARE(request->Common.Lumens, std::optional<double>(800.0));
}

void DesignRequestTest::reportOfACalculation()
{
    // A calculation: its figures, of the design asked for.
    const CalculationRequest request = FromLine(u"638 532 445 --lumens 1000"_s);
    const CalculationReport report = ReportCalculation(request);
    QCOMPARE(report.Status, Success);
    QVERIFY(report.Error.isEmpty());
    QVERIFY(report.Result.has_value());
    QCOMPARE(report.Evaluated.Primaries, request.Sources);
    QCOMPARE(report.Evaluated.Lumens, std::optional<double>(1000.0));
    QVERIFY(report.Result->Budget && report.Result->Budget->Powers);
    // The primaries' lumens add up to the flux asked for.
    double lumens = 0.0;
    for (const double each : report.Result->Budget->Powers->Lumens)
        lumens += each;
    // Compared within 1e-9 rather than exactly, because the sum carries floating-point rounding.
    QVERIFY(std::abs(lumens - 1000.0) < 1e-9);

    // Refused before anything is computed: no figures, no output.
    const CalculationReport columns =
        ReportCalculation(FromLine(u"638 532 445 --columns nothing"_s));
    QCOMPARE(columns.Status, UsageFailed);
    QVERIFY(!columns.Result.has_value());
    QVERIFY(columns.Output.empty());
    QVERIFY(columns.Error.startsWith(u"--columns"_s));

    // A failed calculation in a machine format: the row and the error both.
    const CalculationReport failed =
        ReportCalculation(FromLine(u"600 560 499 --white E --lumens 100 --format csv"_s));
    QCOMPARE(failed.Status, CalculationFailed);
    QVERIFY(failed.Result.has_value());
    QVERIFY(!failed.Output.empty());
    // The error starts with the option that could not be met, --lumens, followed by the reason
    // that the white lies outside.
    QVERIFY(failed.Error.startsWith(u"--lumens: the white point lies outside"_s));
}

} // namespace pelmora

// Supplies main with a QCoreApplication, so the test runs without a GUI.
QTEST_GUILESS_MAIN(pelmora::DesignRequestTest)
#include "DesignRequestTest.moc"
