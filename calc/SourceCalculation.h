#pragma once

#include "calc/CalculatorState.h"
#include "calc/Emitters.h"
#include "calc/Observers.h"
#include "calc/SpectralTables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace pelmora {

struct SourceSettings
{
    ObserverId Observer = ObserverId::Cie1931TwoDegree;
    LineShape Shape = LineShape::Gaussian;
    // The colour-matching functions for whole-nanometre lines too.
    bool ForceSpectral = false;
};

// Where the numbers come from: the window's six-decimal table (CalculatorState, the window's
// very digits) or the colour-matching functions of the chosen observer.
enum class CalculationPath {
    WindowTable,
    ColourMatchingFunctions,
};

// The window's table when every primary is one line at a whole nanometre, the observer is
// the CIE 1931 2° one and the functions are not forced; the functions otherwise.
CalculationPath PathFor(const std::array<Primary, 3> &primaries, const SourceSettings &settings);

// In the window's table, ybar has six decimals: below 0.0001 (388 nm and below, 753 nm and
// above) it keeps fewer than three significant digits and the table's ratios drift far from
// the functions' (48 % for red at 828 nm). Whole nanometres of the table only.
bool TableHasFewDigits(std::int32_t wavelength);

// One primary as the solve takes it, from either path: its chromaticity, its luminance per
// watt and its luminous efficiency.
struct PrimaryColumn
{
    double X = 0.0, Y = 0.0, Z = 0.0; // chromaticity, z = (1 - x) - y
    double YPerWatt = 0.0;
    double LuminousEfficiency = 0.0;
    // X + Y + Z above 0; without it the primary raises ENoLuminance (ResponseOf).
    bool HasChromaticity = false;
};

// A whole wavelength's row of the window's table: its x, y and z as the window has them, and
// ybar for both the luminance per watt and the luminous efficiency.
PrimaryColumn TableColumn(const SpectralTableSet &tables, std::int32_t wavelength);

// One watt of a primary under the chosen observer (its tristimulus values) and its luminous
// efficiency; without chromaticity where the values sum to 0.
PrimaryColumn FunctionsColumn(const Tristimulus &perWatt, double luminousEfficiency);

// The three primaries as the solve sees them.
struct PreparedSources
{
    std::array<Primary, 3> Primaries;
    CalculationPath Path = CalculationPath::ColourMatchingFunctions;
    // The window's table path: its whole wavelengths, and which ybar has few digits.
    std::array<std::int32_t, 3> TableWavelengths{};
    std::array<bool, 3> FewSignificantDigits{};

    // What the solve works on, from the path's source: rows x, y, z, columns red, green,
    // blue, z = (1 - x) - y as the window has it; and each primary's luminance per watt
    // under the chosen observer (the table's ybar in the table path).
    Matrix3 PrimaryMatrix{};
    std::array<double, 3> YPerWatt{};
    // V(lambda)-weighted part of one watt of each primary (the table's ybar in the table
    // path); times 683, lm/W.
    std::array<double, 3> LuminousEfficiency{};

    // Each primary under the chosen observer from the functions, in both paths: one watt of
    // the primary and of each emitter, with their chromaticities.
    std::array<PrimaryResponse, 3> Responses;
    // Each primary's CIE 1931 x, y, whatever the chosen observer: the corners of the
    // coverage of the references, which are defined in CIE 1931 xy. The table's rows in the
    // table path, the 1931 2° functions' integrals of the same emitters otherwise.
    Triangle Cie1931{};
};

// What the solve works on, from the three primaries' columns: the one filling of the path,
// the chromaticity matrix, the luminance per watt and the luminous efficiency. The primaries,
// their responses and the table's wavelengths are the caller's.
void FillColumns(PreparedSources &sources, CalculationPath path,
                 const std::array<const PrimaryColumn *, 3> &columns);

