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
    Calculation calculation;
    calculation.SetSources(options.Sources, options.Settings);
    const bool machine = options.Format != OutputFormat::Text;
    // The emitters as the wavelength columns show them; a whole line as its number.
    std::array<std::string, 3> sources;
    const QChar decimal = machine ? QChar(u'.') : DecimalSeparatorForText().front();
    for (std::size_t i = 0; i < 3; ++i) {
        const pelmora::Primary &primary = options.Sources[i];
        const bool whole = primary.size() == 1 && primary[0].Fwhm == 0.0 &&
                           primary[0].Wavelength == wavelengths[i];
        if (!whole)
            sources[i] = ArgumentRules::SourceText(primary, decimal).toStdString();
    }
    // Every number of the output, once.
    const bool triangle = !calculation.SourceFailure();
    const pelmora::GamutCoverage coverage =
        triangle ? calculation.Coverage() : pelmora::GamutCoverage{};
    const Solution solution = calculation.Solve(white.Point);
    std::optional<PowerBudget> budget;
    if (options.Lumens) {
        budget = calculation.Budget(*options.Lumens, solution);
        if (budget->Failed && budget->Failed->Core == pelmora::EOverflow().Message()) {
            // A smaller flux would do: the argument is at fault, not the calculation.
            ReportError(ArgumentRules::LumensTooLarge(options.LumensArgument));
            return UsageFailed;
        }
    }
    const RowStatus status = StatusOf(solution, budget ? &*budget : nullptr);
    // --max-power and --efficiency: the lasers' limits against the watts.
    std::optional<pelmora::LaserBudget> limits;
    if (options.Rank.HasLimits && budget && budget->Powers) {
        limits = pelmora::BudgetOf(*options.Lumens, solution.Ratios,
                                   calculation.Sources().LuminousEfficiency, options.Rank.Limits);
    }
    const Calculation::WhiteFigures figures = calculation.FiguresOf(solution, white);
    std::optional<pelmora::DriftReport> drift;
    if (options.Drift) {
        try {
            drift = calculation.DriftOf(solution, *options.Drift);
        } catch (const pelmora::SourceError &error) {
            ReportError(u"--drift: "_s + QString::fromStdString(error.what()));
            return UsageFailed;
        }
    }
    const std::string whiteName = white.Name.toStdString();
    RowValues values;
    values.Wavelengths = wavelengths;
    for (std::size_t i = 0; i < 3; ++i)
        values.Sources[i] = sources[i];
    values.Path =
        calculation.Path() == pelmora::CalculationPath::WindowTable ? "table" : "functions";
    values.Chromaticity = triangle ? &calculation.Chromaticity() : nullptr;
    values.Coverage = triangle ? &coverage : nullptr;
    values.Prepared = calculation.Prepared();
    values.Settings = &options.Settings;
    values.Efficacy = figures.Efficacy;
    values.Seen = figures.Seen ? &*figures.Seen : nullptr;
    values.Nearest = figures.Nearest ? &*figures.Nearest : nullptr;
    values.Drift = drift ? &*drift : nullptr;
    values.WhitePoint = &white;
    values.WhiteName = whiteName;
    values.Result = &solution;
    values.Budget = budget ? &*budget : nullptr;
    values.Limits = limits ? &*limits : nullptr;
    values.Status = status.Word;

    // The machine formats answer with the row even when it failed, as a sweep does.
    const auto machineRow = [&] {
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
        failure = status.Failed->Text(true);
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
        request.ReferenceLegends = PlotText::ReferenceLegends(coverage);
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
