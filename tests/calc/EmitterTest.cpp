#include "calc/Emitters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace pelmora;

namespace {

const Observer &Cie1931()
{
    return ObserverOf(ObserverId::Cie1931TwoDegree);
}

// The normalised line shape, written from its textbook density.
double Density(LineShape shape, double centre, double fwhm, double wavelength)
{
    const double t = wavelength - centre;
    if (shape == LineShape::Gaussian) {
        const double sigma = fwhm / (2.0 * std::sqrt(2.0 * std::log(2.0)));
        return std::exp(-t * t / (2.0 * sigma * sigma)) /
               (sigma * std::sqrt(2.0 * std::numbers::pi));
    }
    const double gamma = fwhm / 2.0;
    return gamma / (std::numbers::pi * (t * t + gamma * gamma));
}

// Composite Simpson's rule, 256 intervals a nanometre, so that the kinks of the interpolated
// functions fall on nodes: the integral of the density (one watt over the real line) times
// seenBy's functions over seenBy's wavelengths.
Tristimulus Quadrature(const Observer &seenBy, LineShape shape, double centre, double fwhm)
{
    constexpr int kPerNm = 256;
    const double h = 1.0 / kPerNm;
    const auto simpson = [&](std::int32_t first, std::int32_t last, auto f) {
        double sum = 0.0;
        const int n = (last - first) * kPerNm;
        for (int k = 0; k <= n; ++k) {
            const double weight = k == 0 || k == n ? 1.0 : (k % 2 ? 4.0 : 2.0);
            sum += weight * f(first + k * h);
        }
        return sum * h / 3.0;
    };
    Tristimulus sum;
    for (const auto member : {&Tristimulus::X, &Tristimulus::Y, &Tristimulus::Z}) {
        sum.*member = simpson(seenBy.First, seenBy.Last, [&](double l) {
            return Density(shape, centre, fwhm, l) * (seenBy.At(l).*member);
        });
    }
    return sum;
}

struct IntegralCase
{
    ObserverId SeenBy;
    LineShape Shape;
    double Wavelength;
    double Fwhm;
};

void PrintTo(const IntegralCase &c, std::ostream *os)
{
    *os << ObserverOf(c.SeenBy).Name << ", " << LineShapeName(c.Shape) << " " << c.Wavelength << "/"
        << c.Fwhm;
}

class ClosedForm : public ::testing::TestWithParam<IntegralCase>
{
};

} // namespace