// The luminous efficacy of radiation of the white the ratios mix, lm per W of optical power:
// 683 sum(r_i V_i) / sum(r_i), V_i each primary's luminous efficiency. None when a ratio is
// negative (the white outside the triangle); EInvalidOp for ratios that sum to 0.
std::optional<double> LuminousEfficacyOf(const PowerRatios &ratios,
                                         const std::array<double, 3> &luminousEfficiency);

// The white each observer sees with the powers balanced under the chosen one, beside the
// daylight of the preset's chromaticity seen by that observer.
struct ObserverWhite
{
    ObserverId Observer = ObserverId::Cie1931TwoDegree;
    ChromaticityXY White;    // x, y of the mixed white
    ChromaticityXY Daylight; // x, y of the preset's daylight
    double DeltaUV = 0.0;    // between the two, in u', v'
};

// One drifted state of the primaries: the shift of each (nm, signed) and the white then.
struct DriftPoint
{
    std::array<double, 3> Shift{};
    ChromaticityXY White;
    double DeltaUV = 0.0;         // from the nominal white, under the chosen observer
    double LuminanceChange = 0.0; // of the photometric (V(lambda)) luminance, per cent
};

struct DriftReport
{
    std::array<double, 3> Drift{};
    ChromaticityXY NominalWhite; // from the functions, with the balanced powers
    // Each primary moved alone: [primary][0] by +D, [primary][1] by -D.
    std::array<std::array<DriftPoint, 2>, 3> Single{};
    // The eight corners of the box: bit 2 red, bit 1 green, bit 0 blue set for +D, clear for
    // -D (corner 0 is -,-,-; corner 7 is +,+,+).
    std::array<DriftPoint, 8> Corners{};
    int WorstCorner = 0; // the largest DeltaUV; the first of equal ones
    // The larger DeltaUV of the two single moves over D; none for a drift of 0.
    std::array<std::optional<double>, 3> DeltaUVPerNm{};
    std::optional<int> MostSensitive; // the primary with the largest DeltaUVPerNm
};

// The point of the primaries' triangle closest in u', v' to a white outside it.
struct NearestWhite
{
    ChromaticityXY XY;
    ChromaticityXY UV;
    double DeltaUV = 0.0;
    // Fractions of the total radiant power that mix it; the primary opposite the nearest
    // edge (or both others, at a corner) has exactly 0.
    std::array<double, 3> PowerShares{};
};

// The core's calculation of sources: real lasers with widths, several emitters a primary, a
// chosen observer. One calculator holds the emitter cache of one observer and line shape;
// it is not thread-safe (one a thread).
class SourceCalculator
{
public:
    explicit SourceCalculator(SourceSettings settings = {});

    const SourceSettings &Settings() const { return m_Settings; }
    const Observer &ChosenObserver() const { return ObserverOf(m_Settings.Observer); }
    EmitterCache &Cache() { return m_Cache; }

    // Checks every emitter (SourceError), picks the path and fills what the solve needs.
    // Raises ENoLuminance for a primary without chromaticity.
    PreparedSources Prepare(const std::array<Primary, 3> &primaries);

    // The power ratios that mix the white under the chosen observer: the window's solve
    // (SolvePowerRatios), scaled by the magnitude of the smallest. In the table path the very
    // numbers of CalculatorState::ComputePowerRatios; in the other, ENoLuminance for a
    // primary with no luminance; and the window's EZeroDivide, EInvalidOp and EOverflow.
    PowerRatios Solve(const PreparedSources &sources, const Chromaticity &white) const;

    // The white's luminous efficacy of radiation (LuminousEfficacyOf) of the sources'
    // luminous efficiencies.
    std::optional<double> LuminousEfficacy(const PreparedSources &sources,
                                           const PowerRatios &ratios) const;

    // Watts of each primary for `lumens` of the white (OpticalPowers of "calc/Gamut.h").
    std::array<double, 3> OpticalPowers(const PreparedSources &sources, double lumens,
                                        const PowerRatios &ratios) const;

