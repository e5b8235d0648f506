#pragma once

#include "calc/LaserBudget.h"
#include "calc/MixOptimum.h"
#include "calc/Ranking.h"
#include "cli/output/CellLayout.h"
#include "cli/output/RowValues.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// What a cell depends on: one wavelength (formatted once per run), the three (once per
// triangle), the white point and the run's settings (once per run), or the whole row. A
// sweep's writer makes each cell once for what it depends on; a table of rows made all at
// once (a ranking, lasers lit together) has every cell of the whole row.
enum class ColumnScope { Wavelength, Triple, White, Row };

// One column of a table whose rows are of type Row, the same in every format: its name (the
// CSV header's, the JSON key, the text's heading), the unit of its values (the text's second
// heading line and the manual's), and how its cell is made from a row.
template <typename Row> struct ColumnOf
{
    using Scope = ColumnScope;

    std::string Name;
    // Empty for none.
    std::string Unit;
    Scope Depends = Scope::Row;
    // Which of its kind: the primary, the coordinate and primary (row * 3 + primary), the
    // reference gamut, the figure and primary...
    std::size_t Index = 0;
    // The most terminal columns its text cell can take, whatever the values, where a
    // sweep's text must know its widths before its rows stream; 0: unbounded, or measured
    // over the rows of a table made at once.
    std::size_t Widest = 0;
    Cell (*Make)(const Row &row, std::size_t index) = nullptr;
    TextAlign Align = TextAlign::Right;
};

// The columns of one calculation's and a sweep's rows.
using Column = ColumnOf<RowValues>;

// The columns of every row: wavelengths, the white (name, x, y), where the numbers come
// from (table or functions) with the observer and the line shape, the nine chromaticities,
// the ratios, the coverage, the white's figures, with a flux the target lumens and each
// primary's watts and lumens, then the status (ok, outside, error) and the error's text.
// With a drift, its report's columns after the nearest reachable white's.
// With limits, the budget's columns after the watts. With the CIE 1931 chromaticities (an
// observer other than CIE 1931 2°), each primary's 1931 x, y after the nine.
std::vector<Column> RowColumns(bool withPowers, bool withDrift = false, bool withLimits = false,
                               bool withCie1931 = false);

// The figures of a laser budget as columns: one column each, or one a primary.
enum class BudgetFigure {
    MaxPower,
    Within,
    Shortfall,
    MostLumens,
    FirstLimit,
    WallPlugEfficiency,
    Electrical,
    TotalElectrical,
    TotalHeat,
};

// A budget figure's column name, for primary (0 red, 1 green, 2 blue) where it has one a
// primary; its unit; its cell, empty without a budget or without the figure.
std::string BudgetColumnName(BudgetFigure figure, std::size_t primary);
const char *BudgetColumnUnit(BudgetFigure figure);
bool BudgetPerPrimary(BudgetFigure figure);
Cell BudgetCell(const pelmora::LaserBudget *budget, BudgetFigure figure, std::size_t primary);

// Appends the columns of figures, in their order, to the columns of rows whose budget
// BudgetOf gives (null for none): the one description of a budget's columns for every
// mode that has one.
template <typename Row, const pelmora::LaserBudget *(*BudgetOf)(const Row &)>
void AppendBudgetColumns(std::vector<ColumnOf<Row>> &columns,
                         std::initializer_list<BudgetFigure> figures, std::size_t widest = 0)
{
    for (const BudgetFigure figure : figures) {
        const std::size_t count = BudgetPerPrimary(figure) ? 3 : 1;
        for (std::size_t primary = 0; primary < count; ++primary) {
            columns.push_back({BudgetColumnName(figure, primary), BudgetColumnUnit(figure),
                               ColumnScope::Row, static_cast<std::size_t>(figure) * 3 + primary,
                               // The primary's name is the widest first limit.
                               figure == BudgetFigure::FirstLimit && widest ? 5 : widest,
                               [](const Row &row, std::size_t k) {
                                   return BudgetCell(BudgetOf(row),
                                                     static_cast<BudgetFigure>(k / 3), k % 3);
                               }});
        }
    }
}

