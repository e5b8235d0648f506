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

// A bar on standard error for long work, only on a terminal and only once the work has run
// longer than its delay (a moment unless told otherwise). Each drawing fits the terminal's
// width at that time; the bar is wiped when the work ends, and when a signal ends it.
//
// A sweep's bar counts rows, which are written while it runs: it shows only where they
// cannot mix with it, when standard output is not standard error's terminal (nor the same
// file), and SIGINT, SIGTERM, SIGHUP or SIGPIPE (a reader gone) wipe it and end the program,
// which then dies by that signal as it would without the bar.
//
// A ranking's bar counts combinations, and its output is written only after the work: the bar
// shows on standard error's terminal wherever standard output goes. While it lives SIGINT,
// SIGTERM and SIGHUP are held, terminal or not: the first wipes the bar and is kept for the
// work to see (Interrupted) and stop, a second ends the program at once; SIGPIPE is as for a
// sweep. EndByInterruption then ends the program by the signal kept, nothing half-written.
class ProgressBar
{
    Q_DECLARE_TR_FUNCTIONS(ProgressBar)
    Q_DISABLE_COPY_MOVE(ProgressBar)

public:
    // How long the work runs before the bar first shows, unless told otherwise.
    static constexpr std::chrono::milliseconds kDelay{500};

    enum class Work { SweepRows, RankedCombinations };

    explicit ProgressBar(std::int64_t total, std::chrono::milliseconds delay = kDelay,
                         Work work = Work::SweepRows);
    ~ProgressBar();

    void Update(std::int64_t done);
    // The work is done: the bar wiped and not drawn again. A ranking's signals stay held
    // until the bar ends, so that the output after it is written whole.
    void Finish();

    // A ranking's bar: whether SIGINT, SIGTERM or SIGHUP has come since the bar began.
    bool Interrupted() const;
    // The bar wiped and its signals put back, then the program ended by the signal that came.
    [[noreturn]] void EndByInterruption();

    // Whether a bar on errorDescriptor stays apart from what goes to outputDescriptor.
    static bool ShowsApart(int outputDescriptor, int errorDescriptor);
    // Whether the bar of this work shows on these descriptors (once its delay has passed).
    static bool Shows(Work work, int outputDescriptor, int errorDescriptor);
    // The line for done of total rows (or combinations) in at most columns display columns.
    static QString Line(std::int64_t done, std::int64_t total, int columns,
                        Work work = Work::SweepRows);

private:
    void Draw(std::int64_t done);
    void RestoreSignals();

    std::int64_t m_Total;
    qint64 m_DelayMs;
    Work m_Work;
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
