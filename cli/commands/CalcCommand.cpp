#include "cli/commands/CalcCommand.h"

#include "calc/FloatErrors.h"
#include "cli/Translations.h"
#include "cli/arguments/CommandLine.h"
#include "cli/arguments/UsageError.h"
#include "cli/commands/CommandEnd.h"
#include "cli/commands/MixCommand.h"
#include "cli/commands/PlotLoader.h"
#include "cli/commands/RankCommand.h"
#include "cli/commands/SweepRunner.h"
#include "cli/output/ColumnChoice.h"
#include "cli/output/Columns.h"
#include "cli/output/PlotText.h"
#include "cli/output/RowValues.h"
#include "cli/output/RowWriter.h"
#include "cli/output/TextReport.h"
#include "cli/terminal/OutputStream.h"
#include "text/ErrorBoxText.h"
#include "text/FormatResult.h"
#include "text/RegionalSettings.h"

#include <QJsonDocument>

#include <type_traits>
#include <variant>

#include <algorithm>
#include <cmath>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

constexpr int kMostThreads = 4;

// A sweep's workers: one per core, at most kMostThreads.
int Threads()
{
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
}

// The refusal of --columns names that rows of these columns do not have; empty for none.
QString ColumnsRefusal(const CommonRequest &common, bool withDrift, bool withLimits,
                       bool withSpectra = false)
{
    if (common.Columns.empty())
        return {};
    return ColumnChoice::Refusal(
        common.ColumnsArgument,
        ColumnNames(RowColumns(common.Lumens.has_value(), withDrift, withLimits, withSpectra)),
        common.Columns);
}

} // namespace

QString CalcCommand::DecimalSeparatorForText()
{
    // Text for people follows the regional settings, as the window does.
    return QString(pelmora::RegionalSettings::Current().Decimal);
}

ExitStatus CalcCommand::Run(const QStringList &arguments, OutputStream &out, PlotLoader *plot,
                            const RunSettings &settings)
{
    Request request;
    try {
        CommandLine commandLine;
        request = commandLine.Parse(arguments);
    } catch (const UsageError &error) {
        return CommandEnd::Fail(UsageFailed, error.Message());
    }
    return std::visit(
        [&](const auto &asked) -> ExitStatus {
            using Asked = std::decay_t<decltype(asked)>;
            if constexpr (std::is_same_v<Asked, HelpRequest>)
                return Help(asked, out);
            else if constexpr (std::is_same_v<Asked, VersionRequest>)
                return Version(out);
            else if constexpr (std::is_same_v<Asked, CalculationRequest>)
                return Calculate(asked, out, plot);
            else if constexpr (std::is_same_v<Asked, SweepRequest>)
                return Sweep(asked, out, settings.ProgressDelay);
            else if constexpr (std::is_same_v<Asked, RankRequest>)
                return RankCommand::Run(asked, out, settings.ProgressDelay);
            else
                return MixCommand::Run(asked, out);
        },
        request);
}

ExitStatus CalcCommand::Help(const HelpRequest &request, OutputStream &out)
{
    // Qt's help text has no line end after the last argument.
    out.Write(request.Text.trimmed() + u'\n');
    return CommandEnd::Finish(out);
}

ExitStatus CalcCommand::Version(OutputStream &out)
{
    out.Write(QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() +
              u'\n');
    return CommandEnd::Finish(out);
}

