/*
 * Runs the calculator program on laser catalogues and checks its mix mode from the outside. Each
 * test writes a small catalogue to a temporary folder or uses the example one. It runs the program
 * through RunCalc, sometimes under a chosen locale, and reads the CSV, JSON or text output.
 * Expected figures come from arithmetic done here, either Cramer's rule on the lasers' tristimulus
 * values scaled to the first power limit, or the core's OptimumMix on the same catalogue. Near
 * compares them to the six significant digits the program prints. Each _data slot feeds rows to
 * the slot of the same name, and the helpers keep no state between calls.
 */
#include "tests/cli/CalcProgram.h"

#include "calc/Emitters.h"
#include "calc/MixOptimum.h"
#include "calc/Observers.h"
#include "readers/Catalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

using MaxPowers = std::array<double, 3>;

// Built at compile time from the source folder; several tests expect this catalogue to give 15
// rows.
const QString kExample = QStringLiteral(PELMORA_SOURCE_DIR "/docs/lasers-example.csv");

// The columns of a laser's own figures and of the mix's, as numbers.
const QStringList kLaserFigures = {u"power_w"_s, u"lumens"_s, u"lumens_share_pct"_s,
                                   u"electrical_w"_s, u"heat_w"_s};
// The order of both lists matters: agreesWithTheCore pairs them by index with arrays of core
// figures, and identicalPartsShareTheirLoad compares each total between two runs.
const QStringList kTotalFigures = {u"total_lumens"_s,    u"most_lumens"_s,
                                   u"total_optical_w"_s, u"total_electrical_w"_s,
                                   u"total_heat_w"_s,    u"efficacy_lm_per_w"_s};

// A catalogue written to a file of the folder.
QString WriteCatalogue(const QTemporaryDir &folder, const QString &name, const QString &text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // A file that cannot be opened gives an empty path, which the callers pass on to the program
    // as it is.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The file is closed when it goes out of scope at the return, so the program reads the whole
    // text.
    file.write(text.toUtf8());
    return path;
}

// The CSV rows of a run that succeeded, else none.
QList<QHash<QString, QString>> CsvRows(const QStringList &arguments)
{
    // A nonzero exit or any text on standard error gives no rows, so a row-count check fails
    // instead of reading figures. This is why the test of ignored columns, whose run warns on
    // standard error, calls RunCalc itself.
    const CalcRun run = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
    if (run.exitCode != 0 || !run.err.isEmpty())
        return {};
    return CsvRecords(run.out);
}

// Whether a printed figure (six significant digits) is the value.
bool Near(const QString &cell, double value)
{
    bool ok = false;
    const double printed = cell.toDouble(&ok);
    // The tolerance is relative: for 2.0 it is 1e-5, so "2.00000" passes. The tiny floor lets a
    // value of zero pass only when the cell prints as zero. An empty or non-numeric cell sets ok
    // to false and never matches.
    return ok && std::fabs(printed - value) <= 5e-6 * std::max(std::fabs(value), 1e-300);
}

// The lasers of a catalogue as the core sees them under an observer; a laser without a
// limit or an efficiency gets the command line's stand-ins (the implied bound, 1).
std::vector<MixLaser> CoreLasers(const std::vector<CatalogueLaser> &lasers, ObserverId observer,
                                 double lumens)
{
    // Gaussian lines, as the mix runs compared against this pass no --shape.
    EmitterCache cache(observer, LineShape::Gaussian);
    std::vector<MixLaser> out;
    for (const CatalogueLaser &laser : lasers) {
        // The max power starts at 0 and is set below, after the other fields, because
        // ImpliedMaxPower reads the filled-in laser.
        MixLaser mix{cache.Seen(laser.WavelengthNm, laser.FwhmNm),
                     cache.LuminousEfficiency(laser.WavelengthNm, laser.FwhmNm), 0.0,
                     laser.WallPlugEfficiency.value_or(1.0)};
        // A laser without a catalogue limit is bounded by what the target flux implies for it.
        mix.MaxPower = laser.MaxPowerW ? *laser.MaxPowerW : ImpliedMaxPower(mix, lumens);
        out.push_back(mix);
    }
    return out;
}

// The powers of three lasers that mix the white, one watt of luminance in all, by Cramer's
// rule on their tristimulus values: sum P_i T_i = (x / y, 1, z / y).
std::array<double, 3> UniqueMix(const std::array<Tristimulus, 3> &t, double x, double y)
{
    // The white's tristimulus values at Y = 1. For D65 (x 0.313, y 0.329): X = 0.313 / 0.329 ≈
    // 0.951 and Z = 0.358 / 0.329 ≈ 1.088.
    const std::array<double, 3> w = {x / y, 1.0, (1.0 - x - y) / y};
    // A 3×3 determinant by cofactor expansion along the first row.
    const auto det = [](const std::array<std::array<double, 3>, 3> &m) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    // Column j holds laser j's X, Y and Z per watt, so the powers p solve m · p = w.
    std::array<std::array<double, 3>, 3> m{};
    for (std::size_t j = 0; j < 3; ++j) {
        m[0][j] = t[j].X;
        m[1][j] = t[j].Y;
        m[2][j] = t[j].Z;
    }
    // The determinant is zero when the three colours are linearly dependent; the powers then come
    // out infinite or not a number.
    const double d = det(m);
    std::array<double, 3> p{};
    for (std::size_t j = 0; j < 3; ++j) {
        // Cramer's rule: column j is replaced by w, and p_j is that determinant over d. A negative
        // p_j means the white lies outside the lasers' triangle.
        auto mj = m;
        for (std::size_t i = 0; i < 3; ++i)
            mj[i][j] = w[i];
        p[j] = det(mj) / d;
    }
    return p;
}

} // namespace

// A Qt Test object whose private slots are the tests; QTest runs each slot once for every row
// added by its _data slot.
class MixProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void threeLasersGiveTheUniqueMixScaledToTheFirstLimit_data();
    void threeLasersGiveTheUniqueMixScaledToTheFirstLimit();
    void aLaserThatCannotHelpTheWhiteIsLeftDark();
    void aColourMayBeMissing();
    void infeasibleTarget_data();
    void infeasibleTarget();
    void agreesWithTheCore_data();
    void agreesWithTheCore();
    void csvAndJsonAgree();
    void textShowsTheCsvFigures_data();
    void textShowsTheCsvFigures();
    void aLaserWithoutLimitUnderATarget();
    void unknownEfficiencyLeavesTheElectricalWattsOut();
    void whiteOutsideTheLasersHull();
    void badArguments_data();
    void badArguments();
    void manualListsEveryColumn();
    void textNamesTheFunctions_data();
    void textNamesTheFunctions();
    void identicalPartsShareTheirLoad_data();
    void identicalPartsShareTheirLoad();
    void unknownColumnsAreIgnoredAndNamed_data();
    void unknownColumnsAreIgnoredAndNamed();
};