// One row of a ranking: the combination and what its cells need.
struct RankRow
{
    std::size_t Place = 0;
    const pelmora::RankedCombination *Combination = nullptr;
    std::array<std::string_view, 3> Names{};
    std::array<double, 3> Wavelengths{};
    // The run's observer and line shape, as their options name them.
    std::string_view Observer;
    std::string_view Shape;
};

// A ranking's columns: the place, the lasers, where the numbers come from, the coverage and
// the figures of the key; with a target flux, its budget's.
std::vector<ColumnOf<RankRow>> RankColumns(bool withLumens);

// The figures of lasers lit together as a whole.
struct MixTotals
{
    std::string WhiteName;
    pelmora::ChromaticityXY White;
    std::string Observer;
    std::string Shape;
    pelmora::MixObjective Objective = pelmora::MixObjective::MostLumens;
    std::optional<double> Target;
    bool Reached = true;
    pelmora::MixOptimum Mix;
    // None where a laser without a limit makes it unknown.
    std::optional<double> MostLumens;
};

// One laser of lasers lit together, every figure computed once, and the totals of the mix.
struct MixRow
{
    std::string Name;
    std::string Colour;
    double WavelengthNm = 0.0;
    double FwhmNm = 0.0;
    // As the catalogue gives them.
    std::optional<double> MaxPowerW;
    std::optional<double> WallPlugEfficiency;
    double Power = 0.0;
    pelmora::MixLaserShare Share;
    double LumensSharePercent = 0.0;
    bool AtLimit = false;
    const MixTotals *Totals = nullptr;
};

// The columns of one laser lit together, then those of the mix as a whole: a CSV row has
// both, a JSON line a laser's, the last JSON line the mix's.
std::vector<ColumnOf<MixRow>> MixLaserColumns();
std::vector<ColumnOf<MixRow>> MixTotalColumns();

// A table of rows made at once, in a format: CSV with its header line, JSON one object a
// line, or text with the names and the units as two heading lines, each column as wide as
// its widest name, unit or cell in terminal columns.
template <typename Row>
std::string WriteTable(const CellLayout &layout, const std::vector<ColumnOf<Row>> &columns,
                       const std::vector<Row> &rows)
{
    std::vector<std::size_t> widths(columns.size());
    if (layout.Format() == OutputFormat::Text) {
        for (std::size_t k = 0; k < columns.size(); ++k) {
            widths[k] = std::max(CellLayout::DisplayWidth(columns[k].Name),
                                 CellLayout::DisplayWidth(columns[k].Unit));
            for (const Row &row : rows) {
                std::string cell;
                layout.Value(cell, columns[k].Make(row, columns[k].Index));
                widths[k] = std::max(widths[k], CellLayout::DisplayWidth(cell));
            }
        }
    }
    std::string out;
    const auto heading = [&](auto text) {
        for (std::size_t k = 0; k < columns.size(); ++k)
            layout.Put(out, Cell::Words(text(columns[k])), {}, widths[k], k == 0, columns[k].Align);
        layout.EndRow(out);
    };
    if (layout.Format() != OutputFormat::Json)
        heading([](const ColumnOf<Row> &column) -> std::string_view { return column.Name; });
    if (layout.Format() == OutputFormat::Text)
        heading([](const ColumnOf<Row> &column) -> std::string_view { return column.Unit; });
    for (const Row &row : rows) {
        layout.BeginRow(out);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            layout.Put(out, columns[k].Make(row, columns[k].Index), columns[k].Name, widths[k],
                       k == 0, columns[k].Align);
        }
        layout.EndRow(out);
    }
    return out;
}

} // namespace pelmora
