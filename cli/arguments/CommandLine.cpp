/*
 * Declares pelmora-calc's options on Qt's parser and turns an argument list into one request. The
 * list first passes through Sorted, which checks each option name itself and puts options with
 * their values ahead of "--" and the positional values behind it, so that a negative wavelength
 * reaches the parser as a value. Parse then picks the command in a fixed order: help, version,
 * design, catalogue (mixing or ranking), sweep, and the single calculation otherwise. HelpText
 * lays out the same m_Options list, the primaries' accepted ranges and the preset whites, and
 * AsksForPlot reads the raw argv before any parser is made.
 */
#include "cli/arguments/CommandLine.h"

#include "cli/arguments/CalculationArguments.h"
#include "cli/arguments/DesignArguments.h"
#include "cli/arguments/UsageError.h"
#include "text/TerminalText.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// Where the descriptions of options and arguments begin.
constexpr int kDescriptionColumn = 22;

// Whether an argument is an option: a negative number (-600, -600-610, -.5) is a value.
bool LooksLikeOption(const QString &argument)
{
    // "-" alone is a value, as is any word not starting with '-'.
    if (argument.size() < 2 || argument.front() != u'-')
        return false;
    const QChar second = argument[1];
    // -h and -hv are options; -600, -.5 and, with a regional comma, -,5 are values.
    return !(second.isDigit() || second == u'.' || second == u',');
}

} // namespace

CommandLine::CommandLine()
    : m_Help({u"h"_s, u"help"_s}, tr("Show this help and exit.")),
      m_Version({u"v"_s, u"version"_s}, tr("Show the program's version and exit.")),
      m_White(u"white"_s,
              tr("The white point: a preset below (D65, the default) or a chromaticity %1 "
                 "inside the spectral locus; with --sweep also all, each of the eight presets "
                 "in turn.")
                  .arg(ArgumentRules::CoordinatePair()),
              tr("NAME|%1").arg(ArgumentRules::CoordinatePair().toUpper()), u"D65"_s),
      m_Lumens(u"lumens"_s,
               tr("Also the optical power in watts of each primary for L lumens of the white."),
               tr("L")),
      m_Format(u"format"_s,
               tr("text (aligned, for people; the default), csv (with a header line) or json."),
               tr("FORMAT"), u"text"_s),
      m_Sweep(u"sweep"_s, tr("Every combination of the ranges RED1-RED2 GREEN1-GREEN2 "
                             "BLUE1-BLUE2 (and of the white points with --white all), one "
                             "row each.")),
      m_Shape(u"shape"_s,
              tr("The line shape of every emitter with a width: gaussian (the default) or "
                 "lorentzian."),
              tr("SHAPE"), u"gaussian"_s),
      m_Observer(u"observer"_s,
                 tr("The standard observer whose colour-matching functions see the primaries: "
                    "1931-2 (the default), 1964-10, 2015-2 or 2015-10."),
                 tr("OBSERVER"), u"1931-2"_s),
      m_Spectral(u"spectral"_s, tr("The colour-matching functions for whole-nanometre lines "
                                   "too, instead of the window's table.")),
      m_Drift(u"drift"_s,
              tr("Also how the white moves when each primary drifts by +D and -D nm "
                 "(decimals allowed), alone and at the eight corners of the box."),
              tr("DR,DG,DB")),
      m_Step(u"step"_s,
             tr("With --sweep, the step between wavelengths in nm, decimals allowed, at least "
                "%1 (1, the default).")
                 .arg(ArgumentRules::kLeastStep),
             tr("NM"), u"1"_s),
      m_Plot(u"plot"_s,
             tr("Also draw the chromaticity diagram of the chosen observer (CIE 1931 xy for "
                "1931-2, the observer's own xy otherwise) with the primaries' triangle into FILE, "
                "SVG or PNG by its suffix."),
             tr("FILE")),
      m_Size(u"size"_s,
             tr("The size of the diagram in pixels, from %1 to %2 each way.")
                 .arg(ArgumentRules::kSmallestPlot)
                 .arg(ArgumentRules::kLargestPlot),
             tr("WxH"), u"1200x1000"_s),
      m_Catalogue(u"catalogue"_s,
                  tr("A catalogue of lasers, CSV (see the manual): rank every red, green and "
                     "blue of it, or light some together with --all or --use."),
                  tr("FILE")),
      m_Design(u"design"_s,
               tr("One calculation of a design document, JSON (see the manual), which holds "
                  "the primaries and the options of the design."),
               tr("FILE")),
      m_Columns(u"columns"_s,
                tr("Just these columns, in this order, in every format: names of the CSV "
                   "header, parted by commas (the manual lists them)."),
                tr("NAMES")),
      m_Options({&m_Help, &m_Version, &m_White, &m_Lumens, &m_Format, &m_Sweep, &m_Shape,
                 &m_Observer, &m_Spectral, &m_Drift, &m_Step, &m_Plot, &m_Size, &m_Catalogue,
                 &m_Design, &m_Columns}),
      m_PrimaryDescriptions({tr("Red emitters WAVELENGTH[/FWHM][:SHARE] or @FILE[:SHARE] (a "
                                "measured spectrum) joined by +, each wavelength from %1 to %2 "
                                "nm; whole nm with --sweep."),
                             tr("Green emitters, each wavelength from %1 to %2 nm."),
                             tr("Blue emitters, each wavelength from %1 to %2 nm.")})
{
    // The ranking and mixing options are appended after the command line's own, so the help and
    // the list of accepted names show them last.
    m_Options << m_RankOptions.Options() << m_Mix.Options();
    for (const QCommandLineOption *option : m_Options)
        m_Parser.addOption(*option);
    for (std::size_t i = 0; i < kPrimaries.size(); ++i) {
        const WavelengthRange &accepted = kPrimaries[i].Accepted;
        // Each description's %1 and %2 become that primary's accepted first and last wavelength.
        m_PrimaryDescriptions[i] = m_PrimaryDescriptions[i].arg(accepted.First).arg(accepted.Last);
    }
}

