#include "calc/Evaluation.h"

#include "calc/CalculatorState.h"
#include "calc/FloatErrors.h"
#include "calc/Gamut.h"
#include "calc/SourceCalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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
        evaluator.SetSweptSources({Evaluator::SweptSource{{640.0, 0.0, 1.0}, &dark, &greenSeen},
                                   Evaluator::SweptSource{{532.0, 0.0, 1.0}, &green[0], &greenSeen},
                                   Evaluator::SweptSource{{457.0, 0.0, 1.0}, &blue[0], &blueSeen}},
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
