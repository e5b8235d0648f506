#pragma once

#include <QStringView>
#include <Qt>

namespace pelmora {

// Whether a key with this text and these modifiers is an editing command (select all, copy,
// paste, undo) rather than typing. As in Qt's own line edit, only Ctrl and Ctrl+Shift alone
// make a command: with Alt, AltGr or Super the key's text is typed, as it is without any
// modifier, and so is a formatting mark (such as a right-to-left mark), which some layouts
// type with Ctrl+Shift.
bool IsEditingChord(Qt::KeyboardModifiers modifiers, QStringView text);

} // namespace pelmora
