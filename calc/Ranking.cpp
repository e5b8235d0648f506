/*
 * Ranks every red-green-blue combination of the given lasers by one key and keeps the best Top.
 * RankCombinations first computes each laser's light once into a Shared block: its column under
 * the chosen observer, its window-table column where that path applies, and its one-watt
 * tristimulus under each observer. It then deals the reds out to threads. Each RankPart evaluates
 * its combinations, counts why any are left out, and keeps its best in a heap, while a Tally of
 * atomics carries progress and cancellation. Afterwards the parts are merged, sorted and cut to
 * Top, and only the kept combinations get a colour temperature.
 */
#include "calc/Ranking.h"

#include "calc/FloatErrors.h"
#include "calc/LocusPockets.h"
#include "calc/ReferenceCoverage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <thread>

namespace pelmora {

namespace {

// Metamerism (a distance) and electrical watts rank smaller first; every other key ranks larger
// first.
bool LargerIsBetter(RankKey key)
{
    return key != RankKey::Metamerism && key != RankKey::Electrical;
}

// One laser's light, computed once for every combination it joins.
struct LaserLight
{
    PrimaryColumn Column;            // under the chosen observer
    ChromaticityXY XY;               // the same, x and y
    ChromaticityXY Cie1931XY;        // x, y under the CIE 1931 2° functions
    std::array<Tristimulus, 4> Seen; // one watt under each observer, kObservers order
    bool Dark = false;               // no chromaticity under the chosen observer
    // A line at a whole nanometre under the 1931 2° observer: its row of the window's table.
    bool TableLine = false;
    PrimaryColumn TableColumn;
    ChromaticityXY TableXY;
};

// What every thread reads and nothing writes.
struct Shared
{
    // Filled in completely by RankCombinations before any worker starts and only read afterwards,
    // so the threads share it without locks.
    std::span<const RankLaser> Lasers;
    std::vector<LaserLight> Light;
    // Indices into Lasers by Colour 0, 1 and 2; the loops take red, green and blue from these in
    // turn.
    std::array<std::vector<std::size_t>, 3> ByColour;
    RankSettings Settings;
    // The aimed white under the chosen observer, with z = 1 - x - y, which SolveColumns balances
    // each triple to.
    Chromaticity White{};
    // The daylight at the white as each observer sees it, in kObservers order; filled only for a
    // daylight white.
    std::array<ChromaticityXY, 4> Daylight{};
    reference::ReferenceSet References;
    const ObserverLocus *Locus = nullptr; // the chosen observer's own
};

struct Entry
{
    // The combination's KeyFigure, stored beside it so that heap and sort comparisons need not
    // recompute it.
    double Key = 0.0;
    RankedCombination Combination;
};

// The worst of the kept entries on top of the heap.
struct WorseOnTop
{
    RankKey Key;
    // With RanksBefore as the heap's less-than, front() holds the entry that ranks last, so a full
    // heap replaces exactly that one. The same order given to a sort puts the best entry first.
    bool operator()(const Entry &a, const Entry &b) const
    {
        return RanksBefore(a.Combination, a.Key, b.Combination, b.Key, Key);
    }
};

struct Partial
{
    // One thread's results, written only by that thread and read only after all threads have
    // joined.
    std::vector<Entry> Kept;
    std::size_t Ranked = 0;
    LeftOut Left;
    std::size_t Reaching = 0;
    std::optional<BrightestCombination> Brightest;
};

// Whether a reaches more lumens than b, the smaller indices first of equal ones.
bool Brighter(const BrightestCombination &a, const std::optional<BrightestCombination> &b)
{
    // An empty best is beaten by any candidate.
    if (!b)
        return true;
    if (a.MostLumens != b->MostLumens)
        return a.MostLumens > b->MostLumens;
    // Ties go to the lexicographically smaller triple of laser indices, so the brightest does not
    // depend on how the reds were split among the threads.
    return a.Lasers < b->Lasers;
}

// What a combination whose budget was made adds to the reach of the part.
void CountReach(const RankedCombination &combination, Partial &partial)
{
    // A budget exists only when a target flux is set, so without one no combination counts as
    // reaching.
    if (combination.Budget && combination.Budget->AllWithin())
        ++partial.Reaching;
    if (combination.MostLumens) {
        const BrightestCombination candidate{combination.Lasers, *combination.MostLumens};
        if (Brighter(candidate, partial.Brightest))
            partial.Brightest = candidate;
    }
}

// What the threads share while they run: the combinations taken so far, the threads done
// besides the calling one, and whether to stop.
struct Tally
{
    // Each thread adds to this in batches of up to kCheckEvery combinations, so progress trails
    // the true count by at most one batch per thread.
    std::atomic<std::size_t> Taken{0};
    // Raised once by each worker after its part or its exception; the calling thread never raises
    // it.
    std::atomic<unsigned> Done{0};
    // Set by the calling thread on cancellation or on its own exception; the workers only read it.
    std::atomic<bool> Stop{false};

