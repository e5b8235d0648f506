// The integrals against an outside implementation: ArgyllCMS's converter of sampled spectra to
// CIE XYZ (Debian's argyll), given as the first argument. It reads an emission spectrum
// sampled every nanometre and sums samples times its own colour-matching tables under the
// 1931 2°, 1964 10° and CIE 2012 (= 2015) 2° and 10° observers. Without the program the test
// is skipped (exit 77). Only its output is used.
#include "calc/Emitters.h"
#include "calc/MeasuredSpectrum.h"
#include "readers/Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pelmora;

namespace {

std::string g_Program;

// The line shape at its peak 1, sampled anywhere.
double Sample(LineShape shape, double centre, double fwhm, double wavelength)
{
    const double t = wavelength - centre;
    if (shape == LineShape::Gaussian) {
        const double sigma = fwhm / (2.0 * std::sqrt(2.0 * std::log(2.0)));
        return std::exp(-t * t / (2.0 * sigma * sigma));
    }
    const double gamma = fwhm / 2.0;
    return gamma * gamma / (t * t + gamma * gamma);
}

const char *ArgyllObserver(ObserverId id)
{
    switch (id) {
    case ObserverId::Cie1931TwoDegree:
        return "1931_2";
    case ObserverId::Cie1964TenDegree:
        return "1964_10";
    case ObserverId::Cie2015TwoDegree:
        return "2012_2";
    case ObserverId::Cie2015TenDegree:
        return "2012_10";
    }
    return "";
}

struct Temporary
{
    std::filesystem::path Dir;
    Temporary()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelmora-oracle-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            Dir = pattern;
    }
    ~Temporary()
    {
        std::error_code ignored;
        if (!Dir.empty())
            std::filesystem::remove_all(Dir, ignored);
    }
};

// The spectrum as a CGATS .sp file, one band a nanometre from first to last.
void WriteSpectrum(const std::filesystem::path &path, const std::vector<double> &samples,
                   std::int32_t first, std::int32_t last)
{
    std::ofstream out(path);
    out << "SPECT\n\nDESCRIPTOR \"pelmora test spectrum\"\nORIGINATOR \"pelmora\"\n"
        << "MEAS_TYPE \"EMISSION\"\nSPECTRAL_BANDS \"" << samples.size() << "\"\n"
        << "SPECTRAL_START_NM \"" << first << ".000000\"\nSPECTRAL_END_NM \"" << last
        << ".000000\"\nSPECTRAL_NORM \"1.000000\"\n\nNUMBER_OF_FIELDS " << samples.size()
        << "\nBEGIN_DATA_FORMAT\n";
    for (std::int32_t wavelength = first; wavelength <= last; ++wavelength)
        out << "SPEC_" << wavelength << ' ';
    out << "\nEND_DATA_FORMAT\n\nNUMBER_OF_SETS 1\nBEGIN_DATA\n";
    char value[32];
    for (const double sample : samples) {
        std::snprintf(value, sizeof value, "%.12f ", sample);
        out << value;
    }
    out << "\nEND_DATA\n";
}

// The fields of the first data set of a CGATS file, by name.
std::map<std::string, double> ReadFields(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> names;
    std::string word;
    std::map<std::string, double> fields;
    enum { Header, Format, BetweenParts, Data } part = Header;
    std::size_t index = 0;
    while (text >> word) {
        if (word == "BEGIN_DATA_FORMAT") {
            part = Format;
        } else if (word == "END_DATA_FORMAT") {
            part = BetweenParts;
        } else if (word == "BEGIN_DATA" && part == BetweenParts) {
            part = Data;
        } else if (word == "END_DATA") {
            break;
        } else if (part == Format) {
            names.push_back(word);
        } else if (part == Data && index < names.size()) {
            fields[names[index++]] = std::strtod(word.c_str(), nullptr);
        }
    }
    return fields;
}

struct OracleCase
{
    LineShape Shape;
    double Wavelength;
    double Fwhm;
    // How far the continuous integral may lie from the 1-nm sum of samples (below).
    double IntegralTolerance;
};

void PrintTo(const OracleCase &c, std::ostream *os)
{
    *os << LineShapeName(c.Shape) << " " << c.Wavelength << "/" << c.Fwhm;
}

class ArgyllOracle : public ::testing::TestWithParam<OracleCase>
{
};

} // namespace

