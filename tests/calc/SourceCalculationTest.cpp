/*
 * Checks SourceCalculator against the reference CalculatorState and against its own invariants,
 * using GoogleTest. Prepare turns three primaries into PreparedSources: the chosen path, the
 * primary matrix, Y per watt, luminous efficiency and few-digit flags. Solve then turns
 * PreparedSources into power ratios for a white. SeenByObservers, Drift, LuminousEfficacy,
 * OpticalPowers and NearestReachableWhite all read that pair, so every test calls Prepare first,
 * then Solve, then the rest. Sweeps built on an EmitterCache must give the same numbers, bit for
 * bit, as the single calculation.
 */
#include "calc/SourceCalculation.h"

#include "calc/FloatErrors.h"
#include "calc/Gamut.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <typeinfo>

using namespace pelmora;

namespace {

// Each primary holds one emitter with a Fwhm of 0.0. The next test shows that zero width, whole
// nanometres and one emitter per primary keep the window-table path under the default settings.
std::array<Primary, 3> Lines(double red, double green, double blue)
{
    return {Primary{{red, 0.0, 1.0}}, Primary{{green, 0.0, 1.0}}, Primary{{blue, 0.0, 1.0}}};
}

// Used as the white handed to Solve. The seen-white tests expect its X and Y to come back within
// 1e-12 of kD65XY.
const Chromaticity kD65 = WhitePointOf(WhitePointPresets[0]);
constexpr ChromaticityXY kD65XY = {0.313, 0.329};

// Whole nanometres only, because a fractional line leaves the table path.
struct TableTriple
{
    std::int32_t Red, Green, Blue;
};

class TablePath : public ::testing::TestWithParam<TableTriple>
{
};

} // namespace

// Whole-nanometre lines under the 1931 observer: the window's matrix and the window's very
// ratios, or the window's very error, for every preset white.
TEST_P(TablePath, GivesTheWindowsDigits)
{
    // The calculator's path must be the table path before comparing it with the reference state.
    const TableTriple t = GetParam();
    SourceCalculator calculator;
    const PreparedSources sources = calculator.Prepare(Lines(t.Red, t.Green, t.Blue));
    ASSERT_EQ(sources.Path, CalculationPath::WindowTable);
    // The reference state needs its tables, then the wavelengths, then the matrix, in that order,
    // before any white is selected. The matrix must be equal, not merely close.
    CalculatorState state;
    state.InitSpectralTables();
    state.SetWavelengths(t.Red, t.Green, t.Blue);
    state.BuildPrimaryMatrix();
    EXPECT_EQ(sources.PrimaryMatrix, state.PrimaryMatrix);
    // Indices 0 to 4 are the preset whites; SelectWhitePoint sets state.WhitePoint for each.
    for (int white = 0; white < 5; ++white) {
        state.SelectWhitePoint(white);
        // ComputePowerRatios is handed a copy, so whatever it does with its matrix argument leaves
        // state.PrimaryMatrix as built for the next white.
        Matrix3 matrix = state.PrimaryMatrix;
        PowerRatios expected{};
        const char *expectedError = nullptr;
        try {
            state.ComputePowerRatios(matrix, state.WhitePoint, expected, 3);
        } catch (const Exception &error) {
            // Only the dynamic type is recorded, so both sides must fail with the same Exception
            // subclass, not just fail.
            expectedError = typeid(error).name();
        }
        try {
            const PowerRatios ratios = calculator.Solve(sources, state.WhitePoint);
            // The calculator gave ratios, so the reference must not have thrown for this white.
            ASSERT_EQ(expectedError, nullptr) << "white " << white;
            // Bit patterns are compared, so even a sign of zero or a last-digit difference fails
            // the test.
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_EQ(std::bit_cast<std::uint64_t>(ratios[i]),
                          std::bit_cast<std::uint64_t>(expected[i]))
                    << "white " << white << " primary " << i;
        } catch (const Exception &error) {
            // The calculator threw, so the reference must have thrown too, with the same type
            // name.
            ASSERT_NE(expectedError, nullptr) << error.what();
            EXPECT_STREQ(typeid(error).name(), expectedError);
        }
    }
}

