#pragma once

#include <QString>
#include <QStringList>

namespace pelmora {

// The installed font family that the window's font family stands for: the first of the
// Chinese fonts the program is packaged with (WenQuanYi Micro Hei, else Noto Sans CJK SC) that
// is among installedFamilies, or an empty text when neither is.
QString ChineseFontFamily(const QStringList &installedFamilies);

} // namespace pelmora
