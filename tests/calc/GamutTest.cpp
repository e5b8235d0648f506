#include "calc/Gamut.h"
#include "calc/CalculatorState.h"
#include "calc/Emitters.h"
#include "calc/FloatErrors.h"
#include "calc/LocusPolygon.h"
#include "calc/ReferenceCoverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace pelmora;

namespace {

Triangle ToUV(const Triangle &t)
{
    return {pelmora::ToUV(t[0]), pelmora::ToUV(t[1]), pelmora::ToUV(t[2])};
}

struct UVCase
{
    const char *tag;
    ChromaticityXY xy;
    ChromaticityXY uv;
    double tolerance;
};

void PrintTo(const UVCase &c, std::ostream *os)
{
    *os << c.tag;
}

class KnownUV : public ::testing::TestWithParam<UVCase>
{
};

} // namespace

TEST_P(KnownUV, MapsXYToTheCie1976Point)
{
    const UVCase c = GetParam();
    const ChromaticityXY uv = pelmora::ToUV(c.xy);
    EXPECT_NEAR(uv.X, c.uv.X, c.tolerance);
    EXPECT_NEAR(uv.Y, c.uv.Y, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Points, KnownUV,
    ::testing::Values(
        // Published to four decimals: D65 (0.1978, 0.4683), sRGB red (0.4507, 0.5229).
        UVCase{"D65", {0.3127, 0.3290}, {0.197830, 0.468320}, 5e-7},
        UVCase{"BT709Red", {0.640, 0.330}, {0.450704, 0.522887}, 5e-7},
        // Exact fractions: E (1/3, 1/3) -> (4/19, 9/19); (0.15, 0.06) -> (10/57, 3/19).
        UVCase{"EqualEnergy", {1.0 / 3.0, 1.0 / 3.0}, {4.0 / 19.0, 9.0 / 19.0}, 1e-15},
        UVCase{"BT709Blue", {0.150, 0.060}, {10.0 / 57.0, 3.0 / 19.0}, 1e-15},
        UVCase{"Origin", {0.0, 0.0}, {0.0, 0.0}, 0.0}),
    [](const auto &test) { return std::string(test.param.tag); });

namespace {

struct AreaCase
{
    const char *tag;
    std::vector<ChromaticityXY> polygon;
    Triangle triangle;
    double polygonArea;
    double intersection;
};

void PrintTo(const AreaCase &c, std::ostream *os)
{
    *os << c.tag;
}

class IntersectionTable : public ::testing::TestWithParam<AreaCase>
{
};

const std::vector<ChromaticityXY> kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<ChromaticityXY> kUnitSquareClockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// An L of three unit squares: [0,2]x[0,1] and [0,1]x[1,2], with the notch [1,2]x[1,2].
const std::vector<ChromaticityXY> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

} // namespace

TEST_P(IntersectionTable, GivesTheAreaWorkedOutByHand)
{
    const AreaCase c = GetParam();
    EXPECT_DOUBLE_EQ(PolygonArea(c.polygon), c.polygonArea);
    EXPECT_NEAR(IntersectionArea(c.polygon, c.triangle), c.intersection, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, IntersectionTable,
    ::testing::Values(
        AreaCase{"SquareInsideTriangle", kUnitSquare, {{{-1, -1}, {4, -1}, {-1, 4}}}, 1.0, 1.0},
        AreaCase{"TriangleInsideSquare",
                 {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
                 {{{1, 1}, {3, 1}, {1, 3}}},
                 16.0,
                 2.0},
        AreaCase{"Disjoint", kUnitSquare, {{{2, 2}, {3, 2}, {2, 3}}}, 1.0, 0.0},
        AreaCase{"TouchingAlongAnEdge", kUnitSquare, {{{1, 0}, {2, 0}, {1, 1}}}, 1.0, 0.0},
        // x + y <= 1.5 cuts the corner triangle (0.5, 1), (1, 1), (1, 0.5) of area 1/8.
        AreaCase{"CornerCut", kUnitSquare, {{{0, 0}, {1.5, 0}, {0, 1.5}}}, 1.0, 0.875},
        AreaCase{
            "CornerCutClockwiseTriangle", kUnitSquare, {{{0, 0}, {0, 1.5}, {1.5, 0}}}, 1.0, 0.875},
        AreaCase{"CornerCutClockwisePolygon",
                 kUnitSquareClockwise,
                 {{{0, 0}, {1.5, 0}, {0, 1.5}}},
                 1.0,
                 0.875},
        // The triangle x, y >= 0.5, x + y <= 3 covers the notch, which is not part of the L:
        // [0.5,2]x[0.5,1] and [0.5,1]x[1,2] remain, 0.75 + 0.5.
        AreaCase{"ConcavePolygon", kL, {{{0.5, 0.5}, {2.5, 0.5}, {0.5, 2.5}}}, 3.0, 1.25},
        AreaCase{"DegenerateTriangle", kUnitSquare, {{{0, 0}, {0.5, 0.5}, {1, 1}}}, 1.0, 0.0}),
    [](const auto &test) { return std::string(test.param.tag); });

TEST(PolygonArea, NeedsThreeVertices)
{
    EXPECT_EQ(PolygonArea({}), 0.0);
    const std::vector<ChromaticityXY> segment = {{0, 0}, {1, 1}};
    EXPECT_EQ(PolygonArea(segment), 0.0);
    EXPECT_EQ(IntersectionArea(segment, {{{-1, -1}, {4, -1}, {-1, 4}}}), 0.0);
}

namespace {

class CieGamut : public ::testing::Test
{
protected:
    GamutCalculator gamut{Cie1931Tables()};
    GamutCalculator accelerated{Cie1931Tables(),
                                std::make_shared<const LocusAccelerator>(Cie1931Tables())};

    // The locus share as clipping the whole locus polygon gives it, in both diagrams.
    std::array<double, 2> PlainLocusShares(const Triangle &t) const
    {
        return {IntersectionArea(gamut.LocusXY(), t) / PolygonArea(gamut.LocusXY()),
                IntersectionArea(gamut.LocusUV(), ToUV(t)) / PolygonArea(gamut.LocusUV())};
    }
};

} // namespace

TEST_F(CieGamut, LocusRunsOverTheWholeTableClosedByThePurples)
{
    const auto locus = gamut.LocusXY();
    ASSERT_EQ(locus.size(), kTableLength);
    EXPECT_EQ(locus.front().X, 0.175560);
    EXPECT_EQ(locus.front().Y, 0.005294);
    EXPECT_EQ(locus.back().X, 0.734690);
    EXPECT_EQ(locus.back().Y, 0.265310);
    ASSERT_EQ(gamut.LocusUV().size(), kTableLength);
    EXPECT_EQ(gamut.LocusUV()[100].X, pelmora::ToUV(locus[100]).X);
    EXPECT_EQ(gamut.LocusAreaXY(), PolygonArea(locus));
    EXPECT_GT(gamut.LocusAreaXY(), 0.3);
    EXPECT_LT(gamut.LocusAreaXY(), 0.35);
}

// A real colour lies inside the spectral locus; x > 0, y > 0, x + y < 1 is not enough.
TEST_F(CieGamut, InsideTheLocusAreTheRealColoursOnly)
{
    struct Case
    {
        ChromaticityXY Point;
        bool Inside;
    };
    for (const Case &c : std::initializer_list<Case>{
             {{0.3127, 0.3290}, true},       // D65
             {{1.0 / 3.0, 1.0 / 3.0}, true}, // E
             {{0.7, 0.29}, true},            // near the red end
             {{0.1, 0.1}, false},            // below the blue end, left of the purples
             {{0.02, 0.3}, false},           // left of the locus at 490 nm
             {{0.001, 0.001}, false},        // tiny coordinates
             {{0.4, 0.1}, false},            // below the line of purples
             {{0.25, 0.76}, false},          // above the locus at 540 nm
         }) {
        EXPECT_EQ(gamut.InsideLocus(c.Point), c.Inside) << c.Point.X << ", " << c.Point.Y;
    }
    // Each vertex nudged towards the white is inside; away from it, outside.
    const ChromaticityXY e{1.0 / 3.0, 1.0 / 3.0};
    const auto locus = gamut.LocusXY();
    for (std::size_t i = 0; i < locus.size(); i += 47) {
        const auto towards = [&](double t) {
            return ChromaticityXY{locus[i].X + t * (e.X - locus[i].X),
                                  locus[i].Y + t * (e.Y - locus[i].Y)};
        };
        EXPECT_TRUE(gamut.InsideLocus(towards(0.05))) << 360 + i << " nm";
        EXPECT_FALSE(gamut.InsideLocus(towards(-0.05))) << 360 + i << " nm";
    }
}

TEST(PolygonContains, FollowsTheWindingOfEitherOrientation)
{
    const std::array<ChromaticityXY, 4> square = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    const std::array<ChromaticityXY, 4> backwards = {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
    for (const auto &polygon : {square, backwards}) {
        EXPECT_TRUE(PolygonContains(polygon, {0.5, 0.5}));
        EXPECT_TRUE(PolygonContains(polygon, {0.01, 0.99}));
        EXPECT_FALSE(PolygonContains(polygon, {1.5, 0.5}));
        EXPECT_FALSE(PolygonContains(polygon, {0.5, -0.01}));
    }
    EXPECT_FALSE(PolygonContains(std::span<const ChromaticityXY>(), {0.5, 0.5}));
}

TEST_F(CieGamut, EveryReferenceCoversItselfWhole)
{
    for (std::size_t r = 0; r < ReferenceGamuts.size(); ++r) {
        SCOPED_TRACE(ReferenceGamuts[r].Name);
        const GamutCoverage c = gamut.Coverage(ReferenceGamuts[r].Primaries);
        EXPECT_EQ(c.ReferenceXY[r].Share, 1.0);
        EXPECT_EQ(c.ReferenceXY[r].AreaRatio, 1.0);
        EXPECT_EQ(c.ReferenceUV[r].Share, 1.0);
        EXPECT_EQ(c.ReferenceUV[r].AreaRatio, 1.0);
        EXPECT_EQ(c.AreaXY, PolygonArea(ReferenceGamuts[r].Primaries));
    }
}

TEST_F(CieGamut, BT709CoversAbout52Point9PercentOfBT2020)
{
    // BT.709 lies inside BT.2020, so its share is its area ratio; twice the areas are
    // 0.2241 and 0.423733.
    const GamutCoverage c = gamut.Coverage(ReferenceGamuts[0].Primaries);
    EXPECT_NEAR(c.ReferenceXY[2].Share, 0.2241 / 0.423733, 1e-12);
    EXPECT_NEAR(c.ReferenceXY[2].AreaRatio, 0.2241 / 0.423733, 1e-12);
    EXPECT_NEAR(c.ReferenceXY[2].Share, 0.529, 0.0005);
    // Containment holds in u'v' as well.
    EXPECT_NEAR(c.ReferenceUV[2].Share, c.ReferenceUV[2].AreaRatio, 1e-12);
    EXPECT_LT(c.ReferenceUV[2].Share, 1.0);

    // The other way round BT.2020 covers all of BT.709, and DCI-P3 too.
    const GamutCoverage wide = gamut.Coverage(ReferenceGamuts[2].Primaries);
    EXPECT_EQ(wide.ReferenceXY[0].Share, 1.0);
    EXPECT_NEAR(wide.ReferenceXY[0].AreaRatio, 0.423733 / 0.2241, 1e-12);
    EXPECT_EQ(gamut.Coverage(ReferenceGamuts[1].Primaries).ReferenceXY[0].Share, 1.0);
}

TEST_F(CieGamut, BT2020WavelengthsCoverNearlyAllOfIt)
{
    const GamutCoverage c = gamut.Coverage(gamut.PrimariesOf(630, 532, 467));
    EXPECT_GT(c.ReferenceXY[2].Share, 0.998);
    EXPECT_LT(c.ReferenceXY[2].Share, 1.0);
    EXPECT_GT(c.ReferenceUV[2].Share, 0.998);
    EXPECT_LT(c.ReferenceUV[2].Share, 1.0);
    // Its primaries are nearly the same triangle.
    EXPECT_NEAR(c.ReferenceXY[2].AreaRatio, 1.0, 0.002);
}

TEST_F(CieGamut, TrianglesOffTheLocusAreClippedAgainstIt)
{
    // Around the whole locus, and where 12y - 2x + 3 > 0, so its u'v' image is a triangle
    // around the u'v' locus.
    const GamutCoverage all = gamut.Coverage({{{-0.1, -0.01}, {1.4, -0.01}, {-0.1, 1.5}}});
    // Clipping and PolygonArea add up the 471 vertices from different starts.
    EXPECT_NEAR(all.LocusShareXY, 1.0, 1e-13);
    EXPECT_NEAR(all.LocusShareUV, 1.0, 1e-13);
    EXPECT_DOUBLE_EQ(all.AreaXY, 0.5 * 1.5 * 1.51);
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(all.ReferenceXY[r].Share, 1.0);
        EXPECT_EQ(all.ReferenceUV[r].Share, 1.0);
    }

    const GamutCoverage none = gamut.Coverage({{{0.8, 0.8}, {0.9, 0.8}, {0.8, 0.9}}});
    EXPECT_EQ(none.LocusShareXY, 0.0);
    EXPECT_EQ(none.LocusShareUV, 0.0);
    EXPECT_DOUBLE_EQ(none.AreaXY, 0.005);
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(none.ReferenceXY[r].Share, 0.0);
        EXPECT_GT(none.ReferenceXY[r].AreaRatio, 0.0);
    }
}

TEST_F(CieGamut, ATriangleWithoutInsideCoversNothing)
{
    for (const auto &[red, green, blue] :
         {std::array{600, 600, 450}, std::array{700, 780, 450}, std::array{700, 780, 830}}) {
        SCOPED_TRACE(testing::Message() << red << " " << green << " " << blue);
        for (const GamutCoverage &c : {gamut.Coverage(gamut.PrimariesOf(red, green, blue)),
                                       accelerated.CoverageOfWavelengths(red, green, blue)}) {
            EXPECT_EQ(c.AreaXY, 0.0);
            EXPECT_EQ(c.LocusShareXY, 0.0);
            EXPECT_EQ(c.LocusShareUV, 0.0);
            EXPECT_EQ(c.ReferenceXY[2].Share, 0.0);
            EXPECT_EQ(c.ReferenceUV[0].AreaRatio, 0.0);
        }
    }
}

// Without an accelerator a triangle of wavelengths is any triangle; with one, only the locus
// shares take another way.
TEST_F(CieGamut, WavelengthsTakeTheAcceleratorOnlyForTheLocusShares)
{
    EXPECT_FALSE(gamut.Accelerated());
    EXPECT_TRUE(accelerated.Accelerated());
    int fastDiffers = 0;
    for (const auto &[red, green, blue] :
         {std::array{635, 532, 457}, std::array{630, 532, 467}, std::array{829, 579, 381},
          std::array{581, 501, 499}, std::array{700, 780, 830}, std::array{360, 830, 595}}) {
        SCOPED_TRACE(testing::Message() << red << " " << green << " " << blue);
        const GamutCoverage any = gamut.Coverage(gamut.PrimariesOf(red, green, blue));
        const GamutCoverage plain = gamut.CoverageOfWavelengths(red, green, blue);
        const GamutCoverage fast = accelerated.CoverageOfWavelengths(red, green, blue);
        EXPECT_EQ(plain.LocusShareXY, any.LocusShareXY);
        EXPECT_EQ(plain.LocusShareUV, any.LocusShareUV);
        for (const GamutCoverage *c : {&plain, &fast}) {
            EXPECT_EQ(c->AreaXY, any.AreaXY);
            EXPECT_EQ(c->AreaUV, any.AreaUV);
            for (std::size_t r = 0; r < 3; ++r) {
                EXPECT_EQ(c->ReferenceXY[r].Share, any.ReferenceXY[r].Share);
                EXPECT_EQ(c->ReferenceXY[r].AreaRatio, any.ReferenceXY[r].AreaRatio);
                EXPECT_EQ(c->ReferenceUV[r].Share, any.ReferenceUV[r].Share);
                EXPECT_EQ(c->ReferenceUV[r].AreaRatio, any.ReferenceUV[r].AreaRatio);
            }
        }
        fastDiffers +=
            fast.LocusShareXY != any.LocusShareXY || fast.LocusShareUV != any.LocusShareUV;
    }
    // The accelerator adds the area up another way: its last bits are its own.
    EXPECT_GT(fastDiffers, 0);
}

namespace {

// The nearest multiple of 10^-6 to v, halves up, in units of 10^-6: the six decimals that
// pelmora-calc prints, worked out on the exact value (v * 10^6 is s + e exactly).
std::int64_t SixDecimals(double v)
{
    const double s = v * 1e6;
    const double e = std::fma(v, 1e6, -s);
    const double whole = std::floor(s);
    double fraction = (s - whole) + e;
    auto units = static_cast<std::int64_t>(whole);
    if (fraction < 0.0) {
        --units;
        fraction += 1.0;
    } else if (fraction >= 1.0) {
        ++units;
        fraction -= 1.0;
    }
    return units + (fraction >= 0.5 ? 1 : 0);
}

} // namespace

// A single calculation takes the plain clip, a sweep the accelerator: over the accepted
// triples both print the same percentages. 602/541/496 nm has the locus share closest to a
// tie at the sixth decimal of all accepted triples (31.0442305000007 %).
TEST_F(CieGamut, PlainAndAcceleratedLocusSharesPrintTheSameDigits)
{
    std::vector<std::array<std::int32_t, 3>> triples = {{602, 541, 496}};
    for (std::int32_t red = 581; red <= 829; red += 8) {
        for (std::int32_t green = 501; green <= 579; green += 4) {
            for (std::int32_t blue = 381; blue <= 499; blue += 2)
                triples.push_back({red, green, blue});
        }
    }
    int differentBits = 0;
    for (const auto &[red, green, blue] : triples) {
        const GamutCoverage plain = gamut.CoverageOfWavelengths(red, green, blue);
        const GamutCoverage fast = accelerated.CoverageOfWavelengths(red, green, blue);
        ASSERT_EQ(SixDecimals(100.0 * plain.LocusShareXY), SixDecimals(100.0 * fast.LocusShareXY))
            << red << " " << green << " " << blue;
        ASSERT_EQ(SixDecimals(100.0 * plain.LocusShareUV), SixDecimals(100.0 * fast.LocusShareUV))
            << red << " " << green << " " << blue;
        differentBits += plain.LocusShareXY != fast.LocusShareXY;
    }
    // They do differ in the last bits, so the digits are compared for real.
    EXPECT_GT(differentBits, 1000);
}

TEST(SixDecimals, RoundsTheExactValueHalfUp)
{
    // 1/128 is 7812.5 units exactly: half up; the double below it rounds down.
    EXPECT_EQ(SixDecimals(0.0078125), 7813);
    EXPECT_EQ(SixDecimals(std::nextafter(0.0078125, 0.0)), 7812);
    // 60.5649295 lies below the tie, though its product with 10^6 rounds onto it;
    // 31.0442305 lies above.
    EXPECT_EQ(60.5649295 * 1e6, 60564929.5);
    EXPECT_EQ(SixDecimals(60.5649295), 60564929);
    EXPECT_EQ(SixDecimals(31.0442305), 31044231);
    EXPECT_EQ(SixDecimals(99.99999949), 99999999);
    EXPECT_EQ(SixDecimals(100.0), 100000000);
}

// The fast way to the locus share against clipping the whole locus, over the accepted ranges
// (all greens near the locus's bend at 575-590 nm, where chords cross it), the long-wave end
// where every row is one of three points, and triples in any order across the whole table.
TEST_F(CieGamut, FastLocusShareIsTheClippedArea)
{
    std::vector<std::array<std::int32_t, 3>> triples;
    for (std::int32_t red = 581; red <= 829; red += 9) {
        for (std::int32_t green = 501; green <= 579; green += (green >= 565 ? 1 : 8)) {
            for (std::int32_t blue = 381; blue <= 499; blue += 7)
                triples.push_back({red, green, blue});
        }
    }
    for (std::int32_t red : {698, 699, 700, 743, 744, 747, 749, 780, 829, 830}) {
        for (std::int32_t green = 560; green <= 579; ++green)
            triples.push_back({red, green, 450});
    }
    std::uint32_t lcg = 12345;
    auto next = [&lcg] {
        lcg = lcg * 1664525u + 1013904223u;
        return static_cast<std::int32_t>(kFirstWavelength + (lcg >> 8) % kTableLength);
    };
    for (int i = 0; i < 3000; ++i)
        triples.push_back({next(), next(), next()});

    double worst = 0.0;
    for (const auto &[red, green, blue] : triples) {
        const Triangle t = gamut.PrimariesOf(red, green, blue);
        const GamutCoverage c = accelerated.CoverageOfWavelengths(red, green, blue);
        const std::array<double, 2> plain = PlainLocusShares(t);
        ASSERT_NEAR(c.LocusShareXY, plain[0], 2e-15) << red << " " << green << " " << blue;
        ASSERT_NEAR(c.LocusShareUV, plain[1], 2e-15) << red << " " << green << " " << blue;
        worst = std::max(
            {worst, std::fabs(c.LocusShareXY - plain[0]), std::fabs(c.LocusShareUV - plain[1])});
        for (std::size_t r = 0; r < 3; ++r) {
            const Triangle &reference = ReferenceGamuts[r].Primaries;
            ASSERT_NEAR(c.ReferenceXY[r].Share,
                        IntersectionArea(reference, t) / PolygonArea(reference), 4e-15)
                << ReferenceGamuts[r].Name << " " << red << " " << green << " " << blue;
            ASSERT_NEAR(c.ReferenceUV[r].Share,
                        IntersectionArea(ToUV(reference), ToUV(t)) / PolygonArea(ToUV(reference)),
                        4e-15)
                << ReferenceGamuts[r].Name << " " << red << " " << green << " " << blue;
        }
    }
    // The table's locus dips inside chords for real: the cases must not all be trivial.
    EXPECT_GT(triples.size(), 10000u);
    RecordProperty("worst", std::to_string(worst));
}

namespace {

// Triangles of every kind for the locus's pockets: corners at table rows, at 2 nm Gaussians
// of the accepted ranges, random points in the hull, points on the hull's edges and its
// vertices, and triangles that reach out of the hull (which take the plain clip).
std::vector<Triangle> TrianglesAbout(const GamutCalculator &gamut, const LocusPockets &pockets,
                                     bool withEmitters)
{
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const std::span<const ChromaticityXY> hull = pockets.Hull();
    const auto onEdge = [&] {
        const std::size_t k = random() % hull.size();
        const ChromaticityXY a = hull[k], b = hull[(k + 1) % hull.size()];
        const double t = unit(random);
        return ChromaticityXY{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
    };
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const ChromaticityXY &h : hull) {
        minX = std::min(minX, h.X);
        maxX = std::max(maxX, h.X);
        minY = std::min(minY, h.Y);
        maxY = std::max(maxY, h.Y);
    }
    const auto inside = [&] {
        for (;;) {
            const ChromaticityXY p = {minX + unit(random) * (maxX - minX),
                                      minY + unit(random) * (maxY - minY)};
            if (pockets.InHull(p))
                return p;
        }
    };
    const auto anywhere = [&] {
        return ChromaticityXY{minX - 0.05 + unit(random) * (maxX - minX + 0.1),
                              minY - 0.05 + unit(random) * (maxY - minY + 0.1)};
    };
    const std::span<const ChromaticityXY> locus = gamut.LocusXY();
    const auto row = [&] { return locus[random() % locus.size()]; };

    std::vector<Triangle> triangles;
    if (withEmitters) {
        EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
        const auto gaussian = [&cache](double wavelength) {
            return ChromaticityOf(cache.Seen(wavelength, 2.0));
        };
        for (double red = 581; red <= 829; red += 13.5) {
            for (double green = 501; green <= 579; green += 3.5) {
                for (double blue = 381; blue <= 499; blue += 9.5)
                    triangles.push_back({gaussian(red), gaussian(green), gaussian(blue)});
            }
        }
    }
    for (int i = 0; i < 3000; ++i) {
        triangles.push_back({row(), row(), row()});
        triangles.push_back({inside(), inside(), inside()});
        triangles.push_back({onEdge(), onEdge(), inside()});
        triangles.push_back({hull[random() % hull.size()], onEdge(), row()});
        triangles.push_back({anywhere(), inside(), row()});
    }
    return triangles;
}

} // namespace

// Any triangle inside the locus's hull: its area less its parts of the hull's pockets is
// the whole locus clipped to it, in xy and in u'v'; every other figure is the plain one's.
TEST_F(CieGamut, PocketsOfTheHullGiveTheClippedLocusShare)
{
    const LocusAccelerator locus(Cie1931Tables());
    ASSERT_GT(locus.PocketsXY().PocketCount(), 0u);
    ASSERT_GT(locus.PocketsUV().PocketCount(), 0u);
    int pocketed = 0, clipped = 0;
    for (const Triangle &t : TrianglesAbout(gamut, locus.PocketsXY(), true)) {
        const GamutCoverage fast = accelerated.Coverage(t);
        const GamutCoverage plain = gamut.Coverage(t);
        ASSERT_NEAR(fast.LocusShareXY, plain.LocusShareXY, 2e-15)
            << t[0].X << "," << t[0].Y << " " << t[1].X << "," << t[1].Y << " " << t[2].X << ","
            << t[2].Y;
        ASSERT_NEAR(fast.LocusShareUV, plain.LocusShareUV, 2e-15)
            << t[0].X << "," << t[0].Y << " " << t[1].X << "," << t[1].Y << " " << t[2].X << ","
            << t[2].Y;
        EXPECT_EQ(fast.AreaXY, plain.AreaXY);
        EXPECT_EQ(fast.AreaUV, plain.AreaUV);
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_EQ(fast.ReferenceXY[r].Share, plain.ReferenceXY[r].Share);
            EXPECT_EQ(fast.ReferenceUV[r].AreaRatio, plain.ReferenceUV[r].AreaRatio);
        }
        const reference::PreparedTriangle xy = reference::Prepare(t);
        if (xy.Proper && locus.PocketsXY().IntersectionArea(xy.Points, xy.Planes, xy.Area))
            ++pocketed;
        else
            ++clipped;
    }
    // Both ways were taken, the pockets' most.
    EXPECT_GT(pocketed, 10000);
    EXPECT_GT(clipped, 1000);
}

namespace {

// A locus far from convex: a star with seven deep lobes, a hair that goes out and comes
// back along the same points, and a long end that hops between three points of one line.
class WavyLocus : public ::testing::Test
{
protected:
    WavyLocus()
    {
        constexpr double pi = std::numbers::pi;
        constexpr std::size_t lobes = 380;
        for (std::size_t i = 0; i < lobes; ++i) {
            const double angle = 1.8 * pi * static_cast<double>(i) / (lobes - 1);
            const double radius = 0.28 + 0.07 * std::sin(7.0 * angle);
            x.push_back(0.35 + radius * std::cos(angle));
            y.push_back(0.42 + radius * std::sin(angle));
            if (i == 200) {
                // Out along a ray and back over the same points.
                for (int k = 1; k <= 10; ++k)
                    Add(x[200] + 0.01 * k, y[200] + 0.004 * k);
                for (int k = 9; k >= 0; --k)
                    Add(x[200] + 0.01 * k, y[200] + 0.004 * k);
            }
        }
        // The end: three points of one line in an irregular order.
        const double endX = x.back(), endY = y.back();
        const int hops[] = {0, 1, 0, -1, 0, 1, -1, 0, 0, 1, 0, -1, -1, 0, 1, 0};
        while (x.size() < kTableLength) {
            const int h = hops[x.size() % std::size(hops)];
            Add(endX + 1e-3 * h, endY - 1e-3 * h);
        }
        ybar.assign(kTableLength, 0.5);
        tables = {x, y, ybar};
    }

    void Add(double px, double py)
    {
        x.push_back(px);
        y.push_back(py);
    }

    std::vector<double> x, y, ybar;
    SpectralTableSet tables;
};

} // namespace

TEST_F(WavyLocus, FastLocusShareIsTheClippedArea)
{
    ASSERT_EQ(x.size(), kTableLength);
    const GamutCalculator gamut(tables, std::make_shared<const LocusAccelerator>(tables));
    const double areaXY = PolygonArea(gamut.LocusXY());
    const double areaUV = PolygonArea(gamut.LocusUV());
    std::uint32_t lcg = 777;
    auto next = [&lcg] {
        lcg = lcg * 1664525u + 1013904223u;
        return static_cast<std::int32_t>(kFirstWavelength + (lcg >> 8) % kTableLength);
    };
    int partial = 0;
    for (int i = 0; i < 4000; ++i) {
        // Every fourth triple has a corner on the hair or the hopping end.
        const std::int32_t special =
            i % 8 < 4 ? kFirstWavelength + 201 + (i % 20) : kLastWavelength - (i % 40);
        const std::int32_t a = i % 4 == 0 ? special : next();
        const std::int32_t b = next();
        const std::int32_t c = next();
        const Triangle t = gamut.PrimariesOf(a, b, c);
        const GamutCoverage coverage = gamut.CoverageOfWavelengths(a, b, c);
        const double plainXY = IntersectionArea(gamut.LocusXY(), t) / areaXY;
        const double plainUV = IntersectionArea(gamut.LocusUV(), ToUV(t)) / areaUV;
        ASSERT_NEAR(coverage.LocusShareXY, plainXY, 1e-14) << a << " " << b << " " << c;
        ASSERT_NEAR(coverage.LocusShareUV, plainUV, 1e-14) << a << " " << b << " " << c;
        // Far from convex, a triangle of locus points often reaches outside the locus.
        partial += plainXY * areaXY < coverage.AreaXY * (1.0 - 1e-9);
    }
    EXPECT_GT(partial, 1000);
}

// Deep lobes make deep pockets, the hair and the hopping end runs that go back over
// themselves: the pockets still add up to the clip.
TEST_F(WavyLocus, PocketsOfTheHullGiveTheClippedLocusShare)
{
    const auto locus = std::make_shared<const LocusAccelerator>(tables);
    const GamutCalculator plain(tables);
    const GamutCalculator fast(tables, locus);
    ASSERT_GE(locus->PocketsXY().PocketCount(), 7u);
    int pocketed = 0, partial = 0;
    for (const Triangle &t : TrianglesAbout(plain, locus->PocketsXY(), false)) {
        const GamutCoverage a = fast.Coverage(t);
        const GamutCoverage b = plain.Coverage(t);
        ASSERT_NEAR(a.LocusShareXY, b.LocusShareXY, 1e-14);
        ASSERT_NEAR(a.LocusShareUV, b.LocusShareUV, 1e-14);
        const reference::PreparedTriangle xy = reference::Prepare(t);
        if (xy.Proper && locus->PocketsXY().IntersectionArea(xy.Points, xy.Planes, xy.Area)) {
            ++pocketed;
            partial += b.LocusShareXY * plain.LocusAreaXY() < b.AreaXY * (1.0 - 1e-9);
        }
    }
    EXPECT_GT(pocketed, 5000);
    // Inside the hull, a triangle often reaches into a lobe's pocket.
    EXPECT_GT(partial, 1000);
}

TEST_F(WavyLocus, AnAcceleratorOfOtherTablesIsRefused)
{
    const auto wavy = std::make_shared<const LocusAccelerator>(tables);
    EXPECT_THROW(GamutCalculator(Cie1931Tables(), wavy), std::invalid_argument);
    EXPECT_NO_THROW(GamutCalculator(tables, wavy));
}

namespace {

struct PowerCase
{
    const char *tag;
    double lumens;
    PowerRatios ratios;
    std::array<double, 3> ybar;
    std::array<double, 3> watts;
};

void PrintTo(const PowerCase &c, std::ostream *os)
{
    *os << c.tag;
}

class OpticalPowerTable : public ::testing::TestWithParam<PowerCase>
{
};

} // namespace

TEST_P(OpticalPowerTable, GivesTheWattsWorkedOutByHand)
{
    const PowerCase c = GetParam();
    const std::array<double, 3> watts = OpticalPowers(c.lumens, c.ratios, c.ybar);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(watts[i], c.watts[i], 5e-7) << "primary " << i;
    // They give the lumens back: 683 lm/W times the luminous part of the power.
    double lumens = 0.0;
    for (std::size_t i = 0; i < 3; ++i)
        lumens += kLuminousEfficacy * watts[i] * c.ybar[i];
    EXPECT_NEAR(lumens, c.lumens, 1e-9 * std::fabs(c.lumens));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpticalPowerTable,
    ::testing::Values(
        // 683 * (1 * 0.5 + 2 * 0.25 + 4 * 0.125) = 1024.5 lm/W; 2049 lm make 2 W per ratio.
        PowerCase{"ExactInBinary", 2049.0, {1.0, 2.0, 4.0}, {0.5, 0.25, 0.125}, {2.0, 4.0, 8.0}},
        // 635/532/457 nm and D65: ratios 1.820930 : 1.332307 : 1, ybar 0.217, 0.884962 and
        // 0.052573; 683 * 1.626756 = 1111.0742 lm/W, so 1000 lm take 1000 r / 1111.0742 W.
        PowerCase{"Defaults1000Lumens",
                  1000.0,
                  {1.820930, 1.332307, 1.0},
                  {0.217, 0.884962, 0.052573},
                  {1.638891, 1.199116, 0.900030}},
        // A negative ratio (white outside the triangle) stays negative.
        PowerCase{"NegativeRatio", 683.0, {-1.0, 2.0, 1.0}, {1.0, 1.0, 1.0}, {-0.5, 1.0, 0.5}}),
    [](const auto &test) { return std::string(test.param.tag); });

TEST(OpticalPowers, FollowTheSolversRatiosForTheDefaults)
{
    CalculatorState state;
    state.InitSpectralTables();
    state.BuildPrimaryMatrix();
    PowerRatios ratios{};
    state.ComputePowerRatios(state.PrimaryMatrix, state.WhitePoint, ratios, 3);
    const SpectralTableSet &t = state.SpectralTables;
    const std::array<double, 3> watts =
        OpticalPowers(1000.0, ratios, {t.YBar(635), t.YBar(532), t.YBar(457)});
    EXPECT_NEAR(watts[0], 1.638891, 5e-6);
    EXPECT_NEAR(watts[1], 1.199116, 5e-6);
    EXPECT_NEAR(watts[2], 0.900030, 5e-6);
}

// Each primary's lumens add up to the flux, in the proportions of r_i ybar_i, and come to
// 683 lm/W times its luminous part of the watts.
TEST(OpticalPowerBudget, SharesTheLumensByLuminousPart)
{
    const OpticalBudget budget = OpticalPowerBudget(2049.0, {1.0, 2.0, 4.0}, {0.5, 0.25, 0.125});
    EXPECT_EQ(budget.Watts, (std::array<double, 3>{2.0, 4.0, 8.0}));
    EXPECT_EQ(budget.Lumens, (std::array<double, 3>{683.0, 683.0, 683.0}));
    const OpticalBudget defaults =
        OpticalPowerBudget(1000.0, {1.820930, 1.332307, 1.0}, {0.217, 0.884962, 0.052573});
    const std::array<double, 3> ybar = {0.217, 0.884962, 0.052573};
    double sum = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
        sum += defaults.Lumens[i];
        EXPECT_NEAR(defaults.Lumens[i], kLuminousEfficacy * defaults.Watts[i] * ybar[i], 1e-9);
    }
    EXPECT_NEAR(sum, 1000.0, 1e-9);
    EXPECT_THROW(OpticalPowerBudget(1e308, {1.0, 20.0, 1.0}, {0.5, 0.5, 0.5}), EOverflow);
}

TEST(OpticalPowers, RaiseLikeTheSolver)
{
    const std::array<double, 3> dark = {0.0, 0.0, 0.0};
    EXPECT_THROW(OpticalPowers(1000.0, {1.0, 2.0, 3.0}, dark), EZeroDivide);
    EXPECT_THROW(OpticalPowers(0.0, {1.0, 2.0, 3.0}, dark), EInvalidOp);
    // Ratios that cancel in the luminous sum.
    EXPECT_THROW(OpticalPowers(1.0, {1.0, -1.0, 0.0}, {0.5, 0.5, 0.5}), EZeroDivide);
    EXPECT_THROW(OpticalPowers(1e308, {1.0, 20.0, 1.0}, {0.5, 0.5, 0.5}), EOverflow);
    EXPECT_THROW(OpticalPowers(std::nan(""), {1.0, 2.0, 3.0}, {0.5, 0.5, 0.5}), EInvalidOp);
}
