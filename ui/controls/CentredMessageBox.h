#pragma once

#include <QMessageBox>

namespace pelmora {

// A message box whose outer frame, title bar included, is centred on the screen. Before the
// window manager has framed the box, the frame of a window already framed is the estimate;
// once the box is framed and on the screen, its place is corrected by its own frame, once.
class CentredMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    CentredMessageBox(Icon icon, const QString &title, const QString &text,
                      StandardButtons buttons);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Centre(const QMargins &frame);

    // Shown, and not yet placed by its real frame.
    bool m_AwaitingFrame = false;
};

} // namespace pelmora
