#pragma once

#include "calc/CalculatorState.h"
#include "calc/Gamut.h"
#include "calc/LaserBudget.h"
#include "calc/SourceCalculation.h"
#include "cli/arguments/ArgumentRules.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// A failed step of a row's calculation: the core's error and what it failed on.
struct Failure
{
    Q_DECLARE_TR_FUNCTIONS(Failure)

public:
    enum class Cause {
        Invert,     // the primaries' chromaticity matrix
        Mix,        // the white point mixed from the primaries
        Efficiency, // Primary's luminance over its luminous efficiency
        Scale,      // the powers over the smallest one's magnitude, Primary's
        Powers,     // the watts for Lumens
        Sources,    // the emitters under the observer (the core names the primary)
    };

    // The core's message without a full stop, as "Floating point division by zero".
    std::string Core;
    Cause At = Cause::Invert;
    int Primary = -1;
    std::int32_t Wavelength = 0;
    double Efficiency = 0.0;
    double Lumens = 0.0;

    // "Floating point division by zero: the red primary at 829 nm, whose luminous
    // efficiency is 0.": in English for the machine formats, else in the language of the
    // messages.
    QString Text(bool translated) const;
};

// The outcome of solving for one white point.
struct Solution
{
    pelmora::PowerRatios Ratios{};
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
    std::optional<pelmora::OpticalBudget> Powers;
    std::optional<Failure> Failed;
};

// What a row reports: ok, outside (a primary would need negative power) or error, with
// the failure of an error.
struct RowStatus
{
    std::string_view Word;
    const Failure *Failed = nullptr;
};
RowStatus StatusOf(const Solution &solution, const PowerBudget *budget);

// Everything one row shows, each number computed once.
struct RowValues
{
    std::array<std::int32_t, 3> Wavelengths{};
    // Each primary's emitters as text; empty where the wavelength names it (a sweep).
    std::array<std::string_view, 3> Sources{};
    // "table" or "functions": where the numbers come from.
    std::string_view Path;
    // The sources and the settings of one calculation; null in a sweep.
    const pelmora::PreparedSources *Prepared = nullptr;
    const pelmora::SourceSettings *Settings = nullptr;
    // The white's luminous efficacy of radiation, lm/W; none where not solved or outside.
    std::optional<double> Efficacy;
    // The white each observer sees (kObservers order); null where not solved. Its
    // distances from daylight are shown for a daylight preset only.
    const std::array<pelmora::ObserverWhite, 4> *Seen = nullptr;
    // The nearest reachable white of a white outside; null for one inside.
    const pelmora::NearestWhite *Nearest = nullptr;
    // With --drift, how the white moves; null where not solved or outside.
    const pelmora::DriftReport *Drift = nullptr;
    // Rows x, y, z; columns red, green, blue; null without chromaticities (an error).
    const pelmora::Matrix3 *Chromaticity = nullptr;
    const pelmora::GamutCoverage *Coverage = nullptr;
    const White *WhitePoint = nullptr;
    // The white's name in UTF-8; empty for one given as x,y.
    std::string_view WhiteName;
    const Solution *Result = nullptr;
    // Null without --lumens.
    const PowerBudget *Budget = nullptr;
    // With --lumens and --max-power or --efficiency, one calculation's budget of the limits.
    const pelmora::LaserBudget *Limits = nullptr;
    // The status and the error's text as the row's format shows it.
    std::string_view Status;
    std::string_view Error;
};

// The core's numbers for one combination of primaries, as the window computes them:
// the calculator state builds the chromaticity matrix and solves for the power ratios,
// and the gamut calculator gives the triangle's coverage, with the locus accelerator when
// one is given (a sweep shares one between its threads), else by the plain clip.
class Calculation
{
    Q_DISABLE_COPY_MOVE(Calculation)

public:
    explicit Calculation(std::shared_ptr<const pelmora::LocusAccelerator> accelerator = nullptr);

