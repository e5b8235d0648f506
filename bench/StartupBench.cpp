// Start-up of GUI programs as an X server sees it. Each program is started in turn, round
// after round; for every start it records the time from launch to the first map of a
// top-level window, and to the moment the window's top-left pixel shows the window colour
// of the default palette (the first frame is on screen), and the processor time its threads
// had used by then (less disturbed than the times on a machine shared with other work), then
// stops the program and takes its peak resident memory and its page faults from the kernel.
// Every program is compared with the first, the yardstick; with three or more, each after the
// second also with the second, as the designer with the calculator's window.
//
//   startup_bench [--runs N] [--pixel RRGGBB] PROGRAM...
//
// Needs DISPLAY; run it under xvfb-run for a quiet server with no window manager.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample
{
    double MapMs = 0;
    double PaintMs = 0;
    double CpuMs = 0;
    long PeakRssKb = 0;
    long PageFaults = 0;
};

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for the next top-level window to be mapped; nullopt after timeout.
std::optional<xcb_window_t> WaitForMap(xcb_connection_t *connection, xcb_window_t root,
                                       Clock::time_point deadline)
{
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                reinterpret_cast<xcb_map_notify_event_t *>(event)->event == root;
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            std::free(event);
            if (mapped)
                return window;
        }
        poll(&descriptor, 1, 1);
    }
    return std::nullopt;
}

// Processor time of all the process's threads so far, from the scheduler (nanoseconds).
double CpuMsOf(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return 0;
    double ns = 0;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = tasks + "/" + entry->d_name + "/schedstat";
        if (FILE *file = std::fopen(path.c_str(), "r")) {
            unsigned long long running = 0;
            if (std::fscanf(file, "%llu", &running) == 1)
                ns += static_cast<double>(running);
            std::fclose(file);
        }
    }
    closedir(dir);
    return ns / 1e6;
}

std::optional<std::uint32_t> PixelAt(xcb_connection_t *connection, xcb_window_t window, int x,
                                     int y)
{
    xcb_get_image_cookie_t cookie =
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), 1, 1, ~0u);
    xcb_get_image_reply_t *reply = xcb_get_image_reply(connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    std::uint32_t pixel = 0;
    if (xcb_get_image_data_length(reply) >= 4)
        std::memcpy(&pixel, xcb_get_image_data(reply), 4);
    std::free(reply);
    return pixel & 0xffffff;
}

