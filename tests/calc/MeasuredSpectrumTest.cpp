#include "calc/MeasuredSpectrum.h"
#include "calc/Emitters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace pelmora;

namespace {

// A Gaussian of peak 1 sampled every step nm over centre +- 8 sigma, written from its density;
// one sample at the centre.
std::vector<SpectrumSample> SampledGaussian(double centre, double fwhm, double step)
{
    const double sigma = fwhm / (2.0 * std::sqrt(2.0 * std::log(2.0)));
    std::vector<SpectrumSample> samples;
    const auto half = static_cast<int>(std::ceil(8.0 * sigma / step));
    for (int k = -half; k <= half; ++k) {
        const double w = centre + k * step;
        const double t = w - centre;
        samples.push_back({w, std::exp(-t * t / (2.0 * sigma * sigma))});
    }
    return samples;
}

SharedSpectrum Spectrum(std::vector<SpectrumSample> samples)
{
    return std::make_shared<const MeasuredSpectrum>(std::move(samples), "test.csv");
}

// The integral of the observer's functions, linear between rows, over whole wavelengths first
// to last: the trapezoid sum over the rows, which is exact for them.
Tristimulus RowTrapezoid(const Observer &observer, int first, int last)
{
    Tristimulus sum;
    for (int w = first; w < last; ++w) {
        const Tristimulus a = observer.At(w);
        const Tristimulus b = observer.At(w + 1);
        sum = sum + 0.5 * (a + b);
    }
    return sum;
}

void ExpectNear(const Tristimulus &actual, const Tristimulus &expected, double tolerance)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

struct GaussianCase
{
    double Centre;
    double Fwhm;
};

} // namespace

// A measured file sampled finely from a Gaussian is that Gaussian: the chromaticity under each
// observer within 1e-6, however it is normalised.
TEST(MeasuredSpectrum, SampledGaussianHasTheGaussiansChromaticity)
{
    for (const GaussianCase c : {GaussianCase{450.0, 2.0}, GaussianCase{532.0, 1.0},
                                 GaussianCase{638.3, 3.0}, GaussianCase{465.5, 20.0}}) {
        const SharedSpectrum spectrum = Spectrum(SampledGaussian(c.Centre, c.Fwhm, 0.1));
        for (const ObserverId id : kObservers) {
            SCOPED_TRACE(std::string(ObserverOf(id).Name) + " " + std::to_string(c.Centre));
            const Observer &observer = ObserverOf(id);
            const ChromaticityXY measured =
                ChromaticityOf(MeasuredTristimulus(observer, *spectrum, 0.0));
            const ChromaticityXY gaussian =
                ChromaticityOf(EmitterTristimulus(observer, LineShape::Gaussian, c.Centre, c.Fwhm));
            EXPECT_NEAR(measured.X, gaussian.X, 1e-6);
            EXPECT_NEAR(measured.Y, gaussian.Y, 1e-6);
        }
    }
}

// One watt is the whole spectrum: a flat spectrum over whole wavelengths sees the rows'
// trapezoid sum over its width, and the part beyond the observer is counted, not seen.
TEST(MeasuredSpectrum, FlatSpectrumIsTheFunctionsMeanAndPowerOutsideIsCounted)
{
    const Observer &observer = ObserverOf(ObserverId::Cie1931TwoDegree);
    // Powers are kept relative to the highest: 2 over 20 nm is a power of 20.
    const SharedSpectrum inside = Spectrum({{500.0, 2.0}, {520.0, 2.0}});
    EXPECT_DOUBLE_EQ(inside->Power(), 20.0);
    ExpectNear(MeasuredTristimulus(observer, *inside, 0.0),
               (1.0 / 20.0) * RowTrapezoid(observer, 500, 520), 1e-14);

    // Moved by a fraction the samples fall off the rows; moved back onto whole wavelengths the
    // integral is the rows' again.
    const SharedSpectrum off = Spectrum({{500.25, 1.0}, {510.25, 1.0}});
    ExpectNear(MeasuredTristimulus(observer, *off, 0.75),
               (1.0 / 10.0) * RowTrapezoid(observer, 501, 511), 1e-14);

    // 1931 2° ends at 830 nm: half of 820-840 is seen, all of it is the watt.
    ASSERT_EQ(observer.Last, 830);
    const SharedSpectrum edge = Spectrum({{820.0, 1.0}, {840.0, 1.0}});
    ExpectNear(MeasuredTristimulus(observer, *edge, 0.0),
               (1.0 / 20.0) * RowTrapezoid(observer, 820, 830), 1e-14);
}