// Three lasers mix the white in one way only: the most lumens is that mix scaled until the
// first laser reaches its max power, whichever it is.
void MixProgramTest::threeLasersGiveTheUniqueMixScaledToTheFirstLimit_data()
{
    QTest::addColumn<MaxPowers>("maxPowers");
    QTest::addColumn<QString>("white");
    // Each named row gives one laser a limit far below the others so that laser binds; in the x,y
    // row the computation below decides which one binds.
    QTest::newRow("red first") << MaxPowers{0.2, 5.0, 5.0} << u"D65"_s;
    QTest::newRow("green first") << MaxPowers{5.0, 0.2, 5.0} << u"D65"_s;
    QTest::newRow("blue first") << MaxPowers{5.0, 5.0, 0.05} << u"D93"_s;
    QTest::newRow("a white as x,y") << MaxPowers{2.0, 1.0, 3.0} << u"0.3,0.35"_s;
}

void MixProgramTest::threeLasersGiveTheUniqueMixScaledToTheFirstLimit()
{
    QFETCH(MaxPowers, maxPowers);
    QFETCH(QString, white);
    QTemporaryDir folder;
    // The same wavelengths and widths go into the catalogue and into the EmitterCache below, in
    // the same order as the CSV rows.
    const std::array<double, 3> wavelengths = {638.0, 520.0, 450.0};
    const std::array<double, 3> widths = {1.0, 2.0, 1.5};
    QString text = u"name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency\n"_s;
    for (std::size_t i = 0; i < 3; ++i) {
        // Lasers L0, L1 and L2, all with wall-plug efficiency 0.3.
        text += u"L%1,%2,%3,%4,0.3\n"_s.arg(i).arg(wavelengths[i]).arg(widths[i]).arg(maxPowers[i]);
    }
    const QString path = WriteCatalogue(folder, u"three.csv"_s, text);
    const QList<QHash<QString, QString>> rows =
        CsvRows({u"--catalogue"_s, path, u"--all"_s, u"--white"_s, white});
    QCOMPARE(rows.size(), 3);

    // The 1931 2° observer, since the run passes no --observer.
    EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
    std::array<Tristimulus, 3> perWatt;
    for (std::size_t i = 0; i < 3; ++i)
        perWatt[i] = cache.Seen(wavelengths[i], widths[i]);
    // The white as the program resolved it, from a name such as D93 or from x,y, so that UniqueMix
    // aims at the same chromaticity.
    const double x = rows[0].value(u"white_x"_s).toDouble();
    const double y = rows[0].value(u"white_y"_s).toDouble();
    const std::array<double, 3> unit = UniqueMix(perWatt, x, y);
    // The scale is the smallest of limit over unit power. If unit were {0.4, 0.3, 0.3} W with
    // limits {0.2, 5, 5}, the ratios would be 0.5, 16.7 and 16.7, so the scale is 0.5 and the red
    // binds.
    double scale = INFINITY;
    std::size_t first = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // Every unit power must be positive, meaning the white lies inside the triangle; otherwise
        // the ratios would not give a limit.
        QVERIFY(unit[i] > 0.0);
        if (maxPowers[i] / unit[i] < scale) {
            scale = maxPowers[i] / unit[i];
            first = i;
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const auto &row = rows[static_cast<qsizetype>(i)];
        // Each power is the scaled unit mix, and only the binding laser reports at_limit yes.
        QVERIFY2(Near(row.value(u"power_w"_s), scale * unit[i]),
                 qPrintable(row.value(u"power_w"_s)));
        QCOMPARE(row.value(u"at_limit"_s), i == first ? u"yes"_s : u"no"_s);
        QCOMPARE(row.value(u"status"_s), u"ok"_s);
    }
}

// The white on the line of the green and the blue lasers: no red can be in its mix, with any
// objective.
void MixProgramTest::aLaserThatCannotHelpTheWhiteIsLeftDark()
{
    // In file order, rows 0 and 2 are the reds and rows 1 and 3 are the green and the blue.
    QTemporaryDir folder;
    const QString path = WriteCatalogue(folder, u"cyan.csv"_s,
                                        u"name,wavelength_nm,fwhm_nm,max_power_w,"
                                        u"wall_plug_efficiency\n"
                                        u"R1,638,1,2,0.3\nG,520,2,2,0.2\nR2,660,1,3,0.4\n"
                                        u"B,450,1.5,2,0.35\n"_s);
    EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
    // 0.7 W of green and 0.3 W of blue: the chromaticity lies on the segment between them, and any
    // red would move the mix off it.
    const Tristimulus cyan = 0.7 * cache.Seen(520.0, 2.0) + 0.3 * cache.Seen(450.0, 1.5);
    const double sum = cyan.X + cyan.Y + cyan.Z;
    // Seventeen significant digits bring each double back unchanged when the program parses it.
    const QString white = u"%1,%2"_s.arg(cyan.X / sum, 0, 'g', 17).arg(cyan.Y / sum, 0, 'g', 17);
    // --lumens 100 is given for every objective because electrical and optical need a target.
    for (const QString &objective : {u"lumens"_s, u"electrical"_s, u"optical"_s}) {
        const QList<QHash<QString, QString>> rows =
            CsvRows({u"--catalogue"_s, path, u"--all"_s, u"--white"_s, white, u"--objective"_s,
                     objective, u"--lumens"_s, u"100"_s});
        QCOMPARE(rows.size(), 4);
        // The dark lasers print exactly "0", not a small residue.
        QCOMPARE(rows[0].value(u"power_w"_s), u"0"_s);
        QCOMPARE(rows[2].value(u"power_w"_s), u"0"_s);
        QCOMPARE(rows[0].value(u"lumens"_s), u"0"_s);
        QVERIFY(rows[1].value(u"power_w"_s).toDouble() > 0.0);
        QVERIFY(rows[3].value(u"power_w"_s).toDouble() > 0.0);
    }
}

