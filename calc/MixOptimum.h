#pragma once

#include "calc/FloatErrors.h"
#include "calc/Gamut.h"
#include "calc/Observers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

// Any number of lasers lit together at one white. The white's chromaticity is two linear
// equations on the powers and every power lies between 0 and its laser's maximum, so the mix
// is a small linear programme, solved exactly by a bounded-variable simplex.

// One laser as the optimum sees it: numbers only, however they were computed (for instance
// EmitterCache::Seen and LuminousEfficiency of "calc/Emitters.h").
struct MixLaser
{
    Tristimulus PerWatt;             // one watt under the chosen observer; finite, >= 0, not all 0
    double LuminousEfficiency = 0.0; // V(lambda)-weighted part of one watt, 0 to 1; times 683: lm/W
    double MaxPower = 0.0;           // W of optical power of one unit, > 0
    double WallPlugEfficiency = 1.0; // optical over electrical watts, in (0, 1]
    // False for a laser without an efficiency of its own, whose 1 above is assumed: the mix's
    // electrical total is then unknown if it is lit.
    bool EfficiencyKnown = true;
    // Identical units lit together as one laser: up to Count times MaxPower in all.
    int Count = 1;
};

enum class MixObjective {
    MostLumens,            // the most lumens of the white
    FewestElectricalWatts, // the fewest electrical watts for the target lumens
    FewestOpticalWatts,    // the fewest optical watts for the target lumens
};

struct MixTarget
{
    ChromaticityXY White; // x > 0, y > 0, x + y < 1
    MixObjective Objective = MixObjective::MostLumens;
    double Lumens = 0.0; // the target, > 0, for the two fewest-watts objectives; unused otherwise
};

// One laser's part of a mix at `power` W of optical power: its lumens, its electrical watts
// (power / wall-plug efficiency) and its heat (electrical less optical watts).
struct MixLaserShare
{
    double Lumens = 0.0;
    double ElectricalWatts = 0.0;
    double Heat = 0.0;
};

struct MixOptimum
{
    // MostLumens: some mix gives the white a luminous flux above 0. Fewest watts: the target
    // lumens can be reached. When false, the mix below is the most-lumens one (all dark for a
    // white outside the lasers' hull).
    bool Feasible = false;
    std::vector<double> Powers; // W of each laser, in the given order, each in [0, Count MaxPower]
    std::vector<bool> AtMax;    // the lasers whose power is their maximum
    // Each laser's units lit, UnitsLit of its power and MaxPower ("calc/LaserBudget.h").
    std::vector<std::int64_t> Units;
    // Identical parts (lasers of the same light, max power and efficiency) give the same
    // objective however their power is shared: theirs is split in proportion to their counts
    // (evenly between parts of one count), every unit taking the same load. True for the
    // lasers of such a group whose share was a choice: two or more, neither all dark nor all
    // at their maximum.
    std::vector<bool> SplitEvenly;
    // Each laser's group of identical parts, numbered in the order of their first lasers.
    std::vector<std::size_t> PartOf;
    double Lumens = 0.0; // of the mix
    double OpticalWatts = 0.0;
    double ElectricalWatts = 0.0; // sum of power / wall-plug efficiency
    double Efficacy = 0.0;        // lumens per optical watt of the mix; 0 when all are dark
    double MostLumens = 0.0;      // the most lumens any mix gives at this white
    // Each laser's part (ShareOf its power), and its per cent of the mix's lumens (0 when
    // all are dark).
    std::vector<MixLaserShare> Shares;
    std::vector<double> LumensPercent;
    // The electrical watts and the heat of the whole mix; none where a lit laser's efficiency
    // is not known.
    std::optional<double> ElectricalTotal;
    std::optional<double> HeatTotal;
};

// Bad input: one line naming the laser (1 for the first) or the target and what is accepted.
class MixError : public Exception
{
public:
    MixError(int laser, std::string message)
        : Exception(ErrorCode::Mix, std::move(message)), m_Laser(laser)
    {
    }
    // 0-based index of the laser at fault, -1 for the target or an empty set.
    int LaserIndex() const { return m_Laser; }

private:
    int m_Laser;
};

// The optimum of the target's objective over the lasers. Raises MixError for bad input.
// Identical parts are solved as one laser of all their units, whose power is then shared
// between them as SplitEvenly says.
//
// The white's equations are written on chromaticity differences,
//   sum P_i (X_i - x S_i) = 0 and sum P_i (Y_i - y S_i) = 0, S_i = X_i + Y_i + Z_i,
// whose coefficients are each laser's S_i times (x_i - x) or (y_i - y), bounded by S_i for
// any white (a form with x / y or z / y would grow without bound for a white near y = 0).
// The solve works on the powers as fractions of their maxima and on every row scaled to a
// largest coefficient of 1, so all its numbers are of order 1; its tolerance, 1e-9 on those
// (kMixTolerance), lies well above the rounding of a 3 x 3 basis solved afresh at every step
// (about 1e-16 times its condition) and far below any figure that is printed. Powers within
// the tolerance of a bound are set to the bound, so a laser left dark has exactly 0 and one at
// its limit exactly MaxPower.
MixOptimum OptimumMix(std::span<const MixLaser> lasers, const MixTarget &target);

inline constexpr double kMixTolerance = 1e-9;

// One laser's part of a mix at `power` W of optical power.
MixLaserShare ShareOf(const MixLaser &laser, double power);

// For a laser without a limit of its own, when a mix must give `lumens`: the most power it
// can take in any such mix, lumens / (683 V), for it cannot give more lumens than the whole.
// The bound follows from the target, so the optimum of the fewest-watts objectives under it
// is the optimum without a bound. Infinite for a laser of no luminous efficiency.
double ImpliedMaxPower(const MixLaser &laser, double lumens);

} // namespace pelmora
