/*
 * Tests CalculatorState on its own: the default wavelengths and D65 white, the primary matrix a
 * created state holds, how SelectWhitePoint maps indices to presets, and that the matrix changes
 * only when BuildPrimaryMatrix runs. CreatedState repeats the window's start-up calls in their
 * order, so each test begins from the same built matrix. The final test checks the Daylight flag
 * of the window's presets and the command line's.
 */
#include "calc/CalculatorState.h"

#include "calc/CommandLineWhitePoints.h"

#include "tests/calc/Fixed6.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace pelmora;

namespace {

// The state as the window leaves it after creation.
CalculatorState CreatedState()
{
    CalculatorState state;
    state.InitSpectralTables();
    state.SetWavelengths(635, 532, 457);
    // SetWavelengths only stores the wavelengths; this call is what fills PrimaryMatrix from them.
    state.BuildPrimaryMatrix();
    state.SelectWhitePoint(0);
    return state;
}

} // namespace

TEST(CalculatorState, StartsWithTheDefaultPrimariesAndD65)
{
    const CalculatorState state;
    EXPECT_EQ(state.RedWavelength, 635);
    EXPECT_EQ(state.GreenWavelength, 532);
    EXPECT_EQ(state.BlueWavelength, 457);
    EXPECT_EQ(state.WhitePoint.X, 0.313);
    EXPECT_EQ(state.WhitePoint.Y, 0.329);
    EXPECT_EQ(state.WhitePoint.Z, (1 - 0.329) - 0.313);
}

TEST(CalculatorState, MatrixAfterCreationHoldsTheDefaultPrimaries)
{
    const CalculatorState state = CreatedState();
    const char *expected[9] = {"0.714032", "0.170237", "0.148337", "0.285929", "0.796519",
                               "0.025247", "0.000039", "0.033244", "0.826416"};
    // Elements run row by row, with rows x, y, z and columns red, green, blue. Elements 0, 3 and 6
    // are therefore red's x, y and z: (1 - 0.714032) - 0.285929 gives 0.000039.
    for (std::size_t e = 0; e < 9; ++e)
        EXPECT_EQ(Fixed6(state.PrimaryMatrix[e]), expected[e]) << "element " << e;
    // z is worked out as (1 - x) - y, in that order.
    EXPECT_EQ(state.PrimaryMatrix[6], (1.0 - 0.714032) - 0.285929);
}

TEST(CalculatorState, RedAtTheLocusPlateauGivesAZThatRoundsToZero)
{
    CalculatorState state = CreatedState();
    state.SetWavelengths(650, 532, 457);
    state.BuildPrimaryMatrix();
    // At 650 nm x + y is 0.725992 + 0.274008 = 1 in decimal, so z is only a rounding residue. It
    // is checked near zero and bit for bit against the same expression.
    EXPECT_NEAR(state.PrimaryMatrix[kRowZ * 3], 0.0, 1e-15);
    EXPECT_EQ(state.PrimaryMatrix[kRowZ * 3], (1.0 - 0.725992) - 0.274008);
}

struct WhitePointCase
{
    int Index;
    double X;
    double Y;
};

class SelectWhitePoint : public ::testing::TestWithParam<WhitePointCase>
{
};

TEST_P(SelectWhitePoint, TakesThePresetOrFallsBackToD65)
{
    CalculatorState state = CreatedState();
    // Moving away from D65 first means the D65 results for indices -1, 5 and 7 must come from the
    // call under test.
    state.SelectWhitePoint(4); // start from something other than the expected preset
    state.SelectWhitePoint(3);
    const WhitePointCase c = GetParam();
    state.SelectWhitePoint(c.Index);
    EXPECT_EQ(state.WhitePoint.X, c.X);
    EXPECT_EQ(state.WhitePoint.Y, c.Y);
    EXPECT_EQ(state.WhitePoint.Z, (1.0 - c.Y) - c.X);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, SelectWhitePoint,
    ::testing::Values(WhitePointCase{-1, 0.313, 0.329}, WhitePointCase{0, 0.313, 0.329},
                      WhitePointCase{1, 0.283, 0.297}, WhitePointCase{2, 0.3325, 0.3476},
                      WhitePointCase{3, 0.3015, 0.3176}, WhitePointCase{4, 0.2893, 0.3042},
                      WhitePointCase{5, 0.313, 0.329}, WhitePointCase{7, 0.313, 0.329}),
    [](const auto &test) {
        const int index = test.param.Index;
        // Negative indices become "minus1" because gtest parameter names take only letters, digits
        // and underscores.
        return index < 0 ? "minus" + std::to_string(-index) : "index" + std::to_string(index);
    });

TEST(CalculatorState, StoringAWavelengthLeavesTheMatrixAsItWas)
{
    CalculatorState state = CreatedState();
    const Matrix3 before = state.PrimaryMatrix;
    // Neither the direct store nor SetWavelengths touches the matrix; only BuildPrimaryMatrix
    // below does, giving red's x at 700 nm.
    state.RedWavelength = 700;
    state.SetWavelengths(700, 540, 440);
    EXPECT_EQ(state.PrimaryMatrix, before);
    state.BuildPrimaryMatrix();
    EXPECT_EQ(state.PrimaryMatrix[0], 0.734690);
}

// Each named white says whether it is a CIE daylight, whatever its name: the window's five
// and the command line's D50 are; DCI and the equal-energy E are not.
TEST(WhitePointPresets, CarryWhetherTheyAreDaylight)
{
    const struct
    {
        std::string_view Name;
        bool Daylight;
    } expected[] = {{"D65", true}, {"D93", true}, {"D55", true},  {"D73", true},
                    {"D85", true}, {"D50", true}, {"DCI", false}, {"E", false}};
    std::size_t found = 0;
    const auto check = [&](const WhitePointPreset &preset) {
        for (const auto &e : expected) {
            if (e.Name == preset.Name) {
                ++found;
                EXPECT_EQ(preset.Daylight, e.Daylight) << preset.Name;
            }
        }
    };
    for (const WhitePointPreset &preset : WhitePointPresets)
        check(preset);
    for (const WhitePointPreset &preset : CommandLineWhitePointPresets)
        check(preset);
    // The count covers matches across both lists, so a name absent from both falls short of eight.
    EXPECT_EQ(found, std::size(expected));
}
