#include "calc/Evaluation.h"

#include "calc/CalculatorState.h"
#include "calc/CommandLineWhitePoints.h"
#include "calc/FloatErrors.h"
#include "calc/Gamut.h"
#include "calc/SourceCalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

// The evaluation of a design, in process and without Qt: this executable links the core
// alone.

using namespace pelmora;

namespace {

const Chromaticity kD65 = WhitePointOf(WhitePointPresets[0]);

Design Lines(double red, double green, double blue, bool forceFunctions = false)
{
    Design design;
    design.Primaries = {Primary{{red, 0.0, 1.0}}, Primary{{green, 0.0, 1.0}},
                        Primary{{blue, 0.0, 1.0}}};
    design.White = kD65;
    design.Settings.ForceSpectral = forceFunctions;
    return design;
}

// 683 sum(r V) / sum(r), written out here.
double EfficacyOf(const PowerRatios &ratios, const std::array<double, 3> &efficiency)
{
    double power = 0.0, lumens = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
        power += ratios[i];
        lumens += ratios[i] * efficiency[i];
    }
    return 683.0 * lumens / power;
}

} // namespace

// The same lines through the window's table and, forced, through the functions: each path's
// own numbers, the ones its parts compute alone, and figures that agree between the two
// within the table's six decimals.
TEST(Evaluation, ADesignOnBothPathsGivesEachPathsOwnFigures)
{
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "functions" : "table");
        Design design = Lines(635, 532, 457, forced);
        design.Lumens = 1000.0;
        const Evaluation e = Evaluate(design);
        ASSERT_EQ(e.Failed(), nullptr);
        ASSERT_TRUE(e.Prepared);
        ASSERT_TRUE(e.Chromaticity);
        ASSERT_TRUE(e.Coverage);
        EXPECT_EQ(e.Path,
                  forced ? CalculationPath::ColourMatchingFunctions : CalculationPath::WindowTable);

        SourceCalculator calculator(design.Settings);
        const PreparedSources prepared = calculator.Prepare(design.Primaries);
        EXPECT_EQ(*e.Chromaticity, prepared.PrimaryMatrix);
        EXPECT_EQ(e.Prepared->LuminousEfficiency, prepared.LuminousEfficiency);
        EXPECT_EQ(e.Result.Ratios, calculator.Solve(prepared, design.White));
        if (!forced) {
            // The window's own solve, digit for digit.
            CalculatorState state;
            state.InitSpectralTables();
            state.SetWavelengths(635, 532, 457);
            state.BuildPrimaryMatrix();
            EXPECT_EQ(*e.Chromaticity, state.PrimaryMatrix);
            Matrix3 matrix = state.PrimaryMatrix;
            PowerRatios ratios{};
            state.ComputePowerRatios(matrix, design.White, ratios, 3);
            EXPECT_EQ(e.Result.Ratios, ratios);
            const GamutCalculator gamut(Cie1931Tables());
            EXPECT_EQ(e.Coverage->AreaXY, gamut.CoverageOfWavelengths(635, 532, 457).AreaXY);
        }
        EXPECT_FALSE(e.Result.Outside());
        EXPECT_EQ(std::min({e.Result.Ratios[0], e.Result.Ratios[1], e.Result.Ratios[2]}), 1.0);

        ASSERT_TRUE(e.Figures.Efficacy);
        EXPECT_DOUBLE_EQ(*e.Figures.Efficacy,
                         EfficacyOf(e.Result.Ratios, e.Prepared->LuminousEfficiency));
        EXPECT_GT(*e.Figures.Efficacy, 100.0);
        EXPECT_LT(*e.Figures.Efficacy, 683.0);
        ASSERT_TRUE(e.Figures.Seen);
        EXPECT_LT((*e.Figures.Seen)[0].DeltaUV, 0.01); // the chosen observer's own white
        EXPECT_FALSE(e.Figures.Nearest);               // inside: nothing nearer

        ASSERT_TRUE(e.Budget && e.Budget->Powers);
        double lumens = 0.0;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_GT(e.Budget->Powers->Watts[i], 0.0);
            lumens += e.Budget->Powers->Lumens[i];
        }
        EXPECT_NEAR(lumens, 1000.0, 1e-9);
        EXPECT_FALSE(e.Limits); // none asked for
        EXPECT_FALSE(e.Drift);
    }
    // The two paths' ratios differ by the table's rounding, not by more.
    const Evaluation table = Evaluate(Lines(635, 532, 457));
    const Evaluation functions = Evaluate(Lines(635, 532, 457, true));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(table.Result.Ratios[i] / functions.Result.Ratios[i], 1.0, 1e-3) << i;
    EXPECT_NE(table.Result.Ratios, functions.Result.Ratios);
}

