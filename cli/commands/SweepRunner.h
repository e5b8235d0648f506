#pragma once

#include "cli/arguments/ArgumentRules.h"
#include "cli/output/RowWriter.h"
#include "cli/terminal/ProgressBar.h"

#include <QtGlobal>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {

class LocusAccelerator;
class OutputStream;

// The primaries of the functions' sweep: each wavelength of each primary one emitter, its
// column (SweptPrimary) and its responses under every observer computed once for the run,
// with its text and its whole nanometres for the wavelength columns.
struct SweptSources
{
    SourceSettings Settings;
    std::array<std::vector<Evaluator::SweptSource>, 3> Sources;
    std::array<std::vector<std::string>, 3> Names;
    std::array<std::vector<std::int32_t>, 3> Wavelengths;

    // Each primary's emitters of one width at the wavelengths; raises SourceError for an
    // emitter that the settings' observer refuses.
    SweptSources(const SourceSettings &settings,
                 const std::array<std::vector<double>, 3> &wavelengths,
                 const std::array<double, 3> &widths,
                 std::array<std::vector<std::string>, 3> names);
    SweptSources(const SweptSources &) = delete;
    SweptSources &operator=(const SweptSources &) = delete;

private:
    std::vector<SweptPrimary> m_Columns;
    std::array<std::vector<ObserverResponses>, 3> m_Responses;
};

// Every combination of the three wavelength ranges (the window's table) or of the three
// primaries' swept emitters (the colour-matching functions), red outermost, then green,
// blue and the white point innermost. The rows are made in chunks (one red and green
// wavelength each) by worker threads and written strictly in order as each chunk is ready;
// only a few chunks exist at a time, so memory does not grow with the rows. The threads
// share one locus accelerator, which many triangles repay.
class SweepRunner
{
    Q_DISABLE_COPY_MOVE(SweepRunner)

public:
    SweepRunner(const RowWriter &writer, const std::array<WavelengthRange, 3> &ranges,
                OutputStream &out);
    SweepRunner(const RowWriter &writer, const SweptSources &sources, OutputStream &out);

    // The most rows a sweep may have: 53 times the whole accepted table space with every
    // white (18 726 792 rows), and still hours of output; a larger sweep is refused before
    // anything is computed.
    static constexpr std::int64_t kMostRows = 1'000'000'000;
    // The rows of a sweep of these counts of red, green and blue wavelengths and of whites.
    static std::int64_t RowCount(const std::array<std::int64_t, 3> &wavelengths,
                                 std::int64_t whites);

    std::int64_t RowCount() const;
    // Returns false when writing failed; the stream holds the reason. progressDelay: how long
    // the sweep runs before its progress bar shows.
    bool Run(int threads, std::chrono::milliseconds progressDelay = ProgressBar::kDelay);

private:
    std::int64_t ChunkCount() const;
    void AppendChunk(std::string &text, std::int64_t chunk, Evaluator &calculation,
                     RowWriter::TripleCells &cells) const;
    bool RunInline(std::chrono::milliseconds progressDelay);

    const RowWriter &m_Writer;
    std::array<WavelengthRange, 3> m_Ranges{};
    // The functions' sweep's; null for the table's.
    const SweptSources *m_Swept = nullptr;
    std::array<std::int64_t, 3> m_Counts{};
    OutputStream &m_Out;
    std::shared_ptr<const LocusAccelerator> m_Accelerator;
};

} // namespace pelmora
