#pragma once

#include <QString>

namespace pelmora {

// The application's title, taken from the executable's file name: the directory is dropped,
// the name is cut before its first full stop, and every character after the first is put
// in lower case ("/opt/SHADE.V2.EXE" gives "Shade").
QString ApplicationTitle(const QString &executablePath);

} // namespace pelmora
