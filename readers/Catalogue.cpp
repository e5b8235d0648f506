#include "readers/Catalogue.h"

#include "calc/AcceptedWavelengths.h"
#include "calc/Emitters.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

enum class Column { Name, Wavelength, Fwhm, MaxPower, Efficiency, Colour, Count };
constexpr std::size_t kColumnCount = std::size(kCatalogueColumns);

constexpr std::array<const char *, 3> kColourNames = {"red", "green", "blue"};

// What refused the file, before the file's name is added: thrown from where it is found.
struct Failure
{
    CatalogueError Error;
};

[[noreturn]] void Fail(CatalogueProblem problem, int line)
{
    Failure failure;
    failure.Error.Problem = problem;
    failure.Error.Line = line;
    throw failure;
}

[[noreturn]] void Fail(CatalogueError error)
{
    throw Failure{std::move(error)};
}

CatalogueError At(CatalogueProblem problem, int line)
{
    CatalogueError error;
    error.Problem = problem;
    error.Line = line;
    return error;
}

// One code point of valid UTF-8 text at text[at], and its length in bytes.
struct CodePoint
{
    char32_t Value = 0;
    std::size_t Bytes = 0;
};

// The code point that begins at text[at], or {0, 0} where the bytes there are not UTF-8
// (overlong forms, surrogates and values above U+10FFFF included; a sequence cut short too).
CodePoint Decode(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80)
        return {first, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        value = first & 0x1Fu;
        least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        value = first & 0x0Fu;
        least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        value = first & 0x07u;
        least = 0x10000;
    } else {
        return {};
    }
    if (text.size() - at < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0u) != 0x80u)
            return {};
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, length};
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Unicode's control characters (general category Cc).
bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// White space as Unicode has it: the separators (Zs, Zl, Zp) and the controls tab to CR and
// NEL.
bool IsSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The code points of valid UTF-8 text, in order.
template <typename Each> void ForEachCodePoint(std::string_view text, Each each)
{
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint c = Decode(text, at);
        // A byte that is not UTF-8 (only in a file's name) taken for U+FFFD.
        const std::size_t bytes = c.Bytes == 0 ? 1 : c.Bytes;
        if (!each(c.Bytes == 0 ? char32_t(0xFFFD) : c.Value, at, bytes))
            return;
        at += bytes;
    }
}

// Valid UTF-8 text without the white space around it.
std::string_view Trimmed(std::string_view text)
{
    std::size_t first = text.size();
    std::size_t end = 0;
    ForEachCodePoint(text, [&](char32_t c, std::size_t at, std::size_t bytes) {
        if (!IsSpace(c)) {
            first = std::min(first, at);
            end = at + bytes;
        }
        return true;
    });
    return first < end ? text.substr(first, end - first) : std::string_view();
}

// Text quoted in a message, on one line: cut after kMostShown UTF-16 units unless whole (a
// character cut in half shown as U+FFFD).
constexpr std::size_t kMostShown = 40;
constexpr std::size_t kWhole = static_cast<std::size_t>(-1);
std::string Shown(std::string_view text, std::size_t most = kMostShown)
{
    std::string shown;
    std::size_t units = 0;
    ForEachCodePoint(text, [&](char32_t c, std::size_t, std::size_t) {
        const std::size_t width = c >= 0x10000 ? 2 : 1;
        if (units >= most)
            return false;
        if (units + width > most) {
            AppendUtf8(shown, 0xFFFD);
        } else if (c == U'\n') {
            shown += "\\n";
        } else if (IsControl(c) || c == 0x2028 || c == 0x2029) {
            static constexpr char kHex[] = "0123456789abcdef";
            shown += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                shown += kHex[(c >> shift) & 0xF];
        } else {
            AppendUtf8(shown, c);
        }
        units += width;
        return true;
    });
    std::size_t total = 0;
    ForEachCodePoint(text, [&](char32_t c, std::size_t, std::size_t) {
        total += c >= 0x10000 ? 2 : 1;
        return total <= most;
    });
    if (total > most)
        AppendUtf8(shown, 0x2026); // an ellipsis
    return shown;
}

