/*
 * Turns a design into its figures by driving an Evaluator through a fixed order: sources first
 * (SetSources, SetPrimaries or SetSweptSources), then Aim and Solve, then Budget, FiguresOf and
 * DriftOf on the solution. The evaluator follows one of two paths. On the window-table path the
 * primaries are whole-nanometre lines, and their inverted matrix is cached across whites. On the
 * colour-matching-functions path a SourceCalculator prepares the emitters. Source, inversion and
 * solve errors become Failure values that later steps read rather than rethrow; only SourceError
 * from DriftOf leaves the evaluator.
 */
#include "calc/Evaluation.h"

#include "calc/FloatErrors.h"

#include <algorithm>

namespace pelmora {

namespace {

// Maps the stage that SolvePowerRatios had reached when it threw to a cause; Scale, Done and any
// value not listed all end as Scale.
Failure::Cause CauseOf(PowerRatioStep::Stage stage)
{
    using Stage = PowerRatioStep::Stage;
    switch (stage) {
    case Stage::Invert:
        return Failure::Cause::Invert;
    case Stage::Mix:
        return Failure::Cause::Mix;
    case Stage::Efficiency:
        return Failure::Cause::Efficiency;
    case Stage::Scale:
    case Stage::Done:
        break;
    }
    return Failure::Cause::Scale;
}

// Only the code, the text and the cause are filled; Primary stays -1 and Wavelength, Efficiency
// and Lumens stay zero for the caller to set.
Failure FailureOf(const Exception &error, Failure::Cause cause)
{
    Failure failure;
    failure.Core = error.Code();
    failure.Message = error.what();
    failure.At = cause;
    return failure;
}

// A primary without luminance under the observer: the error names it.
Failure NoLuminance(const ENoLuminance &error, int primary)
{
    // Wavelength and Efficiency are left at zero, since the failing primary may be any emitter and
    // not a table line.
    Failure failure = FailureOf(error, Failure::Cause::Sources);
    failure.Primary = primary;
    return failure;
}

} // namespace

// The solve's failure wins; a budget failure is read only for a white that solved inside, because
// Budget records none for an outside one.
const Failure *Evaluation::Failed() const
{
    if (Result.Failed)
        return &*Result.Failed;
    if (!Result.Outside() && Budget && Budget->Failed)
        return &*Budget->Failed;
    return nullptr;
}

// A fresh evaluator each call, so nothing cached for an earlier design carries over.
Evaluation Evaluate(const Design &design)
{
    Evaluator evaluator;
    evaluator.SetSources(design.Primaries, design.Settings);
    Evaluation evaluation;
    evaluation.Path = evaluator.Path();
    // After a source failure m_Prepared is empty and Chromaticity() would fall back to the table's
    // matrix, so the triangle's figures are left absent.
    if (!evaluator.SourceFailure()) {
        evaluation.Chromaticity = evaluator.Chromaticity();
        evaluation.Cie1931 = evaluator.Cie1931Primaries();
        evaluation.Coverage = evaluator.Coverage();
    }
    if (evaluator.Prepared())
        evaluation.Prepared = *evaluator.Prepared();
    // The aimed white, not the given one, is solved for; the given one still reaches FiguresOf as
    // the daylight reference.
    evaluation.AimedWhite = evaluator.Aim(design.White, design.Spectrum);
    evaluation.Result = evaluator.Solve(evaluation.AimedWhite);
    const Solution &solution = evaluation.Result;
    if (design.Lumens) {
        evaluation.Budget = evaluator.Budget(*design.Lumens, solution);
        // Limits need known watts, so they are skipped when the budget failed or the white is
        // outside.
        if (design.Limits && evaluation.Budget->Powers)
            evaluation.Limits = BudgetOf(*design.Lumens, solution.Ratios,
                                         evaluator.Sources().LuminousEfficiency, *design.Limits);
    }
    evaluation.Figures = evaluator.FiguresOf(solution, evaluation.AimedWhite, design.White);
    if (design.Drift) {
        // DriftOf already turns other core errors into no report; only a refused drift is kept
        // here, as a value.
        try {
            evaluation.Drift = evaluator.DriftOf(solution, *design.Drift);
        } catch (const SourceError &error) {
            evaluation.DriftRefused = error;
        }
    }
    return evaluation;
}

// m_Gamut is built from m_Tables, which is declared before it and so already initialised.
Evaluator::Evaluator(std::shared_ptr<const LocusAccelerator> accelerator)
    : m_Tables(Cie1931Tables()), m_Gamut(m_Tables, std::move(accelerator))
{
    // One column per whole wavelength from kFirstWavelength to kLastWavelength; TableColumnOf
    // indexes by wavelength minus kFirstWavelength, so callers must stay in that range.
    m_TableColumns.reserve(kTableLength);
    for (std::int32_t w = kFirstWavelength; w <= kLastWavelength; ++w)
        m_TableColumns.push_back(TableColumn(m_Tables, w));
}

void Evaluator::SetPrimaries(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    // A new triangle invalidates the cached inversion and its failure, the prepared sources (so
    // Sources() falls back to m_TableSources) and any swept responses that FiguresOf would
    // otherwise prefer.
    m_Inverted.reset();
    m_InvertFailure.reset();
    m_Prepared.reset();
    m_SweptResponses = {};
    m_Path = CalculationPath::WindowTable;
    const std::array<std::int32_t, 3> wavelengths = {red, green, blue};
    FillColumns(m_TableSources, m_Path,
                {&TableColumnOf(red), &TableColumnOf(green), &TableColumnOf(blue)});
    // Each primary becomes a one-element emitter at its line's wavelength, and the wavelength is
    // kept for Primaries(), Coverage() and failure reports.
    for (std::size_t i = 0; i < 3; ++i) {
        Primary &primary = m_TableSources.Primaries[i];
        primary.resize(1);
        primary[0] = {static_cast<double>(wavelengths[i]), 0.0, 1.0};
        m_TableSources.TableWavelengths[i] = wavelengths[i];
    }
}

void Evaluator::SetSources(const std::array<Primary, 3> &primaries, const SourceSettings &settings)
{
    // The path is chosen from the primaries and settings before preparing, and it decides below
    // whether the table lines are also set.
    m_Path = PathFor(primaries, settings);
    m_Prepared.reset();
    m_SourceFailure.reset();
    m_SweptResponses = {};
    UseSettings(settings);
    std::optional<PreparedSources> prepared;
    // Only ENoLuminance is recorded as a failure; any other exception from Prepare leaves this
    // method.
    try {
        prepared = m_Sources->Prepare(primaries);
    } catch (const ENoLuminance &error) {
        m_SourceFailure = NoLuminance(error, error.PrimaryIndex());
    }
    // The table path takes each primary's first emitter and truncates its wavelength to a whole
    // nanometre.
    if (m_Path == CalculationPath::WindowTable)
        SetPrimaries(static_cast<std::int32_t>(primaries[0][0].Wavelength),
                     static_cast<std::int32_t>(primaries[1][0].Wavelength),
                     static_cast<std::int32_t>(primaries[2][0].Wavelength));
    // Assigned last because SetPrimaries resets m_Prepared.
    m_Prepared = std::move(prepared);
}

void Evaluator::UseSettings(const SourceSettings &settings)
{
    // The calculator is rebuilt only when observer, shape or ForceSpectral differ; otherwise the
    // existing one, and whatever it holds, is kept.
    if (!m_Sources || m_Sources->Settings().Observer != settings.Observer ||
        m_Sources->Settings().Shape != settings.Shape ||
        m_Sources->Settings().ForceSpectral != settings.ForceSpectral)
        m_Sources.emplace(settings);
}

void Evaluator::SetSweptSources(const std::array<SweptSource, 3> &sources,
                                const SourceSettings &settings)
{
    m_Path = CalculationPath::ColourMatchingFunctions;
    m_SourceFailure.reset();
    UseSettings(settings);
    // Into the same object for every triangle.
    if (!m_Prepared)
        m_Prepared.emplace();
    PreparedSources &prepared = *m_Prepared;
    FillColumns(prepared, m_Path, {sources[0].Column, sources[1].Column, sources[2].Column});
    for (std::size_t c = 0; c < 3; ++c) {
        const PrimaryColumn &column = *sources[c].Column;
        prepared.Primaries[c].assign(1, sources[c].Source);
        prepared.Responses[c].Chromaticity = {column.X, column.Y};
        prepared.Responses[c].LuminousEfficiency = column.LuminousEfficiency;
        prepared.Cie1931[c] = sources[c].Cie1931;
        m_SweptResponses[c] = sources[c].Responses;
        // Only the first primary lacking chromaticity is recorded; for example, if green and blue
        // both lack it, primary 1 is reported. The remaining primaries are still copied.
        if (!column.HasChromaticity && !m_SourceFailure) {
            // The first primary without one, as Prepare raises it.
            const auto primary = static_cast<int>(c);
            m_SourceFailure = NoLuminance(ENoLuminance(primary), primary);
        }
    }
    // Dropping the prepared sources on failure means the next call emplaces them afresh.
    if (m_SourceFailure)
        m_Prepared.reset();
}

Chromaticity Evaluator::ChromaticityOf(std::int32_t wavelength) const
{
    // Always reads the table's column, whatever path is set.
    const PrimaryColumn &column = TableColumnOf(wavelength);
    return {column.X, column.Y, column.Z};
}

Triangle Evaluator::Primaries() const
{
    Triangle triangle{};
    // Without prepared sources, even on the functions path, the triangle comes from the table
    // wavelengths last set.
    if (FromFunctions() && m_Prepared) {
        for (std::size_t i = 0; i < 3; ++i)
            triangle[i] = m_Prepared->Responses[i].Chromaticity;
        return triangle;
    }
    return m_Gamut.PrimariesOf(m_TableSources.TableWavelengths[0],
                               m_TableSources.TableWavelengths[1],
                               m_TableSources.TableWavelengths[2]);
}

Triangle Evaluator::Cie1931Primaries() const
{
    // On the table path the corners already are CIE 1931 x, y, since the table is built from
    // Cie1931Tables().
    if (FromFunctions() && m_Prepared)
        return m_Prepared->Cie1931;
    return Primaries();
}

GamutCoverage Evaluator::Coverage() const
{
    // With no calculator yet, the CIE 1931 2° observer is assumed, which makes the gamut
    // calculator judge Primaries() alone.
    if (FromFunctions())
        return m_Gamut.Coverage(Cie1931Primaries(), Primaries(),
                                m_Sources ? m_Sources->Settings().Observer
                                          : ObserverId::Cie1931TwoDegree);
    // The wavelengths themselves are passed so an accelerator can use its rows precomputed per
    // table wavelength.
    return m_Gamut.CoverageOfWavelengths(m_TableSources.TableWavelengths[0],
                                         m_TableSources.TableWavelengths[1],
                                         m_TableSources.TableWavelengths[2]);
}

pelmora::Chromaticity Evaluator::Aim(const pelmora::Chromaticity &white, WhiteSpectrum spectrum)
{
    if (!FromFunctions() || !m_Sources ||
        m_Sources->Settings().Observer == ObserverId::Cie1931TwoDegree)
        return white;
    const ChromaticityXY aimed = m_Sources->WhiteAimedAt({white.X, white.Y}, spectrum);
    // z completes x + y + z = 1; an aimed (0.3127, 0.3290) gives z = 0.3583.
    return {aimed.X, aimed.Y, (1.0 - aimed.Y) - aimed.X};
}

Solution Evaluator::Solve(const pelmora::Chromaticity &white)
{
    Solution solution;
    // A source failure is returned for every white without trying to solve.
    if (m_SourceFailure) {
        solution.Failed = m_SourceFailure;
        return solution;
    }
    if (FromFunctions()) {
        try {
            solution.Ratios = m_Sources->Solve(*m_Prepared, white);
        } catch (const ENoLuminance &error) {
            solution.Failed = NoLuminance(error, error.PrimaryIndex());
        } catch (const Exception &error) {
            solution.Failed = FailureOf(error, Failure::Cause::Invert);
        }
        return solution;
    }
    // The inverse does not depend on the white: once for all of the triangle's whites.
    if (!m_Inverted && !m_InvertFailure) {
        try {
            m_Inverted = InvertPrimaries(m_TableSources.PrimaryMatrix);
        } catch (const Exception &error) {
            m_InvertFailure = FailureOf(error, Failure::Cause::Invert);
        }
    }
    if (m_InvertFailure) {
        solution.Failed = m_InvertFailure;
        return solution;
    }
    // The step records the stage and primary reached, so a throw can be attributed to them.
    PowerRatioStep step;
    try {
        // The luminance per watt of each line: the window's ybar.
        SolvePowerRatios(*m_Inverted, white, m_TableSources.YPerWatt, solution.Ratios, &step);
    } catch (const Exception &error) {
        Failure failure = FailureOf(error, CauseOf(step.At));
        failure.Primary = step.Primary;
        // Only an index of 0 to 2 fills Wavelength and Efficiency; any other value leaves them at
        // zero.
        if (step.Primary >= 0 && step.Primary < 3) {
            const auto i = static_cast<std::size_t>(step.Primary);
            failure.Wavelength = m_TableSources.TableWavelengths[i];
            failure.Efficiency = m_TableSources.LuminousEfficiency[i];
        }
        solution.Failed = std::move(failure);
    }
    return solution;
}

PowerBudget Evaluator::Budget(double lumens, const Solution &solution) const
{
    PowerBudget budget;
    budget.Lumens = lumens;
    // Unsolved or outside whites return the lumens alone, with neither powers nor a failure.
    if (!solution.Solved() || solution.Outside())
        return budget;
    try {
        // The checked arithmetic raises when the watts would not be finite, for instance when the
        // ratios' luminance-weighted sum is zero.
        budget.Powers = OpticalPowerBudget(lumens, solution.Ratios, Sources().LuminousEfficiency);
    } catch (const Exception &error) {
        Failure failure = FailureOf(error, Failure::Cause::Powers);
        failure.Lumens = lumens;
        budget.Failed = std::move(failure);
    }
    return budget;
}

const ColourTemperature &Evaluator::TemperatureOfWhite(ChromaticityXY white)
{
    // A ring of eight entries: held counts the valid ones, and the count keeps growing past eight,
    // so min keeps held within the array.
    const std::size_t held = std::min(m_WhiteTemperatureCount, m_WhiteTemperatures.size());
    for (std::size_t k = 0; k < held; ++k) {
        const WhiteTemperature &entry = m_WhiteTemperatures[k];
        // Exact equality of x and y, which suits the same preset white repeated across a sweep's
        // triangles.
        if (entry.White.X == white.X && entry.White.Y == white.Y)
            return entry.Temperature;
    }
    // The oldest gives way.
    WhiteTemperature &entry =
        m_WhiteTemperatures[m_WhiteTemperatureCount++ % m_WhiteTemperatures.size()];
    // The ninth distinct white (count 8) overwrites slot 0; a reference returned earlier then sees
    // the new entry.
    entry = {white, ColourTemperatureOf(white)};
    return entry.Temperature;
}

std::optional<DriftReport> Evaluator::DriftOf(const Solution &solution,
                                              const std::array<double, 3> &drift)
{
    // Drift is reported only for a white inside; outside, some primary's power would be negative.
    if (!solution.Solved() || solution.Outside())
        return std::nullopt;
    if (!m_Sources)
        m_Sources.emplace();
    // SourceError is rethrown before the general Exception clause can swallow it.
    try {
        return m_Sources->Drift(Sources(), solution.Ratios, drift);
    } catch (const SourceError &) {
        throw;
    } catch (const Exception &) {
        // A white of no luminance at some corner: no report.
        return std::nullopt;
    }
}

// With no separately given white, the solved one is also the daylight reference.
WhiteFigures Evaluator::FiguresOf(const Solution &solution, const pelmora::Chromaticity &white)
{
    return FiguresOf(solution, white, white);
}

WhiteFigures Evaluator::FiguresOf(const Solution &solution, const pelmora::Chromaticity &white,
                                  const pelmora::Chromaticity &given)
{
    WhiteFigures figures;
    // An unsolved white yields every figure empty.
    if (!solution.Solved())
        return figures;
    if (!m_Sources)
        m_Sources.emplace();
    const PreparedSources &sources = Sources();
    const ChromaticityXY point = {given.X, given.Y};
    const ChromaticityXY aimed = {white.X, white.Y};
    try {
        // Efficacy is attempted even for a white outside the triangle.
        figures.Efficacy = m_Sources->LuminousEfficacy(sources, solution.Ratios);
    } catch (const Exception &) {
        // A sum of ratios of zero: no efficacy to show.
    }
    // Balanced powers are positive: a white outside has none to be seen by.
    try {
        // m_SweptResponses[0] is non-null only after SetSweptSources, because SetSources and
        // SetPrimaries clear the array.
        if (!solution.Outside() && m_SweptResponses[0]) {
            figures.Seen =
                SeenByObservers(m_SweptResponses, solution.Ratios, m_Sources->DaylightOf(point));
        } else if (!solution.Outside() && !m_Prepared) {
            // The window's table's lines: each wavelength under every observer once.
            if (m_LineResponses.empty()) {
                // Filled once per evaluator on first use; the entry for wavelength w sits at w
                // minus kFirstWavelength.
                for (std::int32_t w = kFirstWavelength; w <= kLastWavelength; ++w)
                    m_LineResponses.push_back(m_Sources->ResponsesOf(w, 0.0));
            }
            // Maps primary i to its table wavelength's precomputed responses.
            const auto responses = [this](std::size_t i) {
                return &m_LineResponses[static_cast<std::size_t>(
                    m_TableSources.TableWavelengths[i] - kFirstWavelength)];
            };
            figures.Seen = SeenByObservers({responses(0), responses(1), responses(2)},
                                           solution.Ratios, m_Sources->DaylightOf(point));
        } else if (!solution.Outside()) {
            // Here the calculator works from the prepared sources themselves.
            figures.Seen = m_Sources->SeenByObservers(sources, solution.Ratios, point);
        }
    } catch (const Exception &) {
        // A white of no light for some observer: nothing it sees.
    }
    if (!solution.Outside()) {
        // Under the CIE 1931 2° observer the given point is looked up in the eight-entry cache;
        // under another, Seen's first entry, which the header calls the CIE 1931 2° white, is
        // converted.
        if (m_Sources->Settings().Observer == ObserverId::Cie1931TwoDegree)
            figures.Temperature = TemperatureOfWhite(point);
        else if (figures.Seen)
            figures.Temperature = ColourTemperatureOf((*figures.Seen)[0].White);
    }
    try {
        // Asked for inside or outside; it is the nearest white the primaries can reach to the
        // aimed one.
        figures.Nearest = m_Sources->NearestReachableWhite(sources, aimed);
    } catch (const Exception &) {
        // Two primaries of one chromaticity: no shares that mix the point.
    }
    return figures;
}

} // namespace pelmora
