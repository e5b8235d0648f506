/*
 * Checks CalculatorState::ComputePowerRatios against a table of expected ratios for the default
 * and other primaries under each white-point preset, then checks how it fails. The failures
 * covered are a division by zero, recording the step that raised, and refusing wrong sizes.
 * InvertMatrix is also tested alone: in-place elimination without pivot search, with
 * floating-point faults raised as EZeroDivide, EOverflow or EInvalidOp. Calculate shows the call
 * order a state needs: spectral tables, wavelengths, primary matrix, white point, then the ratios.
 */
#include "calc/CalculatorState.h"
#include "calc/FloatErrors.h"

#include "tests/calc/Fixed6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

using namespace pelmora;

namespace {

// One table case: test name, wavelengths in nm, and an index passed to SelectWhitePoint; the tags
// name indices 0 to 4 as D65, D93, D55, D73 and D85.
struct RatioCase
{
    const char *Tag;
    std::int32_t Red, Green, Blue;
    int WhitePoint;
    // Six-decimal texts; a shorter text is the leading digits of a value too large to
    // be known here to six decimals.
    const char *Expected[3];
};

void PrintTo(const RatioCase &c, std::ostream *os)
{
    *os << c.Tag;
}

PowerRatios Calculate(std::int32_t red, std::int32_t green, std::int32_t blue, int whitePoint)
{
    // A fresh state for each case, since ComputePowerRatios overwrites the matrix it is given with
    // its inverse.
    CalculatorState state;
    state.InitSpectralTables();
    state.SetWavelengths(red, green, blue);
    state.BuildPrimaryMatrix();
    state.SelectWhitePoint(whitePoint);
    PowerRatios ratios{};
    // The last argument is the number of primaries; any value but 3 is refused.
    state.ComputePowerRatios(state.PrimaryMatrix, state.WhitePoint, ratios, 3);
    return ratios;
}

class PowerRatioTable : public ::testing::TestWithParam<RatioCase>
{
};

} // namespace

TEST_P(PowerRatioTable, GivesTheRatiosToSixDecimals)
{
    const RatioCase c = GetParam();
    const PowerRatios ratios = Calculate(c.Red, c.Green, c.Blue, c.WhitePoint);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string expected = c.Expected[i];
        // Only the expected text's length is compared, so "11845649.3821" checks just its first 13
        // characters.
        EXPECT_EQ(Fixed6(ratios[i]).substr(0, expected.size()), expected) << "ratio " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Primaries, PowerRatioTable,
    ::testing::Values(
        RatioCase{"Defaults_D65", 635, 532, 457, 0, {"1.820930", "1.332307", "1.000000"}},
        RatioCase{"Defaults_D93", 635, 532, 457, 1, {"1.255002", "1.038640", "1.000000"}},
        RatioCase{"Defaults_D55", 635, 532, 457, 2, {"2.296508", "1.561327", "1.000000"}},
        RatioCase{"Defaults_D73", 635, 532, 457, 3, {"1.584999", "1.215714", "1.000000"}},
        RatioCase{"Defaults_D85", 635, 532, 457, 4, {"1.360595", "1.096454", "1.000000"}},
        RatioCase{"R640_G530_B450", 640, 530, 450, 0, {"2.293742", "1.444482", "1.000000"}},
        RatioCase{"R650_G520_B470", 650, 520, 470, 0, {"3.302921", "1.158039", "1.000000"}},
        // White point outside the triangle: the primary that would need negative power
        // shows -1 and the others keep their signs.
        RatioCase{"OutsideGreenNegative_R581_G579_B499",
                  581,
                  579,
                  499,
                  0,
                  {"1.014248", "-1.000000", "0.167176"}},
        RatioCase{"OutsideGreenNegative_R635_G532_B499",
                  635,
                  532,
                  499,
                  0,
                  {"2.766084", "-1.000000", "5.502318"}},
        RatioCase{"OutsideRedNegative_R635_G575_B440",
                  635,
                  575,
                  440,
                  0,
                  {"-1.000000", "2.375103", "1.234314"}},
        RatioCase{"SmallestIsRed_R610_G540_B465_D93",
                  610,
                  540,
                  465,
                  1,
                  {"1.000000", "1.363506", "1.772120"}},
        RatioCase{
            "DeepRed_R700_G546_B435", 700, 546, 435, 0, {"54.915985", "1.284272", "1.000000"}},
        RatioCase{"NearlyInvisibleRed_R828_G544_B493",
                  828,
                  544,
                  493,
                  0,
                  {"11845649.3821", "1.000000", "102.369377"}}),
    [](const auto &test) { return std::string(test.param.Tag); });