CatalogueError WithText(CatalogueProblem problem, int line, std::string_view text)
{
    CatalogueError error = At(problem, line);
    error.Text = Shown(text);
    return error;
}

// Whether the bytes are UTF-16 text, and which byte order: a byte-order mark, or the NUL
// bytes of ASCII text in UTF-16 (a header is), every other byte from the first, over most of
// the first 256 code units.
std::optional<int> Utf16Order(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE"))
        return 0;
    if (bytes.starts_with("\xFE\xFF"))
        return 1;
    const std::size_t units = std::min<std::size_t>(bytes.size() / 2, 256);
    if (units < 2)
        return std::nullopt;
    std::array<std::size_t, 2> ascii{}; // units whose high byte alone is 0: LE, BE
    for (std::size_t u = 0; u < units; ++u) {
        const char first = bytes[2 * u];
        const char second = bytes[2 * u + 1];
        if (first != '\0' && second == '\0')
            ++ascii[0];
        else if (first == '\0' && second != '\0')
            ++ascii[1];
    }
    for (int order = 0; order < 2; ++order) {
        const std::size_t at = static_cast<std::size_t>(order);
        const bool firstUnit = bytes[1 - at] == '\0' && bytes[at] != '\0';
        if (firstUnit && 4 * ascii[at] >= 3 * units)
            return order;
    }
    return std::nullopt;
}

