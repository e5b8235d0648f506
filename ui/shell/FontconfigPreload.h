#pragma once

#include <thread>

namespace pelmora {

// Loads fontconfig's configuration and font list on a thread of its own while the application
// connects to the display; Qt then finds them loaded (fontconfig installs them atomically).
class FontconfigPreload
{
public:
    // Starts the load; where no thread can be started, Qt loads fontconfig when it needs it.
    FontconfigPreload();
    ~FontconfigPreload();

    FontconfigPreload(const FontconfigPreload &) = delete;
    FontconfigPreload &operator=(const FontconfigPreload &) = delete;

    // Returns once the load has ended; later calls return at once.
    void Wait();

private:
    std::thread m_Thread;
};

} // namespace pelmora
