#pragma once

#include <QChar>
#include <QString>

#include <cstddef>
#include <span>
#include <string_view>

namespace pelmora {

// The text of every computed value on screen: fixed point with six decimals after
// decimalSeparator, at most 12 significant digits, from 10^12 on scientific ("1.5E13").
// Infinities and NaN give "INF", "-INF" and "NAN"; a zero never carries a sign.
QString FormatResult(double value, QChar decimalSeparator);

// The most bytes a decimal separator takes: one character in UTF-8.
inline constexpr std::size_t kMostSeparatorBytes = 4;

// Room for the longest text: a sign, 12 digits, the separator, 6 decimals, or a
// scientific form with a three-digit exponent.
inline constexpr std::size_t kFormatResultCapacity = 32;

// The same text in UTF-8 with decimalSeparator (one character, at most kMostSeparatorBytes
// bytes of UTF-8), written to buffer without a terminating zero, for output in bulk; returns
// its length. The QString form above wraps this one.
std::size_t FormatResult(double value, std::span<char, kFormatResultCapacity> buffer,
                         std::string_view decimalSeparator = ".");

// A number's text of length characters in buffer with its "." (if any) turned into
// decimalSeparator (UTF-8, at most kMostSeparatorBytes bytes); returns the new length. Every
// number that is written with the regional separator goes through this.
std::size_t PutDecimalSeparator(std::span<char, kFormatResultCapacity> buffer, std::size_t length,
                                std::string_view decimalSeparator);

} // namespace pelmora
