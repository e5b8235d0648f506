#include "cli/commands/CalcCommand.h"

#include "calc/FloatErrors.h"
#include "cli/Translations.h"
#include "cli/arguments/UsageError.h"
#include "cli/commands/Calculation.h"
#include "cli/commands/MixCommand.h"
#include "cli/commands/PlotLoader.h"
#include "cli/commands/RankCommand.h"
#include "cli/commands/SweepRunner.h"
#include "cli/output/PlotText.h"
#include "cli/output/RowWriter.h"
#include "cli/output/TextReport.h"
#include "cli/terminal/OutputStream.h"
#include "text/ErrorBoxText.h"
#include "text/FormatResult.h"
#include "text/RegionalSettings.h"

#include <QJsonDocument>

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

} // namespace

void CalcCommand::ReportError(const QString &message)
{
    WriteToStandardError((u"pelmora-calc: "_s + message + u'\n').toLocal8Bit());
}

QString CalcCommand::DecimalSeparatorForText()
{
    // Text for people follows the regional settings, as the window does.
    return QString(pelmora::RegionalSettings::Current().Decimal);
}

int CalcCommand::Run(const QStringList &arguments, OutputStream &out, PlotLoader *plot)
{
    CommandLine commandLine;
    CalcOptions options;
    try {
        options = commandLine.Parse(arguments);
    } catch (const UsageError &error) {
        ReportError(error.Message());
        return UsageFailed;
    }

    switch (options.Action) {
    case CalcOptions::Mode::Help:
        // Qt's help text has no line end after the last argument.
        out.Write(commandLine.HelpText().trimmed() + u'\n');
        return Finish(out);
    case CalcOptions::Mode::Version:
        out.Write(QCoreApplication::applicationName() + u' ' +
                  QCoreApplication::applicationVersion() + u'\n');
        return Finish(out);
    case CalcOptions::Mode::Sweep:
        return Sweep(options, out);
    case CalcOptions::Mode::Rank:
        return RankCommand::Run(options, out);
    case CalcOptions::Mode::Mix:
        return MixCommand::Run(options, out);
    case CalcOptions::Mode::Calculate:
        break;
    }
    return Calculate(options, out, plot);
}

int CalcCommand::Finish(OutputStream &out)
{
    if (out.Flush())
        return Success;
    ReportError(tr("standard output: %1").arg(out.ErrorText()));
    return CalculationFailed;
}

int CalcCommand::Calculate(const CalcOptions &options, OutputStream &out, PlotLoader *plot)
{
    const std::array<std::int32_t, 3> wavelengths = {
        options.Ranges[0].First, options.Ranges[1].First, options.Ranges[2].First};
    const White &white = options.Whites.front();
    Design design;
    design.Primaries = options.Sources;
    design.White = white.Point;
    design.Settings = options.Settings;
    design.Lumens = options.Lumens;
    if (options.Rank.HasLimits)
        design.Limits = options.Rank.Limits;
    design.Drift = options.Drift;
    const Evaluation evaluation = Evaluate(design);
    const bool machine = options.Format != OutputFormat::Text;
    // The emitters as the wavelength columns show them; a whole line as its number.
    std::array<std::string, 3> sources;
    const QChar decimal = machine ? QChar(u'.') : DecimalSeparatorForText().front();
    for (std::size_t i = 0; i < 3; ++i) {
        const Primary &primary = options.Sources[i];
        const bool whole = primary.size() == 1 && primary[0].Fwhm == 0.0 &&
                           primary[0].Wavelength == wavelengths[i];
        if (!whole)
            sources[i] = ArgumentRules::SourceText(primary, decimal).toStdString();
    }
    const Solution &solution = evaluation.Result;
    const std::optional<PowerBudget> &budget = evaluation.Budget;
    if (budget && budget->Failed && budget->Failed->Core == ErrorCode::Overflow) {
        // A smaller flux would do: the argument is at fault, not the calculation.
        ReportError(ArgumentRules::LumensTooLarge(options.LumensArgument));
        return UsageFailed;
    }
    const RowStatus status = StatusOf(solution, budget ? &*budget : nullptr);
    const WhiteFigures &figures = evaluation.Figures;
    if (evaluation.DriftRefused) {
        ReportError(u"--drift: "_s + QString::fromStdString(evaluation.DriftRefused->what()));
        return UsageFailed;
    }
    const std::string whiteName = white.Name.toStdString();
    RowValues values;
    values.Wavelengths = wavelengths;
    for (std::size_t i = 0; i < 3; ++i)
        values.Sources[i] = sources[i];
    values.Path = evaluation.Path == CalculationPath::WindowTable ? "table" : "functions";
    values.Chromaticity = evaluation.Chromaticity ? &*evaluation.Chromaticity : nullptr;
    values.Coverage = evaluation.Coverage ? &*evaluation.Coverage : nullptr;
    values.Prepared = evaluation.Prepared ? &*evaluation.Prepared : nullptr;
    values.Settings = &options.Settings;
    values.Efficacy = figures.Efficacy;
    values.Seen = figures.Seen ? &*figures.Seen : nullptr;
    values.Nearest = figures.Nearest ? &*figures.Nearest : nullptr;
    values.Drift = evaluation.Drift ? &*evaluation.Drift : nullptr;
    values.WhitePoint = &white;
    values.WhiteName = whiteName;
    values.Result = &solution;
    values.Budget = budget ? &*budget : nullptr;
    values.Limits = evaluation.Limits ? &*evaluation.Limits : nullptr;
    values.Status = status.Word;

    // The machine formats answer with the row even when it failed, as a sweep does.
    const auto machineRow = [&] {
        // The writer reads the table's rows of whole wavelengths from an evaluator.
        const Calculation calculation;
        const RowWriter writer(options.Format, ".", {white}, options.Ranges, options.Lumens,
                               calculation, options.Settings, sources, options.Drift,
                               options.Rank.HasLimits);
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
            Finish(out);
        }
        ReportError(failure);
        return CalculationFailed;
    }

    // The picture first: if it cannot be written, nothing else is claimed to be done.
    if (!options.PlotPath.isEmpty()) {
        if (!plot || !plot->SaveDiagram) {
            ReportError(u"--plot: "_s + (plot ? plot->Error : QString()));
            return CalculationFailed;
        }
        PlotRequest request;
        request.Path = options.PlotPath;
        request.Size = options.PlotSize;
        request.Wavelengths = wavelengths;
        request.White = {white.Point.X, white.Point.Y};
        request.WhiteName = PlotText::WhiteLabel(white.Name, white.Point.X, white.Point.Y);
        request.ReferenceLegends =
            PlotText::ReferenceLegends(evaluation.Coverage.value_or(GamutCoverage{}));
        QString error;
        if (!plot->SaveDiagram(&request, &error)) {
            ReportError(tr("--plot '%1': %2").arg(options.PlotPath, error));
            return CalculationFailed;
        }
    }

    if (!machine) {
        out.Write(TextReport::Text(values, DecimalSeparatorForText().front()));
        return Finish(out);
    }
    machineRow();
    return Finish(out);
}

