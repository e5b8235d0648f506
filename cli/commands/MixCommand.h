#pragma once

#include "cli/arguments/Requests.h"
#include "cli/commands/ExitStatus.h"

#include <QCoreApplication>

namespace pelmora {

class OutputStream;

// pelmora-calc --catalogue FILE --all|--use NAME,...: the exact optimum of the objective over
// the lasers, each between dark and its max power, at the white, with each laser's power,
// lumens, electrical watts and heat, and the totals. Reads the catalogue before anything is
// written; returns the exit status.
class MixCommand
{
    Q_DECLARE_TR_FUNCTIONS(MixCommand)

public:
    static ExitStatus Run(const MixRequest &request, OutputStream &out);
};

} // namespace pelmora