// The bytes checked as text: no NUL, valid UTF-8 (a leading byte-order mark dropped), and no
// control character but tab and line ends (LF, or CR before LF).
std::string_view Decoded(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // The line of a byte: one more than the line ends before it.
    const auto lineOf = [&bytes](std::size_t at) {
        return 1 + static_cast<int>(std::count(
                       bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    };
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        Fail(CatalogueProblem::NulByte, lineOf(nul));
    int line = 1;
    for (std::size_t at = 0; at < bytes.size();) {
        const CodePoint c = Decode(bytes, at);
        if (c.Bytes == 0)
            Fail(CatalogueProblem::NotUtf8, lineOf(at));
        at += c.Bytes;
    }
    for (std::size_t at = 0; at < bytes.size();) {
        const CodePoint c = Decode(bytes, at);
        if (c.Value == U'\n') {
            ++line;
        } else {
            const bool lineEnd = c.Value == U'\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
            if (IsControl(c.Value) && c.Value != U'\t' && !lineEnd) {
                CatalogueError error = At(CatalogueProblem::ControlCharacter, line);
                error.Numbers = {static_cast<std::int64_t>(c.Value)};
                Fail(std::move(error));
            }
        }
        at += c.Bytes;
    }
    return bytes;
}

struct Record
{
    std::vector<std::string> Fields;
    int Line = 0;
};

// RFC 4180 records, each field without the blanks around it; comment lines and blank lines
// left out. Every character the records are parted by is ASCII, so the UTF-8 text is read
// byte by byte.
class RecordReader
{
public:
    explicit RecordReader(std::string_view text) : m_Text(text) {}

    // The next record, or false at the end of the text.
    bool Next(Record &record)
    {
        while (m_At < m_Text.size()) {
            std::size_t first = m_At;
            while (first < m_Text.size() && IsBlank(m_Text[first]))
                ++first;
            if (first < m_Text.size() && m_Text[first] == '#') {
                SkipLine();
                continue;
            }
            if (first == m_Text.size() || AtLineEnd(first)) {
                m_At = first;
                SkipLine();
                continue;
            }
            record.Line = m_Line;
            record.Fields.clear();
            ReadFields(record.Fields);
            return true;
        }
        return false;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

    bool AtLineEnd(std::size_t at) const
    {
        return m_Text[at] == '\n' ||
               (m_Text[at] == '\r' && at + 1 < m_Text.size() && m_Text[at + 1] == '\n');
    }

    // Past the next line end, or to the end of the text.
    void SkipLine()
    {
        const std::size_t end = m_Text.find('\n', m_At);
        m_At = end == std::string_view::npos ? m_Text.size() : end + 1;
        ++m_Line;
    }

    void ReadFields(std::vector<std::string> &fields)
    {
        for (;;) {
            fields.push_back(ReadField());
            if (m_At == m_Text.size())
                return;
            if (m_Text[m_At] == ',') {
                ++m_At;
                continue;
            }
            // A line end: what ReadField stops at besides a comma.
            SkipLine();
            return;
        }
    }

    std::string ReadField()
    {
        while (m_At < m_Text.size() && IsBlank(m_Text[m_At]))
            ++m_At;
        if (m_At < m_Text.size() && m_Text[m_At] == '"')
            return ReadQuoted();
        const std::size_t first = m_At;
        while (m_At < m_Text.size() && m_Text[m_At] != ',' && !AtLineEnd(m_At)) {
            if (m_Text[m_At] == '"')
                Fail(CatalogueProblem::QuoteInsideField, m_Line);
            ++m_At;
        }
        return std::string(Trimmed(m_Text.substr(first, m_At - first)));
    }

    std::string ReadQuoted()
    {
        const int opened = m_Line;
        ++m_At;
        std::string value;
        for (;;) {
            if (m_At == m_Text.size())
                Fail(CatalogueProblem::QuoteNotClosed, opened);
            const char c = m_Text[m_At];
            if (c == '"') {
                if (m_At + 1 < m_Text.size() && m_Text[m_At + 1] == '"') {
                    value += '"';
                    m_At += 2;
                    continue;
                }
                ++m_At;
                break;
            }
            if (c == '\r' && AtLineEnd(m_At)) {
                ++m_At;
                continue;
            }
            if (c == '\n')
                ++m_Line;
            value += c;
            ++m_At;
        }
        while (m_At < m_Text.size() && IsBlank(m_Text[m_At]))
            ++m_At;
        if (m_At < m_Text.size() && m_Text[m_At] != ',' && !AtLineEnd(m_At))
            Fail(CatalogueProblem::TextAfterQuote, m_Line);
        return std::string(Trimmed(value));
    }

    std::string_view m_Text;
    std::size_t m_At = 0;
    int m_Line = 1;
};

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLowered(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), AsciiLower);
    return lowered;
}

// The names compared regardless of case: every name here is ASCII, and no other character
// folds to one of their letters.
bool SameName(std::string_view text, std::string_view name)
{
    return AsciiLowered(text) == name;
}

// The header's columns, in the file's order: none for a column ignored, whose name (shown,
// each once) is added to ignored.
std::vector<std::optional<Column>> Columns(const Record &header, std::vector<std::string> &ignored)
{
    std::vector<std::optional<Column>> columns;
    const auto has = [&columns](Column c) {
        return std::find(columns.begin(), columns.end(), c) != columns.end();
    };
    for (const std::string &field : header.Fields) {
        std::optional<Column> found;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            if (SameName(field, kCatalogueColumns[c]))
                found = static_cast<Column>(c);
        }
        if (!found) {
            // Named once, as first spelt: names that differ in case alone are one.
            if (std::none_of(header.Fields.begin(),
                             header.Fields.begin() + (&field - header.Fields.data()),
                             [&field](const std::string &before) {
                                 return AsciiLowered(before) == AsciiLowered(field);
                             }))
                ignored.push_back(Shown(field));
            columns.emplace_back();
            continue;
        }
        if (has(*found)) {
            CatalogueError error = At(CatalogueProblem::ColumnTwice, header.Line);
            error.Column = kCatalogueColumns[static_cast<std::size_t>(*found)];
            Fail(std::move(error));
        }
        columns.push_back(*found);
    }
    for (const Column required : {Column::Name, Column::Wavelength}) {
        if (!has(required)) {
            CatalogueError error = At(CatalogueProblem::ColumnMissing, header.Line);
            error.Column = kCatalogueColumns[static_cast<std::size_t>(required)];
            Fail(std::move(error));
        }
    }
    return columns;
}

