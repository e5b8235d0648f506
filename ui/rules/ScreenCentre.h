#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace pelmora {

// The top-left corner of a window's outer frame (the client area of clientSize with the
// window manager's frame around it) that centres the frame on the available area.
QPoint CentredFramePosition(const QRect &available, QSize clientSize, const QMargins &frame);

} // namespace pelmora
