/*
 * Reads one calculation or one sweep from the parsed command line into its request. The three
 * positional primaries come first, then shape and observer through CommonArguments, then the
 * checks that tie the emitters and the drift to that observer, then the output options, and last
 * the plot and ranking options. The observer has to be read before any check that needs it, which
 * fixes this order in both readers. Each problem is raised as UsageError, so the first failing
 * argument ends the reading.
 */
#include "cli/arguments/CalculationArguments.h"

#include "cli/arguments/CommonArguments.h"
#include "cli/arguments/RankArguments.h"
#include "cli/arguments/UsageError.h"

#include <cstdint>

using namespace Qt::StringLiterals;

namespace pelmora {

CalculationRequest CalculationArguments::Read(const QCommandLineParser &parser,
                                              const RankOptions &rank)
{
    CalculationRequest request;
    const QStringList positional = parser.positionalArguments();
    CommonArguments::CheckThreePrimaries(positional, tr("RED GREEN BLUE"));
    for (std::size_t i = 0; i < 3; ++i) {
        request.Sources[i] =
            ArgumentRules::Sources(positional[static_cast<qsizetype>(i)], kPrimaries[i]);
        // The range holds only the first emitter's wavelength, cut to whole nanometres by the
        // cast: emitters 638.7+655 give the range 638-638.
        const double first = request.Sources[i].front().Wavelength;
        request.Ranges[i] = {static_cast<std::int32_t>(first), static_cast<std::int32_t>(first)};
    }
    // isSet is true only when --step was typed; its default of 1 does not count, so a plain
    // calculation is refused only for an explicit step.
    if (parser.isSet(u"step"_s))
        throw UsageError(tr("--step: only with --sweep; accepted: --sweep ... --step NM"));

    CommonRequest &common = request.Common;
    // ReadSources also stores the shape; the observer it returns is needed by every check below,
    // so it is read before them.
    const pelmora::Observer &observer = CommonArguments::ReadSources(parser, common);
    common.Settings.ForceSpectral = parser.isSet(u"spectral"_s);
    for (std::size_t i = 0; i < 3; ++i) {
        // The positional text goes along so that a refusal names the argument the user wrote, not
        // the parsed emitters.
        ArgumentRules::CheckObserverHolds(positional[static_cast<qsizetype>(i)], kPrimaries[i],
                                          request.Sources[i], observer);
    }
    if (parser.isSet(u"drift"_s)) {
        const QString text = parser.value(u"drift"_s);
        request.Drift = ArgumentRules::Drift(text);
        // The drift is checked against all three primaries' emitters at once, after the observer
        // is known.
        ArgumentRules::CheckDriftHolds(text, *request.Drift, request.Sources, observer);
    }
    // false: a single calculation, so the whites are read without the sweep's "all".
    CommonArguments::ReadOutput(parser, false, common);

    ReadPlot(parser, request);
    rank.RefuseRanking(parser);
    // Whether --lumens was given is passed on, since the limits are read together with the flux.
    request.Limits = rank.ReadLimits(parser, false, common.Lumens.has_value());
    return request;
}

void CalculationArguments::ReadPlot(const QCommandLineParser &parser, CalculationRequest &request)
{
    if (parser.isSet(u"plot"_s)) {
        request.PlotPath = parser.value(u"plot"_s);
        // The suffix is compared without case: plot.PNG and plot.Svg are accepted.
        if (!request.PlotPath.endsWith(u".svg"_s, Qt::CaseInsensitive) &&
            !request.PlotPath.endsWith(u".png"_s, Qt::CaseInsensitive)) {
            throw UsageError(tr("--plot '%1': unknown picture format; accepted: a file name "
                                "ending in .svg or .png")
                                 .arg(request.PlotPath));
        }
    }
    if (parser.isSet(u"size"_s)) {
        // --size has a default, but isSet is true only when it was typed, so only an explicit size
        // without --plot is refused.
        if (!parser.isSet(u"plot"_s))
            throw UsageError(tr("--size: only with --plot; accepted: --plot FILE --size WxH"));
        request.PlotSize = ArgumentRules::PlotSize(parser.value(u"size"_s));
    }
}

SweepRequest SweepArguments::Read(const QCommandLineParser &parser, const RankOptions &rank)
{
    SweepRequest request;
    const QStringList positional = parser.positionalArguments();
    CommonArguments::CheckThreePrimaries(positional, tr("RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2"));
    for (std::size_t i = 0; i < 3; ++i) {
        // Each positional gives a whole-nanometre range and the width every emitter of it gets.
        const auto [range, fwhm] =
            ArgumentRules::SweptRange(positional[static_cast<qsizetype>(i)], kPrimaries[i]);
        request.Ranges[i] = range;
        request.SweptWidths[i] = fwhm;
    }
    if (parser.isSet(u"step"_s))
        request.Step = ArgumentRules::Step(parser.value(u"step"_s));

    CommonRequest &common = request.Common;
    const pelmora::Observer &observer = CommonArguments::ReadSources(parser, common);
    common.Settings.ForceSpectral = parser.isSet(u"spectral"_s);
    for (std::size_t i = 0; i < 3; ++i) {
        // Each end of the range is checked as one line of that width with share 1.0; the
        // wavelengths swept lie between the two ends.
        for (const std::int32_t end : {request.Ranges[i].First, request.Ranges[i].Last}) {
            const pelmora::Primary line = {{static_cast<double>(end), request.SweptWidths[i], 1.0}};
            ArgumentRules::CheckObserverHolds(positional[static_cast<qsizetype>(i)], kPrimaries[i],
                                              line, observer);
        }
    }
    // Every row's drift checked before any row is written: the ends of each range are the
    // farthest any emitter goes.
    if (parser.isSet(u"drift"_s)) {
        const QString text = parser.value(u"drift"_s);
        request.Drift = ArgumentRules::Drift(text);
        for (std::size_t i = 0; i < 3; ++i) {
            // The swept wavelengths come from the request, whose ranges and step are already set;
            // only the first and the last reach the check.
            const std::vector<double> swept = request.SweptWavelengths(i);
            ArgumentRules::CheckSweptDriftHolds(text, (*request.Drift)[i], i, swept.front(),
                                                swept.back(), observer);
        }
    }
    CommonArguments::ReadOutput(parser, true, common);

    if (parser.isSet(u"plot"_s))
        throw UsageError(tr("--plot: not with --sweep; accepted: one calculation"));
    if (parser.isSet(u"size"_s))
        throw UsageError(tr("--size: only with --plot; accepted: --plot FILE --size WxH"));
    rank.RefuseRanking(parser);
    // The limits are not kept for a sweep; the call is made for the refusals it raises.
    rank.ReadLimits(parser, true, common.Lumens.has_value());
    return request;
}

} // namespace pelmora
