#include "calc/SpectrumSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace pelmora;

namespace {

struct ShapeCase
{
    LineShape Shape;
    double Centre;
    double Fwhm;
    double AtOneWidth; // the relative power one FWHM from the centre
};

// exp(-4 ln 2) = 1/16 for the Gaussian, 1 / (1 + 2^2) = 1/5 for the Lorentzian.
const ShapeCase kShapes[] = {
    {LineShape::Gaussian, 638.0, 1.5, 1.0 / 16.0},
    {LineShape::Gaussian, 450.25, 20.0, 1.0 / 16.0},
    {LineShape::Lorentzian, 532.0, 2.0, 1.0 / 5.0},
    {LineShape::Lorentzian, 700.5, 35.0, 1.0 / 5.0},
};

// The trapezoid integral of the emitter's relative power over [a, b] in n pieces.
double Trapezoid(const Emitter &emitter, LineShape shape, double a, double b, int n)
{
    const double h = (b - a) / n;
    double sum = 0.5 * (RelativePowerAt(emitter, shape, a) + RelativePowerAt(emitter, shape, b));
    for (int k = 1; k < n; ++k)
        sum += RelativePowerAt(emitter, shape, a + k * h);
    return sum * h;
}

SharedSpectrum Spectrum(std::vector<SpectrumSample> samples)
{
    return std::make_shared<const MeasuredSpectrum>(std::move(samples), "test.csv");
}

const CurvePoint *PointAt(const std::vector<CurvePoint> &curve, double wavelength)
{
    const auto found = std::find_if(curve.begin(), curve.end(), [&](const CurvePoint &p) {
        return std::fabs(p.Wavelength - wavelength) < 1e-9;
    });
    return found == curve.end() ? nullptr : &*found;
}

double Highest(const std::vector<CurvePoint> &curve)
{
    double highest = 0.0;
    for (const CurvePoint &p : curve)
        highest = std::max(highest, p.Value);
    return highest;
}

} // namespace

TEST(SpectrumSamplesTest, LineShapesHaveTheirHalfMaximumHalfAWidthOut)
{
    for (const ShapeCase &c : kShapes) {
        SCOPED_TRACE(std::string(LineShapeName(c.Shape)) + " " + std::to_string(c.Fwhm));
        const Emitter emitter{c.Centre, c.Fwhm, 1.0, nullptr};
        EXPECT_DOUBLE_EQ(RelativePowerAt(emitter, c.Shape, c.Centre), 1.0);
        EXPECT_NEAR(RelativePowerAt(emitter, c.Shape, c.Centre - c.Fwhm / 2.0), 0.5, 1e-12);
        EXPECT_NEAR(RelativePowerAt(emitter, c.Shape, c.Centre + c.Fwhm / 2.0), 0.5, 1e-12);
        EXPECT_NEAR(RelativePowerAt(emitter, c.Shape, c.Centre + c.Fwhm), c.AtOneWidth, 1e-12);
        EXPECT_NEAR(RelativePowerAt(emitter, c.Shape, c.Centre - c.Fwhm), c.AtOneWidth, 1e-12);
        // Falling on both sides.
        EXPECT_LT(RelativePowerAt(emitter, c.Shape, c.Centre + 0.3 * c.Fwhm),
                  RelativePowerAt(emitter, c.Shape, c.Centre + 0.2 * c.Fwhm));
        EXPECT_LT(RelativePowerAt(emitter, c.Shape, c.Centre - 0.3 * c.Fwhm),
                  RelativePowerAt(emitter, c.Shape, c.Centre - 0.2 * c.Fwhm));
    }
}

// The curve drawn is the one the numbers integrate: its share of power between two
// wavelengths, integrated numerically, is the core's closed-form mass of the line there.
TEST(SpectrumSamplesTest, DrawnShapeIsTheCoresLineShape)
{
    for (const ShapeCase &c : kShapes) {
        SCOPED_TRACE(std::string(LineShapeName(c.Shape)) + " " + std::to_string(c.Fwhm));
        const Emitter emitter{c.Centre, c.Fwhm, 1.0, nullptr};
        // The whole line's area: FWHM * sqrt(pi / (4 ln 2)) for the Gaussian, pi FWHM / 2 for
        // the Lorentzian.
        const double area = c.Shape == LineShape::Gaussian
                                ? c.Fwhm * std::sqrt(std::numbers::pi / (4.0 * std::numbers::ln2))
                                : std::numbers::pi * c.Fwhm / 2.0;
        for (const double from : {-0.7, 0.0, 0.4}) {
            const double a = c.Centre + from * c.Fwhm;
            const double b = c.Centre + (from + 1.3) * c.Fwhm;
            EXPECT_NEAR(Trapezoid(emitter, c.Shape, a, b, 20000) / area,
                        LineMassBetween(c.Shape, c.Centre, c.Fwhm, a, b), 1e-7);
        }
    }
}

