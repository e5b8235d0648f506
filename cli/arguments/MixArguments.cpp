/*
 * Declares the options that light catalogue lasers together and reads them into a MixRequest.
 * Asked tells whether --all or --use was given; RefuseWithoutCatalogue refuses these options when
 * there is no catalogue. With a catalogue, Read refuses positional arguments and options of other
 * modes, reads the common arguments without a sweep, then the names and the objective.
 */
#include "cli/arguments/MixArguments.h"

#include "cli/arguments/CommonArguments.h"
#include "cli/arguments/UsageError.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace pelmora {

// --objective defaults to "lumens", so its value is a keyword even when the option is absent.
MixArguments::MixArguments()
    : m_All(u"all"_s, tr("With --catalogue, light every laser of the file together.")),
      m_Use(u"use"_s,
            tr("With --catalogue, light the lasers named, as in the file's name column, "
               "together."),
            tr("NAMES")),
      m_Objective(u"objective"_s,
                  tr("What the lasers lit together make best: lumens (the most, the "
                     "default), electrical or optical (the fewest watts for --lumens L)."),
                  tr("OBJECTIVE"), u"lumens"_s)
{
}

bool MixArguments::Asked(const QCommandLineParser &parser) const
{
    // Only --all and --use make a mix; --objective alone does not.
    return parser.isSet(m_All) || parser.isSet(m_Use);
}

void MixArguments::RefuseWithoutCatalogue(const QCommandLineParser &parser) const
{
    // The first option set, in the order --all, --use, --objective, is the one reported.
    for (const QCommandLineOption *option : Options()) {
        if (parser.isSet(*option)) {
            throw UsageError(tr("--%1: only with --catalogue; accepted: --catalogue FILE --all "
                                "or --use NAMES")
                                 .arg(option->names().front()));
        }
    }
}

MixRequest MixArguments::Read(const QCommandLineParser &parser) const
{
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) {
        throw UsageError(tr("extra argument '%1'; accepted: no wavelengths with --catalogue "
                            "(see --help)")
                             .arg(positional.front()));
    }
    // The first list never goes with a catalogue; the second belongs to a ranking or to a single
    // calculation, so each gets its own message.
    for (const QString &name :
         {u"sweep"_s, u"drift"_s, u"step"_s, u"spectral"_s, u"plot"_s, u"size"_s}) {
        if (parser.isSet(name)) {
            throw UsageError(tr("--%1: not with --catalogue; accepted: --all or --use, "
                                "--objective, --white, --lumens, --observer, --shape, --format")
                                 .arg(name));
        }
    }
    for (const QString &name :
         {u"rank"_s, u"top"_s, u"verbose"_s, u"max-power"_s, u"efficiency"_s}) {
        if (parser.isSet(name)) {
            throw UsageError(tr("--%1: not with --all or --use; accepted: --all or --use, "
                                "--objective, --white, --lumens, --observer, --shape, --format")
                                 .arg(name));
        }
    }
    MixRequest request;
    // Read without a sweep, so --white "all" is refused here.
    request.Common = CommonArguments::Read(parser, false);
    request.CataloguePath = parser.value(u"catalogue"_s);
    const bool lumens = request.Common.Lumens.has_value();
    if (parser.isSet(m_Use)) {
        const QString text = parser.value(m_Use);
        const QString accepted = tr("NAME,NAME,... as in the catalogue's name column");
        // --all and --use together are refused rather than one winning.
        if (parser.isSet(m_All))
            throw UsageError(
                tr("--use: not with --all; accepted: --all or --use %1").arg(accepted));
        if (text.trimmed().isEmpty())
            throw UsageError(tr("--use '%1': no name; accepted: %2").arg(text, accepted));
        QSet<QString> seen;
        // Names are split on ',' and trimmed, keeping their order: "a, b" gives "a" and "b";
        // "a,,b" is refused for its empty name and "a,a" for the repeat.
        for (const QString &part : text.split(u',')) {
            const QString name = part.trimmed();
            if (name.isEmpty())
                throw UsageError(tr("--use '%1': an empty name; accepted: %2").arg(text, accepted));
            if (seen.contains(name)) {
                throw UsageError(
                    tr("--use '%1': '%2' named twice; accepted: each name once").arg(text, name));
            }
            seen.insert(name);
            request.Names << name;
        }
    }
    const QString objective = parser.value(m_Objective);
    // Matched trimmed and without regard to case: " Optical " picks FewestOpticalWatts.
    const QString keyword = objective.trimmed().toLower();
    if (keyword == u"lumens"_s) {
        request.Objective = MixObjective::MostLumens;
    } else if (keyword == u"electrical"_s || keyword == u"optical"_s) {
        request.Objective = keyword == u"electrical"_s ? MixObjective::FewestElectricalWatts
                                                       : MixObjective::FewestOpticalWatts;
        // The watt objectives minimise watts for a given flux, so without --lumens they have
        // nothing to reach.
        if (!lumens) {
            throw UsageError(tr("--objective '%1': needs --lumens; accepted: --lumens L with "
                                "--objective electrical or optical")
                                 .arg(objective));
        }
    } else {
        throw UsageError(tr("--objective '%1': unknown objective; accepted: lumens, electrical "
                            "or optical")
                             .arg(objective));
    }
    return request;
}

} // namespace pelmora