bool CommandLine::AsksForPlot(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        // Past "--" every argument is a value, so a later "--plot" is not an option.
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        // Both spellings are matched: "--plot out.svg" and "--plot=out.svg", whose first 7
        // characters are "--plot=".
        if (std::strcmp(argv[i], "--plot") == 0 || std::strncmp(argv[i], "--plot=", 7) == 0)
            return true;
    }
    return false;
}

const QCommandLineOption *CommandLine::OptionNamed(const QString &name) const
{
    for (const QCommandLineOption *option : m_Options) {
        // The first option that has this name wins; nullptr when none has it.
        if (option->names().contains(name))
            return option;
    }
    return nullptr;
}

QString CommandLine::OptionNames() const
{
    QStringList names;
    for (const QCommandLineOption *option : m_Options) {
        QStringList spelled;
        for (const QString &name : option->names())
            spelled << (name.size() == 1 ? u"-"_s : u"--"_s) + name;
        names << spelled.join(u'/');
    }
    return names.join(u", "_s);
}

QStringList CommandLine::Sorted(const QStringList &arguments) const
{
    // The program name stays first, as the parser expects; value(0) gives an empty string for an
    // empty list.
    QStringList options = {arguments.value(0)};
    QStringList values;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--"_s) {
            // Everything after "--" is a value, however it looks.
            values << arguments.mid(i + 1);
            break;
        }
        if (!LooksLikeOption(argument)) {
            values << argument;
            continue;
        }
        if (!argument.startsWith(u"--"_s)) {
            // Short options, one or several together: -h, -v, -hv.
            for (const QChar letter : argument.mid(1)) {
                if (!OptionNamed(QString(letter))) {
                    throw UsageError(tr("-%1: unknown option; accepted: %2 (see --help)")
                                         .arg(letter)
                                         .arg(OptionNames()));
                }
            }
            options << argument;
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        // The name stops before '=': "--white=D50" and "--white" both give "white".
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        const QCommandLineOption *option = OptionNamed(name);
        // A name of one letter is refused in its long spelling, so "--h" is unknown while "-h" is
        // not.
        if (!option || name.size() < 2) {
            throw UsageError(
                tr("--%1: unknown option; accepted: %2 (see --help)").arg(name, OptionNames()));
        }
        // An option takes a value exactly when it was built with a value name.
        const bool takesValue = !option->valueName().isEmpty();
        if (!takesValue && equals >= 0)
            throw UsageError(tr("--%1: takes no value; accepted: --%1 alone").arg(name));
        options << argument;
        // The value is the next argument whatever it looks like, so "--drift -1,0,0" hands -1,0,0
        // to the option.
        if (takesValue && equals < 0) {
            if (i + 1 == arguments.size()) {
                throw UsageError(tr("--%1: value missing; accepted: --%1 %2 (see --help)")
                                     .arg(name, option->valueName()));
            }
            options << arguments[++i];
        }
    }
    // For example, program 638 --white D50 520 450 becomes program --white D50 -- 638 520 450.
    return options << u"--"_s << values;
}

