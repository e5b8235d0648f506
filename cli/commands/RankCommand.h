#pragma once

#include "calc/Ranking.h"
#include "cli/arguments/Requests.h"
#include "cli/commands/ExitStatus.h"
#include "cli/output/Columns.h"
#include "cli/terminal/ProgressBar.h"
#include "readers/Catalogue.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pelmora {

class OutputStream;
struct Observer;

// A catalogue's lasers as the ranking takes them, in the file's order, each with its name.
struct RankableLasers
{
    std::vector<RankLaser> Lasers;
    std::vector<std::string> Names;
    std::array<std::size_t, 3> PerColour{}; // red, green, blue
};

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

    // The lasers of the catalogue read from path as the observer sees them (measured spectra
    // read through CatalogueSpectrum), or the one-line refusal: a laser or a spectrum the
    // observer does not see, a spectrum that cannot be read, a colour without a laser.
    static std::variant<RankableLasers, QString>
    Rankable(const QString &path, const CatalogueReading &reading, const Observer &observer);

    // The row of the ranking's best at place (0 for the first) over the lasers it ranked, for
    // RankColumns' cells: it refers to the ranking and the lasers, which must outlive it.
    static RankRow RowOf(const Ranking &ranking, std::size_t place, const RankableLasers &lasers,
                         const Observer &observer, LineShape shape);

    // The text's last lines of a ranking, in the language of the messages: what was ranked
    // and left out; and, with a target flux that no combination reaches, how far the
    // brightest comes (empty otherwise). decimalSeparator: the text's.
    static QString LeftOutText(const Ranking &ranking);
    static QString UnreachedText(const Ranking &ranking, const std::optional<double> &lumens,
                                 const std::vector<std::string> &names, QChar decimalSeparator);
};

} // namespace pelmora
