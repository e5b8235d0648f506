// The catalogue file: every kind of bad input refused with its problem and what it names, the
// forms of good CSV read alike, and the example catalogue read, written again and read back.
#include "readers/Catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

using namespace std::string_literals;
using P = CatalogueProblem;

// The smallest header, naming only the two columns every catalogue needs, so appending a row such
// as "A,638\n" makes a one-laser file; cases that test other columns write their own header
// instead.
const std::string kHeader = "name,wavelength_nm\n";

// The brace list follows the member order of CatalogueLaser (name, wavelength, width, power,
// efficiency, colour, line), while the parameters put colour and line earlier so most expectations
// need only four arguments. The defaults of width 0 and no power or efficiency are what the good
// cases expect for a missing or empty field. Count is not given, so it keeps what the type gives
// it.
CatalogueLaser Line(std::string name, double wavelength, int colour, int line, double fwhm = 0.0,
                    std::optional<double> power = std::nullopt,
                    std::optional<double> efficiency = std::nullopt)
{
    return {std::move(name), wavelength, fwhm, power, efficiency, colour, line};
}

// Takes the laser by value and returns the changed copy, so it can wrap a Line call inside an
// expected list.
CatalogueLaser Counted(CatalogueLaser laser, int count)
{
    laser.Count = count;
    return laser;
}

// Binary mode keeps every byte as given (CRLF, NUL, lone CR, partial UTF-8), and trunc replaces
// any earlier contents. The result is the stream state after the flush, so a failed open or write
// makes the test's ASSERT stop there.
bool Write(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

// A field quoted as RFC 4180 has it.
std::string Quoted(const std::string &text)
{
    // Each inner quote is doubled and the whole is wrapped, so a"b becomes "a""b" and say, "red"
    // keeps its comma inside one field.
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? "\"\""s : std::string(1, c);
    return quoted + '"';
}

// With no format argument, to_chars writes the shortest text that reads back to the same double,
// so the round trip below can compare values exactly; 32 characters hold any such form.
std::string Number(double value)
{
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string(digits.data(), end);
}

// Only ASCII a to z change, with no locale involved; the round trip uses it to write colour names
// in another case than the reader's own.
std::string Upper(std::string text)
{
    for (char &c : text)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
}

// A folder of its own for the files of one test, removed after it.
class Folder
{
public:
    Folder()
    {
        // mkdtemp rewrites the trailing X characters in place, which is why the pattern is a
        // mutable string passed through data().
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelmora-catalogue-XXXXXX").string();
        // On failure m_Path stays empty, Valid() is false and each test asserts on that before
        // using the folder.
        if (::mkdtemp(pattern.data()) != nullptr)
            m_Path = pattern;
    }
    ~Folder()
    {
        // An empty path means no folder was made, so there is nothing to remove; the error_code
        // form of remove_all keeps the destructor from throwing.
        if (!m_Path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_Path, ignored);
        }
    }
    // Copying is refused so that two objects never remove the same folder.
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    bool Valid() const { return !m_Path.empty(); }
    std::filesystem::path Path() const { return m_Path; }
    std::string File(const std::string &name) const { return (m_Path / name).string(); }

private:
    std::filesystem::path m_Path;
};

// A UTF-16 form of ASCII text, with or without its byte-order mark; order 0 little-endian.
std::string Utf16(std::string_view text, int order, bool mark)
{
    // Each ASCII byte becomes two, the byte and a zero, with order deciding which comes first: "A"
    // gives 'A','\0' for order 0 and '\0','A' for order 1. The mark, when asked for, is the two
    // bytes of that same order.
    std::string bytes = mark ? (order == 0 ? "\xFF\xFE" : "\xFE\xFF") : "";
    for (const char c : text) {
        bytes += order == 0 ? c : '\0';
        bytes += order == 0 ? '\0' : c;
    }
    return bytes;
}

// What a refusal names besides the file.
CatalogueError Refusal(P problem, int line, CatalogueError names = {})
{
    // Fills in the problem and line on top of whatever column, text or numbers the caller built,
    // leaving File empty for the test to set.
    names.Problem = problem;
    names.Line = line;
    return names;
}