    // With the powers in the ratios (balanced under the chosen observer), the white each of
    // the four observers sees, in kObservers order, and its distance from the daylight of
    // the preset's x, y seen by the same observer. An emitter that an observer's functions do
    // not hold is not seen by it.
    std::array<ObserverWhite, 4> SeenByObservers(const PreparedSources &sources,
                                                 const PowerRatios &ratios, ChromaticityXY preset);

    // With the powers in the ratios, each primary's emitters all moved by +D and -D, and the
    // eight corners of the box. Drifts in nm, >= 0 (SourceError DriftNegative); a drift that
    // moves an emitter outside the chosen observer's functions is refused
    // (DriftOutsideObserver). Everything from the functions, nominal white included, so
    // that a drift of 0 moves nothing.
    DriftReport Drift(const PreparedSources &sources, const PowerRatios &ratios,
                      const std::array<double, 3> &drift);

    // None for a white inside the triangle (or on it).
    std::optional<NearestWhite> NearestReachableWhite(const PreparedSources &sources,
                                                      ChromaticityXY white) const;

    // The white that the powers are balanced to under the chosen observer (WhiteUnder), its
    // daylight through DaylightOf's figures: the chosen observer sees that daylight exactly.
    ChromaticityXY WhiteAimedAt(ChromaticityXY point, WhiteSpectrum spectrum);

    // The daylight of a preset as each observer sees it (kObservers order), computed once
    // per preset: a sweep asks for the same few presets on every row.
    const std::array<ChromaticityXY, 4> &DaylightOf(ChromaticityXY preset);

    // One watt of a primary of the one emitter under every observer.
    std::array<Tristimulus, 4> ResponsesOf(double wavelength, double fwhm);

private:
    // The white that the powers mix under the chosen observer, and its V(lambda) luminance.
    Tristimulus MixedWhite(const std::array<Primary, 3> &primaries, const PowerRatios &ratios,
                           ObserverId seenBy, double *luminance);

    SourceSettings m_Settings;
    EmitterCache m_Cache;
    std::vector<std::pair<ChromaticityXY, std::array<ChromaticityXY, 4>>> m_Daylights;
    // The equal-energy white under the chosen observer, once computed.
    std::optional<ChromaticityXY> m_EqualEnergy;
};

// One watt of a primary of one emitter under each observer, kObservers order
// (SourceCalculator::ResponsesOf): what a sweep keeps for each of its wavelengths.
using ObserverResponses = std::array<Tristimulus, 4>;

// SourceCalculator::SeenByObservers of three primaries of one emitter each, from their
// responses and the preset's daylight under each observer (SourceCalculator::DaylightOf):
// the same numbers, a few multiply-adds a white.
std::array<ObserverWhite, 4>
SeenByObservers(const std::array<const ObserverResponses *, 3> &primaries,
                const PowerRatios &ratios, const std::array<ChromaticityXY, 4> &daylight);

// One primary swept over First + k Step (k = 0, 1, ... up to Last), every wavelength one
// emitter of the same width: each emitter's integral computed once for the whole run.
// Every wavelength is checked as an emitter (SourceError); Step > 0.
class SweptPrimary
{
public:
    SweptPrimary(EmitterCache &cache, int primaryIndex, double first, double last, double step,
                 double fwhm);
    // The given wavelengths, in their order, each one emitter of the width.
    SweptPrimary(EmitterCache &cache, int primaryIndex, std::vector<double> wavelengths,
                 double fwhm);

    std::size_t Size() const { return m_Columns.size(); }
    double Wavelength(std::size_t k) const { return m_Wavelengths[k]; }
    const PrimaryColumn &operator[](std::size_t k) const { return m_Columns[k]; }

private:
    std::vector<double> m_Wavelengths;
    std::vector<PrimaryColumn> m_Columns;
};

// The solve of one row of a sweep from its three columns (SolvePowerRatios): raises as
// SourceCalculator::Solve, ENoLuminance included.
PowerRatios SolveColumns(const PrimaryColumn &red, const PrimaryColumn &green,
                         const PrimaryColumn &blue, const Chromaticity &white);

} // namespace pelmora
