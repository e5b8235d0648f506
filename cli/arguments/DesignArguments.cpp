/*
 * Reads one calculation from a design document named by --design. It first refuses positional
 * arguments and every option outside the output's, then checks the file's kind and size, reads it,
 * parses it with ReadDesignJson and turns it into a request through RequestOfDesign. Each failure
 * becomes a UsageError, and the document's own faults are prefixed by the path and their JSON
 * pointer. --format goes into the request as it is built; --columns, --plot and --size are read
 * onto it afterwards.
 */
#include "cli/arguments/DesignArguments.h"

#include "cli/arguments/CalculationArguments.h"
#include "cli/arguments/CommonArguments.h"
#include "cli/arguments/DesignRequest.h"
#include "cli/arguments/UsageError.h"
#include "document/DesignJson.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// "FILE: /place: reason", or "FILE: reason" for the document as a whole.
[[noreturn]] void RefuseDocument(const QString &path, const QString &place, const QString &reason)
{
    // An empty place picks the two-part form: path "d.json" and reason "not a regular file" give
    // "d.json: not a regular file".
    throw UsageError(place.isEmpty() ? u"%1: %2"_s.arg(path, reason)
                                     : u"%1: %2: %3"_s.arg(path, place, reason));
}

} // namespace

CalculationRequest DesignArguments::Read(const QCommandLineParser &parser, const QString &path)
{
    const QString usage = u"--design FILE [--format FORMAT] [--columns NAMES] [--plot FILE "
                          "[--size WxH]]"_s;
    // An empty path is refused before any file is touched, with the usage's own wording.
    if (path.isEmpty())
        ArgumentRules::Refuse(u"--design"_s, path, tr("no file name"),
                              tr("the path of a design document"));
    if (const QStringList positional = parser.positionalArguments(); !positional.isEmpty()) {
        throw UsageError(tr("extra argument '%1': the design document holds the primaries; "
                            "accepted: --design FILE without RED GREEN BLUE (see --help)")
                             .arg(positional.front()));
    }
    // optionNames lists every option found on the line, --design included, so "design" must be in
    // this list; any other option is refused by name, even one a calculation would take.
    const QStringList output = {u"design"_s, u"format"_s, u"columns"_s, u"plot"_s, u"size"_s};
    for (const QString &name : parser.optionNames()) {
        if (!output.contains(name)) {
            throw UsageError(tr("--%1: not with --design, whose document holds the design; "
                                "accepted: %2")
                                 .arg(name, usage));
        }
    }

    const QFileInfo info(path);
    // A missing file passes this test and is refused by the open below, with the system's message;
    // a directory or other non-file is refused before reading.
    if (info.exists() && !info.isFile())
        RefuseDocument(path, {}, tr("not a regular file"));
    if (info.size() > kLargestDocument)
        RefuseDocument(path, {},
                       tr("larger than %1 MiB, too large for a design document")
                           .arg(kLargestDocument / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RefuseDocument(path, {}, tr("cannot read the design: %1").arg(file.errorString()));
    // One byte beyond the limit is read so that a file larger than its metadata said, or grown
    // since, still fails the size test below: exactly 16 MiB is kept, 16 MiB plus one byte
    // refused.
    const QByteArray json = file.read(kLargestDocument + 1);
    if (file.error() != QFileDevice::NoError)
        RefuseDocument(path, {}, tr("cannot read the design: %1").arg(file.errorString()));
    if (json.size() > kLargestDocument)
        RefuseDocument(path, {},
                       tr("larger than %1 MiB, too large for a design document")
                           .arg(kLargestDocument / (1024 * 1024)));
    const auto document = ReadDesignJson(json);
    if (const auto *error = std::get_if<DocumentError>(&document))
        RefuseDocument(path, error->Place, error->Reason);

    const OutputFormat format = ArgumentRules::Format(parser.value(u"format"_s));
    // info.path() is the document's folder, so a relative spectrum path is taken against the
    // document, not the working directory: "designs/a.json" gives "designs".
    const auto made = RequestOfDesign(std::get<DesignDocument>(document), info.path(), format);
    if (const auto *refusal = std::get_if<DesignRefusal>(&made))
        RefuseDocument(path, refusal->Place, refusal->Reason);
    CalculationRequest request = std::get<CalculationRequest>(made);
    // The columns and the plot come only from the command line, read onto the request the document
    // produced.
    CommonArguments::ReadColumns(parser, request.Common);
    CalculationArguments::ReadPlot(parser, request);
    return request;
}

} // namespace pelmora