TEST(SpectrumSamplesTest, LineOfNoWidthIsOnlyAtItsWavelength)
{
    const Emitter line{532.0, 0.0, 1.0, nullptr};
    for (const LineShape shape : {LineShape::Gaussian, LineShape::Lorentzian}) {
        EXPECT_EQ(RelativePowerAt(line, shape, 532.0), 1.0);
        EXPECT_EQ(RelativePowerAt(line, shape, 531.999), 0.0);
        EXPECT_EQ(RelativePowerAt(line, shape, 532.001), 0.0);
    }
}

// A measured spectrum: its samples relative to the highest, linear between them, zero outside,
// and moved whole by the emitter's shift.
TEST(SpectrumSamplesTest, MeasuredSpectrumAtAndBetweenItsSamples)
{
    const SharedSpectrum spectrum =
        Spectrum({{630.0, 0.0}, {632.0, 2.0}, {634.0, 8.0}, {635.0, 4.0}, {640.0, 0.5}});
    const Emitter measured = MeasuredEmitter(spectrum);
    ASSERT_DOUBLE_EQ(measured.Wavelength, 634.0);
    const double expected[][2] = {{630.0, 0.0},    {632.0, 0.25},  {634.0, 1.0},    {635.0, 0.5},
                                  {640.0, 0.0625}, {633.0, 0.625}, {637.5, 0.28125}};
    for (const auto &row : expected)
        EXPECT_DOUBLE_EQ(RelativePowerAt(measured, LineShape::Gaussian, row[0]), row[1]) << row[0];
    EXPECT_EQ(RelativePowerAt(measured, LineShape::Gaussian, 629.99), 0.0);
    EXPECT_EQ(RelativePowerAt(measured, LineShape::Gaussian, 640.01), 0.0);

    Emitter moved = measured;
    moved.Wavelength = 636.5; // 2.5 nm longer
    for (const auto &row : expected)
        EXPECT_DOUBLE_EQ(RelativePowerAt(moved, LineShape::Lorentzian, row[0] + 2.5), row[1])
            << row[0];
    EXPECT_EQ(RelativePowerAt(moved, LineShape::Gaussian, 632.4), 0.0);
}

// Each emitter stands at its share, the primary at a peak of 1.
TEST(SpectrumSamplesTest, SharesScaleEmittersAndThePrimaryPeaksAtOne)
{
    // Two Gaussians far apart, shares 2 : 1: peaks 1 and 1/2.
    const Primary two = {{620.0, 2.0, 2.0, nullptr}, {660.0, 2.0, 1.0, nullptr}};
    const PrimarySamples a = SamplePrimary(two, LineShape::Gaussian, 360.0, 830.0, 1.0);
    ASSERT_TRUE(a.Lines.empty());
    ASSERT_NE(PointAt(a.Curve, 620.0), nullptr);
    ASSERT_NE(PointAt(a.Curve, 660.0), nullptr);
    EXPECT_NEAR(PointAt(a.Curve, 620.0)->Value, 1.0, 1e-12);
    EXPECT_NEAR(PointAt(a.Curve, 660.0)->Value, 0.5, 1e-12);
    EXPECT_NEAR(Highest(a.Curve), 1.0, 1e-12);

    // A line of share 1 beside a Lorentzian of share 3: the bar at 1/3 of the curve's peak,
    // and the curve's peak at 1.
    const Primary mixed = {{640.0, 0.0, 1.0, nullptr}, {655.0, 4.0, 3.0, nullptr}};
    const PrimarySamples b = SamplePrimary(mixed, LineShape::Lorentzian, 360.0, 830.0, 1.0);
    ASSERT_EQ(b.Lines.size(), 1U);
    EXPECT_EQ(b.Lines[0].Wavelength, 640.0);
    // The Lorentzian's own tail at 655 adds to nothing at the bar, which stands alone; the
    // curve's peak at 655 includes none of the line.
    EXPECT_NEAR(b.Lines[0].Height, 1.0 / 3.0, 1e-12);
    ASSERT_NE(PointAt(b.Curve, 655.0), nullptr);
    EXPECT_NEAR(PointAt(b.Curve, 655.0)->Value, 1.0, 1e-12);
    ASSERT_NE(PointAt(b.Curve, 657.0), nullptr);
    EXPECT_NEAR(PointAt(b.Curve, 657.0)->Value, 0.5, 1e-12);

    // Lines alone: the larger share at 1, the other at its ratio.
    const Primary lines = {{450.0, 0.0, 1.0, nullptr}, {445.0, 0.0, 4.0, nullptr}};
    const PrimarySamples c = SamplePrimary(lines, LineShape::Gaussian, 360.0, 830.0, 1.0);
    ASSERT_EQ(c.Lines.size(), 2U);
    EXPECT_EQ(c.Lines[0], (SpectrumBar{445.0, 1.0}));
    EXPECT_EQ(c.Lines[1], (SpectrumBar{450.0, 0.25}));
    EXPECT_EQ(Highest(c.Curve), 0.0);
}

