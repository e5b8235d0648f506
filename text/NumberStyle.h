#pragma once

#include "text/FormatResult.h"

#include <QChar>
#include <QString>

#include <cstddef>
#include <span>
#include <string_view>

namespace pelmora {

// How a number is written.
enum class NumberStyle {
    // The window's digits (FormatResult): the window's own numbers, chromaticities and
    // ratios, exactly as it shows them.
    Window,
    // The window's digits, but a value that is not zero and would show as 0.000000 gets
    // six significant digits: areas, percentages, a white's coordinates.
    NeverZero,
    // Six significant digits (1.63889, 1000, 1e+12): watts and lumens.
    Significant,
    // Six significant digits, trailing zeros kept (0.313000, 5.66968e-05, 273.818): the
    // core's figures of a white.
    SixDigits,
    // The shortest digits that read back as the same double: a value as given.
    Shortest,
};

// The text of a number with decimalSeparator; returns its length in bytes.
std::size_t FormatNumber(double value, NumberStyle style,
                         std::span<char, kFormatResultCapacity> buffer,
                         std::string_view decimalSeparator = ".");
QString FormatNumber(double value, NumberStyle style, QChar decimalSeparator);

} // namespace pelmora
