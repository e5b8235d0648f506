/*
 * Turns Return and keypad Enter into a click of the focused button; every other key keeps
 * QPushButton's handling.
 */
#include "ui/controls/PushButton.h"

#include <QKeyEvent>

namespace pelmora {

PushButton::PushButton(QWidget *parent) : QPushButton(parent) {}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace pelmora
