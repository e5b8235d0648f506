#pragma once

#include "cli/arguments/Requests.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>

namespace pelmora {

// One calculation of a design document, --design FILE: its request read from the file, with
// the options of the output (--format, --columns, --plot, --size) read on the command line's
// parser and every option that the document holds refused by name. Raises UsageError, the
// document's refusals as "FILE: /json/pointer: reason".
class DesignArguments
{
    Q_DECLARE_TR_FUNCTIONS(DesignArguments)

public:
    static CalculationRequest Read(const QCommandLineParser &parser, const QString &path);

    // A design document is a few kilobytes; a larger file is no design.
    static constexpr qint64 kLargestDocument = 16 * 1024 * 1024;
};

} // namespace pelmora
