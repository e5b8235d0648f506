#pragma once

#include <QString>
#include <QStringList>

namespace pelmora {

// The index of the first item, in list order, that begins with text, letters compared
// without regard to case; -1 when none does. An empty text matches no item.
qsizetype FindItemStartingWith(const QStringList &items, const QString &text);

} // namespace pelmora