// The triples include the table's ends: 829 nm, where the table's ybar is 0, and 381, 388 and 753
// nm, where it has few digits. Test names read like 635_532_457.
INSTANTIATE_TEST_SUITE_P(Triples, TablePath,
                         ::testing::Values(TableTriple{635, 532, 457}, TableTriple{630, 532, 467},
                                           TableTriple{581, 501, 381}, TableTriple{829, 532, 457},
                                           TableTriple{828, 579, 499}, TableTriple{600, 560, 480},
                                           TableTriple{753, 520, 388}),
                         [](const auto &test) {
                             return std::to_string(test.param.Red) + "_" +
                                    std::to_string(test.param.Green) + "_" +
                                    std::to_string(test.param.Blue);
                         });

// The settings are observer, line shape and a force flag. A default-built SourceSettings is the
// unforced 1931 case and takes the table.
TEST(SourceCalculation, TheTableOnlyForOneWholeLineEachUnder1931Unforced)
{
    const SourceSettings plain;
    const SourceSettings forced{ObserverId::Cie1931TwoDegree, LineShape::Gaussian, true};
    const SourceSettings tenDegree{ObserverId::Cie1964TenDegree, LineShape::Gaussian, false};
    EXPECT_EQ(PathFor(Lines(635, 532, 457), plain), CalculationPath::WindowTable);
    EXPECT_EQ(PathFor(Lines(635, 532, 457), forced), CalculationPath::ColourMatchingFunctions);
    EXPECT_EQ(PathFor(Lines(635, 532, 457), tenDegree), CalculationPath::ColourMatchingFunctions);
    // Half a nanometre is enough to leave the table.
    EXPECT_EQ(PathFor(Lines(635.5, 532, 457), plain), CalculationPath::ColourMatchingFunctions);
    auto widened = Lines(635, 532, 457);
    widened[1][0].Fwhm = 0.1;
    EXPECT_EQ(PathFor(widened, plain), CalculationPath::ColourMatchingFunctions);
    auto twoDiodes = Lines(635, 532, 457);
    // A second emitter at the same wavelength still leaves the table, so the emitter count alone
    // decides.
    twoDiodes[0].push_back({635, 0.0, 1.0});
    EXPECT_EQ(PathFor(twoDiodes, plain), CalculationPath::ColourMatchingFunctions);
}

// Six decimals leave ybar fewer than three significant digits at 388 nm and below and at
// 753 nm and above.
TEST(SourceCalculation, TheTableHasFewDigitsAtTheEnds)
{
    // Every wavelength from 360 to 830 nm is checked, so the flag is true exactly on 360–388 and
    // 753–830.
    for (std::int32_t wavelength = 360; wavelength <= 830; ++wavelength)
        EXPECT_EQ(TableHasFewDigits(wavelength), wavelength <= 388 || wavelength >= 753)
            << wavelength;
    SourceCalculator calculator;
    // The flags follow the primaries' order: red at 753 nm is flagged, blue at 389 nm is not.
    const PreparedSources sources = calculator.Prepare(Lines(753, 532, 389));
    EXPECT_EQ(sources.FewSignificantDigits, (std::array<bool, 3>{true, false, false}));
    const SourceSettings forced{ObserverId::Cie1931TwoDegree, LineShape::Gaussian, true};
    // On the forced functions path nothing is flagged, even at 388 nm, since the table is not
    // used.
    SourceCalculator spectral(forced);
    EXPECT_EQ(spectral.Prepare(Lines(753, 532, 388)).FewSignificantDigits,
              (std::array<bool, 3>{false, false, false}));
}

// The functions give the table's ratios to the table's rounding where ybar has digits, and
// far from them where it has not: at 828 nm the table's ybar of 0.000001 is 48 % off.
TEST(SourceCalculation, ForcedFunctionsAgreeWithTheTableWhereItHasDigits)
{
    SourceCalculator table;
    SourceCalculator spectral({ObserverId::Cie1931TwoDegree, LineShape::Gaussian, true});
    // The relative difference is taken against the functions' ratio, as the reference.
    const auto relative = [&](double red, double green, double blue, std::size_t i) {
        const PowerRatios a = table.Solve(table.Prepare(Lines(red, green, blue)), kD65);
        const PowerRatios b = spectral.Solve(spectral.Prepare(Lines(red, green, blue)), kD65);
        return std::fabs(a[i] - b[i]) / std::fabs(b[i]);
    };
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_LT(relative(635, 532, 457, i), 1e-4);
    // At 828 nm the red ratio is off by 40 to 60 %, which brackets the 48 % in the comment above.
    EXPECT_GT(relative(828, 532, 457, 0), 0.4);
    EXPECT_LT(relative(828, 532, 457, 0), 0.6);
}