// No green laser: a red and two blues (one at 495 nm) still mix D65, in their one way, and
// two lasers alone mix a white on their line.
void MixProgramTest::aColourMayBeMissing()
{
    QTemporaryDir folder;
    // There is no fwhm_nm column; the expected values below use width 0 for every laser.
    const QString path = WriteCatalogue(folder, u"nogreen.csv"_s,
                                        u"name,wavelength_nm,max_power_w\n"
                                        u"R,638,2\nC,495,2\nB,450,2\n"_s);
    // Without --white the target is D65, whose x,y (0.313, 0.329) the expected mix below uses.
    const QList<QHash<QString, QString>> rows = CsvRows({u"--catalogue"_s, path, u"--all"_s});
    QCOMPARE(rows.size(), 3);
    // The 495 nm laser is classed blue in the colour column.
    QCOMPARE(rows[1].value(u"colour"_s), u"blue"_s);
    EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
    const std::array<double, 3> unit = UniqueMix(
        {cache.Seen(638.0, 0.0), cache.Seen(495.0, 0.0), cache.Seen(450.0, 0.0)}, 0.313, 0.329);
    // All limits are 2 W, so the scale is 2 over the largest unit power.
    const double scale = std::min({2.0 / unit[0], 2.0 / unit[1], 2.0 / unit[2]});
    for (qsizetype i = 0; i < 3; ++i) {
        QVERIFY(Near(rows[i].value(u"power_w"_s), scale * unit[static_cast<std::size_t>(i)]));
        QCOMPARE(rows[i].value(u"status"_s), u"ok"_s);
    }

    // 0.5 W of red and 1.5 W at 495 nm give a white on the line between those two lasers, with
    // their powers in the ratio 1 : 3.
    const Tristimulus mix = 0.5 * cache.Seen(638.0, 0.0) + 1.5 * cache.Seen(495.0, 0.0);
    const double sum = mix.X + mix.Y + mix.Z;
    const QString white = u"%1,%2"_s.arg(mix.X / sum, 0, 'g', 17).arg(mix.Y / sum, 0, 'g', 17);
    const QList<QHash<QString, QString>> two =
        CsvRows({u"--catalogue"_s, path, u"--use"_s, u"C,R"_s, u"--white"_s, white});
    QCOMPARE(two.size(), 2);
    // The blue at 495 nm reaches its limit first: 2 W, and the red a third of it.
    QCOMPARE(two[0].value(u"power_w"_s), u"2.00000"_s);
    QCOMPARE(two[0].value(u"at_limit"_s), u"yes"_s);
    QVERIFY(Near(two[1].value(u"power_w"_s), 2.0 / 3.0));
}

// A target beyond the lasers' reach: said as a field, and in text plainly, with the most
// lumens reachable; a target within reach is ok.
void MixProgramTest::infeasibleTarget_data()
{
    QTest::addColumn<QString>("objective");
    QTest::addColumn<QString>("lumens");
    QTest::addColumn<bool>("reached");
    // The flux as one calculation writes it: six significant digits.
    QTest::addColumn<QString>("shown");
    for (const QString &objective : {u"lumens"_s, u"electrical"_s, u"optical"_s}) {
        // 1e6 lm is beyond the example catalogue for every objective, and six-digit printing
        // writes it as "1e+06".
        QTest::addRow("%s, 1e6 lm", qPrintable(objective))
            << objective << u"1e6"_s << false << u"1e+06"_s;
        QTest::addRow("%s, 500 lm", qPrintable(objective))
            << objective << u"500"_s << true << u"500"_s;
    }
    // 1e5 also exceeds the most lumens and prints without an exponent as "100000".
    QTest::addRow("lumens, 100000 lm") << u"lumens"_s << u"1e5"_s << false << u"100000"_s;
    // A reachable target whose printed form rounds to six significant digits.
    QTest::addRow("optical, 1234.5678 lm")
        << u"optical"_s << u"1234.5678"_s << true << u"1234.57"_s;
}

void MixProgramTest::infeasibleTarget()
{
    QFETCH(QString, objective);
    QFETCH(QString, lumens);
    QFETCH(bool, reached);
    QFETCH(QString, shown);
    const QStringList arguments = {u"--catalogue"_s, kExample,      u"--all"_s, u"--objective"_s,
                                   objective,        u"--lumens"_s, lumens};
    // The example catalogue holds 15 lasers.
    const QList<QHash<QString, QString>> rows = CsvRows(arguments);
    QCOMPARE(rows.size(), 15);
    // A run with no target and the default objective gives the mix of the most lumens. Its
    // total_lumens must be the most_lumens of every run with a target.
    const QList<QHash<QString, QString>> most = CsvRows({u"--catalogue"_s, kExample, u"--all"_s});
    QCOMPARE(most.size(), 15);
    const QString mostLumens = most[0].value(u"total_lumens"_s);
    for (const auto &row : rows) {
        QCOMPARE(row.value(u"status"_s), reached ? u"ok"_s : u"infeasible"_s);
        QCOMPARE(row.value(u"most_lumens"_s), mostLumens);
        QCOMPARE(row.value(u"target_lumens"_s).toDouble(), lumens.toDouble());
    }
    // With the lumens objective, a reachable target does not change the powers either.
    if (!reached || objective == u"lumens"_s) {
        // The mix of the most lumens, whatever the objective.
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].value(u"power_w"_s), most[i].value(u"power_w"_s));
    } else {
        // With the electrical or optical objective, a reachable target is met exactly by the mix's
        // total flux.
        QVERIFY(Near(rows[0].value(u"total_lumens"_s), lumens.toDouble()));
    }
    const CalcRun text = RunCalc(arguments);
    QCOMPARE(text.exitCode, 0);
    // mostLumens is inserted as the CSV printed it, so the text must use the same six-digit form.
    const QString said =
        reached ? u"The target of %1 lm is reachable at this white."_s.arg(shown)
                : u"The target of %1 lm cannot be reached at this white: at most %2 lm, which "
                  u"the mix above gives."_s.arg(shown, mostLumens);
    QVERIFY2(Unwrapped(text.out).contains(said), text.out.constData());
}

// Every figure of every laser and of the mix against the core's optimum computed here from
// the same catalogue, for each objective, several whites and observers.
void MixProgramTest::agreesWithTheCore_data()
{
    // 3 objectives × 3 whites × 2 observers give 18 rows.
    QTest::addColumn<QString>("objective");
    QTest::addColumn<QString>("white");
    QTest::addColumn<QString>("observer");
    for (const QString &objective : {u"lumens"_s, u"electrical"_s, u"optical"_s}) {
        for (const QString &white : {u"D65"_s, u"DCI"_s, u"0.28,0.31"_s}) {
            for (const QString &observer : {u"1931-2"_s, u"2015-10"_s}) {
                QTest::addRow("%s %s %s", qPrintable(objective), qPrintable(white),
                              qPrintable(observer))
                    << objective << white << observer;
            }
        }
    }
}

