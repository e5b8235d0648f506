#include "calc/Ranking.h"

#include "calc/LaserBudget.h"
#include "calc/LocusPockets.h"
#include "calc/ReferenceCoverage.h"
#include "calc/SourceCalculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace pelmora;

namespace {

constexpr ChromaticityXY kD65{0.313, 0.329};

// --- Budgets -------------------------------------------------------------------------------

TEST(LaserBudget, OneCaseByHand)
{
    // Ratios 2 : 1 : 1 with efficiencies 0.2, 0.6 and 0.05: sum r V = 1.05, so 683 lm need
    // P = r / 1.05 W, that is 40/21, 20/21 and 20/21 W.
    const LaserBudget budget =
        BudgetOf(683.0, {2.0, 1.0, 1.0}, {0.2, 0.6, 0.05},
                 {LaserLimits{1.5, 0.3}, LaserLimits{2.0, 0.2}, LaserLimits{0.5, 0.4}});
    EXPECT_NEAR(budget.OpticalWatts[0], 40.0 / 21.0, 1e-12);
    EXPECT_NEAR(budget.OpticalWatts[1], 20.0 / 21.0, 1e-12);
    EXPECT_NEAR(budget.OpticalWatts[2], 20.0 / 21.0, 1e-12);
    EXPECT_NEAR(budget.TotalOpticalWatts, 80.0 / 21.0, 1e-12);
    // Red needs 40/21 W of its 1.5 W and blue 20/21 W of its 0.5 W.
    EXPECT_EQ(budget.Within[0], false);
    EXPECT_EQ(budget.Within[1], true);
    EXPECT_EQ(budget.Within[2], false);
    EXPECT_NEAR(*budget.Shortfall[0], 40.0 / 21.0 - 1.5, 1e-12);
    EXPECT_EQ(*budget.Shortfall[1], 0.0);
    EXPECT_NEAR(*budget.Shortfall[2], 20.0 / 21.0 - 0.5, 1e-12);
    EXPECT_FALSE(budget.AllWithin());
    // Max over needed: 0.7875, 2.1 and 0.525; blue runs out first, at 683 x 0.525 lm.
    ASSERT_TRUE(budget.MostLumens);
    EXPECT_NEAR(*budget.MostLumens, 358.575, 1e-9);
    EXPECT_EQ(budget.FirstLimit, 2);
    // Electrical: 400/63, 100/21 and 50/21 W; heat is that less the optical watts.
    EXPECT_NEAR(*budget.ElectricalWatts[0], 400.0 / 63.0, 1e-12);
    EXPECT_NEAR(*budget.ElectricalWatts[1], 100.0 / 21.0, 1e-12);
    EXPECT_NEAR(*budget.ElectricalWatts[2], 50.0 / 21.0, 1e-12);
    EXPECT_NEAR(*budget.HeatWatts[0], 400.0 / 63.0 - 40.0 / 21.0, 1e-12);
    EXPECT_NEAR(*budget.TotalElectricalWatts, 400.0 / 63.0 + 150.0 / 21.0, 1e-12);
    EXPECT_NEAR(*budget.TotalHeatWatts, 400.0 / 63.0 + 150.0 / 21.0 - 80.0 / 21.0, 1e-12);
}

TEST(LaserBudget, UnknownLimitsLeaveTheirFiguresOut)
{
    const LaserBudget budget =
        BudgetOf(100.0, {1.5, 1.0, 2.0}, {0.2, 0.7, 0.04},
                 {LaserLimits{1.0, std::nullopt}, LaserLimits{}, LaserLimits{std::nullopt, 0.5}});
    EXPECT_TRUE(budget.Within[0]);
    EXPECT_FALSE(budget.Within[1]);
    EXPECT_FALSE(budget.Shortfall[1]);
    EXPECT_FALSE(budget.MostLumens);
    EXPECT_FALSE(budget.FirstLimit);
    EXPECT_FALSE(budget.ElectricalWatts[0]);
    EXPECT_TRUE(budget.ElectricalWatts[2]);
    EXPECT_FALSE(budget.TotalElectricalWatts);
    EXPECT_FALSE(budget.TotalHeatWatts);
    EXPECT_TRUE(budget.AllWithin() == (budget.OpticalWatts[0] <= 1.0));
}

// The most lumens is where the first laser reaches its max power: its budget puts that laser
// exactly at its limit and every other within its own.
TEST(LaserBudget, MostLumensPutsTheFirstLimitAtItsMaximum)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> ratio(0.1, 10.0), efficiency(0.01, 0.9),
        power(0.1, 20.0);
    for (int round = 0; round < 200; ++round) {
        const PowerRatios ratios = {ratio(random), ratio(random), ratio(random)};
        const std::array<double, 3> v = {efficiency(random), efficiency(random),
                                         efficiency(random)};
        const std::array<LaserLimits, 3> limits = {LaserLimits{power(random), 0.3},
                                                   LaserLimits{power(random), 0.3},
                                                   LaserLimits{power(random), 0.3}};
        const LaserBudget asked = BudgetOf(500.0, ratios, v, limits);
        ASSERT_TRUE(asked.MostLumens && asked.FirstLimit);
        const LaserBudget most = BudgetOf(*asked.MostLumens, ratios, v, limits);
        const auto first = static_cast<std::size_t>(*asked.FirstLimit);
        EXPECT_NEAR(most.OpticalWatts[first], *limits[first].MaxPower,
                    1e-12 * *limits[first].MaxPower);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_LE(most.OpticalWatts[i], *limits[i].MaxPower * (1.0 + 1e-12));
        EXPECT_EQ(asked.AllWithin(), *asked.MostLumens >= 500.0);
    }
}

