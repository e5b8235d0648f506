#pragma once

#include <QLine>
#include <QWidget>

namespace pelmora {

// A box that draws one straight line and nothing else (no background, no frame) on its
// parent's surface, in the window text colour. It takes no focus and lets the mouse through.
class LineRule : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int LineWidth READ LineWidth WRITE setLineWidth)

public:
    explicit LineRule(QWidget *parent = nullptr);

    // The pen width in pixels.
    int LineWidth() const { return m_LineWidth; }
    void setLineWidth(int width);

    // Where the line goes, in the box's coordinates; follows the box's size.
    QLine Segment() const { return m_Segment; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_LineWidth = 1;
    QLine m_Segment;
};

} // namespace pelmora
