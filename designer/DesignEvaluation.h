#pragma once

#include "calc/Evaluation.h"
#include "cli/output/OutputFormat.h"
#include "designer/DesignSession.h"
#include "document/DesignDocument.h"

#include <QString>

#include <optional>
#include <string>

namespace pelmora {

// One design's calculation as pelmora-calc makes it: its request from the document, then
// the report in a format.
struct DesignOutcome
{
    // The document's refusal; the rest is empty with one.
    std::optional<SessionRefusal> Refused;
    // What pelmora-calc writes to standard output, the one line it writes to standard error
    // (without the program's name) and whether it succeeded.
    std::string Output;
    QString Error;
    bool Succeeded = false;
    std::optional<Evaluation> Result;
    std::optional<Design> Evaluated;
};

// folder: where relative spectrum paths are read from.
DesignOutcome EvaluateDocument(const DesignDocument &document, const QString &folder,
                               OutputFormat format);

} // namespace pelmora
