#include "ui/Unit1.h"
#include "ui/shell/Application.h"
#include "ui/shell/FontconfigPreload.h"

int main(int argc, char *argv[])
{
    // The program reads no argument; Qt is given only the program's name.
    try {
        // First, so that fontconfig loads while the application connects to the display.
        pelmora::FontconfigPreload fontconfig;
        pelmora::Application application(argc > 0 ? argv[0] : nullptr, &fontconfig);
        return application.Run([] { return std::make_unique<TForm1>(); });
    } catch (...) {
        // Without an application object there is nothing to show the error with.
    }
    return 0;
}
