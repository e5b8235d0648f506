/*
 * Checks the compiled colour-matching tables and the daylight basis against CSV files in the test
 * data directory, row by row with exact double equality, and then checks lookup by name, linear
 * interpolation in At, the daylight factors and spectrum, and the uv round trip. ReadCsv parses
 * each file into CsvRow values, or fails the test and returns nothing. A parameterised fixture
 * runs one table test per observer, taking its file, header and first wavelength from an
 * ObserverFile. The remaining tests call the library functions directly.
 */
#include "calc/Observers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace pelmora;

namespace {

// One parsed data line: the integer wavelength and the three value columns in file order, which
// are the x̄, ȳ, z̄ columns or S0, S1, S2.
struct CsvRow
{
    std::int32_t Wavelength;
    std::array<double, 3> Values;
};

// The rows of a CSV file wavelength_nm,A,B,C under the expected header, each value read as the
// compiler reads a decimal literal (the nearest double); a line it cannot read fails the test.
std::vector<CsvRow> ReadCsv(const std::string &path, const std::string &header)
{
    std::vector<CsvRow> rows;
    std::ifstream file(path);
    std::string line;
    // The header must match exactly, with no trailing space or carriage return; a file that cannot
    // be opened yields no first line and fails here too.
    if (!std::getline(file, line) || line != header) {
        ADD_FAILURE() << "no header line " << header << " in " << path;
        return rows;
    }
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::array<std::string, 4> text;
        // Splits the line into at most four comma fields; a line with fewer fields leaves the
        // later ones empty, and an empty field never reads.
        for (std::string &field : text)
            std::getline(fields, field, ',');
        CsvRow row{};
        bool read = true;
        auto [end, error] =
            std::from_chars(text[0].data(), text[0].data() + text[0].size(), row.Wavelength);
        // The whole field must be consumed, so "360 " or "360.0" is rejected as a wavelength.
        read = error == std::errc() && end == text[0].data() + text[0].size();
        for (std::size_t i = 0; i < 3 && read; ++i) {
            const char *first = text[i + 1].data(), *last = first + text[i + 1].size();
            auto [valueEnd, valueError] = std::from_chars(first, last, row.Values[i]);
            // The first != last test rejects an empty field, and the loop stops at the first value
            // that does not read.
            read = valueError == std::errc() && valueEnd == last && first != last;
        }
        std::string rest;
        // Text left after the fourth field, such as a fifth column, lets this getline succeed and
        // so fails the line.
        if (!read || std::getline(fields, rest)) {
            ADD_FAILURE() << "unreadable line in " << path << ": " << line;
            // Rows already read are discarded, so the caller's row-count assertion fails as well.
            return {};
        }
        rows.push_back(row);
    }
    return rows;
}

// One test parameter: the observer, its CSV file, the expected header and the first wavelength of
// its table.
struct ObserverFile
{
    ObserverId Id;
    const char *File;
    const char *Header;
    std::int32_t First;
};

// Lets gtest print the file name in failure messages instead of the struct's bytes.
void PrintTo(const ObserverFile &file, std::ostream *os)
{
    *os << file.File;
}

class CompiledObserver : public ::testing::TestWithParam<ObserverFile>
{
};

} // namespace

