/*
 * Appends table cells to a row string in one of two layouts, chosen once at construction. The
 * CSV-style layout is used for every format except text; the other is right-aligned text. Each
 * cell leaves its separator behind it, and EndRow removes the last one before the line end, so
 * callers add cells in column order and then call EndRow.
 */
#include "cli/CellLayout.h"

#include "text/FormatResult.h"

#include <array>
#include <charconv>

namespace pelmora {

namespace {

constexpr std::string_view kTextGap = "  ";

} // namespace

CellLayout::CellLayout(OutputFormat format, std::string decimalSeparator)
    : m_Csv(format != OutputFormat::Text), m_DecimalSeparator(std::move(decimalSeparator))
{
}

void CellLayout::Text(std::string &out, std::string_view text, std::size_t width) const
{
    if (m_Csv) {
        // A field is quoted only when it holds a comma, quote or newline, and inner quotes are
        // doubled: a"b becomes "a""b".
        if (text.find_first_of(",\"\n") == std::string_view::npos) {
            out.append(text);
        } else {
            out.push_back('"');
            for (const char c : text) {
                if (c == '"')
                    out.push_back('"');
                out.push_back(c);
            }
            out.push_back('"');
        }
        out.push_back(',');
        return;
    }
    // Text longer than width is not cut, so that row's later columns shift right.
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    out.append(text);
    out.append(kTextGap);
}

void CellLayout::Number(std::string &out, double value, std::size_t width) const
{
    std::array<char, pelmora::kFormatResultCapacity> buffer;
    // CSV always gets '.', whatever separator the layout was given.
    const std::size_t length =
        pelmora::FormatResult(value, buffer, m_Csv ? std::string_view(".") : m_DecimalSeparator);
    const std::string_view text(buffer.data(), length);
    if (m_Csv) {
        // No quoting needed: a number has no comma.
        out.append(text);
        out.push_back(',');
        return;
    }
    Text(out, text, width);
}

void CellLayout::Integer(std::string &out, long value, std::size_t width) const
{
    // 24 bytes hold any 64-bit long together with its sign.
    std::array<char, 24> buffer;
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    Text(out, std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())),
         width);
}

void CellLayout::EndRow(std::string &out) const
{
    if (m_Csv) {
        // Only the separator left by the last cell is removed; an empty row just gets its line
        // end.
        if (!out.empty() && out.back() == ',')
            out.pop_back();
    } else if (out.ends_with(kTextGap)) {
        out.resize(out.size() - kTextGap.size());
    }
    out.push_back('\n');
}

} // namespace pelmora
