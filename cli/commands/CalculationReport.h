#pragma once

#include "calc/Evaluation.h"
#include "cli/arguments/Requests.h"
#include "cli/commands/ExitStatus.h"

#include <QString>

#include <optional>
#include <string>

namespace pelmora {

// One calculation as pelmora-calc answers it, without writing anything: what it computed and
// the bytes and the error line it gives.
struct CalculationReport
{
    // The figures; none where the request was refused before anything was computed.
    std::optional<Evaluation> Result;
    // The design the figures are of.
    Design Evaluated;
    // Exactly what pelmora-calc writes to standard output for the request, in its format:
    // the report or the row, and with a machine format the row of a failed calculation too.
    std::string Output;
    // The one line written to standard error, without "pelmora-calc: "; empty on success.
    QString Error;
    ExitStatus Status = Success;
};

// Computes the request's figures and their output. The picture of --plot is not drawn here:
// the caller draws it from the result, before writing Output.
CalculationReport ReportCalculation(const CalculationRequest &request);

} // namespace pelmora