struct BadCase
{
    const char *Name;
    std::string Contents;
    CatalogueError Expected; // without the file's name
};

// Found by googletest through argument-dependent lookup, so a failing parameter is reported by its
// Name and not as raw bytes.
void PrintTo(const BadCase &c, std::ostream *out)
{
    *out << c.Name;
}

std::vector<BadCase> BadCases()
{
    const std::string &h = kHeader;
    // Each lambda builds the part of a CatalogueError that a problem names besides its line: a
    // column with its offending text, a shown text alone, or a list of numbers.
    const auto column = [](const char *name, std::string text = {}) {
        CatalogueError e;
        e.Column = name;
        e.Text = std::move(text);
        return e;
    };
    const auto text = [](std::string shown) {
        CatalogueError e;
        e.Text = std::move(shown);
        return e;
    };
    const auto numbers = [](std::vector<std::int64_t> values) {
        CatalogueError e;
        e.Numbers = std::move(values);
        return e;
    };
    // Colour 1 is the index the good cases give to 520 nm and to a GREEN colour field, so 638 with
    // colour Green is refused naming colour 1.
    CatalogueError outsideGreen = text("638");
    outsideGreen.Colour = 1;
    // Both width refusals name the same limit of 100, the upper end of the range; the good cases
    // accept 0 and 100 exactly.
    CatalogueError negativeWidth = text("-0.1");
    negativeWidth.Limit = 100.0;
    CatalogueError tooWide = text("100.5");
    tooWide.Limit = 100.0;
    CatalogueError named = text("A");
    named.Numbers = {2};
    return {
        {"empty", "", Refusal(P::Empty, 0)},
        {"byte-order mark only", "\xEF\xBB\xBF", Refusal(P::Empty, 0)},
        {"comments only", "# lasers\n\n  \n#\r\n", Refusal(P::NoHeader, 0)},
        {"header only", h, Refusal(P::NoLaser, 0)},
        {"no wavelength column", "# ours\nname,colour\nA,red\n",
         Refusal(P::ColumnMissing, 2, column("wavelength_nm"))},
        {"no name column", "wavelength_nm\n638\n", Refusal(P::ColumnMissing, 1, column("name"))},
        {"duplicate column", "name,wavelength_nm,Name\nA,638,B\n",
         Refusal(P::ColumnTwice, 1, column("name"))},
        {"duplicate count column", "name,wavelength_nm,count,part_no,COUNT\nA,638,1,x,2\n",
         Refusal(P::ColumnTwice, 1, column("count"))},
        {"an ignored column still counts its fields", "name,wavelength_nm,price\nA,638\n",
         Refusal(P::FieldCount, 2, numbers({2, 3}))},
        {"not a number", h + "A,63x\n", Refusal(P::NotNumber, 2, column("wavelength_nm", "63x"))},
        {"decimal comma", "name,wavelength_nm,fwhm_nm\nA,638,\"1,5\"\n",
         Refusal(P::NotNumber, 2, column("fwhm_nm", "1,5"))},
        {"thousands separator", "name,wavelength_nm,max_power_w\nA,638,\"1,000\"\n",
         Refusal(P::NotNumber, 2, column("max_power_w", "1,000"))},
        {"NaN", "name,wavelength_nm,max_power_w\nA,638,NaN\n",
         Refusal(P::NotFinite, 2, column("max_power_w", "NaN"))},
        {"infinity", h + "A,-inf\n", Refusal(P::NotFinite, 2, column("wavelength_nm", "-inf"))},
        {"infinity in words", h + "A,+Infinity\n",
         Refusal(P::NotFinite, 2, column("wavelength_nm", "+Infinity"))},
        {"infinity with a minus sign", h + "A,\xE2\x88\x92inf\n",
         Refusal(P::NotFinite, 2, column("wavelength_nm", "\xE2\x88\x92inf"))},
        {"overflow", h + "A,1e999\n", Refusal(P::NotFinite, 2, column("wavelength_nm", "1e999"))},
        {"overflow by a long exponent", h + "A,-1e99999999999999999999\n",
         Refusal(P::NotFinite, 2, column("wavelength_nm", "-1e99999999999999999999"))},
        {"power too small for a double", "name,wavelength_nm,max_power_w\nA,638,1e-999\n",
         Refusal(P::PowerNotPositive, 2, text("1e-999"))},
        {"power too small, with a minus sign",
         "name,wavelength_nm,max_power_w\nA,638,\xE2\x88\x92"
         "1e-999\n",
         Refusal(P::NotNumber, 2,
                 column("max_power_w", "\xE2\x88\x92"
                                       "1e-999"))},
        {"power below 0 with a minus sign",
         "name,wavelength_nm,max_power_w\nA,638,\xE2\x88\x92"
         "2\n",
         Refusal(P::PowerNotPositive, 2,
                 text("\xE2\x88\x92"
                      "2"))},
        {"wavelength too small for a double", h + "A,1e-99999999999999999999\n",
         Refusal(P::OutsideEveryColour, 2, text("1e-99999999999999999999"))},
        {"a second byte-order mark is text", "\xEF\xBB\xBF\xEF\xBB\xBFname,wavelength_nm\nA,638\n",
         Refusal(P::ColumnMissing, 1, column("name"))},
        {"hexadecimal", h + "A,0x27E\n",
         Refusal(P::NotNumber, 2, column("wavelength_nm", "0x27E"))},
        {"empty wavelength", h + "A, \n", Refusal(P::EmptyRequired, 2, column("wavelength_nm"))},
        {"empty name", h + "\"  \",638\n", Refusal(P::EmptyRequired, 2, column("name"))},
        {"wavelength in no range", h + "A,638\nB,300\n",
         Refusal(P::OutsideEveryColour, 3, text("300"))},
        {"wavelength between ranges", h + "A,580.5\n",
         Refusal(P::OutsideEveryColour, 2, text("580.5"))},
        {"wavelength outside its colour", "name,wavelength_nm,colour\nA,638,Green\n",
         Refusal(P::OutsideColour, 2, outsideGreen)},
        {"unknown colour", "name,wavelength_nm,colour\nA,638,amber\n",
         Refusal(P::UnknownColour, 2, text("amber"))},
        {"negative width", "name,wavelength_nm,fwhm_nm\nA,638,-0.1\n",
         Refusal(P::WidthOutOfRange, 2, negativeWidth)},
        {"too wide", "name,wavelength_nm,fwhm_nm\nA,638,100.5\n",
         Refusal(P::WidthOutOfRange, 2, tooWide)},
        {"zero power", "name,wavelength_nm,max_power_w\nA,638,0\n",
         Refusal(P::PowerNotPositive, 2, text("0"))},
        {"negative power", "name,wavelength_nm,max_power_w\nA,638,-2\n",
         Refusal(P::PowerNotPositive, 2, text("-2"))},
        {"zero efficiency", "name,wavelength_nm,wall_plug_efficiency\nA,638,0\n",
         Refusal(P::EfficiencyOutOfRange, 2, text("0"))},
        {"efficiency above one", "name,wavelength_nm,wall_plug_efficiency\nA,638,1.01\n",
         Refusal(P::EfficiencyOutOfRange, 2, text("1.01"))},
        {"efficiency in per cent", "name,wavelength_nm,wall_plug_efficiency\nA,638,30%\n",
         Refusal(P::NotNumber, 2, column("wall_plug_efficiency", "30%"))},
        {"duplicate name", h + "A,638\n# blue\nB,450\n A ,520\n", Refusal(P::NameTwice, 5, named)},
        {"too many fields", h + "A,638,1\n", Refusal(P::FieldCount, 2, numbers({3, 2}))},
        {"too few fields", "name,wavelength_nm,fwhm_nm\r\nA,638,1\r\nB,450\r\n",
         Refusal(P::FieldCount, 3, numbers({2, 3}))},
        {"unterminated quote", h + "A,638\n\"B,450\nC,520\n", Refusal(P::QuoteNotClosed, 3)},
        {"quote inside a field", h + "A \"x\",638\n", Refusal(P::QuoteInsideField, 2)},
        {"text after a quote", h + "\"A\"x,638\n", Refusal(P::TextAfterQuote, 2)},
        {"NUL byte", h + "A,638\nB\0,450\n"s, Refusal(P::NulByte, 3)},
        {"invalid UTF-8", h + "A,638\n\xC3\x28,450\n", Refusal(P::NotUtf8, 3)},
        {"overlong UTF-8", h + "\xC0\xAF,638\n", Refusal(P::NotUtf8, 2)},
        {"UTF-16 surrogate in UTF-8", h + "A\xED\xA0\x80,638\n", Refusal(P::NotUtf8, 2)},
        {"above U+10FFFF", h + "A\xF4\x90\x80\x80,638\n", Refusal(P::NotUtf8, 2)},
        {"UTF-8 cut short before a line end", h + "A\xC3\nB,450\n", Refusal(P::NotUtf8, 2)},
        {"UTF-8 cut short at the end", h + "A,638\nB,450\xE2\x82", Refusal(P::NotUtf8, 3)},
        {"control character", h + "A\x1B[2J,638\n",
         Refusal(P::ControlCharacter, 2, numbers({0x1B}))},
        {"next-line control", h + "A\xC2\x85,638\n",
         Refusal(P::ControlCharacter, 2, numbers({0x85}))},
        {"lone carriage return", h + "A,638\rB,450\n",
         Refusal(P::ControlCharacter, 2, numbers({0x0D}))},
        {"UTF-16 little-endian with a byte-order mark",
         Utf16("name,wavelength_nm\nA,638\n", 0, true), Refusal(P::Utf16, 0, numbers({0}))},
        {"UTF-16 big-endian with a byte-order mark", Utf16("name,wavelength_nm\nA,638\n", 1, true),
         Refusal(P::Utf16, 0, numbers({1}))},
        {"UTF-16 little-endian without a mark", Utf16("name,wavelength_nm\nA,638\n", 0, false),
         Refusal(P::Utf16, 0, numbers({0}))},
        {"UTF-16 big-endian without a mark", Utf16("# ours\nname,wavelength_nm\n", 1, false),
         Refusal(P::Utf16, 0, numbers({1}))},
        {"a UTF-16 byte-order mark alone", "\xFF\xFE", Refusal(P::Utf16, 0, numbers({0}))},
        {"NUL bytes in a few places are not UTF-16", h + "A\0,638\0\n"s, Refusal(P::NulByte, 2)},
        {"binary garbage",
         "\x7F"
         "ELF\x02\x01\x01\0\0\0"s,
         Refusal(P::NulByte, 1)},
        {"just over the limit",
         h + std::string(static_cast<std::size_t>(kCatalogueMostBytes) + 1 - h.size(), '#'),
         Refusal(P::TooLarge, 0, numbers({16}))},
    };
}