// Units lit: the watts over one unit's max power rounded up, a whole number of units taken as
// it is despite the rounding of a product.
TEST(LaserBudget, UnitsLitRoundUpAWholeNumberKeptWhole)
{
    struct Case
    {
        double Watts, MaxPower;
        std::int64_t Units;
    };
    for (const Case &c : {Case{0.0, 1.0, 0}, Case{1e-300, 2.0, 1}, Case{1.0, 1.0, 1},
                          Case{1.001, 1.0, 2}, Case{2.5, 1.0, 3}, Case{0.3 * 3.0, 0.3, 3},
                          Case{0.1 * 7.0, 0.1, 7}, Case{6.0, 2.0, 3}, Case{6.0 + 1e-6, 2.0, 4}}) {
        SCOPED_TRACE(c.Watts);
        EXPECT_EQ(UnitsLit(c.Watts, c.MaxPower), c.Units);
    }
    // Products of a count and a power are whole numbers of units for every count.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> power(0.001, 50.0);
    for (int round = 0; round < 1000; ++round) {
        const double unit = power(random);
        const int count = 1 + round % 97;
        EXPECT_EQ(UnitsLit(unit * count, unit), count) << unit << " x " << count;
    }
}

// A laser of Count units: its budget is that of one laser of Count times the max power, and
// it lights the units its watts need, rounded up; at the most lumens the first limit lights
// them all.
TEST(LaserBudget, CountsMultiplyTheMaxPowerAndUnitsLitRoundUp)
{
    std::mt19937 random(29);
    std::uniform_real_distribution<double> ratio(0.1, 10.0), efficiency(0.01, 0.9), power(0.1, 5.0);
    std::uniform_int_distribution<int> units(1, 6);
    for (int round = 0; round < 200; ++round) {
        const PowerRatios ratios = {ratio(random), ratio(random), ratio(random)};
        const std::array<double, 3> v = {efficiency(random), efficiency(random),
                                         efficiency(random)};
        std::array<LaserLimits, 3> counted{}, whole{};
        for (std::size_t i = 0; i < 3; ++i) {
            counted[i] = {power(random), 0.3, units(random)};
            whole[i] = {*counted[i].MaxPower * counted[i].Count, 0.3};
        }
        const LaserBudget asked = BudgetOf(500.0, ratios, v, counted);
        const LaserBudget one = BudgetOf(500.0, ratios, v, whole);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(asked.Within[i], one.Within[i]);
            EXPECT_EQ(asked.Shortfall[i], one.Shortfall[i]);
            const double need = asked.OpticalWatts[i] / *counted[i].MaxPower;
            ASSERT_TRUE(asked.Units[i]);
            EXPECT_EQ(*asked.Units[i], static_cast<std::int64_t>(std::ceil(need)));
            EXPECT_EQ(*asked.Within[i], *asked.Units[i] <= counted[i].Count);
        }
        EXPECT_EQ(asked.MostLumens, one.MostLumens);
        EXPECT_EQ(asked.FirstLimit, one.FirstLimit);
        ASSERT_TRUE(asked.MostLumens && asked.FirstLimit);
        const LaserBudget most = BudgetOf(*asked.MostLumens, ratios, v, counted);
        const auto first = static_cast<std::size_t>(*asked.FirstLimit);
        EXPECT_EQ(most.Units[first], counted[first].Count);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_LE(*most.Units[i], counted[i].Count);
    }
    // By hand: red needs 40/21 W, 1.27 of its 1.5 W units, and is within two of them; blue needs
    // 20/21 W, 1.9 of its 0.5 W units, and is short of one.
    const LaserBudget budget =
        BudgetOf(683.0, {2.0, 1.0, 1.0}, {0.2, 0.6, 0.05},
                 {LaserLimits{1.5, 0.3, 2}, LaserLimits{2.0, 0.2, 3}, LaserLimits{0.5, 0.4}});
    EXPECT_EQ(budget.Units[0], 2);
    EXPECT_EQ(budget.Units[1], 1);
    EXPECT_EQ(budget.Units[2], 2);
    EXPECT_EQ(budget.Within[0], true);
    EXPECT_EQ(budget.Within[2], false);
    EXPECT_NEAR(*budget.Shortfall[2], 20.0 / 21.0 - 0.5, 1e-12);
    // Max over needed: 3 x 0.7875, 3 x 2.1 and 0.525: blue first, as with one unit each.
    EXPECT_NEAR(*budget.MostLumens, 358.575, 1e-9);
}