TEST(ComputePowerRatios, RedAt829IsADivisionByZeroAndDeliversNoRatios)
{
    CalculatorState state;
    state.InitSpectralTables();
    state.SetWavelengths(829, 532, 457);
    state.BuildPrimaryMatrix();
    // Prefilled values show that a raising call writes none of the ratios.
    PowerRatios ratios = {7.0, 8.0, 9.0};
    try {
        state.ComputePowerRatios(state.PrimaryMatrix, state.WhitePoint, ratios, 3);
        FAIL() << "no error raised";
    } catch (const EZeroDivide &error) {
        EXPECT_STREQ(error.what(), "Floating point division by zero");
    }
    EXPECT_EQ(ratios, (PowerRatios{7.0, 8.0, 9.0}));
}

namespace {

// One case for the step record: the inputs, then the stage and primary index PowerRatioStep must
// hold afterwards; a successful call leaves Done with primary -1.
struct StepCase
{
    const char *Tag;
    std::int32_t Red, Green, Blue;
    Chromaticity White;
    PowerRatioStep::Stage At;
    int Primary;
    // Solve with the identity for a matrix instead of the primaries' chromaticity.
    bool Identity = false;
};

class FailingStep : public ::testing::TestWithParam<StepCase>
{
};

} // namespace

// The step that raised names what failed: the primary without luminous efficiency, or the
// primary whose power is zero for a white on the triangle's edge.
TEST_P(FailingStep, IsTheOneThatRaised)
{
    const StepCase c = GetParam();
    CalculatorState state;
    state.InitSpectralTables();
    state.SetWavelengths(c.Red, c.Green, c.Blue);
    state.BuildPrimaryMatrix();
    // The identity puts the three primaries at the x, y and z corners.
    if (c.Identity)
        state.PrimaryMatrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    PowerRatios ratios{};
    PowerRatioStep step;
    bool raised = false;
    try {
        // The step is passed by pointer so that it still holds the stage reached when an exception
        // leaves the call.
        state.ComputePowerRatios(state.PrimaryMatrix, c.White, ratios, 3, &step);
    } catch (const Exception &) {
        raised = true;
    }
    // A raise is expected for every stage except Done.
    EXPECT_EQ(raised, c.At != PowerRatioStep::Stage::Done);
    EXPECT_EQ(step.At, c.At);
    EXPECT_EQ(step.Primary, c.Primary);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingStep,
    ::testing::Values(StepCase{"Red829", 829, 532, 457, WhitePointOf(WhitePointPresets[0]),
                               PowerRatioStep::Stage::Efficiency, 0},
                      // No luminance at all: every power is zero, and so is the smallest (the last
                      // of equals), 0 / 0.
                      StepCase{"ZeroPowers", 635, 532, 457, Chromaticity{1.0, 0.0, 0.0},
                               PowerRatioStep::Stage::Scale, 2, true},
                      StepCase{"Solved", 635, 532, 457, WhitePointOf(WhitePointPresets[0]),
                               PowerRatioStep::Stage::Done, -1}),
    [](const auto &test) { return std::string(test.param.Tag); });

TEST(ComputePowerRatios, LeavesTheMatrixHoldingItsInverse)
{
    CalculatorState state;
    state.InitSpectralTables();
    state.BuildPrimaryMatrix();
    // Copy of the matrix before the call, since the call replaces the state's matrix with its
    // inverse.
    const Matrix3 built = state.PrimaryMatrix;
    PowerRatios ratios{};
    state.ComputePowerRatios(state.PrimaryMatrix, state.WhitePoint, ratios, 3);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double product = 0.0;
            for (int k = 0; k < 3; ++k)
                product += built[i * 3 + k] * state.PrimaryMatrix[k * 3 + j];
            EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
        }
    }
}

TEST(InvertMatrix, OneByOneGivesTheReciprocal)
{
    std::array<double, 1> a = {4.0};
    std::array<double, 1> out = {0.0};
    InvertMatrix(a, 1, out);
    // The inverse is formed in place in a and also copied to out.
    EXPECT_EQ(a[0], 0.25);
    EXPECT_EQ(out[0], 0.25);
}

