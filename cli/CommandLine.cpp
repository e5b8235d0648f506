/*
 * Defines pelmora-calc's options and three positional wavelengths on QCommandLineParser, and turns
 * a parsed command line into checked CalcOptions. Parse checks help and version first, then the
 * number of positionals, then each wavelength or range, the white point and the format. Last come
 * the options allowed only for one calculation, and Parse raises UsageError at the first problem.
 * AsksForPlot reads the raw argv, because the choice of application object must be made before the
 * parser is used.
 */
#include "cli/CommandLine.h"

#include "cli/UsageError.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace pelmora {

// value() returns the defaults given here, D65, text and 1200x1000, when an option is absent; the
// translated texts feed --help.
CommandLine::CommandLine()
    : m_Help(m_Parser.addHelpOption()), m_Version(m_Parser.addVersionOption()),
      m_White(u"white"_s,
              tr("The white point: D65 (the default), D93, D55, D73, D85, or a chromaticity "
                 "x,y with x > 0, y > 0 and x + y < 1; with --sweep also all, each preset in "
                 "turn."),
              tr("NAME|X,Y"), u"D65"_s),
      m_Lumens(u"lumens"_s,
               tr("Also the optical power in watts of each primary for L lumens of the white."),
               tr("L")),
      m_Format(u"format"_s,
               tr("text (aligned, for people; the default), csv (with a header line) or json."),
               tr("FORMAT"), u"text"_s),
      m_Sweep(u"sweep"_s, tr("Every combination of the ranges RED1-RED2 GREEN1-GREEN2 "
                             "BLUE1-BLUE2 (and of the white points with --white all), one "
                             "row each.")),
      m_Plot(u"plot"_s,
             tr("Also draw the CIE 1931 xy chromaticity diagram with the primaries' triangle "
                "into FILE, SVG or PNG by its suffix."),
             tr("FILE")),
      m_Size(u"size"_s, tr("The size of the diagram in pixels, from 100 to 10000 each way."),
             tr("WxH"), u"1200x1000"_s)
{
    m_Parser.setApplicationDescription(
        tr("Chromaticity of laser primaries, the optical power ratios that mix a white point "
           "and the gamut coverage, with the numbers of the Pelmora window."));
    for (const QCommandLineOption *option :
         {&m_White, &m_Lumens, &m_Format, &m_Sweep, &m_Plot, &m_Size})
        m_Parser.addOption(*option);
    const std::array<QString, 3> descriptions = {tr("Red wavelength in whole nm, %1 to %2."),
                                                 tr("Green wavelength in whole nm, %1 to %2."),
                                                 tr("Blue wavelength in whole nm, %1 to %2.")};
    // Each primary's help line is filled with its accepted First and Last wavelengths, so the help
    // matches the range that ArgumentRules checks.
    for (std::size_t i = 0; i < kPrimaries.size(); ++i) {
        const WavelengthRange &accepted = kPrimaries[i].Accepted;
        m_Parser.addPositionalArgument(QString::fromLatin1(kPrimaries[i].Name),
                                       descriptions[i].arg(accepted.First).arg(accepted.Last));
    }
}

bool CommandLine::AsksForPlot(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        // Everything after '--' is positional, so a later '--plot' there is a file name, not the
        // option.
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        // Both '--plot FILE' and '--plot=FILE' count; 7 is the length of '--plot='.
        if (std::strcmp(argv[i], "--plot") == 0 || std::strncmp(argv[i], "--plot=", 7) == 0)
            return true;
    }
    return false;
}

CalcOptions CommandLine::Parse(const QStringList &arguments)
{
    if (!m_Parser.parse(arguments))
        throw UsageError(m_Parser.errorText());

    CalcOptions options;
    // Help and version are honoured before any argument is checked, so '--help' works without
    // wavelengths.
    if (m_Parser.isSet(m_Help)) {
        options.Action = CalcOptions::Mode::Help;
        return options;
    }
    if (m_Parser.isSet(m_Version)) {
        options.Action = CalcOptions::Mode::Version;
        return options;
    }

    const bool sweep = m_Parser.isSet(m_Sweep);
    options.Action = sweep ? CalcOptions::Mode::Sweep : CalcOptions::Mode::Calculate;
    const QStringList positional = m_Parser.positionalArguments();
    const QString usage = sweep ? tr("RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2") : tr("RED GREEN BLUE");
    // The number of positionals given indexes the first missing primary: with two given, the
    // message names BLUE.
    if (positional.size() < 3) {
        throw UsageError(tr("%1 missing; accepted: %2 (see --help)")
                             .arg(QString::fromLatin1(kPrimaries[positional.size()].Name), usage));
    }
    if (positional.size() > 3) {
        throw UsageError(
            tr("extra argument '%1'; accepted: %2 (see --help)").arg(positional[3], usage));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const QString &text = positional[static_cast<qsizetype>(i)];
        // A sweep takes ranges; one calculation stores its wavelength as a range from itself to
        // itself, so later code reads Ranges the same way in both modes.
        if (sweep) {
            options.Ranges[i] = ArgumentRules::Range(text, kPrimaries[i]);
        } else {
            const std::int32_t wavelength = ArgumentRules::Wavelength(text, kPrimaries[i]);
            options.Ranges[i] = {wavelength, wavelength};
        }
    }

    // The sweep flag is passed as allowAll, so 'all' is accepted only with --sweep.
    options.Whites = ArgumentRules::Whites(m_Parser.value(m_White), sweep);

    const QString format = m_Parser.value(m_Format);
    // Matching is case-sensitive: 'CSV' is refused as an unknown format.
    if (format == u"text"_s)
        options.Format = OutputFormat::Text;
    else if (format == u"csv"_s)
        options.Format = OutputFormat::Csv;
    else if (format == u"json"_s)
        options.Format = OutputFormat::Json;
    else
        throw UsageError(
            tr("--format '%1': unknown format; accepted: text, csv or json").arg(format));

    if (m_Parser.isSet(m_Lumens)) {
        if (sweep)
            throw UsageError(tr("--lumens: not with --sweep; accepted: one calculation"));
        options.Lumens = ArgumentRules::Lumens(m_Parser.value(m_Lumens));
    }

    if (m_Parser.isSet(m_Plot)) {
        if (sweep)
            throw UsageError(tr("--plot: not with --sweep; accepted: one calculation"));
        options.PlotPath = m_Parser.value(m_Plot);
        // The suffix check ignores case, so 'plot.PNG' passes; per the help text, the suffix
        // chooses SVG or PNG.
        if (!options.PlotPath.endsWith(u".svg"_s, Qt::CaseInsensitive) &&
            !options.PlotPath.endsWith(u".png"_s, Qt::CaseInsensitive)) {
            throw UsageError(tr("--plot '%1': unknown picture format; accepted: a file name "
                                "ending in .svg or .png")
                                 .arg(options.PlotPath));
        }
    }
    if (m_Parser.isSet(m_Size)) {
        // Without --size, PlotSize keeps its 1200x1000 default from CalcOptions; with it, --plot
        // must also be given.
        if (!m_Parser.isSet(m_Plot))
            throw UsageError(tr("--size: only with --plot; accepted: --plot FILE --size WxH"));
        options.PlotSize = ArgumentRules::PlotSize(m_Parser.value(m_Size));
    }
    return options;
}

} // namespace pelmora
