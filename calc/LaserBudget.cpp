/*
 * Works out what three lasers must give for a flux of a white, and what that costs. BudgetOf takes
 * each laser's optical watts from OpticalPowers, then checks them against its limits: the unit
 * count and power shortfall, the most lumens the three allow, and the electrical and heat watts.
 */
#include "calc/LaserBudget.h"

#include "calc/FloatErrors.h"
#include "calc/Gamut.h"

#include <cmath>
#include <limits>

namespace pelmora {

std::int64_t UnitsLit(double watts, double maxPower)
{
    // Zero, negative or NaN watts light no unit.
    if (!(watts > 0.0))
        return 0;
    const double units = watts / maxPower;
    // A quotient too large for int64 (or infinite, or NaN) saturates instead of overflowing the
    // cast.
    if (!(units < static_cast<double>(std::numeric_limits<std::int64_t>::max())))
        return std::numeric_limits<std::int64_t>::max();
    const double nearest = std::round(units);
    // For example, 3 units of 0.1 W computed as 0.30000000000000004 give 3.0000000000000004,
    // within 3e-9 of 3, so 3 rather than ceil's 4.
    if (nearest >= 1.0 && std::fabs(units - nearest) <= 1e-9 * nearest)
        return static_cast<std::int64_t>(nearest);
    return static_cast<std::int64_t>(std::ceil(units));
}

LaserBudget BudgetOf(double lumens, const PowerRatios &ratios,
                     const std::array<double, 3> &luminousEfficiency,
                     const std::array<LaserLimits, 3> &limits)
{
    LaserBudget budget;
    budget.Lumens = lumens;
    budget.Limits = limits;
    budget.OpticalWatts = OpticalPowers(lumens, ratios, luminousEfficiency);
    bool allMax = true, allEfficiencies = true;
    double electrical = 0.0;
    std::optional<double> scale;
    for (std::size_t i = 0; i < 3; ++i) {
        const double watts = budget.OpticalWatts[i];
        budget.TotalOpticalWatts += watts;
        const LaserLimits &limit = limits[i];
        if (const std::optional<double> most = limit.AllUnitsPower()) {
            budget.Within[i] = watts <= *most;
            budget.Shortfall[i] = *budget.Within[i] ? 0.0 : watts - *most;
            budget.Units[i] = UnitsLit(watts, *limit.MaxPower);
            // A laser that gives nothing never limits the flux.
            if (watts > 0.0) {
                const double quotient = *most / watts;
                // A strict comparison keeps the first of equal quotients as FirstLimit.
                if (!scale || quotient < *scale) {
                    scale = quotient;
                    budget.FirstLimit = static_cast<int>(i);
                }
            }
        } else {
            allMax = false;
        }
        if (limit.WallPlugEfficiency) {
            budget.ElectricalWatts[i] = checked::Div(watts, *limit.WallPlugEfficiency);
            budget.HeatWatts[i] = *budget.ElectricalWatts[i] - watts;
            electrical += *budget.ElectricalWatts[i];
        } else {
            allEfficiencies = false;
        }
    }
    // With no max power missing but every laser giving zero watts, scale stays empty, so neither
    // MostLumens nor FirstLimit is set.
    if (allMax && scale) {
        budget.MostLumens = checked::Mul(lumens, *scale);
    } else {
        budget.FirstLimit.reset();
    }
    if (allEfficiencies) {
        budget.TotalElectricalWatts = electrical;
        budget.TotalHeatWatts = electrical - budget.TotalOpticalWatts;
    }
    return budget;
}

} // namespace pelmora
