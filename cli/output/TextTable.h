#pragma once

#include "cli/output/CellLayout.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// A text table for people that fits a terminal's width: each column under a heading of
// words, which wraps within the column's width (bottom-aligned, so the last words stand over
// the cells); a column of texts that may wrap narrows, down to its widest word, while the
// table is wider than the line; a table still wider puts each row on several lines, a run
// of columns each, the later ones indented, with a blank line between rows. Every line ends
// without blanks; a row's note (an error's text) follows it on lines of its own, wrapped.
class TextTable
{
public:
    // The terminal columns that a text table fits by default, as the help and the prose do.
    static constexpr std::size_t kLineWidth = 80;
    // The indent of a row's later lines and of its note.
    static constexpr std::size_t kIndent = 4;

    struct Column
    {
        // The heading's words, in UTF-8; the unit is its last word.
        std::string Heading;
        // The widest cell, in terminal columns.
        std::size_t Width = 0;
        // The widest word of a cell, for a column whose cells may wrap; else Width.
        std::size_t Narrowest = 0;
        TextAlign Align = TextAlign::Right;
    };

    // lineWidth 0: no limit (the columns as wide as their cells and headings' words allow
    // on one line each).
    TextTable(std::vector<Column> columns, std::size_t lineWidth);

    // The heading's lines.
    std::string Heading() const;
    // One row of cells, one a column, and its note (empty for none).
    void Row(std::string &out, const std::vector<std::string> &cells,
             std::string_view note = {}) const;

    // A heading's words and its unit, as one heading.
    static std::string HeadingWithUnit(std::string_view heading, std::string_view unit);
    // The widest word of a text, in terminal columns.
    static std::size_t WidestWord(std::string_view text);
    // The width of each column as laid out, and the runs of columns that share a line.
    const std::vector<std::size_t> &Widths() const { return m_Widths; }
    std::size_t LinesPerRow() const { return m_Runs.size(); }

private:
    struct Run
    {
        std::size_t Begin;
        std::size_t End;
    };
    // The lines of cells, each wrapped in its column, of one run.
    void PutLines(std::string &out, const Run &run,
                  const std::vector<std::vector<std::string>> &lines, bool bottom) const;

    std::vector<Column> m_Columns;
    std::vector<std::size_t> m_Widths;
    std::vector<Run> m_Runs;
    std::size_t m_LineWidth;
};

} // namespace pelmora
