#include "CommandLine.h"

#include "UsageError.h"

#include <cstring>

using namespace Qt::StringLiterals;

CommandLine::CommandLine()
    : m_help(m_parser.addHelpOption()), m_version(m_parser.addVersionOption()),
      m_white(u"white"_s,
              tr("The white point: D65 (the default), D93, D55, D73, D85, or a chromaticity "
                 "x,y with x > 0, y > 0 and x + y < 1; with --sweep also all, each preset in "
                 "turn."),
              tr("NAME|X,Y"), u"D65"_s),
      m_lumens(u"lumens"_s,
               tr("Also the optical power in watts of each primary for L lumens of the white."),
               tr("L")),
      m_format(u"format"_s,
               tr("text (aligned, for people; the default), csv (with a header line) or json."),
               tr("FORMAT"), u"text"_s),
      m_sweep(u"sweep"_s, tr("Every combination of the ranges RED1-RED2 GREEN1-GREEN2 "
                             "BLUE1-BLUE2 (and of the white points with --white all), one "
                             "row each.")),
      m_plot(u"plot"_s,
             tr("Also draw the CIE 1931 xy chromaticity diagram with the primaries' triangle "
                "into FILE, SVG or PNG by its suffix."),
             tr("FILE")),
      m_size(u"size"_s, tr("The size of the diagram in pixels, from 100 to 10000 each way."),
             tr("WxH"), u"1200x1000"_s)
{
    m_parser.setApplicationDescription(
        tr("Chromaticity of laser primaries, the optical power ratios that mix a white point "
           "and the gamut coverage, with the numbers of the Pelmora window."));
    for (const QCommandLineOption *option :
         {&m_white, &m_lumens, &m_format, &m_sweep, &m_plot, &m_size})
        m_parser.addOption(*option);
    m_parser.addPositionalArgument(u"RED"_s, tr("Red wavelength in whole nm, 581 to 829."));
    m_parser.addPositionalArgument(u"GREEN"_s, tr("Green wavelength in whole nm, 501 to 579."));
    m_parser.addPositionalArgument(u"BLUE"_s, tr("Blue wavelength in whole nm, 381 to 499."));
}

bool CommandLine::AsksForPlot(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--plot") == 0 || std::strncmp(argv[i], "--plot=", 7) == 0)
            return true;
    }
    return false;
}

CalcOptions CommandLine::Parse(const QStringList &arguments)
{
    if (!m_parser.parse(arguments))
        throw UsageError(m_parser.errorText());

    CalcOptions options;
    if (m_parser.isSet(m_help)) {
        options.Action = CalcOptions::Mode::Help;
        return options;
    }
    if (m_parser.isSet(m_version)) {
        options.Action = CalcOptions::Mode::Version;
        return options;
    }

    const bool sweep = m_parser.isSet(m_sweep);
    options.Action = sweep ? CalcOptions::Mode::Sweep : CalcOptions::Mode::Calculate;
    const QStringList positional = m_parser.positionalArguments();
    const QString usage = sweep ? tr("RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2") : tr("RED GREEN BLUE");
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
        if (sweep) {
            options.Ranges[i] = ArgumentRules::Range(text, kPrimaries[i]);
        } else {
            const std::int32_t wavelength = ArgumentRules::Wavelength(text, kPrimaries[i]);
            options.Ranges[i] = {wavelength, wavelength};
        }
    }

    options.Whites = ArgumentRules::Whites(m_parser.value(m_white), sweep);

    const QString format = m_parser.value(m_format);
    if (format == u"text"_s)
        options.Format = OutputFormat::Text;
    else if (format == u"csv"_s)
        options.Format = OutputFormat::Csv;
    else if (format == u"json"_s)
        options.Format = OutputFormat::Json;
    else
        throw UsageError(
            tr("--format '%1': unknown format; accepted: text, csv or json").arg(format));

    if (m_parser.isSet(m_lumens)) {
        if (sweep)
            throw UsageError(tr("--lumens: not with --sweep; accepted: one calculation"));
        options.Lumens = ArgumentRules::Lumens(m_parser.value(m_lumens));
    }

    if (m_parser.isSet(m_plot)) {
        if (sweep)
            throw UsageError(tr("--plot: not with --sweep; accepted: one calculation"));
        options.PlotPath = m_parser.value(m_plot);
        if (!options.PlotPath.endsWith(u".svg"_s, Qt::CaseInsensitive) &&
            !options.PlotPath.endsWith(u".png"_s, Qt::CaseInsensitive)) {
            throw UsageError(tr("--plot '%1': unknown picture format; accepted: a file name "
                                "ending in .svg or .png")
                                 .arg(options.PlotPath));
        }
    }
    if (m_parser.isSet(m_size)) {
        if (!m_parser.isSet(m_plot))
            throw UsageError(tr("--size: only with --plot; accepted: --plot FILE --size WxH"));
        options.PlotSize = ArgumentRules::PlotSize(m_parser.value(m_size));
    }
    return options;
}
