// The spectrum's file: each kind of bad input refused with its problem, line and what it names;
// the forms of good CSV read alike; a file too large or not regular refused before reading.
#include "readers/Spectrum.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace pelmora {

namespace {

using namespace std::string_literals;
using P = SpectrumProblem;

const std::string kHeader = "wavelength_nm,power\n";

// One refused input and every error field it must produce. Text, Previous and Column default to
// empty, and the test compares them too, so a case that leaves one out requires the error to leave
// it empty.
struct RefusedCase
{
    const char *What;
    std::string Bytes;
    P Problem;
    int Line;
    std::string Text = {};
    std::string Previous = {};
    std::string Column = {};
};

// Argument-dependent lookup finds this overload, so gtest names a failing parameter by its What
// instead of dumping the struct's bytes.
void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.What;
}

// Empty; it exists only to give TEST_P its parameter type.
class RefusedSpectrum : public ::testing::TestWithParam<RefusedCase>
{
};

const RefusedCase kRefused[] = {
    {"empty", "", P::Empty, 0},
    {"a byte-order mark alone", "\xEF\xBB\xBF", P::Empty, 0},
    {"comments alone", "# measured\n\n", P::NoHeader, 0},
    {"no sample", kHeader + "# none\n", P::NoSample, 0},
    {"one sample", kHeader + "\n532,1\n", P::OneSample, 3},
    {"unknown column", "wavelength_nm,counts\n", P::UnknownColumn, 1, "counts"},
    {"column twice", "power,wavelength_nm,POWER\n", P::ColumnTwice, 1, "", "", "power"},
    {"column missing", "#\nwavelength_nm\n", P::ColumnMissing, 2, "", "", "power"},
    {"fields short", kHeader + "500,1\n501\n", P::FieldCount, 3},
    {"empty power", kHeader + "500,1\n501,\n", P::EmptyField, 3, "", "", "power"},
    {"power not a number", kHeader + "500,1\n501,one\n", P::NotNumber, 3, "one", "", "power"},
    {"wavelength not finite", kHeader + "nan,1\n", P::NotFinite, 2, "nan", "", "wavelength_nm"},
    {"power overflows", kHeader + "500,1\n501,1e999\n", P::NotFinite, 3, "1e999", "", "power"},
    {"negative power", kHeader + "500,1\n501,-0.5\n", P::NegativePower, 3, "-0.5"},
    {"negative power, minus sign",
     kHeader + "500,\xE2\x88\x92"
               "2\n",
     P::NegativePower, 2,
     "\xE2\x88\x92"
     "2"},
    {"wavelength out of range", kHeader + "500,1\n2e5,1\n", P::OutOfRange, 3, "2e5"},
    {"wavelength repeated", kHeader + "500,1\n500.0,1\n", P::NotIncreasing, 3, "500.0", "500"},
    {"wavelength decreasing", kHeader + "500,1\n501,1\n# c\n499.5,1\n", P::NotIncreasing, 5,
     "499.5", "501"},
    {"wavelengths too close", kHeader + "500,1\n500.005,1\n", P::TooClose, 3, "500.005", "500"},
    {"all zero", kHeader + "500,0\n501,0\n502,0.0\n", P::AllZero, 0},
    {"NUL byte", kHeader + "500,1\n501,1\0"s + "\n", P::NulByte, 3},
    {"not UTF-8", kHeader + "500,1 \xFF\n", P::NotUtf8, 2},
    {"control character", kHeader + "500,1\x01\n", P::ControlCharacter, 2},
    {"quote not closed", kHeader + "500,\"1\n501,1\n", P::QuoteNotClosed, 2},
    {"quote inside a field", kHeader + "500,1\"\n", P::QuoteInsideField, 2},
    {"text after a quote", kHeader + "500,\"1\"x\n", P::TextAfterQuote, 2},
};

} // namespace

TEST_P(RefusedSpectrum, NamesTheProblemAndItsLine)
{
    const RefusedCase &c = GetParam();
    const SpectrumReading reading = ParseSpectrum(c.Bytes, "r.csv");
    // This assertion stops the test when the reading succeeded, so Error is dereferenced below
    // only on a refused reading.
    ASSERT_FALSE(reading.Ok());
    EXPECT_TRUE(reading.Samples.empty());
    const SpectrumError &error = *reading.Error;
    EXPECT_EQ(error.Problem, c.Problem);
    EXPECT_EQ(error.Line, c.Line);
    EXPECT_EQ(error.File, "r.csv");
    EXPECT_EQ(error.Text, c.Text);
    EXPECT_EQ(error.Previous, c.Previous);
    EXPECT_EQ(error.Column, c.Column);
}

