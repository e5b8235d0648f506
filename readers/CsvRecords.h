#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The CSV text that pelmora's readers share: the file read under a size limit, its bytes
// checked as UTF-8 text, RFC 4180 records, C-locale numbers and fields quoted in messages.
// Each reader turns a Failure into its own error.
namespace pelmora::csv {

enum class Problem {
    CannotRead,       // SystemError: the errno of open, fstat or read
    NotRegularFile,   // a folder, a FIFO, a device
    TooLarge,         // over the reader's limit
    NulByte,          // Line
    NotUtf8,          // Line
    ControlCharacter, // Line; Code: the character's code
    QuoteInsideField, // Line
    QuoteNotClosed,   // Line: where the quote opened
    TextAfterQuote,   // Line
    NotFinite,        // Line; Text
    NotNumber,        // Line; Text
};

// What refused the text, thrown from where it is found.
struct Failure
{
    Problem What = Problem::CannotRead;
    int Line = 0;
    std::string Text; // as Shown
    std::int64_t Code = 0;
    int SystemError = 0;
};

// Text quoted in a message, on one line: a line end as \n, other control characters and
// line or paragraph separators as \uXXXX; cut after `most` UTF-16 units with an ellipsis
// unless kWhole (a character cut in half shown as U+FFFD). Bytes that are not UTF-8 (only in a
// file's name) are shown as U+FFFD.
inline constexpr std::size_t kMostShown = 40;
inline constexpr std::size_t kWhole = static_cast<std::size_t>(-1);
std::string Shown(std::string_view text, std::size_t most = kMostShown);

// The bytes checked as text: no NUL, valid UTF-8 (a leading byte-order mark dropped), and no
// control character but tab and line ends (LF, or CR before LF). Throws Failure.
std::string_view Decoded(std::string_view bytes);

struct Record
{
    std::vector<std::string> Fields;
    int Line = 0;
};

// RFC 4180 records, each field without the blanks around it; comment lines (first non-blank
// character '#') and blank lines left out. Every character the records are parted by is
// ASCII, so the UTF-8 text is read byte by byte. Throws Failure.
class RecordReader
{
public:
    explicit RecordReader(std::string_view text) : m_Text(text) {}

    // The next record, or false at the end of the text.
    bool Next(Record &record);

private:
    bool AtLineEnd(std::size_t at) const;
    void SkipLine();
    void ReadFields(std::vector<std::string> &fields);
    std::string ReadField();
    std::string ReadQuoted();

    std::string_view m_Text;
    std::size_t m_At = 0;
    int m_Line = 1;
};

std::string AsciiLowered(std::string_view text);
// The text compared with an ASCII lower-case name regardless of case.
bool SameName(std::string_view text, std::string_view name);

// A finite number, C-locale (the minus sign U+2212 read as '-'; a number too close to 0 for a
// double read as 0), or a Failure NotFinite or NotNumber of the line, the text shown.
double Number(const std::string &text, int line);

// The file's bytes: a regular file (a FIFO, a device or a folder refused without waiting on
// it), at most one byte above mostBytes (a larger file refused as TooLarge before it is read;
// one that grows while read is cut one byte past the limit, for the caller to refuse).
std::string Contents(const std::string &path, std::int64_t mostBytes);

} // namespace pelmora::csv
