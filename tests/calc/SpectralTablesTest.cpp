/*
 * Checks the compiled CIE 1931 tables against the colour-matching-function CSV, using exact
 * decimal integers. ReadColourMatchingFunctions parses each line with ReadDecimal into counts of
 * 10^-15. RoundedHalfUpToSixDecimals then forms each table value from those counts, and the result
 * is compared with Cie1931Tables bit for bit. Further tests pin chosen rows, the long-wavelength
 * plateau, the 555 nm peak, the index ends, debug-only range asserts, and that the tables are one
 * shared copy.
 */
#include "calc/SpectralTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace pelmora;

namespace {

struct TableRow
{
    std::int32_t Wavelength;
    double X;
    double Y;
    double YBar;
};

// Lets GoogleTest print a failing parameter as its wavelength.
void PrintTo(const TableRow &row, std::ostream *os)
{
    *os << row.Wavelength << " nm";
}

class TellingRows : public ::testing::TestWithParam<TableRow>
{
};

// Exact decimal arithmetic on the colour-matching functions: every value as an integer count
// of 10^-15, wide enough for a sum of three times 10^6.
__extension__ typedef __int128 Wide;
// Three integer digits plus 15 decimals keep any value below 10^18. A sum of three stays below
// 3·10^18, and times 2·10^6 it stays near 6·10^24, well inside __int128.
constexpr int kScaleDigits = 15;

// A plain decimal such as "0.00000439358" or "1", as a count of 10^-15; nothing for any other
// text or for more decimals than the scale holds.
std::optional<Wide> ReadDecimal(std::string_view text)
{
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Rejects "", ".5", "1." and more than 15 decimals or 3 integer digits. A sign or exponent
    // fails the digit check below.
    if (whole.empty() || whole.size() > 3 || decimals.size() > kScaleDigits ||
        (point != std::string_view::npos && decimals.empty()))
        return std::nullopt;
    Wide value = 0;
    // The integer and decimal digits are read as one number, then padded to 15 decimals. For
    // "0.5": digits 05 give 5, and fourteen factors of 10 make 5·10^14.
    for (const std::string_view digits : {whole, decimals}) {
        for (const char digit : digits) {
            if (digit < '0' || digit > '9')
                return std::nullopt;
            value = value * 10 + (digit - '0');
        }
    }
    for (std::size_t i = decimals.size(); i < kScaleDigits; ++i)
        value *= 10;
    return value;
}

// numerator / denominator rounded half-up to six decimals, as the double its text gives.
double RoundedHalfUpToSixDecimals(Wide numerator, Wide denominator)
{
    // Computes floor(n·10^6/d + 1/2) in integers, valid for the non-negative counts ReadDecimal
    // gives. For n = 1, d = 3: 2000003 / 6 = 333333, giving 0.333333.
    const Wide millionths = (2 * numerator * 1'000'000 + denominator) / (2 * denominator);
    char text[48];
    // Going through text makes the double the one nearest the six-decimal literal, as a table
    // written in such literals would hold.
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(millionths / 1'000'000),
                  static_cast<long long>(millionths % 1'000'000));
    double value = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

struct ColourMatchingRow
{
    std::int32_t wavelength;
    Wide xbar;
    Wide ybar;
    Wide zbar;
};

// The rows of the CSV file wavelength_nm,xbar,ybar,zbar; a line it cannot read fails the test.
std::vector<ColourMatchingRow> ReadColourMatchingFunctions(const char *path)
{
    std::vector<ColourMatchingRow> rows;
    std::ifstream file(path);
    std::string line;
    // The header must match exactly; a trailing carriage return would fail it.
    if (!std::getline(file, line) || line != "wavelength_nm,xbar,ybar,zbar") {
        ADD_FAILURE() << "no header line in " << path;
        return rows;
    }
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string wavelength, xbar, ybar, zbar, rest;
        // Missing fields stay empty and fail ReadDecimal or from_chars. A fifth field is caught by
        // reading rest.
        std::getline(fields, wavelength, ',');
        std::getline(fields, xbar, ',');
        std::getline(fields, ybar, ',');
        std::getline(fields, zbar, ',');
        const auto x = ReadDecimal(xbar), y = ReadDecimal(ybar), z = ReadDecimal(zbar);
        std::int32_t nm = 0;
        const auto [end, error] =
            std::from_chars(wavelength.data(), wavelength.data() + wavelength.size(), nm);
        if (error != std::errc() || end != wavelength.data() + wavelength.size() || !x || !y ||
            !z || std::getline(fields, rest)) {
            ADD_FAILURE() << "unreadable line in " << path << ": " << line;
            // An unreadable line empties the result, so the row-count assertion also fails.
            return {};
        }
        rows.push_back({nm, *x, *y, *z});
    }
    return rows;
}

} // namespace