// Counts of units refused: anything but a whole number from 1 to the most.
std::vector<BadCase> CountCases()
{
    const auto refused = [](std::string field, std::string shown) {
        CatalogueError e;
        e.Text = std::move(shown);
        e.Numbers = {kCatalogueMostCount};
        return BadCase{"count", "name,wavelength_nm,count\nA,638,1\nB,450," + field + "\n",
                       Refusal(P::CountNotWhole, 3, e)};
    };
    std::vector<BadCase> cases;
    // Refused forms include zero, any sign, fractions even when whole in value such as "2.0",
    // exponents, words, hexadecimal, one above the most (1000000 is accepted in the good cases)
    // and a value past 64 bits. Each const char* is copied into a string per iteration.
    for (const std::string field : {"0", "-1", "+2", "2.5", "2.0", "1e3", "two", "0x10", "1000001",
                                    "99999999999999999999", "\xEF\xBC\x92"}) {
        cases.push_back(refused(field, field));
        // Every entry shares one printed name; the field itself shows in the failure.
        cases.back().Name = "refused count";
    }
    // A quoted field is named by its unquoted text, so the refusal shows 3 units without the
    // quotes.
    cases.push_back(refused("\"3 units\"", "3 units"));
    return cases;
}

// The column names a reading ignores, shown on one line and cut short.
struct IgnoredCase
{
    const char *Name;
    std::string Contents;
    std::vector<std::string> Ignored;
};

