// Any 64-bit pattern as a double, widened to the field's extended precision, through the
// wavelength field's display format: a finite value shows as a whole number in groups of
// three digits, in parentheses when it is negative, and reads back as the value rounded half
// away from zero.
#include "text/NumericText.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntry.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < sizeof(double))
        return 0;
    double bits;
    std::memcpy(&bits, data, sizeof bits);
    const long double value = bits;
    const QString shown = pelmora::NumericText::Format(value, u',');

    if (!std::isfinite(value)) {
        FUZZ_CHECK(shown == u"NAN" || shown == u"INF" || shown == u"-INF", shown);
        return 0;
    }
    static const QRegularExpression plain(u"^[1-9][0-9]{0,2}(,[0-9]{3})*$|^0$"_s);
    const long double rounded = std::round(value);
    const bool negative = rounded < 0;
    FUZZ_CHECK(shown.startsWith(u'(') == negative, shown);
    FUZZ_CHECK(shown.endsWith(u')') == negative, shown);
    const QString digits = negative ? shown.mid(1, shown.size() - 2) : shown;
    FUZZ_CHECK(plain.match(digits).hasMatch(), shown);
    FUZZ_CHECK(pelmora::NumericText::Read(shown, u'.') == rounded, shown);
    return 0;
}