// With the powers solved for, the chosen observer sees the white asked for: widths, two
// diodes and the power counted on another observer's range all go the whole way round.
TEST(SourceCalculation, SolvedPowersMixTheWhiteUnderTheChosenObserver)
{
    // Every observer with both line shapes, over primaries with widths and a two-emitter red, so
    // these always take the functions path.
    for (const ObserverId id : kObservers) {
        for (const LineShape shape : {LineShape::Gaussian, LineShape::Lorentzian}) {
            SourceCalculator calculator({id, shape, false});
            const std::array<Primary, 3> primaries = {Primary{{638, 1.5, 2.0}, {655, 1.0, 1.0}},
                                                      Primary{{520, 2.0, 1.0}},
                                                      Primary{{450, 0.0, 1.0}}};
            const PreparedSources sources = calculator.Prepare(primaries);
            EXPECT_EQ(sources.Path, CalculationPath::ColourMatchingFunctions);
            const PowerRatios ratios = calculator.Solve(sources, kD65);
            // Solve scales the ratios so that the smallest is exactly 1.
            EXPECT_EQ(std::min({ratios[0], ratios[1], ratios[2]}), 1.0);
            const auto seen = calculator.SeenByObservers(sources, ratios, kD65XY);
            // The seen whites are indexed by the ObserverId value, and each entry carries its own
            // id.
            const ObserverWhite &own = seen[static_cast<std::size_t>(id)];
            ASSERT_EQ(own.Observer, id);
            EXPECT_NEAR(own.White.X, 0.313, 1e-12) << ObserverOf(id).Name;
            EXPECT_NEAR(own.White.Y, 0.329, 1e-12) << ObserverOf(id).Name;
        }
    }
}

// Lumens use the 1931 ybar whatever the observer: a 555 nm line is 683 lm/W under any.
TEST(SourceCalculation, PhotometryIsAlwaysThe1931Ybar)
{
    // A non-1931 observer makes the split visible: efficiency at 555 nm is the 1931 peak of
    // exactly 1, while Y per watt is that observer's own Y.
    SourceCalculator calculator({ObserverId::Cie2015TwoDegree, LineShape::Gaussian, false});
    const PreparedSources sources = calculator.Prepare(Lines(600, 555, 450));
    EXPECT_EQ(sources.LuminousEfficiency[1], 1.0);
    EXPECT_EQ(sources.YPerWatt[1], ObserverOf(ObserverId::Cie2015TwoDegree).At(555).Y);
    EXPECT_NE(sources.YPerWatt[1], 1.0);
    const PowerRatios ratios = calculator.Solve(sources, kD65);
    const std::optional<double> efficacy = calculator.LuminousEfficacy(sources, ratios);
    ASSERT_TRUE(efficacy);
    // lm/W of the mix: the lumens asked for over the watts it takes.
    const auto watts = calculator.OpticalPowers(sources, 1000.0, ratios);
    // OpticalPowers for 1000 lumens gives the watts of each primary, so their sum sets the
    // efficacy.
    EXPECT_NEAR(*efficacy, 1000.0 / (watts[0] + watts[1] + watts[2]), 1e-9);
    EXPECT_GT(*efficacy, 0.0);
    EXPECT_LT(*efficacy, 683.0);
    // Outside the triangle there is no mix to have an efficacy.
    SourceCalculator table;
    const PreparedSources narrow = table.Prepare(Lines(600, 550, 495));
    // These lines cannot mix D65, so LuminousEfficacy returns an empty optional.
    EXPECT_FALSE(table.LuminousEfficacy(narrow, table.Solve(narrow, kD65)));
}

