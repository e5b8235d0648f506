#pragma once

#include "cli/ArgumentRules.h"
#include "cli/RowWriter.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <memory>

namespace pelmora {

class LocusAccelerator;
class OutputStream;

// Every combination of the three wavelength ranges, red outermost, then green, blue and
// the white point innermost. The rows are made in chunks (one red and green wavelength
// each) by worker threads and written strictly in order as each chunk is ready; only a
// few chunks exist at a time, so memory does not grow with the rows. The threads share one
// locus accelerator, which many triangles repay.
class SweepRunner
{
    Q_DISABLE_COPY_MOVE(SweepRunner)

public:
    SweepRunner(const RowWriter &writer, const std::array<WavelengthRange, 3> &ranges,
                OutputStream &out);

    std::int64_t RowCount() const;
    // Returns false when writing failed; the stream holds the reason.
    bool Run(int threads);

private:
    std::int64_t ChunkCount() const;
    void AppendChunk(std::string &text, std::int64_t chunk, Calculation &calculation,
                     RowWriter::TripleCells &cells) const;
    bool RunInline();

    const RowWriter &m_Writer;
    std::array<WavelengthRange, 3> m_Ranges;
    OutputStream &m_Out;
    std::shared_ptr<const LocusAccelerator> m_Accelerator;
};

} // namespace pelmora
