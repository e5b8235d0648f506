#include "cli/terminal/ProgressBar.h"

#include "cli/terminal/OutputStream.h"
#include "text/TerminalText.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

constexpr qint64 kRedrawMs = 100;
constexpr int kLongestBar = 30;
constexpr int kShortestBar = 10;
// Where the terminal's width is not known.
constexpr int kDefaultColumns = 80;
constexpr int kMostColumns = 512;

// What a signal handler needs to wipe the bar: blanks, and how many of them cover it.
char g_Blanks[kMostColumns];
volatile std::sig_atomic_t g_ShownColumns = 0;
// A ranking's bar: the first of its held signals, 0 before one. Lock-free, so that a handler
// may set it on any thread.
std::atomic<int> g_HeldSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Blanks over the bar from the start of its line, with write(2) alone, as a handler may.
void WipeShown()
{
    const int columns = g_ShownColumns;
    if (columns > 0 && ::write(STDERR_FILENO, "\r", 1) == 1 &&
        ::write(STDERR_FILENO, g_Blanks, static_cast<std::size_t>(columns)) == columns &&
        ::write(STDERR_FILENO, "\r", 1) == 1) {
    }
}

// With C linkage, as a signal handler has it; declared first, as every function with
// external linkage of its name is.
extern "C" void WipeAndDie(int signal);
extern "C" void WipeAndDie(int signal)
{
    WipeShown();
    // SA_RESETHAND has put back the default action: the signal, raised again, ends the
    // program as soon as this handler returns.
    ::raise(signal);
}

// A ranking's: the bar wiped, the signal kept for the work to see. SA_RESETHAND has put back
// the default action, so that the same signal once more ends the program at once.
extern "C" void WipeAndHold(int signal);
extern "C" void WipeAndHold(int signal)
{
    const int savedErrno = errno;
    WipeShown();
    int none = 0;
    g_HeldSignal.compare_exchange_strong(none, signal);
    errno = savedErrno;
}

int TerminalColumns(int descriptor)
{
    winsize size{};
    if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return kDefaultColumns;
    return size.ws_col;
}

} // namespace

bool ProgressBar::ShowsApart(int outputDescriptor, int errorDescriptor)
{
    if (::isatty(errorDescriptor) != 1)
        return false;
    struct stat output
    {
    };
    struct stat error
    {
    };
    // No rows can reach a standard output that is closed.
    if (::fstat(outputDescriptor, &output) != 0 || ::fstat(errorDescriptor, &error) != 0)
        return true;
    if (output.st_dev == error.st_dev && output.st_ino == error.st_ino)
        return false;
    if (S_ISCHR(output.st_mode) && S_ISCHR(error.st_mode) && output.st_rdev == error.st_rdev)
        return false;
    // /dev/tty is another name for the controlling terminal: both descriptors lead to the
    // same terminal when both belong to this session.
    pid_t outputSession = 0;
    pid_t errorSession = 0;
    return !(::isatty(outputDescriptor) == 1 &&
             ::ioctl(outputDescriptor, TIOCGSID, &outputSession) == 0 &&
             ::ioctl(errorDescriptor, TIOCGSID, &errorSession) == 0 &&
             outputSession == errorSession);
}

bool ProgressBar::Shows(Work work, int outputDescriptor, int errorDescriptor)
{
    // A ranking's output comes after its bar has been wiped: only the terminal matters.
    if (work == Work::RankedCombinations)
        return ::isatty(errorDescriptor) == 1;
    return ShowsApart(outputDescriptor, errorDescriptor);
}

QString ProgressBar::Line(std::int64_t done, std::int64_t total, int columns, Work work)
{
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    const int percent = static_cast<int>(share * 100);
    const bool rows = work == Work::SweepRows;
    const QString withBarText =
        rows ? tr("[%1] %2% %3 of %4 rows") : tr("[%1] %2% %3 of %4 combinations");
    const QString aloneText = rows ? tr("%1% %2 of %3 rows") : tr("%1% %2 of %3 combinations");
    // The bar as long as the line leaves room for, up to its full length; without it where
    // it would be too short to read; the words cut at the end where even they do not fit.
    const QString withBar = withBarText.arg(QString()).arg(percent).arg(done).arg(total);
    const int barColumns = std::min(kLongestBar, columns - TerminalText::DisplayWidth(withBar));
    if (barColumns >= kShortestBar) {
        const int filled = std::clamp(static_cast<int>(share * barColumns), 0, barColumns);
        const QString bar = QString(filled, u'#') + QString(barColumns - filled, u'.');
        return withBarText.arg(bar).arg(percent).arg(done).arg(total);
    }
    return TerminalText::CutToColumns(aloneText.arg(percent).arg(done).arg(total), columns);
}

