#include "calc/MixOptimum.h"

#include "calc/Emitters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace pelmora;

namespace {

constexpr ChromaticityXY kD65{0.3127, 0.3290};

// A laser of the CIE 1931 2° observer, a Gaussian line.
MixLaser Laser(double wavelength, double fwhm, double maxPower, double efficiency)
{
    static EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
    return {cache.Seen(wavelength, fwhm), cache.LuminousEfficiency(wavelength, fwhm), maxPower,
            efficiency};
}

double LumensPerWatt(const MixLaser &laser)
{
    return kLuminousEfficacy * laser.LuminousEfficiency;
}

// The objective's value of a mix: lumens, or the watts to be made fewest.
double ObjectiveOf(const std::vector<MixLaser> &lasers, const std::vector<double> &powers,
                   MixObjective objective)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < lasers.size(); ++i) {
        switch (objective) {
        case MixObjective::MostLumens:
            sum += powers[i] * LumensPerWatt(lasers[i]);
            break;
        case MixObjective::FewestElectricalWatts:
            sum += powers[i] / lasers[i].WallPlugEfficiency;
            break;
        case MixObjective::FewestOpticalWatts:
            sum += powers[i];
            break;
        }
    }
    return sum;
}

// The equations of the white in the other form, X - (x / y) Y = 0 and Z - (z / y) Y = 0, and
// the lumens when a target is given: rows of coefficients per watt and their right sides.
struct Equations
{
    std::vector<std::vector<long double>> Rows;
    std::vector<long double> Rhs;
};

Equations EquationsOf(const std::vector<MixLaser> &lasers, const MixTarget &target, bool withLumens)
{
    const long double x = target.White.X, y = target.White.Y, z = 1.0L - x - y;
    Equations e;
    e.Rows.assign(withLumens ? 3 : 2, std::vector<long double>(lasers.size()));
    e.Rhs.assign(e.Rows.size(), 0.0L);
    for (std::size_t i = 0; i < lasers.size(); ++i) {
        const Tristimulus &t = lasers[i].PerWatt;
        e.Rows[0][i] = t.X - x / y * t.Y;
        e.Rows[1][i] = t.Z - z / y * t.Y;
        if (withLumens) {
            e.Rows[2][i] = LumensPerWatt(lasers[i]);
        }
    }
    if (withLumens) {
        e.Rhs[2] = target.Lumens;
    }
    return e;
}

// Whether the powers satisfy the equations and the bounds to `tolerance`, relative to each
// row's largest term.
bool Satisfies(const Equations &e, const std::vector<MixLaser> &lasers,
               const std::vector<long double> &powers, long double tolerance)
{
    for (std::size_t i = 0; i < lasers.size(); ++i) {
        const long double max = lasers[i].MaxPower;
        if (powers[i] < -tolerance * max || powers[i] > max * (1.0L + tolerance)) {
            return false;
        }
    }
    for (std::size_t r = 0; r < e.Rows.size(); ++r) {
        long double sum = -e.Rhs[r], scale = std::fabs(e.Rhs[r]);
        for (std::size_t i = 0; i < lasers.size(); ++i) {
            sum += e.Rows[r][i] * powers[i];
            scale = std::max(scale, std::fabs(e.Rows[r][i]) * lasers[i].MaxPower);
        }
        if (std::fabs(sum) > tolerance * scale) {
            return false;
        }
    }
    return true;
}

// Every vertex of the powers' polytope: for each set F of at most as many lasers as there are
// equations, every choice of 0 or max for the others, and F's powers from the equations (least
// squares, kept when the residual vanishes); the best feasible value of the objective. A
// vertex is kept within 1e-12 of its bounds and equations, relative: with 1e-10, a target of
// exactly the reach let in vertices just outside that cost up to 5e-7 less than the optimum.
std::optional<double> BruteForce(const std::vector<MixLaser> &lasers, const MixTarget &target)
{
    const bool withLumens = target.Objective != MixObjective::MostLumens;
    const Equations e = EquationsOf(lasers, target, withLumens);
    const int n = static_cast<int>(lasers.size());
    const int m = static_cast<int>(e.Rows.size());
    std::optional<double> best;
    for (unsigned freeMask = 0; freeMask < (1u << n); ++freeMask) {
        std::vector<int> freeSet;
        for (int i = 0; i < n; ++i) {
            if (freeMask >> i & 1u) {
                freeSet.push_back(i);
            }
        }
        const int k = static_cast<int>(freeSet.size());
        if (k > m) {
            continue;
        }
        for (unsigned upperMask = 0; upperMask < (1u << n); ++upperMask) {
            if (upperMask & freeMask) {
                continue;
            }
            std::vector<long double> powers(n, 0.0L);
            std::vector<long double> rhs(e.Rhs);
            for (int i = 0; i < n; ++i) {
                if (upperMask >> i & 1u) {
                    powers[i] = lasers[i].MaxPower;
                    for (int r = 0; r < m; ++r) {
                        rhs[r] -= e.Rows[r][i] * powers[i];
                    }
                }
            }
            // Normal equations of F's columns, Gaussian elimination with partial pivoting.
            std::vector<std::vector<long double>> a(k, std::vector<long double>(k + 1, 0.0L));
            for (int p = 0; p < k; ++p) {
                for (int q = 0; q < k; ++q) {
                    for (int r = 0; r < m; ++r) {
                        a[p][q] += e.Rows[r][freeSet[p]] * e.Rows[r][freeSet[q]];
                    }
                }
                for (int r = 0; r < m; ++r) {
                    a[p][k] += e.Rows[r][freeSet[p]] * rhs[r];
                }
            }
            bool singular = false;
            for (int c = 0; c < k && !singular; ++c) {
                int pivot = c;
                for (int r = c + 1; r < k; ++r) {
                    if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) {
                        pivot = r;
                    }
                }
                std::swap(a[c], a[pivot]);
                long double norm = 0.0L;
                for (int q = 0; q < k; ++q) {
                    norm = std::max(norm, std::fabs(a[c][q]));
                }
                if (std::fabs(a[c][c]) <= 1e-14L * norm || a[c][c] == 0.0L) {
                    singular = true;
                    break;
                }
                for (int r = 0; r < k; ++r) {
                    if (r != c) {
                        const long double f = a[r][c] / a[c][c];
                        for (int q = c; q <= k; ++q) {
                            a[r][q] -= f * a[c][q];
                        }
                    }
                }
            }
            if (singular) {
                continue;
            }
            for (int p = 0; p < k; ++p) {
                powers[freeSet[p]] = a[p][k] / a[p][p];
            }
            if (!Satisfies(e, lasers, powers, 1e-12L)) {
                continue;
            }
            std::vector<double> plain(powers.begin(), powers.end());
            const double value = ObjectiveOf(lasers, plain, target.Objective);
            if (!best ||
                (target.Objective == MixObjective::MostLumens ? value > *best : value < *best)) {
                best = value;
            }
        }
    }
    return best;
}

