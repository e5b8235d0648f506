/*
 * Declares the ranking and laser-limit options and reads their values. ReadCatalogue builds the
 * RankRequest for --catalogue after refusing positional arguments and options meant for a single
 * calculation or a sweep. RefuseRanking refuses the ranking options anywhere else, and ReadLimits
 * gives a calculation's per-primary max powers and efficiencies, only with --lumens and no sweep.
 * Each faulty value raises UsageError through ArgumentRules::Refuse.
 */
#include "cli/arguments/RankArguments.h"

#include "cli/arguments/ArgumentRules.h"
#include "cli/arguments/CommonArguments.h"
#include "cli/arguments/UsageError.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// Three numbers above 0 parted by ',' (or ';'), each as ArgumentRules reads one; with
// `fraction` at most 1 too.
std::array<double, 3> Triple(const QString &argument, const QString &text, const QString &accepted,
                             bool fraction)
{
    // NumberTriple parses the three numbers and passes each to the lambda, which refuses 0,
    // negatives and NaN by the negated test and, with fraction, values above 1: "0.3,0.4,1.2" as
    // efficiencies is refused as above 1.
    return ArgumentRules::NumberTriple(
        argument, text, accepted, RankOptions::tr("not three numbers"), [&](double value) {
            if (!(value > 0.0))
                ArgumentRules::Refuse(argument, text, RankOptions::tr("not above 0"), accepted);
            if (fraction && value > 1.0)
                ArgumentRules::Refuse(argument, text, RankOptions::tr("above 1"), accepted);
        });
}

} // namespace

RankOptions::RankOptions()
    : m_Rank(u"rank"_s,
             tr("With --catalogue, what ranks the combinations: bt2020 (the default), dcip3, "
                "bt709, locus, efficacy, metamerism, lumens or electrical."),
             tr("KEY"), u"bt2020"_s),
      m_Top(u"top"_s, tr("With --catalogue, how many combinations to print (10, the default)."),
            tr("N"), u"10"_s),
      m_Verbose(u"verbose"_s,
                tr("With --catalogue, say how many combinations the ranking evaluates, on "
                   "standard error before it starts, wherever that goes (on a terminal it always "
                   "does).")),
      m_MaxPower(u"max-power"_s,
                 tr("With --lumens, one calculation only (not --sweep nor --catalogue): each "
                    "primary's maximum optical power in watts, whether it suffices and the "
                    "most lumens."),
                 tr("R,G,B")),
      m_Efficiency(u"efficiency"_s,
                   tr("With --lumens, one calculation only (not --sweep nor --catalogue): each "
                      "primary's wall-plug efficiency (above 0, at most 1), electrical watts "
                      "and heat."),
                   tr("R,G,B"))
{
}

QList<const QCommandLineOption *> RankOptions::Options() const
{
    return {&m_Rank, &m_Top, &m_Verbose, &m_MaxPower, &m_Efficiency};
}

pelmora::RankKey RankOptions::Key(const QString &text)
{
    // The key is trimmed and lowercased; a name's index in kRankKeyNames is taken as its RankKey,
    // so the names must keep the enumeration's order.
    const QString key = text.trimmed().toLower();
    for (std::size_t k = 0; k < kRankKeyNames.size(); ++k) {
        if (key == QLatin1StringView(kRankKeyNames[k]))
            return static_cast<pelmora::RankKey>(k);
    }
    QStringList names;
    for (const char *name : kRankKeyNames)
        names << QString::fromLatin1(name);
    // Refuse raises UsageError, so this path ends without returning a key; the accepted list
    // spells every name.
    ArgumentRules::Refuse(u"--rank"_s, text, tr("unknown key"), names.join(u", "_s));
}

std::size_t RankOptions::Top(const QString &text)
{
    const QString accepted = tr("a whole number from 1 to %1").arg(kMostTop);
    bool ok = false;
    // Trimmed first, so " 5 " gives 5; "2.5" is not a whole number, while "0" and "-3" parse and
    // fail the range test below.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        ArgumentRules::Refuse(u"--top"_s, text, tr("not a whole number"), accepted);
    if (value < 1 || value > static_cast<qlonglong>(kMostTop))
        ArgumentRules::Refuse(u"--top"_s, text, tr("out of range"), accepted);
    return static_cast<std::size_t>(value);
}

std::array<double, 3> RankOptions::MaxPowers(const QString &text)
{
    return Triple(u"--max-power"_s, text,
                  tr("R,G,B: each primary's maximum in optical watts, above 0"), false);
}

std::array<double, 3> RankOptions::Efficiencies(const QString &text)
{
    return Triple(u"--efficiency"_s, text,
                  tr("R,G,B: each primary's optical over electrical watts, above 0 and at most 1"),
                  true);
}