INSTANTIATE_TEST_SUITE_P(Spectrum, RefusedSpectrum, ::testing::ValuesIn(kRefused));

// Numbers carries integers for some problems. For a control character it holds the byte's value;
// for "500,1,2" it holds the row's three fields, then the header's two.
TEST(Spectrum, ControlCharacterAndFieldCountNameTheirNumbers)
{
    EXPECT_EQ(ParseSpectrum(kHeader + "500,1\x1b\n", "r.csv").Error->Numbers,
              (std::vector<std::int64_t>{0x1b}));
    EXPECT_EQ(ParseSpectrum(kHeader + "500,1,2\n", "r.csv").Error->Numbers,
              (std::vector<std::int64_t>{3, 2}));
}

// CRLF, a byte-order mark, comments, blank lines, quoted fields, the columns' order and case
// and a step of exactly 0.01 nm: all read as the plain file is.
TEST(Spectrum, GoodFormsReadAlike)
{
    const std::vector<SpectrumSample> expected = {
        {500.0, 0.0}, {500.01, 0.5}, {500.02, 1.0}, {600.0, 0.25}};
    const std::string plain = kHeader + "500,0\n500.01,0.5\n500.02,1\n600,0.25\n";
    // Each form differs from the plain one in its own way. The second has a byte-order mark and
    // CRLF. The third has comments, blank lines, blanks around mixed-case names and no final
    // newline. The fourth has swapped columns, quoted fields and 2.5e-1 and 6e2 for 0.25 and 600.
    const std::vector<std::string> forms = {
        plain,
        "\xEF\xBB\xBF"
        "wavelength_nm,power\r\n500,0\r\n500.01,0.5\r\n500.02,1\r\n600,0.25\r\n",
        "# spectrometer X\n\n  # dark frame subtracted\nWavelength_NM , Power\n500,0\n\n"
        "500.01,0.5\n# half way\n500.02,1\n600,0.25",
        "power,wavelength_nm\n0,500\n0.5,500.01\n\"1\",\"500.02\"\n2.5e-1,6e2\n",
    };
    for (const std::string &form : forms) {
        SCOPED_TRACE(form);
        const SpectrumReading reading = ParseSpectrum(form, "s.csv");
        // gtest builds this message only when the assertion fails, so Error is dereferenced only
        // when it is set.
        ASSERT_TRUE(reading.Ok()) << static_cast<int>(reading.Error->Problem) << " line "
                                  << reading.Error->Line;
        EXPECT_EQ(reading.Samples, expected);
    }
}

TEST(Spectrum, RefusesSpecialAndLargeFilesBeforeReading)
{
    // The process id keeps this directory apart from other runs at the same time.
    const auto dir =
        std::filesystem::temp_directory_path() / ("pelmora-spectrum-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_EQ(ReadSpectrum(dir.string()).Error->Problem, P::NotRegularFile);
    EXPECT_EQ(ReadSpectrum((dir / "missing.csv").string()).Error->Problem, P::CannotRead);
    // The failure's errno is kept: ENOENT for the missing file.
    EXPECT_EQ(ReadSpectrum((dir / "missing.csv").string()).Error->SystemError, ENOENT);

    const auto large = dir / "large.csv";
    {
        std::ofstream out(large, std::ios::binary);
        out << kHeader;
        // Growing the file past the limit fills it with zero bytes. A reader that looked at them
        // would report NulByte, so getting TooLarge shows the size was checked first.
        std::filesystem::resize_file(large, kSpectrumMostBytes + 1);
    }
    const SpectrumReading tooLarge = ReadSpectrum(large.string());
    ASSERT_FALSE(tooLarge.Ok());
    EXPECT_EQ(tooLarge.Error->Problem, P::TooLarge);
    // The limit is reported in whole mebibytes: shifting by 20 divides by 1,048,576.
    EXPECT_EQ(tooLarge.Error->Numbers, (std::vector<std::int64_t>{kSpectrumMostBytes >> 20}));
    EXPECT_EQ(tooLarge.Error->File, large.string());

    const auto good = dir / "good.csv";
    {
        std::ofstream out(good, std::ios::binary);
        out << kHeader << "531,0\n532,1\n533,0\n";
    }
    const SpectrumReading read = ReadSpectrum(good.string());
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Samples.size(), 3u);
    std::filesystem::remove_all(dir);
}

} // namespace pelmora
