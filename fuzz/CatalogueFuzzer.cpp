// Any bytes read as a catalogue of lasers: either lasers, each with its numbers finite and in
// range, its colour's range holding its wavelength and its name unique, or one error alone
// that names the file and a line of the input, its texts on one line, and that pelmora-calc
// words on one line beginning with the file's name. The columns ignored are named each once,
// on one line. Accepted lasers written again (every field quoted, the columns in another
// order, CRLF) read back the same.
#include "readers/Catalogue.h"

#include "calc/AcceptedWavelengths.h"
#include "cli/CatalogueText.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntry.h"

#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

std::string Number(double value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return '"' + std::string(digits, end) + '"';
}

bool OneLine(std::string_view text)
{
    return text.find_first_of("\r\n") == std::string_view::npos;
}

// The text as the reader holds it: a byte-order mark at its start is a character of it (a
// name may begin with one), not a mark that fromUtf8 would drop.
QString Utf8(std::string_view text)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const QString shown = Utf8(bytes.substr(0, 200));
    const std::string_view fileName = "in.csv";
    const pelmora::CatalogueReading reading = pelmora::ParseCatalogue(bytes, fileName);

    if (!reading.Ok()) {
        const pelmora::CatalogueError &error = *reading.Error;
        FUZZ_CHECK(reading.Lasers.empty(), shown);
        FUZZ_CHECK(reading.IgnoredColumns.empty(), shown);
        FUZZ_CHECK(error.File == fileName, Utf8(error.File));
        const auto lines = std::count(bytes.begin(), bytes.end(), '\n') + 1;
        FUZZ_CHECK(error.Line >= 0 && error.Line <= lines, shown);
        FUZZ_CHECK(OneLine(error.Text) && OneLine(error.Column), Utf8(error.Text));
        const QString message = pelmora::CatalogueErrorText(error);
        FUZZ_CHECK(!message.contains(u'\n') && !message.contains(u'\r'), message);
        static const QRegularExpression where(u"^in\\.csv(:([1-9][0-9]*))?: \\S"_s);
        const QRegularExpressionMatch match = where.match(message);
        FUZZ_CHECK(match.hasMatch(), message);
        FUZZ_CHECK(match.hasCaptured(2) == (error.Line > 0), message);
        return 0;
    }

    FUZZ_CHECK(!reading.Lasers.empty(), shown);
    std::set<std::string> ignored;
    for (const std::string &column : reading.IgnoredColumns) {
        FUZZ_CHECK(OneLine(column), Utf8(column));
        FUZZ_CHECK(ignored.insert(column).second, Utf8(column));
    }
    const QString ignoring = pelmora::IgnoredColumnsText(u"in.csv"_s, reading.IgnoredColumns);
    FUZZ_CHECK(reading.IgnoredColumns.empty() == ignoring.isEmpty(), ignoring);
    FUZZ_CHECK(!ignoring.contains(u'\n') && !ignoring.contains(u'\r'), ignoring);
    std::set<std::string> names;
    int lastLine = 1;
    for (const pelmora::CatalogueLaser &laser : reading.Lasers) {
        const QString name = Utf8(laser.Name);
        FUZZ_CHECK(!name.isEmpty() && name == name.trimmed(), name);
        FUZZ_CHECK(names.insert(laser.Name).second, name);
        FUZZ_CHECK(laser.Line > lastLine, shown);
        lastLine = laser.Line;
        FUZZ_CHECK(laser.Colour >= 0 && laser.Colour < 3, shown);
        const pelmora::WavelengthRange range =
            pelmora::kAcceptedWavelengths[static_cast<std::size_t>(laser.Colour)];
        FUZZ_CHECK(std::isfinite(laser.WavelengthNm) && laser.WavelengthNm >= range.First &&
                       laser.WavelengthNm <= range.Last,
                   shown);
        FUZZ_CHECK(std::isfinite(laser.FwhmNm) && laser.FwhmNm >= 0.0 && laser.FwhmNm <= 100.0,
                   shown);
        FUZZ_CHECK(!laser.MaxPowerW || (std::isfinite(*laser.MaxPowerW) && *laser.MaxPowerW > 0.0),
                   shown);
        FUZZ_CHECK(!laser.WallPlugEfficiency ||
                       (*laser.WallPlugEfficiency > 0.0 && *laser.WallPlugEfficiency <= 1.0),
                   shown);
        FUZZ_CHECK(laser.Count >= 1 && laser.Count <= pelmora::kCatalogueMostCount, shown);
    }

    std::string written =
        "count,wall_plug_efficiency,max_power_w,colour,fwhm_nm,wavelength_nm,name\r\n";
    for (const pelmora::CatalogueLaser &laser : reading.Lasers) {
        written += Quoted(std::to_string(laser.Count)) + ',' +
                   (laser.WallPlugEfficiency ? Number(*laser.WallPlugEfficiency) : "") + ',' +
                   (laser.MaxPowerW ? Number(*laser.MaxPowerW) : "") + ',' +
                   Quoted(pelmora::CatalogueColourName(laser.Colour)) + ',' + Number(laser.FwhmNm) +
                   ',' + Number(laser.WavelengthNm) + ',' + Quoted(laser.Name) + "\r\n";
    }
    if (static_cast<std::int64_t>(written.size()) > pelmora::kCatalogueMostBytes)
        return 0; // longer than the input: quotes and digits added may pass the limit
    const pelmora::CatalogueReading again = pelmora::ParseCatalogue(written, fileName);
    FUZZ_CHECK(again.Ok(), pelmora::CatalogueErrorText(*again.Error));
    FUZZ_CHECK(again.Lasers.size() == reading.Lasers.size(), shown);
    for (std::size_t i = 0; i < again.Lasers.size(); ++i) {
        pelmora::CatalogueLaser expected = reading.Lasers[i];
        expected.Line = again.Lasers[i].Line;
        FUZZ_CHECK(again.Lasers[i] == expected, Utf8(expected.Name));
    }
    return 0;
}
