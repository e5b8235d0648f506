#include "calc/CalculatorState.h"
#include "calc/CommandLineWhitePoints.h"
#include "calc/FloatErrors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

using namespace pelmora;

// Every input the window can pass: red 581-829, green 501-579, blue 381-499 and the five
// white points. Only red at 829 nm (ybar is 0) may fail, and then only by a division by
// zero; everywhere else the scaled ratios keep their signs, with the smallest positive at
// exactly 1 or the single negative one, red or green, at exactly -1.
TEST(AcceptedInputs, EverySolutionIsScaledToOneOrFailsOnlyAt829)
{
    CalculatorState state;
    state.InitSpectralTables();
    long cases = 0, failures = 0, outside = 0;
    for (int white = 0; white < 5; ++white) {
        state.SelectWhitePoint(white);
        for (std::int32_t red = 581; red <= 829; ++red) {
            for (std::int32_t green = 501; green <= 579; ++green) {
                for (std::int32_t blue = 381; blue <= 499; ++blue) {
                    ++cases;
                    state.SetWavelengths(red, green, blue);
                    state.BuildPrimaryMatrix();
                    PowerRatios ratios{};
                    try {
                        state.ComputePowerRatios(state.PrimaryMatrix, state.WhitePoint, ratios, 3);
                    } catch (const EZeroDivide &) {
                        ++failures;
                        ASSERT_EQ(red, 829) << green << " " << blue << " white " << white;
                        continue;
                    }
                    ASSERT_NE(red, 829) << "no error for red 829";
                    int negative = 0;
                    for (double ratio : ratios)
                        negative += ratio < 0.0;
                    if (negative == 0) {
                        ASSERT_EQ(std::min({ratios[0], ratios[1], ratios[2]}), 1.0)
                            << red << " " << green << " " << blue << " white " << white;
                    } else {
                        ++outside;
                        ASSERT_EQ(negative, 1) << red << " " << green << " " << blue;
                        ASSERT_TRUE(ratios[0] == -1.0 || ratios[1] == -1.0)
                            << red << " " << green << " " << blue << " white " << white;
                    }
                }
            }
        }
    }
    EXPECT_EQ(cases, 11'704'245);
    EXPECT_EQ(failures, 5 * 79 * 119);
    EXPECT_GT(outside, 0);
}

// A triangle's primaries inverted once and solved for each of its whites give the very
// bits of the window's solve, which inverts for every white, and fail with its error at
// its step: over every accepted triangle and the eight whites of the command line.
TEST(AcceptedInputs, OneInverseForEveryWhiteSolvesToTheSameBits)
{
    std::vector<Chromaticity> whites;
    for (const WhitePointPreset &preset : WhitePointPresets)
        whites.push_back(WhitePointOf(preset));
    for (const WhitePointPreset &preset : CommandLineWhitePointPresets)
        whites.push_back(WhitePointOf(preset));
    ASSERT_EQ(whites.size(), 8U);

    CalculatorState state;
    state.InitSpectralTables();
    long failures = 0;
    for (std::int32_t red = 581; red <= 829; ++red) {
        for (std::int32_t green = 501; green <= 579; ++green) {
            for (std::int32_t blue = 381; blue <= 499; ++blue) {
                state.SetWavelengths(red, green, blue);
                state.BuildPrimaryMatrix();
                const InvertedPrimaries inverted = InvertPrimaries(state.PrimaryMatrix);
                const std::array<double, 3> yPerWatt = {state.SpectralTables.YBar(red),
                                                        state.SpectralTables.YBar(green),
                                                        state.SpectralTables.YBar(blue)};
                for (const Chromaticity &white : whites) {
                    Matrix3 matrix = state.PrimaryMatrix;
                    PowerRatios expected{}, ratios{};
                    PowerRatioStep expectedStep, step;
                    std::string expectedError, error;
                    try {
                        state.ComputePowerRatios(matrix, white, expected, 3, &expectedStep);
                    } catch (const Exception &e) {
                        expectedError = e.what();
                    }
                    try {
                        SolvePowerRatios(inverted, white, yPerWatt, ratios, &step);
                    } catch (const Exception &e) {
                        error = e.what();
                    }
                    ASSERT_EQ(error, expectedError) << red << " " << green << " " << blue;
                    ASSERT_EQ(step.At, expectedStep.At) << red << " " << green << " " << blue;
                    ASSERT_EQ(step.Primary, expectedStep.Primary);
                    if (!error.empty()) {
                        ++failures;
                        continue;
                    }
                    for (std::size_t i = 0; i < 3; ++i) {
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(ratios[i]),
                                  std::bit_cast<std::uint64_t>(expected[i]))
                            << red << " " << green << " " << blue << " ratio " << i;
                    }
                    // The inverse itself, as the window's solve leaves it in the matrix.
                    for (std::size_t e = 0; e < 9; ++e)
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(inverted.Inverse[e]),
                                  std::bit_cast<std::uint64_t>(matrix[e]));
                }
            }
        }
    }
    // Red at 829 nm, whose yBar is 0, fails for every white.
    EXPECT_EQ(failures, 8 * 79 * 119);
}
