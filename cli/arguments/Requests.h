#pragma once

#include "calc/LaserBudget.h"
#include "calc/MixOptimum.h"
#include "calc/Ranking.h"
#include "calc/SourceCalculation.h"
#include "cli/arguments/ArgumentRules.h"
#include "cli/output/OutputFormat.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pelmora {

// What every command that computes shares: the emitters' shape and observer, the white
// points, the output format and the target flux, every argument checked.
struct CommonRequest
{
    // The shape and the observer; a calculation or a sweep sets ForceSpectral too.
    pelmora::SourceSettings Settings;
    QList<White> Whites;
    OutputFormat Format = OutputFormat::Text;
    std::optional<double> Lumens;
    // --lumens as given, for a message about it.
    QString LumensArgument;
    // --columns: the names in the order given; none without it. ColumnsArgument as given.
    std::vector<std::string> Columns;
    QString ColumnsArgument;
};

// One calculation: each primary's emitters.
struct CalculationRequest
{
    CommonRequest Common;
    std::array<pelmora::Primary, 3> Sources{};
    // Each primary's first emitter's whole nanometres, for the wavelength columns.
    std::array<WavelengthRange, 3> Ranges{};
    // --drift: each primary moved by +D and -D, nm.
    std::optional<std::array<double, 3>> Drift;
    // --plot: empty without it.
    QString PlotPath;
    QSize PlotSize{1200, 1000};
    // --max-power and --efficiency with --lumens: the lasers' limits, none without them.
    std::optional<std::array<pelmora::LaserLimits, 3>> Limits;
};

// A sweep: every combination of the three ranges and the white points.
struct SweepRequest
{
    CommonRequest Common;
    std::array<WavelengthRange, 3> Ranges{};
    // Each range's emitters' width, and the step between its wavelengths.
    std::array<double, 3> SweptWidths{};
    double Step = 1.0;
    std::optional<std::array<double, 3>> Drift;

    // A sweep of whole-nanometre lines under the window's table.
    bool TableSweep() const;
    // A primary's wavelengths: First, First + Step... up to Last.
    std::vector<double> SweptWavelengths(std::size_t primary) const;
};

// --catalogue FILE: the ranking of its combinations.
struct RankRequest
{
    CommonRequest Common;
    QString CataloguePath;
    pelmora::RankKey Key = pelmora::RankKey::Bt2020;
    std::size_t Top = 10;
    // --verbose: the count of combinations on standard error wherever it goes.
    bool Verbose = false;
};

// Lasers of a catalogue lit together: which, and the objective of their mix.
struct MixRequest
{
    CommonRequest Common;
    QString CataloguePath;
    // --use: the names in the order given; empty with --all, every laser in the file's order.
    QStringList Names;
    MixObjective Objective = MixObjective::MostLumens;
};

struct HelpRequest
{
    QString Text;
};

struct VersionRequest
{
};

// What one command line asks for.
using Request = std::variant<CalculationRequest, SweepRequest, RankRequest, MixRequest, HelpRequest,
                             VersionRequest>;

} // namespace pelmora