// Each way a design fails gives its cause and its numbers, never only a text.
TEST(Evaluation, AFailureGivesItsCauseAndItsNumbers)
{
    const SpectralTableSet tables = Cie1931Tables();
    {
        SCOPED_TRACE("red of no luminous efficiency in the table");
        const Evaluation e = Evaluate(Lines(829, 532, 457));
        ASSERT_NE(e.Failed(), nullptr);
        const Failure &f = *e.Failed();
        EXPECT_EQ(f.At, Failure::Cause::Efficiency);
        EXPECT_EQ(f.Primary, 0);
        EXPECT_EQ(f.Wavelength, 829);
        EXPECT_EQ(f.Efficiency, tables.YBar(829));
        EXPECT_EQ(f.Efficiency, 0.0);
        EXPECT_EQ(f.Core, ErrorCode::ZeroDivide);
        EXPECT_EQ(f.Message, EZeroDivide().Message());
        // The triangle's figures stand without a solve.
        EXPECT_TRUE(e.Chromaticity);
        EXPECT_FALSE(e.Figures.Efficacy);
    }
    {
        SCOPED_TRACE("watts beyond the largest double");
        Design design = Lines(635, 532, 457);
        design.Lumens = std::numeric_limits<double>::max();
        const Evaluation e = Evaluate(design);
        EXPECT_TRUE(e.Result.Solved());
        ASSERT_NE(e.Failed(), nullptr);
        EXPECT_EQ(e.Failed()->At, Failure::Cause::Powers);
        EXPECT_EQ(e.Failed()->Core, ErrorCode::Overflow);
        EXPECT_EQ(e.Failed()->Lumens, std::numeric_limits<double>::max());
        EXPECT_FALSE(e.Budget->Powers);
    }
    {
        SCOPED_TRACE("a white outside the triangle is no failure");
        Design design = Lines(635, 532, 457);
        design.White = {0.6, 0.2, (1.0 - 0.2) - 0.6};
        design.Lumens = 1000.0;
        const Evaluation e = Evaluate(design);
        EXPECT_EQ(e.Failed(), nullptr);
        EXPECT_TRUE(e.Result.Outside());
        EXPECT_FALSE(e.Budget->Powers);
        EXPECT_FALSE(e.Figures.Efficacy);
        EXPECT_FALSE(e.Figures.Seen);
        ASSERT_TRUE(e.Figures.Nearest);
        EXPECT_GT(e.Figures.Nearest->DeltaUV, 0.0);
    }
    {
        SCOPED_TRACE("a drift outside the observer is refused, not reported");
        Design design = Lines(635, 532, 457, true);
        design.Drift = std::array<double, 3>{200.0, 1.0, 1.0}; // 835 nm: past the functions
        const Evaluation e = Evaluate(design);
        ASSERT_EQ(e.Failed(), nullptr);
        ASSERT_TRUE(e.DriftRefused);
        EXPECT_EQ(e.DriftRefused->Code(), ErrorCode::Source);
        EXPECT_EQ(e.DriftRefused->Problem(), SourceProblem::DriftOutsideObserver);
        EXPECT_EQ(e.DriftRefused->PrimaryIndex(), 0);
        EXPECT_FALSE(e.Drift);
    }
    {
        SCOPED_TRACE("a primary without luminance in a sweep");
        PrimaryColumn dark;
        dark.X = 0.7;
        dark.Y = 0.3;
        EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
        const SweptPrimary green(cache, 1, 532.0, 532.0, 1.0, 0.0);
        const SweptPrimary blue(cache, 2, 457.0, 457.0, 1.0, 0.0);
        SourceCalculator calculator;
        const ObserverResponses greenSeen = calculator.ResponsesOf(532.0, 0.0);
        const ObserverResponses blueSeen = calculator.ResponsesOf(457.0, 0.0);
        Evaluator evaluator;
        const ChromaticityXY greenXY = ChromaticityOf(greenSeen[0]);
        const ChromaticityXY blueXY = ChromaticityOf(blueSeen[0]);
        evaluator.SetSweptSources(
            {Evaluator::SweptSource{{640.0, 0.0, 1.0}, &dark, &greenSeen, {dark.X, dark.Y}},
             Evaluator::SweptSource{{532.0, 0.0, 1.0}, &green[0], &greenSeen, greenXY},
             Evaluator::SweptSource{{457.0, 0.0, 1.0}, &blue[0], &blueSeen, blueXY}},
            {});
        ASSERT_TRUE(evaluator.SourceFailure());
        EXPECT_EQ(evaluator.Prepared(), nullptr);
        const Solution solution = evaluator.Solve(kD65);
        ASSERT_TRUE(solution.Failed);
        EXPECT_EQ(solution.Failed->At, Failure::Cause::Sources);
        EXPECT_EQ(solution.Failed->Core, ErrorCode::NoLuminance);
        EXPECT_EQ(solution.Failed->Primary, 0);
        EXPECT_EQ(solution.Failed->Message, ENoLuminance(0).Message());
    }
}

