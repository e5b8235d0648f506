#pragma once

#include "calc/CalculatorState.h"
#include "calc/Observers.h"

#include <array>
#include <string_view>

namespace pelmora {

// The white points pelmora-calc names besides the window's five (WhitePointPresets): the
// window's list stays as it is. D50 and DCI as their standards give them to four and three
// decimals; E, the equal-energy white, at exactly one third each. D50 alone is a daylight.
inline constexpr std::array<WhitePointPreset, 3> CommandLineWhitePointPresets = {{
    {"D50", 0.3457, 0.3585, true},
    {"DCI", 0.314, 0.351, false},
    {"E", 1.0 / 3.0, 1.0 / 3.0, false},
}};

// The spectrum a preset names: a daylight for D50 to D93, the equal-energy spectrum for E,
// none for DCI, which is a chromaticity only.
constexpr WhiteSpectrum WhiteSpectrumOf(const WhitePointPreset &preset)
{
    if (preset.Daylight)
        return WhiteSpectrum::Daylight;
    if (std::string_view(preset.Name) == "E")
        return WhiteSpectrum::EqualEnergy;
    return WhiteSpectrum::Chromaticity;
}

} // namespace pelmora
