/*
 * Calculation holds one triangle of primaries and, for any white point, solves the primaries'
 * power ratios, their budget for a flux, their drift and figures such as efficacy. It works on one
 * of two paths. The window's table path takes whole-nanometre lines from CalculatorState, inverts
 * its primary matrix once and keeps the result for every white. The other path works through
 * colour-matching functions with PreparedSources built under the SourceSettings. SetPrimaries,
 * SetSources and SetSweptSources each clear what was cached for the previous triangle, so one of
 * them must come before Solve. Each failure is kept as a Failure with a Cause; Failure::Text words
 * it, and StatusOf turns a solution and a budget into a row's status.
 */
#include "cli/commands/Calculation.h"

#include "calc/FloatErrors.h"
#include "cli/Translations.h"
#include "text/FormatResult.h"

#include <QString>

#include <charconv>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

pelmora::CalculatorState InitialisedState()
{
    pelmora::CalculatorState state;
    // The spectral tables are filled here, before the constructor hands them to m_Gamut.
    state.InitSpectralTables();
    return state;
}

Failure::Cause CauseOf(pelmora::PowerRatioStep::Stage stage)
{
    using Stage = pelmora::PowerRatioStep::Stage;
    switch (stage) {
    case Stage::Invert:
        return Failure::Cause::Invert;
    case Stage::Mix:
        return Failure::Cause::Mix;
    case Stage::Efficiency:
        return Failure::Cause::Efficiency;
    case Stage::Scale:
    // A failure reported at Done is worded the same as one at Scale.
    case Stage::Done:
        break;
    }
    return Failure::Cause::Scale;
}

// Six significant digits, as the watts and lumens print.
QString Significant(double value)
{
    std::array<char, 32> buffer{};
    // With six significant digits in general form, 683.002 stays "683.002" and 1234567 becomes
    // "1.23457e+06"; the 32-character buffer is long enough for any such form.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, 6);
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

} // namespace

QString Failure::Text(bool translated) const
{
    // The English source texts when not translated: tr() finds no translation for them.
    const auto text = [translated](const char *source) {
        return translated ? tr(source) : QString::fromUtf8(source);
    };
    static constexpr std::array<const char *, 3> primaries = {
        QT_TR_NOOP("red"), QT_TR_NOOP("green"), QT_TR_NOOP("blue")};
    // Outside 0 to 2 the primary's name is left empty.
    const QString primary = Primary >= 0 && Primary < 3
                                ? text(primaries[static_cast<std::size_t>(Primary)])
                                : QString();
    QString cause;
    switch (At) {
    case Cause::Invert:
        cause = text(QT_TR_NOOP("the primaries' chromaticities, which have no finite inverse"));
        break;
    case Cause::Mix:
        cause = text(QT_TR_NOOP("the white point's luminance from the primaries"));
        break;
    case Cause::Efficiency:
        // An efficiency of exactly 0 takes its own wording; any other value is printed with six
        // significant digits.
        cause = Efficiency == 0.0
                    ? text(QT_TR_NOOP("the %1 primary at %2 nm, whose luminous efficiency is 0"))
                          .arg(primary)
                          .arg(Wavelength)
                    : text(QT_TR_NOOP("the %1 primary at %2 nm, whose luminous efficiency %3 is "
                                      "too small"))
                          .arg(primary)
                          .arg(Wavelength)
                          .arg(Significant(Efficiency));
        break;
    case Cause::Scale:
        cause = text(QT_TR_NOOP("the powers over the %1 primary's, the smallest, which is 0 or "
                                "too small (the white lies on the triangle's edge)"))
                    .arg(primary);
        break;
    case Cause::Sources:
        cause = text(QT_TR_NOOP("its emitters under the chosen observer"));
        break;
    case Cause::Powers:
        cause = text(QT_TR_NOOP("the optical powers for %1 lm")).arg(Significant(Lumens));
        break;
    }
    const QString core = QString::fromStdString(Core);
    return text(QT_TR_NOOP("%1: %2."))
        .arg(translated ? Translations::CalculationError(core) : core, cause);
}

RowStatus StatusOf(const Solution &solution, const PowerBudget *budget)
{
    // A failed solve comes first, then a white outside the triangle, then a failed budget; budget
    // may be null. The returned pointer points into solution or budget, so it is valid only while
    // they live.
    if (solution.Failed)
        return {"error", &*solution.Failed};
    if (solution.Outside())
        return {"outside", nullptr};
    if (budget && budget->Failed)
        return {"error", &*budget->Failed};
    return {"ok", nullptr};
}

