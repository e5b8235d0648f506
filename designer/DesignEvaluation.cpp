/*
 * Turns a design document into the outcome the command-line calculation gives. The document first
 * becomes a request, and a refusal ends there. Otherwise the report's output, error line, success,
 * evaluation and evaluated design are moved into the outcome.
 */
#include "designer/DesignEvaluation.h"

#include "cli/arguments/DesignRequest.h"
#include "cli/commands/CalculationReport.h"

#include <variant>

namespace pelmora {

DesignOutcome EvaluateDocument(const DesignDocument &document, const QString &folder,
                               OutputFormat format)
{
    DesignOutcome outcome;
    auto request = RequestOfDesign(document, folder, format);
    if (const auto *refusal = std::get_if<DesignRefusal>(&request)) {
        outcome.Refused = SessionRefusal{refusal->Place, refusal->Reason};
        return outcome;
    }
    CalculationReport report = ReportCalculation(std::get<CalculationRequest>(request));
    outcome.Output = std::move(report.Output);
    outcome.Error = report.Error;
    outcome.Succeeded = report.Status == ExitStatus::Success;
    outcome.Result = std::move(report.Result);
    outcome.Evaluated = std::move(report.Evaluated);
    return outcome;
}

} // namespace pelmora
