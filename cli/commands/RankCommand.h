#pragma once

#include "cli/arguments/Requests.h"
#include "cli/commands/ExitStatus.h"
#include "cli/terminal/ProgressBar.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <string>
#include <vector>

namespace pelmora {

class OutputStream;

// --catalogue FILE: every red x green x blue combination of the catalogue's lasers ranked by
// a key, the best printed with all their figures and a last line that counts what was left
// out. The catalogue is read and checked before anything is written: a bad one is one line
// "FILE:LINE: what is wrong" on standard error and exit status 2. While it ranks, standard
// error says how many combinations it evaluates (on a terminal, or with --verbose) and shows
// a progress bar on a terminal after progressDelay; an interrupt stops it with nothing written
// to standard output, and the program dies by that signal.
class RankCommand
{
    Q_DECLARE_TR_FUNCTIONS(RankCommand)

public:
    static ExitStatus Run(const RankRequest &request, OutputStream &out,
                          std::chrono::milliseconds progressDelay = ProgressBar::kDelay);

    // The names of the columns of a ranking's rows, in order; with a target flux, its budget's.
    static std::vector<std::string> ColumnNames(bool withLumens);
};

} // namespace pelmora