    // On the calling thread: progress told, and whether to go on asked.
    bool Check(const RankSettings &settings)
    {
        // Check runs only on the calling thread, so the callbacks are never called concurrently.
        if (settings.Progress)
            settings.Progress(Taken);
        // Nothing clears Stop, so once a cancellation is seen it holds for every thread.
        if (settings.Cancelled && settings.Cancelled())
            Stop = true;
        return !Stop;
    }
};

// Count tallies every verdict except Ranked in LeftOut. Outside and Failed are also kept out of
// the reach counts.
enum class Verdict { Ranked, Outside, NoMaxPower, NoEfficiency, BeyondMaxPower, Failed };

// Every figure of one combination, and whether it is ranked.
Verdict Evaluate(const Shared &shared, const std::array<std::size_t, 3> &lasers,
                 RankedCombination &out)
{
    const RankSettings &settings = shared.Settings;
    std::array<const LaserLight *, 3> light{};
    for (std::size_t c = 0; c < 3; ++c) {
        light[c] = &shared.Light[lasers[c]];
        // A laser with no chromaticity under the chosen observer cannot balance any white, so the
        // combination fails before out is touched.
        if (light[c]->Dark)
            return Verdict::Failed;
    }
    out.Lasers = lasers;
    // All three lasers must qualify for the table, so one combination never mixes table columns
    // with function columns.
    const bool table = light[0]->TableLine && light[1]->TableLine && light[2]->TableLine;
    out.Path = table ? CalculationPath::WindowTable : CalculationPath::ColourMatchingFunctions;
    std::array<const PrimaryColumn *, 3> column{};
    for (std::size_t c = 0; c < 3; ++c)
        column[c] = table ? &light[c]->TableColumn : &light[c]->Column;
    try {
        // Ratios are the relative powers that make the three columns sum to White; a float error
        // raised by the solve marks the combination Failed.
        out.Ratios = SolveColumns(*column[0], *column[1], *column[2], shared.White);
    } catch (const Exception &) {
        return Verdict::Failed;
    }
    // A negative ratio would need a negative power, so no lighting of these three lasers gives the
    // white.
    if (out.Ratios[0] < 0.0 || out.Ratios[1] < 0.0 || out.Ratios[2] < 0.0)
        return Verdict::Outside;

    for (std::size_t c = 0; c < 3; ++c) {
        out.Primaries[c] = table ? light[c]->TableXY : light[c]->XY;
        // Reference coverage is measured on the CIE 1931 2° chromaticities that the reference
        // primaries are given in. The locus share uses the chosen observer's triangle.
        out.Cie1931[c] = table ? light[c]->TableXY : light[c]->Cie1931XY;
    }
    const reference::PreparedTriangle triangle = reference::Prepare(out.Primaries);
    std::array<CoverageOf, 3> coverage{};
    reference::CoverReferences(reference::Prepare(out.Cie1931), shared.References, coverage);
    for (std::size_t k = 0; k < 3; ++k)
        out.ReferenceShares[k] = coverage[k].Share;
    // Through the locus's pockets when the triangle lies in its hull, as the lasers' light
    // always does; by clipping the whole locus otherwise.
    const ObserverLocus &locus = *shared.Locus;
    // Dividing by the locus's own area makes LocusShare the fraction of the chosen observer's
    // spectrum locus that the triangle covers.
    out.LocusShare = AreaInside(&locus.PocketsXY(), locus.XY(), triangle) / locus.AreaXY();

    std::array<double, 3> efficiency{};
    std::array<LaserLimits, 3> limits{};
    for (std::size_t c = 0; c < 3; ++c) {
        efficiency[c] = column[c]->LuminousEfficiency;
        limits[c] = shared.Lasers[lasers[c]].Limits;
    }
    try {
        // The ratios are not negative here: the efficacy is always one.
        out.Efficacy = LuminousEfficacyOf(out.Ratios, efficiency).value_or(0.0);
        // A budget for 1 lm supplies MostLumens and FirstLimit, which do not depend on a target.
        // The full budget is made only when a target flux is set.
        const LaserBudget unit = BudgetOf(1.0, out.Ratios, efficiency, limits);
        out.MostLumens = unit.MostLumens;
        out.FirstLimit = unit.FirstLimit;
        // out is reused from one combination to the next, so without this reset it would carry the
        // previous combination's budget.
        out.Budget.reset();
        if (settings.Lumens)
            out.Budget = BudgetOf(*settings.Lumens, out.Ratios, efficiency, limits);
    } catch (const Exception &) {
        return Verdict::Failed;
    }

    out.Metamerism.reset();
    out.MetamerismObserver.reset();
    if (settings.DaylightWhite) {
        try {
            // Metamerism is the largest Δu'v' over the four observers between the mix's white and
            // the daylight each observer sees. Example: distances 0.001, 0.004, 0.002 and 0.003
            // give 0.004, with observer 1.
            for (std::size_t o = 0; o < kObservers.size(); ++o) {
                Tristimulus white;
                for (std::size_t c = 0; c < 3; ++c)
                    white = white + out.Ratios[c] * light[c]->Seen[o];
                const double distance = DeltaUV(ChromaticityOf(white), shared.Daylight[o]);
                if (!out.Metamerism || distance > *out.Metamerism) {
                    out.Metamerism = distance;
                    out.MetamerismObserver = o;
                }
            }
        } catch (const Exception &) {
            out.Metamerism.reset();
            out.MetamerismObserver.reset();
        }
    }

    // Each of these keys needs its figure to exist, and Electrical also needs the budget within
    // every laser's maximum. The other keys always have a figure.
    switch (settings.Key) {
    case RankKey::Lumens:
        if (!out.MostLumens)
            return Verdict::NoMaxPower;
        break;
    case RankKey::Electrical:
        if (!out.Budget || !out.Budget->TotalElectricalWatts)
            return Verdict::NoEfficiency;
        if (!out.Budget->AllWithin())
            return Verdict::BeyondMaxPower;
        break;
    case RankKey::Metamerism:
        if (!out.Metamerism)
            return Verdict::Failed;
        break;
    default:
        break;
    }
    return Verdict::Ranked;
}

void Count(LeftOut &left, Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ranked:
        break;
    case Verdict::Outside:
        ++left.Outside;
        break;
    case Verdict::NoMaxPower:
        ++left.NoMaxPower;
        break;
    case Verdict::NoEfficiency:
        ++left.NoEfficiency;
        break;
    case Verdict::BeyondMaxPower:
        ++left.BeyondMaxPower;
        break;
    case Verdict::Failed:
        ++left.Failed;
        break;
    }
}

// The combinations of every red whose position in ByColour[0] is thread, thread + threads...
// Every kCheckEvery combinations each thread adds them to the tally; the calling thread (0)
// then reports progress and asks whether to stop, and every thread stops once told to.
void RankPart(const Shared &shared, unsigned thread, unsigned threads, Partial &partial,
              Tally &tally)
{
    const RankSettings &settings = shared.Settings;
    std::size_t sinceCheck = 0;
    // Flushes this thread's uncounted combinations into the tally. Thread 0 then runs the
    // callbacks, while the other threads only read Stop.
    const auto goOn = [&] {
        tally.Taken += sinceCheck;
        sinceCheck = 0;
        return thread == 0 ? tally.Check(settings) : !tally.Stop;
    };
    const WorseOnTop worse{settings.Key};
    RankedCombination combination;
    const auto &reds = shared.ByColour[0];
    // Room for what this thread can keep: no more than its combinations, whatever the top.
    const std::size_t myReds =
        thread < reds.size() ? (reds.size() - thread + threads - 1) / threads : 0;
    partial.Kept.reserve(
        std::min(settings.Top, myReds * shared.ByColour[1].size() * shared.ByColour[2].size()));
    for (std::size_t r = thread; r < reds.size(); r += threads) {
        for (const std::size_t green : shared.ByColour[1]) {
            for (const std::size_t blue : shared.ByColour[2]) {
                // Checked before each evaluation, so a batch is exactly kCheckEvery combinations.
                // A stop returns with Kept incomplete, and RankCombinations then discards it.
                if (sinceCheck == RankSettings::kCheckEvery && !goOn())
                    return;
                ++sinceCheck;
                const Verdict verdict = Evaluate(shared, {reds[r], green, blue}, combination);
                // Past the budget: every verdict but a white outside or a failed calculation.
                if (verdict == Verdict::Ranked || verdict == Verdict::NoMaxPower ||
                    verdict == Verdict::NoEfficiency || verdict == Verdict::BeyondMaxPower)
                    CountReach(combination, partial);
                if (verdict != Verdict::Ranked) {
                    Count(partial.Left, verdict);
                    continue;
                }
                ++partial.Ranked;
                // Dereferenced without a check: a Ranked verdict means Evaluate found the key's
                // figure present.
                const double key = *KeyFigure(combination, settings.Key);
                // Until Top entries are held, every ranked combination goes in. After that, a
                // newcomer only replaces the heap's front, the worst entry kept, when it ranks
                // before it.
                if (partial.Kept.size() < settings.Top) {
                    partial.Kept.push_back({key, combination});
                    std::ranges::push_heap(partial.Kept, worse);
                } else if (RanksBefore(combination, key, partial.Kept.front().Combination,
                                       partial.Kept.front().Key, settings.Key)) {
                    // pop_heap moves the worst entry to back(), which is overwritten; push_heap
                    // then restores the heap with the newcomer.
                    std::ranges::pop_heap(partial.Kept, worse);
                    partial.Kept.back() = {key, combination};
                    std::ranges::push_heap(partial.Kept, worse);
                }
            }
        }
    }
    // Adds the last partial batch, which goOn never reported, so the final total is exact.
    tally.Taken += sinceCheck;
}

} // namespace

