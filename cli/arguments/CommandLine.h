#pragma once

#include "cli/arguments/MixArguments.h"
#include "cli/arguments/RankArguments.h"
#include "cli/arguments/Requests.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace pelmora {

// The options and arguments of pelmora-calc on Qt's parser. Parse() tells which command the
// line asks for and has that command's arguments read into its request; it raises
// UsageError. Only pelmora-calc's own options exist: Qt reads none of its own from this
// command line.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
    Q_DISABLE_COPY_MOVE(CommandLine)

public:
    // The help is laid out for a terminal this many columns wide.
    static constexpr int kHelpWidth = 80;

    CommandLine();

    Request Parse(const QStringList &arguments);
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
    QCommandLineOption m_Design;
    QCommandLineOption m_Columns;
    RankOptions m_RankOptions;
    MixArguments m_Mix;
    QList<const QCommandLineOption *> m_Options;
    std::array<QString, 3> m_PrimaryDescriptions;
};

} // namespace pelmora
