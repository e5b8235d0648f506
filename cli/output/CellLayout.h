#pragma once

#include "cli/output/OutputFormat.h"
#include "text/NumberStyle.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelmora {

// One cell of a row: nothing, a whole number, a number in a style, or a text.
struct Cell
{
    enum class Kind { Empty, Integer, Number, Text };
    Kind Type = Kind::Empty;
    NumberStyle Style = NumberStyle::Window;
    double Number = 0.0;
    std::int64_t Integer = 0;
    std::string_view Text;

    static Cell Whole(std::int64_t value) { return {Kind::Integer, {}, 0.0, value, {}}; }
    static Cell Of(double value, NumberStyle style) { return {Kind::Number, style, value, 0, {}}; }
    static Cell Words(std::string_view text) { return {Kind::Text, {}, 0.0, 0, text}; }
};

// Where a text cell stands in its width.
enum class TextAlign { Right, Left };

// Cells of a table row as CSV (comma-separated, quoted where needed), as aligned text
// (aligned to a width in terminal columns, at least two blanks apart) or as the members of
// a JSON object ("name":value, numbers as numbers with the CSV's digits, an empty cell
// null), one object a line. Only the
// text layout uses a decimal separator other than ".".
class CellLayout
{
public:
    CellLayout(OutputFormat format, std::string decimalSeparator);

    // The cell's text alone: its digits or words, nothing for an empty one.
    void Value(std::string &out, const Cell &cell) const;
    // The cell laid out: first: the first of its row; name: its column (the JSON key);
    // width: the text layout's width in terminal columns, align: where the text stands in it.
    void Put(std::string &out, const Cell &cell, std::string_view name, std::size_t width,
             bool first, TextAlign align = TextAlign::Right) const
    {
        // The bulk of a sweep, on a short way of its own.
        if (m_Format == OutputFormat::Csv && cell.Type == Cell::Kind::Number)
            PutCsvNumber(out, cell.Number, cell.Style, first);
        else
            PutCell(out, cell, name, width, first, align);
    }
    // CSV only: a run of a row's cells, each exactly as Put lays it out, numbers, empty
    // cells and short plain texts in one append; first: the run begins the row.
    void PutCsvCells(std::string &out, std::span<const Cell> cells, bool first) const;
    void BeginRow(std::string &out) const;
    // Ends the row begun by the cells before it, and its line.
    void EndRow(std::string &out) const;

    OutputFormat Format() const { return m_Format; }
    const std::string &DecimalSeparator() const { return m_DecimalSeparator; }

    // The terminal columns of UTF-8 text (two for a wide character, none for a combining
    // mark): what a cell's width counts.
    static std::size_t DisplayWidth(std::string_view text);

private:
    void PutCsvNumber(std::string &out, double value, NumberStyle style, bool first) const;
    void PutCell(std::string &out, const Cell &cell, std::string_view name, std::size_t width,
                 bool first, TextAlign align = TextAlign::Right) const;

    OutputFormat m_Format;
    std::string m_DecimalSeparator;
};

} // namespace pelmora
