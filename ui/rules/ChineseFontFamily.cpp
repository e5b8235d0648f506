#include "ui/rules/ChineseFontFamily.h"

#include <array>

using namespace Qt::StringLiterals;

namespace pelmora {

QString ChineseFontFamily(const QStringList &installedFamilies)
{
    // Each holds every glyph of the window's texts, Latin and Han.
    static const std::array candidates = {u"WenQuanYi Micro Hei"_s, u"Noto Sans CJK SC"_s};
    for (const QString &family : candidates) {
        if (installedFamilies.contains(family))
            return family;
    }
    return {};
}

} // namespace pelmora