void PrintTo(const IgnoredCase &c, std::ostream *out)
{
    *out << c.Name;
}

std::vector<IgnoredCase> ShownCases()
{
    const auto unknown = [](std::string shown) {
        return std::vector<std::string>{std::move(shown)};
    };
    const std::string forty(40, 'x');
    const std::string smile = "\xF0\x9F\x98\x80"; // two UTF-16 units
    return {
        {"forty characters, whole", "name,wavelength_nm," + forty + "\nA,638,x\n", unknown(forty)},
        {"forty-one, cut", "name,wavelength_nm," + forty + "y\nA,638,x\n",
         unknown(forty + "\xE2\x80\xA6")},
        {"two long names shown alike, once",
         "name,wavelength_nm," + forty + "y," + forty + "z\nA,638,x,x\n",
         unknown(forty + "\xE2\x80\xA6")},
        {"counted in UTF-16 units",
         "name,wavelength_nm," + std::string(38, 'x') + smile + "z\nA,638,x\n",
         unknown(std::string(38, 'x') + smile + "\xE2\x80\xA6")},
        {"a pair cut in half", "name,wavelength_nm," + std::string(39, 'x') + smile + "\nA,638,x\n",
         unknown(std::string(39, 'x') + "\xEF\xBF\xBD\xE2\x80\xA6")},
        {"a tab and a line end escaped", "name,wavelength_nm,\"a\tb\nc\"\nA,638,x\n",
         unknown("a\\u0009b\\nc")},
        {"separators escaped",
         "name,wavelength_nm,a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c\nA,638,x\n",
         unknown("a\\u2028b\\u2029c")},
        {"Unicode blanks trimmed",
         "name,wavelength_nm,\xE3\x80\x80\xC2\xA0odd\xE2\x80\x83\nA,638,x\n", unknown("odd")},
    };
}

