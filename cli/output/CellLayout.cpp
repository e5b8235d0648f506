#include "cli/output/CellLayout.h"

#include "text/SixDigits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace pelmora {

namespace {

constexpr std::string_view kTextGap = "  ";
constexpr std::string_view kZero = "0.000000";

std::size_t SixSignificant(double value, std::span<char, kFormatResultCapacity> buffer)
{
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, 6);
    return static_cast<std::size_t>(end - buffer.data());
}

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

std::size_t FormatNumber(double value, NumberStyle style,
                         std::span<char, kFormatResultCapacity> buffer,
                         std::string_view decimalSeparator)
{
    if (style == NumberStyle::Window && decimalSeparator == ".")
        return pelmora::FormatResult(value, buffer);
    std::size_t length = 0;
    if (style == NumberStyle::Significant) {
        length = SixSignificant(value, buffer);
    } else if (style == NumberStyle::SixDigits) {
        length = SixDigits(value, buffer);
    } else if (style == NumberStyle::Shortest) {
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        length = static_cast<std::size_t>(result.ptr - buffer.data());
    } else {
        length = pelmora::FormatResult(value, buffer);
        if (style == NumberStyle::NeverZero && value != 0.0 &&
            std::string_view(buffer.data(), length) == kZero)
            length = SixSignificant(value, buffer);
    }
    // The machine formats' numbers are written as they are.
    return decimalSeparator == "." ? length
                                   : pelmora::PutDecimalSeparator(buffer, length, decimalSeparator);
}

QString FormatNumber(double value, NumberStyle style, QChar decimalSeparator)
{
    std::array<char, kFormatResultCapacity> buffer;
    const QByteArray separator = QString(decimalSeparator).toUtf8();
    const std::size_t length = FormatNumber(
        value, style, buffer,
        std::string_view(separator.constData(), static_cast<std::size_t>(separator.size())));
    return QString::fromUtf8(buffer.data(), static_cast<qsizetype>(length));
}

CellLayout::CellLayout(OutputFormat format, std::string decimalSeparator)
    : m_Format(format),
      m_DecimalSeparator(format == OutputFormat::Text ? std::move(decimalSeparator) : ".")
{
}

std::size_t CellLayout::Characters(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

void CellLayout::Value(std::string &out, const Cell &cell) const
{
    switch (cell.Type) {
    case Cell::Kind::Empty:
        return;
    case Cell::Kind::Integer: {
        std::array<char, 24> buffer;
        const auto [end, error] =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), cell.Integer);
        out.append(buffer.data(), end);
        return;
    }
    case Cell::Kind::Number: {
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
    constexpr std::size_t kCellRoom = kFormatResultCapacity + 1;
    std::array<char, kRun * kCellRoom> buffer;
    std::size_t used = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell &cell = cells[i];
        const bool separated = !(first && i == 0);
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
            if (separated)
                buffer[used++] = ',';
            std::memcpy(buffer.data() + used, cell.Text.data(), cell.Text.size());
            used += cell.Text.size();
        } else {
            out.append(buffer.data(), used);
            used = 0;
            PutCell(out, cell, {}, 0, !separated);
        }
    }
    out.append(buffer.data(), used);
}

void CellLayout::PutCell(std::string &out, const Cell &cell, std::string_view name,
                         std::size_t width, bool first) const
{
    switch (m_Format) {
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
    case OutputFormat::Text: {
        if (!first)
            out.append(kTextGap);
        const std::size_t start = out.size();
        Value(out, cell);
        const std::size_t characters =
            Characters(std::string_view(out).substr(start, out.size() - start));
        if (characters < width)
            out.insert(start, width - characters, ' ');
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
    if (m_Format == OutputFormat::Json) {
        out.push_back('}');
        return;
    }
    if (m_Format == OutputFormat::Text) {
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
    }
    out.push_back('\n');
}

} // namespace pelmora
