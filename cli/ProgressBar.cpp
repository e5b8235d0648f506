#include "ProgressBar.h"

#include <QByteArray>
#include <QString>

#include <unistd.h>

namespace {

constexpr qint64 kQuietMs = 500;
constexpr qint64 kRedrawMs = 100;
constexpr int kBarWidth = 30;
constexpr int kLineWidth = 78;

void WriteToStandardError(const QByteArray &bytes)
{
    // Best effort: a bar that cannot be drawn is no reason to stop.
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        const ssize_t written = ::write(STDERR_FILENO, bytes.constData() + offset,
                                        static_cast<std::size_t>(bytes.size() - offset));
        if (written <= 0)
            return;
        offset += written;
    }
}

} // namespace

ProgressBar::ProgressBar(std::int64_t total)
    : m_total(total), m_terminal(::isatty(STDERR_FILENO) == 1)
{
    m_timer.start();
}

ProgressBar::~ProgressBar()
{
    if (m_shown)
        WriteToStandardError('\r' + QByteArray(kLineWidth, ' ') + '\r');
}

void ProgressBar::Update(std::int64_t done)
{
    if (!m_terminal)
        return;
    const qint64 elapsed = m_timer.elapsed();
    if (elapsed < kQuietMs || elapsed - m_lastDrawMs < kRedrawMs)
        return;
    m_lastDrawMs = elapsed;
    Draw(done);
}

void ProgressBar::Draw(std::int64_t done)
{
    m_shown = true;
    const double share =
        m_total > 0 ? static_cast<double>(done) / static_cast<double>(m_total) : 1.0;
    const int filled = static_cast<int>(share * kBarWidth);
    const QString bar = QString(filled, u'#') + QString(kBarWidth - filled, u'.');
    const QString line = tr("[%1] %2% %3 of %4 rows")
                             .arg(bar)
                             .arg(static_cast<int>(share * 100))
                             .arg(done)
                             .arg(m_total);
    WriteToStandardError('\r' + line.leftJustified(kLineWidth).toLocal8Bit());
}
