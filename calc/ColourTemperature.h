#pragma once

#include "calc/Gamut.h"
#include "calc/Observers.h"

#include <optional>
#include <span>

namespace pelmora {

// The correlated colour temperature (CCT) of a white and its distance from the Planckian
// locus (Duv), as the CIE 1931 2° observer sees it, in the CIE 1960 u, v diagram (ANSI
// C78.377): the CCT is the temperature of the Planckian radiator nearest to the white in u, v,
// Duv that distance, positive for a white above the locus (larger v), negative below.
//
// The locus comes from Planck's law (second radiation constant c2 = 1.4388e-2 m K) summed
// with the CIE 1931 functions at 1 nm over 360-830 nm, compiled in. It is given from 1000 K to
// 100000 K.
inline constexpr double kLowestColourTemperature = 1000.0;    // K
inline constexpr double kHighestColourTemperature = 100000.0; // K

struct ColourTemperature
{
    enum class Range {
        Within, // from kLowestColourTemperature to kHighestColourTemperature, to the kelvin
        Below,  // the nearest Planckian radiator is colder than 1000 K
        Above,  // hotter than 100000 K, or no radiator is nearer than the hottest
    };
    Range Where = Range::Within;
    // Within the range only; 0 outside it.
    double Kelvin = 0.0;
    double Duv = 0.0;

    bool Known() const { return Where == Range::Within; }

    friend bool operator==(const ColourTemperature &, const ColourTemperature &) = default;
};

// Ohno's method (Ohno 2014, "Practical use and calculation of CCT and Duv", LEUKOS 10:1): the
// nearest entry of a Planckian table at 1 % steps of temperature, then finer tables about it
// (a cascade, each from the table's locus interpolated between its entries, which holds the
// locus's slope at every entry) until the step is below 0.01 %, then the triangular solution
// on the last three entries near the locus (|Duv| < 0.002) and the parabolic one further. A
// few thousand operations, no allocation; the table is computed when the program is built
// ("calc/PlanckianLocus.h").
ColourTemperature ColourTemperatureOf(ChromaticityXY white);

// CIE 1960 u, v of x, y: u = 4x / (-2x + 12y + 3), v = 6y / (-2x + 12y + 3).
ChromaticityXY Uv1960Of(ChromaticityXY xy);

// The CCT of the white that lasers lit together at powers (any scale) mix as the CIE 1931 2°
// observer sees it: the white point itself where the powers were balanced under that observer
// (balancedUnder), else the chromaticity of their summed light, from one watt of each under
// it. None for no light at all.
std::optional<ColourTemperature> ColourTemperatureOfMix(ObserverId balancedUnder,
                                                        ChromaticityXY white,
                                                        std::span<const Tristimulus> perWatt1931,
                                                        std::span<const double> powers);

} // namespace pelmora
