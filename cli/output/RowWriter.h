#pragma once

#include "calc/Gamut.h"
#include "cli/arguments/ArgumentRules.h"
#include "cli/commands/Calculation.h"
#include "cli/output/CellLayout.h"
#include "cli/output/OutputFormat.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The columns of a row, in order: one entry each makes the header, the CSV and text cells
// and the JSON keys.
struct Column
{
    // What a cell depends on: one wavelength (formatted once per run), the three (once per
    // triangle), the white point (once per run), or the whole row.
    enum class Scope { Wavelength, Triple, White, Row };

    std::string Name;
    // The unit of its values as the manual and the text header give it; empty for none.
    std::string Unit;
    Scope Depends = Scope::Row;
    // Which of its kind: the primary, the coordinate and primary (row * 3 + primary), the
    // reference gamut...
    std::size_t Index = 0;
    // The most characters its text cell can take, whatever the values: the text layout's
    // widths are fixed in advance, for a sweep streams its rows. 0: unbounded (the last).
    std::size_t Widest = 0;
    Cell (*Make)(const RowValues &values, std::size_t index) = nullptr;
};

// The columns of every row: wavelengths, the white (name, x, y), the nine chromaticities,
// the ratios, the coverage, with a flux the lumens and each primary's watts and lumens,
// then the status (ok, outside, error) and the error's text; after the white, where the
// numbers come from (table or functions).
// With a drift, its report's columns after the nearest reachable white's.
// With limits, the budget's columns of BudgetReport after the watts.
std::vector<Column> RowColumns(bool withPowers, bool withDrift = false, bool withLimits = false);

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
    // flux of --lumens, for the watts columns. sources: one calculation's emitters as its
    // wavelength columns show them, for their width. drift: --drift's, for its columns and,
    // in a sweep, each row's report (Calculation::DriftOf), which the drift must hold.
    RowWriter(OutputFormat format, std::string decimalSeparator, QList<White> whites,
              const std::array<WavelengthRange, 3> &ranges, std::optional<double> lumens,
              const Calculation &calculation, const std::array<std::string, 3> &sources = {},
              std::optional<std::array<double, 3>> drift = std::nullopt, bool withLimits = false);

    // The CSV header line, the text's names and units, or the opening of a sweep's JSON
    // array.
    std::string Header() const;
    // The close of the JSON array; empty for the others.
    std::string Footer() const;

    // A sweep's rows of one triple, one for each white point. first: these are the first
    // rows of the output (JSON puts a comma between rows).
    void AppendTriple(std::string &out, Calculation &calculation, std::int32_t red,
                      std::int32_t green, std::int32_t blue, TripleCells &cells, bool first) const;

    // A sweep's rows of the emitters that calculation was last given (the functions' sweep,
    // Calculation::SetSweptSources), one for each white point: wavelengths, the whole
    // nanometres of the wavelength columns, and sources, their text; first as for
    // AppendTriple. The triangle's cells are formatted once for all its white points.
    void AppendSources(std::string &out, Calculation &calculation,
                       const std::array<std::int32_t, 3> &wavelengths,
                       const std::array<std::string_view, 3> &sources, TripleCells &cells,
                       bool first) const;

    // One calculation's row, every cell made from values; a JSON object stands alone.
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
    void AppendRows(std::string &out, Calculation &calculation, RowValues &values,
                    TripleCells &cells, bool first, bool tableWavelengths) const;
    void Put(std::string &out, std::size_t column, const RowValues &values) const;
    void PutSegment(std::string &out, const Segment &segment, const RowValues &values) const;
    RowValues WhiteValues(qsizetype white) const;

    CellLayout m_Layout;
    QList<White> m_Whites;
    std::vector<std::string> m_WhiteNames;
    std::array<WavelengthRange, 3> m_Ranges;
    std::optional<double> m_Lumens;
    std::optional<std::array<double, 3>> m_Drift;
    std::vector<Column> m_Columns;
    std::vector<std::size_t> m_Widths;
    std::vector<Segment> m_Segments;
    // Per white, per segment of the white's cells: the laid-out cells.
    std::vector<std::vector<std::string>> m_WhiteSegments;
    // Per column, per wavelength of its primary's range: the laid-out cell of a column
    // that depends on one wavelength.
    std::vector<std::vector<std::string>> m_WavelengthCells;
};

} // namespace pelmora