// The mix's own figures: powers within their bounds, the white's chromaticity, the totals.
void ExpectConsistent(const std::vector<MixLaser> &lasers, const MixTarget &target,
                      const MixOptimum &mix)
{
    ASSERT_EQ(mix.Powers.size(), lasers.size());
    ASSERT_EQ(mix.AtMax.size(), lasers.size());
    Tristimulus white;
    double lumens = 0.0, optical = 0.0, electrical = 0.0;
    for (std::size_t i = 0; i < lasers.size(); ++i) {
        EXPECT_GE(mix.Powers[i], 0.0) << "laser " << i;
        const double most = lasers[i].MaxPower * lasers[i].Count;
        EXPECT_LE(mix.Powers[i], most) << "laser " << i;
        EXPECT_EQ(mix.AtMax[i], mix.Powers[i] == most) << "laser " << i;
        white = white + mix.Powers[i] * lasers[i].PerWatt;
        lumens += mix.Powers[i] * LumensPerWatt(lasers[i]);
        optical += mix.Powers[i];
        electrical += mix.Powers[i] / lasers[i].WallPlugEfficiency;
    }
    EXPECT_NEAR(mix.Lumens, lumens, 1e-12 * std::max(1.0, lumens));
    EXPECT_NEAR(mix.OpticalWatts, optical, 1e-12 * std::max(1.0, optical));
    EXPECT_NEAR(mix.ElectricalWatts, electrical, 1e-12 * std::max(1.0, electrical));
    if (optical > 0.0) {
        EXPECT_NEAR(mix.Efficacy, lumens / optical, 1e-9);
        const double sum = white.X + white.Y + white.Z;
        EXPECT_NEAR(white.X / sum, target.White.X, 1e-8);
        EXPECT_NEAR(white.Y / sum, target.White.Y, 1e-8);
    } else {
        EXPECT_EQ(mix.Efficacy, 0.0);
    }
    if (mix.Feasible && target.Objective != MixObjective::MostLumens) {
        EXPECT_NEAR(mix.Lumens, target.Lumens, 1e-8 * target.Lumens);
    }
    EXPECT_LE(mix.Lumens, mix.MostLumens * (1.0 + 1e-9));
}

// The unique mix of three lasers for one lumen-free unit of the white: P with
// sum P_i (X_i, Y_i, Z_i) proportional to (x / y, 1, z / y), by Cramer's rule.
std::vector<double> UniqueRatios(const std::vector<MixLaser> &lasers, ChromaticityXY white)
{
    const long double w[3] = {white.X / white.Y, 1.0L, (1.0L - white.X - white.Y) / white.Y};
    long double m[3][3];
    for (int i = 0; i < 3; ++i) {
        m[0][i] = lasers[i].PerWatt.X;
        m[1][i] = lasers[i].PerWatt.Y;
        m[2][i] = lasers[i].PerWatt.Z;
    }
    const auto det = [](long double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const long double d = det(m);
    std::vector<double> r(3);
    for (int c = 0; c < 3; ++c) {
        long double mc[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                mc[i][j] = j == c ? w[i] : m[i][j];
            }
        }
        r[c] = static_cast<double>(det(mc) / d);
    }
    return r;
}

std::vector<MixLaser> Rgb(double red, double green, double blue)
{
    return {Laser(638.0, 1.0, red, 0.30), Laser(520.0, 2.0, green, 0.20),
            Laser(450.0, 1.5, blue, 0.35)};
}

struct ThreeLaserCase
{
    double Red, Green, Blue; // max powers, W
    int FirstAtLimit;        // which the mix reaches first
};

void PrintTo(const ThreeLaserCase &c, std::ostream *out)
{
    *out << c.Red << ", " << c.Green << ", " << c.Blue << " W";
}

class ThreeLasers : public testing::TestWithParam<ThreeLaserCase>
{
};