// Empty because TEST_P needs a fixture type to hang its parameter on.
class RefusedContents : public testing::TestWithParam<BadCase>
{
};

TEST_P(RefusedContents, NamesTheProblemAndItsLine)
{
    // The same bytes go through both routes, the file on disk through ReadCatalogue and the string
    // through ParseCatalogue, and each must give the same error with only File differing. A
    // refusal leaves Lasers empty, with no partial list.
    const BadCase &c = GetParam();
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const std::string path = folder.File("lasers.csv");
    ASSERT_TRUE(Write(path, c.Contents));
    // Expected is stored without a file name, so a copy gets the path for each route.
    CatalogueError expected = c.Expected;
    expected.File = path;
    const CatalogueReading reading = ReadCatalogue(path);
    ASSERT_FALSE(reading.Ok());
    EXPECT_EQ(*reading.Error, expected);
    EXPECT_TRUE(reading.Lasers.empty());
    // The bytes given directly are refused alike, under the name given.
    expected.File = "given";
    const CatalogueReading given = ParseCatalogue(c.Contents, "given");
    ASSERT_FALSE(given.Ok());
    EXPECT_EQ(*given.Error, expected);
    EXPECT_TRUE(given.Lasers.empty());
}

// Two instantiations feed the one test body; ValuesIn builds the case lists once when the suites
// are registered.
INSTANTIATE_TEST_SUITE_P(Catalogue, RefusedContents, testing::ValuesIn(BadCases()));
INSTANTIATE_TEST_SUITE_P(Count, RefusedContents, testing::ValuesIn(CountCases()));

class IgnoredColumns : public testing::TestWithParam<IgnoredCase>
{
};

