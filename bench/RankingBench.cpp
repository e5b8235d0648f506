// The ranking of every red x green x blue combination of a catalogue: 100 lasers of each
// colour (1,000,000 combinations), every figure of each, the best 10 kept; lasers with widths
// (the colour-matching functions) and whole-nanometre lines (the window's table).
#include "calc/Ranking.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace pelmora;

namespace {

// The same lasers at every run: the generator always starts from the same number. Widths,
// powers and efficiencies of the kind a catalogue lists.
// lines: every laser a line at a whole nanometre, so that every combination takes the table.
std::vector<RankLaser> Catalogue(int perColour, bool lines = false)
{
    std::mt19937 random(100);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr double kRanges[3][2] = {{615, 665}, {505, 545}, {435, 475}};
    std::vector<RankLaser> lasers;
    for (int colour = 0; colour < 3; ++colour) {
        const auto &range = kRanges[colour];
        for (int i = 0; i < perColour; ++i) {
            RankLaser laser;
            laser.Wavelength = range[0] + (range[1] - range[0]) * unit(random);
            laser.Fwhm = 3.0 * unit(random);
            laser.Limits.MaxPower = 0.5 + 4.5 * unit(random);
            laser.Limits.WallPlugEfficiency = 0.1 + 0.35 * unit(random);
            laser.Colour = colour;
            if (lines) {
                laser.Wavelength = std::round(laser.Wavelength);
                laser.Fwhm = 0.0;
            }
            lasers.push_back(laser);
        }
    }
    return lasers;
}

// Arguments: lasers a colour, threads, the key; lines (BM_RankingLines) or widths; hooks
// (BM_RankingWithHooks): a progress hook and a cancel check that never stops it, as
// pelmora-calc gives them, against none.
void Rank(benchmark::State &bench, bool lines, bool hooks = false)
{
    const std::vector<RankLaser> lasers = Catalogue(static_cast<int>(bench.range(0)), lines);
    RankSettings settings;
    settings.White = {0.313, 0.329};
    settings.DaylightWhite = true;
    settings.Lumens = 1000.0; // the budget of every combination too
    settings.Threads = static_cast<unsigned>(bench.range(1));
    settings.Key = static_cast<RankKey>(bench.range(2));
    std::size_t told = 0;
    if (hooks) {
        settings.Progress = [&told](std::size_t taken) { told = taken; };
        settings.Cancelled = [&told] { return told > 1'000'000'000'000; };
    }
    for (auto _ : bench) {
        const Ranking ranking = RankCombinations(lasers, settings);
        benchmark::DoNotOptimize(ranking.Best.data());
    }
    bench.counters["combinations"] =
        static_cast<double>(bench.range(0) * bench.range(0) * bench.range(0));
}

void BM_Ranking(benchmark::State &bench)
{
    Rank(bench, false);
}

void BM_RankingLines(benchmark::State &bench)
{
    Rank(bench, true);
}

void BM_RankingWithHooks(benchmark::State &bench)
{
    Rank(bench, false, true);
}

BENCHMARK(BM_Ranking)
    ->ArgNames({"lasers", "threads", "key"})
    ->ArgsProduct({{100},
                   {1, 2},
                   {static_cast<int>(RankKey::Bt2020), static_cast<int>(RankKey::Metamerism),
                    static_cast<int>(RankKey::Electrical)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Ranking)
    ->ArgNames({"lasers", "threads", "key"})
    ->Args({20, 1, static_cast<int>(RankKey::Bt2020)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RankingWithHooks)
    ->ArgNames({"lasers", "threads", "key"})
    ->ArgsProduct({{100}, {1, 2}, {static_cast<int>(RankKey::Bt2020)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RankingLines)
    ->ArgNames({"lasers", "threads", "key"})
    ->ArgsProduct({{100}, {1, 2}, {static_cast<int>(RankKey::Bt2020)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