Calculation::Calculation(std::shared_ptr<const pelmora::LocusAccelerator> accelerator)
    : m_State(InitialisedState()), m_Gamut(m_State.SpectralTables, std::move(accelerator))
{
}

void Calculation::SetPrimaries(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    // Goes to the window's table path. Every cache for the previous triangle is cleared: the
    // inverse, its failure, the prepared sources and the swept responses.
    m_State.SetWavelengths(red, green, blue);
    m_State.BuildPrimaryMatrix();
    m_Inverted.reset();
    m_InvertFailure.reset();
    m_Prepared.reset();
    m_SweptResponses = {};
    m_Path = pelmora::CalculationPath::WindowTable;
    m_TableSources.Path = m_Path;
    m_TableSources.PrimaryMatrix = m_State.PrimaryMatrix;
    const std::array<std::int32_t, 3> wavelengths = {red, green, blue};
    // Each primary becomes one line at its whole wavelength. Its luminance per watt and its
    // luminous efficiency are both the table's yBar at that wavelength.
    for (std::size_t i = 0; i < 3; ++i) {
        pelmora::Primary &primary = m_TableSources.Primaries[i];
        primary.resize(1);
        primary[0] = {static_cast<double>(wavelengths[i]), 0.0, 1.0};
        m_TableSources.TableWavelengths[i] = wavelengths[i];
        m_TableSources.YPerWatt[i] = m_State.SpectralTables.YBar(wavelengths[i]);
        m_TableSources.LuminousEfficiency[i] = m_TableSources.YPerWatt[i];
    }
}

std::optional<pelmora::DriftReport> Calculation::DriftOf(const Solution &solution,
                                                         const std::array<double, 3> &drift)
{
    // Drift is only reported for a solved white inside the triangle.
    if (!solution.Solved() || solution.Outside())
        return std::nullopt;
    // Without earlier settings, m_Sources is built with default ones.
    if (!m_Sources)
        m_Sources.emplace();
    try {
        // SourceError is caught ahead of pelmora::Exception and rethrown, so it reaches the caller
        // instead of becoming a missing report.
        return m_Sources->Drift(Sources(), solution.Ratios, drift);
    } catch (const pelmora::SourceError &) {
        throw;
    } catch (const pelmora::Exception &) {
        // A white of no luminance at some corner: no report.
        return std::nullopt;
    }
}

Calculation::WhiteFigures Calculation::FiguresOf(const Solution &solution, const White &white)
{
    // Each figure is tried on its own: a failure in one leaves only that figure empty, and an
    // unsolved white leaves them all empty.
    WhiteFigures figures;
    if (!solution.Solved())
        return figures;
    if (!m_Sources)
        m_Sources.emplace();
    const pelmora::PreparedSources &sources = Sources();
    const pelmora::ChromaticityXY point = {white.Point.X, white.Point.Y};
    try {
        figures.Efficacy = m_Sources->LuminousEfficacy(sources, solution.Ratios);
    } catch (const pelmora::Exception &) {
        // A sum of ratios of zero: no efficacy to show.
    }
    // Balanced powers are positive: a white outside has none to be seen by.
    try {
        // Three cases: sources from SetSweptSources use their stored responses; the table path,
        // which has no m_Prepared, uses the cached per-line responses; all other sources use the
        // prepared ones.
        if (!solution.Outside() && m_SweptResponses[0]) {
            figures.Seen = pelmora::SeenByObservers(m_SweptResponses, solution.Ratios,
                                                    m_Sources->DaylightOf(point));
        } else if (!solution.Outside() && !m_Prepared) {
            // The window's table's lines: each wavelength under every observer once.
            if (m_LineResponses.empty()) {
                // Filled once for the object's life, one entry per whole nanometre, and read at
                // wavelength minus kFirstWavelength: a line at kFirstWavelength + 10 reads entry
                // 10.
                for (std::int32_t w = pelmora::kFirstWavelength; w <= pelmora::kLastWavelength; ++w)
                    m_LineResponses.push_back(m_Sources->ResponsesOf(w, 0.0));
            }
            const auto responses = [this](std::size_t i) {
                return &m_LineResponses[static_cast<std::size_t>(
                    m_TableSources.TableWavelengths[i] - pelmora::kFirstWavelength)];
            };
            figures.Seen = pelmora::SeenByObservers({responses(0), responses(1), responses(2)},
                                                    solution.Ratios, m_Sources->DaylightOf(point));
        } else if (!solution.Outside()) {
            figures.Seen = m_Sources->SeenByObservers(sources, solution.Ratios, point);
        }
    } catch (const pelmora::Exception &) {
        // A white of no light for some observer: nothing it sees.
    }
    try {
        // Tried for every solved white, including one outside the triangle.
        figures.Nearest = m_Sources->NearestReachableWhite(sources, point);
    } catch (const pelmora::Exception &) {
        // Two primaries of one chromaticity: no shares that mix the point.
    }
    return figures;
}

