#include "ui/shell/FontconfigPreload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace pelmora {

FontconfigPreload::FontconfigPreload()
{
    try {
        m_Thread = std::thread([] { FcInit(); });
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
    if (m_Thread.joinable())
        m_Thread.join();
}

} // namespace pelmora
