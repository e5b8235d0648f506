/*
 * Parses the command line into one Request and sends it by its type to help, version, a single
 * calculation, a sweep, a ranking or a mix. A single calculation takes a finished report from
 * ReportCalculation and writes it only after any plot is saved. A sweep first refuses bad
 * --columns and too many rows, then runs either over the window's table or through the
 * colour-matching functions. In both it writes RowWriter's header, lets SweepRunner fill the rows
 * on several threads, and adds the footer only when the run returns true. Text output uses the
 * regional decimal separator; every other format uses a point.
 */
#include "cli/commands/CalcCommand.h"

#include "calc/FloatErrors.h"
#include "cli/Translations.h"
#include "cli/arguments/CommandLine.h"
#include "cli/arguments/UsageError.h"
#include "cli/commands/CalculationReport.h"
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
    // hardware_concurrency may report 0 when it cannot tell; the clamp turns that into one worker,
    // and a machine with eight cores still gets four.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
}

// The refusal of --columns names that rows of these columns do not have; empty for none.
QString ColumnsRefusal(const CommonRequest &common, bool withDrift, bool withLimits)
{
    // Without --columns every column is written, so there is nothing to refuse.
    if (common.Columns.empty())
        return {};
    // The names asked for are checked against the columns rows will carry for this run's --lumens,
    // drift and limits; the refusal quotes ColumnsArgument as the user typed it.
    return ColumnChoice::Refusal(
        common.ColumnsArgument,
        ColumnNames(RowColumns(common.Lumens.has_value(), withDrift, withLimits, false)),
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
        // Every argument check happens inside Parse; a UsageError from any of them ends the run
        // with UsageFailed and its one-line message.
        request = commandLine.Parse(arguments);
    } catch (const UsageError &error) {
        return CommandEnd::Fail(UsageFailed, error.Message());
    }
    // The if constexpr chain picks the handler for each Request alternative when it compiles; the
    // last else takes everything left, so a new alternative added to Request would go to
    // MixCommand unless it gets its own branch.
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
    // One line: the application's name, a space, its version.
    out.Write(QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() +
              u'\n');
    return CommandEnd::Finish(out);
}

ExitStatus CalcCommand::Calculate(const CalculationRequest &request, OutputStream &out,
                                  PlotLoader *plot)
{
    const CalculationReport report = ReportCalculation(request);
    // A failed calculation still writes whatever output it produced and flushes it before the
    // error line, and it returns the report's own status, not a fixed one.
    if (report.Status != Success) {
        if (!report.Output.empty()) {
            out.Write(report.Output);
            CommandEnd::Finish(out);
        }
        CommandEnd::ReportError(report.Error);
        return report.Status;
    }

    // The picture first: if it cannot be written, nothing else is claimed to be done.
    if (!request.PlotPath.isEmpty()) {
        // A run with no loader, or with a loader that has no SaveDiagram, fails with the loader's
        // Error text when there is one. The text report is then left unwritten.
        if (!plot || !plot->SaveDiagram) {
            CommandEnd::ReportError(u"--plot: "_s + (plot ? plot->Error : QString()));
            return CalculationFailed;
        }
        // Only the first white point is drawn, even when several were given.
        const White &white = request.Common.Whites.front();
        // The design evaluated holds the white as given (white.Point).
        PlotRequest picture = PlotText::Request(report.Evaluated, *report.Result, white.Name);
        picture.Path = request.PlotPath;
        picture.Size = request.PlotSize;
        QString error;
        if (!plot->SaveDiagram(&picture, &error)) {
            CommandEnd::ReportError(tr("--plot '%1': %2").arg(request.PlotPath, error));
            return CalculationFailed;
        }
    }

    // Reached only when there was no plot or it was saved.
    out.Write(report.Output);
    return CommandEnd::Finish(out);
}

ExitStatus CalcCommand::FunctionsSweep(const SweepRequest &request, OutputStream &out,
                                       std::chrono::milliseconds progressDelay)
{
    const CommonRequest &common = request.Common;
    // separator goes to RowWriter as a string. decimal is the same character as a QChar, for the
    // emitter names built below.
    const bool text = common.Format == OutputFormat::Text;
    const std::string separator = text ? DecimalSeparatorForText().toStdString() : ".";
    const QChar decimal = text ? DecimalSeparatorForText().front() : QChar(u'.');
    // Each primary's wavelengths, First + k Step up to Last, as emitters of its width.
    std::array<std::vector<double>, 3> wavelengths;
    std::array<std::vector<std::string>, 3> names;
    std::array<std::string, 3> widest;
    // For each primary, every swept wavelength gets an emitter name of its width. widest keeps the
    // longest of them, and RowWriter receives it.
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
        // names is moved in here and is not used after. A SourceError from building the emitters
        // counts as a usage failure of --sweep, not a calculation failure.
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
    // Finish runs even when Run returns false, so the rows already written are flushed without a
    // footer.
    if (runner.Run(Threads(), progressDelay))
        out.Write(writer.Footer());
    return CommandEnd::Finish(out);
}

ExitStatus CalcCommand::Sweep(const SweepRequest &request, OutputStream &out,
                              std::chrono::milliseconds progressDelay)
{
    // Refused before any counting or computing, with status 2.
    if (const QString refusal = ColumnsRefusal(request.Common, request.Drift.has_value(), false);
        !refusal.isEmpty())
        return CommandEnd::Fail(UsageFailed, refusal);
    // Refused before anything is computed: a sweep that would write more rows than any use
    // of them (a step of 0.001 nm over every range makes 10^15).
    std::array<std::int64_t, 3> wavelengths{};
    for (std::size_t i = 0; i < 3; ++i) {
        // A table sweep counts whole nanometres without building the lists: a range from 440 to
        // 460 counts 21. Any other sweep builds each list and takes its size.
        wavelengths[i] = request.TableSweep()
                             ? request.Ranges[i].Last - request.Ranges[i].First + 1
                             : static_cast<std::int64_t>(request.SweptWavelengths(i).size());
    }
    // Checked before either sweep path, so FunctionsSweep is bounded too; RowCount combines the
    // three counts with the number of white points.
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
    // The table sweep hands the ranges straight to SweepRunner; it needs no emitter names, which
    // is why RowWriter got {} for widest.
    SweepRunner runner(writer, request.Ranges, out);
    if (runner.Run(Threads(), progressDelay))
        out.Write(writer.Footer());
    return CommandEnd::Finish(out);
}

} // namespace pelmora