// --- The locus's part inside triangles -------------------------------------------------------

TEST(LocusPockets, AgreesWithTheClipOfTheWholeLocusForCornersAtDecimalWavelengths)
{
    const GamutCalculator gamut(Cie1931Tables());
    const std::vector<ChromaticityXY> locus(gamut.LocusXY().begin(), gamut.LocusXY().end());
    const LocusPockets pockets(locus);
    ASSERT_GT(pockets.PocketCount(), 0u);
    // The pockets' way, or none where a corner lies outside the hull.
    const auto through = [&](const Triangle &t) -> std::optional<double> {
        const reference::PreparedTriangle prepared = reference::Prepare(t);
        if (!prepared.Proper)
            return 0.0;
        return pockets.IntersectionArea(prepared.Points, prepared.Planes, prepared.Area);
    };
    // Corners on the locus at decimal wavelengths and inside it: mixtures of two rows, and
    // points drawn towards the white.
    std::mt19937 random(2026);
    std::uniform_int_distribution<std::size_t> row(0, locus.size() - 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto corner = [&] {
        const std::size_t i = row(random);
        const ChromaticityXY a = locus[i], b = locus[(i + 1) % locus.size()];
        const double t = unit(random), inward = unit(random) < 0.5 ? 0.0 : 0.3 * unit(random);
        const ChromaticityXY p = {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
        return ChromaticityXY{p.X + inward * (kD65.X - p.X), p.Y + inward * (kD65.Y - p.Y)};
    };
    int fast = 0;
    for (int round = 0; round < 3000; ++round) {
        const Triangle t = {corner(), corner(), corner()};
        const std::optional<double> area = through(t);
        if (!area)
            continue;
        ++fast;
        EXPECT_NEAR(*area, IntersectionArea(locus, t), 1e-13)
            << t[0].X << ',' << t[0].Y << ' ' << t[1].X << ',' << t[1].Y << ' ' << t[2].X << ','
            << t[2].Y;
    }
    // Nearly all of them take the way through the pockets.
    EXPECT_GT(fast, 2900);
    // A corner outside the hull is left to the plain clip.
    const Triangle outside = {ChromaticityXY{0.9, 0.5}, locus[170], locus[100]};
    EXPECT_FALSE(pockets.InHull(outside[0]));
    EXPECT_FALSE(through(outside).has_value());
}

// --- The ranking against a plain evaluation of every combination -------------------------------

// Two equal reds (ties by construction), lasers without a max power or an efficiency, a
// yellow green and a cyan blue that leave D65 outside some triangles.
std::vector<RankLaser> SmallCatalogue()
{
    return {
        {638, 1.0, {2.0, 0.30}, 0},  {655, 1.5, {std::nullopt, 0.32}, 0},
        {642, 1.2, {3.5, 0.28}, 0},  {638, 1.0, {2.0, 0.30}, 0},
        {520, 1.8, {1.5, 0.18}, 1},  {532, 0.1, {1.0, std::nullopt}, 1},
        {575, 2.0, {2.0, 0.10}, 1},  {445, 1.5, {5.0, 0.40}, 2},
        {465, 2.0, {0.05, 0.33}, 2}, {488, 3.0, {3.0, 0.30}, 2},
    };
}

// The same with red 638 (both twins), green 532 and the blues 445 and 465 as lines at whole
// nanometres: under 1931 2° their combinations take the window's table, the rest the
// functions.
std::vector<RankLaser> CatalogueWithLines()
{
    std::vector<RankLaser> lasers = SmallCatalogue();
    for (const std::size_t line : {0u, 3u, 5u, 7u, 8u})
        lasers[line].Fwhm = 0.0;
    // With an efficiency, so that the table's combinations are ranked by electrical watts too.
    lasers[5].Limits.WallPlugEfficiency = 0.16;
    return lasers;
}

// The small catalogue with several units of some parts: the faint blue 465 nm forty times,
// the green 520 nm twice and one of the twin reds three times.
std::vector<RankLaser> CatalogueWithCounts()
{
    std::vector<RankLaser> lasers = SmallCatalogue();
    lasers[8].Limits.Count = 40;
    lasers[4].Limits.Count = 2;
    lasers[3].Limits.Count = 3;
    return lasers;
}

struct Plain
{
    std::array<std::size_t, 3> Lasers{};
    CalculationPath Path = CalculationPath::ColourMatchingFunctions;
    std::optional<double> Key;
    std::array<double, 3> Shares{};
    double Locus = 0.0, Efficacy = 0.0;
    std::optional<double> Metamerism, MostLumens, Electrical;
    std::array<double, 3> Watts{};
};

struct PlainRanking
{
    std::vector<Plain> Ranked; // best first
    LeftOut Left;
    // Those whose white is inside: within every max power at the target; the most lumens.
    std::size_t Reaching = 0;
    std::optional<Plain> Brightest;
};

bool Better(RankKey key, double a, double b)
{
    return key == RankKey::Metamerism || key == RankKey::Electrical ? a < b : a > b;
}

// Each combination through the core's own calculator, one at a time: the prepared sources on
// the path a single calculation takes, the window's solve, the plain clip of the whole locus
// (of the table's rows in the table's path), the observers' whites, and the watts
// by the formula.
PlainRanking Evaluate(const std::vector<RankLaser> &lasers, const RankSettings &settings)
{
    SourceCalculator calculator(settings.Sources);
    const GamutCalculator gamut(Cie1931Tables());
    // The white the chosen observer balances to: a daylight as it sees that daylight.
    const ChromaticityXY aimed = calculator.WhiteAimedAt(settings.White, settings.Spectrum);
    const Chromaticity white = {aimed.X, aimed.Y, (1.0 - aimed.Y) - aimed.X};
    PlainRanking out;
    for (std::size_t r = 0; r < lasers.size(); ++r) {
        for (std::size_t g = 0; g < lasers.size(); ++g) {
            for (std::size_t b = 0; b < lasers.size(); ++b) {
                if (lasers[r].Colour != 0 || lasers[g].Colour != 1 || lasers[b].Colour != 2)
                    continue;
                const std::array<std::size_t, 3> index = {r, g, b};
                std::array<Primary, 3> primaries;
                for (std::size_t c = 0; c < 3; ++c)
                    primaries[c] = {{lasers[index[c]].Wavelength, lasers[index[c]].Fwhm, 1.0}};
                const PreparedSources prepared = calculator.Prepare(primaries);
                PowerRatios ratios{};
                try {
                    ratios = calculator.Solve(prepared, white);
                } catch (const Exception &) {
                    ++out.Left.Failed;
                    continue;
                }
                if (ratios[0] < 0 || ratios[1] < 0 || ratios[2] < 0) {
                    ++out.Left.Outside;
                    continue;
                }
                Plain plain;
                plain.Lasers = index;
                plain.Path = prepared.Path;
                Triangle triangle;
                for (std::size_t c = 0; c < 3; ++c)
                    triangle[c] = prepared.Responses[c].Chromaticity;
                if (prepared.Path == CalculationPath::WindowTable)
                    triangle = gamut.PrimariesOf(prepared.TableWavelengths[0],
                                                 prepared.TableWavelengths[1],
                                                 prepared.TableWavelengths[2]);
                // The references against the CIE 1931 triangle; the locus share of the
                // observer's own locus, clipped whole.
                const GamutCoverage coverage = gamut.Coverage(prepared.Cie1931);
                for (std::size_t k = 0; k < 3; ++k)
                    plain.Shares[k] = coverage.ReferenceXY[k].Share;
                const ObserverLocus &locus = OwnLocusOf(settings.Sources.Observer);
                plain.Locus = IntersectionArea(locus.XY(), triangle) / locus.AreaXY();
                plain.Efficacy = *calculator.LuminousEfficacy(prepared, ratios);
                if (settings.DaylightWhite) {
                    double worst = 0.0;
                    for (const ObserverWhite &seen :
                         calculator.SeenByObservers(prepared, ratios, settings.White))
                        worst = std::max(worst, seen.DeltaUV);
                    plain.Metamerism = worst;
                }
                // P_i = s r_i gives 683 s sum r_j V_j lumens; the largest s within every max.
                double weighted = 0.0;
                for (std::size_t c = 0; c < 3; ++c)
                    weighted += ratios[c] * prepared.LuminousEfficiency[c];
                bool allMax = true, allEfficient = true, within = true;
                double scale = INFINITY, electrical = 0.0;
                for (std::size_t c = 0; c < 3; ++c) {
                    const LaserLimits &limits = lasers[index[c]].Limits;
                    const double watts =
                        settings.Lumens ? *settings.Lumens * ratios[c] / (683.0 * weighted) : 0.0;
                    plain.Watts[c] = watts;
                    if (limits.MaxPower) {
                        const double all = *limits.MaxPower * limits.Count;
                        scale = std::min(scale, all / ratios[c]);
                        within = within && watts <= all;
                    } else {
                        allMax = false;
                    }
                    if (limits.WallPlugEfficiency)
                        electrical += watts / *limits.WallPlugEfficiency;
                    else
                        allEfficient = false;
                }
                if (allMax)
                    plain.MostLumens = 683.0 * scale * weighted;
                if (allEfficient && settings.Lumens)
                    plain.Electrical = electrical;
                if (settings.Lumens && within)
                    ++out.Reaching;
                // Combinations are met in the order of their indices: the first of equals kept.
                if (plain.MostLumens &&
                    (!out.Brightest || *plain.MostLumens > *out.Brightest->MostLumens))
                    out.Brightest = plain;
                switch (settings.Key) {
                case RankKey::Bt709:
                    plain.Key = plain.Shares[0];
                    break;
                case RankKey::DciP3:
                    plain.Key = plain.Shares[1];
                    break;
                case RankKey::Bt2020:
                    plain.Key = plain.Shares[2];
                    break;
                case RankKey::Locus:
                    plain.Key = plain.Locus;
                    break;
                case RankKey::Efficacy:
                    plain.Key = plain.Efficacy;
                    break;
                case RankKey::Metamerism:
                    plain.Key = plain.Metamerism;
                    break;
                case RankKey::Lumens:
                    if (!plain.MostLumens) {
                        ++out.Left.NoMaxPower;
                        continue;
                    }
                    plain.Key = plain.MostLumens;
                    break;
                case RankKey::Electrical:
                    if (!plain.Electrical) {
                        ++out.Left.NoEfficiency;
                        continue;
                    }
                    if (!within) {
                        ++out.Left.BeyondMaxPower;
                        continue;
                    }
                    plain.Key = plain.Electrical;
                    break;
                }
                out.Ranked.push_back(plain);
            }
        }
    }
    std::ranges::sort(out.Ranked, [&](const Plain &a, const Plain &b) {
        if (*a.Key != *b.Key)
            return Better(settings.Key, *a.Key, *b.Key);
        return a.Lasers < b.Lasers;
    });
    return out;
}

void ExpectClose(double actual, double expected, const char *what)
{
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

struct RankCase
{
    RankKey Key;
    ObserverId Observer;
    LineShape Shape;
    ChromaticityXY White;
    bool Daylight;
    std::optional<double> Lumens;
    bool Lines = false;  // CatalogueWithLines instead of SmallCatalogue
    bool Counts = false; // CatalogueWithCounts
};

class RankingAgainstPlain : public ::testing::TestWithParam<RankCase>
{
};

TEST_P(RankingAgainstPlain, EveryKeyFigureTieAndCount)
{
    const RankCase &param = GetParam();
    const std::vector<RankLaser> lasers = param.Lines    ? CatalogueWithLines()
                                          : param.Counts ? CatalogueWithCounts()
                                                         : SmallCatalogue();
    RankSettings settings;
    settings.Sources.Observer = param.Observer;
    settings.Sources.Shape = param.Shape;
    settings.White = param.White;
    settings.DaylightWhite = param.Daylight;
    settings.Spectrum = param.Daylight ? WhiteSpectrum::Daylight : WhiteSpectrum::Chromaticity;
    settings.Lumens = param.Lumens;
    settings.Key = param.Key;
    const PlainRanking plain = Evaluate(lasers, settings);
    ASSERT_FALSE(plain.Ranked.empty());
    // Lines under 1931 2°: both paths among the ranked; otherwise the functions only.
    const auto tableRows =
        std::ranges::count(plain.Ranked, CalculationPath::WindowTable, &Plain::Path);
    if (param.Lines && param.Observer == ObserverId::Cie1931TwoDegree) {
        EXPECT_GT(tableRows, 0);
        EXPECT_LT(tableRows, std::ssize(plain.Ranked));
    } else {
        EXPECT_EQ(tableRows, 0);
    }

    for (const std::size_t top : {std::size_t{1}, std::size_t{5}, std::size_t{1000}}) {
        for (const unsigned threads : {1u, 3u}) {
            settings.Top = top;
            settings.Threads = threads;
            const Ranking ranking = RankCombinations(lasers, settings);
            EXPECT_EQ(ranking.Combinations, 4u * 3u * 3u);
            EXPECT_EQ(ranking.Ranked, plain.Ranked.size());
            EXPECT_EQ(ranking.Left.Outside, plain.Left.Outside);
            EXPECT_EQ(ranking.Left.Failed, plain.Left.Failed);
            EXPECT_EQ(ranking.Left.NoMaxPower, plain.Left.NoMaxPower);
            EXPECT_EQ(ranking.Left.NoEfficiency, plain.Left.NoEfficiency);
            EXPECT_EQ(ranking.Left.BeyondMaxPower, plain.Left.BeyondMaxPower);
            EXPECT_EQ(ranking.Ranked + ranking.Left.Total(), ranking.Combinations);
            EXPECT_EQ(ranking.Reaching, plain.Reaching);
            ASSERT_EQ(ranking.Brightest.has_value(), plain.Brightest.has_value());
            if (plain.Brightest) {
                EXPECT_EQ(ranking.Brightest->Lasers, plain.Brightest->Lasers);
                ExpectClose(ranking.Brightest->MostLumens, *plain.Brightest->MostLumens,
                            "brightest");
            }
            ASSERT_EQ(ranking.Best.size(), std::min(top, plain.Ranked.size()));
            for (std::size_t i = 0; i < ranking.Best.size(); ++i) {
                const RankedCombination &got = ranking.Best[i];
                // The key at each place is the plain one's; near-equal keys may swap places.
                ExpectClose(*KeyFigure(got, param.Key), *plain.Ranked[i].Key, "key at place");
                const auto same = std::ranges::find(plain.Ranked, got.Lasers, &Plain::Lasers);
                ASSERT_NE(same, plain.Ranked.end());
                EXPECT_EQ(got.Path, same->Path);
                ExpectClose(got.ReferenceShares[0], same->Shares[0], "bt709");
                ExpectClose(got.ReferenceShares[1], same->Shares[1], "dcip3");
                ExpectClose(got.ReferenceShares[2], same->Shares[2], "bt2020");
                ExpectClose(got.LocusShare, same->Locus, "locus");
                ExpectClose(got.Efficacy, same->Efficacy, "efficacy");
                ASSERT_EQ(got.Metamerism.has_value(), same->Metamerism.has_value());
                if (got.Metamerism)
                    ExpectClose(*got.Metamerism, *same->Metamerism, "metamerism");
                ASSERT_EQ(got.MostLumens.has_value(), same->MostLumens.has_value());
                if (got.MostLumens)
                    ExpectClose(*got.MostLumens, *same->MostLumens, "most lumens");
                ASSERT_EQ(got.Budget.has_value(), param.Lumens.has_value());
                if (got.Budget) {
                    for (std::size_t c = 0; c < 3; ++c)
                        ExpectClose(got.Budget->OpticalWatts[c], same->Watts[c], "watts");
                    ASSERT_EQ(got.Budget->TotalElectricalWatts.has_value(),
                              same->Electrical.has_value());
                    if (same->Electrical)
                        ExpectClose(*got.Budget->TotalElectricalWatts, *same->Electrical,
                                    "electrical");
                }
                // In the stated order by its own keys: the key, then red, green, blue.
                if (i > 0) {
                    const RankedCombination &before = ranking.Best[i - 1];
                    EXPECT_TRUE(RanksBefore(before, *KeyFigure(before, param.Key), got,
                                            *KeyFigure(got, param.Key), param.Key));
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RankingAgainstPlain,
    ::testing::Values(RankCase{RankKey::Bt2020, ObserverId::Cie1931TwoDegree, LineShape::Gaussian,
                               kD65, true, std::nullopt},
                      RankCase{RankKey::DciP3, ObserverId::Cie1964TenDegree, LineShape::Gaussian,
                               kD65, true, 1000.0},
                      RankCase{RankKey::Bt709,
                               ObserverId::Cie1931TwoDegree,
                               LineShape::Lorentzian,
                               {0.3457, 0.3585},
                               true,
                               std::nullopt},
                      RankCase{RankKey::Locus, ObserverId::Cie2015TwoDegree, LineShape::Gaussian,
                               kD65, true, 500.0},
                      RankCase{RankKey::Efficacy,
                               ObserverId::Cie1931TwoDegree,
                               LineShape::Gaussian,
                               {0.314, 0.351},
                               false,
                               std::nullopt},
                      RankCase{RankKey::Metamerism, ObserverId::Cie1931TwoDegree,
                               LineShape::Gaussian, kD65, true, std::nullopt},
                      RankCase{RankKey::Metamerism, ObserverId::Cie2015TenDegree,
                               LineShape::Lorentzian, kD65, true, 200.0},
                      RankCase{RankKey::Lumens, ObserverId::Cie1931TwoDegree, LineShape::Gaussian,
                               kD65, true, std::nullopt},
                      RankCase{RankKey::Electrical, ObserverId::Cie1931TwoDegree,
                               LineShape::Gaussian, kD65, true, 150.0},
                      RankCase{RankKey::Electrical, ObserverId::Cie1964TenDegree,
                               LineShape::Gaussian, kD65, true, 1.0},
                      RankCase{RankKey::Bt2020, ObserverId::Cie1931TwoDegree, LineShape::Gaussian,
                               kD65, true, 1000.0, true},
                      RankCase{RankKey::Locus, ObserverId::Cie1931TwoDegree, LineShape::Lorentzian,
                               kD65, true, std::nullopt, true},
                      RankCase{RankKey::Efficacy,
                               ObserverId::Cie1931TwoDegree,
                               LineShape::Gaussian,
                               {0.314, 0.351},
                               false,
                               std::nullopt,
                               true},
                      RankCase{RankKey::Metamerism, ObserverId::Cie1931TwoDegree,
                               LineShape::Gaussian, kD65, true, std::nullopt, true},
                      RankCase{RankKey::Electrical, ObserverId::Cie1931TwoDegree,
                               LineShape::Gaussian, kD65, true, 150.0, true},
                      RankCase{RankKey::Lumens, ObserverId::Cie1964TenDegree, LineShape::Gaussian,
                               kD65, true, std::nullopt, true},
                      RankCase{RankKey::Lumens, ObserverId::Cie1931TwoDegree, LineShape::Gaussian,
                               kD65, true, std::nullopt, false, true},
                      RankCase{RankKey::Electrical, ObserverId::Cie1931TwoDegree,
                               LineShape::Gaussian, kD65, true, 150.0, false, true},
                      // A flux no combination reaches: the brightest says how far they come.
                      RankCase{RankKey::Bt2020, ObserverId::Cie1931TwoDegree, LineShape::Gaussian,
                               kD65, true, 1e6, false, true}));

// Units of one part let a ranking reach what one unit does not: the brightest combination at
// a flux beyond every single laser comes within reach of forty faint blues, lit in units.
TEST(Ranking, CountsWidenWhatIsReachedAndNothingReachedSaysTheBrightest)
{
    RankSettings settings;
    settings.White = kD65;
    settings.DaylightWhite = true;
    settings.Top = 1000;
    const Ranking single = RankCombinations(SmallCatalogue(), settings);
    const Ranking counted = RankCombinations(CatalogueWithCounts(), settings);
    ASSERT_TRUE(single.Brightest && counted.Brightest);
    EXPECT_GT(counted.Brightest->MostLumens, single.Brightest->MostLumens);
    EXPECT_EQ(single.Reaching, 0u); // no target flux: nothing to reach
    // Just beyond the brightest: nothing reaches it; just within, the brightest does.
    for (const auto &[lumens, reaching] : {std::pair{single.Brightest->MostLumens * 1.001, false},
                                           std::pair{single.Brightest->MostLumens * 0.999, true}}) {
        settings.Lumens = lumens;
        const Ranking ranking = RankCombinations(SmallCatalogue(), settings);
        EXPECT_EQ(ranking.Reaching > 0, reaching) << lumens;
        ASSERT_TRUE(ranking.Brightest);
        EXPECT_EQ(ranking.Brightest->Lasers, single.Brightest->Lasers);
        const auto brightest =
            std::ranges::find(ranking.Best, ranking.Brightest->Lasers, &RankedCombination::Lasers);
        ASSERT_NE(brightest, ranking.Best.end());
        EXPECT_EQ(brightest->Budget->AllWithin(), reaching);
        const std::vector<RankLaser> catalogue = SmallCatalogue();
        for (std::size_t c = 0; c < 3; ++c) {
            const LaserLimits &limits = catalogue[brightest->Lasers[c]].Limits;
            EXPECT_EQ(brightest->Budget->Units[c],
                      UnitsLit(brightest->Budget->OpticalWatts[c], *limits.MaxPower));
        }
    }
}

// Two equal lasers give bitwise equal figures: the one given first ranks first, whatever the
// threads.
TEST(Ranking, TiesGoToTheLasersGivenFirst)
{
    const std::vector<RankLaser> lasers = SmallCatalogue();
    for (const RankKey key : {RankKey::Bt2020, RankKey::Efficacy, RankKey::Lumens}) {
        RankSettings settings;
        settings.White = kD65;
        settings.DaylightWhite = true;
        settings.Key = key;
        settings.Top = 1000;
        for (const unsigned threads : {1u, 2u, 4u}) {
            settings.Threads = threads;
            const Ranking ranking = RankCombinations(lasers, settings);
            int pairs = 0;
            for (std::size_t i = 0; i < ranking.Best.size(); ++i) {
                const RankedCombination &a = ranking.Best[i];
                if (a.Lasers[0] != 0)
                    continue;
                // Red 3 is red 0 again: its twin comes right after, with the same key.
                ASSERT_LT(i + 1, ranking.Best.size());
                const RankedCombination &b = ranking.Best[i + 1];
                EXPECT_EQ(b.Lasers[0], 3u);
                EXPECT_EQ(b.Lasers[1], a.Lasers[1]);
                EXPECT_EQ(b.Lasers[2], a.Lasers[2]);
                EXPECT_EQ(*KeyFigure(a, key), *KeyFigure(b, key));
                ++pairs;
            }
            EXPECT_GT(pairs, 0);
        }
    }
}

// A top far beyond the catalogue's combinations keeps them all, in the same order as a top
// that just holds them, without room set aside for the top itself.
TEST(Ranking, ATopBeyondTheCombinationsKeepsThemAll)
{
    const std::vector<RankLaser> lasers = SmallCatalogue();
    RankSettings settings;
    settings.White = kD65;
    settings.Key = RankKey::Bt709;
    settings.Threads = 4;
    settings.Top = 36;
    const Ranking exact = RankCombinations(lasers, settings);
    settings.Top = std::numeric_limits<std::size_t>::max() / 2;
    const Ranking huge = RankCombinations(lasers, settings);
    EXPECT_EQ(huge.Combinations, exact.Combinations);
    ASSERT_EQ(huge.Best.size(), exact.Best.size());
    ASSERT_EQ(huge.Best.size(), huge.Ranked);
    for (std::size_t i = 0; i < huge.Best.size(); ++i)
        EXPECT_EQ(huge.Best[i].Lasers, exact.Best[i].Lasers);
}

// Lines and widths across each primary's range: 9 x 7 x 10 = 630 x 10 combinations, enough for
// several checks of the hooks.
std::vector<RankLaser> ManyLasers()
{
    std::vector<RankLaser> lasers;
    for (int k = 0; k < 90; ++k)
        lasers.push_back({610.0 + k * 0.5, (k % 3) * 0.7, {}, 0});
    for (int k = 0; k < 70; ++k)
        lasers.push_back({505.0 + k * 0.9, (k % 2) * 1.1, {}, 1});
    for (int k = 0; k < 10; ++k)
        lasers.push_back({440.0 + k * 3.0, 1.0, {}, 2});
    return lasers;
}

// The progress hook runs on the calling thread, counts up and ends at every combination;
// hooks that never stop the ranking leave it as it is without them, whatever the threads.
TEST(Ranking, ReportsProgressOnTheCallingThread)
{
    const std::vector<RankLaser> lasers = ManyLasers();
    const std::size_t combinations = 90 * 70 * 10;
    EXPECT_EQ(CombinationCount(lasers), combinations);
    for (const unsigned threads : {1u, 3u}) {
        RankSettings settings;
        settings.White = kD65;
        settings.Key = RankKey::Bt2020;
        settings.Top = 20;
        settings.Threads = threads;
        const Ranking plain = RankCombinations(lasers, settings);

        const std::thread::id caller = std::this_thread::get_id();
        std::vector<std::size_t> told;
        bool elsewhere = false;
        int asked = 0;
        settings.Progress = [&](std::size_t taken) {
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            told.push_back(taken);
        };
        settings.Cancelled = [&] {
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            ++asked;
            return false;
        };
        const Ranking hooked = RankCombinations(lasers, settings);
        EXPECT_FALSE(elsewhere);
        EXPECT_FALSE(hooked.Cancelled);
        ASSERT_FALSE(told.empty());
        // Asked at each check, told once more at the end: every combination.
        EXPECT_EQ(asked + 1, static_cast<int>(told.size()));
        EXPECT_TRUE(std::ranges::is_sorted(told));
        EXPECT_EQ(told.back(), combinations);
        // The calling thread's part, a share 1 / threads of the reds or more, is checked every
        // kCheckEvery combinations.
        EXPECT_GE((told.size() + 1) * RankSettings::kCheckEvery * threads, combinations);
        EXPECT_EQ(hooked.Combinations, plain.Combinations);
        EXPECT_EQ(hooked.Ranked, plain.Ranked);
        EXPECT_EQ(hooked.Left.Total(), plain.Left.Total());
        ASSERT_EQ(hooked.Best.size(), plain.Best.size());
        for (std::size_t i = 0; i < plain.Best.size(); ++i)
            EXPECT_EQ(hooked.Best[i].Lasers, plain.Best[i].Lasers);
    }
}

// Cancelled at its first check, the ranking stops every thread there: it keeps nothing, says
// so, and took no more than each thread's first check's worth.
TEST(Ranking, StopsAtTheCheckAfterCancelled)
{
    const std::vector<RankLaser> lasers = ManyLasers();
    for (const unsigned threads : {1u, 3u}) {
        RankSettings settings;
        settings.White = kD65;
        settings.Threads = threads;
        std::size_t lastTold = 0;
        int asked = 0;
        settings.Progress = [&](std::size_t taken) { lastTold = taken; };
        settings.Cancelled = [&] { return ++asked == 1; };
        const Ranking ranking = RankCombinations(lasers, settings);
        EXPECT_TRUE(ranking.Cancelled);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(ranking.Best.empty());
        EXPECT_EQ(ranking.Ranked, 0u);
        EXPECT_EQ(ranking.Combinations, 90u * 70u * 10u);
        if (threads == 1) {
            EXPECT_EQ(lastTold, RankSettings::kCheckEvery);
        } else {
            // The other threads run on until they see the stop, as far as the machine lets
            // them, but the calling thread stops at its first check, its part unfinished.
            EXPECT_GE(lastTold, RankSettings::kCheckEvery);
            EXPECT_LT(lastTold, ranking.Combinations);
        }
    }
}

TEST(Ranking, RefusesWhatAKeyLacks)
{
    const std::vector<RankLaser> lasers = SmallCatalogue();
    RankSettings settings;
    settings.White = kD65;
    settings.Key = RankKey::Metamerism;
    settings.DaylightWhite = false;
    EXPECT_THROW(RankCombinations(lasers, settings), RankError);
    settings.Key = RankKey::Electrical;
    settings.DaylightWhite = true;
    EXPECT_THROW(RankCombinations(lasers, settings), RankError);
    settings.Lumens = 100.0;
    settings.Top = 0;
    EXPECT_THROW(RankCombinations(lasers, settings), RankError);
}

} // namespace