Request CommandLine::Parse(const QStringList &arguments)
{
    // The parser's own errors are raised as UsageError like the rules' refusals.
    if (!m_Parser.parse(Sorted(arguments)))
        throw UsageError(m_Parser.errorText());

    // Help and version are answered before any rule checks an argument; an unknown option still
    // fails first, in Sorted.
    if (m_Parser.isSet(m_Help))
        return HelpRequest{HelpText()};
    if (m_Parser.isSet(m_Version))
        return VersionRequest{};
    // --design comes before --catalogue and --sweep, so the design reader alone decides what else
    // it accepts.
    if (m_Parser.isSet(m_Design))
        return DesignArguments::Read(m_Parser, m_Parser.value(m_Design));
    if (m_Parser.isSet(m_Catalogue)) {
        // With a catalogue, --all or --use mixes; otherwise the catalogue is ranked and
        // --objective has no meaning.
        if (m_Mix.Asked(m_Parser))
            return m_Mix.Read(m_Parser);
        if (m_Parser.isSet(u"objective"_s)) {
            throw UsageError(tr("--objective: only with --all or --use; accepted: --catalogue "
                                "FILE --all or --use NAMES --objective lumens|electrical|optical"));
        }
        return m_RankOptions.ReadCatalogue(m_Parser, m_Parser.value(m_Catalogue),
                                           m_Parser.positionalArguments());
    }
    // From here on no catalogue was given, so every mixing option is refused.
    m_Mix.RefuseWithoutCatalogue(m_Parser);
    if (m_Parser.isSet(m_Sweep))
        return SweepArguments::Read(m_Parser, m_RankOptions);
    return CalculationArguments::Read(m_Parser, m_RankOptions);
}

QString CommandLine::HelpText() const
{
    using TerminalText::Hanging;
    const int width = kHelpWidth;
    const QString program = QCoreApplication::applicationName();
    const QString usage = tr("Usage: ");
    QString text = usage + tr("%1 [options] RED GREEN BLUE").arg(program) + u'\n';
    // The following usage lines are indented by the display width of the translated "Usage: ", so
    // they line up under the first.
    text += QString(TerminalText::DisplayWidth(usage), u' ') +
            tr("%1 --sweep [options] RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2").arg(program) + u'\n';
    text += QString(TerminalText::DisplayWidth(usage), u' ') +
            tr("%1 --catalogue FILE [options]").arg(program) + u'\n';
    text += QString(TerminalText::DisplayWidth(usage), u' ') +
            tr("%1 --catalogue FILE --all|--use NAMES [options]").arg(program) + u'\n';
    text += QString(TerminalText::DisplayWidth(usage), u' ') +
            tr("%1 --design FILE [--format ...] [--columns ...] [--plot FILE]").arg(program) +
            u"\n\n"_s;
    text += TerminalText::Wrap(tr("Chromaticity of laser primaries, the optical power ratios "
                                  "that mix a white point and the gamut coverage, with the "
                                  "numbers of the Pelmora window."),
                               width)
                .join(u'\n') +
            u"\n\n"_s;

    text += tr("Options:") + u'\n';
    for (const QCommandLineOption *option : m_Options) {
        QStringList names;
        for (const QString &name : option->names())
            names << (name.size() == 1 ? u"-"_s : u"--"_s) + name;
        QString label = u"  "_s + names.join(u", "_s);
        // An option that takes a value shows it after its names, as in "  --white, <NAME|X,Y>"
        // style labels.
        if (!option->valueName().isEmpty())
            label += u" <"_s + option->valueName() + u'>';
        text += Hanging(label, option->description(), kDescriptionColumn, width);
    }

    text += u'\n' + tr("Arguments:") + u'\n';
    for (std::size_t i = 0; i < kPrimaries.size(); ++i) {
        text += Hanging(u"  "_s + QString::fromLatin1(kPrimaries[i].Name), m_PrimaryDescriptions[i],
                        kDescriptionColumn, width);
    }

    text += u'\n' + tr("White points, x and y (the first five are the window's):") + u'\n';
    // Each preset shows its name, then x padded to 10 columns and y, both with six decimals and
    // the regional separator.
    for (const White &white : ArgumentRules::Presets()) {
        const QString x = ArgumentRules::Coordinate(white.Point.X);
        text += u"  "_s + white.Name.leftJustified(kDescriptionColumn - 2) + x.leftJustified(10) +
                ArgumentRules::Coordinate(white.Point.Y) + u'\n';
    }

    const QChar decimal = ArgumentRules::DecimalSeparator();
    // The paragraph on numbers follows the regional separator; with a comma its example reads
    // 0,3127;0,3290.
    const QString numbers =
        decimal == u'.'
            ? tr("Numbers take the full stop as decimal separator, without group separators; x "
                 "and y are parted by a comma or a semicolon: 0.3127,0.3290.")
            : tr("Numbers take the full stop or the regional decimal separator '%1', without "
                 "group separators; x and y are parted by a semicolon, or by a comma where "
                 "neither number has '%1': %2 or 0.3127,0.3290.")
                  .arg(QString(decimal), u"0"_s + decimal + u"3127;0"_s + decimal + u"3290"_s);
    text += u'\n' +
            TerminalText::Wrap(tr("Blanks around a value and the case of keywords (presets, "
                                  "all, text, csv, json, the x of a size) do not matter; a "
                                  "file name is taken as it is."),
                               width)
                .join(u'\n') +
            u"\n\n"_s + TerminalText::Wrap(numbers, width).join(u'\n') + u'\n';
    return text;
}

} // namespace pelmora
