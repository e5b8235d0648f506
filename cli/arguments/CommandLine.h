#pragma once

#include "calc/SourceCalculation.h"
#include "cli/arguments/ArgumentRules.h"
#include "cli/arguments/RankArguments.h"
#include "cli/commands/MixCommand.h"
#include "cli/output/OutputFormat.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace pelmora {

// What the command line asks for, every argument checked.
struct CalcOptions
{
    enum class Mode { Calculate, Sweep, Help, Version, Rank, Mix };
    Mode Action = Mode::Calculate;
    // For one calculation each range is one wavelength.
    std::array<WavelengthRange, 3> Ranges{};
    // For one calculation: each primary's emitters, and the arguments that named them.
    std::array<pelmora::Primary, 3> Sources{};
    pelmora::SourceSettings Settings;
    // --drift: each primary moved by +D and -D, nm.
    std::optional<std::array<double, 3>> Drift;
    // A sweep: each range's width, and the step between its wavelengths.
    std::array<double, 3> SweptWidths{};
    double Step = 1.0;

    // A sweep of whole-nanometre lines under the window's table.
    bool TableSweep() const
    {
        return Step == 1.0 && SweptWidths == std::array<double, 3>{} &&
               Settings.Observer == pelmora::ObserverId::Cie1931TwoDegree &&
               !Settings.ForceSpectral;
    }
    // A sweep's wavelengths of a primary: First, First + Step... up to Last.
    std::vector<double> SweptWavelengths(std::size_t primary) const;
    QList<White> Whites;
    std::optional<double> Lumens;
    // --lumens as given, for a message about it.
    QString LumensArgument;
    OutputFormat Format = OutputFormat::Text;
    QString PlotPath;
    QSize PlotSize{1200, 1000};
    // --catalogue and its ranking; --max-power and --efficiency for one calculation.
    RankArguments Rank;
    // --catalogue with --all or --use: lasers lit together.
    std::optional<MixRequest> Mix;
};

// The options and arguments of pelmora-calc on Qt's parser. Parse() raises UsageError.
// Only pelmora-calc's own options exist: Qt reads none of its own from this command line.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
    Q_DISABLE_COPY_MOVE(CommandLine)

public:
    // The help is laid out for a terminal this many columns wide.
    static constexpr int kHelpWidth = 80;

    CommandLine();

    CalcOptions Parse(const QStringList &arguments);
    QString HelpText() const;

    // Whether arguments ask for a picture, read without the parser: the application
    // object, which must exist before parsing, differs when it does.
    static bool AsksForPlot(int argc, char **argv);

private:
    // The arguments in the parser's order: options and their values first, then "--" and
    // the wavelengths, so that a negative wavelength is read as one and not as options.
    QStringList Sorted(const QStringList &arguments) const;
    const QCommandLineOption *OptionNamed(const QString &name) const;
    QString OptionNames() const;
    // The options of lasers of a catalogue lit together, on top of options' defaults.
    CalcOptions ParseMix(CalcOptions options) const;

    QCommandLineParser m_Parser;
    QCommandLineOption m_Help;
    QCommandLineOption m_Version;
    QCommandLineOption m_White;
    QCommandLineOption m_Lumens;
    QCommandLineOption m_Format;
    QCommandLineOption m_Sweep;
    QCommandLineOption m_Shape;
    QCommandLineOption m_Observer;
    QCommandLineOption m_Spectral;
    QCommandLineOption m_Drift;
    QCommandLineOption m_Step;
    QCommandLineOption m_Plot;
    QCommandLineOption m_Size;
    QCommandLineOption m_Catalogue;
    RankOptions m_RankOptions;
    MixArguments m_Mix;
    QList<const QCommandLineOption *> m_Options;
    std::array<QString, 3> m_PrimaryDescriptions;
};

} // namespace pelmora