void Calculation::SetSources(const std::array<pelmora::Primary, 3> &primaries,
                             const pelmora::SourceSettings &settings)
{
    // The path is chosen from the primaries and the settings. Everything from the previous sources
    // is dropped before preparing.
    m_Path = pelmora::PathFor(primaries, settings);
    m_Prepared.reset();
    m_SourceFailure.reset();
    m_SweptResponses = {};
    UseSettings(settings);
    try {
        // A primary with no luminance is kept as a Sources failure, and Solve returns it for every
        // white.
        m_Prepared = m_Sources->Prepare(primaries);
    } catch (const pelmora::ENoLuminance &error) {
        Failure failure;
        failure.Core = error.what();
        failure.At = Failure::Cause::Sources;
        m_SourceFailure = std::move(failure);
    }
    if (m_Path == pelmora::CalculationPath::WindowTable) {
        // SetPrimaries resets m_Prepared, so it is moved out and put back around the call. Each
        // primary's first emitter's wavelength is cut to a whole number.
        std::optional<pelmora::PreparedSources> prepared = std::move(m_Prepared);
        SetPrimaries(static_cast<std::int32_t>(primaries[0][0].Wavelength),
                     static_cast<std::int32_t>(primaries[1][0].Wavelength),
                     static_cast<std::int32_t>(primaries[2][0].Wavelength));
        m_Prepared = std::move(prepared);
    }
}

void Calculation::UseSettings(const pelmora::SourceSettings &settings)
{
    // m_Sources is rebuilt only when the observer, shape or ForceSpectral change; any other call
    // keeps the same object.
    if (!m_Sources || m_Sources->Settings().Observer != settings.Observer ||
        m_Sources->Settings().Shape != settings.Shape ||
        m_Sources->Settings().ForceSpectral != settings.ForceSpectral)
        m_Sources.emplace(settings);
}

void Calculation::SetSweptSources(const std::array<SweptSource, 3> &sources,
                                  const pelmora::SourceSettings &settings)
{
    m_Path = pelmora::CalculationPath::ColourMatchingFunctions;
    m_SourceFailure.reset();
    UseSettings(settings);
    // As Prepare fills them, into the same object for every triangle.
    if (!m_Prepared)
        m_Prepared.emplace();
    pelmora::PreparedSources &prepared = *m_Prepared;
    prepared.Path = m_Path;
    for (std::size_t c = 0; c < 3; ++c) {
        const pelmora::PrimaryColumn &column = *sources[c].Column;
        prepared.Primaries[c].assign(1, sources[c].Emitter);
        prepared.Responses[c].Chromaticity = {column.X, column.Y};
        prepared.Responses[c].LuminousEfficiency = column.LuminousEfficiency;
        // Column c of a row-major 3×3 matrix: row r, column c sits at r * 3 + c.
        prepared.PrimaryMatrix[pelmora::kRowX * 3 + c] = column.X;
        prepared.PrimaryMatrix[pelmora::kRowY * 3 + c] = column.Y;
        prepared.PrimaryMatrix[pelmora::kRowZ * 3 + c] = column.Z;
        prepared.YPerWatt[c] = column.YPerWatt;
        prepared.LuminousEfficiency[c] = column.LuminousEfficiency;
        m_SweptResponses[c] = sources[c].Responses;
        // Only the first primary without a chromaticity is recorded, matching the single error
        // Prepare raises.
        if (!column.HasChromaticity && !m_SourceFailure) {
            // The first primary without one, as Prepare raises it.
            Failure failure;
            failure.Core = pelmora::ENoLuminance(static_cast<int>(c)).what();
            failure.At = Failure::Cause::Sources;
            m_SourceFailure = std::move(failure);
        }
    }
    // With a failure there are no prepared sources, so Primaries() falls back to the gamut of the
    // state's wavelengths.
    if (m_SourceFailure)
        m_Prepared.reset();
}

std::array<std::int32_t, 3> Calculation::Wavelengths() const
{
    return {m_State.RedWavelength, m_State.GreenWavelength, m_State.BlueWavelength};
}

pelmora::Chromaticity Calculation::ChromaticityOf(std::int32_t wavelength) const
{
    return m_State.ChromaticityOf(wavelength);
}