void MixProgramTest::agreesWithTheCore()
{
    QFETCH(QString, objective);
    QFETCH(QString, white);
    QFETCH(QString, observer);
    // The same flux as the --lumens argument; it also sets the implied bounds in CoreLasers.
    const double target = 1500.0;
    const QList<QHash<QString, QString>> rows =
        CsvRows({u"--catalogue"_s, kExample, u"--all"_s, u"--objective"_s, objective, u"--lumens"_s,
                 u"1500"_s, u"--white"_s, white, u"--observer"_s, observer});
    QCOMPARE(rows.size(), 15);

    const CatalogueReading catalogue = ReadCatalogue(kExample.toStdString());
    QVERIFY(catalogue.Ok());
    // Both observer names used in the rows are known, so the dereference finds an observer.
    const ObserverId id = ObserverNamed(observer.toStdString())->Id;
    const std::vector<MixLaser> lasers = CoreLasers(catalogue.Lasers, id, target);
    const MixObjective kind = objective == u"lumens"_s       ? MixObjective::MostLumens
                              : objective == u"electrical"_s ? MixObjective::FewestElectricalWatts
                                                             : MixObjective::FewestOpticalWatts;
    // The white as the chosen observer sees what it names: D65's daylight, DCI and x,y as
    // chromaticities in its diagram.
    const ChromaticityXY given = {rows[0].value(u"white_x"_s).toDouble(),
                                  rows[0].value(u"white_y"_s).toDouble()};
    const MixTarget mixTarget{
        WhiteUnder(ObserverOf(id), given,
                   white == u"D65"_s ? WhiteSpectrum::Daylight : WhiteSpectrum::Chromaticity),
        kind, target};
    const MixOptimum mix = OptimumMix(lasers, mixTarget);
    // 1500 lm lies within reach of the example catalogue for every row here.
    QVERIFY(mix.Feasible);
    for (std::size_t i = 0; i < lasers.size(); ++i) {
        const auto &row = rows[static_cast<qsizetype>(i)];
        QCOMPARE(row.value(u"laser"_s), QString::fromStdString(catalogue.Lasers[i].Name));
        const MixLaserShare share = ShareOf(lasers[i], mix.Powers[i]);
        // In the order of kLaserFigures; the share is a percentage of the mix's total lumens.
        const std::array<double, 5> expected = {mix.Powers[i], share.Lumens,
                                                100.0 * share.Lumens / mix.Lumens,
                                                share.ElectricalWatts, share.Heat};
        for (qsizetype k = 0; k < kLaserFigures.size(); ++k) {
            const QString cell = row.value(kLaserFigures[k]);
            QVERIFY2(
                Near(cell, expected[static_cast<std::size_t>(k)]),
                qPrintable(u"%1 of %2: %3"_s.arg(kLaserFigures[k], row.value(u"laser"_s), cell)));
        }
        QCOMPARE(row.value(u"at_limit"_s), mix.AtMax[i] ? u"yes"_s : u"no"_s);
    }
    // In the order of kTotalFigures; the heat is the electrical watts less the optical watts.
    const std::array<double, 6> totals = {mix.Lumens,
                                          mix.MostLumens,
                                          mix.OpticalWatts,
                                          mix.ElectricalWatts,
                                          mix.ElectricalWatts - mix.OpticalWatts,
                                          mix.Efficacy};
    for (qsizetype k = 0; k < kTotalFigures.size(); ++k) {
        // The mix's totals are repeated on every CSV row, so the first row is enough.
        QVERIFY2(Near(rows[0].value(kTotalFigures[k]), totals[static_cast<std::size_t>(k)]),
                 qPrintable(kTotalFigures[k] + u' ' + rows[0].value(kTotalFigures[k])));
    }
}

// The same run as CSV (read by an RFC 4180 reader) and as JSON (read by Qt's): the same
// rows, names and values, an empty cell as null.
void MixProgramTest::csvAndJsonAgree()
{
    // The doubled quotes in a name exercise CSV and JSON quoting. The space after the first comma
    // is dropped, since the second row reads back the name without it.
    const QStringList arguments = {
        u"--catalogue"_s, kExample,
        u"--use"_s,       u"Mirell \"Jade\" G530, Corvel R638,Mirell B445"_s,
        u"--lumens"_s,    u"800"_s,
        u"--objective"_s, u"optical"_s};
    const CalcRun csv = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
    const CalcRun json = RunCalc(arguments + QStringList{u"--format"_s, u"json"_s});
    QCOMPARE(csv.exitCode, 0);
    QCOMPARE(json.exitCode, 0);
    const QList<QHash<QString, QString>> rows = CsvRecords(csv.out);
    // One object a laser, a line each, then the mix's: together a CSV row's cells.
    QJsonArray array = JsonLines(json.out);
    QCOMPARE(rows.size(), 3);
    // One more JSON object than CSV rows: the mix's.
    QCOMPARE(array.size(), rows.size() + 1);
    const QJsonObject whole = array.last().toObject();
    array.removeLast();
    QVERIFY(!whole.contains(u"laser"_s));
    QVERIFY(whole.contains(u"total_lumens"_s));
    // Each laser's object gets the mix's fields merged in, so it can match a full CSV row; a laser
    // object must not carry totals itself.
    for (qsizetype r = 0; r < array.size(); ++r) {
        QJsonObject object = array[r].toObject();
        QVERIFY(!object.contains(u"total_lumens"_s));
        for (auto it = whole.begin(); it != whole.end(); ++it)
            object.insert(it.key(), it.value());
        array[r] = object;
    }
    QCOMPARE(rows[0].value(u"laser"_s), u"Mirell \"Jade\" G530"_s);
    QCOMPARE(rows[1].value(u"laser"_s), u"Corvel R638"_s);
    const QStringList header = CsvHeader(csv.out);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QJsonObject object = array[r].toObject();
        // An equal number of keys and columns means neither side has a field the other lacks.
        QCOMPARE(object.keys().size(), header.size());
        for (const QString &name : header) {
            const QString cell = rows[r].value(name);
            const QJsonValue value = object.value(name);
            // An empty cell must be JSON null; numbers are compared as doubles, and anything else,
            // such as colour or at_limit, as strings.
            if (cell.isEmpty())
                QVERIFY2(value.isNull(), qPrintable(name));
            else if (value.isDouble())
                QCOMPARE(value.toDouble(), cell.toDouble());
            else
                QCOMPARE(value.toString(), cell);
        }
    }
    // power_w is a JSON number, not a string, and the target keeps its exact value of 800.
    QCOMPARE(array[0].toObject().value(u"power_w"_s).type(), QJsonValue::Double);
    QVERIFY(array[0].toObject().value(u"target_lumens"_s).toDouble() == 800.0);
}

// The text's table holds each laser's CSV figures, on the line of its name, with the regional
// decimal separator, each number ending under its column's name; its totals are the CSV's.
void MixProgramTest::textShowsTheCsvFigures_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("white");
    // The white is printed with six decimals; the German locale uses a decimal comma and separates
    // x from y with a semicolon.
    QTest::newRow("C") << u"C.UTF-8"_s << u"."_s << u"(x 0.283000, y 0.297000)"_s;
    QTest::newRow("German") << u"de_DE.UTF-8"_s << u","_s << u"(x 0,283000; y 0,297000)"_s;
}

