#pragma once

#include "cli/arguments/CommandLine.h"

#include <QCoreApplication>
#include <QString>

namespace pelmora {

class OutputStream;
class PlotLoader;

// Runs what the command line asks for and says how it ended: 0 success, 1 a calculation
// error or output that could not be written, 2 a usage error. Each error is one line on
// standard error, "pelmora-calc: " and the message.
class CalcCommand
{
    Q_DECLARE_TR_FUNCTIONS(CalcCommand)

public:
    enum ExitStatus { Success = 0, CalculationFailed = 1, UsageFailed = 2 };

    static int Run(const QStringList &arguments, OutputStream &out, PlotLoader *plot);
    static void ReportError(const QString &message);

private:
    static int Calculate(const CalcOptions &options, OutputStream &out, PlotLoader *plot);
    static int Sweep(const CalcOptions &options, OutputStream &out);
    // A sweep through the colour-matching functions: widths, a step, another observer.
    static int FunctionsSweep(const CalcOptions &options, OutputStream &out);
    static int Finish(OutputStream &out);
    static QString DecimalSeparatorForText();
};

} // namespace pelmora
