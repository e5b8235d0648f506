/*
 * Writes a number in one of the NumberStyle forms into a fixed buffer with "." as separator, then
 * replaces the "." with the regional separator unless that is "." already; the QString form turns
 * its QChar into UTF-8, runs the buffer form and decodes the bytes.
 */
#include "text/NumberStyle.h"

#include "text/SixDigits.h"

#include <array>
#include <charconv>

namespace pelmora {

namespace {

constexpr std::string_view kZero = "0.000000";

std::size_t SixSignificant(double value, std::span<char, kFormatResultCapacity> buffer)
{
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, 6);
    return static_cast<std::size_t>(end - buffer.data());
}

} // namespace

std::size_t FormatNumber(double value, NumberStyle style,
                         std::span<char, kFormatResultCapacity> buffer,
                         std::string_view decimalSeparator)
{
    // With the default separator the window's text needs no second pass, so it returns at once.
    if (style == NumberStyle::Window && decimalSeparator == ".")
        return pelmora::FormatResult(value, buffer);
    std::size_t length = 0;
    if (style == NumberStyle::Significant) {
        length = SixSignificant(value, buffer);
    } else if (style == NumberStyle::SixDigits) {
        length = SixDigits(value, buffer);
    } else if (style == NumberStyle::Shortest) {
        // Without a precision std::to_chars writes the shortest digits that read back as the same
        // double.
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        length = static_cast<std::size_t>(result.ptr - buffer.data());
    } else {
        length = pelmora::FormatResult(value, buffer);
        // Only an exact "0.000000" from a non-zero value is rewritten with six significant digits:
        // 1e-9 becomes "1e-09".
        if (style == NumberStyle::NeverZero && value != 0.0 &&
            std::string_view(buffer.data(), length) == kZero)
            length = SixSignificant(value, buffer);
    }
    // The machine formats' numbers are written as they are.
    return decimalSeparator == "." ? length
                                   : pelmora::PutDecimalSeparator(buffer, length, decimalSeparator);
}

QString FormatNumber(double value, NumberStyle style, QChar decimalSeparator)
{
    std::array<char, kFormatResultCapacity> buffer;
    // One QChar encodes to at most three UTF-8 bytes, within kMostSeparatorBytes.
    const QByteArray separator = QString(decimalSeparator).toUtf8();
    const std::size_t length = FormatNumber(
        value, style, buffer,
        std::string_view(separator.constData(), static_cast<std::size_t>(separator.size())));
    return QString::fromUtf8(buffer.data(), static_cast<qsizetype>(length));
}

} // namespace pelmora
