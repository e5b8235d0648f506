/*
 * Evaluates every red by green by blue triple of wavelengths, either from integer ranges or from
 * precomputed swept sources, and writes each row through a RowWriter. The work is cut into chunks,
 * one per red and green pair, with index red × greens + green; each chunk holds every blue for
 * every white. Run works inline or hands chunks to worker threads that fill a ring of 2 × threads
 * slots, while the calling thread writes chunks strictly in order, so the output matches the
 * inline order. A worker's exception or failed output stops every thread, and the exception is
 * raised again after they have joined.
 */
#include "cli/commands/SweepRunner.h"

#include "calc/LocusPolygon.h"
#include "calc/SourceCalculation.h"
#include "cli/output/RowValues.h"
#include "cli/terminal/OutputStream.h"
#include "cli/terminal/ProgressBar.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace pelmora {

namespace {

std::int64_t Count(const WavelengthRange &range)
{
    // The range is inclusive: First 400 and Last 402 give 3.
    return range.Last - range.First + 1;
}

// A chunk waits in a slot from when a worker has made it until it has been written.
struct Slot
{
    std::string Text;
    // -1 marks a slot holding no chunk. The writer waits until Chunk equals the chunk it wants, so
    // text left by the slot's previous chunk is never taken.
    std::int64_t Chunk = -1;
};

} // namespace

SweptSources::SweptSources(const SourceSettings &settings,
                           const std::array<std::vector<double>, 3> &wavelengths,
                           const std::array<double, 3> &widths,
                           std::array<std::vector<std::string>, 3> names)
    : Settings(settings), Names(std::move(names))
{
    SourceCalculator calculator(settings);
    // Reserving 3 keeps emplace_back from reallocating m_Columns, so the pointers taken below into
    // its elements stay valid.
    m_Columns.reserve(3);
    for (std::size_t i = 0; i < 3; ++i) {
        m_Columns.emplace_back(calculator.Cache(), static_cast<int>(i), wavelengths[i], widths[i]);
        for (const double wavelength : wavelengths[i]) {
            m_Responses[i].push_back(calculator.ResponsesOf(wavelength, widths[i]));
            Wavelengths[i].push_back(static_cast<std::int32_t>(wavelength));
        }
    }
    // Pointers into m_Columns and m_Responses are taken only after both are fully filled, so no
    // later growth moves what they point to.
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t k = 0; k < wavelengths[i].size(); ++k) {
            // The 1931 2° functions' view: the corner of the references' coverage.
            const Tristimulus &cie1931 = m_Responses[i][k][0];
            // Index 0 of a source's responses is the 1931 view. A zero sum gives a zero
            // chromaticity instead of dividing by zero.
            const ChromaticityXY xy = cie1931.X + cie1931.Y + cie1931.Z > 0.0
                                          ? ChromaticityOf(cie1931)
                                          : ChromaticityXY{};
            Sources[i].push_back(
                {{wavelengths[i][k], widths[i], 1.0}, &m_Columns[i][k], &m_Responses[i][k], xy});
        }
    }
}

// Each runner makes one LocusAccelerator, shared through a shared_ptr by every Evaluator it
// creates.
SweepRunner::SweepRunner(const RowWriter &writer, const std::array<WavelengthRange, 3> &ranges,
                         OutputStream &out)
    : m_Writer(writer), m_Ranges(ranges), m_Out(out),
      m_Accelerator(std::make_shared<const LocusAccelerator>(Cie1931Tables()))
{
    for (std::size_t i = 0; i < 3; ++i)
        m_Counts[i] = Count(ranges[i]);
}

SweepRunner::SweepRunner(const RowWriter &writer, const SweptSources &sources, OutputStream &out)
    : m_Writer(writer), m_Swept(&sources), m_Out(out),
      m_Accelerator(std::make_shared<const LocusAccelerator>(Cie1931Tables()))
{
    for (std::size_t i = 0; i < 3; ++i)
        m_Counts[i] = static_cast<std::int64_t>(sources.Sources[i].size());
}

std::int64_t SweepRunner::RowCount(const std::array<std::int64_t, 3> &wavelengths,
                                   std::int64_t whites)
{
    // For example, 3, 4 and 5 wavelengths with 2 whites give 120 rows.
    return wavelengths[0] * wavelengths[1] * wavelengths[2] * whites;
}

std::int64_t SweepRunner::RowCount() const
{
    // This is the same product as the static RowCount: chunks × blues × whites.
    return ChunkCount() * m_Counts[2] * m_Writer.WhiteCount();
}

std::int64_t SweepRunner::ChunkCount() const
{
    return m_Counts[0] * m_Counts[1];
}

// The chunk is decoded as red = chunk / greens and green = chunk % greens; with 4 greens, chunk 9
// is red 2 and green 1. Only the sweep's very first triple is passed as first.
void SweepRunner::AppendChunk(std::string &text, std::int64_t chunk, Evaluator &calculation,
                              RowWriter::TripleCells &cells) const
{
    const std::int64_t greens = m_Counts[1];
    if (m_Swept) {
        const SweptSources &swept = *m_Swept;
        const auto r = static_cast<std::size_t>(chunk / greens);
        const auto g = static_cast<std::size_t>(chunk % greens);
        for (std::size_t b = 0; b < swept.Sources[2].size(); ++b) {
            calculation.SetSweptSources(
                {swept.Sources[0][r], swept.Sources[1][g], swept.Sources[2][b]}, swept.Settings);
            m_Writer.AppendSources(
                text, calculation,
                {swept.Wavelengths[0][r], swept.Wavelengths[1][g], swept.Wavelengths[2][b]},
                {swept.Names[0][r], swept.Names[1][g], swept.Names[2][b]}, cells,
                chunk == 0 && b == 0);
        }
        return;
    }
    const auto red = static_cast<std::int32_t>(m_Ranges[0].First + chunk / greens);
    const auto green = static_cast<std::int32_t>(m_Ranges[1].First + chunk % greens);
    for (std::int32_t blue = m_Ranges[2].First; blue <= m_Ranges[2].Last; ++blue) {
        const bool first = chunk == 0 && blue == m_Ranges[2].First;
        m_Writer.AppendTriple(text, calculation, red, green, blue, cells, first);
    }
}