void MixProgramTest::textShowsTheCsvFigures()
{
    QFETCH(QString, locale);
    QFETCH(QString, decimal);
    QFETCH(QString, white);
    const QStringList arguments = {u"--catalogue"_s, kExample, u"--all"_s, u"--white"_s, u"D93"_s};
    const QList<QHash<QString, QString>> rows = CsvRows(arguments);
    QCOMPARE(rows.size(), 15);
    // The laser's columns picked, so that each row is one line.
    const QStringList columns = {u"laser"_s,
                                 u"colour"_s,
                                 u"wavelength_nm"_s,
                                 u"fwhm_nm"_s,
                                 u"max_power_w"_s,
                                 u"count"_s,
                                 u"wall_plug_efficiency"_s,
                                 u"power_w"_s,
                                 u"lumens"_s,
                                 u"lumens_share_pct"_s,
                                 u"electrical_w"_s,
                                 u"heat_w"_s,
                                 u"at_limit"_s,
                                 u"units_lit"_s,
                                 u"split_evenly"_s};
    // LC_ALL in the child's environment selects the locale, and --columns restricts the table to
    // the columns listed above.
    const CalcRun text = RunCalc(arguments + QStringList{u"--columns"_s, columns.join(u',')},
                                 {u"LC_ALL="_s + locale});
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = text.OutLines();
    // Fifteen laser lines plus the heading and the surrounding text.
    QVERIFY(lines.size() > 17);
    QVERIFY2(
        Unwrapped(text.out).contains(u"at the white point D93 "_s + white + u", observer 1931-2"_s),
        text.out.constData());
    // The table's heading begins with "Laser " and directly follows a line beginning "Numbers from
    // the ".
    const auto heading = std::find_if(lines.begin(), lines.end(),
                                      [](const QString &l) { return l.startsWith(u"Laser "_s); });
    QVERIFY(heading != lines.end());
    QVERIFY2((heading - 1)->startsWith(u"Numbers from the "_s), qPrintable(*(heading - 1)));
    const QString &header = *heading;
    // Right-aligned under its heading, whose last word is the unit.
    const qsizetype powerEnd = header.indexOf(u" Power W"_s) + 8;
    QVERIFY(powerEnd > 8);
    // The lambda takes its own copy of the number, so the CSV value stays unchanged.
    const auto local = [&](QString number) { return number.replace(u'.', decimal); };
    for (const auto &row : rows) {
        const QString name = row.value(u"laser"_s);
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString &l) {
            // Requiring two spaces after the name keeps a name that begins another name from
            // matching that other laser's line.
            return l.startsWith(name + u"  "_s);
        });
        QVERIFY2(line != lines.end(), qPrintable(name));
        // The name is cut off first because it may contain spaces; the other picked columns hold
        // no spaces, so splitting on spaces yields one cell per column.
        QStringList cells = line->mid(name.size()).split(u' ', Qt::SkipEmptyParts);
        QStringList expected;
        for (const QString &column :
             {u"colour"_s, u"wavelength_nm"_s, u"fwhm_nm"_s, u"max_power_w"_s, u"count"_s,
              u"wall_plug_efficiency"_s, u"power_w"_s, u"lumens"_s, u"lumens_share_pct"_s,
              u"electrical_w"_s, u"heat_w"_s, u"at_limit"_s, u"units_lit"_s, u"split_evenly"_s})
            expected << local(row.value(column));
        // The same cells in the same order as the CSV, differing only in the decimal separator.
        QCOMPARE(cells, expected);
        const QString power = local(row.value(u"power_w"_s));
        // The power is right-aligned: it ends at powerEnd, followed by a space. For example,
        // "0.123456" with powerEnd 48 means characters 40 to 48 must read "0.123456 ".
        QCOMPARE(line->mid(powerEnd - power.size(), power.size() + 1), power + u' ');
    }
    const QString all = QString::fromUtf8(text.out);
    for (const auto &[label, column, unit] :
         {std::tuple{u"Lumens"_s, u"total_lumens"_s, u" lm"_s},
          std::tuple{u"Efficacy"_s, u"efficacy_lm_per_w"_s, u" lm/W"_s},
          std::tuple{u"Heat"_s, u"total_heat_w"_s, u" W"_s},
          std::tuple{u"Most lumens"_s, u"most_lumens"_s, u" lm"_s}}) {
        // Each total sits on its own line: its label padded to 22 characters, then the value and
        // its unit.
        const QString expected =
            u'\n' + label.leftJustified(22) + local(rows[0].value(column)) + unit + u'\n';
        QVERIFY2(all.contains(expected), qPrintable(expected));
    }
}

// A laser without max_power_w under a target: bounded by what the target implies, which is
// the same optimum as any larger limit; it is never at a limit, and the most lumens is not
// known while the target is reached.
void MixProgramTest::aLaserWithoutLimitUnderATarget()
{
    QTemporaryDir folder;
    const QString head = u"name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency\n"
                         u"R,638,1,2,0.3\nB,450,1.5,3,0.35\nG,520,2,1,0.2\n"_s;
    // The two catalogues differ only in G2's limit: empty in one, 500 W in the other.
    const QString open = WriteCatalogue(folder, u"open.csv"_s, head + u"G2,532,0.1,,0.9\n"_s);
    const QString wide = WriteCatalogue(folder, u"wide.csv"_s, head + u"G2,532,0.1,500,0.9\n"_s);
    // The lumens objective is left out because it needs a limit for every lit laser.
    for (const QString &objective : {u"electrical"_s, u"optical"_s}) {
        const QStringList rest = {u"--all"_s, u"--objective"_s, objective, u"--lumens"_s, u"600"_s};
        const QList<QHash<QString, QString>> unlimited =
            CsvRows(QStringList{u"--catalogue"_s, open} + rest);
        const QList<QHash<QString, QString>> limited =
            CsvRows(QStringList{u"--catalogue"_s, wide} + rest);
        QCOMPARE(unlimited.size(), 4);
        QCOMPARE(limited.size(), 4);
        for (qsizetype i = 0; i < 4; ++i) {
            // The implied bound does not bind, so the powers are those under a 500 W limit.
            QVERIFY(
                Near(unlimited[i].value(u"power_w"_s), limited[i].value(u"power_w"_s).toDouble()));
        }
        QVERIFY(unlimited[3].value(u"power_w"_s).toDouble() > 0.0);
        // G2 has no limit, so both at_limit and max_power_w are empty cells.
        QCOMPARE(unlimited[3].value(u"at_limit"_s), QString());
        QCOMPARE(unlimited[3].value(u"max_power_w"_s), QString());
        // The most lumens is unknown while one laser has no limit, so its cell is empty.
        QCOMPARE(unlimited[0].value(u"most_lumens"_s), QString());
        QCOMPARE(unlimited[0].value(u"status"_s), u"ok"_s);
    }
}