// The closed forms against an independent quadrature of the same integral: tristimulus
// values within 1e-9 relative of the largest, chromaticities within 1e-10.
TEST_P(ClosedForm, IsTheIntegralOfTheShapeTimesTheFunctions)
{
    const IntegralCase &c = GetParam();
    const Observer &seenBy = ObserverOf(c.SeenBy);
    const Tristimulus exact = EmitterTristimulus(seenBy, c.Shape, c.Wavelength, c.Fwhm);
    const Tristimulus numeric = Quadrature(seenBy, c.Shape, c.Wavelength, c.Fwhm);
    const double largest = std::max({numeric.X, numeric.Y, numeric.Z});
    ASSERT_GT(largest, 0.0);
    EXPECT_NEAR(exact.X, numeric.X, 1e-9 * largest);
    EXPECT_NEAR(exact.Y, numeric.Y, 1e-9 * largest);
    EXPECT_NEAR(exact.Z, numeric.Z, 1e-9 * largest);
    const ChromaticityXY a = ChromaticityOf(exact), b = ChromaticityOf(numeric);
    EXPECT_NEAR(a.X, b.X, 1e-10);
    EXPECT_NEAR(a.Y, b.Y, 1e-10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedForm,
    ::testing::Values(
        IntegralCase{ObserverId::Cie1931TwoDegree, LineShape::Gaussian, 520.0, 2.0},
        IntegralCase{ObserverId::Cie1931TwoDegree, LineShape::Lorentzian, 520.0, 2.0},
        IntegralCase{ObserverId::Cie1931TwoDegree, LineShape::Gaussian, 638.3, 1.5},
        IntegralCase{ObserverId::Cie1964TenDegree, LineShape::Lorentzian, 450.75, 0.3},
        IntegralCase{ObserverId::Cie2015TwoDegree, LineShape::Gaussian, 392.5, 6.0},
        IntegralCase{ObserverId::Cie2015TenDegree, LineShape::Lorentzian, 828.0, 4.0},
        IntegralCase{ObserverId::Cie1931TwoDegree, LineShape::Gaussian, 581.0, 100.0},
        IntegralCase{ObserverId::Cie1931TwoDegree, LineShape::Lorentzian, 700.0, 100.0},
        IntegralCase{ObserverId::Cie1931TwoDegree, LineShape::Gaussian, 830.0, 3.0},
        // Lines whose tails reach past an observer that starts at 390 nm.
        IntegralCase{ObserverId::Cie2015TwoDegree, LineShape::Lorentzian, 395.0, 10.0},
        IntegralCase{ObserverId::Cie2015TenDegree, LineShape::Gaussian, 391.0, 8.0},
        IntegralCase{ObserverId::Cie1931TwoDegree, LineShape::Lorentzian, 400.0, 100.0},
        IntegralCase{ObserverId::Cie2015TwoDegree, LineShape::Lorentzian, 400.0, 100.0}));

// A width tending to 0 tends to the line: the interpolated functions at the wavelength, the
// distance shrinking with every width.
TEST(Emitter, AWidthTendingToZeroGivesTheLine)
{
    for (const LineShape shape : {LineShape::Gaussian, LineShape::Lorentzian}) {
        for (const double wavelength : {532.4, 457.0, 638.7, 410.0}) {
            SCOPED_TRACE(std::string(LineShapeName(shape)) + " " + std::to_string(wavelength));
            const ChromaticityXY line = ChromaticityOf(Cie1931().At(wavelength));
            double previous = INFINITY;
            for (const double fwhm : {1.0, 1e-1, 1e-2, 1e-3, 1e-4}) {
                const ChromaticityXY seen =
                    ChromaticityOf(EmitterTristimulus(Cie1931(), shape, wavelength, fwhm));
                const double distance = DeltaUV(seen, line);
                EXPECT_LE(distance, previous) << fwhm;
                previous = distance;
            }
            // The Lorentzian's error falls as its width, the Gaussian's far faster.
            EXPECT_LT(previous, shape == LineShape::Gaussian ? 1e-7 : 1e-5);
            const Tristimulus zero = EmitterTristimulus(Cie1931(), shape, wavelength, 0);
            EXPECT_EQ(zero.Y, Cie1931().At(wavelength).Y);
        }
    }
}

// A whole-nanometre line is the functions' own row, so it has the row's chromaticity.
TEST(Emitter, AWholeNanometreLineHasTheFunctionsOwnChromaticity)
{
    for (const ObserverId id : kObservers) {
        const Observer &observer = ObserverOf(id);
        EmitterCache cache(id, LineShape::Gaussian);
        for (const std::int32_t wavelength : {400, 457, 532, 635, 780}) {
            const ColourMatchingRow &row =
                observer.Rows[static_cast<std::size_t>(wavelength - observer.First)];
            const double sum = (row.XBar + row.YBar) + row.ZBar;
            const PrimaryResponse response =
                ResponseOf({Emitter{static_cast<double>(wavelength), 0.0, 1.0}}, 0, cache);
            EXPECT_EQ(response.Chromaticity.X, row.XBar / sum) << observer.Name << wavelength;
            EXPECT_EQ(response.Chromaticity.Y, row.YBar / sum) << observer.Name << wavelength;
            EXPECT_EQ(response.PerWatt.Y, row.YBar);
        }
    }
}

TEST(Emitter, TwoIdenticalEmittersAreOne)
{
    EmitterCache cache(ObserverId::Cie1964TenDegree, LineShape::Lorentzian);
    const Emitter diode{638.0, 1.5, 1.0};
    const PrimaryResponse one = ResponseOf({diode}, 0, cache);
    const PrimaryResponse two = ResponseOf({diode, diode}, 0, cache);
    const PrimaryResponse weighted = ResponseOf({Emitter{638.0, 1.5, 7.0}}, 0, cache);
    for (const PrimaryResponse *other : {&two, &weighted}) {
        EXPECT_DOUBLE_EQ(other->PerWatt.X, one.PerWatt.X);
        EXPECT_DOUBLE_EQ(other->PerWatt.Y, one.PerWatt.Y);
        EXPECT_DOUBLE_EQ(other->PerWatt.Z, one.PerWatt.Z);
        EXPECT_DOUBLE_EQ(other->LuminousEfficiency, one.LuminousEfficiency);
        EXPECT_DOUBLE_EQ(other->Chromaticity.X, one.Chromaticity.X);
        EXPECT_DOUBLE_EQ(other->Chromaticity.Y, one.Chromaticity.Y);
    }
}

// Shares are relative: scaled together they give the same primary, and the primary is the
// share-weighted mean of its emitters' watts.
TEST(Emitter, SharesScale)
{
    EmitterCache cache(ObserverId::Cie1931TwoDegree, LineShape::Gaussian);
    const PrimaryResponse small = ResponseOf({{638, 1.5, 1.0}, {655, 1.0, 3.0}}, 0, cache);
    const PrimaryResponse large = ResponseOf({{638, 1.5, 2.5}, {655, 1.0, 7.5}}, 0, cache);
    EXPECT_DOUBLE_EQ(small.PerWatt.X, large.PerWatt.X);
    EXPECT_DOUBLE_EQ(small.PerWatt.Y, large.PerWatt.Y);
    EXPECT_DOUBLE_EQ(small.PerWatt.Z, large.PerWatt.Z);
    const Tristimulus a = cache.Seen(638, 1.5), b = cache.Seen(655, 1.0);
    EXPECT_DOUBLE_EQ(small.PerWatt.Y, 0.25 * a.Y + 0.75 * b.Y);
    EXPECT_DOUBLE_EQ(small.PerWatt.X, 0.25 * a.X + 0.75 * b.X);
    ASSERT_EQ(small.Emitters.size(), 2u);
    EXPECT_EQ(small.Emitters[1].Y, b.Y);
    // The 655 nm diode pulls the chromaticity towards the long end and the luminance down.
    const PrimaryResponse alone = ResponseOf({{638, 1.5, 1.0}}, 0, cache);
    EXPECT_GT(small.Chromaticity.X, alone.Chromaticity.X);
    EXPECT_LT(small.PerWatt.Y, alone.PerWatt.Y);
}

// The Lorentzian's tails reach far into the brighter neighbours of 520 nm; the Gaussian's do
// not: a 2 nm line moves tens of times further under the Lorentzian.
TEST(Emitter, LorentzianTailsMoveA520nmLineFarMoreThanTheGaussian)
{
    const ChromaticityXY line = ChromaticityOf(Cie1931().At(520.0));
    const double gaussian =
        DeltaUV(ChromaticityOf(EmitterTristimulus(Cie1931(), LineShape::Gaussian, 520, 2)), line);
    const double lorentzian =
        DeltaUV(ChromaticityOf(EmitterTristimulus(Cie1931(), LineShape::Lorentzian, 520, 2)), line);
    EXPECT_GT(gaussian, 0.0);
    EXPECT_GT(lorentzian, 20.0 * gaussian);
    EXPECT_GT(lorentzian, 0.003);
}

// One watt is the whole line: the power beyond the observer's last row carries watts that it
// does not see. A line centred on 830 nm shows the observer only its lower half, so its Y is
// half a watt's worth of the rows it covers (ybar falls towards 830 nm, and 827 nm holds all
// but 2e-4 of that half).
TEST(Emitter, PowerOutsideTheObserverIsUnseen)
{
    const double y = EmitterTristimulus(Cie1931(), LineShape::Gaussian, 830, 2).Y;
    EXPECT_GT(y, 0.5 * Cie1931().At(830).Y);
    EXPECT_LT(y, 0.5 * Cie1931().At(827).Y);
    EXPECT_DOUBLE_EQ(LineMassBetween(LineShape::Gaussian, 830, 2, 360, 830), 0.5);
    // A line the observer does not hold is not seen by it.
    const Tristimulus unseen =
        EmitterTristimulus(ObserverOf(ObserverId::Cie2015TwoDegree), LineShape::Gaussian, 385, 0);
    EXPECT_EQ(unseen.X + unseen.Y + unseen.Z, 0.0);
}

namespace {

// An observer that sees every watt inside its range alike: its X, Y and Z are the part of
// the line between its first and last rows.
struct FlatObserver
{
    std::vector<ColourMatchingRow> Rows;
    Observer View;
    FlatObserver(std::int32_t first, std::int32_t last)
    {
        for (std::int32_t w = first; w <= last; ++w)
            Rows.push_back({w, 1.0, 1.0, 1.0});
        View = {ObserverId::Cie1931TwoDegree, "flat", "flat", first, last, Rows};
    }
};

struct TailCase
{
    double Wavelength;
    double Fwhm;
    std::int32_t First;
    std::int32_t Last;
};

} // namespace

// The watts a Lorentzian puts outside an observer's range are its two tails in closed form:
// 1/2 - arctan((last - centre) / gamma) / pi above and 1/2 + arctan((first - centre) / gamma)
// / pi below. Normalising the line over the range (which once made the 400 nm line brighter
// under the 2015 observers) would leave nothing unseen.
TEST(Emitter, ALorentziansUnseenWattsAreItsTails)
{
    for (const TailCase &c :
         {TailCase{400, 100, 360, 830}, TailCase{400, 100, 390, 830}, TailCase{638.5, 3, 360, 830},
          TailCase{820, 40, 390, 830}, TailCase{365, 0.5, 360, 830}}) {
        SCOPED_TRACE(std::to_string(c.Wavelength) + "/" + std::to_string(c.Fwhm));
        const FlatObserver flat(c.First, c.Last);
        const double gamma = c.Fwhm / 2.0;
        const double tails = (0.5 - std::atan((c.Last - c.Wavelength) / gamma) / std::numbers::pi) +
                             (0.5 + std::atan((c.First - c.Wavelength) / gamma) / std::numbers::pi);
        const Tristimulus seen =
            EmitterTristimulus(flat.View, LineShape::Lorentzian, c.Wavelength, c.Fwhm);
        EXPECT_NEAR(1.0 - seen.Y, tails, 1e-13);
        EXPECT_NEAR(seen.X, seen.Y, 1e-13);
        EXPECT_NEAR(LineMassBetween(LineShape::Lorentzian, c.Wavelength, c.Fwhm, c.First, c.Last),
                    1.0 - tails, 1e-13);
    }
    // A Gaussian's tails are erfc's; one of width 2 at 600 nm has none worth a rounding.
    const FlatObserver flat(390, 830);
    const double sigma = 10.0 / (2.0 * std::sqrt(2.0 * std::log(2.0)));
    const double below = 0.5 * std::erfc((395.0 - 390.0) / (sigma * std::sqrt(2.0)));
    EXPECT_NEAR(1.0 - EmitterTristimulus(flat.View, LineShape::Gaussian, 395, 10).Y, below, 1e-13);
    EXPECT_NEAR(EmitterTristimulus(flat.View, LineShape::Gaussian, 600, 2).Y, 1.0, 1e-13);
}

// Lumens are V(lambda), the 1931 ybar over 360-830 nm, of the whole line, whatever observer
// the colours are seen by: every cache gives the same luminous efficiency, and it is the
// quadrature of the density times ybar.
TEST(Emitter, LuminousEfficiencyDoesNotDependOnTheObserver)
{
    for (const LineShape shape : {LineShape::Gaussian, LineShape::Lorentzian}) {
        for (const auto &[wavelength, fwhm] : {std::pair{400.0, 100.0}, std::pair{445.0, 2.0},
                                               std::pair{638.0, 1.5}, std::pair{395.0, 20.0}}) {
            SCOPED_TRACE(std::string(LineShapeName(shape)) + " " + std::to_string(wavelength));
            const double quadrature = Quadrature(Cie1931(), shape, wavelength, fwhm).Y;
            for (const ObserverId id : kObservers) {
                EmitterCache cache(id, shape);
                EXPECT_NEAR(cache.LuminousEfficiency(wavelength, fwhm), quadrature,
                            1e-9 * quadrature)
                    << ObserverOf(id).Name;
            }
        }
    }
}

// Each distinct emitter is integrated once, whatever the number of primaries that use it.
TEST(Emitter, CacheComputesEachDistinctEmitterOnce)
{
    EmitterCache cache(ObserverId::Cie2015TenDegree, LineShape::Gaussian);
    for (int round = 0; round < 3; ++round) {
        ResponseOf({{638, 1.5, 2.0}, {655, 1.0, 1.0}}, 0, cache);
        ResponseOf({{638, 1.5, 1.0}}, 0, cache);
    }
    // Two emitters, each under the chosen observer and the photometric one.
    EXPECT_EQ(cache.Computed(), 4u);
    ASSERT_NE(cache.Find(ObserverId::Cie2015TenDegree, 655, 1.0), nullptr);
    EXPECT_EQ(cache.Find(ObserverId::Cie2015TenDegree, 655, 1.5), nullptr);
    EXPECT_EQ(
        cache.Find(ObserverId::Cie2015TenDegree, 655, 1.0)->Y,
        EmitterTristimulus(ObserverOf(ObserverId::Cie2015TenDegree), LineShape::Gaussian, 655, 1.0)
            .Y);
    // A line of width -0 is the line of width 0.
    cache.Seen(500, 0.0);
    const std::size_t computed = cache.Computed();
    cache.Seen(500, -0.0);
    EXPECT_EQ(cache.Computed(), computed);
}

namespace {

struct RefusedEmitter
{
    Emitter Value;
    ObserverId Observer;
    SourceProblem Problem;
    const char *Accepted; // a part of the one-line message
};

void PrintTo(const RefusedEmitter &c, std::ostream *os)
{
    *os << c.Value.Wavelength << "/" << c.Value.Fwhm << ":" << c.Value.Share << " under "
        << ObserverOf(c.Observer).Name;
}

class Refused : public ::testing::TestWithParam<RefusedEmitter>
{
};

} // namespace

TEST_P(Refused, WithOneLineThatNamesTheEmitterAndWhatIsAccepted)
{
    const RefusedEmitter &c = GetParam();
    const Observer &observer = ObserverOf(c.Observer);
    EXPECT_EQ(ProblemOf(c.Value, observer), c.Problem);
    const Primary primary = {Emitter{520.0, 1.0, 1.0}, c.Value};
    try {
        CheckPrimary(primary, 1, observer);
        FAIL() << "accepted";
    } catch (const SourceError &error) {
        EXPECT_EQ(error.Problem(), c.Problem);
        EXPECT_EQ(error.PrimaryIndex(), 1);
        EXPECT_EQ(error.EmitterIndex(), 1);
        const std::string message = error.what();
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_EQ(message.rfind("green emitter 2: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.Accepted), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(RefusedEmitter{{520, -0.5, 1},
                                     ObserverId::Cie1931TwoDegree,
                                     SourceProblem::NegativeWidth,
                                     "width -0.5 nm; accepted: 0 to 100 nm"},
                      RefusedEmitter{{520, 100.5, 1},
                                     ObserverId::Cie1931TwoDegree,
                                     SourceProblem::TooWide,
                                     "width 100.5 nm; accepted: 0 to 100 nm"},
                      RefusedEmitter{{520, 1, 0},
                                     ObserverId::Cie1931TwoDegree,
                                     SourceProblem::ShareNotPositive,
                                     "share 0; accepted: a share above 0"},
                      RefusedEmitter{{520, 1, -2},
                                     ObserverId::Cie1964TenDegree,
                                     SourceProblem::ShareNotPositive,
                                     "share -2"},
                      RefusedEmitter{
                          {381, 0, 1},
                          ObserverId::Cie2015TwoDegree,
                          SourceProblem::OutsideObserver,
                          "wavelength 381 nm is outside the CIE 2015 2° observer's 390 to 830 nm"},
                      RefusedEmitter{{830.5, 0, 1},
                                     ObserverId::Cie1931TwoDegree,
                                     SourceProblem::OutsideObserver,
                                     "360 to 830 nm"},
                      RefusedEmitter{{NAN, 0, 1},
                                     ObserverId::Cie1931TwoDegree,
                                     SourceProblem::NotFinite,
                                     "not a finite number"},
                      RefusedEmitter{{520, INFINITY, 1},
                                     ObserverId::Cie1931TwoDegree,
                                     SourceProblem::NotFinite,
                                     "not a finite number"}));

TEST(Emitter, TheWidestAndTheEdgesAreAccepted)
{
    EXPECT_EQ(ProblemOf({520, 100, 1}, Cie1931()), std::nullopt);
    EXPECT_EQ(ProblemOf({360, 0, 1e-9}, Cie1931()), std::nullopt);
    EXPECT_EQ(ProblemOf({830, 0, 1}, Cie1931()), std::nullopt);
    EXPECT_EQ(ProblemOf({390, 0, 1}, ObserverOf(ObserverId::Cie2015TenDegree)), std::nullopt);
    try {
        CheckPrimary({}, 2, Cie1931());
        FAIL() << "a primary without emitters was accepted";
    } catch (const SourceError &error) {
        EXPECT_EQ(error.Problem(), SourceProblem::NoEmitter);
        EXPECT_EQ(std::string(error.what()), "blue: no emitter; accepted: one or more");
    }
}

TEST(Emitter, LineShapesAreNamed)
{
    EXPECT_EQ(LineShapeNamed("gaussian"), LineShape::Gaussian);
    EXPECT_EQ(LineShapeNamed("lorentzian"), LineShape::Lorentzian);
    EXPECT_EQ(LineShapeNamed("Gaussian"), std::nullopt);
    EXPECT_EQ(LineShapeNamed("voigt"), std::nullopt);
    EXPECT_STREQ(LineShapeName(LineShape::Lorentzian), "lorentzian");
}
