#pragma once

#include <QPushButton>

namespace pelmora {

// A push button that Enter and keypad Enter press while it has the focus, as Space does.
// It is never a default button: Enter in another control presses nothing.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PushButton(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace pelmora
