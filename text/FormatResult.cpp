#include "text/FormatResult.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pelmora {

namespace {

constexpr int kExpansionDigits = 18;
constexpr int kSignificantDigits = 12;
constexpr int kDecimals = 6;
// From this power of ten on (after rounding) the text is scientific.
constexpr int kScientificExponent = 12;

// The magnitude as decimal digits d0 d1 d2 ... with value d0.d1d2... x 10^exponent.
struct Decimal
{
    std::array<char, kExpansionDigits> Digits{};
    int Count = 0;
    int Exponent = 0;
};

// The magnitude's 18 significant digits, rounded to nearest.
Decimal Expand(double magnitude)
{
    std::array<char, 40> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                            std::chars_format::scientific, kExpansionDigits - 1);
    Decimal decimal;
    const char *p = buffer.data();
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.')
            decimal.Digits[static_cast<std::size_t>(decimal.Count++)] = static_cast<char>(*p - '0');
    }
    if (p != end)
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, end, decimal.Exponent);
    return decimal;
}

// Keeps the first `kept` digits and rounds half up on the next one; a carry out of the
// first digit raises the exponent. Returns false when no significant digit remains.
bool RoundHalfUp(Decimal &decimal, int kept)
{
    if (kept < 0)
        return false;
    const bool up = kept < decimal.Count && decimal.Digits[static_cast<std::size_t>(kept)] >= 5;
    decimal.Count = kept;
    if (up) {
        int i = kept - 1;
        for (; i >= 0 && decimal.Digits[static_cast<std::size_t>(i)] == 9; --i)
            decimal.Digits[static_cast<std::size_t>(i)] = 0;
        if (i >= 0) {
            ++decimal.Digits[static_cast<std::size_t>(i)];
        } else {
            // 9...9 became 10...0: one digit, a power of ten higher.
            decimal.Digits[0] = 1;
            decimal.Count = 1;
            ++decimal.Exponent;
            return true;
        }
    }
    while (decimal.Count > 0 && decimal.Digits[static_cast<std::size_t>(decimal.Count - 1)] == 0)
        --decimal.Count;
    return decimal.Count > 0;
}

char Digit(const Decimal &decimal, int index)
{
    const int digit =
        index >= 0 && index < decimal.Count ? decimal.Digits[static_cast<std::size_t>(index)] : 0;
    return static_cast<char>('0' + digit);
}

// Below this magnitude the six decimals, not the 12 significant digits, limit the text.
constexpr double kFastBelow = 1e5;
// How close to a half unit of 10^-6 the scaled value may come before the exact way is
// taken. The scaled product is off by at most 2^-16 and the 18-digit expansion by 5e-8.
constexpr double kTieMargin = 1e-3;

// Most values need neither the expansion nor its rounding: away from a tie, rounding the
// 18-digit expansion half up at 10^-6 gives the nearest multiple of 10^-6, which the
// scaled value shows directly. Returns 0 where that does not hold.
std::size_t FastFixed(double value, std::span<char, kFormatResultCapacity> buffer)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < kFastBelow))
        return 0;
    const double scaled = magnitude * 1e6;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= kTieMargin)
        return 0;
    const auto units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    char *out = buffer.data();
    if (units != 0 && value < 0)
        *out++ = '-';
    out = std::to_chars(out, buffer.data() + buffer.size(), units / 1000000).ptr;
    *out++ = '.';
    std::uint64_t decimals = units % 1000000;
    for (int place = kDecimals - 1; place >= 0; --place) {
        out[place] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    out += kDecimals;
    return static_cast<std::size_t>(out - buffer.data());
}

// The text with "." as its separator.
std::size_t FormatWithPoint(double value, std::span<char, kFormatResultCapacity> buffer)
{
    if (const std::size_t length = FastFixed(value, buffer))
        return length;

    char *out = buffer.data();
    const auto put = [&out](std::string_view text) {
        for (const char c : text)
            *out++ = c;
    };
    if (std::isnan(value)) {
        put("NAN");
        return static_cast<std::size_t>(out - buffer.data());
    }
    if (std::isinf(value)) {
        put(value < 0 ? "-INF" : "INF");
        return static_cast<std::size_t>(out - buffer.data());
    }

    constexpr std::string_view zero = "0.000000";
    static_assert(zero.size() == 2 + kDecimals);
    if (value == 0.0) {
        put(zero);
        return zero.size();
    }

    Decimal decimal = Expand(std::fabs(value));
    // The digit at 10^-6 is the last one six decimals can keep.
    const int keptByDecimals = decimal.Exponent + kDecimals + 1;
    if (!RoundHalfUp(decimal, std::min(kSignificantDigits, keptByDecimals))) {
        put(zero);
        return zero.size();
    }

    if (value < 0)
        *out++ = '-';

    if (decimal.Exponent >= kScientificExponent) {
        *out++ = Digit(decimal, 0);
        if (decimal.Count > 1) {
            *out++ = '.';
            for (int i = 1; i < decimal.Count; ++i)
                *out++ = Digit(decimal, i);
        }
        *out++ = 'E';
        const auto [end, error] =
            std::to_chars(out, buffer.data() + buffer.size(), decimal.Exponent);
        out = end;
        return static_cast<std::size_t>(out - buffer.data());
    }

    if (decimal.Exponent < 0) {
        *out++ = '0';
    } else {
        for (int i = 0; i <= decimal.Exponent; ++i)
            *out++ = Digit(decimal, i);
    }
    *out++ = '.';
    for (int place = 1; place <= kDecimals; ++place)
        *out++ = Digit(decimal, decimal.Exponent + place);
    return static_cast<std::size_t>(out - buffer.data());
}

} // namespace

std::size_t PutDecimalSeparator(std::span<char, kFormatResultCapacity> buffer, std::size_t length,
                                std::string_view decimalSeparator)
{
    assert(!decimalSeparator.empty() && decimalSeparator.size() <= kMostSeparatorBytes);
    if (decimalSeparator == ".")
        return length;
    char *const begin = buffer.data();
    char *const point = std::find(begin, begin + length, '.');
    if (point == begin + length || length - 1 + decimalSeparator.size() > buffer.size())
        return length;
    // Everything after the point moves to make room for the separator.
    char *const after = point + 1;
    std::memmove(point + decimalSeparator.size(), after,
                 static_cast<std::size_t>(begin + length - after));
    std::memcpy(point, decimalSeparator.data(), decimalSeparator.size());
    return length - 1 + decimalSeparator.size();
}

std::size_t FormatResult(double value, std::span<char, kFormatResultCapacity> buffer,
                         std::string_view decimalSeparator)
{
    static_assert(kFormatResultCapacity >= 1 + 12 + kMostSeparatorBytes + kDecimals);
    return PutDecimalSeparator(buffer, FormatWithPoint(value, buffer), decimalSeparator);
}

QString FormatResult(double value, QChar decimalSeparator)
{
    std::array<char, kFormatResultCapacity> buffer;
    if (decimalSeparator == u'.') {
        const std::size_t length = FormatResult(value, buffer);
        return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(length));
    }
    const QByteArray separator = QString(decimalSeparator).toUtf8();
    const std::size_t length = FormatResult(
        value, buffer,
        std::string_view(separator.constData(), static_cast<std::size_t>(separator.size())));
    return QString::fromUtf8(buffer.data(), static_cast<qsizetype>(length));
}

} // namespace pelmora