ExitStatus CalcCommand::Calculate(const CalculationRequest &request, OutputStream &out,
                                  PlotLoader *plot)
{
    const CommonRequest &common = request.Common;
    // A primary that is one measured emitter has its spectrum's columns.
    const bool withSpectra = std::ranges::any_of(
        request.Sources, [](const Primary &p) { return FiguresOf(p).has_value(); });
    if (const QString refusal =
            ColumnsRefusal(common, request.Drift.has_value(),
                           common.Lumens && request.Limits.has_value(), withSpectra);
        !refusal.isEmpty())
        return CommandEnd::Fail(UsageFailed, refusal);
    const std::array<std::int32_t, 3> wavelengths = {
        request.Ranges[0].First, request.Ranges[1].First, request.Ranges[2].First};
    const White &white = common.Whites.front();
    Design design;
    design.Primaries = request.Sources;
    design.White = white.Point;
    design.Spectrum = white.Spectrum;
    design.Settings = common.Settings;
    design.Lumens = common.Lumens;
    design.Limits = request.Limits;
    design.Drift = request.Drift;
    const Evaluation evaluation = Evaluate(design);
    const bool machine = common.Format != OutputFormat::Text;
    // The emitters as the wavelength columns show them; a whole line as its number.
    std::array<std::string, 3> sources;
    const QChar decimal = machine ? QChar(u'.') : DecimalSeparatorForText().front();
    for (std::size_t i = 0; i < 3; ++i) {
        const Primary &primary = request.Sources[i];
        const bool whole = primary.size() == 1 && !primary[0].Measured() &&
                           primary[0].Fwhm == 0.0 && primary[0].Wavelength == wavelengths[i];
        if (!whole)
            sources[i] = ArgumentRules::SourceText(primary, decimal).toStdString();
    }
    const Solution &solution = evaluation.Result;
    const std::optional<PowerBudget> &budget = evaluation.Budget;
    if (budget && budget->Failed && budget->Failed->Core == ErrorCode::Overflow) {
        // A smaller flux would do: the argument is at fault, not the calculation.
        CommandEnd::ReportError(ArgumentRules::LumensTooLarge(common.LumensArgument));
        return UsageFailed;
    }
    const RowStatus status = StatusOf(solution, budget ? &*budget : nullptr);
    const WhiteFigures &figures = evaluation.Figures;
    if (evaluation.DriftRefused) {
        CommandEnd::ReportError(u"--drift: "_s +
                                QString::fromStdString(evaluation.DriftRefused->what()));
        return UsageFailed;
    }
    const std::string whiteName = white.Name.toStdString();
    RowValues values;
    values.Wavelengths = wavelengths;
    for (std::size_t i = 0; i < 3; ++i)
        values.Sources[i] = sources[i];
    values.Path = evaluation.Path == CalculationPath::WindowTable ? "table" : "functions";
    values.Chromaticity = evaluation.Chromaticity ? &*evaluation.Chromaticity : nullptr;
    values.Cie1931 = evaluation.Cie1931 ? &*evaluation.Cie1931 : nullptr;
    values.Coverage = evaluation.Coverage ? &*evaluation.Coverage : nullptr;
    values.Prepared = evaluation.Prepared ? &*evaluation.Prepared : nullptr;
    values.Settings = &common.Settings;
    values.Efficacy = figures.Efficacy;
    values.Seen = figures.Seen ? &*figures.Seen : nullptr;
    values.Nearest = figures.Nearest ? &*figures.Nearest : nullptr;
    values.Temperature = figures.Temperature ? &*figures.Temperature : nullptr;
    values.Drift = evaluation.Drift ? &*evaluation.Drift : nullptr;
    values.WhitePoint = &white;
    values.AimedWhite = &evaluation.AimedWhite;
    values.WhiteName = whiteName;
    values.Result = &solution;
    values.Budget = budget ? &*budget : nullptr;
    values.Limits = evaluation.Limits ? &*evaluation.Limits : nullptr;
    values.Status = status.Word;

    // The machine formats answer with the row even when it failed, as a sweep does; the
    // text with --columns is that row too.
    const auto machineRow = [&] {
        // The writer reads the table's rows of whole wavelengths from an evaluator.
        const Evaluator calculation;
        const RowWriter writer(
            common.Format, machine ? std::string(".") : QString(decimal).toStdString(), {white},
            request.Ranges, common.Lumens, calculation, common.Settings, sources, request.Drift,
            request.Limits.has_value(), common.Columns, withSpectra);
        const std::string error = status.Failed ? writer.ErrorText(*status.Failed) : std::string();
        RowValues row = values;
        row.Error = error;
        out.Write(writer.Single(row));
    };
    QString failure;
    if (status.Failed)
        failure = FailureText(*status.Failed, true);
    else if (budget && solution.Outside())
        failure = tr("--lumens: the white point lies outside the primaries' triangle: %1 would "
                     "need negative power, so no positive powers mix it")
                      .arg(TextReport::NegativePrimaries(values));
    if (!failure.isEmpty()) {
        if (machine) {
            machineRow();
            CommandEnd::Finish(out);
        }
        CommandEnd::ReportError(failure);
        return CalculationFailed;
    }

    // The picture first: if it cannot be written, nothing else is claimed to be done.
    if (!request.PlotPath.isEmpty()) {
        if (!plot || !plot->SaveDiagram) {
            CommandEnd::ReportError(u"--plot: "_s + (plot ? plot->Error : QString()));
            return CalculationFailed;
        }
        PlotRequest picture;
        picture.Path = request.PlotPath;
        picture.Size = request.PlotSize;
        picture.Evaluated = &design;
        picture.Figures = &evaluation;
        picture.WhiteName = PlotText::WhiteLabel(white.Name, white.Point.X, white.Point.Y);
        picture.ReferenceLegends =
            PlotText::ReferenceLegends(evaluation.Coverage.value_or(GamutCoverage{}));
        picture.NearestLabel = PlotText::NearestLabel();
        picture.ReferencesNote = PlotText::ReferencesNote();
        QString error;
        if (!plot->SaveDiagram(&picture, &error)) {
            CommandEnd::ReportError(tr("--plot '%1': %2").arg(request.PlotPath, error));
            return CalculationFailed;
        }
    }

    if (!machine && common.Columns.empty()) {
        out.Write(TextReport::Text(values, DecimalSeparatorForText().front()));
        return CommandEnd::Finish(out);
    }
    machineRow();
    return CommandEnd::Finish(out);
}

