/*
 * Centres the frame-grown size: a 1000-wide area at x 0 with a 400-wide frame gives x 300.
 */
#include "ui/rules/ScreenCentre.h"

namespace pelmora {

QPoint CentredFramePosition(const QRect &available, QSize clientSize, const QMargins &frame)
{
    const QSize outer = clientSize.grownBy(frame);
    return {available.x() + (available.width() - outer.width()) / 2,
            available.y() + (available.height() - outer.height()) / 2};
}

} // namespace pelmora