// The digits of a decimal number, C-locale: [+-] then digits with a full stop among or
// before them, then an exponent.
bool IsDecimal(std::string_view text)
{
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const auto digits = [&]() {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - from;
    };
    const std::size_t whole = digits();
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = digits();
    }
    if (whole == 0 && fraction == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (digits() == 0)
            return false;
    }
    return at == text.size();
}

// Whether a decimal number too large or too small for a double is too large: its leading
// digit's power of ten is above 0.
bool Overflows(std::string_view decimal)
{
    std::size_t at = decimal.find_first_of("123456789");
    const std::size_t point = decimal.find('.');
    const std::size_t mark = decimal.find_first_of("eE");
    const std::size_t end = mark == std::string_view::npos ? decimal.size() : mark;
    if (at == std::string_view::npos || at > end)
        return false; // all zeros: never out of range
    const std::size_t dot = point == std::string_view::npos || point > end ? end : point;
    std::int64_t power =
        at < dot ? static_cast<std::int64_t>(dot - at) - 1 : -static_cast<std::int64_t>(at - dot);
    if (mark != std::string_view::npos) {
        std::size_t e = mark + 1;
        const bool negative = e < decimal.size() && decimal[e] == '-';
        if (e < decimal.size() && (decimal[e] == '+' || decimal[e] == '-'))
            ++e;
        std::int64_t exponent = 0;
        for (; e < decimal.size(); ++e)
            exponent = std::min<std::int64_t>(exponent * 10 + (decimal[e] - '0'), 1'000'000'000);
        power += negative ? -exponent : exponent;
    }
    return power > 0;
}

// A finite number, C-locale (the minus sign U+2212 read as '-'), or a failure naming the
// column.
double Number(const std::string &text, const char *column, int line)
{
    const auto fail = [&](CatalogueProblem problem) {
        CatalogueError error = WithText(problem, line, text);
        error.Column = column;
        Fail(std::move(error));
    };
    const std::string lowered = AsciiLowered(text);
    std::string_view bare = lowered;
    if (bare.starts_with('+') || bare.starts_with('-'))
        bare.remove_prefix(1);
    if (bare == "nan" || bare == "inf" || bare == "infinity")
        fail(CatalogueProblem::NotFinite);
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 3, "\xE2\x88\x92") == 0) {
            plain += '-';
            at += 2;
        } else {
            plain += text[at];
        }
    }
    const std::string plainLowered = AsciiLowered(plain);
    if (plainLowered == "-inf" || plainLowered == "+inf")
        fail(CatalogueProblem::NotFinite);
    if (!IsDecimal(plain))
        fail(CatalogueProblem::NotNumber);
    const std::size_t first = plain.starts_with('+') ? 1 : 0;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(plain.data() + first, plain.data() + plain.size(), value);
    if (error == std::errc() && end == plain.data() + plain.size())
        return value;
    if (error != std::errc::result_out_of_range)
        fail(CatalogueProblem::NotNumber);
    if (Overflows(plain))
        fail(CatalogueProblem::NotFinite);
    // A number too close to 0 for a double is read as 0, its nearest, for the range to judge;
    // only where its signs are ASCII.
    if (!IsDecimal(bare) || bare.starts_with('+') || bare.starts_with('-'))
        fail(CatalogueProblem::NotNumber);
    return 0.0;
}

bool InRange(double wavelength, int colour)
{
    const WavelengthRange range = kAcceptedWavelengths[static_cast<std::size_t>(colour)];
    return wavelength >= range.First && wavelength <= range.Last;
}

