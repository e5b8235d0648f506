#pragma once

#include <QString>

namespace pelmora {

// The text of the error box for an error's message: a full stop is appended when the
// message ends in a character whose code lies above that of "." (U+002E). Every character
// outside ASCII lies above it, so a message ending in Chinese text gets one too, while one
// ending in ".", "!", ")", "-" or a blank is shown as it is. An empty message stays empty.
QString ErrorBoxText(const QString &message);

} // namespace pelmora
