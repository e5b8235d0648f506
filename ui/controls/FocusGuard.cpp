#include "ui/controls/FocusGuard.h"

#include "ui/controls/NumericEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace pelmora {

namespace {

QWidget *DeepestFocusProxy(QWidget *widget)
{
    while (QWidget *proxy = widget->focusProxy())
        widget = proxy;
    return widget;
}

// Qt's test for a widget taking the focus by the mouse: its own policy and that of its
// deepest focus proxy must both include the one asked for.
bool TakesFocus(QWidget *widget, Qt::FocusPolicy policy)
{
    const auto includes = [policy](const QWidget *w) {
        return (w->focusPolicy() & policy) == policy;
    };
    QWidget *proxy = DeepestFocusProxy(widget);
    return includes(widget) && (proxy == widget || includes(proxy));
}

// The field that is focused in the receiver's window and would be left for the widget that
// the event at pos gives the focus to; nullptr when the event moves no focus off a field.
NumericEdit *FieldToLeave(QWidget *receiver, QPoint pos, Qt::FocusPolicy policy)
{
    auto *field = qobject_cast<NumericEdit *>(receiver->window()->focusWidget());
    if (!field || !field->isVisible() || !field->isEnabled())
        return nullptr;
    QWidget *target = FocusGuard::WidgetTakingFocus(receiver, pos, policy);
    return target && target != field ? field : nullptr;
}

} // namespace

bool FocusGuard::RefusesTabMove(QWidget *window)
{
    auto *field = qobject_cast<NumericEdit *>(window->focusWidget());
    // Hiding or disabling the focused field moves the focus on through here as well; such a
    // field cannot keep the focus, so it is not asked.
    if (!field || !field->isVisible() || !field->isEnabled())
        return false;
    return !field->LeaveFocus();
}

bool FocusGuard::DropsEvent(QObject *receiver, QEvent *event)
{
    if (!receiver->isWidgetType() || !event->spontaneous())
        return false;
    auto *widget = static_cast<QWidget *>(receiver);

    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // The second press of a double-click whose first press was dropped.
        if (m_DroppingPress)
            return true;
        [[fallthrough]];
    case QEvent::MouseButtonPress: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        m_DroppingPress = false;
        NumericEdit *field = FieldToLeave(widget, pos, Qt::ClickFocus);
        m_DroppingPress = field && !field->LeaveFocus();
        return m_DroppingPress;
    }
    case QEvent::MouseMove:
        return m_DroppingPress && static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
    case QEvent::MouseButtonRelease:
        if (!m_DroppingPress)
            return false;
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            m_DroppingPress = false;
        return true;
    case QEvent::ContextMenu:
        return m_DroppingPress &&
               static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
    case QEvent::Wheel: {
        // Qt drops a wheel turn outside an open popup by itself.
        const QWidget *popup = QApplication::activePopupWidget();
        if (popup && widget->window() != popup)
            return false;
        const QPoint pos = static_cast<QWheelEvent *>(event)->position().toPoint();
        NumericEdit *field = FieldToLeave(widget, pos, Qt::WheelFocus);
        return field && !field->LeaveFocus();
    }
    default:
        return false;
    }
}

QWidget *FocusGuard::WidgetTakingFocus(QWidget *receiver, QPoint pos, Qt::FocusPolicy policy)
{
    for (QWidget *widget = receiver; widget; widget = widget->parentWidget()) {
        if (widget->isEnabled() && widget->rect().contains(pos) && TakesFocus(widget, policy))
            return DeepestFocusProxy(widget);
        if (widget->isWindow())
            return nullptr;
        // A press on a child of the focused widget leaves the focus where it is.
        const QWidget *proxy = widget->focusProxy() ? widget->focusProxy() : widget;
        if (proxy->hasFocus())
            return nullptr;
        pos += widget->pos();
    }
    return nullptr;
}

} // namespace pelmora