pelmora::Triangle Calculation::Primaries() const
{
    // On the functions path the chromaticities come from the prepared responses; on every other
    // path, or once they are gone, they come from the state's whole wavelengths.
    if (FromFunctions() && m_Prepared) {
        pelmora::Triangle triangle{};
        for (std::size_t i = 0; i < 3; ++i)
            triangle[i] = m_Prepared->Responses[i].Chromaticity;
        return triangle;
    }
    return m_Gamut.PrimariesOf(m_State.RedWavelength, m_State.GreenWavelength,
                               m_State.BlueWavelength);
}

pelmora::GamutCoverage Calculation::Coverage() const
{
    if (FromFunctions())
        return m_Gamut.Coverage(Primaries());
    return m_Gamut.CoverageOfWavelengths(m_State.RedWavelength, m_State.GreenWavelength,
                                         m_State.BlueWavelength);
}

Solution Calculation::Solve(const pelmora::Chromaticity &white)
{
    // The solve turns the matrix into its inverse: it works on a copy, so that the
    // chromaticity stays for the next white point.
    Solution solution;
    // A failure of the sources ends every white's solve here, before any matrix work.
    if (m_SourceFailure) {
        solution.Failed = m_SourceFailure;
        return solution;
    }
    // On this path a primary without luminance is a Sources failure; any other pelmora::Exception
    // is treated as a failed inversion.
    if (FromFunctions()) {
        try {
            solution.Ratios = m_Sources->Solve(*m_Prepared, white);
        } catch (const pelmora::ENoLuminance &error) {
            Failure failure;
            failure.Core = error.what();
            failure.At = Failure::Cause::Sources;
            solution.Failed = std::move(failure);
        } catch (const pelmora::Exception &error) {
            Failure failure;
            failure.Core = error.what();
            failure.At = Failure::Cause::Invert;
            solution.Failed = std::move(failure);
        }
        return solution;
    }
    // The inverse does not depend on the white: once for all of the triangle's whites.
    if (!m_Inverted && !m_InvertFailure) {
        try {
            m_Inverted = pelmora::InvertPrimaries(m_State.PrimaryMatrix);
        } catch (const pelmora::Exception &error) {
            Failure failure;
            failure.Core = error.what();
            failure.At = Failure::Cause::Invert;
            m_InvertFailure = std::move(failure);
        }
    }
    if (m_InvertFailure) {
        solution.Failed = m_InvertFailure;
        return solution;
    }
    pelmora::PowerRatioStep step;
    try {
        // SetPrimaries's luminance per watt of each line: the window's yBar.
        pelmora::SolvePowerRatios(*m_Inverted, white, m_TableSources.YPerWatt, solution.Ratios,
                                  &step);
    } catch (const pelmora::Exception &error) {
        Failure failure;
        failure.Core = error.what();
        // The stage reached tells which step failed. A valid primary also records its wavelength
        // and yBar: a green at 532 nm with yBar 0 reads "whose luminous efficiency is 0".
        failure.At = CauseOf(step.At);
        failure.Primary = step.Primary;
        if (step.Primary >= 0 && step.Primary < 3) {
            failure.Wavelength = Wavelengths()[static_cast<std::size_t>(step.Primary)];
            failure.Efficiency = m_State.SpectralTables.YBar(failure.Wavelength);
        }
        solution.Failed = std::move(failure);
    }
    return solution;
}

PowerBudget Calculation::Budget(double lumens, const Solution &solution) const
{
    PowerBudget budget;
    budget.Lumens = lumens;
    // A failed or outside white gets a budget holding only its lumens.
    if (!solution.Solved() || solution.Outside())
        return budget;
    // The luminous efficiency per primary comes from the prepared sources on the functions path,
    // and from the table's yBar otherwise.
    const std::array<double, 3> ybar =
        FromFunctions()
            ? m_Prepared->LuminousEfficiency
            : std::array<double, 3>{m_State.SpectralTables.YBar(m_State.RedWavelength),
                                    m_State.SpectralTables.YBar(m_State.GreenWavelength),
                                    m_State.SpectralTables.YBar(m_State.BlueWavelength)};
    try {
        budget.Powers = pelmora::OpticalPowerBudget(lumens, solution.Ratios, ybar);
    } catch (const pelmora::Exception &error) {
        Failure failure;
        failure.Core = error.what();
        failure.At = Failure::Cause::Powers;
        failure.Lumens = lumens;
        // The lumens are kept in the failure so its text can quote the flux.
        budget.Failed = std::move(failure);
    }
    return budget;
}

} // namespace pelmora
