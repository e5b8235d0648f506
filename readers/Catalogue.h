#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// One laser a catalogue offers. Wavelength and width in nm (decimals allowed; width 0 is a
// line), power in optical watts, efficiency as optical watts per electrical watt. The name is
// UTF-8.
struct CatalogueLaser
{
    std::string Name;
    double WavelengthNm = 0.0;
    double FwhmNm = 0.0;
    std::optional<double> MaxPowerW;
    std::optional<double> WallPlugEfficiency;
    int Colour = 0; // the primary: 0 red, 1 green, 2 blue, as kAcceptedWavelengths
    int Line = 0;   // the line of the file where the laser's row begins
    // Units of this part at hand, 1 to kCatalogueMostCount: MaxPowerW is one unit's.
    int Count = 1;
    // A measured spectrum's file as the spectrum column gives it (relative to the catalogue's
    // folder unless absolute); empty for none.
    std::string Spectrum = {};

    friend bool operator==(const CatalogueLaser &, const CatalogueLaser &) = default;
};

// What refused a catalogue. Each names the arguments of CatalogueError it fills.
enum class CatalogueProblem {
    CannotRead,           // SystemError: the errno of open, fstat or read
    NotRegularFile,       // a folder, a FIFO, a device
    TooLarge,             // Numbers: {the most MiB}
    Empty,                // no byte, or a byte-order mark alone
    NoHeader,             // only comments and blank lines
    NoLaser,              // nothing after the header
    Utf16,                // Numbers: {0 little-endian, 1 big-endian}
    NulByte,              // Line
    NotUtf8,              // Line
    ControlCharacter,     // Line; Numbers: {the character's code}
    QuoteInsideField,     // Line
    QuoteNotClosed,       // Line: where the quote opened
    TextAfterQuote,       // Line
    UnknownColumn,        // Line; Text: the header's field (no longer raised: ignored)
    ColumnTwice,          // Line; Column
    ColumnMissing,        // Line; Column: the required column the header lacks
    NotFinite,            // Line; Column, Text
    NotNumber,            // Line; Column, Text
    WidthOutOfRange,      // Line; Text; Limit: the widest width in nm
    PowerNotPositive,     // Line; Text
    EfficiencyOutOfRange, // Line; Text
    UnknownColour,        // Line; Text
    FieldCount,           // Line; Numbers: {the row's fields, the header's columns}
    EmptyRequired,        // Line; Column: name or wavelength_nm
    OutsideColour,        // Line; Text: the wavelength; Colour: the colour given
    OutsideEveryColour,   // Line; Text: the wavelength
    NameTwice,            // Line; Text: the name; Numbers: {the line it is first on}
    CountNotWhole,        // Line; Text; Numbers: {kCatalogueMostCount}
};

// A refused catalogue: the problem and what its message names. Texts are UTF-8 as shown on
// one line: a line end as \n, other control characters and line or paragraph separators as
// \uXXXX; a field's text is cut after 40 characters (UTF-16 units) with an ellipsis.
struct CatalogueError
{
    CatalogueProblem Problem = CatalogueProblem::Empty;
    std::string File;   // the file's name, shown whole
    int Line = 0;       // 0: the file as a whole
    std::string Column; // a column's name, as the header would have it
    std::string Text;   // the offending text, shown
    int Colour = 0;     // a primary, as CatalogueLaser::Colour
    std::vector<std::int64_t> Numbers;
    double Limit = 0.0;
    int SystemError = 0;

    friend bool operator==(const CatalogueError &, const CatalogueError &) = default;
};

// The lasers in the file's order, or what refused the file (then no laser).
struct CatalogueReading
{
    std::vector<CatalogueLaser> Lasers;
    std::optional<CatalogueError> Error;
    // The header's columns that name none of kCatalogueColumns, each once, in the header's
    // order, shown as CatalogueError's texts are (an empty one for a field with no name); two
    // names shown alike are shown once.
    std::vector<std::string> IgnoredColumns;

    bool Ok() const { return !Error.has_value(); }
};

// The largest catalogue read: a larger file is refused before it is read.
inline constexpr std::int64_t kCatalogueMostBytes = 16 * 1024 * 1024;

// The most units of one part a catalogue may count.
inline constexpr int kCatalogueMostCount = 1'000'000;

// The columns a header may name, in the order messages list them.
inline constexpr const char *kCatalogueColumns[] = {
    "name",   "wavelength_nm", "fwhm_nm", "max_power_w", "wall_plug_efficiency",
    "colour", "count",         "spectrum"};

// A catalogue of lasers, CSV as RFC 4180 has it: fields parted by commas, quoted fields
// (with "" for a quote, line ends inside), CRLF or LF line ends; UTF-8 with or without a
// byte-order mark. Lines that begin with '#' and blank lines are skipped outside quotes. The
// first other line is the header, naming the columns in any order and any case: name and
// wavelength_nm required; fwhm_nm, max_power_w, wall_plug_efficiency, colour (red, green or
// blue), count (a whole number of units, 1 to kCatalogueMostCount), spectrum (a measured
// spectrum's file) optional; any other column
// is ignored (and named in IgnoredColumns), a known one named twice refused. An empty
// optional field is an absent value (a width of 0, no power, no efficiency, the colour
// inferred, one unit). UTF-16 text (a byte-order mark, or the NUL bytes of every other byte
// of ASCII text) is refused as such. Blanks around a field and the case of colour are
// ignored; numbers are C-locale: a full stop as decimal point, no group separators. Without
// a colour, a laser belongs to the primary whose accepted range holds its wavelength.
// fileName (UTF-8) is only shown in an error.
CatalogueReading ParseCatalogue(std::string_view bytes, std::string_view fileName);

// The file at path (UTF-8) read and parsed; a FIFO, a device or a folder is refused without
// waiting on it, a file over kCatalogueMostBytes before its content is read.
CatalogueReading ReadCatalogue(const std::string &path);

// "red", "green", "blue".
std::string CatalogueColourName(int colour);

} // namespace pelmora