std::optional<Sample> RunOnce(xcb_connection_t *connection, xcb_window_t root,
                              const std::string &program, std::uint32_t painted)
{
    // Flush events left from an earlier run.
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        std::free(event);

    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::perror(program.c_str());
        return std::nullopt;
    }

    Sample sample;
    const Clock::time_point deadline = start + std::chrono::seconds(10);
    const std::optional<xcb_window_t> window = WaitForMap(connection, root, deadline);
    bool ok = window.has_value();
    if (ok) {
        sample.MapMs = MsSince(start);
        ok = false;
        while (Clock::now() < deadline) {
            if (PixelAt(connection, *window, 1, 1) == painted) {
                sample.PaintMs = MsSince(start);
                sample.CpuMs = CpuMsOf(pid);
                ok = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Let it settle, then stop it; the kernel keeps its peak resident set.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    sample.PeakRssKb = usage.ru_maxrss;
    sample.PageFaults = usage.ru_minflt + usage.ru_majflt;
    if (!ok) {
        std::fprintf(stderr, "%s: no window drawn within 10 s\n", program.c_str());
        return std::nullopt;
    }
    return sample;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 15;
    std::uint32_t painted = 0xefefef;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (argument == "--pixel" && i + 1 < argc)
            painted = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 16));
        else
            programs.push_back(argument);
    }
    if (programs.empty() || runs < 1) {
        std::fprintf(stderr, "usage: %s [--runs N] [--pixel RRGGBB] PROGRAM...\n", argv[0]);
        return 2;
    }

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::vector<std::vector<Sample>> samples(programs.size());
    // One start of each first, to fill the caches, not counted.
    for (const std::string &program : programs)
        RunOnce(connection, root, program, painted);
    // The ratio of each round's two starts as well: a start of the yardstick and one of the
    // program a second apart see much the same load, so these ratios move less than the
    // medians of either program do.
    // With three programs or more, each after the second is compared with the second as well,
    // round by round (the designer beside the calculator's window): the first frame's ratio.
    std::vector<std::vector<double>> roundMapRatios(programs.size());
    std::vector<std::vector<double>> roundDrawnRatios(programs.size());
    for (int round = 0; round < runs; ++round) {
        std::optional<Sample> yardstick;
        std::optional<Sample> second;
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::optional<Sample> sample = RunOnce(connection, root, programs[p], painted);
            if (!sample)
                continue;
            samples[p].push_back(*sample);
            if (p == 0)
                yardstick = sample;
            else if (yardstick)
                roundMapRatios[p].push_back(sample->MapMs / yardstick->MapMs);
            if (p == 1)
                second = sample;
            else if (p > 1 && second)
                roundDrawnRatios[p].push_back(sample->PaintMs / second->PaintMs);
        }
    }

    // Medians, and the fastest start: the least disturbed by other work on the machine.
    std::printf("%-32s %5s %10s %10s %10s %10s %14s %8s\n", "program", "runs", "map ms", "drawn ms",
                "fastest", "cpu ms", "peak RSS KiB", "faults");
    std::vector<double> mapped(programs.size());
    std::vector<double> drawn(programs.size());
    std::vector<double> fastest(programs.size());
    std::vector<double> cpu(programs.size());
    std::vector<double> rss(programs.size());
    std::vector<double> faults(programs.size());
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> map;
        std::vector<double> paint;
        std::vector<double> processor;
        std::vector<double> memory;
        std::vector<double> faulted;
        for (const Sample &sample : samples[p]) {
            map.push_back(sample.MapMs);
            paint.push_back(sample.PaintMs);
            processor.push_back(sample.CpuMs);
            memory.push_back(static_cast<double>(sample.PeakRssKb));
            faulted.push_back(static_cast<double>(sample.PageFaults));
        }
        if (samples[p].empty())
            return 1;
        mapped[p] = Median(map);
        drawn[p] = Median(paint);
        fastest[p] = *std::min_element(paint.begin(), paint.end());
        cpu[p] = Median(processor);
        rss[p] = Median(memory);
        faults[p] = Median(faulted);
        std::printf("%-32s %5zu %10.1f %10.1f %10.1f %10.1f %14.0f %8.0f\n", programs[p].c_str(),
                    samples[p].size(), mapped[p], drawn[p], fastest[p], cpu[p], rss[p], faults[p]);
    }
    for (std::size_t p = 1; p < programs.size(); ++p) {
        std::printf("%s / %s: mapped %.3fx (median of the rounds' ratios %.3fx), drawn %.3fx "
                    "(median), %.3fx (fastest); cpu %.3fx; peak RSS %.3fx; page faults %.3fx\n",
                    programs[p].c_str(), programs[0].c_str(), mapped[p] / mapped[0],
                    roundMapRatios[p].empty() ? 0.0 : Median(roundMapRatios[p]),
                    drawn[p] / drawn[0], fastest[p] / fastest[0], cpu[p] / cpu[0], rss[p] / rss[0],
                    faults[p] / faults[0]);
    }
    for (std::size_t p = 2; p < programs.size(); ++p) {
        std::printf("%s / %s: first frame %.3fx (median), %.3fx (median of the rounds' ratios), "
                    "%.3fx (fastest); mapped %.3fx; cpu %.3fx; peak RSS %.3fx\n",
                    programs[p].c_str(), programs[1].c_str(), drawn[p] / drawn[1],
                    roundDrawnRatios[p].empty() ? 0.0 : Median(roundDrawnRatios[p]),
                    fastest[p] / fastest[1], mapped[p] / mapped[1], cpu[p] / cpu[1],
                    rss[p] / rss[1]);
    }
    xcb_disconnect(connection);
    return 0;
}
