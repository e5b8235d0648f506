#pragma once

#include <thread>

namespace pelmora {

// Loads fontconfig's configuration and font list on a thread of its own. Loading them is the
// longest single step of the start (the configuration is some forty XML files), and nothing
// needs them before the first font: started first, the load runs on another core while the
// application connects to the display and loads its plugins. Fontconfig keeps one
// configuration per process and installs it atomically, so Qt then finds it loaded; should Qt
// ask first, it loads its own and one of the two is dropped, which costs time and no more.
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