// However coarse the step, a narrow line keeps its peak and its half maximum; the
// wavelengths increase and span the range.
TEST(SpectrumSamplesTest, CurveHoldsEachEmittersNodesInOrder)
{
    const Primary narrow = {{532.3, 0.05, 1.0, nullptr}};
    const PrimarySamples s = SamplePrimary(narrow, LineShape::Gaussian, 360.0, 830.0, 5.0);
    ASSERT_FALSE(s.Curve.empty());
    EXPECT_EQ(s.Curve.front().Wavelength, 360.0);
    EXPECT_EQ(s.Curve.back().Wavelength, 830.0);
    for (std::size_t k = 1; k < s.Curve.size(); ++k)
        ASSERT_LT(s.Curve[k - 1].Wavelength, s.Curve[k].Wavelength) << k;
    ASSERT_NE(PointAt(s.Curve, 532.3), nullptr);
    EXPECT_NEAR(PointAt(s.Curve, 532.3)->Value, 1.0, 1e-12);
    ASSERT_NE(PointAt(s.Curve, 532.275), nullptr);
    EXPECT_NEAR(PointAt(s.Curve, 532.275)->Value, 0.5, 1e-9);
    ASSERT_NE(PointAt(s.Curve, 532.325), nullptr);
    EXPECT_NEAR(PointAt(s.Curve, 532.325)->Value, 0.5, 1e-9);
    // The grid's points, and nothing of the line far from it.
    ASSERT_NE(PointAt(s.Curve, 600.0), nullptr);
    EXPECT_EQ(PointAt(s.Curve, 600.0)->Value, 0.0);

    // A measured spectrum's samples, moved, are nodes of the curve at their powers.
    const SharedSpectrum spectrum = Spectrum({{519.3, 0.0}, {520.1, 3.0}, {520.7, 1.0}});
    Emitter moved = MeasuredEmitter(spectrum);
    moved.Wavelength += 10.0;
    const PrimarySamples m = SamplePrimary({moved}, LineShape::Gaussian, 360.0, 830.0, 2.0);
    ASSERT_NE(PointAt(m.Curve, 530.1), nullptr);
    EXPECT_NEAR(PointAt(m.Curve, 530.1)->Value, 1.0, 1e-12);
    ASSERT_NE(PointAt(m.Curve, 530.7), nullptr);
    EXPECT_NEAR(PointAt(m.Curve, 530.7)->Value, 1.0 / 3.0, 1e-12);
}

// The functions as the CIE data files give them, V(lambda) the 1931 ybar under any observer,
// over the wavelengths the observer holds only.
TEST(SpectrumSamplesTest, ObserverSamplesAreTheCieFunctions)
{
    struct FileCase
    {
        ObserverId Id;
        const char *File;
        int First;
    };
    const FileCase cases[] = {
        {ObserverId::Cie1931TwoDegree, "cie1931_2deg_cmf_1nm.csv", 360},
        {ObserverId::Cie1964TenDegree, "cie1964_10deg_cmf_1nm.csv", 360},
        {ObserverId::Cie2015TenDegree, "cie2015_10deg_cmf_1nm.csv", 390},
    };
    const ObserverSamples photometric =
        SampleObserver(ObserverOf(ObserverId::Cie1931TwoDegree), 360, 830);
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.File);
        const ObserverSamples s = SampleObserver(ObserverOf(c.Id), 360, 830);
        ASSERT_EQ(s.XBar.size(), static_cast<std::size_t>(830 - c.First + 1));
        ASSERT_EQ(s.Luminous.size(), s.XBar.size());
        EXPECT_EQ(s.XBar.front().Wavelength, c.First);
        EXPECT_EQ(s.ZBar.back().Wavelength, 830.0);

        std::ifstream file(std::string(PELMORA_TEST_DATA_DIR) + "/" + c.File);
        ASSERT_TRUE(file) << c.File;
        std::string line;
        std::getline(file, line); // header
        double highest = 0.0;
        std::size_t rows = 0;
        while (std::getline(file, line)) {
            std::istringstream row(line);
            double w = 0.0, x = 0.0, y = 0.0, z = 0.0;
            char comma = 0;
            row >> w >> comma >> x >> comma >> y >> comma >> z;
            ASSERT_TRUE(row) << line;
            if (w < c.First || w > 830)
                continue;
            const auto k = static_cast<std::size_t>(w - c.First);
            ASSERT_LT(k, s.XBar.size());
            EXPECT_NEAR(s.XBar[k].Value, x, 1e-9 * std::max(1.0, x)) << w;
            EXPECT_NEAR(s.YBar[k].Value, y, 1e-9 * std::max(1.0, y)) << w;
            EXPECT_NEAR(s.ZBar[k].Value, z, 1e-9 * std::max(1.0, z)) << w;
            const auto p = static_cast<std::size_t>(w - 360);
            EXPECT_EQ(s.Luminous[k].Value, photometric.YBar[p].Value) << w;
            highest = std::max({highest, x, y, z});
            ++rows;
        }
        EXPECT_EQ(rows, s.XBar.size());
        EXPECT_NEAR(s.Highest, highest, 1e-9);
    }
    // A narrower range is cut to it.
    const ObserverSamples cut = SampleObserver(ObserverOf(ObserverId::Cie2015TwoDegree), 380, 400);
    ASSERT_EQ(cut.YBar.size(), 11U);
    EXPECT_EQ(cut.YBar.front().Wavelength, 390.0);
}