std::optional<double> KeyFigure(const RankedCombination &combination, RankKey key)
{
    switch (key) {
    case RankKey::Bt709:
        return combination.ReferenceShares[0];
    case RankKey::DciP3:
        return combination.ReferenceShares[1];
    case RankKey::Bt2020:
        return combination.ReferenceShares[2];
    case RankKey::Locus:
        return combination.LocusShare;
    case RankKey::Efficacy:
        return combination.Efficacy;
    case RankKey::Metamerism:
        return combination.Metamerism;
    case RankKey::Lumens:
        return combination.MostLumens;
    case RankKey::Electrical:
        if (combination.Budget)
            return combination.Budget->TotalElectricalWatts;
        return std::nullopt;
    }
    // Reached only for a key outside the enum's eight values.
    return std::nullopt;
}

bool RanksBefore(const RankedCombination &a, double keyA, const RankedCombination &b, double keyB,
                 RankKey key)
{
    // Ties on the key fall back to the smaller laser triple. This gives distinct combinations a
    // strict order, so the heap and the sort behave deterministically.
    if (keyA != keyB)
        return LargerIsBetter(key) ? keyA > keyB : keyA < keyB;
    return a.Lasers < b.Lasers;
}

std::size_t CombinationCount(std::span<const RankLaser> lasers)
{
    std::array<std::size_t, 3> perColour{};
    for (const RankLaser &laser : lasers) {
        if (laser.Colour >= 0 && laser.Colour <= 2)
            ++perColour[static_cast<std::size_t>(laser.Colour)];
    }
    // Lasers whose colour lies outside 0-2 are skipped. Example: 3 reds, 4 greens and 2 blues give
    // 24 combinations.
    return perColour[0] * perColour[1] * perColour[2];
}

