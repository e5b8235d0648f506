/*
 * Scans items from the front and returns the first case-insensitive prefix match, so the earliest
 * duplicate wins.
 */
#include "ui/rules/ItemLookup.h"

namespace pelmora {

qsizetype FindItemStartingWith(const QStringList &items, const QString &text)
{
    if (text.isEmpty())
        return -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace pelmora
