#pragma once

#include "calc/Gamut.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace pelmora {

// CIE tristimulus values X, Y, Z.
struct Tristimulus
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

Tristimulus operator+(const Tristimulus &a, const Tristimulus &b);
Tristimulus operator*(double factor, const Tristimulus &t);

// x = X / (X + Y + Z), y = Y / (X + Y + Z); raises EZeroDivide or EInvalidOp
// ("calc/FloatErrors.h") when X + Y + Z is zero.
ChromaticityXY ChromaticityOf(const Tristimulus &t);

// The distance of two chromaticities x, y in the CIE 1976 u', v' diagram.
double DeltaUV(ChromaticityXY a, ChromaticityXY b);

// The inverse of ToUV: x = 9u' / (6u' - 16v' + 12), y = 4v' / (6u' - 16v' + 12).
ChromaticityXY FromUV(ChromaticityXY uv);

enum class ObserverId {
    Cie1931TwoDegree,
    Cie1964TenDegree,
    Cie2015TwoDegree,
    Cie2015TenDegree,
};

inline constexpr std::array<ObserverId, 4> kObservers = {
    ObserverId::Cie1931TwoDegree, ObserverId::Cie1964TenDegree, ObserverId::Cie2015TwoDegree,
    ObserverId::Cie2015TenDegree};

// One row of colour-matching functions, at a whole wavelength.
struct ColourMatchingRow
{
    std::int32_t Wavelength;
    double XBar;
    double YBar;
    double ZBar;
};

// A standard observer: its colour-matching functions at 1 nm from First to Last, compiled in
// from calc/data/, values as the CIE data stores them.
struct Observer
{
    ObserverId Id;
    const char *Name;  // as pelmora-calc names it: "1931-2", "1964-10", "2015-2", "2015-10"
    const char *Title; // "CIE 1931 2°" and so on
    std::int32_t First;
    std::int32_t Last;
    std::span<const ColourMatchingRow> Rows; // Rows[lambda - First]

    bool Holds(double wavelength) const { return wavelength >= First && wavelength <= Last; }

    // The functions linearly interpolated between the 1-nm rows; a whole wavelength gives its
    // row exactly, a wavelength the observer does not hold gives zero.
    Tristimulus At(double wavelength) const;
};

const Observer &ObserverOf(ObserverId id);

// The observer of one of the names above; nullptr for any other text.
const Observer *ObserverNamed(std::string_view name);

// Photometry's V(lambda): the CIE 1931 2° ybar, whatever observer the colours are seen by.
inline const Observer &PhotometricObserver()
{
    return ObserverOf(ObserverId::Cie1931TwoDegree);
}

// The CIE daylight basis functions, every 5 nm from 380 to 780 nm.
struct DaylightBasisRow
{
    std::int32_t Wavelength;
    double S0;
    double S1;
    double S2;
};

inline constexpr std::int32_t kDaylightFirst = 380;
inline constexpr std::int32_t kDaylightLast = 780;
inline constexpr std::size_t kDaylightLength = kDaylightLast - kDaylightFirst + 1;

std::span<const DaylightBasisRow> DaylightBasis();

// M1 and M2 of the CIE daylight of chromaticity x, y, unrounded:
// M = 0.0241 + 0.2562x - 0.7341y, M1 = (-1.3515 - 1.7703x + 5.9114y) / M,
// M2 = (0.0300 - 31.4424x + 30.0717y) / M.
struct DaylightFactors
{
    double M1 = 0.0;
    double M2 = 0.0;
};
DaylightFactors DaylightFactorsOf(ChromaticityXY white);

// S0 + M1 S1 + M2 S2 at every whole nanometre from 380 to 780 nm (element lambda - 380), the
// basis linearly interpolated between its 5-nm rows.
std::array<double, kDaylightLength> DaylightSpectrum(ChromaticityXY white);

// That daylight seen by the observer: the spectrum times the observer's functions summed over
// every whole nanometre of 380-780 nm that the observer holds. Only its chromaticity matters.
Tristimulus DaylightSeenBy(const Observer &observer, ChromaticityXY white);

// The equal-energy spectrum (one watt a nanometre over the observer's whole range) seen by
// the observer: the integral of its functions, linearly interpolated between their rows.
Tristimulus EqualEnergySeenBy(const Observer &observer);

// What a white point names beyond its x, y: a CIE daylight (whose spectrum the daylight
// formula gives from the x, y), the equal-energy spectrum, or nothing but a chromaticity.
enum class WhiteSpectrum {
    Chromaticity,
    Daylight,
    EqualEnergy,
};

// The chromaticity, in the observer's own diagram, that the powers are balanced to under the
// observer. Under the CIE 1931 2° observer every white keeps its x, y. Under another, a
// daylight is the chromaticity of DaylightSeenBy(observer, point), so that the observer sees
// that daylight exactly; the equal-energy white is EqualEnergySeenBy's chromaticity; and any
// other white is its x, y taken in the observer's diagram.
ChromaticityXY WhiteUnder(const Observer &observer, ChromaticityXY point, WhiteSpectrum spectrum);

} // namespace pelmora
