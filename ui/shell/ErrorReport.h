#pragma once

class QString;

namespace pelmora {

// The application's error box: the message (with the full-stop rule), the application
// title as caption, the error icon and one OK button, modal for the whole application.
// The floating-point status is cleared first; afterwards the window that was active is
// active again and the focus is back where it was.
void ShowErrorReport(const QString &message);

// Called from a catch block: shows the error being handled in the error box. An error of
// the calculation or of the standard library shows its message; anything else an empty box.
void ReportCurrentException();

} // namespace pelmora