int CalcCommand::FunctionsSweep(const CalcOptions &options, OutputStream &out)
{
    const bool text = options.Format == OutputFormat::Text;
    const std::string separator = text ? DecimalSeparatorForText().toStdString() : ".";
    const QChar decimal = text ? DecimalSeparatorForText().front() : QChar(u'.');
    // Each primary's wavelengths, First + k Step up to Last, as emitters of its width.
    std::array<std::vector<double>, 3> wavelengths;
    std::array<std::vector<std::string>, 3> names;
    std::array<std::string, 3> widest;
    for (std::size_t i = 0; i < 3; ++i) {
        wavelengths[i] = options.SweptWavelengths(i);
        for (const double wavelength : wavelengths[i]) {
            names[i].push_back(
                ArgumentRules::SourceText({{wavelength, options.SweptWidths[i], 1.0}}, decimal)
                    .toStdString());
            if (names[i].back().size() > widest[i].size())
                widest[i] = names[i].back();
        }
    }
    // Each emitter integrated once for the run, under every observer.
    std::optional<SweptSources> swept;
    try {
        swept.emplace(options.Settings, wavelengths, options.SweptWidths, std::move(names));
    } catch (const pelmora::SourceError &error) {
        ReportError(u"--sweep: "_s + QString::fromStdString(error.what()));
        return UsageFailed;
    }
    const Calculation calculation;
    const RowWriter writer(options.Format, separator, options.Whites, options.Ranges,
                           options.Lumens, calculation, options.Settings, widest, options.Drift);
    out.Write(writer.Header());
    SweepRunner runner(writer, *swept, out);
    if (runner.Run(Threads()))
        out.Write(writer.Footer());
    return Finish(out);
}

int CalcCommand::Sweep(const CalcOptions &options, OutputStream &out)
{
    // Refused before anything is computed: a sweep that would write more rows than any use
    // of them (a step of 0.001 nm over every range makes 10^15).
    std::array<std::int64_t, 3> wavelengths{};
    for (std::size_t i = 0; i < 3; ++i) {
        wavelengths[i] = options.TableSweep()
                             ? options.Ranges[i].Last - options.Ranges[i].First + 1
                             : static_cast<std::int64_t>(options.SweptWavelengths(i).size());
    }
    const std::int64_t rows = SweepRunner::RowCount(wavelengths, options.Whites.size());
    if (rows > SweepRunner::kMostRows) {
        ReportError(tr("--sweep: %1 rows; accepted: at most %2 rows (a larger --step, narrower "
                       "ranges or fewer whites)")
                        .arg(rows)
                        .arg(SweepRunner::kMostRows));
        return UsageFailed;
    }
    if (!options.TableSweep())
        return FunctionsSweep(options, out);
    const std::string separator =
        options.Format == OutputFormat::Text ? DecimalSeparatorForText().toStdString() : ".";
    Calculation calculation;
    const RowWriter writer(options.Format, separator, options.Whites, options.Ranges,
                           options.Lumens, calculation, options.Settings, {}, options.Drift);
    out.Write(writer.Header());
    SweepRunner runner(writer, options.Ranges, out);
    if (runner.Run(Threads()))
        out.Write(writer.Footer());
    return Finish(out);
}

} // namespace pelmora