// The compiled table is the colour-matching functions it comes from, in every row:
// x = xbar / (xbar + ybar + zbar), y = ybar / (xbar + ybar + zbar) and ybar, each rounded
// half-up to six decimals.
TEST(SpectralTables, EveryRowIsTheColourMatchingFunctionsRounded)
{
    // The CSV path comes from the PELMORA_CIE_CMF_CSV macro.
    const std::vector<ColourMatchingRow> rows = ReadColourMatchingFunctions(PELMORA_CIE_CMF_CSV);
    ASSERT_EQ(rows.size(), kTableLength);
    const SpectralTableSet tables = Cie1931Tables();
    // One is 10^15, so ybar divided by it rounds ybar itself to six decimals.
    const Wide one = ReadDecimal("1").value();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ColourMatchingRow &row = rows[i];
        SCOPED_TRACE(std::to_string(row.wavelength) + " nm");
        // Rows must run one nanometre apart from kFirstWavelength, so row i is table index i.
        ASSERT_EQ(row.wavelength, kFirstWavelength + static_cast<std::int32_t>(i));
        const Wide sum = row.xbar + row.ybar + row.zbar;
        // A zero sum would divide by zero in the rounding.
        ASSERT_TRUE(sum > 0);
        EXPECT_EQ(tables.ChromaticityX[i], RoundedHalfUpToSixDecimals(row.xbar, sum));
        EXPECT_EQ(tables.ChromaticityY[i], RoundedHalfUpToSixDecimals(row.ybar, sum));
        EXPECT_EQ(tables.LuminousEfficiency[i], RoundedHalfUpToSixDecimals(row.ybar, one));
    }
}

TEST_P(TellingRows, AreStoredAsTheSixDecimalNumbers)
{
    const SpectralTableSet tables = Cie1931Tables();
    const TableRow row = GetParam();
    EXPECT_EQ(tables.X(row.Wavelength), row.X);
    EXPECT_EQ(tables.Y(row.Wavelength), row.Y);
    EXPECT_EQ(tables.YBar(row.Wavelength), row.YBar);
}

// The rows include the 360 and 830 nm ends, the 555 nm peak, and 829 nm, where ybar has rounded to
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cie1931, TellingRows,
    ::testing::Values(
        TableRow{360, 0.175560, 0.005294, 0.000004}, TableRow{380, 0.174112, 0.004964, 0.000039},
        TableRow{400, 0.173337, 0.004797, 0.000396}, TableRow{457, 0.148337, 0.025247, 0.052573},
        TableRow{500, 0.008168, 0.538423, 0.323000}, TableRow{532, 0.170237, 0.796519, 0.884962},
        TableRow{550, 0.301604, 0.692308, 0.994950}, TableRow{555, 0.337363, 0.658848, 1.000000},
        TableRow{579, 0.505845, 0.493211, 0.879782}, TableRow{580, 0.512486, 0.486591, 0.870000},
        TableRow{581, 0.519073, 0.480029, 0.859861}, TableRow{600, 0.627037, 0.372491, 0.631000},
        TableRow{635, 0.714032, 0.285929, 0.217000}, TableRow{650, 0.725992, 0.274008, 0.107000},
        TableRow{700, 0.734690, 0.265310, 0.004102}, TableRow{743, 0.734691, 0.265309, 0.000199},
        TableRow{744, 0.734689, 0.265311, 0.000185}, TableRow{780, 0.734690, 0.265310, 0.000015},
        TableRow{828, 0.734690, 0.265310, 0.000001}, TableRow{829, 0.734691, 0.265309, 0.000000},
        TableRow{830, 0.734690, 0.265310, 0.000000}),
    [](const auto &test) { return std::to_string(test.param.Wavelength) + "nm"; });

