#include "ui/controls/EtchedGroupBox.h"

#include <QPainter>

namespace pelmora {

EtchedGroupBox::EtchedGroupBox(QWidget *parent) : QGroupBox(parent) {}

void EtchedGroupBox::paintEvent(QPaintEvent *)
{
    // The frame's top runs where a title's middle would be.
    const int top = fontMetrics().height() / 2 - 1;
    const QRect shadow = rect().adjusted(0, top, -2, -2);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(shadow);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(shadow.translated(1, 1));
}

} // namespace pelmora