// Three lasers have one mix of the white: scaled until the first reaches its max.
TEST_P(ThreeLasers, MostLumensIsTheUniqueMixScaledToTheFirstLimit)
{
    const ThreeLaserCase &c = GetParam();
    const std::vector<MixLaser> lasers = Rgb(c.Red, c.Green, c.Blue);
    const std::vector<double> r = UniqueRatios(lasers, kD65);
    double scale = INFINITY;
    int first = -1;
    for (int i = 0; i < 3; ++i) {
        ASSERT_GT(r[i], 0.0);
        if (lasers[i].MaxPower / r[i] < scale) {
            scale = lasers[i].MaxPower / r[i];
            first = i;
        }
    }
    ASSERT_EQ(first, c.FirstAtLimit);
    const MixTarget target{kD65, MixObjective::MostLumens, 0.0};
    const MixOptimum mix = OptimumMix(lasers, target);
    EXPECT_TRUE(mix.Feasible);
    ExpectConsistent(lasers, target, mix);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(mix.Powers[i], scale * r[i], 1e-9 * lasers[i].MaxPower) << i;
        EXPECT_EQ(mix.AtMax[i], i == first) << i;
    }
    EXPECT_NEAR(mix.MostLumens, ObjectiveOf(lasers, mix.Powers, target.Objective),
                1e-9 * mix.MostLumens);

    // A target of half the reach: the same mix at half the scale, for either objective; above
    // the reach: infeasible, with the most lumens and its mix.
    for (const auto objective :
         {MixObjective::FewestElectricalWatts, MixObjective::FewestOpticalWatts}) {
        const MixTarget half{kD65, objective, mix.MostLumens / 2.0};
        const MixOptimum halfMix = OptimumMix(lasers, half);
        EXPECT_TRUE(halfMix.Feasible);
        ExpectConsistent(lasers, half, halfMix);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(halfMix.Powers[i], scale * r[i] / 2.0, 1e-9 * lasers[i].MaxPower) << i;
            EXPECT_FALSE(halfMix.AtMax[i]) << i;
        }
        const MixTarget over{kD65, objective, mix.MostLumens * 1.01};
        const MixOptimum overMix = OptimumMix(lasers, over);
        EXPECT_FALSE(overMix.Feasible);
        EXPECT_NEAR(overMix.MostLumens, mix.MostLumens, 1e-12 * mix.MostLumens);
        EXPECT_EQ(overMix.Powers, mix.Powers);
    }
}

INSTANTIATE_TEST_SUITE_P(EachFirstLimit, ThreeLasers,
                         testing::Values(ThreeLaserCase{1.0, 10.0, 10.0, 0},
                                         ThreeLaserCase{10.0, 0.5, 10.0, 1},
                                         ThreeLaserCase{10.0, 10.0, 0.2, 2}),
                         [](const testing::TestParamInfo<ThreeLaserCase> &param) {
                             return std::string(PrimaryName(param.param.FirstAtLimit)) + "First";
                         });

// The white on the line of the green and the blue: no red can be in its mix, whatever the
// objective, and a second red beside the first changes nothing.
TEST(MixOptimum, ALaserThatCannotHelpTheWhiteIsLeftDark)
{
    std::vector<MixLaser> lasers = Rgb(2.0, 2.0, 2.0);
    lasers.push_back(Laser(660.0, 1.0, 3.0, 0.4));
    const Tristimulus cyan = 0.7 * lasers[1].PerWatt + 0.3 * lasers[2].PerWatt;
    const double sum = cyan.X + cyan.Y + cyan.Z;
    const ChromaticityXY white{cyan.X / sum, cyan.Y / sum};
    const MixOptimum most = OptimumMix(lasers, {white, MixObjective::MostLumens, 0.0});
    for (const auto &[objective, lumens] :
         {std::pair{MixObjective::MostLumens, 0.0},
          std::pair{MixObjective::FewestElectricalWatts, most.MostLumens / 3.0},
          std::pair{MixObjective::FewestOpticalWatts, most.MostLumens / 3.0}}) {
        const MixTarget target{white, objective, lumens};
        const MixOptimum mix = OptimumMix(lasers, target);
        EXPECT_TRUE(mix.Feasible);
        ExpectConsistent(lasers, target, mix);
        EXPECT_EQ(mix.Powers[0], 0.0);
        EXPECT_EQ(mix.Powers[3], 0.0);
        EXPECT_GT(mix.Powers[1], 0.0);
        EXPECT_GT(mix.Powers[2], 0.0);
    }
    // Green and blue in the ratio that made the white, the first to its limit: the green.
    EXPECT_TRUE(most.AtMax[1]);
    EXPECT_NEAR(most.Powers[2], 2.0 * 0.3 / 0.7, 1e-9);
}