ExitStatus CalcCommand::FunctionsSweep(const SweepRequest &request, OutputStream &out,
                                       std::chrono::milliseconds progressDelay)
{
    const CommonRequest &common = request.Common;
    const bool text = common.Format == OutputFormat::Text;
    const std::string separator = text ? DecimalSeparatorForText().toStdString() : ".";
    const QChar decimal = text ? DecimalSeparatorForText().front() : QChar(u'.');
    // Each primary's wavelengths, First + k Step up to Last, as emitters of its width.
    std::array<std::vector<double>, 3> wavelengths;
    std::array<std::vector<std::string>, 3> names;
    std::array<std::string, 3> widest;
    for (std::size_t i = 0; i < 3; ++i) {
        wavelengths[i] = request.SweptWavelengths(i);
        for (const double wavelength : wavelengths[i]) {
            names[i].push_back(
                ArgumentRules::SourceText({{wavelength, request.SweptWidths[i], 1.0}}, decimal)
                    .toStdString());
            if (names[i].back().size() > widest[i].size())
                widest[i] = names[i].back();
        }
    }
    // Each emitter integrated once for the run, under every observer.
    std::optional<SweptSources> swept;
    try {
        swept.emplace(common.Settings, wavelengths, request.SweptWidths, std::move(names));
    } catch (const pelmora::SourceError &error) {
        CommandEnd::ReportError(u"--sweep: "_s + QString::fromStdString(error.what()));
        return UsageFailed;
    }
    const Evaluator calculation;
    const RowWriter writer(common.Format, separator, common.Whites, request.Ranges, common.Lumens,
                           calculation, common.Settings, widest, request.Drift, false,
                           common.Columns);
    out.Write(writer.Header());
    SweepRunner runner(writer, *swept, out);
    if (runner.Run(Threads(), progressDelay))
        out.Write(writer.Footer());
    return CommandEnd::Finish(out);
}

ExitStatus CalcCommand::Sweep(const SweepRequest &request, OutputStream &out,
                              std::chrono::milliseconds progressDelay)
{
    if (const QString refusal = ColumnsRefusal(request.Common, request.Drift.has_value(), false);
        !refusal.isEmpty())
        return CommandEnd::Fail(UsageFailed, refusal);
    // Refused before anything is computed: a sweep that would write more rows than any use
    // of them (a step of 0.001 nm over every range makes 10^15).
    std::array<std::int64_t, 3> wavelengths{};
    for (std::size_t i = 0; i < 3; ++i) {
        wavelengths[i] = request.TableSweep()
                             ? request.Ranges[i].Last - request.Ranges[i].First + 1
                             : static_cast<std::int64_t>(request.SweptWavelengths(i).size());
    }
    const std::int64_t rows = SweepRunner::RowCount(wavelengths, request.Common.Whites.size());
    if (rows > SweepRunner::kMostRows) {
        CommandEnd::ReportError(
            tr("--sweep: %1 rows; accepted: at most %2 rows (a larger --step, narrower "
               "ranges or fewer whites)")
                .arg(rows)
                .arg(SweepRunner::kMostRows));
        return UsageFailed;
    }
    if (!request.TableSweep())
        return FunctionsSweep(request, out, progressDelay);
    const CommonRequest &common = request.Common;
    const std::string separator =
        common.Format == OutputFormat::Text ? DecimalSeparatorForText().toStdString() : ".";
    Evaluator calculation;
    const RowWriter writer(common.Format, separator, common.Whites, request.Ranges, common.Lumens,
                           calculation, common.Settings, {}, request.Drift, false, common.Columns);
    out.Write(writer.Header());
    SweepRunner runner(writer, request.Ranges, out);
    if (runner.Run(Threads(), progressDelay))
        out.Write(writer.Footer());
    return CommandEnd::Finish(out);
}

} // namespace pelmora
