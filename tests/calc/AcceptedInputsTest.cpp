#include "calc/CalculatorState.h"
#include "calc/FloatErrors.h"

#include <gtest/gtest.h>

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