// 630/532/467 nm lines balanced to the window's D65 under the 1931 observer (the window's
// table): the other observers see the white 0.005 to 0.008 from daylight.
TEST(SourceCalculation, OtherObserversSeeTheBalancedWhiteAwayFromDaylight)
{
    SourceCalculator calculator;
    const PreparedSources sources = calculator.Prepare(Lines(630, 532, 467));
    // Kept on the table path so the first row compares the window's own balance.
    ASSERT_EQ(sources.Path, CalculationPath::WindowTable);
    const PowerRatios ratios = calculator.Solve(sources, kD65);
    const auto seen = calculator.SeenByObservers(sources, ratios, kD65XY);
    struct Expected
    {
        double WhiteX, WhiteY, DaylightX, DaylightY, DeltaUV;
    };
    // Rows follow kObservers. The first row's white is D65 to within table rounding, yet it sits
    // 0.000057 from its Daylight point, because that point is not exactly 0.313, 0.329.
    const std::array<Expected, 4> expected = {{
        {0.312999, 0.328999, 0.313006, 0.328916, 0.000057},
        {0.316824, 0.339692, 0.314049, 0.330856, 0.005203},
        {0.324092, 0.342719, 0.313703, 0.330649, 0.008228},
        {0.314402, 0.341936, 0.314010, 0.331128, 0.006772},
    }};
    for (std::size_t o = 0; o < 4; ++o) {
        SCOPED_TRACE(ObserverOf(kObservers[o]).Name);
        EXPECT_EQ(seen[o].Observer, kObservers[o]);
        EXPECT_NEAR(seen[o].White.X, expected[o].WhiteX, 5e-7);
        EXPECT_NEAR(seen[o].White.Y, expected[o].WhiteY, 5e-7);
        EXPECT_NEAR(seen[o].Daylight.X, expected[o].DaylightX, 5e-7);
        EXPECT_NEAR(seen[o].Daylight.Y, expected[o].DaylightY, 5e-7);
        EXPECT_NEAR(seen[o].DeltaUV, expected[o].DeltaUV, 5e-7);
        // DeltaUV stored in each entry must be the DeltaUV of its own White and Daylight.
        EXPECT_NEAR(seen[o].DeltaUV, DeltaUV(seen[o].White, seen[o].Daylight), 1e-15);
    }
}

TEST(SourceCalculation, ADriftOfZeroMovesNothing)
{
    // Ten-degree Lorentzian lines with a two-emitter red, so the functions path is drifted.
    SourceCalculator calculator({ObserverId::Cie1964TenDegree, LineShape::Lorentzian, false});
    const PreparedSources sources = calculator.Prepare(
        {Primary{{638, 1.5, 2.0}, {655, 1.0, 1.0}}, Primary{{520, 2, 1}}, Primary{{450, 1, 1}}});
    const PowerRatios ratios = calculator.Solve(sources, kD65);
    // With all drifts zero, every single shift and corner moves neither chromaticity nor
    // luminance, and no per-nanometre figure or most sensitive primary is reported.
    const DriftReport report = calculator.Drift(sources, ratios, {0.0, 0.0, 0.0});
    EXPECT_NEAR(report.NominalWhite.X, 0.313, 1e-12);
    EXPECT_NEAR(report.NominalWhite.Y, 0.329, 1e-12);
    for (const auto &single : report.Single) {
        for (const DriftPoint &point : single) {
            EXPECT_EQ(point.DeltaUV, 0.0);
            EXPECT_EQ(point.LuminanceChange, 0.0);
        }
    }
    for (const DriftPoint &corner : report.Corners) {
        EXPECT_EQ(corner.DeltaUV, 0.0);
        EXPECT_EQ(corner.LuminanceChange, 0.0);
    }
    for (const auto &perNm : report.DeltaUVPerNm)
        EXPECT_FALSE(perNm);
    EXPECT_FALSE(report.MostSensitive);
    // Only the primary that drifts has a figure per nanometre.
    const DriftReport green = calculator.Drift(sources, ratios, {0.0, 0.5, 0.0});
    EXPECT_FALSE(green.DeltaUVPerNm[0]);
    ASSERT_TRUE(green.DeltaUVPerNm[1]);
    EXPECT_GT(*green.DeltaUVPerNm[1], 0.0);
    EXPECT_EQ(green.MostSensitive, 1);
    EXPECT_EQ(green.Single[0][0].DeltaUV, 0.0);
}