TEST(InvertMatrix, FollowsTheEliminationWithoutPivotSearch)
{
    // [[2, 1], [1, 1]] has the inverse [[1, -1], [-1, 2]], exact in binary.
    std::array<double, 4> a = {2.0, 1.0, 1.0, 1.0};
    std::array<double, 4> out{};
    InvertMatrix(a, 2, out);
    EXPECT_EQ(a, (std::array<double, 4>{1.0, -1.0, -1.0, 2.0}));
    // Exact equality holds because every step of this elimination is exact in binary.
    EXPECT_EQ(out, a);
}

TEST(InvertMatrix, AZeroPivotIsADivisionByZero)
{
    // Invertible, but the first diagonal element is 0 and no rows are swapped.
    std::array<double, 4> a = {0.0, 1.0, 1.0, 0.0};
    std::array<double, 4> out{};
    EXPECT_THROW(InvertMatrix(a, 2, out), EZeroDivide);

    // Collinear primaries: the second pivot becomes exactly zero.
    std::array<double, 9> collinear = {1.0, 2.0, 3.0, 2.0, 4.0, 6.0, 1.0, 1.0, 1.0};
    std::array<double, 9> out3{};
    EXPECT_THROW(InvertMatrix(collinear, 3, out3), EZeroDivide);
}

TEST(InvertMatrix, AHugeEntryOverflows)
{
    // The first pivot is 1e-300, so eliminating with it divides 1e300 by 1e-300, which overflows.
    std::array<double, 4> a = {1e-300, 1e300, 1e300, 1.0};
    std::array<double, 4> out{};
    EXPECT_THROW(InvertMatrix(a, 2, out), EOverflow);
}

TEST(InvertMatrix, ANaNEntryIsAnInvalidOperation)
{
    std::array<double, 1> a = {std::nan("")};
    std::array<double, 1> out{};
    // A NaN pivot makes its reciprocal an invalid operation rather than a plain NaN result.
    EXPECT_THROW(InvertMatrix(a, 1, out), EInvalidOp);
}

TEST(ComputePowerRatios, WhitePointWithZeroWeightIsZeroOverZero)
{
    // With primaries at the corners x, y and z and a white point on the x corner no
    // primary has any luminance: the minimum is 0, and 0 / 0 is an invalid operation.
    CalculatorState state;
    state.InitSpectralTables();
    std::array<double, 9> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    PowerRatios ratios{};
    EXPECT_THROW(state.ComputePowerRatios(identity, {1.0, 0.0, 0.0}, ratios, 3), EInvalidOp);
}

TEST(InvertMatrix, RefusesAnEmptyOrTooSmallMatrix)
{
    std::array<double, 4> a{}, out{};
    // Refused: an order of 0, a matrix of 4 elements for an order of 3 needing 9, and an output of
    // 3 elements for an order of 2 needing 4.
    EXPECT_THROW(InvertMatrix(a, 0, out), std::invalid_argument);
    EXPECT_THROW(InvertMatrix(a, 3, out), std::invalid_argument);
    EXPECT_THROW(InvertMatrix(a, 2, std::span<double>(out).first(3)), std::invalid_argument);
}

TEST(ComputePowerRatios, WorksOnThreePrimariesOnly)
{
    CalculatorState state;
    state.InitSpectralTables();
    state.BuildPrimaryMatrix();
    PowerRatios ratios{};
    // Refused: a primary count other than 3, a ratio span shorter than 3, and a matrix span
    // shorter than 9.
    EXPECT_THROW(state.ComputePowerRatios(state.PrimaryMatrix, state.WhitePoint, ratios, 2),
                 std::invalid_argument);
    EXPECT_THROW(state.ComputePowerRatios(state.PrimaryMatrix, state.WhitePoint,
                                          std::span<double>(ratios).first(2), 3),
                 std::invalid_argument);
    EXPECT_THROW(state.ComputePowerRatios(std::span<double>(state.PrimaryMatrix).first(6),
                                          state.WhitePoint, ratios, 3),
                 std::invalid_argument);
    // None of the refused calls wrote to the ratios.
    EXPECT_EQ(ratios, (PowerRatios{0.0, 0.0, 0.0}));
}