// A second green of the same chromaticity but half the output a watt and a worse wall-plug
// efficiency: for the fewest watts of either kind it stays dark while the first green (the
// first of the three to its limit) has power to spare, and the mix is that of the three alone.
TEST(MixOptimum, ADominatedLaserIsLeftDark)
{
    std::vector<MixLaser> lasers = Rgb(10.0, 0.5, 10.0);
    MixLaser weaker = lasers[1];
    weaker.PerWatt = 0.5 * weaker.PerWatt;
    weaker.LuminousEfficiency *= 0.5;
    weaker.WallPlugEfficiency = 0.1;
    lasers.insert(lasers.begin() + 1, weaker);
    const std::vector<MixLaser> three = Rgb(10.0, 0.5, 10.0);
    const double reach = OptimumMix(three, {kD65, MixObjective::MostLumens, 0.0}).MostLumens;
    for (const auto objective :
         {MixObjective::FewestElectricalWatts, MixObjective::FewestOpticalWatts}) {
        const MixTarget target{kD65, objective, reach / 2.0};
        const MixOptimum mix = OptimumMix(lasers, target);
        const MixOptimum alone = OptimumMix(three, target);
        ExpectConsistent(lasers, target, mix);
        EXPECT_EQ(mix.Powers[1], 0.0);
        EXPECT_NEAR(mix.Powers[0], alone.Powers[0], 1e-9);
        EXPECT_NEAR(mix.Powers[2], alone.Powers[1], 1e-9);
        EXPECT_NEAR(mix.Powers[3], alone.Powers[2], 1e-9);
    }
    // Beyond the first green's reach the weaker one adds lumens.
    EXPECT_GT(OptimumMix(lasers, {kD65, MixObjective::MostLumens, 0.0}).MostLumens, reach * 1.01);
}

// Two identical lasers act as one of their summed max power.
TEST(MixOptimum, TwoIdenticalLasersActAsOne)
{
    const std::vector<MixLaser> merged = Rgb(3.0, 0.7, 3.0);
    std::vector<MixLaser> split = Rgb(3.0, 0.4, 3.0);
    MixLaser second = split[1];
    second.MaxPower = 0.3;
    split.insert(split.begin() + 2, second);
    for (const auto objective : {MixObjective::MostLumens, MixObjective::FewestElectricalWatts,
                                 MixObjective::FewestOpticalWatts}) {
        const MixTarget target{kD65, objective, 40.0};
        const MixOptimum one = OptimumMix(merged, target);
        const MixOptimum two = OptimumMix(split, target);
        ExpectConsistent(split, target, two);
        EXPECT_EQ(one.Feasible, two.Feasible);
        EXPECT_NEAR(two.MostLumens, one.MostLumens, 1e-9 * one.MostLumens);
        EXPECT_NEAR(two.Lumens, one.Lumens, 1e-9 * one.Lumens);
        EXPECT_NEAR(two.Powers[1] + two.Powers[2], one.Powers[1], 1e-9);
        EXPECT_NEAR(two.ElectricalWatts, one.ElectricalWatts, 1e-9 * one.ElectricalWatts);
    }
    const MixOptimum most = OptimumMix(split, {kD65, MixObjective::MostLumens, 0.0});
    EXPECT_TRUE(most.AtMax[1] && most.AtMax[2]);
}

// Units of one part: a laser of Count units gives up to Count times its max power, and the
// units it lights are its power over one unit's, rounded up. At D65 the mix of the most lumens
// is the unique ratios scaled until the first laser reaches all its units' power.
TEST(MixOptimum, ALaserOfSeveralUnitsGivesTheirPowerAndCountsThoseLit)
{
    for (const int count : {1, 2, 3, 7}) {
        SCOPED_TRACE(count);
        std::vector<MixLaser> lasers = Rgb(0.5, 1.0, 4.0);
        lasers[0].Count = count;
        const MixTarget target{kD65, MixObjective::MostLumens, 0.0};
        const MixOptimum mix = OptimumMix(lasers, target);
        ExpectConsistent(lasers, target, mix);
        const std::vector<double> r = UniqueRatios(lasers, kD65);
        double scale = INFINITY;
        for (std::size_t i = 0; i < 3; ++i)
            scale = std::min(scale, lasers[i].MaxPower * lasers[i].Count / r[i]);
        for (std::size_t i = 0; i < 3; ++i) {
            const double expected = r[i] * scale;
            EXPECT_NEAR(mix.Powers[i], expected, 1e-9 * expected) << i;
            // Rounded up, a whole number of units where the power is all of them.
            const double units = mix.Powers[i] / lasers[i].MaxPower;
            const double whole = std::round(units);
            const auto lit = std::fabs(units - whole) < 1e-9 ? whole : std::ceil(units);
            EXPECT_EQ(mix.Units[i], static_cast<std::int64_t>(lit)) << i;
            if (mix.AtMax[i]) {
                EXPECT_EQ(mix.Units[i], lasers[i].Count) << i;
            }
            EXPECT_FALSE(mix.SplitEvenly[i]) << i;
        }
    }
    // Red is the first limit until three units of it outlast the green.
    std::vector<MixLaser> lasers = Rgb(0.5, 1.0, 4.0);
    EXPECT_TRUE(OptimumMix(lasers, {kD65, MixObjective::MostLumens, 0.0}).AtMax[0]);
    lasers[0].Count = 7;
    const MixOptimum seven = OptimumMix(lasers, {kD65, MixObjective::MostLumens, 0.0});
    EXPECT_FALSE(seven.AtMax[0]);
    EXPECT_LT(seven.Units[0], 7);
}