TEST(SpectralTables, LongWavelengthPlateauKeepsItsNineteenDeviatingRows)
{
    // Twelve rows sit one millionth high in x and seven low, nineteen in all. Every other row from
    // 699 nm on holds 0.734690, 0.265310.
    const std::set<std::int32_t> high = {743, 747, 752, 760, 766, 767,
                                         784, 796, 797, 814, 817, 829};
    const std::set<std::int32_t> low = {744, 748, 749, 751, 759, 782, 799};
    const SpectralTableSet tables = Cie1931Tables();
    for (std::int32_t wavelength = 699; wavelength <= kLastWavelength; ++wavelength) {
        SCOPED_TRACE(wavelength);
        if (high.contains(wavelength)) {
            EXPECT_EQ(tables.X(wavelength), 0.734691);
            EXPECT_EQ(tables.Y(wavelength), 0.265309);
        } else if (low.contains(wavelength)) {
            EXPECT_EQ(tables.X(wavelength), 0.734689);
            EXPECT_EQ(tables.Y(wavelength), 0.265311);
        } else {
            EXPECT_EQ(tables.X(wavelength), 0.734690);
            EXPECT_EQ(tables.Y(wavelength), 0.265310);
        }
    }
}

TEST(SpectralTables, LuminousEfficiencyPeaksAt555AndVanishesAtTheEnd)
{
    const SpectralTableSet tables = Cie1931Tables();
    ASSERT_EQ(tables.LuminousEfficiency.size(), kTableLength);
    const auto peak =
        std::max_element(tables.LuminousEfficiency.begin(), tables.LuminousEfficiency.end());
    EXPECT_EQ(*peak, 1.0);
    // max_element returns the first maximum, so the 1.0 must first appear at 555 nm.
    EXPECT_EQ(kFirstWavelength + (peak - tables.LuminousEfficiency.begin()), 555);
    // ybar stays at its last non-zero digit from 813 to 828 nm before reaching 0.
    for (std::int32_t wavelength = 813; wavelength <= 828; ++wavelength)
        EXPECT_EQ(tables.YBar(wavelength), 0.000001) << wavelength;
    EXPECT_EQ(tables.YBar(829), 0.0);
    EXPECT_EQ(tables.YBar(830), 0.0);
}

TEST(SpectralTables, EndsOfTheRangeAreTheFirstAndLastElements)
{
    // Index counts from 360 nm, so 830 nm is offset 470.
    EXPECT_EQ(SpectralTableSet::Index(360), 0u);
    EXPECT_EQ(SpectralTableSet::Index(830), 470u);
}

TEST(SpectralTablesDeathTest, ALookupOutsideTheTablesIsCaughtInDebugBuilds)
{
#ifdef NDEBUG
    // Without NDEBUG the range assert is absent, so there is nothing to die on.
    GTEST_SKIP() << "the range is asserted in debug builds only";
#else
    const SpectralTableSet tables = Cie1931Tables();
    // The assert message must mention "wavelength" on either side of the range.
    EXPECT_DEATH(tables.X(359), "wavelength");
    EXPECT_DEATH(tables.YBar(831), "wavelength");
#endif
}

TEST(SpectralTables, AreSharedNotCopied)
{
    // Two calls give the same data pointer, so both refer to one stored table.
    EXPECT_EQ(Cie1931Tables().ChromaticityX.data(), Cie1931Tables().ChromaticityX.data());
}