    void SetPrimaries(std::int32_t red, std::int32_t green, std::int32_t blue);
    // Emitters of any kind under an observer: the window's table for whole-nanometre lines
    // under the CIE 1931 2° observer (as SetPrimaries), the colour-matching functions
    // otherwise. A primary without chromaticity is a failure that every Solve reports.
    void SetSources(const std::array<pelmora::Primary, 3> &primaries,
                    const pelmora::SourceSettings &settings);
    // One wavelength of a primary in the functions' sweep: one emitter, its column and its
    // responses under every observer, computed once for the run (SweptPrimary,
    // SourceCalculator::ResponsesOf under the same settings).
    struct SweptSource
    {
        pelmora::Emitter Emitter;
        const pelmora::PrimaryColumn *Column = nullptr;
        const pelmora::ObserverResponses *Responses = nullptr;
    };
    // SetSources of three such emitters, the functions' path, from their columns: the same
    // numbers without an integral or an allocation. The prepared sources' responses hold
    // their chromaticities alone.
    void SetSweptSources(const std::array<SweptSource, 3> &sources,
                         const pelmora::SourceSettings &settings);
    // The sources that SetSources prepared; null before it, or where it failed.
    const pelmora::PreparedSources *Prepared() const { return m_Prepared ? &*m_Prepared : nullptr; }
    // What the core's figures work on: the prepared sources, else the table's lines.
    const pelmora::PreparedSources &Sources() const
    {
        return m_Prepared ? *m_Prepared : m_TableSources;
    }
    pelmora::CalculationPath Path() const { return m_Path; }
    // What SetSources failed on, if anything.
    const std::optional<Failure> &SourceFailure() const { return m_SourceFailure; }
    std::array<std::int32_t, 3> Wavelengths() const;

    // Rows x, y, z; columns red, green, blue.
    const pelmora::Matrix3 &Chromaticity() const
    {
        return FromFunctions() && m_Prepared ? m_Prepared->PrimaryMatrix : m_State.PrimaryMatrix;
    }
    // One wavelength's x, y, z, whatever the primaries.
    pelmora::Chromaticity ChromaticityOf(std::int32_t wavelength) const;
    pelmora::Triangle Primaries() const;
    pelmora::GamutCoverage Coverage() const;
    Solution Solve(const pelmora::Chromaticity &white);
    // Watts and lumens of each primary for the luminous flux of the white solved for;
    // none when it lies outside, a failure when the watts are not finite.
    PowerBudget Budget(double lumens, const Solution &solution) const;

    const pelmora::GamutCalculator &Gamut() const { return m_Gamut; }

    // The core's figures of a solved white (SourceCalculator), of the prepared sources or of
    // the window's table: the luminous efficacy of radiation (none outside), the white each
    // observer sees, and the nearest reachable white of one outside.
    struct WhiteFigures
    {
        std::optional<double> Efficacy;
        std::optional<std::array<pelmora::ObserverWhite, 4>> Seen;
        std::optional<pelmora::NearestWhite> Nearest;
    };
    WhiteFigures FiguresOf(const Solution &solution, const White &white);
    // The core's drift report (SourceCalculator::Drift) of a white solved inside the
    // triangle; none otherwise. Raises SourceError for a drift it refuses.
    std::optional<pelmora::DriftReport> DriftOf(const Solution &solution,
                                                const std::array<double, 3> &drift);

private:
    bool FromFunctions() const
    {
        return m_Path == pelmora::CalculationPath::ColourMatchingFunctions;
    }
    // The calculator of the settings, made anew when they change.
    void UseSettings(const pelmora::SourceSettings &settings);

    pelmora::CalculatorState m_State;
    pelmora::GamutCalculator m_Gamut;
    pelmora::CalculationPath m_Path = pelmora::CalculationPath::WindowTable;
    std::optional<pelmora::SourceCalculator> m_Sources;
    std::optional<pelmora::PreparedSources> m_Prepared;
    std::optional<Failure> m_SourceFailure;
    // The window's table's primaries as the core's figures take them, for SetPrimaries.
    pelmora::PreparedSources m_TableSources;
    // Each whole wavelength of the table under every observer, once (the table's sweep).
    std::vector<pelmora::ObserverResponses> m_LineResponses;
    // SetSweptSources's responses; null otherwise.
    std::array<const pelmora::ObserverResponses *, 3> m_SweptResponses{};
    // The table's primaries inverted once for every white that SetPrimaries's triangle
    // solves for, or the inversion's failure; empty until the first Solve.
    std::optional<pelmora::InvertedPrimaries> m_Inverted;
    std::optional<Failure> m_InvertFailure;
};

} // namespace pelmora
