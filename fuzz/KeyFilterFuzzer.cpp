// Keys typed through the wavelength field's filter, starting from a text that holds no
// sign: whatever the filter lets in, the text never holds two signs, and nothing ever
// stands in front of its sign. Each step of the input is a caret position, a selection
// length and a key; admitted keys edit the text as the field does (a character replaces
// the selection, Backspace deletes it or the character before the caret).
#include "text/NumericText.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntry.h"

#include <cstdint>

namespace {

bool SignIsFirstAndAlone(const QString &text)
{
    const qsizetype signs = text.count(u'+') + text.count(u'-');
    if (signs == 0)
        return true;
    return signs == 1 && (text.front() == u'+' || text.front() == u'-');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The starting text: digits only, taken from the first bytes.
    std::size_t at = 0;
    QString text;
    const std::size_t startLength = size > 0 ? data[at++] % 8 : 0;
    for (std::size_t i = 0; i < startLength && at < size; ++i)
        text += QChar(u'0' + data[at++] % 10);

    static constexpr char32_t kKeys[] = {
        U'0',           U'5', U'9', U'+',     U'-', U'.', U',', U'(', U' ', U'a', 8 /* Backspace */,
        13 /* Enter */, 9,    27,   U'\uFF15' /* full-width 5 */};
    while (at + 3 <= size) {
        const qsizetype start = data[at] % (text.size() + 1);
        const qsizetype length = data[at + 1] % (text.size() - start + 1);
        const char32_t key = kKeys[data[at + 2] % std::size(kKeys)];
        at += 3;
        if (!pelmora::NumericText::IsAdmitted(text, start, length, key))
            continue;
        if (key == 8) {
            if (length > 0)
                text.remove(start, length);
            else if (start > 0)
                text.remove(start - 1, 1);
        } else if (key >= 32) {
            text.replace(start, length, QString::fromUcs4(&key, 1));
        }
        FUZZ_CHECK(SignIsFirstAndAlone(text), text);
    }
    return 0;
}
