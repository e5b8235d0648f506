#include "LineRule.h"

#include "LineRuleGeometry.h"

#include <QPainter>
#include <QResizeEvent>

LineRule::LineRule(QWidget *parent) : QWidget(parent), m_segment(pelmora::LineRuleSegment(size()))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void LineRule::setLineWidth(int width)
{
    m_lineWidth = width;
    update();
}

void LineRule::resizeEvent(QResizeEvent *event)
{
    m_segment = pelmora::LineRuleSegment(event->size());
    QWidget::resizeEvent(event);
}

void LineRule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(
        QPen(palette().color(QPalette::WindowText), m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(m_segment);
}
