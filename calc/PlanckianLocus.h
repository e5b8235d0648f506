#pragma once

#include "calc/Observers.h"

#include <cmath>
#include <cstddef>
#include <span>

namespace pelmora::planckian {

// The table of the Planckian locus that the correlated colour temperature works on
// ("calc/ColourTemperature.h"), in CIE 1960 u, v under the CIE 1931 2° functions: one entry at
// every 1 % step of temperature (a step of ln 1.01 in ln T) from two steps below 1000 K to two
// above 100000 K. It is computed when the program is built (calc/MakePlanckianTable.cpp, from
// the compiled-in functions), so that no run pays for its integrals.

// Planck's second radiation constant c2 = 1.4388e-2 m K, in nm K.
inline constexpr double kC2 = 1.4388e7;
inline constexpr double kStep = 0.00995033085316808; // ln 1.01
inline constexpr std::size_t kBeyond = 2;
// ln(100000 / 1000) / ln 1.01 = 462.8 steps across the range, and two beyond each end.
inline constexpr std::size_t kEntries = 463 + 2 * kBeyond + 1;

// One temperature of the locus: u, v and their derivatives in ln T.
struct LocusPoint
{
    double U = 0.0;
    double V = 0.0;
    double DU = 0.0;
    double DV = 0.0;
};

// ln T of the first entry: two steps below 1000 K.
inline double FirstLnT()
{
    return std::log(1000.0) - static_cast<double>(kBeyond) * kStep;
}

// The Planckian radiator of temperature t (K) under the functions' rows: its u, v and their
// derivatives in ln T, from the spectral exitance (any scale, 1 / (lambda^5 (e^a - 1)),
// a = c2 / (lambda T)) and its derivative T dM/dT = M a e^a / (e^a - 1), summed at every row.
inline LocusPoint PlanckianPoint(std::span<const ColourMatchingRow> rows, double t)
{
    double x = 0.0, y = 0.0, z = 0.0, dx = 0.0, dy = 0.0, dz = 0.0;
    for (const ColourMatchingRow &row : rows) {
        const double lambda = row.Wavelength;
        const double a = kC2 / (lambda * t);
        const double em1 = std::expm1(a);
        const double l2 = lambda * lambda;
        const double m = 1.0 / (l2 * l2 * lambda * em1);
        const double dm = m * a * (em1 + 1.0) / em1;
        x += row.XBar * m;
        y += row.YBar * m;
        z += row.ZBar * m;
        dx += row.XBar * dm;
        dy += row.YBar * dm;
        dz += row.ZBar * dm;
    }
    const double d = x + 15.0 * y + 3.0 * z;
    const double dd = dx + 15.0 * dy + 3.0 * dz;
    return {4.0 * x / d, 6.0 * y / d, 4.0 * (dx * d - x * dd) / (d * d),
            6.0 * (dy * d - y * dd) / (d * d)};
}

} // namespace pelmora::planckian