// A count of units: ASCII digits, 1 to kCatalogueMostCount.
int Count(const std::string &text, int line)
{
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    int value = 0;
    if (digits) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            value = 0;
    }
    if (value < 1 || value > kCatalogueMostCount) {
        CatalogueError error = WithText(CatalogueProblem::CountNotWhole, line, text);
        error.Numbers = {kCatalogueMostCount};
        Fail(std::move(error));
    }
    return value;
}

CatalogueLaser Laser(const Record &row, const std::vector<std::optional<Column>> &columns)
{
    if (row.Fields.size() != columns.size()) {
        CatalogueError error = At(CatalogueProblem::FieldCount, row.Line);
        error.Numbers = {static_cast<std::int64_t>(row.Fields.size()),
                         static_cast<std::int64_t>(columns.size())};
        Fail(std::move(error));
    }
    CatalogueLaser laser;
    laser.Line = row.Line;
    std::optional<int> colour;
    std::string wavelengthText;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i])
            continue;
        const std::string &text = row.Fields[i];
        const Column column = *columns[i];
        const char *name = kCatalogueColumns[static_cast<std::size_t>(column)];
        if (text.empty() && (column == Column::Name || column == Column::Wavelength)) {
            CatalogueError error = At(CatalogueProblem::EmptyRequired, row.Line);
            error.Column = name;
            Fail(std::move(error));
        }
        if (text.empty())
            continue;
        switch (column) {
        case Column::Name:
            laser.Name = text;
            break;
        case Column::Wavelength:
            wavelengthText = text;
            laser.WavelengthNm = Number(text, name, row.Line);
            break;
        case Column::Fwhm:
            laser.FwhmNm = Number(text, name, row.Line);
            if (!(laser.FwhmNm >= 0.0 && laser.FwhmNm <= kMaxFwhm)) {
                CatalogueError error = WithText(CatalogueProblem::WidthOutOfRange, row.Line, text);
                error.Limit = kMaxFwhm;
                Fail(std::move(error));
            }
            break;
        case Column::MaxPower:
            laser.MaxPowerW = Number(text, name, row.Line);
            if (!(*laser.MaxPowerW > 0.0))
                Fail(WithText(CatalogueProblem::PowerNotPositive, row.Line, text));
            break;
        case Column::Efficiency:
            laser.WallPlugEfficiency = Number(text, name, row.Line);
            if (!(*laser.WallPlugEfficiency > 0.0 && *laser.WallPlugEfficiency <= 1.0))
                Fail(WithText(CatalogueProblem::EfficiencyOutOfRange, row.Line, text));
            break;
        case Column::Colour:
            for (int c = 0; c < static_cast<int>(kColourNames.size()); ++c) {
                if (SameName(text, kColourNames[static_cast<std::size_t>(c)]))
                    colour = c;
            }
            if (!colour)
                Fail(WithText(CatalogueProblem::UnknownColour, row.Line, text));
            break;
        case Column::Count:
            laser.Count = Count(text, row.Line);
            break;
        }
    }
    if (colour) {
        if (!InRange(laser.WavelengthNm, *colour)) {
            CatalogueError error =
                WithText(CatalogueProblem::OutsideColour, row.Line, wavelengthText);
            error.Colour = *colour;
            Fail(std::move(error));
        }
        laser.Colour = *colour;
        return laser;
    }
    for (int c = 0; c < static_cast<int>(kAcceptedWavelengths.size()); ++c) {
        if (InRange(laser.WavelengthNm, c)) {
            laser.Colour = c;
            return laser;
        }
    }
    Fail(WithText(CatalogueProblem::OutsideEveryColour, row.Line, wavelengthText));
}

[[noreturn]] void FailTooLarge()
{
    CatalogueError error = At(CatalogueProblem::TooLarge, 0);
    error.Numbers = {kCatalogueMostBytes / (1024 * 1024)};
    Fail(std::move(error));
}

