#pragma once

#include "calc/Gamut.h"
#include "cli/ArgumentRules.h"
#include "cli/CellLayout.h"
#include "cli/OutputFormat.h"

#include <QJsonObject>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

class Calculation;
struct Solution;

// Luminous flux asked for and the optical power of each primary, in watts.
struct PowerBudget
{
    double Lumens = 0.0;
    std::array<double, 3> Watts{};
};

// The rows of results, one per combination of primaries and white point: wavelengths,
// white, the nine chromaticities, the ratios, the coverage and a status (ok, outside or
// the error's text). CSV and text rows are put together from cells formatted once: each
// wavelength's chromaticity once for the whole run, each triangle's coverage once for all
// its white points. The writer is shared read-only between threads; each thread passes
// its own Calculation and TripleCells.
class RowWriter
{
public:
    // The cells that depend on the primaries alone.
    struct TripleCells
    {
        std::string Wavelengths;
        std::string Chromaticity;
        std::string Coverage;
        QJsonObject CoverageObject;
    };

    // calculation is used here only to read each wavelength's chromaticity.
    RowWriter(OutputFormat format, std::string decimalSeparator, QList<White> whites,
              const std::array<WavelengthRange, 3> &ranges, bool withPowers,
              Calculation &calculation);

    // The CSV or text header line, or the opening of the JSON array.
    std::string Header() const;
    // The close of the JSON array; empty for the others.
    std::string Footer() const;

    // The rows of one triple, one for each white point. first: these are the first rows of
    // the output (JSON puts a comma between rows). budget: for a single calculation.
    void AppendTriple(std::string &out, Calculation &calculation, std::int32_t red,
                      std::int32_t green, std::int32_t blue, TripleCells &cells, bool first,
                      const PowerBudget *budget = nullptr) const;

    // The JSON object of one row, the calculation set to its wavelengths.
    QJsonObject RowObject(const Calculation &calculation,
                          const std::array<std::int32_t, 3> &wavelengths, const White &white,
                          const Solution &solution, const QJsonObject &coverage,
                          const PowerBudget *budget) const;
    static QJsonObject CoverageObject(const pelmora::GamutCoverage &coverage);

    qsizetype WhiteCount() const { return m_Whites.size(); }

private:
    struct Column
    {
        std::string Name;
        std::size_t Width;
    };

    void AddColumn(std::string name, std::size_t valueWidth);
    std::size_t Width(std::size_t column) const { return m_Columns[column].Width; }
    void FillTripleCells(Calculation &calculation, std::int32_t red, std::int32_t green,
                         std::int32_t blue, TripleCells &cells) const;

    OutputFormat m_Format;
    CellLayout m_Layout;
    QList<White> m_Whites;
    std::vector<std::string> m_WhiteCells;
    std::array<WavelengthRange, 3> m_Ranges;
    bool m_WithPowers;
    std::vector<Column> m_Columns;
    // Per primary, per wavelength of its range: the laid-out x, y and z cells.
    std::array<std::vector<std::array<std::string, 3>>, 3> m_ChromaticityCells;
};

} // namespace pelmora
