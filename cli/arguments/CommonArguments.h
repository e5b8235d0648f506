#pragma once

#include "cli/arguments/ArgumentRules.h"
#include "cli/arguments/Requests.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace pelmora {

// The arguments that the calculation, the sweep, the ranking and the lasers lit together
// share, read in one place on the command line's parser; each reading raises UsageError as
// ArgumentRules does. The parts are read in the order the messages of a line with several
// faults follow: the emitters' shape and observer, then the output's whites, format and flux.
class CommonArguments
{
    Q_DECLARE_TR_FUNCTIONS(CommonArguments)

public:
    // --shape and --observer into common.Settings; returns the observer.
    static const pelmora::Observer &ReadSources(const QCommandLineParser &parser,
                                                CommonRequest &common);
    // --white (with a sweep also "all"), --format, --lumens and --columns (its names; the
    // command, which knows its columns, refuses one it does not have).
    static void ReadOutput(const QCommandLineParser &parser, bool sweep, CommonRequest &common);
    // --columns alone, as ReadOutput reads it.
    static void ReadColumns(const QCommandLineParser &parser, CommonRequest &common);
    // Both, one after the other.
    static CommonRequest Read(const QCommandLineParser &parser, bool sweep);

    // The three primaries' arguments, no more and no fewer; usage: how they are spelled.
    static void CheckThreePrimaries(const QStringList &positional, const QString &usage);
};

} // namespace pelmora
