#pragma once

#include "calc/CalculatorState.h"
#include "calc/ColourTemperature.h"
#include "calc/Emitters.h"
#include "calc/FloatErrors.h"
#include "calc/Gamut.h"
#include "calc/LaserBudget.h"
#include "calc/SourceCalculation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// A failed step of a design's evaluation: the core's error and what it failed on, as
// numbers; its text is made by whoever shows it.
struct Failure
{
    enum class Cause {
        Invert,     // the primaries' chromaticity matrix
        Mix,        // the white point mixed from the primaries
        Efficiency, // Primary's luminance over its luminous efficiency
        Scale,      // the powers over the smallest one's magnitude, Primary's
        Powers,     // the watts for Lumens
        Sources,    // the emitters under the observer (Primary gives no luminance)
    };

    ErrorCode Core = ErrorCode::Internal;
    // The core's English message without a full stop, as "Floating point division by zero".
    std::string Message;
    Cause At = Cause::Invert;
    int Primary = -1;
    std::int32_t Wavelength = 0;
    double Efficiency = 0.0;
    double Lumens = 0.0;

    friend bool operator==(const Failure &, const Failure &) = default;
};

// The outcome of solving for one white point.
struct Solution
{
    PowerRatios Ratios{};
    // Empty when solved.
    std::optional<Failure> Failed;

    bool Solved() const { return !Failed; }
    // The white lies outside the primaries' triangle: a primary would need negative power.
    bool Outside() const { return Solved() && (Ratios[0] < 0 || Ratios[1] < 0 || Ratios[2] < 0); }
};

// The luminous flux asked for and, where the white is inside and the watts are finite,
// the watts and lumens of each primary.
struct PowerBudget
{
    double Lumens = 0.0;
    std::optional<OpticalBudget> Powers;
    std::optional<Failure> Failed;
};

// The figures of a solved white: the luminous efficacy of radiation (none outside), the
// white each observer sees (kObservers order; none outside), the nearest reachable white
// of one outside, and the correlated colour temperature and Duv of the white the balanced
// powers mix as the CIE 1931 2° observer sees it (none outside): the white point itself where
// they are balanced under that observer, Seen's CIE 1931 2° white under any other.
struct WhiteFigures
{
    std::optional<double> Efficacy;
    std::optional<std::array<ObserverWhite, 4>> Seen;
    std::optional<NearestWhite> Nearest;
    std::optional<ColourTemperature> Temperature;
};

// What a design is: three primaries as emitters, the white, the observer, the line shape and
// whether the functions are forced (Settings), and what else to work out.
struct Design
{
    std::array<Primary, 3> Primaries;
    // The white as given (a preset's x, y, or any x, y) and the spectrum it names: under the
    // chosen observer the powers are balanced to WhiteUnder of the two.
    Chromaticity White{};
    WhiteSpectrum Spectrum = WhiteSpectrum::Chromaticity;
    SourceSettings Settings;
    // The luminous flux of the white: each primary's watts and lumens.
    std::optional<double> Lumens;
    // With Lumens: each laser's max power and wall-plug efficiency against the watts.
    std::optional<std::array<LaserLimits, 3>> Limits;
    // How far each primary may drift, nm.
    std::optional<std::array<double, 3>> Drift;
};

// Every figure of a design, each computed once.
struct Evaluation
{
    CalculationPath Path = CalculationPath::WindowTable;
    // The sources the figures work on; none where the emitters give no chromaticity.
    std::optional<PreparedSources> Prepared;
    // The triangle's figures; absent without chromaticities (Prepared none).
    std::optional<Matrix3> Chromaticity; // rows x, y, z; columns red, green, blue
    // The primaries' CIE 1931 x, y: the corners of the references' coverage.
    std::optional<Triangle> Cie1931;
    // The references against the CIE 1931 triangle, the locus share of the chosen observer's
    // own locus (GamutCalculator::Coverage).
    std::optional<GamutCoverage> Coverage;
    // The white that the powers are balanced to, in the chosen observer's diagram.
    pelmora::Chromaticity AimedWhite{};
    Solution Result;
    // With Lumens.
    std::optional<PowerBudget> Budget;
    // With Lumens and Limits, where the watts are known.
    std::optional<LaserBudget> Limits;
    WhiteFigures Figures;
    // With Drift, for a white solved inside the triangle.
    std::optional<DriftReport> Drift;
    // A drift that the observer's functions refuse; Drift is then none.
    std::optional<SourceError> DriftRefused;

    // The solve's failure, else the budget's; null for none.
    const Failure *Failed() const;
};

// Evaluates the design. Raises SourceError for an emitter that the observer refuses.
Evaluation Evaluate(const Design &design);

// The core's numbers for one combination of primaries after another, as the window computes
// them: the table's columns build the chromaticity matrix and the solve gives the power
// ratios, and the gamut calculator the triangle's coverage, with the locus accelerator when
// one is given (a sweep shares one between its threads), else by the plain clip. Evaluate
// and both sweeps use it; one evaluator a thread.
class Evaluator
{
public:
    explicit Evaluator(std::shared_ptr<const LocusAccelerator> accelerator = nullptr);
    Evaluator(const Evaluator &) = delete;
    Evaluator &operator=(const Evaluator &) = delete;