ProgressBar::ProgressBar(std::int64_t total, std::chrono::milliseconds delay, Work work)
    : m_Total(total), m_DelayMs(delay.count()), m_Work(work),
      m_Terminal(Shows(work, STDOUT_FILENO, STDERR_FILENO)),
      m_Signals({SIGINT, SIGTERM, SIGHUP, SIGPIPE})
{
    m_Timer.start();
    std::fill(std::begin(g_Blanks), std::end(g_Blanks), ' ');
    g_ShownColumns = 0;
    g_HeldSignal = 0;
    const bool holds = work == Work::RankedCombinations;
    for (std::size_t k = 0; k < m_Signals.size(); ++k) {
        // A ranking holds its interruptions on a terminal or not; SIGPIPE, and a sweep's
        // signals, only wipe a bar on a terminal before the program dies.
        const bool hold = holds && m_Signals[k] != SIGPIPE;
        if (!hold && !m_Terminal)
            continue;
        struct sigaction action
        {
        };
        action.sa_handler = hold ? WipeAndHold : WipeAndDie;
        sigemptyset(&action.sa_mask);
        // A held signal lets the interrupted write go on where it was.
        action.sa_flags = SA_RESETHAND | (hold ? SA_RESTART : 0);
        // A signal that the program was started to ignore stays ignored.
        if (::sigaction(m_Signals[k], nullptr, &m_Previous[k]) == 0 &&
            m_Previous[k].sa_handler == SIG_DFL)
            m_Handled[k] = ::sigaction(m_Signals[k], &action, nullptr) == 0;
    }
}

void ProgressBar::RestoreSignals()
{
    for (std::size_t k = 0; k < m_Signals.size(); ++k) {
        if (m_Handled[k])
            ::sigaction(m_Signals[k], &m_Previous[k], nullptr);
        m_Handled[k] = false;
    }
}

ProgressBar::~ProgressBar()
{
    RestoreSignals();
    Finish();
}

void ProgressBar::Finish()
{
    // After an interrupt the terminal may have echoed ^C after the bar: wiped with it.
    const int cover =
        g_HeldSignal != 0 ? std::max(m_Shown, static_cast<int>(g_ShownColumns)) : m_Shown;
    m_Shown = 0;
    g_ShownColumns = 0;
    m_Terminal = false;
    if (cover > 0)
        WriteToStandardError('\r' + QByteArray(cover, ' ') + '\r');
}

bool ProgressBar::Interrupted() const
{
    return g_HeldSignal != 0;
}

void ProgressBar::EndByInterruption()
{
    const int signal = g_HeldSignal;
    Finish();
    // The default actions back, the signal ends the program as it would have at once.
    RestoreSignals();
    if (signal != 0)
        ::raise(signal);
    std::_Exit(128 + signal);
}

void ProgressBar::Update(std::int64_t done)
{
    // Not drawn again once an interrupt has wiped it.
    if (!m_Terminal || g_HeldSignal != 0)
        return;
    const qint64 elapsed = m_Timer.elapsed();
    // Drawn first once the delay has passed, then again every kRedrawMs at most.
    if (elapsed < m_DelayMs || (m_LastDrawMs && elapsed - *m_LastDrawMs < kRedrawMs))
        return;
    m_LastDrawMs = elapsed;
    Draw(done);
}

void ProgressBar::Draw(std::int64_t done)
{
    // One column short of the width: a line that fills it would wrap on some terminals.
    const int columns = std::min(TerminalColumns(STDERR_FILENO), kMostColumns) - 1;
    if (columns < 1)
        return;
    const QString line = Line(done, m_Total, columns, m_Work);
    const int width = TerminalText::DisplayWidth(line);
    // Blanks over what is left of a longer line before, as far as this width reaches.
    const int cover = std::max(width, std::min(m_Shown, columns));
    m_Shown = cover;
    // On an interrupt the terminal may have echoed ^C after the bar: wiped with it.
    g_ShownColumns = std::min(cover + 2, columns);
    WriteToStandardError('\r' + line.toLocal8Bit() + QByteArray(cover - width, ' '));
}

} // namespace pelmora
