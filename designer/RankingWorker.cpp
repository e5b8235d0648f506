/*
 * Runs each ranking on a QThread created by Start, tagged with a generation number that increases
 * with every start. Progress and results are posted back to the worker with queued calls and are
 * dropped unless their generation is still the current one and still running. Cancel sets the Stop
 * flag in the run's shared RunState, which the ranking polls through Settings.Cancelled. When a
 * thread's finished signal arrives, Ended removes its Run, schedules the thread's deletion and
 * emits Cancelled for the generation Cancel stopped. The destructor stops every listed thread and
 * waits for each one.
 */
#include "designer/RankingWorker.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <exception>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace pelmora {

namespace {

// The most threads one ranking takes: the core's own limit on the command line, one processor
// left to the window.
constexpr unsigned kMostThreads = 4;

// The ranking's threads yield to the window's: a nice value above the window's (on Linux a
// thread's own, which the threads it starts inherit).
constexpr int kRankingNice = 10;

unsigned RankingThreads()
{
    // hardware_concurrency may report 0, which is raised to 1 here.
    const unsigned processors = std::max(std::thread::hardware_concurrency(), 1u);
    // For example, 8 processors give 7, which is clamped to 4; 2 processors give 1; a single
    // processor still gets 1.
    return std::clamp(processors > 1 ? processors - 1 : 1u, 1u, kMostThreads);
}

} // namespace

RankingWorker::RankingWorker(QObject *parent) : QObject(parent) {}

RankingWorker::~RankingWorker()
{
    // Every thread is flagged before any is waited for, so they all wind down at the same time
    // rather than one after another.
    for (const Run &run : m_Threads)
        run.State->Stop = true;
    for (const Run &run : m_Threads) {
        run.Thread->wait();
        delete run.Thread;
    }
}

void RankingWorker::Start(RankJob job)
{
    // Cancel flags the previous run and records its generation, but clearing that record right
    // after means a ranking replaced by a new Start never emits Cancelled.
    Cancel();
    m_CancelledGeneration = 0;
    // Generations start at 1, so the 0 in m_CancelledGeneration never matches a run.
    const std::uint64_t generation = ++m_Generation;
    m_Running = true;
    auto state = std::make_shared<RunState>();
    // The total is counted here on the owning thread, so progress and Cancelled both report it.
    state->Combinations = CombinationCount(job.Lasers.Lasers);
    if (job.Settings.Threads == 0)
        job.Settings.Threads = RankingThreads();

    QThread *thread = QThread::create([this, generation, state, job = std::move(job)]() mutable {
        // Best effort: where the system refuses, the ranking runs at the window's priority.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kRankingNice);
        const std::size_t combinations = state->Combinations;
        auto told = std::chrono::steady_clock::now();
        // Progress is posted only when kProgressEvery has passed since the last post or when
        // evaluated reaches the total, so the final count is always posted. told and combinations
        // are locals of the thread's function, which outlives RankCombinations.
        job.Settings.Progress = [&](std::size_t evaluated) {
            state->Evaluated = evaluated;
            const auto now = std::chrono::steady_clock::now();
            if (now - told < kProgressEvery && evaluated < combinations)
                return;
            told = now;
            QMetaObject::invokeMethod(
                this,
                [this, generation, evaluated, combinations] {
                    // This check runs on the owning thread, dropping progress from a replaced or
                    // cancelled run.
                    if (generation == m_Generation && m_Running)
                        emit Progressed(evaluated, combinations);
                },
                Qt::QueuedConnection);
        };
        job.Settings.Cancelled = [&state] { return state->Stop.load(std::memory_order_relaxed); };
        auto ranked = std::make_shared<RankedCatalogue>();
        QString failure;
        try {
            // An exception becomes the failure message and leaves Result as it was default-built.
            ranked->Result = RankCombinations(job.Lasers.Lasers, job.Settings);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        // A stopped or cancelled run posts nothing; its Cancelled signal comes from Ended instead.
        if (state->Stop || ranked->Result.Cancelled)
            return;
        ranked->Catalogue = std::move(job.Catalogue);
        ranked->Lasers = std::move(job.Lasers);
        ranked->Observer = job.Settings.Sources.Observer;
        ranked->Shape = job.Settings.Sources.Shape;
        ranked->Key = job.Settings.Key;
        ranked->Lumens = job.Settings.Lumens;
        QMetaObject::invokeMethod(
            this,
            [this, generation, failure,
             result = std::shared_ptr<const RankedCatalogue>(std::move(ranked))]() mutable {
                // A run replaced or cancelled between the post and its delivery is dropped.
                // m_Running is cleared before the emit, so the slots already see Running() as
                // false.
                if (generation != m_Generation || !m_Running)
                    return;
                m_Running = false;
                if (failure.isEmpty())
                    emit Finished(std::move(result));
                else
                    emit Failed(failure);
            },
            Qt::QueuedConnection);
    });
    // With the worker as context, Ended runs on the worker's thread.
    connect(thread, &QThread::finished, this, [this, thread] { Ended(thread); });
    m_Threads.push_back({thread, state, generation});
    thread->start(QThread::LowPriority);
}

void RankingWorker::Cancel()
{
    // When nothing runs, m_CancelledGeneration is left unchanged, so a second Cancel or a Cancel
    // after Finished emits nothing.
    if (!m_Running)
        return;
    m_Running = false;
    m_CancelledGeneration = m_Generation;
    // Only the current generation's threads are flagged, since older ones were flagged when they
    // were replaced.
    for (const Run &run : m_Threads) {
        if (run.Generation == m_Generation)
            run.State->Stop = true;
    }
}

void RankingWorker::Ended(QThread *thread)
{
    const auto found = std::find_if(m_Threads.begin(), m_Threads.end(),
                                    [thread](const Run &run) { return run.Thread == thread; });
    if (found == m_Threads.end())
        return;
    const std::uint64_t generation = found->Generation;
    // The state is copied before the erase, which destroys the Run that holds it.
    const std::shared_ptr<RunState> state = found->State;
    m_Threads.erase(found);
    thread->deleteLater();
    if (generation == m_CancelledGeneration) {
        // The record is cleared so that Cancelled is emitted once per cancelled generation.
        m_CancelledGeneration = 0;
        emit Cancelled(state->Evaluated, state->Combinations);
    }
}

} // namespace pelmora
