/*
 * Lays out a text table for a terminal. The constructor sets each column's width from its widest
 * cell and its heading's widest word, narrows columns while the table is wider than the line, then
 * groups the columns into runs that each fit on one line. Heading and Row wrap each cell into its
 * column and pass the lines to PutLines, which prints one run at a time and indents every run
 * after the first by kIndent. The constructor sets m_Widths and m_Runs once, and every later call
 * uses them, so cells must come in column order.
 */
#include "cli/output/TextTable.h"

#include "text/TerminalText.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <utility>

namespace pelmora {

namespace {

// The blanks between two neighbouring columns of a run; the table's total width and the packing
// into runs count it once per gap.
constexpr std::size_t kGap = 2;
// A heading taller than this widens its column, where its words allow.
constexpr qsizetype kMostHeadingLines = 3;

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Empty text gives no lines, so an empty cell prints as blanks only. Text that already fits comes
// back whole without going through QString; longer text is wrapped by TerminalText::Wrap.
std::vector<std::string> WrapUtf8(std::string_view text, std::size_t width)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    if (CellLayout::DisplayWidth(text) <= width) {
        lines.emplace_back(text);
        return lines;
    }
    for (const QString &line : TerminalText::Wrap(FromUtf8(text), static_cast<int>(width)))
        lines.push_back(line.toStdString());
    return lines;
}

// A heading's words, parted at its blanks alone: a heading breaks between its words, a
// Chinese one too, never inside one.
std::vector<std::string> HeadingWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        // find returns npos when no blank is left, and min clamps that to the end so the last word
        // is still taken and the loop ends; runs of blanks give no empty words.
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        if (blank > start)
            words.emplace_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

// A heading in lines of at most width columns, broken at blanks; a word wider than the
// line stands alone on its line.
std::vector<std::string> WrapHeading(std::string_view text, std::size_t width)
{
    std::vector<std::string> lines;
    for (const std::string &word : HeadingWords(text)) {
        // A word starts a new line when it is the first, or when it would pass width after one
        // blank; for example, at width 8 "Power ratio" takes two lines, since 5 + 1 + 5 = 11.
        const bool fits =
            !lines.empty() &&
            CellLayout::DisplayWidth(lines.back()) + 1 + CellLayout::DisplayWidth(word) <= width;
        if (fits)
            lines.back().append(" ").append(word);
        else
            lines.push_back(word);
    }
    return lines;
}

std::size_t WidestHeadingWord(std::string_view text)
{
    std::size_t widest = 0;
    for (const std::string &word : HeadingWords(text))
        widest = std::max(widest, CellLayout::DisplayWidth(word));
    return widest;
}

// Trims only back to lineStart, so lines already in out keep their content.
void TrimEnd(std::string &out, std::size_t lineStart)
{
    while (out.size() > lineStart && out.back() == ' ')
        out.pop_back();
}

} // namespace

std::string TextTable::HeadingWithUnit(std::string_view heading, std::string_view unit)
{
    std::string text(heading);
    if (!unit.empty()) {
        // No blank is added before the unit when the heading is empty: ("", "nm") gives "nm", and
        // ("Peak", "nm") gives "Peak nm".
        if (!text.empty())
            text.push_back(' ');
        text.append(unit);
    }
    return text;
}

std::size_t TextTable::WidestWord(std::string_view text)
{
    std::size_t widest = 0;
    // Wrapped as narrow as it goes: every line is a piece that no line break parts.
    for (const std::string &piece : WrapUtf8(text, 1))
        widest = std::max(widest, CellLayout::DisplayWidth(piece));
    return widest;
}