// An unknown column is read past, its name shown once as an error's text would be.
TEST_P(IgnoredColumns, AreNamedOnceAndShown)
{
    // Only the in-memory parser is used here, since disk reading is already compared against it
    // above.
    const CatalogueReading reading = ParseCatalogue(GetParam().Contents, "lasers.csv");
    // The streamed message is evaluated only when the assertion fails, which is when Error is set.
    ASSERT_TRUE(reading.Ok()) << static_cast<int>(reading.Error->Problem) << " on line "
                              << reading.Error->Line;
    ASSERT_EQ(reading.Lasers.size(), 1u);
    EXPECT_EQ(reading.Lasers[0], Line("A", 638, 0, reading.Lasers[0].Line));
    EXPECT_EQ(reading.IgnoredColumns, GetParam().Ignored);
}

INSTANTIATE_TEST_SUITE_P(Shown, IgnoredColumns, testing::ValuesIn(ShownCases()));
// A misspelt or empty column name is ignored, not refused, and its values go unchecked. In the
// vendor sheet, part_no twice and Price with price are each reported once in the first spelling
// and in header order, and the 1e999 under an ignored column is never read as a number, unlike a
// known column named twice, which is refused.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, IgnoredColumns,
    testing::Values(
        IgnoredCase{"misspelt", "name,wavelength_nm,wavelenght\nA,638,1\n", {"wavelenght"}},
        IgnoredCase{"no name", "name,wavelength_nm,\nA,638,\n", {""}},
        IgnoredCase{"a vendor's sheet, each named once (whatever its case) in the header's order",
                    "part_no,name,Price,wavelength_nm,notes,part_no,price\n"
                    "X-1,A,12.50,638,\"anything, \"\"quoted\"\"\",X-2,1e999\n",
                    {"part_no", "Price", "notes"}}));

TEST(Catalogue, RefusesSpecialFiles)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const std::string good = folder.File("good.csv");
    ASSERT_TRUE(Write(good, "name,wavelength_nm\nA,638\n"));
    // The good file reads, so each failure below comes from the path or file kind and not from
    // content; it also serves as a non-directory inside a path for ENOTDIR.
    EXPECT_TRUE(ReadCatalogue(good).Ok());

    struct Case
    {
        std::string Path;
        CatalogueProblem Problem;
        int SystemError;
    };
    // SystemError holds the errno of a failed open and is 0 when the file was found but refused by
    // its kind or size.
    std::vector<Case> cases = {
        {folder.File("missing.csv"), P::CannotRead, ENOENT},
        {good + "/lasers.csv", P::CannotRead, ENOTDIR},
        {folder.Path().string(), P::NotRegularFile, 0},
        {"/dev/null", P::NotRegularFile, 0},
    };
    // A FIFO without a writer: refused at once, not waited on.
    const std::string fifo = folder.File("fifo.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({fifo, P::NotRegularFile, 0});
    // 100 MB, sparse: refused by its size before it is read.
    const std::string huge = folder.File("huge.csv");
    ASSERT_TRUE(Write(huge, ""));
    // resize_file extends the empty file without writing data, so the file is large on paper while
    // using little disk.
    std::filesystem::resize_file(huge, 100'000'000);
    cases.push_back({huge, P::TooLarge, 0});
    // Root reads any file: the permission is checked only for others.
    if (::geteuid() != 0) {
        const std::string locked = folder.File("locked.csv");
        ASSERT_TRUE(Write(locked, "name,wavelength_nm\nA,638\n"));
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        cases.push_back({locked, P::CannotRead, EACCES});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Path);
        const CatalogueReading reading = ReadCatalogue(c.Path);
        ASSERT_FALSE(reading.Ok());
        EXPECT_EQ(reading.Error->Problem, c.Problem);
        EXPECT_EQ(reading.Error->SystemError, c.SystemError);
        EXPECT_EQ(reading.Error->File, c.Path);
        EXPECT_EQ(reading.Error->Line, 0);
        // Only a TooLarge refusal carries a number, the same one as in the oversized-content case.
        const std::vector<std::int64_t> numbers =
            c.Problem == P::TooLarge ? std::vector<std::int64_t>{16} : std::vector<std::int64_t>{};
        EXPECT_EQ(reading.Error->Numbers, numbers);
        EXPECT_TRUE(reading.Lasers.empty());
    }

    // A name that would break the line is shown escaped, in full.
    const std::string odd = folder.File("two\nlines of a rather long name, not cut short.csv");
    // The file is empty so the refusal is Empty; the point is how the path is shown, with only the
    // line end escaped and the folder part unchanged.
    ASSERT_TRUE(Write(odd, ""));
    const CatalogueReading reading = ReadCatalogue(odd);
    ASSERT_FALSE(reading.Ok());
    EXPECT_EQ(reading.Error->Problem, P::Empty);
    EXPECT_EQ(reading.Error->File,
              folder.File("two\\nlines of a rather long name, not cut short.csv"));
}

