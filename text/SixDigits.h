#pragma once

#include "text/FormatResult.h"

#include <cstddef>
#include <span>

namespace pelmora {

// Six significant digits with their trailing zeros, "." as the separator: 0.313 as 0.313000,
// 1000 as 1000.00, 123456 as 123456, 5.66968e-05, 1.00000e+06; zero as "0", infinities and
// NaN as std::to_chars writes them. The very characters of std::to_chars's general form
// with six digits, its trailing zeros put back. Most values take a direct way: the six
// digits read from the value scaled by an exact power of ten; those within a hair of a tie
// at the sixth digit, and magnitudes far from 1, go through std::to_chars. Returns the
// length, without a terminating zero.
std::size_t SixDigits(double value, std::span<char, kFormatResultCapacity> buffer);

// The same characters through std::to_chars alone, the way every value once took.
std::size_t SixDigitsThroughToChars(double value, std::span<char, kFormatResultCapacity> buffer);

} // namespace pelmora