// A slope against the functions: the quadratic on each piece integrated exactly, checked
// against a fine midpoint sum of the same product (error far below the tolerance).
TEST(MeasuredSpectrum, SlopedPiecesAreIntegratedExactly)
{
    const Observer &observer = ObserverOf(ObserverId::Cie1964TenDegree);
    const std::vector<SpectrumSample> samples = {
        {530.13, 0.0}, {531.5, 3.0}, {533.77, 1.0}, {537.0, 0.25}};
    const SharedSpectrum spectrum = Spectrum(samples);
    const double shift = 0.4;
    const auto power = [&](double w) {
        w -= shift;
        for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
            if (w >= samples[i].Wavelength && w <= samples[i + 1].Wavelength) {
                const double t = (w - samples[i].Wavelength) /
                                 (samples[i + 1].Wavelength - samples[i].Wavelength);
                return samples[i].Power + t * (samples[i + 1].Power - samples[i].Power);
            }
        }
        return 0.0;
    };
    constexpr int kSteps = 400000;
    const double first = 530.0;
    const double last = 538.0;
    const double h = (last - first) / kSteps;
    Tristimulus sum;
    double mass = 0.0;
    for (int k = 0; k < kSteps; ++k) {
        const double w = first + (k + 0.5) * h;
        sum = sum + (power(w) * h) * observer.At(w);
        mass += power(w) * h;
    }
    // The highest sample, 3, is the spectrum's unit of power.
    EXPECT_NEAR(spectrum->Power(), mass / 3.0, 1e-8);
    ExpectNear(MeasuredTristimulus(observer, *spectrum, shift), (1.0 / mass) * sum, 1e-8);
}

// Peak, centroid and width of shapes whose figures are known in closed form.
TEST(MeasuredSpectrum, PeakCentroidAndWidthOfKnownShapes)
{
    struct Case
    {
        const char *Shape;
        std::vector<SpectrumSample> Samples;
        double Peak, Centroid, Fwhm, Tolerance;
    };
    const std::vector<Case> cases = {
        // A triangle's centroid is the mean of its corners; half height at 505 and 520.
        {"triangle", {{500.0, 0.0}, {510.0, 1.0}, {530.0, 0.0}}, 510.0, 1540.0 / 3.0, 15.0, 1e-12},
        // Flat to its ends: the spectrum is zero beyond them, so the width is the whole span.
        {"flat", {{600.0, 0.5}, {610.0, 0.5}}, 600.0, 605.0, 10.0, 1e-12},
        // Two triangles (areas 3 and 4), the later one higher: the width spans both, from the
        // first rise to half the peak (at 500 + 4/3) to the last fall (519).
        {"two peaks",
         {{500.0, 0.0}, {502.0, 1.5}, {504.0, 0.0}, {516.0, 0.0}, {518.0, 2.0}, {520.0, 0.0}},
         518.0,
         (3.0 * 502.0 + 4.0 * 518.0) / 7.0,
         19.0 - 4.0 / 3.0,
         1e-12},
        // A sampled Gaussian: symmetric about its centre; width within the interpolation's error.
        {"gaussian", SampledGaussian(520.0, 4.0, 0.1), 520.0, 520.0, 4.0, 1e-3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Shape);
        const MeasuredSpectrum spectrum(c.Samples, "shape");
        EXPECT_NEAR(spectrum.Peak(), c.Peak, 1e-9);
        EXPECT_NEAR(spectrum.Centroid(), c.Centroid, 1e-9);
        EXPECT_NEAR(spectrum.Fwhm(), c.Fwhm, c.Tolerance);
    }
}

TEST(MeasuredSpectrum, FaultsOfSamples)
{
    struct Case
    {
        std::vector<SpectrumSample> Samples;
        std::optional<SpectrumFault> Fault;
        long Sample;
    };
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {{}, SpectrumFault::NoSample, -1},
        {{{500.0, 1.0}}, SpectrumFault::OneSample, -1},
        {{{500.0, 1.0}, {501.0, nan}}, SpectrumFault::NotFinite, 1},
        {{{500.0, 1.0}, {INFINITY, 1.0}}, SpectrumFault::NotFinite, 1},
        {{{500.0, 1.0}, {501.0, -0.001}}, SpectrumFault::NegativePower, 1},
        {{{-1.0, 1.0}, {501.0, 1.0}}, SpectrumFault::OutOfRange, 0},
        {{{500.0, 1.0}, {1e300, 1.0}}, SpectrumFault::OutOfRange, 1},
        {{{500.0, 1.0}, {501.0, 1.0}, {501.0, 1.0}}, SpectrumFault::NotIncreasing, 2},
        {{{500.0, 1.0}, {499.0, 1.0}}, SpectrumFault::NotIncreasing, 1},
        {{{500.0, 1.0}, {500.009, 1.0}}, SpectrumFault::TooClose, 1},
        {{{500.0, 0.0}, {501.0, 0.0}, {502.0, 0.0}}, SpectrumFault::AllZero, -1},
        // A step of 0.01 nm as decimals give it (500.01 - 500 is a few ulps short of 0.01).
        {{{500.0, 1.0}, {500.01, 1.0}, {500.02, 0.0}}, std::nullopt, 0},
        {{{500.0, 0.0}, {501.0, 1e-300}}, std::nullopt, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto fault = FaultOf(cases[i].Samples);
        ASSERT_EQ(fault.has_value(), cases[i].Fault.has_value());
        if (fault) {
            EXPECT_EQ(fault->Fault, *cases[i].Fault);
            EXPECT_EQ(fault->Sample, cases[i].Sample);
            EXPECT_THROW(MeasuredSpectrum(cases[i].Samples, "x"), std::invalid_argument);
        }
    }
}