// Two identical parts (the same light, max power and efficiency) lit together give the optimum
// of one part of both their units, whatever the objective: their share of it is split evenly
// and said to be. Parts that differ in anything are solved apart.
TEST(MixOptimum, IdenticalPartsShareTheirLoadEvenly)
{
    // Green 1 W a unit: the greens are not the first limit, so their power is a choice.
    const MixLaser green = Laser(520.0, 2.0, 1.0, 0.20);
    std::vector<MixLaser> apart = Rgb(0.5, 1.0, 4.0);
    apart.insert(apart.begin() + 2, green);
    std::vector<MixLaser> together = Rgb(0.5, 1.0, 4.0);
    together[1].Count = 2;
    const MixOptimum reach = OptimumMix(together, {kD65, MixObjective::MostLumens, 0.0});
    for (const auto &[objective, lumens] :
         {std::pair{MixObjective::MostLumens, 0.0},
          std::pair{MixObjective::FewestElectricalWatts, reach.MostLumens / 2.0},
          std::pair{MixObjective::FewestOpticalWatts, reach.MostLumens / 2.0}}) {
        SCOPED_TRACE(static_cast<int>(objective));
        const MixTarget target{kD65, objective, lumens};
        const MixOptimum two = OptimumMix(apart, target);
        const MixOptimum one = OptimumMix(together, target);
        ExpectConsistent(apart, target, two);
        ASSERT_TRUE(two.Feasible);
        EXPECT_NEAR(ObjectiveOf(apart, two.Powers, objective),
                    ObjectiveOf(together, one.Powers, objective),
                    1e-12 * ObjectiveOf(together, one.Powers, objective));
        EXPECT_NEAR(two.MostLumens, one.MostLumens, 1e-12 * one.MostLumens);
        EXPECT_GT(two.Powers[1], 0.0);
        EXPECT_DOUBLE_EQ(two.Powers[1], two.Powers[2]);
        EXPECT_NEAR(two.Powers[1] + two.Powers[2], one.Powers[1], 1e-12 * one.Powers[1]);
        EXPECT_EQ(two.SplitEvenly, (std::vector<bool>{false, true, true, false}));
        EXPECT_EQ(two.PartOf, (std::vector<std::size_t>{0, 1, 1, 2}));
        EXPECT_EQ(one.SplitEvenly, std::vector<bool>(3, false));
        // Each part lights its own units.
        EXPECT_EQ(two.Units[1], static_cast<std::int64_t>(std::ceil(two.Powers[1] - 1e-9)));
    }

    // Counts differ: the load is still the same on every unit.
    std::vector<MixLaser> uneven = apart;
    uneven[2].Count = 3;
    const MixOptimum shared = OptimumMix(uneven, {kD65, MixObjective::MostLumens, 0.0});
    EXPECT_NEAR(shared.Powers[2], 3.0 * shared.Powers[1], 1e-12 * shared.Powers[2]);
    EXPECT_TRUE(shared.SplitEvenly[1] && shared.SplitEvenly[2]);

    // All at their maximum or all dark: nothing to split.
    std::vector<MixLaser> limiting = apart;
    limiting[1].MaxPower = limiting[2].MaxPower = 0.05;
    const MixOptimum full = OptimumMix(limiting, {kD65, MixObjective::MostLumens, 0.0});
    EXPECT_TRUE(full.AtMax[1] && full.AtMax[2]);
    EXPECT_EQ(full.SplitEvenly, std::vector<bool>(4, false));

    // A part that differs in its max power alone is another part.
    std::vector<MixLaser> different = apart;
    different[2].MaxPower = 1.0 + 1e-6;
    const MixOptimum other = OptimumMix(different, {kD65, MixObjective::MostLumens, 0.0});
    EXPECT_EQ(other.SplitEvenly, std::vector<bool>(4, false));
    EXPECT_EQ(other.PartOf, (std::vector<std::size_t>{0, 1, 2, 3}));
}

// A white outside every mix of the lasers (no blue for D65): nothing can be lit.
TEST(MixOptimum, AWhiteOutsideTheLasersHullIsInfeasible)
{
    const std::vector<MixLaser> lasers = {Laser(638.0, 1.0, 2.0, 0.3), Laser(520.0, 2.0, 2.0, 0.2),
                                          Laser(600.0, 1.0, 2.0, 0.2)};
    for (const auto objective : {MixObjective::MostLumens, MixObjective::FewestElectricalWatts,
                                 MixObjective::FewestOpticalWatts}) {
        const MixTarget target{kD65, objective, 10.0};
        const MixOptimum mix = OptimumMix(lasers, target);
        EXPECT_FALSE(mix.Feasible);
        EXPECT_EQ(mix.MostLumens, 0.0);
        EXPECT_EQ(mix.Powers, std::vector<double>(3, 0.0));
        EXPECT_EQ(mix.Efficacy, 0.0);
    }
}

// Each laser's share of a mix, summed over the lasers, gives the mix's own totals, and its
// heat is what its electrical watts do not turn into light.
TEST(MixOptimum, LaserSharesAddUpToTheMix)
{
    std::vector<MixLaser> lasers = Rgb(2.0, 1.5, 3.0);
    lasers.push_back(Laser(655.0, 1.5, 5.0, 0.32));
    lasers.push_back(Laser(530.0, 1.5, 2.5, 0.22));
    for (const auto objective : {MixObjective::MostLumens, MixObjective::FewestElectricalWatts}) {
        const MixOptimum mix = OptimumMix(lasers, {kD65, objective, 500.0});
        ASSERT_TRUE(mix.Feasible);
        double lumens = 0.0, electrical = 0.0, heat = 0.0;
        for (std::size_t i = 0; i < lasers.size(); ++i) {
            const MixLaserShare share = ShareOf(lasers[i], mix.Powers[i]);
            EXPECT_DOUBLE_EQ(share.Heat, share.ElectricalWatts - mix.Powers[i]);
            EXPECT_DOUBLE_EQ(share.ElectricalWatts * lasers[i].WallPlugEfficiency, mix.Powers[i]);
            lumens += share.Lumens;
            electrical += share.ElectricalWatts;
            heat += share.Heat;
        }
        EXPECT_NEAR(lumens, mix.Lumens, 1e-12 * mix.Lumens);
        EXPECT_NEAR(electrical, mix.ElectricalWatts, 1e-12 * mix.ElectricalWatts);
        EXPECT_NEAR(heat, mix.ElectricalWatts - mix.OpticalWatts, 1e-9);
    }
}