RankRequest RankOptions::ReadCatalogue(const QCommandLineParser &parser, const QString &path,
                                       const QStringList &positional) const
{
    // An empty catalogue path is refused before anything else is checked.
    if (path.isEmpty())
        ArgumentRules::Refuse(u"--catalogue"_s, path, tr("no file name"),
                              tr("the path of a catalogue file"));
    if (!positional.isEmpty()) {
        throw UsageError(tr("extra argument '%1'; accepted: --catalogue FILE without RED GREEN "
                            "BLUE (see --help)")
                             .arg(positional.front()));
    }
    // --max-power and --efficiency are refused here too: limits belong to one calculation, not to
    // a ranking.
    for (const QString &name : {u"sweep"_s, u"drift"_s, u"step"_s, u"plot"_s, u"size"_s,
                                u"spectral"_s, u"max-power"_s, u"efficiency"_s}) {
        if (parser.isSet(name)) {
            throw UsageError(tr("--%1: not with --catalogue; accepted: --catalogue FILE "
                                "[--rank KEY] [--top N] [--white ...] [--lumens L] [--observer "
                                "...] [--shape ...] [--format ...]")
                                 .arg(name));
        }
    }
    RankRequest rank;
    rank.CataloguePath = path;
    // The common arguments are read before the key so that a metamerism ranking can test the white
    // and an electrical one the flux.
    rank.Common = CommonArguments::Read(parser, false);
    const QString keyText = parser.value(m_Rank);
    rank.Key = Key(keyText);
    rank.Top = Top(parser.value(m_Top));
    rank.Verbose = parser.isSet(m_Verbose);
    // Without a sweep there is one white; a metamerism ranking needs a daylight one, and the
    // accepted text lists each daylight preset.
    if (rank.Key == pelmora::RankKey::Metamerism && !rank.Common.Whites.front().Daylight) {
        QStringList daylight;
        for (const White &white : ArgumentRules::Presets()) {
            if (white.Daylight)
                daylight << white.Name;
        }
        ArgumentRules::Refuse(u"--rank"_s, keyText, tr("needs a daylight white"),
                              tr("--white %1").arg(daylight.join(u", "_s)));
    }
    // An electrical ranking compares watts for a flux, so it needs --lumens.
    if (rank.Key == pelmora::RankKey::Electrical && !rank.Common.Lumens)
        ArgumentRules::Refuse(u"--rank"_s, keyText, tr("needs --lumens"),
                              tr("--rank electrical --lumens L"));
    return rank;
}

void RankOptions::RefuseRanking(const QCommandLineParser &parser) const
{
    // Only --rank, --top and --verbose are ranking-only; the usage shows a value name when the
    // option takes one, as "--top N", and just "--verbose" otherwise.
    for (const QCommandLineOption *option : {&m_Rank, &m_Top, &m_Verbose}) {
        if (parser.isSet(*option)) {
            const QString usage =
                option->valueName().isEmpty()
                    ? u"--%1"_s.arg(option->names().front())
                    : u"--%1 %2"_s.arg(option->names().front(), option->valueName());
            throw UsageError(tr("--%1: only with --catalogue; accepted: --catalogue FILE %2")
                                 .arg(option->names().front(), usage));
        }
    }
}

std::optional<std::array<pelmora::LaserLimits, 3>>
RankOptions::ReadLimits(const QCommandLineParser &parser, bool sweep, bool lumens) const
{
    // A sweep is tested before the flux, so "--sweep --max-power" without --lumens is reported for
    // the sweep.
    for (const QCommandLineOption *option : {&m_MaxPower, &m_Efficiency}) {
        if (!parser.isSet(*option))
            continue;
        const QString name = option->names().front();
        if (sweep)
            throw UsageError(tr("--%1: not with --sweep; accepted: one calculation").arg(name));
        if (!lumens) {
            throw UsageError(
                tr("--%1: only with --lumens; accepted: --lumens L --%1 R,G,B").arg(name));
        }
    }
    // Neither option given: no limits at all.
    if (!parser.isSet(m_MaxPower) && !parser.isSet(m_Efficiency))
        return std::nullopt;
    // Value-initialised, so with only --max-power each efficiency stays empty, and the reverse.
    std::array<pelmora::LaserLimits, 3> limits{};
    if (parser.isSet(m_MaxPower)) {
        const std::array<double, 3> powers = MaxPowers(parser.value(m_MaxPower));
        for (std::size_t i = 0; i < 3; ++i)
            limits[i].MaxPower = powers[i];
    }
    if (parser.isSet(m_Efficiency)) {
        const std::array<double, 3> efficiencies = Efficiencies(parser.value(m_Efficiency));
        for (std::size_t i = 0; i < 3; ++i)
            limits[i].WallPlugEfficiency = efficiencies[i];
    }
    return limits;
}

} // namespace pelmora
