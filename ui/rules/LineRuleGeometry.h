#pragma once

#include <QLine>
#include <QSize>

namespace pelmora {

// The one line a line rule draws, in its own coordinates: from 10 pixels in from the
// top-left corner to 10 pixels in from the bottom-right corner. A box 20 pixels high
// thus gives a horizontal line 10 pixels below its top, inset 10 pixels at both ends.
QLine LineRuleSegment(QSize box);

} // namespace pelmora