// A lit laser without a wall-plug efficiency: its electrical watts and heat, and the totals
// of both, are not known, and the text says so; a dark one changes nothing.
void MixProgramTest::unknownEfficiencyLeavesTheElectricalWattsOut()
{
    QTemporaryDir folder;
    // R's wall_plug_efficiency cell is empty, and there is no fwhm_nm column.
    const QString path = WriteCatalogue(folder, u"part.csv"_s,
                                        u"name,wavelength_nm,max_power_w,wall_plug_efficiency\n"
                                        u"R,638,2,\nG,520,2,0.2\nB,450,2,0.35\n"_s);
    const QStringList arguments = {u"--catalogue"_s, path, u"--all"_s};
    const QList<QHash<QString, QString>> rows = CsvRows(arguments);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].value(u"electrical_w"_s), QString());
    QCOMPARE(rows[0].value(u"heat_w"_s), QString());
    QVERIFY(rows[1].value(u"electrical_w"_s).toDouble() > 0.0);
    QCOMPARE(rows[0].value(u"total_electrical_w"_s), QString());
    QCOMPARE(rows[0].value(u"total_heat_w"_s), QString());
    const CalcRun text = RunCalc(arguments);
    // The label "Electrical power" is padded to 22 characters, like the totals checked in
    // textShowsTheCsvFigures.
    QVERIFY(text.out.contains("Electrical power      not known: a lit laser has no "
                              "wall_plug_efficiency\n"));
    // The white on the line of the green and the blue: the red, without efficiency, is dark.
    EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
    // Width 0, since the catalogue gives no fwhm_nm.
    const Tristimulus cyan = 0.6 * cache.Seen(520.0, 0.0) + 0.4 * cache.Seen(450.0, 0.0);
    const double sum = cyan.X + cyan.Y + cyan.Z;
    const QString white = u"%1,%2"_s.arg(cyan.X / sum, 0, 'g', 17).arg(cyan.Y / sum, 0, 'g', 17);
    const QList<QHash<QString, QString>> dark =
        CsvRows({u"--catalogue"_s, path, u"--all"_s, u"--white"_s, white});
    QCOMPARE(dark.size(), 3);
    // The dark red's missing efficiency does not matter: the total electrical watts is the green's
    // plus the blue's.
    QCOMPARE(dark[0].value(u"power_w"_s), u"0"_s);
    QCOMPARE(dark[0].value(u"electrical_w"_s), QString());
    QVERIFY(Near(dark[0].value(u"total_electrical_w"_s),
                 dark[1].value(u"electrical_w"_s).toDouble() +
                     dark[2].value(u"electrical_w"_s).toDouble()));
}

// No mix of the lasers gives the white: a calculation error naming it, nothing written.
void MixProgramTest::whiteOutsideTheLasersHull()
{
    for (const QString &format : {u"text"_s, u"csv"_s, u"json"_s}) {
        // A red and a green alone mix only whites on the line between them, and D65 is not on it.
        const CalcRun run = RunCalc({u"--catalogue"_s, kExample, u"--use"_s,
                                     u"Corvel R638,Aldery G525"_s, u"--format"_s, format});
        // A calculation error exits with 1, while argument and catalogue errors exit with 2 in
        // badArguments.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QString::fromUtf8(run.err),
                 u"pelmora-calc: the white point D65 (x 0.313000, y 0.329000) lies outside the "
                 u"lasers' hull: no powers of them mix it\n"_s);
    }
}

// Every bad argument or catalogue: exit 2, one line naming it, nothing on standard output.
void MixProgramTest::badArguments_data()
{
    // Each argument line is split on spaces, so no argument here can contain one. The CATALOGUE
    // and FOLDER placeholders are replaced by real paths in badArguments.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("message");
    const QString fine = u"name,wavelength_nm,max_power_w,wall_plug_efficiency\n"
                         u"R,638,2,0.3\nG,520,2,0.2\nB,450,2,0.35\n"_s;
    const auto row = [&](const char *tag, const QString &line, const QString &catalogue,
                         const QString &message) {
        QTest::newRow(tag) << line.split(u' ', Qt::SkipEmptyParts) << catalogue << message;
    };
    // The shared tail of the --use messages about names.
    const QString which = u"NAME,NAME,... as in the catalogue's name column"_s;
    row("no catalogue file", u"--catalogue FOLDER/none.csv --all"_s, QString(),
        u"FOLDER/none.csv: cannot read the file: No such file or directory"_s);
    row("a bad line", u"--catalogue CATALOGUE --all"_s, u"name,wavelength_nm\nR,638\nG,5x0\n"_s,
        u"CATALOGUE:3: wavelength_nm '5x0': not a number (C-locale: a full stop as decimal "
        u"point, no group separators)"_s);
    // Without --all or --use the catalogue is ranked, which takes no objective.
    row("an objective without lasers chosen", u"--catalogue CATALOGUE --objective optical"_s, fine,
        u"--objective: only with --all or --use; accepted: --catalogue FILE --all or --use NAMES "
        u"--objective lumens|electrical|optical"_s);
    row("a ranking key with lasers chosen", u"--catalogue CATALOGUE --all --rank locus"_s, fine,
        u"--rank: not with --all or --use; accepted: --all or --use, --objective, --white, "
        u"--lumens, --observer, --shape, --format"_s);
    row("a budget's maxima with lasers chosen",
        u"--catalogue CATALOGUE --use R,G,B --max-power 1,1,1"_s, fine,
        u"--max-power: not with --all or --use; accepted: --all or --use, --objective, --white, "
        u"--lumens, --observer, --shape, --format"_s);
    row("--all without a catalogue", u"--all"_s, fine,
        u"--all: only with --catalogue; accepted: --catalogue FILE --all or --use NAMES"_s);
    row("--objective without a catalogue", u"635 532 457 --objective optical"_s, fine,
        u"--objective: only with --catalogue; accepted: --catalogue FILE --all or --use NAMES"_s);
    row("--all and --use", u"--catalogue CATALOGUE --all --use R"_s, fine,
        u"--use: not with --all; accepted: --all or --use "_s + which);
    row("a name not in the file", u"--catalogue CATALOGUE --use R,Q,B"_s, fine,
        u"--use 'Q': not in CATALOGUE; accepted: the names of its name column, joined by "
        u"commas"_s);
    row("a name twice", u"--catalogue CATALOGUE --use R,G,R"_s, fine,
        u"--use 'R,G,R': 'R' named twice; accepted: each name once"_s);
    row("an empty list", u"--catalogue CATALOGUE --use ,"_s, fine,
        u"--use ',': an empty name; accepted: "_s + which);
    row("an empty name", u"--catalogue CATALOGUE --use R,,B"_s, fine,
        u"--use 'R,,B': an empty name; accepted: "_s + which);
    row("an unknown objective", u"--catalogue CATALOGUE --all --objective heat"_s, fine,
        u"--objective 'heat': unknown objective; accepted: lumens, electrical or optical"_s);
    row("electrical without --lumens", u"--catalogue CATALOGUE --all --objective electrical"_s,
        fine,
        u"--objective 'electrical': needs --lumens; accepted: --lumens L with --objective "
        u"electrical or optical"_s);
    row("wavelengths beside a catalogue", u"--catalogue CATALOGUE --all 635 532 457"_s, fine,
        u"extra argument '635'; accepted: no wavelengths with --catalogue (see --help)"_s);
    row("a sweep", u"--catalogue CATALOGUE --all --sweep"_s, fine,
        u"--sweep: not with --catalogue; accepted: --all or --use, --objective, --white, "
        u"--lumens, --observer, --shape, --format"_s);
    row("a white of all", u"--catalogue CATALOGUE --all --white all"_s, fine,
        u"--white 'all': needs --sweep; accepted: D65, D93, D55, D73, D85, D50, DCI, E, or x,y "
        u"inside the spectral locus (x > 0, y > 0, x + y < 1)"_s);
    row("no limit for the most lumens", u"--catalogue CATALOGUE --all"_s,
        u"name,wavelength_nm,max_power_w\nR,638,2\nG,520,\nB,450,2\n"_s,
        u"CATALOGUE:3: 'G' has no max_power_w: its power would have no limit; accepted: a "
        u"max_power_w for every laser lit, or --objective electrical or optical with "
        u"--lumens"_s);
    // The message names G's line in the file, whatever the order given to --use.
    row("no efficiency for the fewest electrical watts",
        u"--catalogue CATALOGUE --use B,R,G --objective electrical --lumens 10"_s,
        u"name,wavelength_nm,max_power_w,wall_plug_efficiency\nR,638,2,0.3\nG,520,2,\n"
        u"B,450,2,0.3\n"_s,
        u"CATALOGUE:3: 'G' has no wall_plug_efficiency, which --objective electrical needs; "
        u"accepted: a wall_plug_efficiency for every laser lit, or --objective lumens or "
        u"optical"_s);
    row("a laser outside the observer", u"--catalogue CATALOGUE --all --observer 2015-2"_s,
        u"name,wavelength_nm,max_power_w\nR,638,2\nG,520,2\nB,385,2\n"_s,
        u"CATALOGUE:4: 'B' at 385 nm: outside the CIE 2015 2° observer's functions; accepted: "
        u"with --observer 2015-2, wavelengths from 390 to 830 nm"_s);
}

