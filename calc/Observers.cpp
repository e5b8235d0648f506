/*
 * Holds the compiled-in colour-matching tables and daylight basis, checks at compile time that
 * each runs at whole consecutive wavelengths, and builds the colorimetry on top of them.
 * Observer::At reads an observer's rows by their offset from First and interpolates between
 * neighbours. The daylight and equal-energy functions sum spectra against those same rows.
 * WhiteUnder picks which of them turns a white point into the chromaticity a given observer
 * balances to. The observer table is indexed by ObserverId's value, so its order must match the
 * enum.
 */
#include "calc/Observers.h"

#include "calc/FloatErrors.h"

#include <cmath>

namespace pelmora {
namespace {

constexpr ColourMatchingRow kCie1931TwoDegree[] = {
#include "calc/data/Cie1931TwoDegree.inc"
};
constexpr ColourMatchingRow kCie1964TenDegree[] = {
#include "calc/data/Cie1964TenDegree.inc"
};
constexpr ColourMatchingRow kCie2015TwoDegree[] = {
#include "calc/data/Cie2015TwoDegree.inc"
};
constexpr ColourMatchingRow kCie2015TenDegree[] = {
#include "calc/data/Cie2015TenDegree.inc"
};
constexpr DaylightBasisRow kDaylightBasis[] = {
#include "calc/data/DaylightBasis.inc"
};

// True when the table has exactly (last - first) / step + 1 rows and row i sits at first + step i.
// That is what lets Rows[lambda - First] and kDaylightBasis[i / 5] index by wavelength without a
// search. Example: 360 to 830 nm at 1 nm needs 471 rows.
template <typename Row, std::size_t N>
constexpr bool Consecutive(const Row (&rows)[N], std::int32_t first, std::int32_t last,
                           std::int32_t step)
{
    if (static_cast<std::int32_t>(N) != (last - first) / step + 1)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].Wavelength != first + step * static_cast<std::int32_t>(i))
            return false;
    }
    return true;
}
// A data file with a missing or extra row stops the build here, instead of shifting every later
// lookup.
static_assert(Consecutive(kCie1931TwoDegree, 360, 830, 1));
static_assert(Consecutive(kCie1964TenDegree, 360, 830, 1));
static_assert(Consecutive(kCie2015TwoDegree, 390, 830, 1));
static_assert(Consecutive(kCie2015TenDegree, 390, 830, 1));
static_assert(Consecutive(kDaylightBasis, kDaylightFirst, kDaylightLast, 5));

// Entries are in ObserverId order because ObserverOf indexes this array by the enum's value;
// kObservers lists the same order.
const std::array<Observer, 4> kObserverTable = {{
    {ObserverId::Cie1931TwoDegree, "1931-2", "CIE 1931 2°", 360, 830, kCie1931TwoDegree},
    {ObserverId::Cie1964TenDegree, "1964-10", "CIE 1964 10°", 360, 830, kCie1964TenDegree},
    {ObserverId::Cie2015TwoDegree, "2015-2", "CIE 2015 2°", 390, 830, kCie2015TwoDegree},
    {ObserverId::Cie2015TenDegree, "2015-10", "CIE 2015 10°", 390, 830, kCie2015TenDegree},
}};

} // namespace

Tristimulus operator+(const Tristimulus &a, const Tristimulus &b)
{
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}

Tristimulus operator*(double factor, const Tristimulus &t)
{
    return {factor * t.X, factor * t.Y, factor * t.Z};
}

ChromaticityXY ChromaticityOf(const Tristimulus &t)
{
    const double sum = (t.X + t.Y) + t.Z;
    return {checked::Div(t.X, sum), checked::Div(t.Y, sum)};
}

double DeltaUV(ChromaticityXY a, ChromaticityXY b)
{
    const ChromaticityXY ua = ToUV(a), ub = ToUV(b);
    return std::hypot(ua.X - ub.X, ua.Y - ub.Y);
}

ChromaticityXY FromUV(ChromaticityXY uv)
{
    // d is the shared denominator 6u' - 16v' + 12. Example: u' = 0.2105 and v' = 0.4737 give d ≈
    // 1.263 - 7.579 + 12 = 5.684, so x ≈ 1.8945 / 5.684 ≈ 0.333 and y ≈ 1.8948 / 5.684 ≈ 0.333.
    const double d = (6.0 * uv.X - 16.0 * uv.Y) + 12.0;
    return {9.0 * uv.X / d, 4.0 * uv.Y / d};
}

Tristimulus Observer::At(double wavelength) const
{
    if (!Holds(wavelength))
        return {};
    const double offset = wavelength - First;
    // Rows are 1 nm apart from First, so the integer part of the offset is the row below and its
    // fraction is the interpolation weight. Example: 532.4 nm under an observer starting at 360
    // gives offset 172.4, row 172 (532 nm) and t = 0.4 toward row 173.
    const auto i = static_cast<std::size_t>(offset);
    const ColourMatchingRow &a = Rows[i];
    // At Last, i + 1 would run off the table, so the last row is returned as it is. A whole
    // wavelength also returns its row with no arithmetic, so no rounding enters.
    if (i + 1 >= Rows.size() || offset == static_cast<double>(i))
        return {a.XBar, a.YBar, a.ZBar};
    const ColourMatchingRow &b = Rows[i + 1];
    const double t = offset - static_cast<double>(i);
    return {a.XBar + (b.XBar - a.XBar) * t, a.YBar + (b.YBar - a.YBar) * t,
            a.ZBar + (b.ZBar - a.ZBar) * t};
}

