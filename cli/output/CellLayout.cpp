/*
 * Writes cells of a table row into a caller's string as CSV, aligned text or JSON object members,
 * chosen once at construction along with the decimal separator. Put and PutCell choose the layout
 * from the format. CSV numbers take PutCsvNumber's single append, and PutCsvCells batches a run of
 * cells in a stack buffer, handing any cell it cannot batch to PutCell after flushing. BeginRow,
 * the cells and then EndRow must be called in that order for each row, since EndRow closes the
 * JSON brace, trims text padding and adds the newline.
 */
#include "cli/output/CellLayout.h"

#include "text/TerminalText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace pelmora {

namespace {

constexpr std::string_view kTextGap = "  ";

// CSV quoting wraps the text in double quotes and doubles each quote inside, so a"b becomes
// "a""b".
void Quoted(std::string &out, std::string_view text)
{
    out.push_back('"');
    for (const char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void JsonString(std::string &out, std::string_view text)
{
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            constexpr std::string_view hex = "0123456789abcdef";
            out.append("\\u00");
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 15]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

} // namespace

// Only the text layout keeps the given separator; CSV and JSON always get ".", which JSON numbers
// require and which keeps a comma separator from splitting a CSV cell.
CellLayout::CellLayout(OutputFormat format, std::string decimalSeparator)
    : m_Format(format),
      m_DecimalSeparator(format == OutputFormat::Text ? std::move(decimalSeparator) : ".")
{
}

std::size_t CellLayout::DisplayWidth(std::string_view text)
{
    return TerminalText::DisplayWidth(text);
}

void CellLayout::Value(std::string &out, const Cell &cell) const
{
    switch (cell.Type) {
    case Cell::Kind::Empty:
        return;
    case Cell::Kind::Integer: {
        // 24 characters hold any int64_t in decimal, whose longest form is 20 characters with the
        // sign.
        std::array<char, 24> buffer;
        const auto [end, error] =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), cell.Integer);
        out.append(buffer.data(), end);
        return;
    }
    case Cell::Kind::Number: {
        // FormatNumber fills the buffer and returns the count of characters written, which is what
        // append takes.
        std::array<char, kFormatResultCapacity> buffer;
        out.append(buffer.data(),
                   FormatNumber(cell.Number, cell.Style, buffer, m_DecimalSeparator));
        return;
    }
    case Cell::Kind::Text:
        out.append(cell.Text);
        return;
    }
}

void CellLayout::PutCsvNumber(std::string &out, double value, NumberStyle style, bool first) const
{
    // The separator and the digits in one append.
    std::array<char, kFormatResultCapacity + 1> buffer;
    // The comma is written in front of the digits. A row's first cell starts one character later
    // and is one shorter, so five digits append as six characters with the comma, or five without
    // it.
    buffer[0] = ',';
    const std::size_t length = FormatNumber(
        value, style,
        std::span<char, kFormatResultCapacity>(buffer.data() + 1, kFormatResultCapacity));
    out.append(buffer.data() + (first ? 1 : 0), length + (first ? 0 : 1));
}

void CellLayout::PutCsvCells(std::string &out, std::span<const Cell> cells, bool first) const
{
    // Room for a separator and the widest number of each cell of a run of 16.
    constexpr std::size_t kRun = 16;
    // Each cell is given room for a comma and the widest number. Text is taken only when shorter
    // than that room, so after the flush check below any batched cell fits.
    constexpr std::size_t kCellRoom = kFormatResultCapacity + 1;
    std::array<char, kRun * kCellRoom> buffer;
    std::size_t used = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell &cell = cells[i];
        const bool separated = !(first && i == 0);
        // Flushing before a cell that might not fit keeps the buffer from overflowing while the
        // output stays in order.
        if (used + kCellRoom > buffer.size()) {
            out.append(buffer.data(), used);
            used = 0;
        }
        if (cell.Type == Cell::Kind::Number) {
            if (separated)
                buffer[used++] = ',';
            used += FormatNumber(cell.Number, cell.Style,
                                 std::span<char, kFormatResultCapacity>(buffer.data() + used,
                                                                        kFormatResultCapacity));
        } else if (cell.Type == Cell::Kind::Empty) {
            if (separated)
                buffer[used++] = ',';
        } else if (cell.Type == Cell::Kind::Text && cell.Text.size() < kCellRoom &&
                   cell.Text.find_first_of(",\"\r\n") == cell.Text.npos) {
            // Text shorter than a cell's room and free of comma, quote, CR and LF needs no
            // quoting, so it goes in as is.
            if (separated)
                buffer[used++] = ',';
            std::memcpy(buffer.data() + used, cell.Text.data(), cell.Text.size());
            used += cell.Text.size();
        } else {
            // Anything else (an integer, a long text or one that needs quotes) flushes what is
            // batched first so the order holds, then goes through PutCell. Passing !separated
            // keeps the same comma rule.
            out.append(buffer.data(), used);
            used = 0;
            PutCell(out, cell, {}, 0, !separated);
        }
    }
    out.append(buffer.data(), used);
}

void CellLayout::PutCell(std::string &out, const Cell &cell, std::string_view name,
                         std::size_t width, bool first, TextAlign align) const
{
    switch (m_Format) {
    // In CSV an empty cell is just its separator, and an integer is written through Value.
    case OutputFormat::Csv:
        if (cell.Type == Cell::Kind::Number) {
            PutCsvNumber(out, cell.Number, cell.Style, first);
            return;
        }
        if (!first)
            out.append(1, ',');
        if (cell.Type == Cell::Kind::Text) {
            if (cell.Text.find_first_of(",\"\r\n") != cell.Text.npos)
                Quoted(out, cell.Text);
            else
                out.append(cell.Text);
        } else if (cell.Type == Cell::Kind::Integer) {
            Value(out, cell);
        }
        return;
    // Each cell becomes "name":value. An empty cell is null, text is a JSON string, and numbers
    // and integers are bare digits.
    case OutputFormat::Json:
        if (!first)
            out.push_back(',');
        JsonString(out, name);
        out.push_back(':');
        if (cell.Type == Cell::Kind::Empty)
            out.append("null");
        else if (cell.Type == Cell::Kind::Text)
            JsonString(out, cell.Text);
        else
            Value(out, cell);
        return;
    // Padding is counted on the cell's own characters, from start to the end. A narrower cell is
    // padded to width, with blanks before it when right-aligned and after it when left-aligned, so
    // "ok" right-aligned in width 7 gets five blanks in front. A wider cell is left as it is.
    case OutputFormat::Text: {
        if (!first)
            out.append(kTextGap);
        const std::size_t start = out.size();
        Value(out, cell);
        // Width counts terminal columns rather than bytes, so multi-byte UTF-8 text lines up with
        // ASCII.
        const std::size_t columns =
            DisplayWidth(std::string_view(out).substr(start, out.size() - start));
        if (columns < width && align == TextAlign::Right)
            out.insert(start, width - columns, ' ');
        else if (columns < width)
            out.append(width - columns, ' ');
        return;
    }
    }
}

void CellLayout::BeginRow(std::string &out) const
{
    if (m_Format == OutputFormat::Json)
        out.push_back('{');
}

void CellLayout::EndRow(std::string &out) const
{
    if (m_Format == OutputFormat::Json)
        out.push_back('}');
    // Removes the padding that left-aligned or short last cells leave, so no text line ends in
    // blanks. The trim stops at the first non-blank, such as the previous line's newline.
    if (m_Format == OutputFormat::Text) {
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
    }
    // Every format ends a row with a newline, which puts one JSON object on each line.
    out.push_back('\n');
}

} // namespace pelmora