// The mix carries each laser's share, its per cent of the lumens and the totals; the
// electrical total and the heat only where every lit laser's efficiency is known: a laser
// without one that is left dark (red and the 660 nm at a cyan white) does not hide them.
TEST(MixOptimum, CarriesEachLasersShareAndTheTotalsOfTheKnownEfficiencies)
{
    std::vector<MixLaser> lasers = Rgb(2.0, 2.0, 2.0);
    lasers.push_back(Laser(660.0, 1.0, 3.0, 0.4));
    const Tristimulus cyan = 0.7 * lasers[1].PerWatt + 0.3 * lasers[2].PerWatt;
    const double sum = cyan.X + cyan.Y + cyan.Z;
    const ChromaticityXY cyanWhite{cyan.X / sum, cyan.Y / sum};
    const struct
    {
        const char *Name;
        ChromaticityXY White;
        std::size_t Unknown; // the laser whose efficiency is not known; past the end for none
        bool TotalKnown;
    } cases[] = {
        {"all known", kD65, 9, true},
        {"a lit laser unknown", kD65, 2, false},
        {"a dark laser unknown", cyanWhite, 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<MixLaser> set = lasers;
        if (c.Unknown < set.size()) {
            set[c.Unknown].EfficiencyKnown = false;
            set[c.Unknown].WallPlugEfficiency = 1.0;
        }
        const MixOptimum mix = OptimumMix(set, {c.White, MixObjective::MostLumens, 0.0});
        ASSERT_EQ(mix.Shares.size(), set.size());
        ASSERT_EQ(mix.LumensPercent.size(), set.size());
        double percent = 0.0, electrical = 0.0;
        for (std::size_t i = 0; i < set.size(); ++i) {
            const MixLaserShare share = ShareOf(set[i], mix.Powers[i]);
            EXPECT_EQ(mix.Shares[i].Lumens, share.Lumens);
            EXPECT_EQ(mix.Shares[i].ElectricalWatts, share.ElectricalWatts);
            EXPECT_EQ(mix.Shares[i].Heat, share.Heat);
            EXPECT_DOUBLE_EQ(mix.LumensPercent[i], 100.0 * share.Lumens / mix.Lumens);
            percent += mix.LumensPercent[i];
            if (i != c.Unknown)
                electrical += share.ElectricalWatts;
        }
        EXPECT_NEAR(percent, 100.0, 1e-9);
        ASSERT_EQ(mix.ElectricalTotal.has_value(), c.TotalKnown);
        ASSERT_EQ(mix.HeatTotal.has_value(), c.TotalKnown);
        if (c.TotalKnown) {
            EXPECT_DOUBLE_EQ(*mix.ElectricalTotal, electrical);
            EXPECT_DOUBLE_EQ(*mix.HeatTotal, electrical - mix.OpticalWatts);
            EXPECT_GT(*mix.HeatTotal, 0.0);
        }
    }
}

// A laser without a limit of its own, the cheapest a lumen, bounded by the power that the
// target implies: any larger bound gives the same fewest watts, for no mix of the target's
// lumens can use more, and the bound is not reached.
TEST(MixOptimum, TheImpliedBoundOfAnUnlimitedLaserChangesNothing)
{
    std::vector<MixLaser> lasers = Rgb(2.0, 1.5, 3.0);
    lasers.push_back(Laser(532.0, 0.1, 1.0, 0.9));
    const double target = 400.0;
    const double implied = ImpliedMaxPower(lasers[3], target);
    EXPECT_DOUBLE_EQ(ShareOf(lasers[3], implied).Lumens, target);
    for (const auto objective :
         {MixObjective::FewestElectricalWatts, MixObjective::FewestOpticalWatts}) {
        std::vector<double> powers;
        for (const double factor : {1.0, 4.0, 30.0}) {
            lasers[3].MaxPower = implied * factor;
            const MixTarget mixTarget{kD65, objective, target};
            const MixOptimum mix = OptimumMix(lasers, mixTarget);
            ASSERT_TRUE(mix.Feasible);
            ExpectConsistent(lasers, mixTarget, mix);
            EXPECT_FALSE(mix.AtMax[3]);
            EXPECT_GT(mix.Powers[3], 0.0);
            if (powers.empty()) {
                powers = mix.Powers;
                continue;
            }
            for (std::size_t i = 0; i < powers.size(); ++i)
                EXPECT_NEAR(mix.Powers[i], powers[i], 1e-7) << "laser " << i << " x" << factor;
        }
    }
    MixLaser dark = lasers[3];
    dark.LuminousEfficiency = 0.0;
    EXPECT_TRUE(std::isinf(ImpliedMaxPower(dark, target)));
}

// Random sets of 4 to 7 lasers, real lines or arbitrary tristimulus values, random whites
// (some outside the set's hull), every objective: the optimum's value is the best of every
// vertex, and a target is feasible exactly when the vertices reach it. The solve's tolerance
// is 1e-9 of each laser's max power; the values are compared to 1e-7 of the set's largest
// figure (its brightest laser's lumens, or its dearest laser's watts at full power), above
// the tolerance summed over seven lasers and far below any printed digit.
TEST(MixOptimum, MatchesBruteForceOverTheVertices)
{
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto between = [&](double low, double high) { return low + (high - low) * unit(random); };
    int feasible = 0, infeasible = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 4 + trial % 4;
        std::vector<MixLaser> lasers;
        for (int i = 0; i < n; ++i) {
            const double power = between(0.05, 3.0), efficiency = between(0.05, 0.5);
            if (trial % 3 == 2) {
                lasers.push_back({{unit(random), unit(random), unit(random)},
                                  between(0.0, 0.3),
                                  power,
                                  efficiency});
            } else {
                // Every third set without a blue, so that D65 lies outside some hulls.
                const double ranges[3][2] = {{600, 680}, {500, 570}, {440, 470}};
                const int colour = (trial % 5 == 4) ? i % 2 : i % 3;
                lasers.push_back(Laser(between(ranges[colour][0], ranges[colour][1]),
                                       between(0.0, 5.0), power, efficiency));
            }
        }
        const ChromaticityXY white{kD65.X + between(-0.04, 0.04), kD65.Y + between(-0.04, 0.04)};
        const MixTarget most{white, MixObjective::MostLumens, 0.0};
        const std::optional<double> reach = BruteForce(lasers, most);
        ASSERT_TRUE(reach) << "all dark is a vertex";
        const MixOptimum mostMix = OptimumMix(lasers, most);
        double brightest = 0.0, dearest = 0.0;
        for (const MixLaser &laser : lasers) {
            brightest = std::max(brightest, laser.MaxPower * LumensPerWatt(laser));
            dearest = std::max(dearest, laser.MaxPower / laser.WallPlugEfficiency);
        }
        ExpectConsistent(lasers, most, mostMix);
        EXPECT_NEAR(mostMix.MostLumens, *reach, 1e-7 * brightest) << "trial " << trial;
        EXPECT_EQ(mostMix.Feasible, *reach > 1e-7 * brightest) << "trial " << trial;
        (mostMix.Feasible ? feasible : infeasible) += 1;
        // A target of exactly the reach is reached, for no more watts than the most-lumens mix.
        if (mostMix.Feasible) {
            for (const auto objective :
                 {MixObjective::FewestElectricalWatts, MixObjective::FewestOpticalWatts}) {
                const MixTarget target{white, objective, mostMix.MostLumens};
                const MixOptimum mix = OptimumMix(lasers, target);
                EXPECT_TRUE(mix.Feasible) << "trial " << trial;
                ExpectConsistent(lasers, target, mix);
                EXPECT_LE(ObjectiveOf(lasers, mix.Powers, objective),
                          ObjectiveOf(lasers, mostMix.Powers, objective) + 1e-9 * dearest)
                    << "trial " << trial;
            }
        }
        for (const double share : {0.25, 0.8, 1.0, 1.3}) {
            for (const auto objective :
                 {MixObjective::FewestElectricalWatts, MixObjective::FewestOpticalWatts}) {
                const MixTarget target{white, objective, std::max(*reach, 1.0) * share};
                const std::optional<double> best = BruteForce(lasers, target);
                const MixOptimum mix = OptimumMix(lasers, target);
                ExpectConsistent(lasers, target, mix);
                ASSERT_EQ(mix.Feasible, best.has_value()) << "trial " << trial;
                if (best) {
                    EXPECT_NEAR(ObjectiveOf(lasers, mix.Powers, objective), *best, 1e-7 * dearest)
                        << "trial " << trial << " share " << share;
                } else {
                    EXPECT_NEAR(mix.MostLumens, *reach, 1e-7 * brightest);
                }
            }
        }
    }
    // Both outcomes were drawn.
    EXPECT_GT(feasible, 100);
    EXPECT_GT(infeasible, 20);
}

