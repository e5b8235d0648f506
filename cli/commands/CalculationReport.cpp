/*
 * Turns one calculation request into a report without writing anything. It checks --columns
 * against the columns this request can have, evaluates a design built from the request and its
 * first white, and formats either the text for people or a single machine row. Refusals go through
 * one lambda that sets Status and Error and returns the report as filled so far, so a refusal
 * after Evaluate still carries the design and its figures. The column check comes before any
 * computing. The lumens overflow and the drift refusal come before the row is built. A failed row,
 * or a white outside with --lumens, ends in CalculationFailed, yet a machine format still gets its
 * row in Output.
 */
#include "cli/commands/CalculationReport.h"

#include "cli/output/ColumnChoice.h"
#include "cli/output/Columns.h"
#include "cli/output/RowValues.h"
#include "cli/output/RowWriter.h"
#include "cli/output/TextReport.h"
#include "text/FormatResult.h"
#include "text/RegionalSettings.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelmora {

CalculationReport ReportCalculation(const CalculationRequest &request)
{
    CalculationReport report;
    const auto refused = [&report](ExitStatus status, const QString &error) {
        report.Status = status;
        report.Error = error;
        return report;
    };
    const CommonRequest &common = request.Common;
    // A primary that is one measured emitter has its spectrum's columns.
    const bool withSpectra = std::ranges::any_of(
        request.Sources, [](const Primary &p) { return FiguresOf(p).has_value(); });
    // The columns allowed depend on the request: limit columns need both --lumens and limits, and
    // spectrum columns need a primary that is one measured emitter. A bad name is refused here
    // with UsageFailed and Result still empty.
    if (!common.Columns.empty()) {
        const bool withLimits = common.Lumens && request.Limits.has_value();
        if (const QString refusal = ColumnChoice::Refusal(
                common.ColumnsArgument,
                ColumnNames(RowColumns(common.Lumens.has_value(), request.Drift.has_value(),
                                       withLimits, withSpectra)),
                common.Columns);
            !refusal.isEmpty())
            return refused(UsageFailed, refusal);
    }
    // Each range's first wavelength names its primary. A whole line at that wavelength is shown by
    // the number alone.
    const std::array<std::int32_t, 3> wavelengths = {
        request.Ranges[0].First, request.Ranges[1].First, request.Ranges[2].First};
    // Only the first white is evaluated, even if more are given.
    const White &white = common.Whites.front();
    Design &design = report.Evaluated;
    design.Primaries = request.Sources;
    design.White = white.Point;
    design.Spectrum = white.Spectrum;
    design.Settings = common.Settings;
    design.Lumens = common.Lumens;
    design.Limits = request.Limits;
    design.Drift = request.Drift;
    // Emplaced into the report first, so every refusal below still returns the figures.
    const Evaluation &evaluation = report.Result.emplace(Evaluate(design));
    const bool machine = common.Format != OutputFormat::Text;
    // Text for people follows the regional settings, as the window does.
    const QChar textDecimal = RegionalSettings::Current().Decimal;
    // The emitters as the wavelength columns show them; a whole line as its number.
    std::array<std::string, 3> sources;
    // Machine formats always take a full stop; the text takes the regional separator, for example
    // a comma.
    const QChar decimal = machine ? QChar(u'.') : textDecimal;
    for (std::size_t i = 0; i < 3; ++i) {
        const Primary &primary = request.Sources[i];
        // A single unmeasured line with no width at the range's own wavelength, such as a 638 nm
        // line of FWHM 0 with wavelength 638, leaves sources[i] empty. A width, a measured
        // spectrum or a mix of emitters is written out in full.
        const bool whole = primary.size() == 1 && !primary[0].Measured() &&
                           primary[0].Fwhm == 0.0 && primary[0].Wavelength == wavelengths[i];
        if (!whole)
            sources[i] = ArgumentRules::SourceText(primary, decimal).toStdString();
    }
    const Solution &solution = evaluation.Result;
    const std::optional<PowerBudget> &budget = evaluation.Budget;
    // Checked before the row's status, so an overflowing flux ends in UsageFailed with the lumens
    // message rather than CalculationFailed.
    if (budget && budget->Failed && budget->Failed->Core == ErrorCode::Overflow) {
        // A smaller flux would do: the argument is at fault, not the calculation.
        return refused(UsageFailed, ArgumentRules::LumensTooLarge(common.LumensArgument));
    }
    // Without --lumens there is no budget, and the status rests on the solution alone.
    const RowStatus status = StatusOf(solution, budget ? &*budget : nullptr);
    const WhiteFigures &figures = evaluation.Figures;
    if (evaluation.DriftRefused) {
        return refused(UsageFailed,
                       u"--drift: "_s + QString::fromStdString(evaluation.DriftRefused->what()));
    }
    // Kept alive here because values.WhiteName is a view into it.
    const std::string whiteName = white.Name.toStdString();
    RowValues values;
    values.Wavelengths = wavelengths;
    // These views point into the local sources strings, which must outlive values and the writer
    // that reads them.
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
        // The row is copied so that Error can view the local error string, which lives until
        // Single returns.
        const std::string error = status.Failed ? writer.ErrorText(*status.Failed) : std::string();
        RowValues row = values;
        row.Error = error;
        return writer.Single(row);
    };
    // A failed step gives its translated text. Otherwise, with --lumens, a white outside the
    // triangle fails too, naming the primaries that would need negative power.
    QString failure;
    if (status.Failed)
        failure = FailureText(*status.Failed, true);
    else if (budget && solution.Outside())
        failure = QCoreApplication::translate(
                      "CalcCommand",
                      "--lumens: the white point lies outside the primaries' triangle: %1 would "
                      "need negative power, so no positive powers mix it")
                      .arg(TextReport::NegativePrimaries(values));
    // On failure only a machine format puts the row in Output; the text gives the error line
    // alone.
    if (!failure.isEmpty()) {
        if (machine)
            report.Output = machineRow();
        return refused(CalculationFailed, failure);
    }
    // With --columns the text is also written as the row, through the same writer as the machine
    // formats.
    if (!machine && common.Columns.empty())
        report.Output = TextReport::Text(values, textDecimal).toUtf8().toStdString();
    else
        report.Output = machineRow();
    return report;
}

} // namespace pelmora