// The laser limits against the watts and the drift of a solved white, as the budget and the
// drift report compute them alone.
TEST(Evaluation, LimitsAndDriftAreThoseOfTheSolvedWhite)
{
    Design design = Lines(638, 520, 450, true);
    design.Lumens = 500.0;
    design.Limits = std::array<LaserLimits, 3>{{{2.0, 0.3}, {1.0, 0.2}, {3.0, 0.35}}};
    design.Drift = std::array<double, 3>{1.0, 0.5, 0.0};
    const Evaluation e = Evaluate(design);
    ASSERT_EQ(e.Failed(), nullptr);
    ASSERT_TRUE(e.Limits);
    const LaserBudget expected =
        BudgetOf(500.0, e.Result.Ratios, e.Prepared->LuminousEfficiency, *design.Limits);
    EXPECT_EQ(e.Limits->TotalElectricalWatts, expected.TotalElectricalWatts);
    EXPECT_EQ(e.Limits->MostLumens, expected.MostLumens);
    ASSERT_TRUE(e.Drift);
    SourceCalculator calculator(design.Settings);
    const DriftReport drift = calculator.Drift(*e.Prepared, e.Result.Ratios, *design.Drift);
    EXPECT_EQ(e.Drift->WorstCorner, drift.WorstCorner);
    EXPECT_EQ(e.Drift->Corners[7].DeltaUV, drift.Corners[7].DeltaUV);
    EXPECT_FALSE(e.Drift->DeltaUVPerNm[2]); // no drift of blue
    EXPECT_GT(e.Drift->Corners[7].DeltaUV, 0.0);
}

// The table's sweep: one evaluator, triangle after triangle, gives each the numbers of a
// design evaluated alone.
TEST(Evaluator, SuccessiveTrianglesAreEachTheirOwnDesign)
{
    Evaluator evaluator;
    for (const auto &[r, g, b] :
         {std::array{635, 532, 457}, std::array{829, 532, 457}, std::array{610, 545, 465}}) {
        SCOPED_TRACE(std::to_string(r));
        evaluator.SetPrimaries(r, g, b);
        const Solution solution = evaluator.Solve(kD65);
        const Evaluation alone = Evaluate(Lines(r, g, b));
        EXPECT_EQ(evaluator.Chromaticity(), *alone.Chromaticity);
        EXPECT_EQ(solution.Failed, alone.Result.Failed);
        if (solution.Solved()) {
            EXPECT_EQ(solution.Ratios, alone.Result.Ratios);
        }
        EXPECT_EQ(evaluator.Coverage().AreaXY, alone.Coverage->AreaXY);
    }
}