// 638/520/450 nm lines balanced to D65, each moved by 1 nm.
TEST(SourceCalculation, DriftOfOneNanometreEach)
{
    // The default settings put these whole lines on the table path.
    SourceCalculator calculator;
    const PreparedSources sources = calculator.Prepare(Lines(638, 520, 450));
    const PowerRatios ratios = calculator.Solve(sources, kD65);
    const DriftReport report = calculator.Drift(sources, ratios, {1.0, 1.0, 1.0});
    struct Expected
    {
        double X, Y, DeltaUV, Luminance;
    };
    // Each primary's first pair is the +1 nm shift, its second the −1 nm shift; luminance is
    // checked to 5e-5.
    const std::array<std::array<Expected, 2>, 3> single = {{
        {{{0.308121, 0.329293, 0.003541, -1.1762}, {0.317805, 0.328740, 0.003493, 1.2068}}},
        {{{0.313528, 0.332595, 0.002215, 1.8018}, {0.312613, 0.325027, 0.002520, -1.8982}}},
        {{{0.312730, 0.329655, 0.000533, 0.1053}, {0.313256, 0.328365, 0.000514, -0.1012}}},
    }};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t s = 0; s < 2; ++s) {
            SCOPED_TRACE(std::to_string(i) + (s ? " -1 nm" : " +1 nm"));
            const DriftPoint &point = report.Single[i][s];
            // A single shift moves only its own primary, by plus or minus the drift given.
            EXPECT_EQ(point.Shift[i], s ? -1.0 : 1.0);
            EXPECT_NEAR(point.White.X, single[i][s].X, 5e-7);
            EXPECT_NEAR(point.White.Y, single[i][s].Y, 5e-7);
            EXPECT_NEAR(point.DeltaUV, single[i][s].DeltaUV, 5e-7);
            EXPECT_NEAR(point.LuminanceChange, single[i][s].Luminance, 5e-5);
        }
    }
    // Each corner shifts every primary. Bit 4 of the index gives red's sign and bit 1 gives
    // blue's, clear bit meaning −1 nm. Corner 0 therefore moves red and blue down.
    const std::array<Expected, 8> corners = {{
        {0.317708, 0.324191, 0.005474, -0.7926},
        {0.317193, 0.325465, 0.004466, -0.5861},
        {0.318540, 0.331668, 0.003618, 2.9075},
        {0.318034, 0.332938, 0.003475, 3.1140},
        {0.307961, 0.324629, 0.003625, -3.1756},
        {0.307415, 0.325938, 0.003694, -2.9691},
        {0.308952, 0.332292, 0.004184, 0.5244},
        {0.308415, 0.333596, 0.005175, 0.7309},
    }};
    for (std::size_t c = 0; c < 8; ++c) {
        SCOPED_TRACE("corner " + std::to_string(c));
        const DriftPoint &corner = report.Corners[c];
        EXPECT_EQ(corner.Shift[0], c & 4 ? 1.0 : -1.0);
        EXPECT_EQ(corner.Shift[2], c & 1 ? 1.0 : -1.0);
        EXPECT_NEAR(corner.White.X, corners[c].X, 5e-7);
        EXPECT_NEAR(corner.White.Y, corners[c].Y, 5e-7);
        EXPECT_NEAR(corner.DeltaUV, corners[c].DeltaUV, 5e-7);
        EXPECT_NEAR(corner.LuminanceChange, corners[c].Luminance, 5e-5);
    }
    // Corner 0 has the largest DeltaUV of the eight, 0.005474.
    EXPECT_EQ(report.WorstCorner, 0);
    EXPECT_EQ(report.MostSensitive, 0);
    // With a 1 nm drift, each figure is the larger of that primary's two single shifts. Red takes
    // 0.003541 over 0.003493, green 0.002520 over 0.002215, and blue 0.000533 over 0.000514. Red's
    // is the largest, hence MostSensitive is 0.
    EXPECT_NEAR(*report.DeltaUVPerNm[0], 0.003541, 5e-7);
    EXPECT_NEAR(*report.DeltaUVPerNm[1], 0.002520, 5e-7);
    EXPECT_NEAR(*report.DeltaUVPerNm[2], 0.000533, 5e-7);
}

