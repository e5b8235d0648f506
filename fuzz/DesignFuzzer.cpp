// Any bytes read as a design document: either a design, which written again reads back to the
// same design and the same bytes, and which, without measured spectra, the calculation takes or
// refuses at a place of its own; or one refusal alone, one line, at a JSON pointer or at the
// document as a whole.
#include "document/DesignJson.h"

#include "cli/arguments/DesignRequest.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntry.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

// The input as the failure shows it: its first 200 bytes.
QString Shown(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.left(200));
}

bool OneLine(const QString &text)
{
    return !text.contains(u'\n') && !text.contains(u'\r');
}

// A JSON pointer: empty, or '/' and tokens, '~' only as ~0 or ~1.
bool Pointer(const QString &place)
{
    if (place.isEmpty())
        return true;
    if (place.front() != u'/')
        return false;
    for (qsizetype i = 0; i < place.size(); ++i) {
        if (place[i] == u'~' &&
            (i + 1 == place.size() || (place[i + 1] != u'0' && place[i + 1] != u'1')))
            return false;
    }
    return true;
}

bool Measured(const pelmora::DesignDocument &design)
{
    return std::ranges::any_of(design.Primaries, [](const pelmora::DocumentPrimary &primary) {
        return std::ranges::any_of(primary.Emitters, &pelmora::DocumentEmitter::Measured);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString shown = Shown(bytes);
    const auto read = pelmora::ReadDesignJson(bytes);
    if (const auto *error = std::get_if<pelmora::DocumentError>(&read)) {
        FUZZ_CHECK(!error->Reason.isEmpty(), shown);
        FUZZ_CHECK(OneLine(error->Reason), shown);
        FUZZ_CHECK(Pointer(error->Place), shown);
        return 0;
    }
    const pelmora::DesignDocument &design = std::get<pelmora::DesignDocument>(read);
    for (const pelmora::DocumentPrimary &primary : design.Primaries)
        FUZZ_CHECK(!primary.Emitters.empty(), shown);

    // Written and read again: the same design, and the same bytes once more.
    const QByteArray written = pelmora::DesignJson(design);
    FUZZ_CHECK(written.endsWith("}\n"), shown);
    FUZZ_CHECK(QString::fromUtf8(written).toUtf8() == written, shown);
    const auto again = pelmora::ReadDesignJson(written);
    FUZZ_CHECK(std::holds_alternative<pelmora::DesignDocument>(again),
               shown + u" written as "_s + QString::fromUtf8(written));
    FUZZ_CHECK(std::get<pelmora::DesignDocument>(again) == design,
               shown + u" written as "_s + QString::fromUtf8(written));
    FUZZ_CHECK(pelmora::DesignJson(std::get<pelmora::DesignDocument>(again)) == written, shown);

    // The calculation of a design of lines (a spectrum would be a file to read): a request of
    // every emitter, or a refusal at a place.
    if (Measured(design))
        return 0;
    const auto request = pelmora::RequestOfDesign(design, {}, pelmora::OutputFormat::Csv);
    if (const auto *refusal = std::get_if<pelmora::DesignRefusal>(&request)) {
        FUZZ_CHECK(refusal->Place.startsWith(u'/'), shown);
        FUZZ_CHECK(Pointer(refusal->Place), shown);
        FUZZ_CHECK(!refusal->Reason.isEmpty() && OneLine(refusal->Reason), shown);
        return 0;
    }
    const pelmora::CalculationRequest &calculation = std::get<pelmora::CalculationRequest>(request);
    for (std::size_t i = 0; i < 3; ++i) {
        FUZZ_CHECK(calculation.Sources[i].size() == design.Primaries[i].Emitters.size(), shown);
        const pelmora::WavelengthRange &accepted = pelmora::kPrimaries[i].Accepted;
        for (const pelmora::Emitter &emitter : calculation.Sources[i]) {
            FUZZ_CHECK(emitter.Wavelength >= accepted.First && emitter.Wavelength <= accepted.Last,
                       shown);
            FUZZ_CHECK(emitter.Share > 0.0 && emitter.Fwhm >= 0.0 &&
                           emitter.Fwhm <= pelmora::kMaxFwhm,
                       shown);
        }
    }
    FUZZ_CHECK(calculation.Common.Lumens == design.Lumens, shown);
    FUZZ_CHECK(calculation.Drift == design.Drift, shown);
    return 0;
}