void MixProgramTest::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, catalogue);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The file is written even for the missing-file row, whose arguments name another file.
    const QString path = WriteCatalogue(folder, u"lasers.csv"_s, catalogue);
    for (QString &argument : arguments) {
        argument.replace(u"CATALOGUE"_s, path);
        argument.replace(u"FOLDER"_s, folder.path());
    }
    message.replace(u"CATALOGUE"_s, path);
    message.replace(u"FOLDER"_s, folder.path());
    const CalcRun run = RunCalc(arguments);
    // Standard error is compared before the exit code, so a failing row shows the program's
    // message first.
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.err), u"pelmora-calc: "_s + message + u'\n');
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
}

// The manual lists every column of the mix.
void MixProgramTest::manualListsEveryColumn()
{
    // The manual page in the source folder, in roff.
    QFile manual(QStringLiteral(PELMORA_SOURCE_DIR "/cli/pelmora-calc.1"));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(manual.readAll());
    const QStringList arguments = {u"--catalogue"_s, kExample, u"--all"_s};
    const QStringList names =
        CsvHeader(RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s}).out);
    QVERIFY(names.contains(u"efficacy_lm_per_w"_s));
    for (const QString &name : names)
        QVERIFY2(page.contains(u".TP\n.B "_s + name + u'\n'), qPrintable(name));
    // Each with its unit: ColumnsTest checks them against the column table.
}

void MixProgramTest::textNamesTheFunctions_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("settings");
    // Each row pairs a locale with observer and line-shape settings passed both to a single
    // calculation and to the mix.
    QTest::newRow("default") << u"C.UTF-8"_s << QStringList();
    QTest::newRow("2015-10, Lorentzian")
        << u"C.UTF-8"_s
        << QStringList{u"--observer"_s, u"2015-10"_s, u"--shape"_s, u"lorentzian"_s};
    QTest::newRow("1964-10, Chinese")
        << u"zh_CN.UTF-8"_s << QStringList{u"--observer"_s, u"1964-10"_s};
}

// The lasers lit together are always the functions': the line under the heading is the one a
// single calculation of lasers with widths prints for the same observer and shape, in the
// same language.
void MixProgramTest::textNamesTheFunctions()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, settings);
    const QStringList environment = {u"LC_ALL="_s + locale};
    // A single calculation of three lasers with widths, under the same settings and locale as the
    // mix.
    const CalcRun single =
        RunCalc(QStringList{u"638/1"_s, u"520/2"_s, u"450/1.5"_s} + settings, environment);
    QCOMPARE(single.exitCode, 0);
    const QStringList singleLines = single.OutLines();
    // The line that names the observer's functions, told apart from data rows by having no "0.".
    const auto functions =
        std::find_if(singleLines.begin(), singleLines.end(), [](const QString &l) {
            // The sentence, not a row of CIE 1931 chromaticities.
            return (l.contains(u"CIE 19"_s) || l.contains(u"CIE 20"_s)) && !l.contains(u"0."_s);
        });
    QVERIFY(functions != singleLines.end());
    const CalcRun mix =
        RunCalc(QStringList{u"--catalogue"_s, kExample, u"--all"_s} + settings, environment);
    QCOMPARE(mix.exitCode, 0);
    // The heading's paragraph, then that line.
    const QStringList paragraphs = QString::fromUtf8(mix.out).split(u"\n\n"_s);
    QVERIFY(paragraphs.size() > 2);
    QCOMPARE(paragraphs[0].split(u'\n').last(), *functions);
    // Under another observer the heading says which white the powers are balanced to: D65's
    // daylight as that observer sees it.
    const qsizetype at = settings.indexOf(u"--observer"_s);
    // Only in the C locale, since the pattern is English, and only when an observer is named.
    if (locale == u"C.UTF-8"_s && at >= 0) {
        const Observer &observer = *ObserverNamed(settings[at + 1].toStdString());
        // D65's x,y moved to the named observer's diagram through the daylight spectrum.
        const ChromaticityXY aimed = WhiteUnder(observer, {0.313, 0.329}, WhiteSpectrum::Daylight);
        const QRegularExpression balanced(u"Balanced to x ([0-9.]+), y ([0-9.]+) in the "_s +
                                          QString::fromUtf8(observer.Title) + u" diagram"_s);
        const QRegularExpressionMatch match =
            balanced.match(QString(paragraphs[0]).replace(u'\n', u' '));
        QVERIFY2(match.hasMatch(), qPrintable(paragraphs[0]));
        // Within 5e-7, since the program prints six decimals.
        QVERIFY(std::abs(match.captured(1).toDouble() - aimed.X) < 5e-7);
        QVERIFY(std::abs(match.captured(2).toDouble() - aimed.Y) < 5e-7);
    }
    // The window's table's sentence is never the mix's.
    const CalcRun table = RunCalc({u"638"_s, u"520"_s, u"450"_s}, environment);
    QCOMPARE(table.exitCode, 0);
    QVERIFY(!table.out.contains(functions->toUtf8()));
}

// One row for each objective; each runs the twin and merged catalogues under it.
void MixProgramTest::identicalPartsShareTheirLoad_data()
{
    QTest::addColumn<QString>("objective");
    QTest::newRow("lumens") << u"lumens"_s;
    QTest::newRow("electrical") << u"electrical"_s;
    QTest::newRow("optical") << u"optical"_s;
}

