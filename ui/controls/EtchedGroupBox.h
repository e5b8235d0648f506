#pragma once

#include <QGroupBox>

namespace pelmora {

// A group box whose frame is an etched line, a shadow line with a light line beside it, drawn
// directly rather than from the style's frame image, which loads on first paint. Holds no title.
class EtchedGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit EtchedGroupBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pelmora