namespace {

// Lasers with widths (the functions' path under every observer) and the design of them.
Design Lasers(ObserverId observer, LineShape shape = LineShape::Gaussian)
{
    Design design;
    design.Primaries = {Primary{{638.0, 1.5, 1.0}}, Primary{{532.0, 0.05, 1.0}},
                        Primary{{445.0, 2.0, 1.0}}};
    design.White = kD65;
    design.Spectrum = WhiteSpectrum::Daylight;
    design.Settings.Observer = observer;
    design.Settings.Shape = shape;
    return design;
}

// The observer's own locus written out from its rows: each row's x, y.
std::vector<ChromaticityXY> RowsLocus(const Observer &observer)
{
    std::vector<ChromaticityXY> locus;
    for (const ColourMatchingRow &row : observer.Rows) {
        const double sum = row.XBar + row.YBar + row.ZBar;
        locus.push_back({row.XBar / sum, row.YBar / sum});
    }
    return locus;
}

} // namespace

// Watts are physics and lumens V(lambda): the watts that give 1000 lm under one observer give
// 1000 lm by every observer's luminous efficiencies, which are the same numbers. A wide
// Lorentzian blue (much of it beyond 390 nm, where the 2015 observers start) included.
TEST(Evaluation, TheSameWattsGiveTheSameLumensUnderEveryObserver)
{
    for (const bool wideBlue : {false, true}) {
        SCOPED_TRACE(wideBlue ? "400/100 blue" : "445/2 blue");
        std::array<std::array<double, 3>, 4> efficiency{};
        std::array<std::array<double, 3>, 4> watts{};
        for (std::size_t o = 0; o < kObservers.size(); ++o) {
            Design design = Lasers(kObservers[o], LineShape::Lorentzian);
            if (wideBlue)
                design.Primaries[2] = {{400.0, 100.0, 1.0}};
            design.Lumens = 1000.0;
            const Evaluation e = Evaluate(design);
            ASSERT_EQ(e.Failed(), nullptr) << ObserverOf(kObservers[o]).Name;
            ASSERT_TRUE(e.Budget && e.Budget->Powers);
            efficiency[o] = e.Prepared->LuminousEfficiency;
            watts[o] = e.Budget->Powers->Watts;
        }
        for (std::size_t o = 0; o < 4; ++o) {
            EXPECT_EQ(efficiency[o], efficiency[0]) << ObserverOf(kObservers[o]).Name;
            for (std::size_t p = 0; p < 4; ++p) {
                double lumens = 0.0;
                for (std::size_t c = 0; c < 3; ++c)
                    lumens += 683.0 * watts[o][c] * efficiency[p][c];
                EXPECT_NEAR(lumens, 1000.0, 1e-9);
            }
        }
    }
    // The table's lines and the same lines under 1964 10°: the same efficiencies to the
    // table's six decimals.
    const Evaluation table = Evaluate(Lines(635, 532, 457));
    Design tenDegree = Lines(635, 532, 457);
    tenDegree.Settings.Observer = ObserverId::Cie1964TenDegree;
    const Evaluation functions = Evaluate(tenDegree);
    ASSERT_EQ(table.Path, CalculationPath::WindowTable);
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(functions.Prepared->LuminousEfficiency[c],
                    table.Prepared->LuminousEfficiency[c], 5e-7);
}

