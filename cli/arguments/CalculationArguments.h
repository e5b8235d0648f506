#pragma once

#include "cli/arguments/Requests.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>

namespace pelmora {

class RankOptions;

// One calculation, RED GREEN BLUE: its request read on the command line's parser, every
// option checked against it. Raises UsageError.
class CalculationArguments
{
    Q_DECLARE_TR_FUNCTIONS(CalculationArguments)

public:
    // rank: the options of the lasers' limits, which a calculation reads with --lumens.
    static CalculationRequest Read(const QCommandLineParser &parser, const RankOptions &rank);
    // --plot and --size into the request.
    static void ReadPlot(const QCommandLineParser &parser, CalculationRequest &request);
};

// A sweep, --sweep RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2: its request read on the command
// line's parser, every option checked against it. Raises UsageError.
class SweepArguments
{
    Q_DECLARE_TR_FUNCTIONS(SweepArguments)

public:
    // rank: the options of the ranking and of the limits, which a sweep refuses.
    static SweepRequest Read(const QCommandLineParser &parser, const RankOptions &rank);
};

} // namespace pelmora
