#pragma once

#include <QChar>
#include <QString>

#include <cstddef>
#include <span>

namespace pelmora {

// The text of every computed value on screen: fixed point with six decimals after
// decimalSeparator, at most 12 significant digits, from 10^12 on scientific ("1.5E13").
// Infinities and NaN give "INF", "-INF" and "NAN"; a zero never carries a sign.
QString FormatResult(double value, QChar decimalSeparator);

// Room for the longest text: a sign, 12 digits, the separator, 6 decimals, or a
// scientific form with a three-digit exponent.
inline constexpr std::size_t kFormatResultCapacity = 32;

// The same text in ASCII with "." as separator, written to buffer without a terminating
// zero, for output in bulk; returns its length. The QString form above wraps this one.
std::size_t FormatResult(double value, std::span<char, kFormatResultCapacity> buffer);

} // namespace pelmora