// Under observer O the powers balance to the daylight of the preset's x, y as O sees it, so
// O sees the preset's daylight exactly; under 1931 2° the preset keeps its x, y, and its
// distance is then the daylight formula's own from that x, y. Every daylight preset, every
// observer, both line shapes.
TEST(Evaluation, TheChosenObserverSeesItsDaylightPreset)
{
    std::vector<WhitePointPreset> daylights;
    for (const WhitePointPreset &preset : WhitePointPresets)
        if (preset.Daylight)
            daylights.push_back(preset);
    for (const WhitePointPreset &preset : CommandLineWhitePointPresets)
        if (preset.Daylight)
            daylights.push_back(preset);
    ASSERT_EQ(daylights.size(), 6u);
    for (const WhitePointPreset &preset : daylights) {
        for (std::size_t o = 0; o < kObservers.size(); ++o) {
            for (const LineShape shape : {LineShape::Gaussian, LineShape::Lorentzian}) {
                SCOPED_TRACE(std::string(preset.Name) + " " + ObserverOf(kObservers[o]).Name);
                Design design = Lasers(kObservers[o], shape);
                design.White = WhitePointOf(preset);
                const Evaluation e = Evaluate(design);
                ASSERT_EQ(e.Failed(), nullptr);
                ASSERT_TRUE(e.Figures.Seen);
                const ObserverWhite &own = (*e.Figures.Seen)[o];
                if (kObservers[o] != ObserverId::Cie1931TwoDegree) {
                    EXPECT_LT(own.DeltaUV, 1e-6);
                    continue;
                }
                const ChromaticityXY xy = {preset.X, preset.Y};
                EXPECT_NEAR(own.White.X, preset.X, 1e-12);
                EXPECT_NEAR(own.White.Y, preset.Y, 1e-12);
                const ChromaticityXY formula =
                    ChromaticityOf(DaylightSeenBy(ObserverOf(ObserverId::Cie1931TwoDegree), xy));
                EXPECT_NEAR(own.DeltaUV, DeltaUV(xy, formula), 1e-12);
                EXPECT_LT(own.DeltaUV, 1e-4);
            }
        }
    }
    // The window's table path aims at the preset itself.
    Design table = Lines(635, 532, 457);
    table.Spectrum = WhiteSpectrum::Daylight;
    const Evaluation e = Evaluate(table);
    EXPECT_EQ(e.AimedWhite.X, kD65.X);
    EXPECT_EQ(e.AimedWhite.Y, kD65.Y);
    EXPECT_EQ(e.Result.Ratios, Evaluate(Lines(635, 532, 457)).Result.Ratios);
}

// E is the equal-energy spectrum as the chosen observer sees it (the integral of its
// interpolated functions, the trapezoid rule); DCI and an x, y white are chromaticities in
// the chosen observer's diagram. Under 1931 2° E is exactly a third each.
TEST(Evaluation, EqualEnergyAndChromaticityWhitesUnderTheChosenObserver)
{
    for (const ObserverId id : kObservers) {
        SCOPED_TRACE(ObserverOf(id).Name);
        const Observer &observer = ObserverOf(id);
        double x = 0.0, y = 0.0, z = 0.0;
        for (std::size_t i = 0; i + 1 < observer.Rows.size(); ++i) {
            x += 0.5 * (observer.Rows[i].XBar + observer.Rows[i + 1].XBar);
            y += 0.5 * (observer.Rows[i].YBar + observer.Rows[i + 1].YBar);
            z += 0.5 * (observer.Rows[i].ZBar + observer.Rows[i + 1].ZBar);
        }
        Design design = Lasers(id);
        design.White = {1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0};
        design.Spectrum = WhiteSpectrum::EqualEnergy;
        const Evaluation e = Evaluate(design);
        ASSERT_EQ(e.Failed(), nullptr);
        const ChromaticityXY seen = (*e.Figures.Seen)[static_cast<std::size_t>(id)].White;
        const ChromaticityXY expected = id == ObserverId::Cie1931TwoDegree
                                            ? ChromaticityXY{1.0 / 3.0, 1.0 / 3.0}
                                            : ChromaticityXY{x / (x + y + z), y / (x + y + z)};
        EXPECT_NEAR(seen.X, expected.X, 1e-12);
        EXPECT_NEAR(seen.Y, expected.Y, 1e-12);
        // The CIE scaled each observer's functions to equal integrals: E is near a third.
        EXPECT_NEAR(expected.X, 1.0 / 3.0, 2e-3);

        Design dci = Lasers(id);
        dci.White = {0.314, 0.351, (1.0 - 0.351) - 0.314};
        dci.Spectrum = WhiteSpectrum::Chromaticity;
        const Evaluation d = Evaluate(dci);
        ASSERT_EQ(d.Failed(), nullptr);
        EXPECT_NEAR((*d.Figures.Seen)[static_cast<std::size_t>(id)].White.X, 0.314, 1e-12);
        EXPECT_NEAR((*d.Figures.Seen)[static_cast<std::size_t>(id)].White.Y, 0.351, 1e-12);
    }
}

