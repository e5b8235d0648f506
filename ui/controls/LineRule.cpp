/*
 * Paints the segment from LineRuleSegment with a flat-capped pen of the set width in the window
 * text colour, and recomputes that segment on each resize.
 */
#include "ui/controls/LineRule.h"

#include "ui/rules/LineRuleGeometry.h"

#include <QPainter>
#include <QResizeEvent>

namespace pelmora {

LineRule::LineRule(QWidget *parent) : QWidget(parent), m_Segment(pelmora::LineRuleSegment(size()))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void LineRule::setLineWidth(int width)
{
    m_LineWidth = width;
    update();
}

void LineRule::resizeEvent(QResizeEvent *event)
{
    m_Segment = pelmora::LineRuleSegment(event->size());
    QWidget::resizeEvent(event);
}

void LineRule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(
        QPen(palette().color(QPalette::WindowText), m_LineWidth, Qt::SolidLine, Qt::FlatCap));
    // FlatCap ends the stroke exactly at the segment's end points, so the insets hold at both
    // ends.
    painter.drawLine(m_Segment);
}

} // namespace pelmora
