// Any 64-bit pattern as a double (NaN, infinities, denormals, both zeros) through the
// six-significant-digit figures of pelmora-calc's rows: the direct way writes exactly what
// std::to_chars's general form with six digits writes, its trailing zeros put back, and
// that is fixed with 5 - X decimals for a decimal exponent X from -4 to 5, scientific with
// five otherwise.
#include "text/SixDigits.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntry.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::string Written(std::size_t (*format)(double, std::span<char, pelmora::kFormatResultCapacity>),
                    double value)
{
    std::array<char, pelmora::kFormatResultCapacity> buffer{};
    return std::string(buffer.data(), format(value, buffer));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < sizeof(double))
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::string direct = Written(pelmora::SixDigits, value);
    const std::string plain = Written(pelmora::SixDigitsThroughToChars, value);
    FUZZ_CHECK(direct == plain, QString::fromStdString(direct + " against " + plain));
    if (value == 0.0 || !std::isfinite(value))
        return 0;

    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 5).ptr;
    const std::string scientific(buffer, end);
    const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
    std::string expected = scientific;
    if (exponent >= -4 && exponent <= 5) {
        const auto fixedEnd = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::fixed, 5 - exponent)
                                  .ptr;
        expected.assign(buffer, fixedEnd);
    }
    FUZZ_CHECK(direct == expected, QString::fromStdString(direct + " against " + expected));
    return 0;
}
