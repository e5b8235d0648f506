#include "calc/ColourTemperature.h"

#include "calc/CalculatorState.h"
#include "calc/Evaluation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The correlated colour temperature and Duv against published figures and against the
// Planckian locus worked out here, apart from the core: Planck's law in metres with plain
// exp, the CIE 1931 functions read from their CSV file.

using namespace pelmora;

namespace {

struct Cmf
{
    double Lambda; // m
    double X, Y, Z;
};

const std::vector<Cmf> &Cie1931()
{
    static const std::vector<Cmf> rows = [] {
        std::vector<Cmf> read;
        std::ifstream file(PELMORA_CIE_CMF_CSV);
        std::string line;
        std::getline(file, line); // the header
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string cell;
            std::array<double, 4> v{};
            for (double &value : v) {
                std::getline(fields, cell, ',');
                value = std::stod(cell);
            }
            read.push_back({v[0] * 1e-9, v[1], v[2], v[3]});
        }
        return read;
    }();
    return rows;
}

struct Uv
{
    double U, V;
};

// A Planckian radiator of temperature t, K, in CIE 1960 u, v: c1 / lambda^5 / (exp(c2 /
// (lambda T)) - 1), c1 left out (it cancels).
Uv PlanckianUv(double t)
{
    constexpr double c2 = 1.4388e-2; // m K
    double x = 0.0, y = 0.0, z = 0.0;
    for (const Cmf &row : Cie1931()) {
        const double m = 1.0 / (std::pow(row.Lambda, 5) * (std::exp(c2 / (row.Lambda * t)) - 1.0));
        x += m * row.X;
        y += m * row.Y;
        z += m * row.Z;
    }
    const double d = x + 15.0 * y + 3.0 * z;
    return {4.0 * x / d, 6.0 * y / d};
}

// u, v to x, y: x = 3u / (2u - 8v + 4), y = 2v / (2u - 8v + 4).
ChromaticityXY XyOf(Uv uv)
{
    const double d = 2.0 * uv.U - 8.0 * uv.V + 4.0;
    return {3.0 * uv.U / d, 2.0 * uv.V / d};
}

// The point at distance duv from the locus at temperature t along the locus's normal there
// (its isotemperature line), positive towards larger v.
ChromaticityXY OffTheLocus(double t, double duv)
{
    const Uv at = PlanckianUv(t);
    const double h = t * 1e-6;
    const Uv up = PlanckianUv(t + h), down = PlanckianUv(t - h);
    const double du = up.U - down.U, dv = up.V - down.V;
    const double length = std::hypot(du, dv);
    // (dv, -du): as T rises u falls, so this normal points to larger v.
    return XyOf({at.U + duv * dv / length, at.V - duv * du / length});
}

// Temperatures across the whole range, both ends included.
constexpr std::array<double, 17> kTemperatures = {
    1000.0, 1001.0, 1234.5,  1500.0,  2000.0,  2856.0,  3500.0,  4000.0,  5000.0,
    6500.0, 8000.0, 12000.0, 20000.0, 35000.0, 50000.0, 77777.0, 100000.0};

} // namespace

// The figures published for three whites: the window's D65 (0.313, 0.329), the CIE's D65 to
// four decimals and the CIE's illuminant A, each given to the kelvin and Duv to 1e-4.
TEST(ColourTemperature, GivesThePublishedFiguresOfD65AndIlluminantA)
{
    struct Published
    {
        const char *Name;
        ChromaticityXY White;
        double Kelvin;
        double Duv;
    };
    const Published whites[] = {
        {"D65 preset", {WhitePointPresets[0].X, WhitePointPresets[0].Y}, 6488.0, 0.0031},
        {"CIE D65", {0.3127, 0.3290}, 6504.0, 0.0032},
        {"CIE A", {0.44757, 0.40745}, 2856.0, 0.0},
    };
    for (const Published &white : whites) {
        SCOPED_TRACE(white.Name);
        const ColourTemperature t = ColourTemperatureOf(white.White);
        ASSERT_TRUE(t.Known());
        EXPECT_NEAR(t.Kelvin, white.Kelvin, 0.5);
        EXPECT_NEAR(t.Duv, white.Duv, 0.00005);
    }
}

