#pragma once

#include "calc/Evaluation.h"
#include "cli/output/WhitePoint.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pelmora {

// The text of a failure: "Floating point division by zero: the red primary at 829 nm, whose
// luminous efficiency is 0.": in English for the machine formats, else in the language of
// the messages. The texts' translations are under the context Failure.
QString FailureText(const Failure &failure, bool translated);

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
    const PreparedSources *Prepared = nullptr;
    const SourceSettings *Settings = nullptr;
    // The white's luminous efficacy of radiation, lm/W; none where not solved or outside.
    std::optional<double> Efficacy;
    // The white each observer sees (kObservers order); null where not solved. Its
    // distances from daylight are shown for a daylight preset only.
    const std::array<ObserverWhite, 4> *Seen = nullptr;
    // The correlated colour temperature of the white the CIE 1931 2° observer sees; null
    // where the row does not mix the white.
    const ColourTemperature *Temperature = nullptr;
    // The nearest reachable white of a white outside; null for one inside.
    const NearestWhite *Nearest = nullptr;
    // With --drift, how the white moves; null where not solved or outside.
    const DriftReport *Drift = nullptr;
    // Rows x, y, z; columns red, green, blue; null without chromaticities (an error).
    const Matrix3 *Chromaticity = nullptr;
    // Each primary's CIE 1931 x, y (the references' coverage's corners); null as above.
    const Triangle *Cie1931 = nullptr;
    const GamutCoverage *Coverage = nullptr;
    const White *WhitePoint = nullptr;
    // The white that the powers are balanced to, in the chosen observer's diagram; null where
    // it is the white as given (a sweep's rows show only that).
    const pelmora::Chromaticity *AimedWhite = nullptr;
    // The white's name in UTF-8; empty for one given as x,y.
    std::string_view WhiteName;
    const Solution *Result = nullptr;
    // Null without --lumens.
    const PowerBudget *Budget = nullptr;
    // With --lumens and --max-power or --efficiency, one calculation's budget of the limits.
    const LaserBudget *Limits = nullptr;
    // The status and the error's text as the row's format shows it.
    std::string_view Status;
    std::string_view Error;
};

} // namespace pelmora