const Observer &ObserverOf(ObserverId id)
{
    return kObserverTable[static_cast<std::size_t>(id)];
}

const Observer *ObserverNamed(std::string_view name)
{
    for (const Observer &observer : kObserverTable) {
        // Compares with the short Name such as "1931-2", not with the Title.
        if (name == observer.Name)
            return &observer;
    }
    return nullptr;
}

std::span<const DaylightBasisRow> DaylightBasis()
{
    return kDaylightBasis;
}

DaylightFactors DaylightFactorsOf(ChromaticityXY white)
{
    const double x = white.X, y = white.Y;
    const double m = (0.0241 + 0.2562 * x) - 0.7341 * y;
    return {checked::Div((-1.3515 - 1.7703 * x) + 5.9114 * y, m),
            checked::Div((0.0300 - 31.4424 * x) + 30.0717 * y, m)};
}

std::array<double, kDaylightLength> DaylightSpectrum(ChromaticityXY white)
{
    const DaylightFactors m = DaylightFactorsOf(white);
    std::array<double, kDaylightLength> spectrum{};
    for (std::size_t i = 0; i < kDaylightLength; ++i) {
        // Element i is 380 + i nm. The basis rows are every 5 nm, so row i / 5 is the one at or
        // below that wavelength and (i % 5) / 5 is the fraction to the next. Example: i = 7 (387
        // nm) uses rows 1 and 2 (385 and 390 nm) with t = 0.4.
        const std::size_t row = i / 5;
        const DaylightBasisRow &a = kDaylightBasis[row];
        double s0 = a.S0, s1 = a.S1, s2 = a.S2;
        // The last element, i = 400 (780 nm), is a multiple of 5, so row + 1 is never read past
        // the 81 basis rows.
        if (i % 5 != 0) {
            const DaylightBasisRow &b = kDaylightBasis[row + 1];
            const double t = static_cast<double>(i % 5) / 5.0;
            s0 += (b.S0 - a.S0) * t;
            s1 += (b.S1 - a.S1) * t;
            s2 += (b.S2 - a.S2) * t;
        }
        spectrum[i] = (s0 + m.M1 * s1) + m.M2 * s2;
    }
    return spectrum;
}

Tristimulus DaylightSeenBy(const Observer &observer, ChromaticityXY white)
{
    const auto spectrum = DaylightSpectrum(white);
    Tristimulus sum;
    // Steps through whole nanometres, so the observer's row is read directly at wavelength -
    // First. Wavelengths below a 2015 observer's 390 nm are skipped, so only the overlap of
    // 380-780 nm with the observer's range is summed.
    for (std::int32_t wavelength = kDaylightFirst; wavelength <= kDaylightLast; ++wavelength) {
        if (!observer.Holds(wavelength))
            continue;
        const ColourMatchingRow &row =
            observer.Rows[static_cast<std::size_t>(wavelength - observer.First)];
        const double s = spectrum[static_cast<std::size_t>(wavelength - kDaylightFirst)];
        sum.X += s * row.XBar;
        sum.Y += s * row.YBar;
        sum.Z += s * row.ZBar;
    }
    return sum;
}

Tristimulus EqualEnergySeenBy(const Observer &observer)
{
    // The trapezoid rule is exact for functions linear between their rows.
    Tristimulus sum;
    // The half weights at both ends and full weights inside make this sum the integral over
    // First..Last at a 1 nm step, so no multiplication by the step is needed.
    for (std::size_t i = 0; i < observer.Rows.size(); ++i) {
        const double weight = i == 0 || i + 1 == observer.Rows.size() ? 0.5 : 1.0;
        const ColourMatchingRow &row = observer.Rows[i];
        sum.X += weight * row.XBar;
        sum.Y += weight * row.YBar;
        sum.Z += weight * row.ZBar;
    }
    return sum;
}

ChromaticityXY WhiteUnder(const Observer &observer, ChromaticityXY point, WhiteSpectrum spectrum)
{
    // Tested before the spectrum, so a daylight or equal-energy white costs no spectral sum under
    // this observer.
    if (observer.Id == ObserverId::Cie1931TwoDegree)
        return point;
    switch (spectrum) {
    case WhiteSpectrum::Daylight:
        return ChromaticityOf(DaylightSeenBy(observer, point));
    case WhiteSpectrum::EqualEnergy:
        return ChromaticityOf(EqualEnergySeenBy(observer));
    case WhiteSpectrum::Chromaticity:
        break;
    }
    // Also reached by the Chromaticity case, which breaks out of the switch.
    return point;
}

} // namespace pelmora
