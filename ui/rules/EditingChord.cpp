/*
 * Treats exactly Ctrl or Ctrl+Shift as a command, unless the text begins with a format character.
 */
#include "ui/rules/EditingChord.h"

#include <QChar>

namespace pelmora {

bool IsEditingChord(Qt::KeyboardModifiers modifiers, QStringView text)
{
    if (!text.isEmpty() && text.front().category() == QChar::Other_Format)
        return false;
    return modifiers == Qt::ControlModifier ||
           modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace pelmora
