// Any text, as UTF-8 (full-width digits, combining and right-to-left marks, control
// characters, runs of separators, digits beyond a long double's range), read as a wavelength
// field reads it, in extended precision: the value is finite, and shown in the field's
// format and read again it gives the value rounded as the display rounds it.
#include "text/NumericText.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntry.h"

#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the regional convention: full stop or comma as decimal separator.
    const bool comma = data[0] & 1;
    const QChar decimal = comma ? u',' : u'.';
    const QChar thousands = comma ? u'.' : u',';
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1),
                                           static_cast<qsizetype>(size - 1));

    const long double value = pelmora::NumericText::Read(text, decimal);
    FUZZ_CHECK(std::isfinite(value), text);

    const QString shown = pelmora::NumericText::Format(value, thousands);
    const long double again = pelmora::NumericText::Read(shown, decimal);
    FUZZ_CHECK(again == std::round(value), text + u" -> "_s + shown);
    return 0;
}