// Each chunk is written as soon as it is made, and the loop stops once the output has failed.
// Progress is counted in rows.
bool SweepRunner::RunInline(std::chrono::milliseconds progressDelay)
{
    Evaluator calculation(m_Accelerator);
    RowWriter::TripleCells cells;
    ProgressBar progress(RowCount(), progressDelay);
    const std::int64_t rowsPerChunk = m_Counts[2] * m_Writer.WhiteCount();
    std::string text;
    for (std::int64_t chunk = 0; chunk < ChunkCount() && !m_Out.Failed(); ++chunk) {
        text.clear();
        AppendChunk(text, chunk, calculation, cells);
        m_Out.Write(text);
        progress.Update((chunk + 1) * rowsPerChunk);
    }
    return !m_Out.Failed();
}

bool SweepRunner::Run(int threads, std::chrono::milliseconds progressDelay)
{
    const std::int64_t chunks = ChunkCount();
    // Threads are used only when there are at least two chunks per thread, e.g. 8 chunks for 4
    // threads.
    if (threads <= 1 || chunks < 2 * threads)
        return RunInline(progressDelay);

    // Chunk c always uses slot c % slotCount.
    const auto slotCount = static_cast<std::size_t>(2 * threads);
    std::vector<Slot> pending(slotCount);
    std::mutex mutex;
    std::condition_variable changed;
    std::int64_t nextChunk = 0;
    std::int64_t written = 0;
    bool stop = false;
    // The first exception of a worker or of the writing, which ends the sweep: the threads
    // stop, and it is raised again once they have.
    std::exception_ptr failure;
    // Only the first exception is kept. stop is set under the lock and every waiter is woken.
    const auto fail = [&] {
        {
            const std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
            stop = true;
        }
        changed.notify_all();
    };

    const auto make = [&] {
        Evaluator calculation(m_Accelerator);
        RowWriter::TripleCells cells;
        for (;;) {
            std::int64_t chunk = 0;
            Slot *slot = nullptr;
            {
                std::unique_lock lock(mutex);
                if (stop || nextChunk >= chunks)
                    return;
                // Chunks are handed out in increasing order under the lock.
                chunk = nextChunk++;
                slot = &pending[static_cast<std::size_t>(chunk) % slotCount];
                // The slot is free once the chunk that used it before has been written.
                changed.wait(lock, [&] {
                    // Chunk c may use its slot once c < written + slotCount, i.e. once chunk c −
                    // slotCount is written. With 8 slots and 3 written, chunks up to 10 may go
                    // ahead.
                    return stop || chunk < written + static_cast<std::int64_t>(slotCount);
                });
                if (stop)
                    return;
            }
            slot->Text.clear();
            // The text is built outside the lock. Chunk is set under the lock only when the text
            // is complete, so the writer never sees half a chunk.
            AppendChunk(slot->Text, chunk, calculation, cells);
            {
                const std::lock_guard lock(mutex);
                slot->Chunk = chunk;
            }
            changed.notify_all();
        }
    };
    const auto work = [&] {
        try {
            make();
        } catch (...) {
            fail();
        }
    };

    // The try also covers a failure to start a thread; jthreads that were started are joined
    // below.
    std::vector<std::jthread> workers;
    try {
        for (int t = 0; t < threads; ++t)
            workers.emplace_back(work);

        ProgressBar progress(RowCount(), progressDelay);
        const std::int64_t rowsPerChunk = m_Counts[2] * m_Writer.WhiteCount();
        for (std::int64_t chunk = 0; chunk < chunks; ++chunk) {
            Slot &slot = pending[static_cast<std::size_t>(chunk) % slotCount];
            {
                std::unique_lock lock(mutex);
                // Waking every 100 ms lets the bar move while the next chunk is awaited, with the
                // lock released during Update.
                while (!changed.wait_for(lock, std::chrono::milliseconds(100),
                                         [&] { return slot.Chunk == chunk || stop; })) {
                    lock.unlock();
                    progress.Update(chunk * rowsPerChunk);
                    lock.lock();
                }
                // stop woke the writer before this chunk was made.
                if (slot.Chunk != chunk)
                    break; // a worker failed
            }
            // The write happens outside the lock; no worker reuses the slot until written is
            // raised.
            m_Out.Write(slot.Text);
            {
                const std::lock_guard lock(mutex);
                written = chunk + 1;
                // Failed output sets stop, so the workers stop taking chunks.
                stop = stop || m_Out.Failed();
            }
            changed.notify_all();
            progress.Update(written * rowsPerChunk);
            if (stop)
                break;
        }
    } catch (...) {
        fail();
    }
    // Clearing the workers joins them all before failure is read and raised again.
    workers.clear(); // joined
    if (failure)
        std::rethrow_exception(failure);
    return !m_Out.Failed();
}

} // namespace pelmora