    // Three whole-nanometre lines through the window's table (the table's sweep).
    void SetPrimaries(std::int32_t red, std::int32_t green, std::int32_t blue);
    // Emitters of any kind under an observer: the window's table for whole-nanometre lines
    // under the CIE 1931 2° observer (as SetPrimaries), the colour-matching functions
    // otherwise. A primary without chromaticity is a failure that every Solve reports.
    void SetSources(const std::array<Primary, 3> &primaries, const SourceSettings &settings);
    // One wavelength of a primary in the functions' sweep: one emitter, its column and its
    // responses under every observer, computed once for the run (SweptPrimary,
    // SourceCalculator::ResponsesOf under the same settings).
    struct SweptSource
    {
        Emitter Source;
        const PrimaryColumn *Column = nullptr;
        const ObserverResponses *Responses = nullptr;
        ChromaticityXY Cie1931; // its CIE 1931 x, y
    };
    // SetSources of three such emitters, the functions' path, from their columns: the same
    // numbers without an integral or an allocation. The prepared sources' responses hold
    // their chromaticities alone.
    void SetSweptSources(const std::array<SweptSource, 3> &sources, const SourceSettings &settings);
    // The sources that SetSources prepared; null before it, after SetPrimaries, or where it
    // failed.
    const PreparedSources *Prepared() const { return m_Prepared ? &*m_Prepared : nullptr; }
    // What the core's figures work on: the prepared sources, else the table's lines.
    const PreparedSources &Sources() const { return m_Prepared ? *m_Prepared : m_TableSources; }
    CalculationPath Path() const { return m_Path; }
    // What SetSources failed on, if anything.
    const std::optional<Failure> &SourceFailure() const { return m_SourceFailure; }
    std::array<std::int32_t, 3> Wavelengths() const { return m_TableSources.TableWavelengths; }

    // Rows x, y, z; columns red, green, blue.
    const Matrix3 &Chromaticity() const
    {
        return FromFunctions() && m_Prepared ? m_Prepared->PrimaryMatrix
                                             : m_TableSources.PrimaryMatrix;
    }
    // One wavelength's x, y, z in the window's table, whatever the primaries.
    pelmora::Chromaticity ChromaticityOf(std::int32_t wavelength) const;
    Triangle Primaries() const;
    // The primaries' CIE 1931 x, y, whatever the observer: Primaries() under the 1931 2° one.
    Triangle Cie1931Primaries() const;
    // The references against the CIE 1931 triangle and the locus share of the observer's
    // own locus against Primaries() (GamutCalculator::Coverage).
    GamutCoverage Coverage() const;
    // The white that the powers are balanced to under the observer of the sources
    // (SourceCalculator::WhiteAimedAt); the given white itself on the window's table path
    // and under the CIE 1931 2° observer.
    pelmora::Chromaticity Aim(const pelmora::Chromaticity &white, WhiteSpectrum spectrum);
    // The power ratios for a white in the chosen observer's diagram (Aim's).
    Solution Solve(const pelmora::Chromaticity &white);
    // Watts and lumens of each primary for the luminous flux of the white solved for;
    // none when it lies outside, a failure when the watts are not finite.
    PowerBudget Budget(double lumens, const Solution &solution) const;

    const GamutCalculator &Gamut() const { return m_Gamut; }

    // The figures of a solved white (SourceCalculator), of the prepared sources or of the
    // window's table.
    // white: the one solved for; given: the white as given, whose daylight each observer's
    // distance is measured from (the same as white where none is named).
    WhiteFigures FiguresOf(const Solution &solution, const pelmora::Chromaticity &white);
    WhiteFigures FiguresOf(const Solution &solution, const pelmora::Chromaticity &white,
                           const pelmora::Chromaticity &given);
    // The drift report (SourceCalculator::Drift) of a white solved inside the triangle; none
    // otherwise. Raises SourceError for a drift it refuses.
    std::optional<DriftReport> DriftOf(const Solution &solution,
                                       const std::array<double, 3> &drift);

private:
    bool FromFunctions() const { return m_Path == CalculationPath::ColourMatchingFunctions; }
    // The calculator of the settings, made anew when they change.
    void UseSettings(const SourceSettings &settings);
    const PrimaryColumn &TableColumnOf(std::int32_t wavelength) const
    {
        return m_TableColumns[static_cast<std::size_t>(wavelength - kFirstWavelength)];
    }

    SpectralTableSet m_Tables;
    // Each whole wavelength's row of the window's table, once.
    std::vector<PrimaryColumn> m_TableColumns;
    GamutCalculator m_Gamut;
    CalculationPath m_Path = CalculationPath::WindowTable;
    std::optional<SourceCalculator> m_Sources;
    std::optional<PreparedSources> m_Prepared;
    std::optional<Failure> m_SourceFailure;
    // The window's table's primaries as the core's figures take them, for SetPrimaries.
    PreparedSources m_TableSources;
    // Each whole wavelength of the table under every observer, once (the table's sweep).
    std::vector<ObserverResponses> m_LineResponses;
    // SetSweptSources's responses; null otherwise.
    std::array<const ObserverResponses *, 3> m_SweptResponses{};
    // The table's primaries inverted once for every white that SetPrimaries's triangle
    // solves for, or the inversion's failure; empty until the first Solve.
    std::optional<InvertedPrimaries> m_Inverted;
    std::optional<Failure> m_InvertFailure;
    // The colour temperatures of the last white points balanced under the CIE 1931 2°
    // observer, each the same for every triangle: a sweep's few whites, computed once.
    struct WhiteTemperature
    {
        ChromaticityXY White;
        ColourTemperature Temperature;
    };
    std::array<WhiteTemperature, 8> m_WhiteTemperatures{};
    std::size_t m_WhiteTemperatureCount = 0;
    const ColourTemperature &TemperatureOfWhite(ChromaticityXY white);
};

} // namespace pelmora
