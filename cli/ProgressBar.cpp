/*
 * Draws a one-line bar on standard error, but only when standard error is a terminal and only 500
 * ms into the work, redrawn at most every 100 ms. Each draw goes back with a carriage return and
 * pads to 78 columns, so a shorter line covers a longer one. The destructor blanks the line if it
 * was ever drawn.
 */
#include "cli/ProgressBar.h"

#include "cli/OutputStream.h"

#include <QByteArray>
#include <QString>

#include <unistd.h>

namespace pelmora {

namespace {

constexpr qint64 kQuietMs = 500;
constexpr qint64 kRedrawMs = 100;
constexpr int kBarWidth = 30;
constexpr int kLineWidth = 78;

} // namespace

ProgressBar::ProgressBar(std::int64_t total)
    : m_Total(total), m_Terminal(::isatty(STDERR_FILENO) == 1)
{
    m_Timer.start();
}

ProgressBar::~ProgressBar()
{
    if (m_Shown)
        WriteToStandardError('\r' + QByteArray(kLineWidth, ' ') + '\r');
}

void ProgressBar::Update(std::int64_t done)
{
    if (!m_Terminal)
        return;
    const qint64 elapsed = m_Timer.elapsed();
    if (elapsed < kQuietMs || elapsed - m_LastDrawMs < kRedrawMs)
        return;
    m_LastDrawMs = elapsed;
    Draw(done);
}

void ProgressBar::Draw(std::int64_t done)
{
    m_Shown = true;
    // A total of 0 or less shows as full. With 250 of 1000 rows, share is 0.25: 7 '#' (7.5
    // truncated), 23 '.' and "25%".
    const double share =
        m_Total > 0 ? static_cast<double>(done) / static_cast<double>(m_Total) : 1.0;
    const int filled = static_cast<int>(share * kBarWidth);
    const QString bar = QString(filled, u'#') + QString(kBarWidth - filled, u'.');
    const QString line = tr("[%1] %2% %3 of %4 rows")
                             .arg(bar)
                             .arg(static_cast<int>(share * 100))
                             .arg(done)
                             .arg(m_Total);
    WriteToStandardError('\r' + line.leftJustified(kLineWidth).toLocal8Bit());
}

} // namespace pelmora
