#pragma once

#include "cli/arguments/Requests.h"
#include "cli/commands/ExitStatus.h"
#include "cli/terminal/ProgressBar.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <chrono>

namespace pelmora {

class OutputStream;
class PlotLoader;

// How the program runs, beyond what its command line asks for.
struct RunSettings
{
    // How long a sweep or a ranking runs before its progress bar shows.
    std::chrono::milliseconds ProgressDelay = ProgressBar::kDelay;
};

// Runs what the command line asks for and says how it ended: 0 success, 1 a calculation
// error or output that could not be written, 2 a usage error. Each error is one line on
// standard error, "pelmora-calc: " and the message.
class CalcCommand
{
    Q_DECLARE_TR_FUNCTIONS(CalcCommand)

public:
    static ExitStatus Run(const QStringList &arguments, OutputStream &out, PlotLoader *plot,
                          const RunSettings &settings = {});

private:
    static ExitStatus Help(const HelpRequest &request, OutputStream &out);
    static ExitStatus Version(OutputStream &out);
    static ExitStatus Calculate(const CalculationRequest &request, OutputStream &out,
                                PlotLoader *plot);
    static ExitStatus Sweep(const SweepRequest &request, OutputStream &out,
                            std::chrono::milliseconds progressDelay);
    // A sweep through the colour-matching functions: widths, a step, another observer.
    static ExitStatus FunctionsSweep(const SweepRequest &request, OutputStream &out,
                                     std::chrono::milliseconds progressDelay);
    static QString DecimalSeparatorForText();
};

} // namespace pelmora