// Two identical greens lit together give the mix of one green of two units: the same totals,
// their power split evenly and flagged in CSV and JSON and said in the text; each laser's
// units lit are its power over one unit's max power, rounded up.
void MixProgramTest::identicalPartsShareTheirLoad()
{
    QFETCH(QString, objective);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The count column gives the number of identical units a catalogue line stands for.
    const QString header = u"name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency,count\n"_s;
    // G1 and G2 are identical greens; G1's count cell is empty and G2's is 1. The merged file has
    // one G with count 2.
    const QString twins = WriteCatalogue(
        folder, u"twins.csv"_s,
        header + u"R,638,1,0.5,0.3,3\nG1,520,2,1,0.2,\nB,450,1.5,4,0.35,1\nG2,520,2,1,0.2,1\n"_s);
    const QString merged =
        WriteCatalogue(folder, u"merged.csv"_s,
                       header + u"R,638,1,0.5,0.3,3\nG,520,2,1,0.2,2\nB,450,1.5,4,0.35,1\n"_s);
    const QStringList options = {u"--all"_s, u"--objective"_s, objective, u"--lumens"_s, u"40"_s};
    const auto twinRows = CsvRows(QStringList{u"--catalogue"_s, twins} + options);
    const auto mergedRows = CsvRows(QStringList{u"--catalogue"_s, merged} + options);
    QCOMPARE(twinRows.size(), 4);
    QCOMPARE(mergedRows.size(), 3);
    // Splitting one two-unit green into two lines changes none of the totals.
    for (const QString &total : kTotalFigures)
        QCOMPARE(twinRows[0].value(total), mergedRows[0].value(total));
    const double g1 = twinRows[1].value(u"power_w"_s).toDouble();
    QVERIFY(g1 > 0.0);
    // The twins carry the same power, each half of the merged green's.
    QCOMPARE(twinRows[1].value(u"power_w"_s), twinRows[3].value(u"power_w"_s));
    QVERIFY(
        Near(twinRows[1].value(u"power_w"_s), mergedRows[1].value(u"power_w"_s).toDouble() / 2));
    // In row order R, G1, B and G2, only the twin greens are flagged.
    const QStringList split = {u"no"_s, u"yes"_s, u"no"_s, u"yes"_s};
    for (qsizetype i = 0; i < twinRows.size(); ++i) {
        QCOMPARE(twinRows[i].value(u"split_evenly"_s), split[i]);
        const double power = twinRows[i].value(u"power_w"_s).toDouble();
        const double unit = twinRows[i].value(u"max_power_w"_s).toDouble();
        // The small shrink keeps a power sitting exactly on k units from counting k + 1 through
        // rounding. For example, R at 1.0 W with a 0.5 W unit gives 2 × (1 − 1e-5) = 1.99998, so 2
        // units.
        QCOMPARE(twinRows[i].value(u"units_lit"_s).toLongLong(),
                 static_cast<qlonglong>(std::ceil(power / unit * (1.0 - 1e-5))));
    }
    // The count column echoes the file, and G1's empty count shows as 1.
    QCOMPARE(twinRows[0].value(u"count"_s), u"3"_s);
    QCOMPARE(twinRows[1].value(u"count"_s), u"1"_s);
    QCOMPARE(mergedRows[1].value(u"count"_s), u"2"_s);
    for (const auto &row : mergedRows)
        QCOMPARE(row.value(u"split_evenly"_s), u"no"_s);

    const CalcRun json =
        RunCalc(QStringList{u"--catalogue"_s, twins, u"--format"_s, u"json"_s} + options);
    QCOMPARE(json.exitCode, 0);
    const QJsonArray lines = JsonLines(json.out);
    // Four laser objects and the mix's.
    QCOMPARE(lines.size(), 5);
    for (qsizetype i = 0; i < 4; ++i)
        QCOMPARE(lines[i].toObject().value(u"split_evenly"_s).toString(), split[i]);

    const CalcRun text = RunCalc(QStringList{u"--catalogue"_s, twins} + options);
    QCOMPARE(text.exitCode, 0);
    QVERIFY(text.out.contains("\nIdentical parts G1, G2 share their load evenly, each unit the "
                              "same: any split between them gives the same optimum.\n"));
    const CalcRun one = RunCalc(QStringList{u"--catalogue"_s, merged} + options);
    // A single green of two units gets no such sentence.
    QVERIFY(!one.out.contains("Identical parts"));
}

void MixProgramTest::unknownColumnsAreIgnoredAndNamed_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("line");
    // %1 is the path of the sheet.
    QTest::newRow("English") << u"C.UTF-8"_s << u"%1: ignoring columns part_no, Price, notes"_s;
    QTest::newRow("Chinese") << u"zh_CN.UTF-8"_s << u"%1：忽略列 part_no, Price, notes"_s;
}

// A vendor's sheet: its other columns are read past, named once on standard error, and the
// mix is the one of the lasers' own columns alone.
void MixProgramTest::unknownColumnsAreIgnoredAndNamed()
{
    QFETCH(QString, locale);
    QFETCH(QString, line);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The unknown columns include a quoted cell with a comma and doubled quotes, an empty cell,
    // and cells that are not numbers; none of them may stop the run.
    const QString sheet =
        WriteCatalogue(folder, u"sheet.csv"_s,
                       u"part_no,name,Price,wavelength_nm,notes,max_power_w,price\n"
                       "X-1,R,12.50,638,\"red, \"\"bright\"\"\",2,1e999\n"
                       "X-2,G,9,520,,1.5,\n"
                       "X-3,B,7,450,blue,3,abc\n"_s);
    const QString plain = WriteCatalogue(
        folder, u"plain.csv"_s, u"name,wavelength_nm,max_power_w\nR,638,2\nG,520,1.5\nB,450,3\n"_s);
    const QStringList environment = {u"LC_ALL="_s + locale};
    for (const QString &format : {u"text"_s, u"csv"_s, u"json"_s}) {
        const CalcRun run =
            RunCalc({u"--catalogue"_s, sheet, u"--all"_s, u"--format"_s, format}, environment);
        const CalcRun expected =
            RunCalc({u"--catalogue"_s, plain, u"--all"_s, u"--format"_s, format}, environment);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromUtf8(run.err), u"pelmora-calc: "_s + line.arg(sheet) + u'\n');
        // The plain catalogue has only known columns, so its run prints no warning.
        QCOMPARE(expected.err, QByteArray());
        // Outputs that name the catalogue file are made comparable by swapping the sheet's path
        // for the plain one.
        QCOMPARE(QString::fromUtf8(run.out).replace(sheet, plain), QString::fromUtf8(expected.out));
    }
}

} // namespace pelmora

// Runs every test slot under a console application, without a GUI.
QTEST_GUILESS_MAIN(pelmora::MixProgramTest)
#include "MixProgramTest.moc"
