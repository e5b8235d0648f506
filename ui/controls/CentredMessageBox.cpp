#include "ui/controls/CentredMessageBox.h"

#include "ui/rules/ScreenCentre.h"

#include <QApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace pelmora {

namespace {

// The frame of a window the window manager has already framed, as the best guess for a new
// one; none when no window is framed (or there is no window manager).
QMargins EstimatedFrame()
{
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        const QWindow *window = widget->windowHandle();
        if (widget->isVisible() && window && !window->frameMargins().isNull())
            return window->frameMargins();
    }
    return {};
}

} // namespace

CentredMessageBox::CentredMessageBox(Icon icon, const QString &title, const QString &text,
                                     StandardButtons buttons)
    : QMessageBox(icon, title, text, buttons)
{
}

void CentredMessageBox::showEvent(QShowEvent *event)
{
    // The box has its final size once QMessageBox has handled the event.
    QMessageBox::showEvent(event);
    if (event->spontaneous())
        return;
    Centre(EstimatedFrame());
    if (QWindow *window = windowHandle()) {
        m_AwaitingFrame = true;
        window->installEventFilter(this);
    }
}

bool CentredMessageBox::eventFilter(QObject *watched, QEvent *event)
{
    // Once the box is on the screen, a window manager has framed it.
    if (event->type() == QEvent::Expose && m_AwaitingFrame && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        m_AwaitingFrame = false;
        if (const QMargins frame = windowHandle()->frameMargins(); !frame.isNull())
            Centre(frame);
    }
    return QMessageBox::eventFilter(watched, event);
}

void CentredMessageBox::Centre(const QMargins &frame)
{
    const QWidget *active = QApplication::activeWindow();
    const QScreen *screen =
        active && active != this ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint client =
        pelmora::CentredFramePosition(screen->availableGeometry(), size(), frame) +
        QPoint(frame.left(), frame.top());
    // move() places the client area by the frame Qt knows of, none before the window manager
    // has framed the box.
    const QPoint knownFrame = geometry().topLeft() - pos();
    if (geometry().topLeft() != client)
        move(client - knownFrame);
}

} // namespace pelmora
