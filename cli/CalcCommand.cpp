/*
 * Runs pelmora-calc once. The command line becomes options, and from them help, version, a sweep
 * or a single calculation is chosen. Every path ends in Finish, which flushes the output and turns
 * a write failure into an exit code. A single calculation solves the power ratios for the first
 * white point and can derive watts from --lumens. It saves the diagram before any text is written,
 * then writes a text report, an indented JSON object, or a CSV header and one row. A sweep writes
 * the header, hands the rows to SweepRunner on one to four threads, and writes the footer only
 * when the runner returns true.
 */
#include "cli/CalcCommand.h"

#include "calc/FloatErrors.h"
#include "cli/Calculation.h"
#include "cli/OutputStream.h"
#include "cli/PlotLoader.h"
#include "cli/PlotText.h"
#include "cli/RowWriter.h"
#include "cli/SweepRunner.h"
#include "cli/TextReport.h"
#include "cli/Translations.h"
#include "cli/UsageError.h"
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

// Upper bound on sweep threads, whatever the machine reports.
constexpr int kMostThreads = 4;

} // namespace

void CalcCommand::ReportError(const QString &message)
{
    // Each message goes to standard error on one line, prefixed with the program's name and
    // encoded in the local 8-bit encoding.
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
        // A parse failure is reported before anything is written, so standard output stays empty.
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
    case CalcOptions::Mode::Calculate:
        break;
    }
    return Calculate(options, out, plot);
}

int CalcCommand::Finish(OutputStream &out)
{
    // Buffered output is only known to have arrived after the flush; a failed flush turns an
    // otherwise finished run into CalculationFailed.
    if (out.Flush())
        return Success;
    ReportError(tr("standard output: %1").arg(out.ErrorText()));
    return CalculationFailed;
}

int CalcCommand::Calculate(const CalcOptions &options, OutputStream &out, PlotLoader *plot)
{
    // Without --sweep each range holds the same wavelength at both ends, so First is the chosen
    // wavelength.
    const std::array<std::int32_t, 3> wavelengths = {
        options.Ranges[0].First, options.Ranges[1].First, options.Ranges[2].First};
    // front() needs Whites to be non-empty; only this first white point is calculated.
    const White &white = options.Whites.front();
    Calculation calculation;
    calculation.SetPrimaries(wavelengths[0], wavelengths[1], wavelengths[2]);
    const Solution solution = calculation.Solve(white.Point);
    // An unsolved white ends the run here with the error's text, before any picture or report
    // exists.
    if (!solution.Solved) {
        ReportError(Translations::CalculationError(QString::fromStdString(solution.Error)));
        return CalculationFailed;
    }

    std::optional<PowerBudget> budget;
    if (options.Lumens) {
        // Negative ratios would give negative watts, so --lumens is refused when the white lies
        // outside the triangle, even though the ratios themselves were solved.
        if (solution.Outside()) {
            ReportError(tr("--lumens: the white point lies outside the primaries' triangle, so "
                           "no positive powers mix it"));
            return CalculationFailed;
        }
        try {
            budget = PowerBudget{*options.Lumens,
                                 calculation.OpticalPowers(*options.Lumens, solution.Ratios)};
        } catch (const pelmora::EOverflow &) {
            // A smaller flux would do: the argument is at fault, not the calculation.
            ReportError(ArgumentRules::LumensTooLarge(options.LumensArgument));
            return UsageFailed;
        } catch (const pelmora::Exception &error) {
            ReportError(Translations::CalculationError(
                pelmora::ErrorBoxText(QString::fromUtf8(error.what()))));
            return CalculationFailed;
        }
    }

    // The picture first: if it cannot be written, nothing else is claimed to be done.
    if (!options.PlotPath.isEmpty()) {
        // Either no loader was given or it has no SaveDiagram, so no picture can be drawn; the
        // loader's Error, when present, gives the reason.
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
        request.ReferenceLegends = PlotText::ReferenceLegends(calculation.Coverage());
        QString error;
        // SaveDiagram fills error when it fails; the run stops before any text, so a failed
        // picture never comes with printed results.
        if (!plot->SaveDiagram(&request, &error)) {
            ReportError(tr("--plot '%1': %2").arg(options.PlotPath, error));
            return CalculationFailed;
        }
    }

    if (options.Format == OutputFormat::Text) {
        out.Write(TextReport::Text(calculation, wavelengths, white, solution,
                                   budget ? &*budget : nullptr, DecimalSeparatorForText().front()));
        return Finish(out);
    }

    const PowerBudget *powers = budget ? &*budget : nullptr;
    // CSV and JSON rows always use '.' as decimal separator, and the writer adds power columns
    // only when a budget was computed.
    const RowWriter writer(options.Format, ".", {white}, options.Ranges, powers != nullptr,
                           calculation);
    calculation.SetPrimaries(wavelengths[0], wavelengths[1], wavelengths[2]);
    // JSON writes one indented object holding the row and its coverage; CSV writes the header line
    // followed by a single row for this triple.
    if (options.Format == OutputFormat::Json) {
        const QJsonObject row =
            writer.RowObject(calculation, wavelengths, white, solution,
                             RowWriter::CoverageObject(calculation.Coverage()), powers);
        out.Write(QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Indented)));
        return Finish(out);
    }
    std::string text = writer.Header();
    RowWriter::TripleCells cells;
    writer.AppendTriple(text, calculation, wavelengths[0], wavelengths[1], wavelengths[2], cells,
                        true, powers);
    out.Write(text);
    return Finish(out);
}

int CalcCommand::Sweep(const CalcOptions &options, OutputStream &out)
{
    // Only the text layout follows the regional decimal separator; CSV and JSON keep '.' so that
    // programs can read them.
    const std::string separator =
        options.Format == OutputFormat::Text ? DecimalSeparatorForText().toStdString() : ".";
    Calculation calculation;
    // No power columns, because Parse refuses --lumens together with --sweep.
    const RowWriter writer(options.Format, separator, options.Whites, options.Ranges, false,
                           calculation);
    out.Write(writer.Header());
    SweepRunner runner(writer, options.Ranges, out);
    // hardware_concurrency may report 0 when unknown. The clamp turns that into one thread and
    // caps larger counts, so 16 cores give 4 threads.
    const int threads =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
    // The footer follows only a run that returns true, but Finish is still called so that a flush
    // error is reported either way.
    if (runner.Run(threads))
        out.Write(writer.Footer());
    return Finish(out);
}

} // namespace pelmora
