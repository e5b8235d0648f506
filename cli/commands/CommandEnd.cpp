/*
 * Writes error lines to standard error with the program's prefix, and turns the final flush of
 * standard output into an exit status.
 */
#include "cli/commands/CommandEnd.h"

#include "cli/terminal/OutputStream.h"

using namespace Qt::StringLiterals;

namespace pelmora {

void CommandEnd::ReportError(const QString &message)
{
    // Encoded in the local 8-bit encoding, one line per message.
    WriteToStandardError((u"pelmora-calc: "_s + message + u'\n').toLocal8Bit());
}

ExitStatus CommandEnd::Fail(ExitStatus status, const QString &message)
{
    ReportError(message);
    return status;
}

ExitStatus CommandEnd::Finish(OutputStream &out)
{
    if (out.Flush())
        return Success;
    return Fail(CalculationFailed, tr("standard output: %1").arg(out.ErrorText()));
}

} // namespace pelmora
