#pragma once

#include <QPoint>
#include <Qt>

class QEvent;
class QObject;
class QWidget;

namespace pelmora {

// Makes a focus move away from a NumericEdit refusable. Qt moves the focus first and tells
// the widgets afterwards, so the field's exit processing is run here, before Qt acts: from
// the window's focusNextPrevChild() for Tab and Shift+Tab, and from QApplication::notify()
// for the mouse presses and wheel turns that would give another control the focus. When the
// field refuses, the move is abandoned: the other control is never entered, a button never
// sees the press (so it does not click) and a list does not open.
class FocusGuard
{
public:
    FocusGuard() = default;
    Q_DISABLE_COPY_MOVE(FocusGuard)

    // For the window's focusNextPrevChild(next) override, before the base class: true when
    // the focused field refused to be left, and the override then returns true. Does nothing
    // when Qt itself moves the focus off a hidden or disabled field.
    static bool RefusesTabMove(QWidget *window);

    // For a QApplication::notify() override, before QApplication::notify(): true when the
    // event must be dropped (a press, double-click or wheel turn that the focused field
    // refused to be left for, and the rest of that press up to its release).
    bool DropsEvent(QObject *receiver, QEvent *event);

    // The widget that a press (ClickFocus) or wheel turn (WheelFocus) at pos on receiver
    // gives the focus to, by Qt's own walk up the parents within the window, focus proxies
    // resolved; nullptr when the focus stays where it is.
    static QWidget *WidgetTakingFocus(QWidget *receiver, QPoint pos, Qt::FocusPolicy policy);

private:
    bool m_DroppingPress = false;
};

} // namespace pelmora