struct GoodCase
{
    const char *Name;
    std::string Contents;
    std::vector<CatalogueLaser> Lasers;
};

void PrintTo(const GoodCase &c, std::ostream *out)
{
    *out << c.Name;
}

class GoodForms : public testing::TestWithParam<GoodCase>
{
};

// Lasers are compared whole, so the line of each row and its count must match as well as the
// values.
TEST_P(GoodForms, ReadAlike)
{
    const CatalogueReading reading = ParseCatalogue(GetParam().Contents, "lasers.csv");
    ASSERT_TRUE(reading.Ok()) << static_cast<int>(reading.Error->Problem) << " on line "
                              << reading.Error->Line;
    EXPECT_EQ(reading.Lasers, GetParam().Lasers);
}

// Colours are inferred from wavelength: 450 and 499 blue, 520 and 579 green, 581 and 638 red, with
// 381 and 829 the accepted ends. Blank and comment lines still count toward line numbers, so Vert
// is on 6 and R on 8, and a quoted CRLF is read as a bare line end that moves the next row down by
// one. Quoted numbers are trimmed, " 0012 " is a count of 12, an empty count is one unit, and
// subnormal and long-exponent numbers are accepted as written.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, GoodForms,
    testing::Values(
        GoodCase{"plain, colour inferred",
                 "name,wavelength_nm\nR,638\nG,520\nB,450\nEdge,499\nEdge2,581\n",
                 {Line("R", 638, 0, 2), Line("G", 520, 1, 3), Line("B", 450, 2, 4),
                  Line("Edge", 499, 2, 5), Line("Edge2", 581, 0, 6)}},
        GoodCase{"every column, any order and case, CRLF",
                 "Colour,MAX_POWER_W,fwhm_nm,Wall_Plug_Efficiency,wavelength_nm,name\r\n"
                 "RED,2.5,1.5e0,0.3,638.25,Red one\r\n"
                 "blue,,0,,445,Blue one\r\n",
                 {Line("Red one", 638.25, 0, 2, 1.5, 2.5, 0.3), Line("Blue one", 445, 2, 3)}},
        GoodCase{"byte-order mark, comments, blank lines, blanks, no last line end",
                 "\xEF\xBB\xBF# Our lasers\n\n  name , wavelength_nm ,colour\n"
                 "\t# none here\r\n  \nVert \xE2\x80\x94 1 , 520 ,\tGREEN \n\nR,+6.38e2,",
                 {Line("Vert \xE2\x80\x94 1", 520, 1, 6), Line("R", 638, 0, 8)}},
        GoodCase{"quoted fields",
                 "\"name\",\"wavelength_nm\"\n"
                 "\"Say \"\"red\"\", 2\",\"638\"\n"
                 " \"#not a comment\" , 450\n"
                 "\"Two\r\nlines\",520\n"
                 "\"\"\"\",\" 532 \"\n"
                 "Next,642\n",
                 {Line("Say \"red\", 2", 638, 0, 2), Line("#not a comment", 450, 2, 3),
                  Line("Two\nlines", 520, 1, 4), Line("\"", 532, 1, 6), Line("Next", 642, 0, 7)}},
        GoodCase{"the limits of each range",
                 "name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency\n"
                 "a,381,100,1e-9,1\nb,829,0.0,1e6,1e-9\nc,579,,0.5,\n",
                 {Line("a", 381, 2, 2, 100, 1e-9, 1.0), Line("b", 829, 0, 3, 0, 1e6, 1e-9),
                  Line("c", 579, 1, 4, 0, 0.5)}},
        GoodCase{"numbers in every C-locale form",
                 "name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency\n"
                 "a,638.,.5,1E+05,1e-310\nb,0450,\xE2\x88\x92"
                 "0,+.25,1e\xE2\x88\x92"
                 "1\n"
                 "c,520,0e999999,1e0000000000000000000001,4.9e-324\n",
                 {Line("a", 638, 0, 2, 0.5, 1e5, 1e-310), Line("b", 450, 2, 3, 0.0, 0.25, 0.1),
                  Line("c", 520, 1, 4, 0.0, 10.0, 4.9e-324)}},
        GoodCase{"counts, the column or the field empty for one unit",
                 "name,count,wavelength_nm,max_power_w\nA,3,638,2\nB,,450,1\nC, 0012 ,520,\n"
                 "D,1000000,532,\n",
                 {Counted(Line("A", 638, 0, 2, 0, 2.0), 3), Line("B", 450, 2, 3, 0, 1.0),
                  Counted(Line("C", 520, 1, 4), 12), Counted(Line("D", 532, 1, 5), 1000000)}},
        GoodCase{"noncharacters are text",
                 "name,wavelength_nm\nA\xEF\xBF\xBE,638\n",
                 {Line("A\xEF\xBF\xBE", 638, 0, 2)}}));

