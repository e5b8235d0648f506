#include "SpectralTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace pelmora;

namespace {

struct TableRow
{
    std::int32_t Wavelength;
    double X;
    double Y;
    double YBar;
};

void PrintTo(const TableRow &row, std::ostream *os)
{
    *os << row.Wavelength << " nm";
}

class TellingRows : public ::testing::TestWithParam<TableRow>
{
};

} // namespace

TEST_P(TellingRows, AreStoredAsTheSixDecimalNumbers)
{
    const SpectralTableSet tables = Cie1931Tables();
    const TableRow row = GetParam();
    EXPECT_EQ(tables.X(row.Wavelength), row.X);
    EXPECT_EQ(tables.Y(row.Wavelength), row.Y);
    EXPECT_EQ(tables.YBar(row.Wavelength), row.YBar);
}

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
    [](const auto &info) { return std::to_string(info.param.Wavelength) + "nm"; });

TEST(SpectralTables, LongWavelengthPlateauKeepsItsNineteenDeviatingRows)
{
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
    EXPECT_EQ(kFirstWavelength + (peak - tables.LuminousEfficiency.begin()), 555);
    for (std::int32_t wavelength = 813; wavelength <= 828; ++wavelength)
        EXPECT_EQ(tables.YBar(wavelength), 0.000001) << wavelength;
    EXPECT_EQ(tables.YBar(829), 0.0);
    EXPECT_EQ(tables.YBar(830), 0.0);
}

TEST(SpectralTables, EndsOfTheRangeAreTheFirstAndLastElements)
{
    EXPECT_EQ(SpectralTableSet::Index(360), 0u);
    EXPECT_EQ(SpectralTableSet::Index(830), 470u);
}

TEST(SpectralTablesDeathTest, ALookupOutsideTheTablesIsCaughtInDebugBuilds)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the range is asserted in debug builds only";
#else
    const SpectralTableSet tables = Cie1931Tables();
    EXPECT_DEATH(tables.X(359), "wavelength");
    EXPECT_DEATH(tables.YBar(831), "wavelength");
#endif
}

TEST(SpectralTables, AreSharedNotCopied)
{
    EXPECT_EQ(Cie1931Tables().ChromaticityX.data(), Cie1931Tables().ChromaticityX.data());
}