TEST(SourceCalculation, ADriftBelowZeroOrOutOfTheObserverIsRefused)
{
    SourceCalculator calculator;
    // The ratios come from a different preparation, since only the refusals are checked here.
    const PreparedSources sources = calculator.Prepare(Lines(829, 520, 450));
    const PowerRatios ratios = calculator.Solve(calculator.Prepare(Lines(828, 520, 450)),
                                                kD65); // any powers do for the refusal
    try {
        // The negative drift is refused with its primary index 1 and the message naming green.
        calculator.Drift(sources, ratios, {0.0, -0.5, 0.0});
        FAIL() << "a negative drift was accepted";
    } catch (const SourceError &error) {
        EXPECT_EQ(error.Problem(), SourceProblem::DriftNegative);
        EXPECT_EQ(error.PrimaryIndex(), 1);
        EXPECT_EQ(std::string(error.what()), "green: drift below 0 nm; accepted: 0 nm or more");
    }
    try {
        // 829 + 1.5 = 830.5 nm passes the observer's 830 nm end, so the red emitter is refused.
        calculator.Drift(sources, ratios, {1.5, 0.0, 0.0});
        FAIL() << "a drift past 830 nm was accepted";
    } catch (const SourceError &error) {
        EXPECT_EQ(error.Problem(), SourceProblem::DriftOutsideObserver);
        EXPECT_EQ(error.PrimaryIndex(), 0);
        EXPECT_EQ(error.EmitterIndex(), 0);
        EXPECT_EQ(std::string(error.what()),
                  "red emitter 1: drifted to 830.5 nm, outside the CIE 1931 2° observer's 360 to "
                  "830 nm");
    }
    // 829 + 1 = 830 nm is accepted, so the upper end is inclusive.
    EXPECT_NO_THROW(calculator.Drift(sources, ratios, {1.0, 0.0, 0.0}));
}

TEST(SourceCalculation, AWhiteInsideTheTriangleHasNoNearestWhite)
{
    // All three whites lie inside the triangle of these lines under this observer.
    SourceCalculator calculator({ObserverId::Cie2015TenDegree, LineShape::Gaussian, false});
    const PreparedSources sources = calculator.Prepare(Lines(630, 532, 467));
    for (const ChromaticityXY white :
         {kD65XY, ChromaticityXY{0.283, 0.297}, ChromaticityXY{1.0 / 3.0, 1.0 / 3.0}})
        EXPECT_FALSE(calculator.NearestReachableWhite(sources, white));
}

// 600/550/495 nm cannot mix D65: the nearest white lies on the triangle, nothing of the
// triangle is nearer, one share is 0 and the shares mix exactly that point.
TEST(SourceCalculation, TheNearestReachableWhiteIsOnTheTriangleAndMixable)
{
    // Both the table and the forced functions must find the same kind of nearest white.
    for (const bool forced : {false, true}) {
        SourceCalculator calculator({ObserverId::Cie1931TwoDegree, LineShape::Gaussian, forced});
        const PreparedSources sources = calculator.Prepare(Lines(600, 550, 495));
        const PowerRatios ratios = calculator.Solve(sources, kD65);
        // A negative ratio shows that D65 lies outside the triangle.
        EXPECT_LT(std::min({ratios[0], ratios[1], ratios[2]}), 0.0);
        const auto nearest = calculator.NearestReachableWhite(sources, kD65XY);
        ASSERT_TRUE(nearest);
        EXPECT_NEAR(nearest->DeltaUV, DeltaUV(nearest->XY, kD65XY), 1e-12);
        EXPECT_GT(nearest->DeltaUV, 0.01);
        const ChromaticityXY uv = ToUV(nearest->XY);
        EXPECT_NEAR(uv.X, nearest->UV.X, 1e-12);
        EXPECT_NEAR(uv.Y, nearest->UV.Y, 1e-12);
        int zeros = 0;
        double total = 0.0;
        for (const double share : nearest->PowerShares) {
            zeros += share == 0.0;
            EXPECT_GE(share, 0.0);
            total += share;
        }
        EXPECT_EQ(zeros, 1);
        EXPECT_NEAR(total, 1.0, 1e-12);
        // The shares, as watts of each primary, mix the nearest white.
        Tristimulus mix;
        for (std::size_t i = 0; i < 3; ++i) {
            // Column i of the primary matrix holds that primary's chromaticity x and y. Scaled by
            // Y per watt, a share becomes X = x/y·Y, Y and Z = (1−x−y)/y·Y.
            const double x = sources.PrimaryMatrix[kRowX * 3 + i];
            const double y = sources.PrimaryMatrix[kRowY * 3 + i];
            const double perWatt = sources.YPerWatt[i];
            mix = mix + nearest->PowerShares[i] *
                            Tristimulus{x / y * perWatt, perWatt, (1.0 - x - y) / y * perWatt};
        }
        const ChromaticityXY mixed = ChromaticityOf(mix);
        EXPECT_NEAR(mixed.X, nearest->XY.X, 1e-9);
        EXPECT_NEAR(mixed.Y, nearest->XY.Y, 1e-9);
        // No point of the triangle is nearer: a grid of convex combinations in u'v'.
        std::array<ChromaticityXY, 3> corners;
        for (std::size_t i = 0; i < 3; ++i)
            corners[i] = ToUV({sources.PrimaryMatrix[i], sources.PrimaryMatrix[3 + i]});
        const ChromaticityXY w = ToUV(kD65XY);
        // Barycentric steps of 1/50 with a + b ≤ 50 give 51·52/2 = 1326 points. None may be nearer
        // to D65 than the found white, allowing 1e-12.
        for (int a = 0; a <= 50; ++a) {
            for (int b = 0; a + b <= 50; ++b) {
                const double s = a / 50.0, t = b / 50.0, u = 1.0 - s - t;
                const double px = s * corners[0].X + t * corners[1].X + u * corners[2].X;
                const double py = s * corners[0].Y + t * corners[1].Y + u * corners[2].Y;
                ASSERT_GE(std::hypot(px - w.X, py - w.Y), nearest->DeltaUV - 1e-12);
            }
        }
    }
}

