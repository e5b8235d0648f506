#pragma once

#include "designer/RankedCatalogue.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class QThread;

namespace pelmora {

// A catalogue's ranking on a thread of its own (which the ranking shares with its own helper
// threads), so that the window stays responsive. Progress comes to the GUI thread queued, a
// few times a second; the result comes whole when the ranking ends. Cancel stops the ranking
// at its next check (every RankSettings::kCheckEvery combinations, milliseconds apart) and
// drops its result; a new Start cancels the ranking before it first. Every signal is emitted
// on the thread that owns the worker, and only for the ranking last started.
class RankingWorker : public QObject
{
    Q_OBJECT

public:
    // How often progress is told at most.
    static constexpr std::chrono::milliseconds kProgressEvery{50};

    explicit RankingWorker(QObject *parent = nullptr);
    // Cancels any ranking and waits for its thread (the ranking's next check).
    ~RankingWorker() override;

    // Ranks the job's lasers by its settings (their hooks are the worker's own; Threads is
    // set here when 0).
    void Start(RankJob job);
    // The ranking last started is stopped and its result dropped; Cancelled follows once
    // its thread has ended. Nothing when none runs.
    void Cancel();

    // A ranking started and neither finished nor cancelled.
    bool Running() const { return m_Running; }
    // Threads of rankings still running, cancelled ones among them.
    int ActiveThreads() const { return static_cast<int>(m_Threads.size()); }

signals:
    // evaluated of combinations, as the ranking counts them.
    void Progressed(quint64 evaluated, quint64 combinations);
    void Finished(std::shared_ptr<const RankedCatalogue> ranking);
    // The thread of the ranking that Cancel stopped has ended, evaluated of its combinations
    // taken (all of them where it ended before it was told to stop).
    void Cancelled(quint64 evaluated, quint64 combinations);
    // The ranking refused its settings or failed as a whole: one line.
    void Failed(const QString &message);

private:
    // What a ranking's thread and the worker share.
    struct RunState
    {
        std::atomic<bool> Stop{false};
        std::atomic<std::size_t> Evaluated{0};
        std::size_t Combinations = 0;
    };
    struct Run
    {
        QThread *Thread = nullptr;
        std::shared_ptr<RunState> State;
        std::uint64_t Generation = 0;
    };
    void Ended(QThread *thread);

    std::vector<Run> m_Threads;
    std::uint64_t m_Generation = 0;
    // The generation of the ranking Cancel stopped, whose thread's end Cancelled tells.
    std::uint64_t m_CancelledGeneration = 0;
    bool m_Running = false;
};

} // namespace pelmora
