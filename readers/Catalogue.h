#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace pelmora {

// One laser a catalogue offers. Wavelength and width in nm (decimals allowed; width 0 is a
// line), power in optical watts, efficiency as optical watts per electrical watt.
struct CatalogueLaser
{
    QString Name;
    double WavelengthNm = 0.0;
    double FwhmNm = 0.0;
    std::optional<double> MaxPowerW;
    std::optional<double> WallPlugEfficiency;
    int Colour = 0; // the primary: 0 red, 1 green, 2 blue, as kAcceptedWavelengths
    int Line = 0;   // the line of the file where the laser's row begins

    friend bool operator==(const CatalogueLaser &, const CatalogueLaser &) = default;
};

// The lasers in the file's order, or the one-line error that refused the file (then no
// laser): "FILE:LINE: what is wrong", or "FILE: what is wrong" for the file as a whole
// (missing, not a regular file, too large, empty, without a laser).
struct CatalogueReading
{
    QList<CatalogueLaser> Lasers;
    QString Error;

    bool Ok() const { return Error.isEmpty(); }
};

// The largest catalogue read: a larger file is refused before it is read.
inline constexpr qint64 kCatalogueMostBytes = 16 * 1024 * 1024;

// A catalogue of lasers, CSV as RFC 4180 has it: fields parted by commas, quoted fields
// (with "" for a quote, line ends inside), CRLF or LF line ends; UTF-8 with or without a
// byte-order mark. Lines that begin with '#' and blank lines are skipped outside quotes. The
// first other line is the header, naming the columns in any order and any case: name and
// wavelength_nm required; fwhm_nm, max_power_w, wall_plug_efficiency, colour (red, green or
// blue) optional. An empty optional field is an absent value (a width of 0, no power, no
// efficiency, the colour inferred). Blanks around a field and the case of colour are
// ignored; numbers are C-locale: a full stop as decimal point, no group separators. Without
// a colour, a laser belongs to the primary whose accepted range holds its wavelength.
CatalogueReading ParseCatalogue(QByteArrayView bytes, const QString &fileName);

// The file at path read and parsed; a FIFO, a device or a folder is refused without
// waiting on it, a file over kCatalogueMostBytes before its content is read.
CatalogueReading ReadCatalogue(const QString &path);

// "red", "green", "blue".
QString CatalogueColourName(int colour);

} // namespace pelmora
