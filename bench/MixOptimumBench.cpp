// The exact optimum of many lasers lit together at one white: a catalogue of 60 (a third each
// red, green and blue, lines of invented widths and powers), each objective.
#include "calc/Emitters.h"
#include "calc/MixOptimum.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

using namespace pelmora;

namespace {

// The same lasers at every run: the generator always starts from the same number.
std::vector<MixLaser> Catalogue(int count)
{
    EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
    std::mt19937 random(60);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr double kRanges[3][2] = {{615, 660}, {505, 545}, {440, 470}};
    std::vector<MixLaser> lasers;
    for (int i = 0; i < count; ++i) {
        const auto &range = kRanges[i % 3];
        const double wavelength = range[0] + (range[1] - range[0]) * unit(random);
        const double fwhm = 4.0 * unit(random);
        lasers.push_back({cache.Seen(wavelength, fwhm), cache.LuminousEfficiency(wavelength, fwhm),
                          0.5 + 4.5 * unit(random), 0.1 + 0.35 * unit(random)});
    }
    return lasers;
}

// Whites taken in turn, so that the figure is no single lucky case: D65, D50, 9300 K and two
// off the locus of daylight.
constexpr std::array<ChromaticityXY, 5> kWhites = {
    {{0.3127, 0.3290}, {0.3457, 0.3585}, {0.2831, 0.2971}, {0.30, 0.36}, {0.34, 0.31}}};

void BM_MixOptimum(benchmark::State &bench)
{
    const std::vector<MixLaser> lasers = Catalogue(static_cast<int>(bench.range(0)));
    const auto objective = static_cast<MixObjective>(bench.range(1));
    std::vector<double> reach;
    for (const ChromaticityXY white : kWhites) {
        reach.push_back(OptimumMix(lasers, {white, MixObjective::MostLumens, 0.0}).MostLumens);
    }
    std::size_t k = 0;
    for (auto _ : bench) {
        const std::size_t w = k++ % kWhites.size();
        // For the fewest watts, half the most lumens of that white.
        const MixOptimum mix = OptimumMix(lasers, {kWhites[w], objective, reach[w] / 2.0});
        benchmark::DoNotOptimize(mix.Lumens);
    }
}
BENCHMARK(BM_MixOptimum)
    ->ArgNames({"lasers", "objective"})
    ->ArgsProduct({{6, 60, 240},
                   {static_cast<int>(MixObjective::MostLumens),
                    static_cast<int>(MixObjective::FewestElectricalWatts),
                    static_cast<int>(MixObjective::FewestOpticalWatts)}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
