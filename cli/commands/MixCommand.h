#pragma once

#include "cli/arguments/Requests.h"
#include "cli/commands/ExitStatus.h"
#include "cli/output/Columns.h"
#include "readers/Catalogue.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace pelmora {

class OutputStream;

// Lasers of a catalogue lit together: a row for each and the mix as a whole.
struct LasersLitTogether
{
    std::unique_ptr<MixTotals> Totals; // what every row's Totals points to
    std::vector<MixRow> Rows;          // in the order of --use or of the file
    // The white that the mix is balanced to, in the chosen observer's diagram.
    ChromaticityXY AimedWhite;
};

// Why lasers could not be lit together: the one-line message and the exit status.
struct MixRefusal
{
    ExitStatus Status = UsageFailed;
    QString Message;
};

// pelmora-calc --catalogue FILE --all|--use NAME,...: the exact optimum of the objective over
// the lasers, each between dark and its max power, at the white, with each laser's power,
// lumens, electrical watts and heat, and the totals. Reads the catalogue before anything is
// written; returns the exit status.
class MixCommand
{
    Q_DECLARE_TR_FUNCTIONS(MixCommand)

public:
    static ExitStatus Run(const MixRequest &request, OutputStream &out);

    // The optimum of the request's objective over the lasers of the catalogue read from its
    // path (the names of request.Names, or all), every figure of the rows computed, or why
    // not. request's columns and format are not looked at.
    static std::variant<LasersLitTogether, MixRefusal>
    LightTogether(const MixRequest &request, const CatalogueReading &reading);
};

} // namespace pelmora
