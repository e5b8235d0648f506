#include "readers/CsvRecords.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora::csv {

namespace {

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

} // namespace

std::string Shown(std::string_view text, std::size_t most)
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
        throw Failure{Problem::NulByte, lineOf(nul), {}, 0, 0};
    int line = 1;
    for (std::size_t at = 0; at < bytes.size();) {
        const CodePoint c = Decode(bytes, at);
        if (c.Bytes == 0)
            throw Failure{Problem::NotUtf8, lineOf(at), {}, 0, 0};
        at += c.Bytes;
    }
    for (std::size_t at = 0; at < bytes.size();) {
        const CodePoint c = Decode(bytes, at);
        if (c.Value == U'\n') {
            ++line;
        } else {
            const bool lineEnd = c.Value == U'\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
            if (IsControl(c.Value) && c.Value != U'\t' && !lineEnd) {
                throw Failure{
                    Problem::ControlCharacter, line, {}, static_cast<std::int64_t>(c.Value), 0};
            }
        }
        at += c.Bytes;
    }
    return bytes;
}

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

bool RecordReader::Next(Record &record)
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

bool RecordReader::AtLineEnd(std::size_t at) const
{
    return m_Text[at] == '\n' ||
           (m_Text[at] == '\r' && at + 1 < m_Text.size() && m_Text[at + 1] == '\n');
}

// Past the next line end, or to the end of the text.
void RecordReader::SkipLine()
{
    const std::size_t end = m_Text.find('\n', m_At);
    m_At = end == std::string_view::npos ? m_Text.size() : end + 1;
    ++m_Line;
}

void RecordReader::ReadFields(std::vector<std::string> &fields)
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

std::string RecordReader::ReadField()
{
    while (m_At < m_Text.size() && IsBlank(m_Text[m_At]))
        ++m_At;
    if (m_At < m_Text.size() && m_Text[m_At] == '"')
        return ReadQuoted();
    const std::size_t first = m_At;
    while (m_At < m_Text.size() && m_Text[m_At] != ',' && !AtLineEnd(m_At)) {
        if (m_Text[m_At] == '"')
            throw Failure{Problem::QuoteInsideField, m_Line, {}, 0, 0};
        ++m_At;
    }
    return std::string(Trimmed(m_Text.substr(first, m_At - first)));
}

std::string RecordReader::ReadQuoted()
{
    const int opened = m_Line;
    ++m_At;
    std::string value;
    for (;;) {
        if (m_At == m_Text.size())
            throw Failure{Problem::QuoteNotClosed, opened, {}, 0, 0};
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
        throw Failure{Problem::TextAfterQuote, m_Line, {}, 0, 0};
    return std::string(Trimmed(value));
}

namespace {

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string AsciiLowered(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), AsciiLower);
    return lowered;
}

// Every name compared is ASCII, and no other character folds to one of their letters.
bool SameName(std::string_view text, std::string_view name)
{
    return AsciiLowered(text) == name;
}

namespace {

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

} // namespace

double Number(const std::string &text, int line)
{
    const auto fail = [&](Problem problem) { throw Failure{problem, line, Shown(text), 0, 0}; };
    const std::string lowered = AsciiLowered(text);
    std::string_view bare = lowered;
    if (bare.starts_with('+') || bare.starts_with('-'))
        bare.remove_prefix(1);
    if (bare == "nan" || bare == "inf" || bare == "infinity")
        fail(Problem::NotFinite);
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
        fail(Problem::NotFinite);
    if (!IsDecimal(plain))
        fail(Problem::NotNumber);
    const std::size_t first = plain.starts_with('+') ? 1 : 0;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(plain.data() + first, plain.data() + plain.size(), value);
    if (error == std::errc() && end == plain.data() + plain.size())
        return value;
    if (error != std::errc::result_out_of_range)
        fail(Problem::NotNumber);
    if (Overflows(plain))
        fail(Problem::NotFinite);
    // A number too close to 0 for a double is read as 0, its nearest, for the range to judge;
    // only where its signs are ASCII.
    if (!IsDecimal(bare) || bare.starts_with('+') || bare.starts_with('-'))
        fail(Problem::NotNumber);
    return 0.0;
}

namespace {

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
    throw Failure{Problem::CannotRead, 0, {}, 0, systemError};
}

} // namespace

std::string Contents(const std::string &path, std::int64_t mostBytes)
{
    // Opened without waiting for a writer (a FIFO), then looked at before anything is read.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        FailSystem(errno);
    struct stat status = {};
    if (::fstat(file.Get(), &status) != 0)
        FailSystem(errno);
    if (!S_ISREG(status.st_mode))
        throw Failure{Problem::NotRegularFile, 0, {}, 0, 0};
    if (status.st_size > mostBytes)
        throw Failure{Problem::TooLarge, 0, {}, 0, 0};
    // Read to the end, for the size may have changed since: a file that grew is refused by
    // the limit as soon as it passes it, and never read further.
    const auto most = static_cast<std::size_t>(mostBytes);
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

} // namespace pelmora::csv