// A sweep's columns are the single calculation's numbers, each emitter integrated once.
TEST(SourceCalculation, SweptPrimariesGiveTheSingleCalculationsNumbers)
{
    // The calculator and the cache share settings, so their integrations can be compared exactly.
    const SourceSettings settings{ObserverId::Cie1964TenDegree, LineShape::Gaussian, false};
    SourceCalculator calculator(settings);
    EmitterCache cache(settings.Observer, settings.Shape);
    // The sweep runs from 630 to 640 nm in steps of 0.1 at width 2.0: (640 − 630) / 0.1 + 1 = 101
    // points, with both ends included.
    const SweptPrimary red(cache, 0, 630.0, 640.0, 0.1, 2.0);
    ASSERT_EQ(red.Size(), 101u);
    EXPECT_EQ(red.Wavelength(0), 630.0);
    EXPECT_EQ(red.Wavelength(100), 640.0);
    EXPECT_DOUBLE_EQ(red.Wavelength(37), 633.7);
    // Green gives 2 points (520 and 521 nm) and blue gives 1 point (450 nm).
    const SweptPrimary green(cache, 1, 520.0, 521.0, 1.0, 2.0);
    const SweptPrimary blue(cache, 2, 450.0, 450.0, 1.0, 2.0);
    // After building the sweeps, Computed reports 208, twice the 104 swept wavelengths.
    EXPECT_EQ(cache.Computed(), 2u * (101 + 2 + 1));
    ASSERT_EQ(green.Size(), 2u);
    ASSERT_EQ(blue.Size(), 1u);
    for (const std::size_t k : {0u, 37u, 100u}) {
        // Green is 521 nm, which is green[1]; blue is 450 nm, which is blue[0].
        const PreparedSources sources =
            calculator.Prepare({Primary{{red.Wavelength(k), 2.0, 1.0}}, Primary{{521.0, 2.0, 1.0}},
                                Primary{{450.0, 2.0, 1.0}}});
        // The sweep's columns must equal the prepared ones exactly, not just closely.
        EXPECT_EQ(red[k].X, sources.PrimaryMatrix[kRowX * 3 + 0]);
        EXPECT_EQ(red[k].Y, sources.PrimaryMatrix[kRowY * 3 + 0]);
        EXPECT_EQ(red[k].YPerWatt, sources.YPerWatt[0]);
        EXPECT_EQ(red[k].LuminousEfficiency, sources.LuminousEfficiency[0]);
        EXPECT_EQ(SolveColumns(red[k], green[1], blue[0], kD65), calculator.Solve(sources, kD65));
    }
    // A step of zero is refused.
    EXPECT_THROW(SweptPrimary(cache, 0, 630.0, 640.0, 0.0, 2.0), SourceError);
    try {
        // The ten-degree cache accepts 385 nm, so reaching FAIL means the 2015 two-degree cache
        // accepted it too. Its refusal names blue, index 2.
        SweptPrimary(cache, 2, 385.0, 395.0, 1.0, 0.0);
        SUCCEED();
        EmitterCache later(ObserverId::Cie2015TwoDegree, LineShape::Gaussian);
        SweptPrimary(later, 2, 385.0, 395.0, 1.0, 0.0);
        FAIL() << "385 nm accepted under the 2015 observer";
    } catch (const SourceError &error) {
        EXPECT_EQ(error.Problem(), SourceProblem::OutsideObserver);
        EXPECT_EQ(error.PrimaryIndex(), 2);
    }
}