// For each observer: (1) the outside program's chromaticity is the 1-nm sum of the same
// samples times our compiled functions, within 2e-6: it prints six significant digits
// (up to 5e-6 relative in X, Y, Z, which moves x and y by a few 1e-7 at most in these
// cases) and reads twelve-decimal samples; so its tables and ours are the same CIE data.
// (2) It agrees with our closed-form integral of the continuous line within the case's
// tolerance: a sum of samples every nanometre misses the integral by about
// sum(f_k s''(k)) / 12 (the curvature of the line under each 1-nm hat of the interpolated
// functions), which for these widths we measured at up to 7.5e-5 for the 5 nm Lorentzian
// and 1.4e-5 for the wide Gaussians; and the integral equals a fine quadrature to 1e-10
// (EmitterTest), so the oracle checks the integral up to what 1-nm sampling can tell.
TEST_P(ArgyllOracle, AgreesWithTheIntegralsUnderEveryObserver)
{
    const OracleCase &c = GetParam();
    const Temporary temporary;
    ASSERT_FALSE(temporary.Dir.empty());
    for (const ObserverId id : kObservers) {
        const Observer &observer = ObserverOf(id);
        SCOPED_TRACE(observer.Name);
        std::vector<double> samples;
        Tristimulus sum;
        for (std::int32_t wavelength = observer.First; wavelength <= observer.Last; ++wavelength) {
            samples.push_back(Sample(c.Shape, c.Wavelength, c.Fwhm, wavelength));
            // The twelve decimals written, as the program reads them back.
            char text[32];
            std::snprintf(text, sizeof text, "%.12f", samples.back());
            const double written = std::strtod(text, nullptr);
            sum = sum + written * observer.At(wavelength);
        }
        const auto input = temporary.Dir / "line.sp", output = temporary.Dir / "xyz.sp";
        WriteSpectrum(input, samples, observer.First, observer.Last);
        const std::string command = "'" + g_Program + "' -n -o " + ArgyllObserver(id) + " '" +
                                    input.string() + "' '" + output.string() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const auto fields = ReadFields(output);
        ASSERT_EQ(fields.count("XYZ_X") + fields.count("XYZ_Y") + fields.count("XYZ_Z"), 3u);
        const ChromaticityXY argyll =
            ChromaticityOf({fields.at("XYZ_X"), fields.at("XYZ_Y"), fields.at("XYZ_Z")});

        const ChromaticityXY sampled = ChromaticityOf(sum);
        EXPECT_NEAR(argyll.X, sampled.X, 2e-6);
        EXPECT_NEAR(argyll.Y, sampled.Y, 2e-6);

        const ChromaticityXY integral =
            ChromaticityOf(EmitterTristimulus(observer, c.Shape, c.Wavelength, c.Fwhm));
        EXPECT_NEAR(argyll.X, integral.X, c.IntegralTolerance);
        EXPECT_NEAR(argyll.Y, integral.Y, c.IntegralTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ArgyllOracle,
                         ::testing::Values(OracleCase{LineShape::Gaussian, 532.0, 2.0, 4e-5},
                                           OracleCase{LineShape::Gaussian, 638.3, 1.5, 2e-5},
                                           OracleCase{LineShape::Gaussian, 470.0, 3.0, 3e-5},
                                           OracleCase{LineShape::Gaussian, 450.0, 10.0, 2e-5},
                                           OracleCase{LineShape::Gaussian, 600.0, 30.0, 2e-5},
                                           OracleCase{LineShape::Lorentzian, 520.0, 5.0, 1e-4}));

// A measured spectrum's file, read by the spectrum reader, against the outside program given
// the same samples: a broad two-peaked light (a blue peak and a wide yellow one, as a white
// LED has), sampled every nanometre over each observer's wavelengths. Our integral is exact
// for the piecewise-linear spectrum, the program's a 1-nm sum of samples; for a spectrum this
// smooth the two differ by the curvature term above, well under 2e-5 in x and y.
TEST(ArgyllOracleMeasured, MeasuredFileAgreesUnderEveryObserver)
{
    const Temporary temporary;
    ASSERT_FALSE(temporary.Dir.empty());
    for (const ObserverId id : kObservers) {
        const Observer &observer = ObserverOf(id);
        SCOPED_TRACE(observer.Name);
        std::vector<double> samples;
        std::string csv = "# a white LED's shape\r\nwavelength_nm,power\r\n";
        for (std::int32_t wavelength = observer.First; wavelength <= observer.Last; ++wavelength) {
            const double power = Sample(LineShape::Gaussian, 452.0, 18.0, wavelength) +
                                 0.7 * Sample(LineShape::Gaussian, 565.0, 110.0, wavelength);
            char text[32];
            std::snprintf(text, sizeof text, "%.12f", power);
            samples.push_back(std::strtod(text, nullptr));
            csv += std::to_string(wavelength) + ',' + text + "\r\n";
        }
        const SpectrumReading reading = ParseSpectrum(csv, "led.csv");
        ASSERT_TRUE(reading.Ok());
        const MeasuredSpectrum spectrum(reading.Samples, "led.csv");

        const auto input = temporary.Dir / "led.sp", output = temporary.Dir / "xyz.sp";
        WriteSpectrum(input, samples, observer.First, observer.Last);
        const std::string command = "'" + g_Program + "' -n -o " + ArgyllObserver(id) + " '" +
                                    input.string() + "' '" + output.string() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const auto fields = ReadFields(output);
        ASSERT_EQ(fields.count("XYZ_X") + fields.count("XYZ_Y") + fields.count("XYZ_Z"), 3u);
        const ChromaticityXY argyll =
            ChromaticityOf({fields.at("XYZ_X"), fields.at("XYZ_Y"), fields.at("XYZ_Z")});
        const ChromaticityXY measured =
            ChromaticityOf(MeasuredTristimulus(observer, spectrum, 0.0));
        EXPECT_NEAR(argyll.X, measured.X, 2e-5);
        EXPECT_NEAR(argyll.Y, measured.Y, 2e-5);
    }
}

// One watt is the whole line: the luminance of a wide Lorentzian's watt against the outside
// program's. Its Y of samples at peak 1 (pi gamma W over the real line) is, up to its own
// scale, the sum of samples times ybar over the observer's range; that scale is read from a
// flat spectrum's Y over the sum of our rows. Our Y of one watt then matches its Y over
// pi gamma within what 1-nm sampling of so wide a line leaves; a line normalised over the
// observer's range instead would be brighter by the inverse of its seen part (1.47 for the
// 400/100 line under 1931 2°, 1.58 under 2015 2°).
TEST(ArgyllOracleWholeLine, AWideLorentziansWattIsTheWholeLine)
{
    const Temporary temporary;
    ASSERT_FALSE(temporary.Dir.empty());
    const auto argyllY = [&](const Observer &observer, const std::vector<double> &samples) {
        const auto input = temporary.Dir / "line.sp", output = temporary.Dir / "xyz.sp";
        WriteSpectrum(input, samples, observer.First, observer.Last);
        const std::string command = "'" + g_Program + "' -n -o " + ArgyllObserver(observer.Id) +
                                    " '" + input.string() + "' '" + output.string() +
                                    "' >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadFields(output).at("XYZ_Y");
    };
    for (const ObserverId id : {ObserverId::Cie1931TwoDegree, ObserverId::Cie2015TwoDegree}) {
        const Observer &observer = ObserverOf(id);
        SCOPED_TRACE(observer.Name);
        const double centre = 400.0, fwhm = 100.0, gamma = fwhm / 2.0;
        std::vector<double> line, flat;
        double rows = 0.0;
        for (std::int32_t wavelength = observer.First; wavelength <= observer.Last; ++wavelength) {
            line.push_back(Sample(LineShape::Lorentzian, centre, fwhm, wavelength));
            flat.push_back(1.0);
            rows += observer.At(wavelength).Y;
        }
        const double scale = argyllY(observer, flat) / rows;
        const double perWatt = argyllY(observer, line) / scale / (std::numbers::pi * gamma);
        const double ours = EmitterTristimulus(observer, LineShape::Lorentzian, centre, fwhm).Y;
        EXPECT_NEAR(ours, perWatt, 2e-4 * perWatt);
        // Lumens are the 1931 ybar's whatever the observer: the photometric part of the watt.
        EmitterCache cache(id, LineShape::Lorentzian);
        EXPECT_EQ(cache.LuminousEfficiency(centre, fwhm),
                  EmitterTristimulus(PhotometricObserver(), LineShape::Lorentzian, centre, fwhm).Y);
    }
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    g_Program = argc > 1 ? argv[1] : "";
    if (g_Program.empty() || access(g_Program.c_str(), X_OK) != 0) {
        std::printf("ArgyllCMS's converter of spectra to XYZ is not installed (Debian: argyll): "
                    "skipped\n");
        return 77;
    }
    return RUN_ALL_TESTS();
}
