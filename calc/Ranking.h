#pragma once

#include "calc/CalculatorState.h"
#include "calc/ColourTemperature.h"
#include "calc/FloatErrors.h"
#include "calc/Gamut.h"
#include "calc/LaserBudget.h"
#include "calc/SourceCalculation.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace pelmora {

// One laser of a catalogue as the ranking takes it: one emitter and its limits (its units
// among them: the max power of all of them is what it can give).
struct RankLaser
{
    double Wavelength = 0.0; // nm; of a measured laser, its spectrum's peak
    double Fwhm = 0.0;       // nm; 0 is a line
    LaserLimits Limits;
    int Colour = 0;                    // the primary: 0 red, 1 green, 2 blue
    SharedSpectrum Spectrum = nullptr; // a measured laser's spectrum, or none

    Emitter AsEmitter() const { return {Wavelength, Fwhm, 1.0, Spectrum}; }
};

// What a combination is ranked by. Larger is better for the shares, the efficacy and the
// lumens; smaller for the metamerism and the electrical watts.
enum class RankKey {
    Bt2020,     // the share of BT.2020 that the triangle covers, in xy
    DciP3,      // of DCI-P3, in xy
    Bt709,      // of BT.709, in xy
    Locus,      // of all chromaticities (the spectral locus), in xy
    Efficacy,   // the white's luminous efficacy of radiation, lm/W
    Metamerism, // the largest distance, over the four observers, of the white from daylight
    Lumens,     // the most lumens of the white within the three max powers
    Electrical, // the fewest electrical watts for the target lumens
};

struct RankSettings
{
    SourceSettings Sources;     // the observer that balances the white, the line shape
    ChromaticityXY White;       // x > 0, y > 0, x + y < 1
    bool DaylightWhite = false; // a CIE daylight preset: the metamerism figure exists
    // What the white names: the powers are balanced to WhiteUnder(observer, White, Spectrum).
    WhiteSpectrum Spectrum = WhiteSpectrum::Chromaticity;
    std::optional<double> Lumens; // a target flux (> 0): the budget of every combination
    RankKey Key = RankKey::Bt2020;
    std::size_t Top = 10; // how many combinations are kept, >= 1
    unsigned Threads = 1; // threads that share the combinations, >= 1
    // Both called from the calling thread only, every kCheckEvery combinations of its part
    // and every few milliseconds while it waits for the other threads; either may be empty.
    // Progress gets how many combinations all threads have taken so far, and a last time
    // all of them. Cancelled returning true stops every thread at its next check (see
    // Ranking::Cancelled).
    std::function<void(std::size_t evaluated)> Progress;
    std::function<bool()> Cancelled;
    static constexpr std::size_t kCheckEvery = 4096;
};

// One combination and all its figures.
struct RankedCombination
{
    std::array<std::size_t, 3> Lasers{}; // red, green, blue: indices into the lasers given
    // The window's table when the three lasers are each a line at a whole nanometre under the
    // CIE 1931 2° observer (functions not forced): ratios, triangle, coverage, efficacy and
    // budget from its six-decimal rows, as a single calculation of those wavelengths. The
    // observers' whites come from the functions in both paths.
    CalculationPath Path = CalculationPath::ColourMatchingFunctions;
    PowerRatios Ratios{}; // radiant power, scaled as the window's solve does
    Triangle Primaries{}; // x, y of each laser: the table's row, or the chosen observer's
    Triangle Cie1931{};   // CIE 1931 x, y of each laser: the table's row, or the 1931 functions'
    // Fractions (1 is all): the part of each reference (ReferenceGamuts order: BT.709,
    // DCI-P3, BT.2020) that the CIE 1931 triangle covers in CIE 1931 xy, and of the chosen
    // observer's own spectral locus that the triangle of Primaries covers in its xy.
    std::array<double, 3> ReferenceShares{};
    double LocusShare = 0.0;
    double Efficacy = 0.0; // lm/W of optical power
    // For a daylight white: the largest Delta u'v' over the four observers between the white
    // each sees and the preset's daylight seen by it, and that observer (kObservers order).
    std::optional<double> Metamerism;
    std::optional<std::size_t> MetamerismObserver;
    // With all three max powers: the most lumens within them and the laser that limits it.
    std::optional<double> MostLumens;
    std::optional<int> FirstLimit;
    // With a target flux.
    std::optional<LaserBudget> Budget;
    // The correlated colour temperature of the white as the CIE 1931 2° observer sees it
    // (the white point itself where the chosen observer is that one): of the best (the
    // ranking's Best) alone.
    std::optional<ColourTemperature> Temperature;
};

// How many combinations were left out, by why.
struct LeftOut
{
    std::size_t Outside = 0;        // the white lies outside the triangle (or on its edge)
    std::size_t NoMaxPower = 0;     // key lumens: a laser without max power
    std::size_t NoEfficiency = 0;   // key electrical: a laser without efficiency
    std::size_t BeyondMaxPower = 0; // key electrical: a laser would exceed its max power
    std::size_t Failed = 0;         // the calculation failed (no luminance, no inverse...)

    std::size_t Total() const
    {
        return Outside + NoMaxPower + NoEfficiency + BeyondMaxPower + Failed;
    }
};

// The combination whose white reaches the most lumens within its max powers.
struct BrightestCombination
{
    std::array<std::size_t, 3> Lasers{};
    double MostLumens = 0.0;
};

struct Ranking
{
    // The best, best first: by the key, then (ties) by the red laser's index, the green's
    // and the blue's, each smaller first.
    std::vector<RankedCombination> Best;
    std::size_t Combinations = 0; // red x green x blue
    std::size_t Ranked = 0;       // those not left out
    LeftOut Left;
    // Of the combinations whose white lies inside their triangle: with a target flux, how many
    // give it within every max power they have (a laser without one never falls short); and,
    // of those with all three max powers, the one that reaches the most lumens (ties: the
    // smaller indices, as above). When Reaching is 0, no combination reaches the target and
    // Brightest says how far the best comes.
    std::size_t Reaching = 0;
    std::optional<BrightestCombination> Brightest;
    // Stopped by RankSettings::Cancelled before every combination was evaluated: nothing is
    // kept (Best empty, no counts) but Combinations.
    bool Cancelled = false;
};

// Bad settings: a key without what it needs (a daylight white for metamerism, a target flux
// for electrical), a Top or Threads of 0. Lasers are assumed checked (CheckPrimary).
class RankError : public Exception
{
public:
    explicit RankError(const char *message) noexcept : Exception(ErrorCode::Rank, message) {}
};

// The key's figure of a combination, none where it lacks it; and whether a is ranked before
// b (the key, then the tie order above).
std::optional<double> KeyFigure(const RankedCombination &combination, RankKey key);
bool RanksBefore(const RankedCombination &a, double keyA, const RankedCombination &b, double keyB,
                 RankKey key);

// How many red x green x blue combinations the lasers make, each in its Colour.
std::size_t CombinationCount(std::span<const RankLaser> lasers);

// Every red x green x blue combination of the lasers, each laser's light under every observer
// (and its table column, for a whole-nanometre line) computed once; only the best Top are kept
// (each thread keeps its own Top, merged at the end). Lasers are in any order, each in its Colour.
Ranking RankCombinations(std::span<const RankLaser> lasers, const RankSettings &settings);

} // namespace pelmora