std::vector<CatalogueLaser> Parsed(std::string_view bytes, std::vector<std::string> &ignored)
{
    if (static_cast<std::int64_t>(bytes.size()) > kCatalogueMostBytes)
        FailTooLarge();
    if (bytes.empty() || bytes == "\xEF\xBB\xBF")
        Fail(CatalogueProblem::Empty, 0);
    if (const std::optional<int> order = Utf16Order(bytes)) {
        CatalogueError error = At(CatalogueProblem::Utf16, 0);
        error.Numbers = {*order};
        Fail(std::move(error));
    }
    const std::string_view text = Decoded(bytes);
    RecordReader reader(text);
    Record header;
    if (!reader.Next(header))
        Fail(CatalogueProblem::NoHeader, 0);
    const std::vector<std::optional<Column>> columns = Columns(header, ignored);
    std::vector<CatalogueLaser> lasers;
    std::unordered_map<std::string, int> lineOfName;
    Record row;
    while (reader.Next(row)) {
        CatalogueLaser laser = Laser(row, columns);
        if (const auto before = lineOfName.find(laser.Name); before != lineOfName.end()) {
            CatalogueError error = WithText(CatalogueProblem::NameTwice, row.Line, laser.Name);
            error.Numbers = {before->second};
            Fail(std::move(error));
        }
        lineOfName.emplace(laser.Name, laser.Line);
        lasers.push_back(std::move(laser));
    }
    if (lasers.empty())
        Fail(CatalogueProblem::NoLaser, 0);
    return lasers;
}

// Closes a file descriptor when it leaves scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_Fd(fd) {}
    ~Descriptor()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return m_Fd; }

private:
    int m_Fd;
};

[[noreturn]] void FailSystem(int systemError)
{
    CatalogueError error = At(CatalogueProblem::CannotRead, 0);
    error.SystemError = systemError;
    Fail(std::move(error));
}

// The file's bytes: a regular file, at most one byte above the limit (which Parsed refuses).
std::string Contents(const std::string &path)
{
    // Opened without waiting for a writer (a FIFO), then looked at before anything is read.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        FailSystem(errno);
    struct stat status = {};
    if (::fstat(file.Get(), &status) != 0)
        FailSystem(errno);
    if (!S_ISREG(status.st_mode))
        Fail(CatalogueProblem::NotRegularFile, 0);
    if (status.st_size > kCatalogueMostBytes)
        FailTooLarge();
    // Read to the end, for the size may have changed since: a file that grew is refused by
    // the limit as soon as it passes it, and never read further.
    const auto most = static_cast<std::size_t>(kCatalogueMostBytes);
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t read = 0;
    for (;;) {
        if (read == bytes.size()) {
            if (bytes.size() > most)
                break;
            bytes.resize(std::min(bytes.size() * 2, most + 1));
        }
        const ssize_t got = ::read(file.Get(), bytes.data() + read, bytes.size() - read);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            FailSystem(errno);
        if (got == 0)
            break;
        read += static_cast<std::size_t>(got);
    }
    bytes.resize(read);
    return bytes;
}

CatalogueReading Refused(std::string_view fileName, Failure failure)
{
    CatalogueReading reading;
    reading.Error = std::move(failure.Error);
    reading.Error->File = Shown(fileName, kWhole);
    return reading;
}

} // namespace

std::string CatalogueColourName(int colour)
{
    return kColourNames[static_cast<std::size_t>(colour)];
}

CatalogueReading ParseCatalogue(std::string_view bytes, std::string_view fileName)
{
    try {
        CatalogueReading reading;
        reading.Lasers = Parsed(bytes, reading.IgnoredColumns);
        return reading;
    } catch (Failure &failure) {
        return Refused(fileName, std::move(failure));
    }
}

CatalogueReading ReadCatalogue(const std::string &path)
{
    std::string bytes;
    try {
        bytes = Contents(path);
    } catch (Failure &failure) {
        return Refused(path, std::move(failure));
    }
    return ParseCatalogue(bytes, path);
}

} // namespace pelmora
