// One Calculate's core work, and a sweep over every input the window accepts, beside a
// plain loop doing the same arithmetic with no error checks and no calculator state.
#include "calc/CalculatorState.h"
#include "calc/FloatErrors.h"
#include "calc/Gamut.h"
#include "calc/LocusPolygon.h"
#include "calc/SourceCalculation.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace pelmora;

namespace {

constexpr long kSweepCases = 5L * 249 * 79 * 119;

void BM_Calculate(benchmark::State &bench)
{
    CalculatorState state;
    state.InitSpectralTables();
    PowerRatios ratios{};
    for (auto _ : bench) {
        state.BuildPrimaryMatrix();
        state.ComputePowerRatios(state.PrimaryMatrix, state.WhitePoint, ratios, 3);
        benchmark::DoNotOptimize(ratios);
    }
}
BENCHMARK(BM_Calculate);

void BM_SweepAcceptedInputs(benchmark::State &bench)
{
    CalculatorState state;
    state.InitSpectralTables();
    for (auto _ : bench) {
        double sum = 0.0;
        for (int white = 0; white < 5; ++white) {
            state.SelectWhitePoint(white);
            for (std::int32_t red = 581; red <= 829; ++red) {
                for (std::int32_t green = 501; green <= 579; ++green) {
                    for (std::int32_t blue = 381; blue <= 499; ++blue) {
                        state.SetWavelengths(red, green, blue);
                        state.BuildPrimaryMatrix();
                        PowerRatios ratios{};
                        try {
                            state.ComputePowerRatios(state.PrimaryMatrix, state.WhitePoint, ratios,
                                                     3);
                        } catch (const EZeroDivide &) {
                            continue;
                        }
                        sum += ratios[0];
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    bench.counters["ns_per_case"] = benchmark::Counter(
        static_cast<double>(kSweepCases) * static_cast<double>(bench.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SweepAcceptedInputs)->Unit(benchmark::kMillisecond);

// The whole accepted space (red 581-829, green 501-579, blue 381-499, the five white
// points) with every wavelength a Gaussian of 2 nm FWHM under the 1931 2° observer (the one
// observer that holds the whole blue range): each primary's 249, 79 and 119 emitters
// integrated once for the run (SweptPrimary), then every case solved from their columns.
// The yardstick is BM_SweepAcceptedInputs, the window's table sweep.
void BM_SweepAcceptedInputsSpectral(benchmark::State &bench)
{
    for (auto _ : bench) {
        EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
        const SweptPrimary red(cache, 0, 581, 829, 1, 2.0);
        const SweptPrimary green(cache, 1, 501, 579, 1, 2.0);
        const SweptPrimary blue(cache, 2, 381, 499, 1, 2.0);
        double sum = 0.0;
        for (const WhitePointPreset &preset : WhitePointPresets) {
            const Chromaticity white = WhitePointOf(preset);
            for (std::size_t r = 0; r < red.Size(); ++r) {
                for (std::size_t g = 0; g < green.Size(); ++g) {
                    for (std::size_t b = 0; b < blue.Size(); ++b) {
                        const PowerRatios ratios = SolveColumns(red[r], green[g], blue[b], white);
                        sum += ratios[0];
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    bench.counters["ns_per_case"] = benchmark::Counter(
        static_cast<double>(kSweepCases) * static_cast<double>(bench.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SweepAcceptedInputsSpectral)->Unit(benchmark::kMillisecond);

// What the sweep above pays once: the 447 integrals of its emitters, each under the chosen
// observer and the photometric one (the same here).
void BM_SweptPrimariesSpectral(benchmark::State &bench)
{
    for (auto _ : bench) {
        EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
        const SweptPrimary red(cache, 0, 581, 829, 1, 2.0);
        const SweptPrimary green(cache, 1, 501, 579, 1, 2.0);
        const SweptPrimary blue(cache, 2, 381, 499, 1, 2.0);
        benchmark::DoNotOptimize(blue[0].YPerWatt);
    }
}
BENCHMARK(BM_SweptPrimariesSpectral)->Unit(benchmark::kMillisecond);

// One emitter's integral over the whole range: a 2 nm Gaussian (its segments beyond 30
// sigma skipped) and a 2 nm Lorentzian (every segment).
void BM_EmitterIntegral(benchmark::State &bench)
{
    const LineShape shape = bench.range(0) ? LineShape::Lorentzian : LineShape::Gaussian;
    const Observer &observer = ObserverOf(ObserverId::Cie1931TwoDegree);
    double wavelength = 520.0;
    for (auto _ : bench) {
        const Tristimulus t = EmitterTristimulus(observer, shape, wavelength, 2.0);
        benchmark::DoNotOptimize(t);
        wavelength = wavelength == 520.0 ? 520.5 : 520.0;
    }
}
BENCHMARK(BM_EmitterIntegral)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One spectral calculation's core work: two-diode red, prepared from an empty cache and
// solved (the table path's counterpart is BM_Calculate).
void BM_CalculateSpectral(benchmark::State &bench)
{
    const std::array<Primary, 3> primaries = {Primary{{638, 1.5, 2.0}, {655, 1.0, 1.0}},
                                              Primary{{520, 2.0, 1.0}}, Primary{{450, 0.0, 1.0}}};
    const Chromaticity white = WhitePointOf(WhitePointPresets[0]);
    for (auto _ : bench) {
        SourceCalculator calculator;
        const PreparedSources sources = calculator.Prepare(primaries);
        const PowerRatios ratios = calculator.Solve(sources, white);
        benchmark::DoNotOptimize(ratios);
    }
}
BENCHMARK(BM_CalculateSpectral)->Unit(benchmark::kMicrosecond);

// The reference: the same operations in the same order on plain doubles, red 829 skipped.
void BM_SweepPlainScalarLoop(benchmark::State &bench)
{
    const SpectralTableSet tables = Cie1931Tables();
    for (auto _ : bench) {
        double sum = 0.0;
        for (const WhitePointPreset &preset : WhitePointPresets) {
            const Chromaticity w = WhitePointOf(preset);
            const double wv[3] = {w.X, w.Y, w.Z};
            for (std::int32_t red = 581; red <= 828; ++red) {
                for (std::int32_t green = 501; green <= 579; ++green) {
                    for (std::int32_t blue = 381; blue <= 499; ++blue) {
                        const std::int32_t l[3] = {red, green, blue};
                        double a[3][3], c[3][3];
                        for (int j = 0; j < 3; ++j) {
                            a[0][j] = tables.X(l[j]);
                            a[1][j] = tables.Y(l[j]);
                            a[2][j] = (1.0 - a[0][j]) - a[1][j];
                        }
                        for (int i = 0; i < 3; ++i)
                            for (int j = 0; j < 3; ++j)
                                c[i][j] = a[i][j];
                        for (int i = 0; i < 3; ++i) {
                            const double d = 1.0 / a[i][i];
                            a[i][i] = d;
                            for (int j = 0; j < 3; ++j)
                                if (j != i)
                                    a[i][j] *= d;
                            for (int k = 0; k < 3; ++k)
                                if (k != i)
                                    for (int j = 0; j < 3; ++j)
                                        if (j != i)
                                            a[k][j] -= a[k][i] * a[i][j];
                            for (int j = 0; j < 3; ++j)
                                if (j != i)
                                    a[j][i] = -a[j][i] * d;
                        }
                        double ratio[3];
                        for (int i = 0; i < 3; ++i) {
                            double r = 0.0;
                            for (int j = 0; j < 3; ++j)
                                r = a[i][j] * wv[j] + r;
                            ratio[i] = c[1][i] * r / tables.YBar(l[i]);
                        }
                        double m = ratio[0] < ratio[1] ? ratio[0] : ratio[1];
                        if (!(m < ratio[2]))
                            m = ratio[2];
                        m = m < 0 ? -m : m;
                        sum += ratio[0] / m;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SweepPlainScalarLoop)->Unit(benchmark::kMillisecond);

// All eight coverage figures of every accepted wavelength triple (the white point plays no
// part), as a sweep computes them once per triple, with the locus accelerator.
void BM_CoverageAcceptedTriples(benchmark::State &bench)
{
    const GamutCalculator gamut(Cie1931Tables(),
                                std::make_shared<const LocusAccelerator>(Cie1931Tables()));
    for (auto _ : bench) {
        double sum = 0.0;
        for (std::int32_t red = 581; red <= 829; ++red) {
            for (std::int32_t green = 501; green <= 579; ++green) {
                for (std::int32_t blue = 381; blue <= 499; ++blue) {
                    const GamutCoverage c = gamut.CoverageOfWavelengths(red, green, blue);
                    sum += c.LocusShareXY + c.LocusShareUV + c.ReferenceXY[2].Share +
                           c.ReferenceUV[0].Share;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    bench.counters["ns_per_triple"] = benchmark::Counter(
        static_cast<double>(kSweepCases / 5) * static_cast<double>(bench.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CoverageAcceptedTriples)->Unit(benchmark::kMillisecond);

// The yardstick for the locus shares: one triangle clipped against the whole locus, both
// diagrams, as Coverage does for any triangle (and CoverageOfWavelengths without the
// accelerator, as in a single calculation).
void BM_LocusSharePlainClip(benchmark::State &bench)
{
    const GamutCalculator gamut(Cie1931Tables());
    const Triangle xy = gamut.PrimariesOf(635, 532, 457);
    const Triangle uv = {ToUV(xy[0]), ToUV(xy[1]), ToUV(xy[2])};
    for (auto _ : bench) {
        const double share =
            IntersectionArea(gamut.LocusXY(), xy) + IntersectionArea(gamut.LocusUV(), uv);
        benchmark::DoNotOptimize(share);
    }
}
BENCHMARK(BM_LocusSharePlainClip);

// Coverage of a triangle whose corners are not table rows, as the functions' sweep takes
// it: 2 nm Gaussians at 635, 532 and 457 nm; plain: the whole locus clipped, both
// diagrams; pockets: with a locus accelerator, from the hull's pockets. All sixteen
// figures each time.
void BM_CoverageGaussianTriangle(benchmark::State &bench)
{
    EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
    const Triangle xy = {ChromaticityOf(cache.Seen(635.0, 2.0)),
                         ChromaticityOf(cache.Seen(532.0, 2.0)),
                         ChromaticityOf(cache.Seen(457.0, 2.0))};
    const GamutCalculator gamut(
        Cie1931Tables(),
        bench.range(0) ? std::make_shared<const LocusAccelerator>(Cie1931Tables()) : nullptr);
    for (auto _ : bench) {
        const GamutCoverage coverage = gamut.Coverage(xy);
        benchmark::DoNotOptimize(coverage);
    }
}
BENCHMARK(BM_CoverageGaussianTriangle)->ArgName("pockets")->Arg(0)->Arg(1);

// What a program pays once before its first coverage.
void BM_GamutCalculatorConstruction(benchmark::State &bench)
{
    const SpectralTableSet tables = Cie1931Tables();
    for (auto _ : bench) {
        GamutCalculator gamut(tables);
        benchmark::DoNotOptimize(gamut);
    }
}
BENCHMARK(BM_GamutCalculatorConstruction)->Unit(benchmark::kMicrosecond);

// What a sweep pays once for the fast locus shares: worth it from about as many triangles
// as this takes over BM_LocusSharePlainClip.
void BM_LocusAcceleratorConstruction(benchmark::State &bench)
{
    const SpectralTableSet tables = Cie1931Tables();
    for (auto _ : bench) {
        LocusAccelerator accelerator(tables);
        benchmark::DoNotOptimize(accelerator);
    }
}
BENCHMARK(BM_LocusAcceleratorConstruction)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
