#pragma once

#include "ui/controls/FocusGuard.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace pelmora {

class FontconfigPreload;

// The application object: its title comes from the executable's file name, its fonts map
// "MS Sans Serif" to an installed font with Chinese glyphs, and an error that escapes an
// event handler ends in the error box while the event loop goes on.
class Application : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    // The program reads no argument, and Qt gets none but the program's name (argv[0]). A
    // fontconfig load started before the application, if given, is waited for before the
    // first font.
    explicit Application(const char *programName, FontconfigPreload *fontconfig = nullptr);

    // Creates the main window, shows it and runs the event loop until it is closed. An error
    // while the window is created or first shown goes to the error box, and no window stays.
    // Returns 0 on every path.
    int Run(const std::function<std::unique_ptr<QWidget>()> &createMainWindow);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    FocusGuard m_FocusGuard;
};

} // namespace pelmora