TextTable::TextTable(std::vector<Column> columns, std::size_t lineWidth)
    : m_Columns(std::move(columns)), m_LineWidth(lineWidth)
{
    std::vector<std::size_t> least;
    for (const Column &column : m_Columns) {
        const std::size_t word = WidestHeadingWord(column.Heading);
        // A column is never narrower than its heading's widest word, so no heading word is broken.
        std::size_t width = std::max(column.Width, word);
        if (lineWidth == 0)
            width = std::max(width, CellLayout::DisplayWidth(column.Heading));
        const std::size_t whole = CellLayout::DisplayWidth(column.Heading);
        // The column widens one column at a time until its heading takes at most three lines or
        // the whole heading fits. For example, "a b c d" at width 1 takes four lines and stays at
        // four at width 2, but at width 3 it becomes "a b" and "c d".
        while (width < whole &&
               std::cmp_greater(WrapHeading(column.Heading, width).size(), kMostHeadingLines))
            ++width;
        m_Widths.push_back(width);
        // The least width narrowing may reach: the widest heading word, or else the smaller of the
        // cells' Narrowest and Width.
        least.push_back(std::max(word, std::min(column.Narrowest, column.Width)));
    }
    const auto total = [this] {
        return std::accumulate(m_Widths.begin(), m_Widths.end(), std::size_t{0}) +
               (m_Widths.empty() ? 0 : kGap * (m_Widths.size() - 1));
    };
    // Where narrowing makes the table fit, the widest column that may narrow gives a column
    // at a time; where it cannot, the columns keep their widths and the row takes lines.
    const std::size_t narrowest = std::accumulate(least.begin(), least.end(), std::size_t{0}) +
                                  (least.empty() ? 0 : kGap * (least.size() - 1));
    // Narrowing happens only when all columns at their least widths would fit. Each pass takes one
    // column from the widest column still above its least, and the strict > gives ties to the
    // leftmost column.
    while (lineWidth > 0 && narrowest <= lineWidth && total() > lineWidth) {
        std::size_t widest = m_Widths.size();
        for (std::size_t k = 0; k < m_Widths.size(); ++k) {
            if (m_Widths[k] > least[k] &&
                (widest == m_Widths.size() || m_Widths[k] > m_Widths[widest]))
                widest = k;
        }
        if (widest == m_Widths.size())
            break;
        --m_Widths[widest];
    }
    // Runs of columns, each as many as fit a line.
    std::size_t used = 0;
    for (std::size_t k = 0; k < m_Widths.size(); ++k) {
        if (m_Runs.empty()) {
            m_Runs.push_back({k, k + 1});
            used = m_Widths[k];
            continue;
        }
        // The first run has the whole line. Later runs lose kIndent, and min keeps a line narrower
        // than the indent at 0 room rather than letting the unsigned value wrap around.
        const std::size_t room =
            m_Runs.size() == 1 ? lineWidth : lineWidth - std::min(lineWidth, kIndent);
        // With lineWidth 0 every column joins one run. For example, widths 30, 30 and 30 on an
        // 80-column line give a first run of 62 columns, because adding the third would make 94.
        if (lineWidth > 0 && used + kGap + m_Widths[k] > room) {
            m_Runs.push_back({k, k + 1});
            used = m_Widths[k];
        } else {
            m_Runs.back().End = k + 1;
            used += kGap + m_Widths[k];
        }
    }
}

void TextTable::PutLines(std::string &out, const Run &run,
                         const std::vector<std::vector<std::string>> &lines, bool bottom) const
{
    std::size_t height = 0;
    for (std::size_t k = run.Begin; k < run.End; ++k)
        height = std::max(height, lines[k].size());
    // Runs are told apart by address: only the run stored at m_Runs.front() starts at column 0.
    const std::size_t indent = &run == &m_Runs.front() ? 0 : kIndent;
    for (std::size_t line = 0; line < height; ++line) {
        const std::size_t start = out.size();
        out.append(indent, ' ');
        for (std::size_t k = run.Begin; k < run.End; ++k) {
            if (k > run.Begin)
                out.append(kGap, ' ');
            const std::vector<std::string> &cell = lines[k];
            // Headings sit at the bottom and cells at the top. A one-line heading in a run three
            // lines tall skips two lines, so its words print on the last line.
            const std::size_t skip = bottom ? height - cell.size() : 0;
            const std::string empty;
            const std::string &text =
                line >= skip && line - skip < cell.size() ? cell[line - skip] : empty;
            const std::size_t width = CellLayout::DisplayWidth(text);
            // A line wider than its column, such as a long right-aligned cell, gets no padding and
            // pushes the rest of the line to the right.
            const std::size_t pad = width < m_Widths[k] ? m_Widths[k] - width : 0;
            if (m_Columns[k].Align == TextAlign::Right)
                out.append(pad, ' ').append(text);
            else
                out.append(text).append(pad, ' ');
        }
        // Removes the blanks that padding left at the end of the line.
        TrimEnd(out, start);
        out.push_back('\n');
    }
}

std::string TextTable::Heading() const
{
    std::vector<std::vector<std::string>> lines;
    for (std::size_t k = 0; k < m_Columns.size(); ++k)
        lines.push_back(WrapHeading(m_Columns[k].Heading, m_Widths[k]));
    std::string out;
    for (const Run &run : m_Runs)
        PutLines(out, run, lines, true);
    if (m_Runs.size() > 1)
        out.push_back('\n');
    return out;
}

void TextTable::Row(std::string &out, const std::vector<std::string> &cells,
                    std::string_view note) const
{
    std::vector<std::vector<std::string>> lines(m_Columns.size());
    // Cells beyond the last column are ignored, and a missing cell prints as blanks.
    for (std::size_t k = 0; k < m_Columns.size() && k < cells.size(); ++k) {
        // A cell wider than its column wraps only where the column's cells may.
        if (m_Columns[k].Align == TextAlign::Left)
            lines[k] = WrapUtf8(cells[k], m_Widths[k]);
        else if (!cells[k].empty())
            lines[k] = {cells[k]};
    }
    for (const Run &run : m_Runs)
        PutLines(out, run, lines, false);
    if (!note.empty()) {
        const std::string indent(kIndent, ' ');
        // The note is wrapped to the line width less the indent; with no line limit it stays on
        // one line.
        const std::vector<std::string> noteLines =
            m_LineWidth == 0 ? std::vector<std::string>{std::string(note)}
                             : WrapUtf8(note, m_LineWidth - std::min(m_LineWidth, kIndent));
        for (const std::string &line : noteLines)
            out.append(indent).append(line).push_back('\n');
    }
    // When rows take several lines, a blank line separates each row from the next, as one also
    // follows the heading.
    if (m_Runs.size() > 1)
        out.push_back('\n');
}

} // namespace pelmora
