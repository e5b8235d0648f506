#pragma once

#include <QGroupBox>

namespace pelmora {

// A group box whose frame is an etched line, a shadow line with a light line beside it,
// drawn directly: the style's own frame is a PNG image that it loads and scales on first
// paint, which costs the window several milliseconds of its start. Holds no title.
class EtchedGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit EtchedGroupBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pelmora
