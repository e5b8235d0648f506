#include "Application.h"
#include "Unit1.h"

int main(int argc, char *argv[])
{
    try {
        Application application(argc, argv);
        return application.Run([] { return std::make_unique<TForm1>(); });
    } catch (...) {
        // Without an application object there is nothing to show the error with.
    }
    return 0;
}
