/*
 * Reads the options that calculations and sweeps share into CommonRequest: ReadSources stores
 * shape and observer and returns the observer for the callers' checks, and ReadOutput then reads
 * whites, format, lumens and columns. Read runs the two in that order for callers that check
 * nothing between them.
 */
#include "cli/arguments/CommonArguments.h"

#include "cli/arguments/UsageError.h"

using namespace Qt::StringLiterals;

namespace pelmora {

const pelmora::Observer &CommonArguments::ReadSources(const QCommandLineParser &parser,
                                                      CommonRequest &common)
{
    // parser.value gives the defaults, gaussian and 1931-2, when the options were not typed.
    common.Settings.Shape = ArgumentRules::Shape(parser.value(u"shape"_s));
    const pelmora::Observer &observer = ArgumentRules::ObserverOption(parser.value(u"observer"_s));
    common.Settings.Observer = observer.Id;
    return observer;
}

void CommonArguments::ReadOutput(const QCommandLineParser &parser, bool sweep,
                                 CommonRequest &common)
{
    common.Whites = ArgumentRules::Whites(parser.value(u"white"_s), sweep);
    common.Format = ArgumentRules::Format(parser.value(u"format"_s));
    if (parser.isSet(u"lumens"_s)) {
        // The typed text is kept beside the number read from it.
        common.LumensArgument = parser.value(u"lumens"_s);
        common.Lumens = ArgumentRules::Lumens(common.LumensArgument);
    }
    ReadColumns(parser, common);
}

void CommonArguments::ReadColumns(const QCommandLineParser &parser, CommonRequest &common)
{
    if (parser.isSet(u"columns"_s)) {
        common.ColumnsArgument = parser.value(u"columns"_s);
        // split keeps empty parts, so "a,,b" or a trailing comma is refused; blanks around each
        // name are dropped.
        for (const QString &name : common.ColumnsArgument.split(u',')) {
            if (name.trimmed().isEmpty()) {
                throw UsageError(tr("--columns '%1': an empty name; accepted: column names "
                                    "parted by commas, as the CSV header has them")
                                     .arg(common.ColumnsArgument));
            }
            common.Columns.push_back(name.trimmed().toStdString());
        }
    }
}

CommonRequest CommonArguments::Read(const QCommandLineParser &parser, bool sweep)
{
    CommonRequest common;
    ReadSources(parser, common);
    ReadOutput(parser, sweep, common);
    return common;
}

void CommonArguments::CheckThreePrimaries(const QStringList &positional, const QString &usage)
{
    if (positional.size() < 3) {
        // The first missing primary is named: with one positional, kPrimaries[1] gives "GREEN
        // missing".
        throw UsageError(tr("%1 missing; accepted: %2 (see --help)")
                             .arg(QString::fromLatin1(kPrimaries[positional.size()].Name), usage));
    }
    if (positional.size() > 3) {
        // Only the fourth argument is named, however many extra there are.
        throw UsageError(
            tr("extra argument '%1'; accepted: %2 (see --help)").arg(positional[3], usage));
    }
}

} // namespace pelmora