// Every compiled row is its CSV row: the same wavelength and the same three doubles.
TEST_P(CompiledObserver, HoldsEveryRowOfItsCsvFile)
{
    const ObserverFile &file = GetParam();
    const std::vector<CsvRow> rows =
        ReadCsv(std::string(PELMORA_TEST_DATA_DIR) + "/" + file.File, file.Header);
    const Observer &observer = ObserverOf(file.Id);
    EXPECT_EQ(observer.Id, file.Id);
    EXPECT_EQ(observer.First, file.First);
    EXPECT_EQ(observer.Last, 830);
    // Tables run in 1-nm steps from First through 830, so there are 831 - First rows: 471 for the
    // observers starting at 360 and 441 for those starting at 390.
    ASSERT_EQ(rows.size(), 831u - static_cast<std::size_t>(file.First));
    ASSERT_EQ(observer.Rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::to_string(rows[i].Wavelength) + " nm");
        EXPECT_EQ(observer.Rows[i].Wavelength, rows[i].Wavelength);
        EXPECT_EQ(observer.Rows[i].XBar, rows[i].Values[0]);
        EXPECT_EQ(observer.Rows[i].YBar, rows[i].Values[1]);
        EXPECT_EQ(observer.Rows[i].ZBar, rows[i].Values[2]);
    }
    // The name round trip must return the very object ObserverOf gave, not an equal copy.
    EXPECT_EQ(ObserverNamed(observer.Name), &observer);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CompiledObserver,
    ::testing::Values(ObserverFile{ObserverId::Cie1931TwoDegree, "cie1931_2deg_cmf_1nm.csv",
                                   "wavelength_nm,xbar,ybar,zbar", 360},
                      ObserverFile{ObserverId::Cie1964TenDegree, "cie1964_10deg_cmf_1nm.csv",
                                   "wavelength_nm,xbar10,ybar10,zbar10", 360},
                      ObserverFile{ObserverId::Cie2015TwoDegree, "cie2015_2deg_cmf_1nm.csv",
                                   "wavelength_nm,xbarF2,ybarF2,zbarF2", 390},
                      ObserverFile{ObserverId::Cie2015TenDegree, "cie2015_10deg_cmf_1nm.csv",
                                   "wavelength_nm,xbarF10,ybarF10,zbarF10", 390}),
    [](const auto &test) {
        // Test names may hold only letters, digits and underscores, so the character at index 4 is
        // replaced; for the name "1931-2" that gives "1931_2".
        return std::string(ObserverOf(test.param.Id).Name).replace(4, 1, "_");
    });

TEST(DaylightBasis, HoldsEveryRowOfItsCsvFile)
{
    const std::vector<CsvRow> rows =
        ReadCsv(std::string(PELMORA_TEST_DATA_DIR) + "/cie_daylight_basis_5nm.csv",
                "wavelength_nm,S0,S1,S2");
    const auto basis = DaylightBasis();
    // Since basis[4] is 400 nm in 5-nm steps, the basis starts at 380 nm, and 81 rows end at 780
    // nm.
    ASSERT_EQ(rows.size(), 81u);
    ASSERT_EQ(basis.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::to_string(rows[i].Wavelength) + " nm");
        EXPECT_EQ(basis[i].Wavelength, rows[i].Wavelength);
        EXPECT_EQ(basis[i].S0, rows[i].Values[0]);
        EXPECT_EQ(basis[i].S1, rows[i].Values[1]);
        EXPECT_EQ(basis[i].S2, rows[i].Values[2]);
    }
}

TEST(Observers, AreNamedAsTheCommandLineNamesThem)
{
    EXPECT_EQ(ObserverNamed("1931-2")->Id, ObserverId::Cie1931TwoDegree);
    EXPECT_EQ(ObserverNamed("1964-10")->Id, ObserverId::Cie1964TenDegree);
    EXPECT_EQ(ObserverNamed("2015-2")->Id, ObserverId::Cie2015TwoDegree);
    EXPECT_EQ(ObserverNamed("2015-10")->Id, ObserverId::Cie2015TenDegree);
    for (const char *unknown : {"", "1931", "1964-2", "2012-2", "1931-2 ", "CIE 1931 2°"})
        EXPECT_EQ(ObserverNamed(unknown), nullptr) << unknown;
    EXPECT_EQ(&PhotometricObserver(), &ObserverOf(ObserverId::Cie1931TwoDegree));
}

// Whole wavelengths give their rows exactly; between them the line through both rows; no
// value where the observer holds none.
TEST(Observers, InterpolateLinearlyBetweenTheRows)
{
    for (const ObserverId id : kObservers) {
        const Observer &observer = ObserverOf(id);
        SCOPED_TRACE(observer.Name);
        // Each table row sits at index wavelength - First, so both ends and two interior
        // wavelengths are checked exactly.
        for (const std::int32_t wavelength : {observer.First, 532, 700, observer.Last}) {
            const ColourMatchingRow &row =
                observer.Rows[static_cast<std::size_t>(wavelength - observer.First)];
            const Tristimulus at = observer.At(wavelength);
            EXPECT_EQ(at.X, row.XBar);
            EXPECT_EQ(at.Y, row.YBar);
            EXPECT_EQ(at.Z, row.ZBar);
        }
        const ColourMatchingRow &a = observer.Rows[static_cast<std::size_t>(532 - observer.First)];
        const ColourMatchingRow &b = observer.Rows[static_cast<std::size_t>(533 - observer.First)];
        // 532.25 lies a quarter of the way from 532 to 533, giving weights 0.75 and 0.25;
        // DOUBLE_EQ allows a few ULPs because the arithmetic inside At may be ordered differently.
        const Tristimulus quarter = observer.At(532.25);
        EXPECT_DOUBLE_EQ(quarter.X, 0.75 * a.XBar + 0.25 * b.XBar);
        EXPECT_DOUBLE_EQ(quarter.Y, 0.75 * a.YBar + 0.25 * b.YBar);
        EXPECT_DOUBLE_EQ(quarter.Z, 0.75 * a.ZBar + 0.25 * b.ZBar);
        // Half a nanometre below First and just past Last both lie outside the table; the three
        // values are checked through their sum.
        for (const double outside : {observer.First - 0.5, observer.Last + 0.001}) {
            const Tristimulus none = observer.At(outside);
            EXPECT_EQ(none.X + none.Y + none.Z, 0.0) << outside;
        }
    }
}