// A Planckian radiator's own white is on the locus: Duv 0 and its own temperature back.
TEST(ColourTemperature, GivesAPlanckianWhiteItsTemperatureAndNoDuv)
{
    for (const double kelvin : kTemperatures) {
        SCOPED_TRACE(kelvin);
        const ColourTemperature t = ColourTemperatureOf(XyOf(PlanckianUv(kelvin)));
        ASSERT_TRUE(t.Known());
        EXPECT_NEAR(t.Kelvin, kelvin, 1.0);
        EXPECT_LT(std::abs(t.Duv), 1e-5);
    }
}

// A white off the locus along the isotemperature line keeps that temperature and gives back
// its distance with its sign, near the locus (the triangular solution) and further (the
// parabolic one).
TEST(ColourTemperature, GivesAWhiteOnAnIsothermItsTemperatureAndDuv)
{
    for (const double kelvin : kTemperatures) {
        for (const double duv : {0.0005, -0.0005, 0.0019, -0.0019, 0.0021, -0.0021, 0.006, -0.006,
                                 0.02, -0.02, 0.05, -0.05}) {
            SCOPED_TRACE(std::to_string(kelvin) + " K, Duv " + std::to_string(duv));
            const ColourTemperature t = ColourTemperatureOf(OffTheLocus(kelvin, duv));
            ASSERT_TRUE(t.Known());
            EXPECT_NEAR(t.Kelvin, kelvin, 1.0);
            EXPECT_NEAR(t.Duv, duv, 1e-6);
        }
    }
}

// Whites colder than 1000 K or hotter than 100000 K have none, and say which.
TEST(ColourTemperature, GivesNoneOutsideItsRange)
{
    struct Case
    {
        const char *Name;
        ChromaticityXY White;
        ColourTemperature::Range Where;
    };
    const Case cases[] = {
        {"990 K", XyOf(PlanckianUv(990.0)), ColourTemperature::Range::Below},
        {"800 K, Duv -0.01", OffTheLocus(800.0, -0.01), ColourTemperature::Range::Below},
        {"a deep red", {0.69, 0.30}, ColourTemperature::Range::Below},
        {"a red below the locus's end", {0.66, 0.32}, ColourTemperature::Range::Below},
        {"950 K, Duv +0.03", OffTheLocus(950.0, 0.03), ColourTemperature::Range::Below},
        {"101000 K", XyOf(PlanckianUv(101000.0)), ColourTemperature::Range::Above},
        {"1000000 K", XyOf(PlanckianUv(1e6)), ColourTemperature::Range::Above},
        {"a deep blue", {0.16, 0.05}, ColourTemperature::Range::Above},
        {"a blue beside the locus's end", {0.24, 0.23}, ColourTemperature::Range::Above},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const ColourTemperature t = ColourTemperatureOf(c.White);
        EXPECT_EQ(t.Where, c.Where);
        EXPECT_FALSE(t.Known());
        EXPECT_EQ(t.Kelvin, 0.0);
        EXPECT_EQ(t.Duv, 0.0);
    }
}