// A drift moves the whole spectrum: the emitter moved by d nm sees what the same samples
// written d nm further see.
TEST(MeasuredSpectrum, DriftShiftsTheWholeSpectrum)
{
    const std::vector<SpectrumSample> samples = SampledGaussian(455.0, 3.0, 0.1);
    std::vector<SpectrumSample> moved = samples;
    for (SpectrumSample &s : moved)
        s.Wavelength += 2.5;
    const SharedSpectrum spectrum = Spectrum(samples);
    const SharedSpectrum written = Spectrum(moved);
    EXPECT_NEAR(written->Peak() - spectrum->Peak(), 2.5, 1e-12);
    EmitterCache cache(ObserverId::Cie2015TwoDegree, LineShape::Gaussian);
    Emitter emitter = MeasuredEmitter(spectrum);
    const Tristimulus nominal = cache.Seen(emitter);
    emitter.Wavelength += 2.5;
    EXPECT_NEAR(emitter.Shift(), 2.5, 1e-12);
    const Tristimulus drifted = cache.Seen(emitter);
    ExpectNear(drifted, cache.Seen(MeasuredEmitter(written)), 1e-12);
    // Moving it did change what is seen (the test above would pass on a cache ignoring shift).
    EXPECT_GT(std::fabs(drifted.Z - nominal.Z), 1e-3);
}

// Each spectrum is integrated once for each observer, however many times it is asked for; a
// measured emitter and a Gaussian at the spectrum's peak are different keys.
TEST(MeasuredSpectrum, CacheIntegratesOncePerObserver)
{
    const SharedSpectrum spectrum = Spectrum(SampledGaussian(640.0, 2.0, 0.1));
    EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
    const Emitter emitter = MeasuredEmitter(spectrum);
    for (int k = 0; k < 3; ++k) {
        for (const ObserverId id : kObservers)
            cache.Seen(id, emitter);
        cache.LuminousEfficiency(emitter);
    }
    EXPECT_EQ(cache.Computed(), kObservers.size());
    ASSERT_NE(cache.Find(ObserverId::Cie1964TenDegree, emitter), nullptr);
    EXPECT_EQ(cache.Find(ObserverId::Cie1964TenDegree, emitter.Wavelength, 0.0), nullptr);
}

// Lumens by V(lambda): the photometric part of one watt is the 1931 ybar integral, whatever
// observer is chosen; a narrow sampled Gaussian matches the Gaussian emitter's.
TEST(MeasuredSpectrum, LuminousEfficiencyIsTheOneOfVLambda)
{
    const SharedSpectrum spectrum = Spectrum(SampledGaussian(555.0, 1.5, 0.1));
    EmitterCache cache(ObserverId::Cie2015TenDegree, LineShape::Gaussian);
    const double measured = cache.LuminousEfficiency(MeasuredEmitter(spectrum));
    EXPECT_DOUBLE_EQ(measured, MeasuredTristimulus(PhotometricObserver(), *spectrum, 0.0).Y);
    const double gaussian =
        EmitterTristimulus(PhotometricObserver(), LineShape::Gaussian, 555.0, 1.5).Y;
    EXPECT_NEAR(measured / gaussian, 1.0, 1e-5);
}

// The core refuses a measured emitter that the observer sees none of, and a primary of
// measured and line emitters mixes them by share.
TEST(MeasuredSpectrum, ProblemsAndMixedPrimaries)
{
    const Observer &observer = ObserverOf(ObserverId::Cie2015TwoDegree);
    const SharedSpectrum infrared = Spectrum({{900.0, 1.0}, {950.0, 1.0}});
    EXPECT_EQ(ProblemOf(MeasuredEmitter(infrared), observer), SourceProblem::SpectrumUnseen);
    try {
        CheckPrimary({MeasuredEmitter(infrared)}, 0, observer);
        FAIL() << "an unseen spectrum was accepted";
    } catch (const SourceError &error) {
        EXPECT_EQ(error.Problem(), SourceProblem::SpectrumUnseen);
        EXPECT_NE(std::string(error.what()).find("test.csv"), std::string::npos) << error.what();
    }
    // Its peak outside the observer, its tail inside: seen, so accepted.
    const SharedSpectrum tail = Spectrum({{820.0, 0.5}, {840.0, 1.0}});
    EXPECT_EQ(ProblemOf(MeasuredEmitter(tail), observer), std::nullopt);

    const SharedSpectrum red = Spectrum(SampledGaussian(638.0, 2.0, 0.1));
    EmitterCache cache(observer.Id, LineShape::Gaussian);
    const Primary primary = {MeasuredEmitter(red, 1.0), Emitter{655.0, 1.0, 3.0}};
    const PrimaryResponse response = ResponseOf(primary, 0, cache);
    const Tristimulus expected =
        0.25 * MeasuredTristimulus(observer, *red, 0.0) +
        0.75 * EmitterTristimulus(observer, LineShape::Gaussian, 655.0, 1.0);
    ExpectNear(response.PerWatt, expected, 1e-14);
}
