// Any bytes as the command line of pelmora-calc, through its parser: either a request whose
// every value the commands may take as checked, or one usage error of one line. The bytes
// are split at each NUL into the arguments after the program's name, as /proc/PID/cmdline
// holds them (a NUL at the end ends the last argument; "printf '%s\0' 635 532 457" writes an
// input), each decoded as UTF-8 as the program decodes its own under a UTF-8 locale.
//
// Properties: parsing never crashes nor throws anything but a usage error; a usage error's
// message is one non-empty line without control characters; a calculation's emitters lie in
// their primaries' ranges and the observer's functions, with widths from 0 to 100 nm and
// positive shares whose sum is finite; a sweep's ranges are ordered and in range, its step at
// least the least step; a ranking keeps from 1 to the most combinations; the help fits 80
// columns; and the same line parsed again gives the same outcome.
#include "calc/Emitters.h"
#include "calc/Observers.h"
#include "cli/arguments/CommandLine.h"
#include "cli/arguments/UsageError.h"
#include "text/TerminalText.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntry.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

QStringList Arguments(const std::uint8_t *data, std::size_t size)
{
    QStringList arguments = {u"pelmora-calc"_s};
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QList<QByteArray> pieces = bytes.split('\0');
    if (!pieces.isEmpty() && pieces.back().isEmpty())
        pieces.removeLast();
    for (const QByteArray &piece : pieces)
        arguments << QString::fromUtf8(piece);
    return arguments;
}

bool OneCleanLine(const QString &text)
{
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return false;
    }
    return !text.isEmpty();
}

void CheckPrimary(const pelmora::Primary &primary, const pelmora::PrimaryArgument &accepted,
                  const pelmora::Observer &observer, const QString &line)
{
    FUZZ_CHECK(!primary.empty(), line);
    double shares = 0.0;
    for (const pelmora::Emitter &emitter : primary) {
        FUZZ_CHECK(emitter.Wavelength >= accepted.Accepted.First &&
                       emitter.Wavelength <= accepted.Accepted.Last,
                   line);
        FUZZ_CHECK(observer.Holds(emitter.Wavelength), line);
        FUZZ_CHECK(emitter.Fwhm >= 0.0 && emitter.Fwhm <= pelmora::kMaxFwhm, line);
        FUZZ_CHECK(emitter.Share > 0.0 && std::isfinite(emitter.Share), line);
        shares += emitter.Share;
    }
    FUZZ_CHECK(std::isfinite(shares), line);
}

void CheckRequest(const pelmora::Request &request, const QString &line)
{
    using namespace pelmora;
    std::visit(
        [&line](const auto &asked) {
            using Asked = std::decay_t<decltype(asked)>;
            if constexpr (std::is_same_v<Asked, CalculationRequest>) {
                const Observer &observer = ObserverOf(asked.Common.Settings.Observer);
                for (std::size_t i = 0; i < 3; ++i)
                    CheckPrimary(asked.Sources[i], kPrimaries[i], observer, line);
                FUZZ_CHECK(!asked.Common.Whites.isEmpty(), line);
            } else if constexpr (std::is_same_v<Asked, SweepRequest>) {
                for (std::size_t i = 0; i < 3; ++i) {
                    const WavelengthRange &range = asked.Ranges[i];
                    FUZZ_CHECK(range.First <= range.Last, line);
                    FUZZ_CHECK(kPrimaries[i].Accepted.Contains(range.First) &&
                                   kPrimaries[i].Accepted.Contains(range.Last),
                               line);
                    FUZZ_CHECK(asked.SweptWidths[i] >= 0.0 && asked.SweptWidths[i] <= kMaxFwhm,
                               line);
                }
                FUZZ_CHECK(asked.Step >= ArgumentRules::kLeastStep && std::isfinite(asked.Step),
                           line);
                FUZZ_CHECK(!asked.Common.Whites.isEmpty(), line);
            } else if constexpr (std::is_same_v<Asked, RankRequest>) {
                FUZZ_CHECK(asked.Top >= 1 && asked.Top <= RankOptions::kMostTop, line);
                FUZZ_CHECK(!asked.CataloguePath.isEmpty(), line);
            } else if constexpr (std::is_same_v<Asked, MixRequest>) {
                FUZZ_CHECK(!asked.CataloguePath.isEmpty(), line);
            } else if constexpr (std::is_same_v<Asked, HelpRequest>) {
                for (const QString &helpLine : asked.Text.split(u'\n'))
                    FUZZ_CHECK(TerminalText::DisplayWidth(helpLine) <= CommandLine::kHelpWidth,
                               helpLine);
            }
        },
        request);
}

// The outcome of one parse: the request's kind, or the usage error's message.
struct Outcome
{
    std::size_t Kind = 0;
    QString Message;
    bool operator==(const Outcome &) const = default;
};

Outcome Parse(const QStringList &arguments, const QString &line)
{
    pelmora::CommandLine commandLine;
    try {
        const pelmora::Request request = commandLine.Parse(arguments);
        CheckRequest(request, line);
        return {request.index() + 1, QString()};
    } catch (const pelmora::UsageError &error) {
        FUZZ_CHECK(OneCleanLine(error.Message()), error.Message());
        return {0, error.Message()};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList arguments = Arguments(data, size);
    const QString line = pelmora::UsageError::OneLine(arguments.join(u' '));
    const Outcome first = Parse(arguments, line);
    const Outcome again = Parse(arguments, line);
    FUZZ_CHECK(first == again, line + u" -> "_s + first.Message + u" / "_s + again.Message);
    return 0;
}
