#include "FontconfigPreload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontconfigPreload::FontconfigPreload()
{
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread: the load stays Qt's, on the main thread.
    }
}

FontconfigPreload::~FontconfigPreload()
{
    Wait();
}

void FontconfigPreload::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
