#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>

namespace pelmora {

// A bar on standard error for a long sweep, only where it cannot mix with the rows: when
// standard error is a terminal and standard output is not that terminal (nor the same file),
// and only once the work has run longer than its delay (a moment unless told otherwise).
// Each drawing fits the terminal's width at that time; the bar is wiped when the work ends,
// and when SIGINT, SIGTERM, SIGHUP or SIGPIPE (a reader gone) ends the program, which then
// dies by that signal as it would without the bar.
class ProgressBar
{
    Q_DECLARE_TR_FUNCTIONS(ProgressBar)
    Q_DISABLE_COPY_MOVE(ProgressBar)

public:
    // How long the work runs before the bar first shows, unless told otherwise.
    static constexpr std::chrono::milliseconds kDelay{500};

    explicit ProgressBar(std::int64_t total, std::chrono::milliseconds delay = kDelay);
    ~ProgressBar();

    void Update(std::int64_t done);

    // Whether a bar on errorDescriptor stays apart from what goes to outputDescriptor.
    static bool ShowsApart(int outputDescriptor, int errorDescriptor);
    // The line for done of total rows in at most columns display columns.
    static QString Line(std::int64_t done, std::int64_t total, int columns);

private:
    void Draw(std::int64_t done);

    std::int64_t m_Total;
    qint64 m_DelayMs;
    bool m_Terminal;
    int m_Shown = 0; // columns of the bar's line now on the terminal
    // When the bar was last drawn; none before the first drawing.
    std::optional<qint64> m_LastDrawMs;
    QElapsedTimer m_Timer;
    std::array<int, 4> m_Signals{};
    std::array<struct sigaction, 4> m_Previous{};
    std::array<bool, 4> m_Handled{};
};

} // namespace pelmora