// A sweep's whites from each wavelength's responses under every observer: the very numbers
// of the calculator's, lines and widths, under the chosen observer and the others, for
// every preset white (and a white outside the daylight presets).
TEST(SourceCalculation, ResponsesGiveTheCalculatorsSeenWhites)
{
    struct Case
    {
        SourceSettings Settings;
        double Red, Green, Blue, Width;
    };
    // The cases are three table-path sets of lines, a ten-degree Lorentzian set with fractional
    // lines and widths, and a forced ten-degree set.
    for (const Case &c : {Case{{}, 630.0, 532.0, 467.0, 0.0}, Case{{}, 581.0, 501.0, 381.0, 0.0},
                          Case{{}, 780.0, 579.0, 499.0, 0.0},
                          Case{{ObserverId::Cie2015TenDegree, LineShape::Lorentzian, false},
                               638.5,
                               520.25,
                               450.0,
                               2.0},
                          Case{{ObserverId::Cie1964TenDegree, LineShape::Gaussian, true},
                               700.0,
                               545.0,
                               440.0,
                               5.0}}) {
        SourceCalculator calculator(c.Settings);
        const std::array<Primary, 3> primaries = {Primary{{c.Red, c.Width, 1.0}},
                                                  Primary{{c.Green, c.Width, 1.0}},
                                                  Primary{{c.Blue, c.Width, 1.0}}};
        const PreparedSources sources = calculator.Prepare(primaries);
        // The responses are per wavelength and width, independent of the other primaries.
        const std::array<ObserverResponses, 3> responses = {
            calculator.ResponsesOf(c.Red, c.Width), calculator.ResponsesOf(c.Green, c.Width),
            calculator.ResponsesOf(c.Blue, c.Width)};
        std::vector<Chromaticity> whites;
        for (const WhitePointPreset &preset : WhitePointPresets)
            whites.push_back(WhitePointOf(preset));
        // A white outside the daylight presets.
        whites.push_back({0.45, 0.41, 0.14});
        for (const Chromaticity &white : whites) {
            const PowerRatios ratios = calculator.Solve(sources, white);
            const ChromaticityXY xy = {white.X, white.Y};
            const auto expected = calculator.SeenByObservers(sources, ratios, xy);
            // The free SeenByObservers takes pointers to the three responses and the daylight
            // point for the white, and must match the calculator's numbers exactly.
            const auto seen = SeenByObservers({&responses[0], &responses[1], &responses[2]}, ratios,
                                              calculator.DaylightOf(xy));
            for (std::size_t o = 0; o < kObservers.size(); ++o) {
                EXPECT_EQ(seen[o].Observer, expected[o].Observer);
                EXPECT_EQ(seen[o].White.X, expected[o].White.X) << c.Red << " " << o;
                EXPECT_EQ(seen[o].White.Y, expected[o].White.Y) << c.Red << " " << o;
                EXPECT_EQ(seen[o].Daylight.X, expected[o].Daylight.X);
                EXPECT_EQ(seen[o].Daylight.Y, expected[o].Daylight.Y);
                EXPECT_EQ(seen[o].DeltaUV, expected[o].DeltaUV);
            }
        }
    }
}

TEST(SourceCalculation, APrimaryWithoutLuminanceIsACalculationError)
{
    // Only X, Y and Z are set; YPerWatt and the other fields keep PrimaryColumn's defaults.
    PrimaryColumn dark;
    dark.X = 0.7;
    dark.Y = 0.3;
    dark.Z = 0.0;
    EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
    // Single-point sweeps with zero width supply green and blue columns for SolveColumns.
    const SweptPrimary green(cache, 1, 532.0, 532.0, 1.0, 0.0);
    const SweptPrimary blue(cache, 2, 457.0, 457.0, 1.0, 0.0);
    try {
        SolveColumns(dark, green[0], blue[0], kD65);
        FAIL() << "solved without luminance";
    } catch (const ENoLuminance &error) {
        EXPECT_EQ(std::string(error.what()),
                  "The red primary's emitters give no luminance under this observer");
    }
}
