#pragma once

#include "cli/commands/ExitStatus.h"

#include <QCoreApplication>
#include <QString>

namespace pelmora {

class OutputStream;

// How every command reports an error and finishes its output.
class CommandEnd
{
    Q_DECLARE_TR_FUNCTIONS(CommandEnd)

public:
    // One line on standard error: "pelmora-calc: " and the message.
    static void ReportError(const QString &message);
    // The message reported; status returned, for `return CommandEnd::Fail(...)`.
    static ExitStatus Fail(ExitStatus status, const QString &message);
    // The output flushed: Success, or the reason it could not be written reported as an error
    // and CalculationFailed.
    static ExitStatus Finish(OutputStream &out);
};

} // namespace pelmora
