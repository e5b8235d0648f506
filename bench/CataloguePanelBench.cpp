// The catalogue panel ranking in a window: a catalogue of N lines a colour (N cubed
// combinations) ranked to the end while a timer measures the event loop's longest gap, then
// rankings cancelled part-way, each timed from Cancel to the end of its thread, and the peak
// resident memory of the whole process. Run headless:
//   QT_QPA_PLATFORM=offscreen build/bench/catalogue_panel_bench [N [CANCELS]]
#include "designer/CataloguePanel.h"
#include "designer/RankingModel.h"
#include "designer/RankingWorker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray Catalogue(int perColour)
{
    QByteArray csv = "name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency\n";
    const double first[3] = {615.0, 515.0, 440.0};
    const char *prefix[3] = {"R", "G", "B"};
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < perColour; ++i) {
            csv += QByteArray(prefix[c]) + QByteArray::number(i) + ',' +
                   QByteArray::number(first[c] + 0.1 * i, 'f', 1) + ",1.5,2,0.3\n";
        }
    }
    return csv;
}

// A figure of /proc/self/status in kB: VmHWM, the peak resident set, or VmRSS.
long StatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').front().toLong();
    }
    return -1;
}

// The longest time between two ticks of a timer every millisecond while it runs.
class GapMeter
{
public:
    GapMeter()
    {
        m_Timer.setTimerType(Qt::PreciseTimer);
        m_Timer.setInterval(1);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            const qint64 now = m_Clock.nsecsElapsed();
            m_Longest = std::max(m_Longest, now - m_Last);
            m_Last = now;
        });
    }
    void Start()
    {
        m_Longest = 0;
        m_Clock.start();
        m_Last = 0;
        m_Timer.start();
    }
    double LongestMs() const { return static_cast<double>(m_Longest) / 1e6; }
    double StopMs()
    {
        m_Timer.stop();
        return LongestMs();
    }

private:
    QTimer m_Timer;
    QElapsedTimer m_Clock;
    qint64 m_Last = 0;
    qint64 m_Longest = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int perColour = argc > 1 ? std::atoi(argv[1]) : 100;
    const int cancels = argc > 2 ? std::atoi(argv[2]) : 10;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("catalogue.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Catalogue(perColour)) < 0)
        return 1;
    file.close();

    pelmora::CataloguePanel panel;
    panel.resize(1200, 800);
    panel.show();
    if (!panel.Open(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(panel.LastError()));
        return 1;
    }
    const long before = StatusKb("VmRSS:");
    const long combinations = static_cast<long>(perColour) * perColour * perColour;
    pelmora::RankingWorker *worker = panel.Worker();
    QEventLoop loop;
    QObject::connect(worker, &pelmora::RankingWorker::Finished, &loop, &QEventLoop::quit);
    QObject::connect(worker, &pelmora::RankingWorker::Cancelled, &loop, &QEventLoop::quit);
    QObject::connect(worker, &pelmora::RankingWorker::Failed, &loop, &QEventLoop::quit);

    // The whole ranking, the event loop timed throughout; the longest gap until the last
    // progress told is the ranking's, what follows the result's display (the table's reset,
    // its columns fitted, a paint).
    GapMeter gaps;
    double whileRanking = 0.0;
    const QMetaObject::Connection told =
        QObject::connect(worker, &pelmora::RankingWorker::Progressed,
                         [&](quint64, quint64) { whileRanking = gaps.LongestMs(); });
    QElapsedTimer clock;
    gaps.Start();
    clock.start();
    panel.Rank();
    loop.exec();
    const double rankMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const double longestGap = gaps.StopMs();
    QObject::disconnect(told);
    std::printf("combinations %ld, top 100: ranked in %.0f ms, rows %d; event loop's longest "
                "gap %.1f ms while ranking, %.1f ms with the result shown\n",
                combinations, rankMs, panel.RankedModel()->rowCount(), whileRanking, longestGap);

    // Rankings cancelled after a while, a different while each time, from Cancel to the end
    // of the ranking's thread.
    std::vector<double> latencies;
    for (int run = 0; run < cancels; ++run) {
        panel.Rank();
        QEventLoop wait;
        QTimer::singleShot(100 + 37 * run, &wait, &QEventLoop::quit);
        wait.exec();
        if (!panel.Ranking())
            break;
        clock.restart();
        panel.Cancel();
        loop.exec();
        latencies.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::ranges::sort(latencies);
    if (!latencies.empty()) {
        std::printf("cancel to thread's end over %zu runs: median %.1f ms, longest %.1f ms\n",
                    latencies.size(), latencies[latencies.size() / 2], latencies.back());
    }
    std::printf("resident memory: %ld kB after opening, peak %ld kB\n", before, StatusKb("VmHWM:"));
    return 0;
}
