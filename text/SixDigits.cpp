#include "text/SixDigits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pelmora {

namespace {

// 10^0 to 10^22, each exactly a double.
constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The scaled value is one rounding off the exact product or quotient: at most 2^-53 of
// 10^7 (1.2e-9) away. Beyond this margin from a half, its nearest integer is the exact
// value's.
constexpr double kTieMargin = 1e-7;

// The magnitude times 10^(5 - exponent): an exact power of ten, one rounding.
double Scaled(double magnitude, int exponent)
{
    const int power = 5 - exponent;
    return power >= 0 ? magnitude * kPowersOfTen[static_cast<std::size_t>(power)]
                      : magnitude / kPowersOfTen[static_cast<std::size_t>(-power)];
}

// "00" to "99".
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Returns 0 where the direct way does not hold.
std::size_t Direct(double value, std::span<char, kFormatResultCapacity> buffer)
{
    const double magnitude = std::fabs(value);
    // From 10^-15 to below 10^26 the power of ten stays within the table.
    if (!(magnitude >= 1e-15 && magnitude < 1e26))
        return 0;
    // floor(log10(magnitude)) or one below: 2^binary <= magnitude < 2^(binary + 1), and
    // (binary * 78913) >> 18 is floor(binary * log10(2)) for every exponent a double has
    // (the shift rounds towards minus infinity). One below is put right next.
    const int binary =
        static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
    int exponent = (binary * 78913) >> 18;
    double scaled = Scaled(magnitude, exponent);
    // At 999999.5 the rounding carries into the next power of ten: too close to it to tell,
    // the exact way decides.
    if (std::fabs(scaled - 999999.5) <= kTieMargin)
        return 0;
    if (scaled > 999999.5) {
        ++exponent;
        scaled = Scaled(magnitude, exponent);
    }
    // Positive and below 10^7: the conversion is the floor.
    const auto whole = static_cast<std::uint32_t>(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= kTieMargin)
        return 0;
    const std::uint32_t digits = whole + (fraction > 0.5 ? 1U : 0U);
    // Always six digits after the steps above; a guard leaves anything else to the exact
    // way.
    if (digits < 100000 || digits > 999999)
        return 0;

    // The six digits, two at a time.
    std::array<char, 6> six{};
    for (std::size_t place = 6; place > 0; place -= 2) {
        const std::uint32_t pair = (digits / (place == 6 ? 1U : place == 4 ? 100U : 10000U)) % 100;
        six[place - 2] = kDigitPairs[2 * pair];
        six[place - 1] = kDigitPairs[2 * pair + 1];
    }
    const auto put = [](char *to, const char *from, int count) {
        std::memcpy(to, from, static_cast<std::size_t>(count));
        return to + count;
    };
    char *out = buffer.data();
    if (value < 0)
        *out++ = '-';
    if (exponent >= 0 && exponent <= 5) {
        // Fixed, 5 - exponent decimals: the point after exponent + 1 digits, none after six.
        const int integral = exponent + 1;
        out = put(out, six.data(), integral);
        if (integral < 6) {
            *out++ = '.';
            out = put(out, six.data() + integral, 6 - integral);
        }
    } else if (exponent >= -4 && exponent < 0) {
        out = put(out, "0.000", 1 - exponent); // "0." and -1 - exponent zeros
        out = put(out, six.data(), 6);
    } else {
        *out++ = six[0];
        *out++ = '.';
        out = put(out, six.data() + 1, 5);
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        // Below 100 here.
        const auto shown = static_cast<std::size_t>(exponent < 0 ? -exponent : exponent);
        out = put(out, kDigitPairs.data() + 2 * shown, 2);
    }
    return static_cast<std::size_t>(out - buffer.data());
}

} // namespace

std::size_t SixDigitsThroughToChars(double value, std::span<char, kFormatResultCapacity> buffer)
{
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, 6);
    std::size_t length = static_cast<std::size_t>(end - buffer.data());
    const std::string_view text(buffer.data(), length);
    const std::size_t exponent = std::min(text.find('e'), length);
    int digits = 0;
    bool leading = true, point = false;
    for (std::size_t i = 0; i < exponent; ++i) {
        const char c = text[i];
        if (c == '.')
            point = true;
        else if (c >= '1' && c <= '9')
            leading = false;
        if (c >= '0' && c <= '9' && !leading)
            ++digits;
    }
    if (leading || digits >= 6 || !std::isfinite(value))
        return length; // zero, or already six
    std::array<char, kFormatResultCapacity> tail{};
    const std::size_t tailLength = length - exponent;
    std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(exponent),
              buffer.begin() + static_cast<std::ptrdiff_t>(length), tail.begin());
    length = exponent;
    if (!point)
        buffer[length++] = '.';
    for (; digits < 6; ++digits)
        buffer[length++] = '0';
    std::copy(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(tailLength),
              buffer.begin() + static_cast<std::ptrdiff_t>(length));
    return length + tailLength;
}

std::size_t SixDigits(double value, std::span<char, kFormatResultCapacity> buffer)
{
    if (const std::size_t length = Direct(value, buffer))
        return length;
    return SixDigitsThroughToChars(value, buffer);
}

} // namespace pelmora