Ranking RankCombinations(std::span<const RankLaser> lasers, const RankSettings &settings)
{
    // Settings that cannot produce a ranking are refused before any work is done.
    if (settings.Top == 0)
        throw RankError("ranking: keep at least one combination");
    if (settings.Threads == 0)
        throw RankError("ranking: at least one thread");
    if (settings.Key == RankKey::Metamerism && !settings.DaylightWhite)
        throw RankError("ranking by metamerism: needs a daylight white");
    if (settings.Key == RankKey::Electrical && !settings.Lumens)
        throw RankError("ranking by electrical watts: needs a target flux");

    Shared shared;
    shared.Lasers = lasers;
    shared.Settings = settings;
    // Each combination is balanced to the white as the chosen observer sees it. The metamerism
    // daylights below instead use the named white under every observer.
    const ChromaticityXY aimed =
        WhiteUnder(ObserverOf(settings.Sources.Observer), settings.White, settings.Spectrum);
    shared.White = {aimed.X, aimed.Y, (1.0 - aimed.Y) - aimed.X};
    if (settings.DaylightWhite) {
        for (std::size_t o = 0; o < kObservers.size(); ++o)
            shared.Daylight[o] =
                ChromaticityOf(DaylightSeenBy(ObserverOf(kObservers[o]), settings.White));
    }
    shared.References = reference::PrepareReferences(
        {ReferenceGamuts[0].Primaries, ReferenceGamuts[1].Primaries, ReferenceGamuts[2].Primaries});
    shared.Locus = &OwnLocusOf(settings.Sources.Observer);

    // One cache serves every laser, and each laser is seen once here, so evaluation never
    // recomputes spectra.
    EmitterCache cache(settings.Sources.Observer, settings.Sources.Shape);
    const SpectralTableSet tables = Cie1931Tables();
    shared.Light.resize(lasers.size());
    for (std::size_t i = 0; i < lasers.size(); ++i) {
        const RankLaser &laser = lasers[i];
        if (laser.Colour < 0 || laser.Colour > 2)
            throw RankError("ranking: a laser's colour is 0, 1 or 2");
        shared.ByColour[static_cast<std::size_t>(laser.Colour)].push_back(i);
        LaserLight &light = shared.Light[i];
        const Emitter emitter = laser.AsEmitter();
        light.Column = FunctionsColumn(cache.Seen(emitter), cache.LuminousEfficiency(emitter));
        light.XY = {light.Column.X, light.Column.Y};
        light.Dark = !light.Column.HasChromaticity;
        for (std::size_t o = 0; o < kObservers.size(); ++o)
            light.Seen[o] = cache.Seen(kObservers[o], emitter);
        // Seen[0] is the CIE 1931 2° observer, because kObservers lists it first. A line with zero
        // tristimulus under it gets no 1931 chromaticity.
        const Tristimulus &cie1931 = light.Seen[0];
        if (cie1931.X + cie1931.Y + cie1931.Z > 0.0)
            light.Cie1931XY = ChromaticityOf(cie1931);
        // The path a single calculation of the same line would take (PathFor).
        const Primary line = {emitter};
        // The line tripled with itself asks PathFor whether a calculation of this line alone would
        // take the window table; Evaluate then uses the table only when all three lasers do.
        if (PathFor({line, line, line}, settings.Sources) == CalculationPath::WindowTable) {
            const auto wavelength = static_cast<std::int32_t>(laser.Wavelength);
            light.TableLine = true;
            light.TableColumn = TableColumn(tables, wavelength);
            light.TableXY = {light.TableColumn.X, light.TableColumn.Y};
        }
    }

    Ranking ranking;
    ranking.Combinations = CombinationCount(lasers);
    // There are no more threads than reds, since the work is split by red, and at least one, so
    // with no reds only the calling thread runs and finds nothing.
    const unsigned threads = std::max(
        1u, std::min<unsigned>(settings.Threads, static_cast<unsigned>(shared.ByColour[0].size())));
    std::vector<Partial> partials(threads);
    std::vector<std::exception_ptr> errors(threads);
    Tally tally;
    {
        // The jthreads join when this block ends, so every worker has finished before errors and
        // partials are read.
        std::vector<std::jthread> workers;
        for (unsigned t = 1; t < threads; ++t) {
            workers.emplace_back([&, t] {
                try {
                    RankPart(shared, t, threads, partials[t], tally);
                } catch (...) {
                    errors[t] = std::current_exception();
                }
                // Counted even after an exception, so the waiting loop below still ends.
                ++tally.Done;
            });
        }
        try {
            RankPart(shared, 0, threads, partials[0], tally);
            // Told and asked on while the other threads finish their parts.
            while (!tally.Stop && tally.Done < threads - 1 &&
                   (settings.Progress || settings.Cancelled)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                tally.Check(settings);
            }
            // A final report with the complete count, unless the ranking was cancelled.
            if (!tally.Stop && tally.Done == threads - 1 && settings.Progress)
                settings.Progress(tally.Taken);
        } catch (...) {
            // Setting Stop makes the workers return at their next batch check.
            errors[0] = std::current_exception();
            tally.Stop = true;
        }
    }
    // Rethrows the first stored exception, in thread order. A worker's error does not set Stop, so
    // the other threads run to completion first.
    for (const std::exception_ptr &error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
    // A cancelled ranking returns only Combinations and Cancelled; all partial results are
    // dropped.
    if (tally.Stop) {
        ranking.Cancelled = true;
        return ranking;
    }

    std::vector<Entry> all;
    for (Partial &partial : partials) {
        ranking.Ranked += partial.Ranked;
        ranking.Left.Outside += partial.Left.Outside;
        ranking.Left.NoMaxPower += partial.Left.NoMaxPower;
        ranking.Left.NoEfficiency += partial.Left.NoEfficiency;
        ranking.Left.BeyondMaxPower += partial.Left.BeyondMaxPower;
        ranking.Left.Failed += partial.Left.Failed;
        ranking.Reaching += partial.Reaching;
        if (partial.Brightest && Brighter(*partial.Brightest, ranking.Brightest))
            ranking.Brightest = partial.Brightest;
        std::ranges::move(partial.Kept, std::back_inserter(all));
    }
    // Each part holds at most Top entries, so all holds at most threads times Top before the cut.
    std::ranges::sort(all, WorseOnTop{settings.Key});
    if (all.size() > settings.Top)
        all.resize(settings.Top);
    ranking.Best.reserve(all.size());
    for (Entry &entry : all)
        ranking.Best.push_back(std::move(entry.Combination));

    // The colour temperatures of the combinations kept, of the white as the CIE 1931 2°
    // observer sees it.
    for (RankedCombination &best : ranking.Best) {
        // Runs after the cut, so only the combinations kept pay for a colour temperature.
        std::array<Tristimulus, 3> seen{};
        for (std::size_t c = 0; c < 3; ++c)
            seen[c] = shared.Light[best.Lasers[c]].Seen[0];
        best.Temperature =
            ColourTemperatureOfMix(settings.Sources.Observer, settings.White, seen, best.Ratios);
    }
    return ranking;
}

} // namespace pelmora
