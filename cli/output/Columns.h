#pragma once

#include "calc/ColourTemperature.h"
#include "calc/LaserBudget.h"
#include "calc/MixOptimum.h"
#include "calc/Ranking.h"
#include "cli/output/CellLayout.h"
#include "cli/output/RowValues.h"
#include "cli/output/TextTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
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
// CSV header's, the JSON key, what --columns picks it by), the unit of its values (the last
// word of the text's heading and the manual's), how its cell is made from a row, and its
// heading for people in the text.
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
    // The text's heading, in the language of the messages, without the unit; empty: the
    // name stands for it.
    std::string Heading = {};
};

// The heading that the text shows over a column: its own, else its name.
template <typename Row> std::string_view HeadingOf(const ColumnOf<Row> &column)
{
    return column.Heading.empty() ? std::string_view(column.Name)
                                  : std::string_view(column.Heading);
}

// The columns named, in the order of names, each once; names the table does not hold are
// passed over (ColumnChoice refuses them first).
template <typename Row>
std::vector<ColumnOf<Row>> PickColumns(const std::vector<ColumnOf<Row>> &columns,
                                       const std::vector<std::string> &names)
{
    std::vector<ColumnOf<Row>> picked;
    for (const std::string &name : names) {
        for (const ColumnOf<Row> &column : columns) {
            if (column.Name == name) {
                picked.push_back(column);
                break;
            }
        }
    }
    return picked;
}

// The names of columns, in their order.
template <typename Row>
std::vector<std::string> ColumnNames(const std::vector<ColumnOf<Row>> &columns)
{
    std::vector<std::string> names;
    for (const ColumnOf<Row> &column : columns)
        names.push_back(column.Name);
    return names;
}

// The columns of one calculation's and a sweep's rows.
using Column = ColumnOf<RowValues>;

// The text's columns of a sweep by default: the wavelengths, the white, the DCI-P3 and
// BT.2020 shares, the efficacy; with a flux each primary's watts; with a drift the worst
// corner's move; the status and the error's text.
std::vector<std::string> DefaultTextRowColumns(bool withPowers, bool withDrift);

// The columns of every row: wavelengths, the white (name, x, y), where the numbers come
// from (table or functions) with the observer and the line shape, the nine chromaticities,
// the ratios, the coverage, the white's figures, with a flux the target lumens and each
// primary's watts and lumens, then the status (ok, outside, error) and the error's text.
// With a drift, its report's columns after the nearest reachable white's.
// With limits, the budget's columns after the watts.
// With spectra, each measured primary's peak, centroid and FWHM after the wavelengths (empty
// for a primary that is not one measured emitter).
// temperatureOfWhite: the powers are balanced under the CIE 1931 2° observer, so the colour
// temperature is the white point's own, the same in every row of a white that the triangle
// mixes (ColumnScope::White; a row that does not mix it leaves it empty); else each row's.
// With the CIE 1931 chromaticities (an observer other than CIE 1931 2°), each primary's 1931
// x, y after the nine.
std::vector<Column> RowColumns(bool withPowers, bool withDrift = false, bool withLimits = false,
                               bool withSpectra = false, bool temperatureOfWhite = false,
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
    Units,
};

// A budget figure's column name and heading, for primary (0 red, 1 green, 2 blue) where it has one
// a primary; its unit; its cell, empty without a budget or without the figure.
std::string BudgetColumnName(BudgetFigure figure, std::size_t primary);
std::string BudgetColumnHeading(BudgetFigure figure, std::size_t primary);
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
            columns.back().Heading = BudgetColumnHeading(figure, primary);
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
// The text's columns of a ranking by default: the place, the three lasers, the BT.2020
// share, the efficacy, the ranked figure where it is none of those, and with a target flux
// the total electrical watts.
std::vector<std::string> DefaultTextRankColumns(bool withLumens, pelmora::RankKey key);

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
    // Of the mix's white as the CIE 1931 2° observer sees it.
    std::optional<pelmora::ColourTemperature> Temperature;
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
    int Count = 1;
    double Power = 0.0;
    pelmora::MixLaserShare Share;
    double LumensSharePercent = 0.0;
    bool AtLimit = false;
    std::int64_t Units = 0; // lit, where MaxPowerW is given
    bool SplitEvenly = false;
    const MixTotals *Totals = nullptr;
};

// The columns of one laser lit together, then those of the mix as a whole: a CSV row has
// both, a JSON line a laser's, the last JSON line the mix's.
std::vector<ColumnOf<MixRow>> MixLaserColumns();
std::vector<ColumnOf<MixRow>> MixTotalColumns();
// The text's columns of the lasers lit together by default: the laser, its wavelength, its
// power, lumens and share of them, its electrical watts, and whether it is at its limit.
std::vector<std::string> DefaultTextMixColumns();

// A table of rows made at once, in a format: CSV with its header line, JSON one object a
// line, or text under the columns' headings, each column as wide as its widest cell and the
// words of its heading, the table fitted to lineWidth terminal columns (0: no limit) as
// TextTable fits it.
template <typename Row>
std::string WriteTable(const CellLayout &layout, const std::vector<ColumnOf<Row>> &columns,
                       const std::vector<Row> &rows, std::size_t lineWidth = TextTable::kLineWidth)
{
    std::string out;
    if (layout.Format() == OutputFormat::Text) {
        std::vector<std::vector<std::string>> cells(rows.size(),
                                                    std::vector<std::string>(columns.size()));
        std::vector<TextTable::Column> text;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            TextTable::Column column{
                TextTable::HeadingWithUnit(HeadingOf(columns[k]), columns[k].Unit), 0, 0,
                columns[k].Align};
            for (std::size_t r = 0; r < rows.size(); ++r) {
                layout.Value(cells[r][k], columns[k].Make(rows[r], columns[k].Index));
                column.Width = std::max(column.Width, CellLayout::DisplayWidth(cells[r][k]));
                if (column.Align == TextAlign::Left)
                    column.Narrowest =
                        std::max(column.Narrowest, TextTable::WidestWord(cells[r][k]));
            }
            if (column.Align != TextAlign::Left)
                column.Narrowest = column.Width;
            text.push_back(std::move(column));
        }
        const TextTable table(std::move(text), lineWidth);
        out = table.Heading();
        for (const std::vector<std::string> &row : cells)
            table.Row(out, row);
        return out;
    }
    if (layout.Format() == OutputFormat::Csv) {
        for (std::size_t k = 0; k < columns.size(); ++k)
            layout.Put(out, Cell::Words(columns[k].Name), {}, 0, k == 0);
        layout.EndRow(out);
    }
    for (const Row &row : rows) {
        layout.BeginRow(out);
        for (std::size_t k = 0; k < columns.size(); ++k)
            layout.Put(out, columns[k].Make(row, columns[k].Index), columns[k].Name, 0, k == 0);
        layout.EndRow(out);
    }
    return out;
}

} // namespace pelmora
