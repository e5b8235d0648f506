// Any bytes read as a catalogue of lasers: either lasers, each with its numbers finite and in
// range, its colour's range holding its wavelength and its name unique, or one error alone,
// on one line, that begins with the file's name and a line of the input. Accepted lasers
// written again (every field quoted, the columns in another order, CRLF) read back the same.
#include "readers/Catalogue.h"

#include "calc/AcceptedWavelengths.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEntry.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

QByteArray Quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

QByteArray Number(double value)
{
    return '"' + QByteArray::number(value, 'g', 17) + '"';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString shown = QString::fromUtf8(bytes.first(std::min<qsizetype>(bytes.size(), 200)));
    const QString fileName = u"in.csv"_s;
    const pelmora::CatalogueReading reading = pelmora::ParseCatalogue(bytes, fileName);

    if (!reading.Ok()) {
        FUZZ_CHECK(reading.Lasers.isEmpty(), shown);
        FUZZ_CHECK(!reading.Error.contains(u'\n') && !reading.Error.contains(u'\r'), reading.Error);
        static const QRegularExpression where(u"^in\\.csv(:([1-9][0-9]*))?: \\S"_s);
        const QRegularExpressionMatch match = where.match(reading.Error);
        FUZZ_CHECK(match.hasMatch(), reading.Error);
        if (match.hasCaptured(2)) {
            const qsizetype lines = bytes.count('\n') + 1;
            FUZZ_CHECK(match.captured(2).toLongLong() <= lines, reading.Error);
        }
        return 0;
    }

    FUZZ_CHECK(!reading.Lasers.isEmpty(), shown);
    QSet<QString> names;
    int lastLine = 1;
    for (const pelmora::CatalogueLaser &laser : reading.Lasers) {
        FUZZ_CHECK(!laser.Name.isEmpty() && laser.Name == laser.Name.trimmed(), laser.Name);
        FUZZ_CHECK(!names.contains(laser.Name), laser.Name);
        names.insert(laser.Name);
        FUZZ_CHECK(laser.Line > lastLine, shown);
        lastLine = laser.Line;
        FUZZ_CHECK(laser.Colour >= 0 && laser.Colour < 3, shown);
        const pelmora::WavelengthRange range = pelmora::kAcceptedWavelengths[laser.Colour];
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
    }

    QByteArray written = "wall_plug_efficiency,max_power_w,colour,fwhm_nm,wavelength_nm,name\r\n";
    for (const pelmora::CatalogueLaser &laser : reading.Lasers) {
        written += (laser.WallPlugEfficiency ? Number(*laser.WallPlugEfficiency) : "") + ',' +
                   (laser.MaxPowerW ? Number(*laser.MaxPowerW) : "") + ',' +
                   Quoted(pelmora::CatalogueColourName(laser.Colour)) + ',' + Number(laser.FwhmNm) +
                   ',' + Number(laser.WavelengthNm) + ',' + Quoted(laser.Name) + "\r\n";
    }
    if (written.size() > pelmora::kCatalogueMostBytes)
        return 0; // longer than the input: quotes and digits added may pass the limit
    const pelmora::CatalogueReading again = pelmora::ParseCatalogue(written, fileName);
    FUZZ_CHECK(again.Ok(), again.Error);
    FUZZ_CHECK(again.Lasers.size() == reading.Lasers.size(), shown);
    for (qsizetype i = 0; i < again.Lasers.size(); ++i) {
        pelmora::CatalogueLaser expected = reading.Lasers[i];
        expected.Line = again.Lasers[i].Line;
        FUZZ_CHECK(again.Lasers[i] == expected, expected.Name);
    }
    return 0;
}
