#pragma once

#include "cli/ArgumentRules.h"
#include "cli/OutputFormat.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace pelmora {

// What the command line asks for, every argument checked.
struct CalcOptions
{
    enum class Mode { Calculate, Sweep, Help, Version };
    Mode Action = Mode::Calculate;
    // For one calculation each range is one wavelength.
    std::array<WavelengthRange, 3> Ranges{};
    QList<White> Whites;
    std::optional<double> Lumens;
    OutputFormat Format = OutputFormat::Text;
    QString PlotPath;
    QSize PlotSize{1200, 1000};
};

// The options and arguments of pelmora-calc on Qt's parser. Parse() raises UsageError.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
    Q_DISABLE_COPY_MOVE(CommandLine)

public:
    CommandLine();

    CalcOptions Parse(const QStringList &arguments);
    QString HelpText() const { return m_Parser.helpText(); }

    // Whether arguments ask for a picture, read without the parser: the application
    // object, which must exist before parsing, differs when it does.
    static bool AsksForPlot(int argc, char **argv);

private:
    QCommandLineParser m_Parser;
    QCommandLineOption m_Help;
    QCommandLineOption m_Version;
    QCommandLineOption m_White;
    QCommandLineOption m_Lumens;
    QCommandLineOption m_Format;
    QCommandLineOption m_Sweep;
    QCommandLineOption m_Plot;
    QCommandLineOption m_Size;
};

} // namespace pelmora