// The white of lasers lit together: the chromaticity of their summed light as the CIE 1931 2°
// observer sees it, where another observer balanced them; none for no light. Balanced under
// that observer, the white point's own.
TEST(ColourTemperature, OfAMixIsThatOfItsSummedLight)
{
    const ObserverId other = ObserverId::Cie1964TenDegree;
    const ChromaticityXY d65 = {WhitePointPresets[0].X, WhitePointPresets[0].Y};
    const Observer &cie1931 = ObserverOf(ObserverId::Cie1931TwoDegree);
    const std::array<Tristimulus, 3> perWatt = {cie1931.At(635.0), cie1931.At(532.0),
                                                cie1931.At(457.0)};
    const std::array<double, 3> powers = {1.8, 1.3, 1.0};
    Tristimulus sum;
    for (std::size_t i = 0; i < 3; ++i)
        sum = sum + powers[i] * perWatt[i];
    const std::optional<ColourTemperature> mixed =
        ColourTemperatureOfMix(other, d65, perWatt, powers);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(*mixed, ColourTemperatureOf(ChromaticityOf(sum)));
    // Red weighted more: a warmer white.
    const std::array<double, 3> redder = {3.0, 1.3, 1.0};
    const std::optional<ColourTemperature> warmer =
        ColourTemperatureOfMix(other, d65, perWatt, redder);
    ASSERT_TRUE(warmer && warmer->Known() && mixed->Known());
    EXPECT_LT(warmer->Kelvin, mixed->Kelvin);
    EXPECT_FALSE(ColourTemperatureOfMix(other, d65, perWatt, std::array<double, 3>{}));
    const std::optional<ColourTemperature> balanced =
        ColourTemperatureOfMix(ObserverId::Cie1931TwoDegree, d65, perWatt, redder);
    ASSERT_TRUE(balanced);
    EXPECT_EQ(*balanced, ColourTemperatureOf(d65));
}

// The evaluation's figure: of the white point itself under the CIE 1931 2° observer (table and
// functions alike), of the white that observer sees under any other, none outside.
TEST(ColourTemperature, IsTheEvaluationsFigureOfTheWhiteTheCie1931ObserverSees)
{
    Design design;
    design.Primaries = {Primary{{635.0, 0.0, 1.0}}, Primary{{532.0, 0.0, 1.0}},
                        Primary{{457.0, 0.0, 1.0}}};
    design.White = WhitePointOf(WhitePointPresets[1]);
    const ColourTemperature ofTarget = ColourTemperatureOf({design.White.X, design.White.Y});

    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "functions" : "table");
        design.Settings.ForceSpectral = forced;
        const Evaluation e = Evaluate(design);
        ASSERT_TRUE(e.Figures.Temperature);
        EXPECT_EQ(*e.Figures.Temperature, ofTarget);
    }

    design.Settings.ForceSpectral = false;
    design.Settings.Observer = ObserverId::Cie2015TenDegree;
    const Evaluation other = Evaluate(design);
    ASSERT_TRUE(other.Figures.Seen && other.Figures.Temperature);
    const ColourTemperature seen = ColourTemperatureOf((*other.Figures.Seen)[0].White);
    EXPECT_EQ(*other.Figures.Temperature, seen);
    // That observer's balance moves the white the 1931 observer sees.
    EXPECT_GT(std::abs(seen.Kelvin - ofTarget.Kelvin), 10.0);

    design.Settings.Observer = ObserverId::Cie1931TwoDegree;
    design.White = {0.6, 0.2, 0.2};
    const Evaluation outside = Evaluate(design);
    ASSERT_TRUE(outside.Result.Outside());
    EXPECT_FALSE(outside.Figures.Temperature);
}

// An evaluator that serves many whites in turn (a sweep's) keeps each one's own figure.
TEST(ColourTemperature, StaysEachWhitesOwnAcrossManyWhitesOfOneEvaluator)
{
    Evaluator evaluator;
    evaluator.SetPrimaries(635, 532, 457);
    std::vector<Chromaticity> whites;
    for (int k = 0; k < 12; ++k) {
        const double x = 0.28 + 0.01 * k;
        whites.push_back({x, x + 0.01, 1.0 - 2.0 * x - 0.01});
    }
    for (int round = 0; round < 2; ++round) {
        for (const Chromaticity &white : whites) {
            const Solution solution = evaluator.Solve(white);
            const WhiteFigures figures = evaluator.FiguresOf(solution, white);
            ASSERT_TRUE(figures.Temperature);
            EXPECT_EQ(*figures.Temperature, ColourTemperatureOf({white.X, white.Y}));
        }
    }
}
