#include "FormatResult.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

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

QChar Digit(const Decimal &decimal, int index)
{
    const int digit =
        index >= 0 && index < decimal.Count ? decimal.Digits[static_cast<std::size_t>(index)] : 0;
    return QChar(u'0' + digit);
}

} // namespace

QString FormatResult(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const QString zero = u'0' + QString(decimalSeparator) + QString(kDecimals, u'0');
    if (value == 0.0)
        return zero;

    Decimal decimal = Expand(std::fabs(value));
    // The digit at 10^-6 is the last one six decimals can keep.
    const int keptByDecimals = decimal.Exponent + kDecimals + 1;
    if (!RoundHalfUp(decimal, std::min(kSignificantDigits, keptByDecimals)))
        return zero;

    QString text;
    if (value < 0)
        text += u'-';

    if (decimal.Exponent >= kScientificExponent) {
        text += Digit(decimal, 0);
        if (decimal.Count > 1) {
            text += decimalSeparator;
            for (int i = 1; i < decimal.Count; ++i)
                text += Digit(decimal, i);
        }
        text += u'E' + QString::number(decimal.Exponent);
        return text;
    }

    if (decimal.Exponent < 0) {
        text += u'0';
    } else {
        for (int i = 0; i <= decimal.Exponent; ++i)
            text += Digit(decimal, i);
    }
    text += decimalSeparator;
    for (int place = 1; place <= kDecimals; ++place)
        text += Digit(decimal, decimal.Exponent + place);
    return text;
}

} // namespace pelmora
