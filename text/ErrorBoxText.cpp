#include "text/ErrorBoxText.h"

namespace pelmora {

QString ErrorBoxText(const QString &message)
{
    // Comparing the last UTF-16 unit is enough: a character beyond the BMP ends in a low
    // surrogate, which lies above U+002E like the character itself.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

} // namespace pelmora
