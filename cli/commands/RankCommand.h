#pragma once

#include "cli/arguments/Requests.h"
#include "cli/commands/ExitStatus.h"

#include <QCoreApplication>
#include <QString>

#include <string>
#include <vector>

namespace pelmora {

class OutputStream;

// --catalogue FILE: every red x green x blue combination of the catalogue's lasers ranked by
// a key, the best printed with all their figures and a last line that counts what was left
// out. The catalogue is read and checked before anything is written: a bad one is one line
// "FILE:LINE: what is wrong" on standard error and exit status 2.
class RankCommand
{
    Q_DECLARE_TR_FUNCTIONS(RankCommand)

public:
    static ExitStatus Run(const RankRequest &request, OutputStream &out);

    // The names of the columns of a ranking's rows, in order; with a target flux, its budget's.
    static std::vector<std::string> ColumnNames(bool withLumens);
};

} // namespace pelmora
