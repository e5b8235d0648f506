#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtGlobal>

#include <cstdint>

namespace pelmora {

// A bar on standard error for a long sweep: only when standard error is a terminal, and
// only once the work has run longer than a moment. It is wiped when the work ends.
class ProgressBar
{
    Q_DECLARE_TR_FUNCTIONS(ProgressBar)
    Q_DISABLE_COPY_MOVE(ProgressBar)

public:
    explicit ProgressBar(std::int64_t total);
    ~ProgressBar();

    void Update(std::int64_t done);

private:
    void Draw(std::int64_t done);

    std::int64_t m_Total;
    bool m_Terminal;
    bool m_Shown = false;
    qint64 m_LastDrawMs = 0;
    QElapsedTimer m_Timer;
};

} // namespace pelmora