// S0 is 100 and S1, S2 are 0 at 560 nm, so every daylight is 100 there; between the 5-nm
// rows the basis is interpolated, and M1, M2 follow the CIE formula.
TEST(Daylight, SpectrumIsTheBasisWithTheCieFactors)
{
    const ChromaticityXY d65 = {0.3127, 0.3290};
    const DaylightFactors m = DaylightFactorsOf(d65);
    // Denominator shared by M1 and M2, rebuilt here from D65's x and y.
    const double d = 0.0241 + 0.2562 * 0.3127 - 0.7341 * 0.3290;
    EXPECT_DOUBLE_EQ(m.M1, (-1.3515 - 1.7703 * 0.3127 + 5.9114 * 0.3290) / d);
    EXPECT_DOUBLE_EQ(m.M2, (0.0300 - 31.4424 * 0.3127 + 30.0717 * 0.3290) / d);
    const auto spectrum = DaylightSpectrum(d65);
    EXPECT_EQ(spectrum[560 - kDaylightFirst], 100.0);
    const auto basis = DaylightBasis();
    // Rows 4 and 5 are 400 and 405 nm; 402 nm lies 2/5 of the way between them, so its expected
    // value uses t = 0.4.
    const DaylightBasisRow &r400 = basis[4], &r405 = basis[5];
    ASSERT_EQ(r400.Wavelength, 400);
    const auto at = [&](double t) {
        const double s0 = r400.S0 + (r405.S0 - r400.S0) * t;
        const double s1 = r400.S1 + (r405.S1 - r400.S1) * t;
        const double s2 = r400.S2 + (r405.S2 - r400.S2) * t;
        return s0 + m.M1 * s1 + m.M2 * s2;
    };
    EXPECT_DOUBLE_EQ(spectrum[400 - kDaylightFirst], at(0.0));
    EXPECT_DOUBLE_EQ(spectrum[402 - kDaylightFirst], at(0.4));
    EXPECT_DOUBLE_EQ(spectrum[405 - kDaylightFirst], at(1.0));
}

// The daylight of a chromaticity, seen by the 1931 observer it was defined under, comes back
// near that chromaticity (the 1-nm sum over 380-780 nm moves it by a few 10^-5).
TEST(Daylight, SeenByThe1931ObserverIsItsOwnChromaticity)
{
    for (const ChromaticityXY white :
         {ChromaticityXY{0.3127, 0.3290}, ChromaticityXY{0.313, 0.329},
          ChromaticityXY{0.2831, 0.2971}, ChromaticityXY{0.3324, 0.3474}}) {
        const ChromaticityXY seen =
            ChromaticityOf(DaylightSeenBy(ObserverOf(ObserverId::Cie1931TwoDegree), white));
        // DeltaUV gives the distance in the uv plane; 1e-4 bounds the drift from summing at 1 nm.
        EXPECT_LT(DeltaUV(seen, white), 1e-4) << white.X << ", " << white.Y;
    }
}

TEST(Chromaticity, FromUVUndoesToUV)
{
    for (const ChromaticityXY xy : {ChromaticityXY{0.313, 0.329}, ChromaticityXY{0.7, 0.29},
                                    ChromaticityXY{0.15, 0.06}, ChromaticityXY{0.07, 0.83}}) {
        // The four points include both white and chromaticities far from it; an absolute tolerance
        // of 1e-15 allows only rounding.
        const ChromaticityXY back = FromUV(ToUV(xy));
        EXPECT_NEAR(back.X, xy.X, 1e-15);
        EXPECT_NEAR(back.Y, xy.Y, 1e-15);
    }
    EXPECT_DOUBLE_EQ(DeltaUV({0.313, 0.329}, {0.313, 0.329}), 0.0);
}
