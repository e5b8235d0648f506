#pragma once

#include <cassert>
#include <cstdint>
#include <span>

namespace pelmora {

// Whole nanometres; every table covers the same range in 1-nm steps.
inline constexpr std::int32_t kFirstWavelength = 360;
inline constexpr std::int32_t kLastWavelength = 830;
inline constexpr std::size_t kTableLength = kLastWavelength - kFirstWavelength + 1;

// The CIE 1931 2-degree observer, held once as constant data and shared by every
// calculator: chromaticity x and y of the spectrum locus and the photopic luminous
// efficiency ybar, element lambda - 360 for the wavelength lambda.
struct SpectralTableSet
{
    std::span<const double> ChromaticityX;
    std::span<const double> ChromaticityY;
    std::span<const double> LuminousEfficiency;

    // No interpolation and no range check in release builds: callers only ever pass
    // wavelengths that the entry fields accepted, all inside the tables.
    static constexpr std::size_t Index(std::int32_t wavelength)
    {
        assert(wavelength >= kFirstWavelength && wavelength <= kLastWavelength);
        return static_cast<std::size_t>(wavelength - kFirstWavelength);
    }

    double X(std::int32_t wavelength) const { return ChromaticityX[Index(wavelength)]; }
    double Y(std::int32_t wavelength) const { return ChromaticityY[Index(wavelength)]; }
    double YBar(std::int32_t wavelength) const { return LuminousEfficiency[Index(wavelength)]; }
};

// The compiled-in tables.
SpectralTableSet Cie1931Tables();

} // namespace pelmora