// BT.709, DCI-P3 and BT.2020 are defined in CIE 1931 xy: under every observer their coverage
// is that of the lines' CIE 1931 chromaticities, the 1931 evaluation's. The share of all
// chromaticities is of the chosen observer's own locus, its rows' x, y clipped whole.
TEST(Evaluation, TheReferencesCoverageIsThatOfTheCie1931Chromaticities)
{
    for (const LineShape shape : {LineShape::Gaussian, LineShape::Lorentzian}) {
        const Evaluation cie1931 = Evaluate(Lasers(ObserverId::Cie1931TwoDegree, shape));
        ASSERT_TRUE(cie1931.Coverage && cie1931.Cie1931);
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_EQ((*cie1931.Cie1931)[c].X, cie1931.Prepared->Responses[c].Chromaticity.X);
            EXPECT_EQ((*cie1931.Cie1931)[c].Y, cie1931.Prepared->Responses[c].Chromaticity.Y);
        }
        for (const ObserverId id : kObservers) {
            SCOPED_TRACE(std::string(LineShapeName(shape)) + " " + ObserverOf(id).Name);
            const Evaluation e = Evaluate(Lasers(id, shape));
            ASSERT_TRUE(e.Coverage && e.Cie1931);
            const GamutCoverage &got = *e.Coverage, &want = *cie1931.Coverage;
            for (std::size_t c = 0; c < 3; ++c) {
                EXPECT_NEAR((*e.Cie1931)[c].X, (*cie1931.Cie1931)[c].X, 1e-15);
                EXPECT_NEAR((*e.Cie1931)[c].Y, (*cie1931.Cie1931)[c].Y, 1e-15);
            }
            EXPECT_NEAR(got.AreaXY, want.AreaXY, 1e-14);
            EXPECT_NEAR(got.AreaUV, want.AreaUV, 1e-14);
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_NEAR(got.ReferenceXY[k].Share, want.ReferenceXY[k].Share, 1e-12);
                EXPECT_NEAR(got.ReferenceXY[k].AreaRatio, want.ReferenceXY[k].AreaRatio, 1e-12);
                EXPECT_NEAR(got.ReferenceUV[k].Share, want.ReferenceUV[k].Share, 1e-12);
                EXPECT_NEAR(got.ReferenceUV[k].AreaRatio, want.ReferenceUV[k].AreaRatio, 1e-12);
            }
            Triangle own;
            for (std::size_t c = 0; c < 3; ++c)
                own[c] = e.Prepared->Responses[c].Chromaticity;
            const std::vector<ChromaticityXY> locus = RowsLocus(ObserverOf(id));
            if (id == ObserverId::Cie1931TwoDegree) {
                // The window's table's locus: the rows' x, y to six decimals.
                EXPECT_NEAR(got.LocusShareXY, IntersectionArea(locus, own) / PolygonArea(locus),
                            1e-5);
                continue;
            }
            EXPECT_NEAR(got.LocusShareXY, IntersectionArea(locus, own) / PolygonArea(locus), 1e-12);
            std::vector<ChromaticityXY> locusUV;
            for (const ChromaticityXY &p : locus)
                locusUV.push_back(ToUV(p));
            const Triangle ownUV = {ToUV(own[0]), ToUV(own[1]), ToUV(own[2])};
            EXPECT_NEAR(got.LocusShareUV, IntersectionArea(locusUV, ownUV) / PolygonArea(locusUV),
                        1e-12);
        }
    }
}