// Degenerate sets against the vertices: a laser repeated (parallel columns), the white at one
// laser's own chromaticity (a column of zeros), lasers whose chromaticities lie on one line
// through the white (the two equations of the white dependent), every objective.
TEST(MixOptimum, MatchesBruteForceOnDegenerateSets)
{
    const std::vector<MixLaser> rgb = Rgb(1.5, 0.6, 2.0);
    std::vector<MixLaser> repeated = rgb;
    repeated.push_back(rgb[1]);
    repeated.push_back(rgb[1]);
    repeated.back().MaxPower = 0.2;
    repeated.back().WallPlugEfficiency = 0.5;
    repeated.push_back(rgb[0]);

    std::vector<MixLaser> atLaser = rgb;
    const MixLaser yellow = Laser(575.0, 1.0, 0.8, 0.25);
    atLaser.push_back(yellow);
    const double ySum = yellow.PerWatt.X + yellow.PerWatt.Y + yellow.PerWatt.Z;
    const ChromaticityXY atYellow{yellow.PerWatt.X / ySum, yellow.PerWatt.Y / ySum};

    // Tristimulus values on the line through a white of (1/3, 1/3): X - Y = 0 for each.
    std::vector<MixLaser> collinear;
    for (const auto &[x, z, power] : {std::tuple{0.2, 0.9, 1.0}, std::tuple{0.5, 0.1, 2.0},
                                      std::tuple{0.3, 0.5, 0.7}, std::tuple{0.6, 0.2, 0.4}}) {
        collinear.push_back({{x, x, z}, x / 2.0, power, 0.1 + x / 2.0});
    }
    const ChromaticityXY third{1.0 / 3.0, 1.0 / 3.0};

    const std::vector<std::pair<std::vector<MixLaser>, ChromaticityXY>> sets = {
        {repeated, kD65}, {atLaser, atYellow}, {collinear, third}};
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const auto &[lasers, white] = sets[s];
        const MixTarget most{white, MixObjective::MostLumens, 0.0};
        const MixOptimum mostMix = OptimumMix(lasers, most);
        const std::optional<double> reach = BruteForce(lasers, most);
        ASSERT_TRUE(reach);
        ASSERT_GT(*reach, 0.0) << "set " << s;
        EXPECT_TRUE(mostMix.Feasible) << "set " << s;
        ExpectConsistent(lasers, most, mostMix);
        EXPECT_NEAR(mostMix.MostLumens, *reach, 1e-9 * *reach) << "set " << s;
        for (const auto objective :
             {MixObjective::FewestElectricalWatts, MixObjective::FewestOpticalWatts}) {
            const MixTarget target{white, objective, *reach * 0.6};
            const std::optional<double> best = BruteForce(lasers, target);
            ASSERT_TRUE(best) << "set " << s;
            const MixOptimum mix = OptimumMix(lasers, target);
            EXPECT_TRUE(mix.Feasible) << "set " << s;
            ExpectConsistent(lasers, target, mix);
            EXPECT_NEAR(ObjectiveOf(lasers, mix.Powers, objective), *best, 1e-9 * *best)
                << "set " << s;
        }
    }
}

