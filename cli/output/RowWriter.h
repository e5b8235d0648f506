#pragma once

#include "calc/AcceptedWavelengths.h"
#include "calc/Gamut.h"
#include "cli/output/CellLayout.h"
#include "cli/output/Columns.h"
#include "cli/output/OutputFormat.h"
#include "cli/output/RowValues.h"
#include "cli/output/TextTable.h"
#include "cli/output/WhitePoint.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The rows of results, one per combination of primaries and white point, in a format.
// Cells are formatted once for what they depend on: each wavelength's chromaticity once
// for the whole run, each triangle's coverage once for all its white points, each white
// once. The writer is shared read-only between threads; each thread passes its own
// Calculation and TripleCells.
class RowWriter
{
public:
    // The cells that depend on the primaries alone, and the last error's text.
    struct TripleCells
    {
        std::vector<std::string> Segments;
        std::optional<Failure> LastFailure;
        std::string LastErrorText;
    };

    // calculation is used here only to read each wavelength's chromaticity. lumens: the
    // flux of --lumens, for the watts columns. settings: the observer and the line shape
    // that every row names. sources: one calculation's emitters as its wavelength columns
    // show them, for their width. drift: --drift's, for its columns and, in a sweep, each
    // row's report (Calculation::DriftOf), which the drift must hold. picked: the columns
    // of --columns, in their order (every name one of RowColumns'); none: every column in
    // CSV and JSON, DefaultTextRowColumns in the text, fitted to TextTable::kLineWidth.
    RowWriter(OutputFormat format, std::string decimalSeparator, QList<White> whites,
              const std::array<WavelengthRange, 3> &ranges, std::optional<double> lumens,
              const Evaluator &calculation, const pelmora::SourceSettings &settings,
              const std::array<std::string, 3> &sources = {},
              std::optional<std::array<double, 3>> drift = std::nullopt, bool withLimits = false,
              const std::vector<std::string> &picked = {});

    // The CSV header line, or the text's names and units; JSON has none.
    std::string Header() const;
    // What follows the last row: nothing in any format, one object a line in JSON.
    std::string Footer() const;

    // A sweep's rows of one triple, one for each white point. first: these are the first
    // rows of the output (which no format now marks: each row is a line of its own).
    void AppendTriple(std::string &out, Evaluator &calculation, std::int32_t red,
                      std::int32_t green, std::int32_t blue, TripleCells &cells, bool first) const;

    // A sweep's rows of the emitters that calculation was last given (the functions' sweep,
    // Calculation::SetSweptSources), one for each white point: wavelengths, the whole
    // nanometres of the wavelength columns, and sources, their text; first as for
    // AppendTriple. The triangle's cells are formatted once for all its white points.
    void AppendSources(std::string &out, Evaluator &calculation,
                       const std::array<std::int32_t, 3> &wavelengths,
                       const std::array<std::string_view, 3> &sources, TripleCells &cells,
                       bool first) const;

    // One calculation's row, every cell made from values, after the header; the observer
    // and the shape are those of values.Settings.
    std::string Single(const RowValues &values) const;

    // The error's text as this format shows it: English in the machine formats.
    std::string ErrorText(const Failure &failure) const;

    qsizetype WhiteCount() const { return m_Whites.size(); }
    const std::vector<Column> &Columns() const { return m_Columns; }

private:
    struct Segment
    {
        Column::Scope Depends;
        std::size_t Begin;
        std::size_t End;
    };

    // The rows of a triangle whose values hold its part (wavelengths, sources, path,
    // chromaticity, coverage), one for each white: the triangle's cells once, then each
    // white solved. tableWavelengths: the chromaticity cells of whole wavelengths, made once
    // for the run, else formatted here.
    void AppendRows(std::string &out, Evaluator &calculation, RowValues &values, TripleCells &cells,
                    bool tableWavelengths) const;
    void Put(std::string &out, std::size_t column, const RowValues &values) const;
    void PutSegment(std::string &out, const Segment &segment, const RowValues &values) const;
    RowValues WhiteValues(qsizetype white) const;
    // The text's row of values under m_Text: its cells, then the error's text beneath.
    void PutTextRow(std::string &out, const RowValues &values) const;

    CellLayout m_Layout;
    QList<White> m_Whites;
    std::vector<std::string> m_WhiteNames;
    std::array<WavelengthRange, 3> m_Ranges;
    std::optional<double> m_Lumens;
    std::optional<std::array<double, 3>> m_Drift;
    pelmora::SourceSettings m_Settings;
    std::vector<Column> m_Columns;
    std::vector<std::size_t> m_Widths;
    std::vector<Segment> m_Segments;
    // Per white, per segment of the white's cells: the laid-out cells.
    std::vector<std::vector<std::string>> m_WhiteSegments;
    // Per column, per wavelength of its primary's range: the laid-out cell of a column
    // that depends on one wavelength.
    std::vector<std::vector<std::string>> m_WavelengthCells;
    // The text's table of every column but the error's, which the text writes under its row;
    // none in CSV and JSON.
    std::optional<TextTable> m_Text;
    std::optional<std::size_t> m_ErrorColumn;
};

} // namespace pelmora
