/*
 * Shows the error box and then restores activation and focus. ReportCurrentException rethrows the
 * exception being handled to read its message, then hands that message to ShowErrorReport.
 */
#include "ui/shell/ErrorReport.h"

#include "calc/FloatErrors.h"
#include "text/ErrorBoxText.h"
#include "ui/controls/CentredMessageBox.h"

#include <QApplication>
#include <QPointer>

#include <cfenv>
#include <exception>

namespace pelmora {

void ShowErrorReport(const QString &message)
{
    std::feclearexcept(FE_ALL_EXCEPT);

    // Guarded pointers: a widget deleted while the box is open reads as null and is skipped.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const QPointer<QWidget> active = QApplication::activeWindow();

    CentredMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                          pelmora::ErrorBoxText(message), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();

    if (active)
        active->activateWindow();
    if (focused && QApplication::focusWidget() != focused)
        focused->setFocus(Qt::ActiveWindowFocusReason);
}

void ReportCurrentException()
{
    QString message;
    try {
        // Rethrowing needs an exception in flight; called outside a catch block, this would call
        // std::terminate.
        throw;
    } catch (const pelmora::Exception &error) {
        message = QString::fromStdString(error.Message());
    } catch (const std::exception &error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
    }
    ShowErrorReport(message);
}

} // namespace pelmora