// The example catalogue: valid, every colour in it, and written again in another form (every
// field quoted, the columns reversed, CRLF, a byte-order mark) it reads back the same lasers.
TEST(Catalogue, ExampleRoundTrip)
{
    // The example file is found through a source directory the build defines.
    const CatalogueReading example = ReadCatalogue(PELMORA_SOURCE_DIR "/docs/lasers-example.csv");
    ASSERT_TRUE(example.Ok());
    ASSERT_GE(example.Lasers.size(), 12u);
    // Colour is used as an index into three counters, one for each of the colours 0, 1 and 2 the
    // cases show.
    std::array<int, 3> perColour = {};
    for (const CatalogueLaser &laser : example.Lasers) {
        ++perColour[static_cast<std::size_t>(laser.Colour)];
        EXPECT_GT(laser.FwhmNm, 0.0);
        ASSERT_TRUE(laser.MaxPowerW.has_value());
        ASSERT_TRUE(laser.WallPlugEfficiency.has_value());
    }
    for (const int count : perColour)
        EXPECT_GE(count, 3);

    // The rewrite reverses the column order, quotes every field, uses CRLF and starts with a
    // byte-order mark and a comment, so only the reader's tolerance for these forms keeps the
    // values equal.
    std::string written = "\xEF\xBB\xBF# written again\r\n"
                          "\"colour\",\"wall_plug_efficiency\",\"max_power_w\",\"fwhm_nm\","
                          "\"wavelength_nm\",\"name\"\r\n";
    for (const CatalogueLaser &laser : example.Lasers) {
        // The optional values are dereferenced only after the loop above asserted each is present;
        // Number gives each double its shortest exact text.
        written += Quoted(Upper(CatalogueColourName(laser.Colour))) + ',' +
                   Quoted(Number(*laser.WallPlugEfficiency)) + ',' +
                   Quoted(Number(*laser.MaxPowerW)) + ',' + Quoted(Number(laser.FwhmNm)) + ',' +
                   Quoted(Number(laser.WavelengthNm)) + ',' + Quoted(laser.Name) + "\r\n";
    }
    const CatalogueReading again = ParseCatalogue(written, "again.csv");
    ASSERT_TRUE(again.Ok());
    ASSERT_EQ(again.Lasers.size(), example.Lasers.size());
    for (std::size_t i = 0; i < again.Lasers.size(); ++i) {
        CatalogueLaser expected = example.Lasers[i];
        expected.Line = static_cast<int>(i) + 3;
        EXPECT_EQ(again.Lasers[i], expected);
    }
}

} // namespace

} // namespace pelmora
