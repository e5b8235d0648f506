#pragma once

#include <array>
#include <cstdint>

namespace pelmora {

// Whole nanometres from First to Last, both included.
struct WavelengthRange
{
    std::int32_t First = 0;
    std::int32_t Last = 0;

    // Wide enough for any whole number read from text before it is narrowed.
    constexpr bool Contains(std::int64_t wavelength) const
    {
        return wavelength >= First && wavelength <= Last;
    }
};

// The wavelengths each primary accepts (red, green, blue): the window's fields refuse
// anything else, and pelmora-calc checks its arguments against the same ranges.
inline constexpr std::array<WavelengthRange, 3> kAcceptedWavelengths = {{
    {581, 829},
    {501, 579},
    {381, 499},
}};

} // namespace pelmora
