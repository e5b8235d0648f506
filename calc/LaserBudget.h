#pragma once

#include "calc/CalculatorState.h"

#include <array>
#include <cstdint>
#include <optional>

namespace pelmora {

// What a budget knows of one laser beyond its light: either figure may be unknown. The laser
// may be several identical units sharing its light: MaxPower is one unit's, and all of them
// together give up to Count times it.
struct LaserLimits
{
    std::optional<double> MaxPower;           // optical W of one unit, > 0
    std::optional<double> WallPlugEfficiency; // optical over electrical watts, in (0, 1]
    int Count = 1;                            // units, >= 1

    // The most optical watts of all the units, where the max power is known.
    std::optional<double> AllUnitsPower() const
    {
        if (!MaxPower)
            return std::nullopt;
        return *MaxPower * Count;
    }
};

// How many units of maxPower W (> 0) each give `watts` W (>= 0) between them: watts / maxPower
// rounded up, a quotient within 1e-9 of a whole number taken as that number (for the
// rounding of watts computed as a number of units times maxPower). 0 for no watts.
std::int64_t UnitsLit(double watts, double maxPower);

// Three lasers asked for a flux of a white: what each must give and what it costs.
struct LaserBudget
{
    double Lumens = 0.0;                  // the flux asked for
    std::array<LaserLimits, 3> Limits{};  // as given
    std::array<double, 3> OpticalWatts{}; // of each laser, for Lumens
    // Per laser, with a max power: whether OpticalWatts is within the power of all its units,
    // by how many watts that power falls short of OpticalWatts (0 when within), and how many
    // units OpticalWatts lights (UnitsLit; above the count when beyond).
    std::array<std::optional<bool>, 3> Within{};
    std::array<std::optional<double>, 3> Shortfall{};
    std::array<std::optional<std::int64_t>, 3> Units{};
    // With all three max powers: the most lumens of this white that the three give within
    // them, Lumens times the smallest AllUnitsPower / OpticalWatts, and the laser that reaches
    // its power first (the smallest of those quotients; the first of equal ones).
    std::optional<double> MostLumens;
    std::optional<int> FirstLimit;
    // Per laser, with an efficiency: OpticalWatts / efficiency and the heat, electrical less
    // optical. The totals with all three.
    std::array<std::optional<double>, 3> ElectricalWatts{};
    std::array<std::optional<double>, 3> HeatWatts{};
    std::optional<double> TotalElectricalWatts;
    std::optional<double> TotalHeatWatts;
    double TotalOpticalWatts = 0.0;

    // Every laser with a max power is within it (true when none has one).
    bool AllWithin() const
    {
        for (const std::optional<bool> &within : Within) {
            if (within && !*within)
                return false;
        }
        return true;
    }
};

// The budget of `lumens` (> 0) of the white that the power ratios mix (radiant power, none
// negative), each laser's luminousEfficiency the V(lambda)-weighted part of one of its watts:
// the watts of OpticalPowers ("calc/Gamut.h"), then the limits. Raises as OpticalPowers does.
LaserBudget BudgetOf(double lumens, const PowerRatios &ratios,
                     const std::array<double, 3> &luminousEfficiency,
                     const std::array<LaserLimits, 3> &limits);

} // namespace pelmora
