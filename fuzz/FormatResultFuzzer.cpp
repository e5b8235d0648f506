// Any 64-bit pattern as a double (NaN, infinities, denormals, both zeros) through
// FormatResult: the text is INF, -INF or NAN, the scientific form from 10^12 on, or fixed
// point with exactly six decimals, and it stands for the value up to the rounding to
// 12 significant digits or 6 decimals.
#include "text/FormatResult.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntry.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

double ParseBack(QString text, QChar separator)
{
    text.replace(separator, u'.');
    return std::strtod(text.toLatin1().constData(), nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < sizeof(double))
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const QChar separator = size > sizeof(double) && (data[sizeof(double)] & 1) ? u',' : u'.';
    const QString text = pelmora::FormatResult(value, separator);

    if (std::isnan(value)) {
        FUZZ_CHECK(text == u"NAN", text);
        return 0;
    }
    if (std::isinf(value)) {
        FUZZ_CHECK(text == (value > 0 ? u"INF" : u"-INF"), text);
        return 0;
    }

    static const QRegularExpression fixedDot(u"^-?(0|[1-9][0-9]{0,11})\\.[0-9]{6}$"_s);
    static const QRegularExpression fixedComma(u"^-?(0|[1-9][0-9]{0,11}),[0-9]{6}$"_s);
    static const QRegularExpression scientificDot(u"^-?[1-9](\\.[0-9]{0,10}[1-9])?E[1-9][0-9]*$"_s);
    static const QRegularExpression scientificComma(u"^-?[1-9](,[0-9]{0,10}[1-9])?E[1-9][0-9]*$"_s);
    const bool comma = separator == u',';
    const bool fixed = (comma ? fixedComma : fixedDot).match(text).hasMatch();
    const bool scientific = (comma ? scientificComma : scientificDot).match(text).hasMatch();
    FUZZ_CHECK(fixed || scientific, text);

    if (fixed) {
        // At most 12 significant digits: count them from the first non-zero digit.
        QString digits = text;
        digits.remove(u'-').remove(separator);
        while (digits.startsWith(u'0'))
            digits.remove(0, 1);
        FUZZ_CHECK(digits.size() <= 12 || digits.mid(12).count(u'0') == digits.size() - 12, text);
        // A zero carries no sign.
        FUZZ_CHECK(!(text.startsWith(u'-') && digits.isEmpty()), text);
    }

    const double back = ParseBack(text, separator);
    const double magnitude = std::fabs(value);
    const double tolerance = (fixed ? 5.0000001e-7 : 0.0) + 5.0000001e-12 * magnitude;
    FUZZ_CHECK(std::fabs(back - value) <= tolerance, text);
    // A negative sign only on a value that is negative and does not round to zero.
    if (text.startsWith(u'-'))
        FUZZ_CHECK(value < 0, text);
    return 0;
}