struct BadInput
{
    const char *What;
    int Laser;           // the index the error names, -1 for the target
    const char *Message; // a part of the message
};

void PrintTo(const BadInput &bad, std::ostream *out)
{
    *out << bad.What;
}

class RefusedInput : public testing::TestWithParam<BadInput>
{
};

TEST_P(RefusedInput, IsRefusedWithALineNamingIt)
{
    const BadInput &bad = GetParam();
    std::vector<MixLaser> lasers = Rgb(1.0, 1.0, 1.0);
    MixTarget target{kD65, MixObjective::FewestElectricalWatts, 10.0};
    const std::string what = bad.What;
    const double nan = std::nan("");
    if (what == "empty") {
        lasers.clear();
    } else if (what == "negative X") {
        lasers[1].PerWatt.X = -0.1;
    } else if (what == "NaN Z") {
        lasers[2].PerWatt.Z = nan;
    } else if (what == "black") {
        lasers[0].PerWatt = {};
    } else if (what == "efficiency above 1") {
        lasers[1].LuminousEfficiency = 1.5;
    } else if (what == "zero power") {
        lasers[2].MaxPower = 0.0;
    } else if (what == "infinite power") {
        lasers[0].MaxPower = INFINITY;
    } else if (what == "no unit") {
        lasers[2].Count = 0;
    } else if (what == "units beyond any power") {
        lasers[0].MaxPower = 1e308;
        lasers[0].Count = 10;
    } else if (what == "wall-plug 0") {
        lasers[1].WallPlugEfficiency = 0.0;
    } else if (what == "wall-plug above 1") {
        lasers[1].WallPlugEfficiency = 1.2;
    } else if (what == "white off the diagram") {
        target.White = {0.7, 0.4};
    } else if (what == "white NaN") {
        target.White = {nan, 0.3};
    } else if (what == "no lumens") {
        target.Lumens = 0.0;
    } else if (what == "lumens NaN") {
        target.Lumens = nan;
    }
    try {
        OptimumMix(lasers, target);
        FAIL() << "accepted: " << what;
    } catch (const MixError &error) {
        EXPECT_EQ(error.LaserIndex(), bad.Laser);
        const std::string message = error.Message();
        EXPECT_NE(message.find(bad.Message), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachField, RefusedInput,
    testing::Values(BadInput{"empty", -1, "no laser to mix"},
                    BadInput{"negative X", 1, "laser 2: tristimulus values -0.1,"},
                    BadInput{"NaN Z", 2, "laser 3: tristimulus values"},
                    BadInput{"black", 0, "laser 1: tristimulus values 0, 0, 0"},
                    BadInput{"efficiency above 1", 1, "laser 2: luminous efficiency 1.5"},
                    BadInput{"zero power", 2, "laser 3: max power 0 W"},
                    BadInput{"infinite power", 0, "laser 1: max power inf W"},
                    BadInput{"no unit", 2, "laser 3: count 0;"},
                    BadInput{"units beyond any power", 0, "laser 1: count 10;"},
                    BadInput{"wall-plug 0", 1, "laser 2: wall-plug efficiency 0;"},
                    BadInput{"wall-plug above 1", 1, "laser 2: wall-plug efficiency 1.2"},
                    BadInput{"white off the diagram", -1, "white x 0.7, y 0.4"},
                    BadInput{"white NaN", -1, "white x nan"},
                    BadInput{"no lumens", -1, "target 0 lm"},
                    BadInput{"lumens NaN", -1, "target nan lm"}),
    [](const testing::TestParamInfo<BadInput> &param) {
        std::string name;
        for (const char c : std::string(param.param.What)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

} // namespace
