/*
 * Turns a laser catalogue's bytes into CatalogueLasers or one CatalogueError. Parsed first checks
 * the whole file (size, emptiness, UTF-16), then reads records: the header becomes a column map
 * through Columns, and each later record becomes a laser through Laser, which needs that map. Any
 * refusal is thrown as a Failure (or a csv::Failure from the shared CSV reading) from the point
 * where it is found. ParseCatalogue and ReadCatalogue alone catch it, and Refused adds the file's
 * name, so the helpers never see that name.
 */
#include "readers/Catalogue.h"

#include "calc/AcceptedWavelengths.h"
#include "calc/Emitters.h"
#include "readers/CsvRecords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace pelmora {

namespace {

// The enumerators follow kCatalogueColumns index for index. Columns casts an index straight to
// Column and Laser indexes the names by Column, so reordering either list breaks both.
enum class Column { Name, Wavelength, Fwhm, MaxPower, Efficiency, Colour, Count, Spectrum };
constexpr std::size_t kColumnCount = std::size(kCatalogueColumns);

// A colour's number is its index here and in kAcceptedWavelengths (InRange and Laser use it as
// both), so the two lists must keep the same order. CatalogueColourName expects 0 to 2.
constexpr std::array<const char *, 3> kColourNames = {"red", "green", "blue"};

// What refused the file, before the file's name is added: thrown from where it is found.
struct Failure
{
    // File stays empty until Refused fills it.
    CatalogueError Error;
};

[[noreturn]] void Fail(CatalogueProblem problem, int line)
{
    Failure failure;
    failure.Error.Problem = problem;
    failure.Error.Line = line;
    throw failure;
}

[[noreturn]] void Fail(CatalogueError error)
{
    throw Failure{std::move(error)};
}

CatalogueError At(CatalogueProblem problem, int line)
{
    CatalogueError error;
    error.Problem = problem;
    error.Line = line;
    return error;
}

CatalogueError WithText(CatalogueProblem problem, int line, std::string_view text)
{
    CatalogueError error = At(problem, line);
    error.Text = csv::Shown(text);
    return error;
}

// The catalogue's error for what the shared CSV reading refused.
CatalogueError FromCsv(const csv::Failure &failure)
{
    // Indexed by the numeric value of csv::Problem, so this list has to follow that enum's order
    // entry for entry.
    static constexpr CatalogueProblem kProblems[] = {
        CatalogueProblem::CannotRead,       CatalogueProblem::NotRegularFile,
        CatalogueProblem::TooLarge,         CatalogueProblem::NulByte,
        CatalogueProblem::NotUtf8,          CatalogueProblem::ControlCharacter,
        CatalogueProblem::QuoteInsideField, CatalogueProblem::QuoteNotClosed,
        CatalogueProblem::TextAfterQuote,   CatalogueProblem::NotFinite,
        CatalogueProblem::NotNumber,
    };
    CatalogueError error = At(kProblems[static_cast<std::size_t>(failure.What)], failure.Line);
    error.Text = failure.Text;
    error.SystemError = failure.SystemError;
    if (failure.What == csv::Problem::ControlCharacter)
        error.Numbers = {failure.Code};
    // The limit is given in whole MiB: 16 * 1024 * 1024 bytes gives {16}.
    if (failure.What == csv::Problem::TooLarge)
        error.Numbers = {kCatalogueMostBytes / (1024 * 1024)};
    return error;
}

using csv::Record;
using csv::RecordReader;
using csv::SameName;

// A finite number, or a failure naming the column.
double Number(const std::string &text, const char *column, int line)
{
    // Rethrows the CSV refusal as the catalogue's own, adding the column that held the text.
    try {
        return csv::Number(text, line);
    } catch (const csv::Failure &failure) {
        CatalogueError error = FromCsv(failure);
        error.Column = column;
        Fail(std::move(error));
    }
}

// Whether the bytes are UTF-16 text, and which byte order: a byte-order mark, or the NUL
// bytes of ASCII text in UTF-16 (a header is), every other byte from the first, over most of
// the first 256 code units.
std::optional<int> Utf16Order(std::string_view bytes)
{
    // FF FE is little-endian (0), FE FF big-endian (1). The UTF-8 mark EF BB BF matches neither.
    if (bytes.starts_with("\xFF\xFE"))
        return 0;
    if (bytes.starts_with("\xFE\xFF"))
        return 1;
    // Counts at most 256 two-byte units. A file of fewer than 2 units is not guessed at.
    const std::size_t units = std::min<std::size_t>(bytes.size() / 2, 256);
    if (units < 2)
        return std::nullopt;
    std::array<std::size_t, 2> ascii{}; // units whose high byte alone is 0: LE, BE
    for (std::size_t u = 0; u < units; ++u) {
        const char first = bytes[2 * u];
        const char second = bytes[2 * u + 1];
        // "na" in UTF-16LE is 6E 00 61 00: each unit has a zero second byte, so ascii[0] counts 2.
        // A unit with both bytes zero or both non-zero counts for neither order.
        if (first != '\0' && second == '\0')
            ++ascii[0];
        else if (first == '\0' && second != '\0')
            ++ascii[1];
    }
    // An order is chosen only if the very first unit fits it and at least three quarters of the
    // units do. With 256 units, that needs 192. Little-endian is tried first.
    for (int order = 0; order < 2; ++order) {
        const std::size_t at = static_cast<std::size_t>(order);
        const bool firstUnit = bytes[1 - at] == '\0' && bytes[at] != '\0';
        if (firstUnit && 4 * ascii[at] >= 3 * units)
            return order;
    }
    return std::nullopt;
}

// The header's columns, in the file's order: none for a column ignored, whose name (shown,
// each once) is added to ignored.
std::vector<std::optional<Column>> Columns(const Record &header, std::vector<std::string> &ignored)
{
    std::vector<std::optional<Column>> columns;
    const auto has = [&columns](Column c) {
        return std::find(columns.begin(), columns.end(), c) != columns.end();
    };
    // A field names a known column when SameName matches one of kCatalogueColumns.
    for (const std::string &field : header.Fields) {
        std::optional<Column> found;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            if (SameName(field, kCatalogueColumns[c]))
                found = static_cast<Column>(c);
        }
        if (!found) {
            // Named once, as first spelt: names that differ in case alone are one, and so are
            // long names shown alike (cut after the same first characters).
            std::string shown = csv::Shown(field);
            // The pointer difference is the field's position. The name is listed only if no
            // earlier header field lowers to the same ASCII text and its shown form is not listed
            // yet.
            if (std::none_of(header.Fields.begin(),
                             header.Fields.begin() + (&field - header.Fields.data()),
                             [&field](const std::string &before) {
                                 return csv::AsciiLowered(before) == csv::AsciiLowered(field);
                             }) &&
                std::find(ignored.begin(), ignored.end(), shown) == ignored.end())
                ignored.push_back(std::move(shown));
            // An empty entry keeps columns aligned with each row's fields.
            columns.emplace_back();
            continue;
        }
        // A second field naming a known column is refused, reported with the canonical name.
        if (has(*found)) {
            CatalogueError error = At(CatalogueProblem::ColumnTwice, header.Line);
            error.Column = kCatalogueColumns[static_cast<std::size_t>(*found)];
            Fail(std::move(error));
        }
        columns.push_back(*found);
    }
    // Required columns are checked only after every field, so a column named twice is reported
    // before a missing one.
    for (const Column required : {Column::Name, Column::Wavelength}) {
        if (!has(required)) {
            CatalogueError error = At(CatalogueProblem::ColumnMissing, header.Line);
            error.Column = kCatalogueColumns[static_cast<std::size_t>(required)];
            Fail(std::move(error));
        }
    }
    return columns;
}

bool InRange(double wavelength, int colour)
{
    const WavelengthRange range = kAcceptedWavelengths[static_cast<std::size_t>(colour)];
    return wavelength >= range.First && wavelength <= range.Last;
}

// A count of units: ASCII digits, 1 to kCatalogueMostCount.
int Count(const std::string &text, int line)
{
    // Only ASCII digits pass, so "+5", "-1" and "5.0" are refused. An overflowing from_chars
    // leaves value 0, which is refused too. "0012" reads as 12, "1000001" is over the limit.
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    int value = 0;
    if (digits) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            value = 0;
    }
    if (value < 1 || value > kCatalogueMostCount) {
        CatalogueError error = WithText(CatalogueProblem::CountNotWhole, line, text);
        error.Numbers = {kCatalogueMostCount};
        Fail(std::move(error));
    }
    return value;
}

CatalogueLaser Laser(const Record &row, const std::vector<std::optional<Column>> &columns)
{
    // The field count is checked before any field, since columns[i] and row.Fields[i] must line
    // up.
    if (row.Fields.size() != columns.size()) {
        CatalogueError error = At(CatalogueProblem::FieldCount, row.Line);
        error.Numbers = {static_cast<std::int64_t>(row.Fields.size()),
                         static_cast<std::int64_t>(columns.size())};
        Fail(std::move(error));
    }
    CatalogueLaser laser;
    laser.Line = row.Line;
    std::optional<int> colour;
    std::string wavelengthText;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i])
            continue;
        const std::string &text = row.Fields[i];
        const Column column = *columns[i];
        const char *name = kCatalogueColumns[static_cast<std::size_t>(column)];
        // An empty optional field keeps its default: width 0, no power or efficiency, one unit,
        // the colour left to be inferred.
        if (text.empty() && (column == Column::Name || column == Column::Wavelength)) {
            CatalogueError error = At(CatalogueProblem::EmptyRequired, row.Line);
            error.Column = name;
            Fail(std::move(error));
        }
        if (text.empty())
            continue;
        switch (column) {
        case Column::Name:
            laser.Name = text;
            break;
        case Column::Wavelength:
            wavelengthText = text;
            laser.WavelengthNm = Number(text, name, row.Line);
            break;
        case Column::Fwhm:
            laser.FwhmNm = Number(text, name, row.Line);
            // The negated form also refuses any value that fails the comparison, such as NaN.
            if (!(laser.FwhmNm >= 0.0 && laser.FwhmNm <= kMaxFwhm)) {
                CatalogueError error = WithText(CatalogueProblem::WidthOutOfRange, row.Line, text);
                error.Limit = kMaxFwhm;
                Fail(std::move(error));
            }
            break;
        case Column::MaxPower:
            laser.MaxPowerW = Number(text, name, row.Line);
            if (!(*laser.MaxPowerW > 0.0))
                Fail(WithText(CatalogueProblem::PowerNotPositive, row.Line, text));
            break;
        case Column::Efficiency:
            laser.WallPlugEfficiency = Number(text, name, row.Line);
            if (!(*laser.WallPlugEfficiency > 0.0 && *laser.WallPlugEfficiency <= 1.0))
                Fail(WithText(CatalogueProblem::EfficiencyOutOfRange, row.Line, text));
            break;
        case Column::Colour:
            // The case of the colour is ignored through SameName.
            for (int c = 0; c < static_cast<int>(kColourNames.size()); ++c) {
                if (SameName(text, kColourNames[static_cast<std::size_t>(c)]))
                    colour = c;
            }
            if (!colour)
                Fail(WithText(CatalogueProblem::UnknownColour, row.Line, text));
            break;
        case Column::Count:
            laser.Count = Count(text, row.Line);
            break;
        case Column::Spectrum:
            laser.Spectrum = text;
            break;
        }
    }
    // The range is checked after the whole row because the colour column may come before the
    // wavelength column. wavelengthText keeps the text as written for the message.
    if (colour) {
        if (!InRange(laser.WavelengthNm, *colour)) {
            CatalogueError error =
                WithText(CatalogueProblem::OutsideColour, row.Line, wavelengthText);
            error.Colour = *colour;
            Fail(std::move(error));
        }
        laser.Colour = *colour;
        return laser;
    }
    // The primaries are tried in order red, green, blue, so a wavelength in two ranges goes to the
    // lower index.
    for (int c = 0; c < static_cast<int>(kAcceptedWavelengths.size()); ++c) {
        if (InRange(laser.WavelengthNm, c)) {
            laser.Colour = c;
            return laser;
        }
    }
    Fail(WithText(CatalogueProblem::OutsideEveryColour, row.Line, wavelengthText));
}

[[noreturn]] void FailTooLarge()
{
    CatalogueError error = At(CatalogueProblem::TooLarge, 0);
    error.Numbers = {kCatalogueMostBytes / (1024 * 1024)};
    Fail(std::move(error));
}

std::vector<CatalogueLaser> Parsed(std::string_view bytes, std::vector<std::string> &ignored)
{
    // Checked before anything else, so an oversized input is refused without being looked at
    // further.
    if (static_cast<std::int64_t>(bytes.size()) > kCatalogueMostBytes)
        FailTooLarge();
    // A UTF-8 byte-order mark with nothing after it counts as empty.
    if (bytes.empty() || bytes == "\xEF\xBB\xBF")
        Fail(CatalogueProblem::Empty, 0);
    if (const std::optional<int> order = Utf16Order(bytes)) {
        CatalogueError error = At(CatalogueProblem::Utf16, 0);
        error.Numbers = {*order};
        Fail(std::move(error));
    }
    const std::string_view text = csv::Decoded(bytes);
    RecordReader reader(text);
    Record header;
    // Next fails only when no record remains, which the header comment calls comments and blank
    // lines alone.
    if (!reader.Next(header))
        Fail(CatalogueProblem::NoHeader, 0);
    const std::vector<std::optional<Column>> columns = Columns(header, ignored);
    std::vector<CatalogueLaser> lasers;
    // Maps each name to the line it was first seen on. The comparison is byte for byte, so names
    // that differ only in case are distinct.
    std::unordered_map<std::string, int> lineOfName;
    Record row;
    while (reader.Next(row)) {
        // The row is read and checked before its name is compared, so a faulty row reports its own
        // fault rather than a repeated name.
        CatalogueLaser laser = Laser(row, columns);
        if (const auto before = lineOfName.find(laser.Name); before != lineOfName.end()) {
            CatalogueError error = WithText(CatalogueProblem::NameTwice, row.Line, laser.Name);
            error.Numbers = {before->second};
            Fail(std::move(error));
        }
        lineOfName.emplace(laser.Name, laser.Line);
        lasers.push_back(std::move(laser));
    }
    if (lasers.empty())
        Fail(CatalogueProblem::NoLaser, 0);
    return lasers;
}

// The name is shown whole (csv::kWhole), not cut like a field's text.
CatalogueReading Refused(std::string_view fileName, Failure failure)
{
    CatalogueReading reading;
    reading.Error = std::move(failure.Error);
    reading.Error->File = csv::Shown(fileName, csv::kWhole);
    return reading;
}

} // namespace

std::string CatalogueColourName(int colour)
{
    return kColourNames[static_cast<std::size_t>(colour)];
}

CatalogueReading ParseCatalogue(std::string_view bytes, std::string_view fileName)
{
    // A csv::Failure can reach here unwrapped from the decoding or record reading, so both kinds
    // are caught. Either way the reading holds no lasers.
    try {
        CatalogueReading reading;
        reading.Lasers = Parsed(bytes, reading.IgnoredColumns);
        return reading;
    } catch (Failure &failure) {
        return Refused(fileName, std::move(failure));
    } catch (const csv::Failure &failure) {
        return Refused(fileName, Failure{FromCsv(failure)});
    }
}

// The file's own read failures map through FromCsv like parsing ones. The path serves as the name
// shown in the error.
CatalogueReading ReadCatalogue(const std::string &path)
{
    std::string bytes;
    try {
        bytes = csv::Contents(path, kCatalogueMostBytes);
    } catch (const csv::Failure &failure) {
        return Refused(path, Failure{FromCsv(failure)});
    }
    return ParseCatalogue(bytes, path);
}

} // namespace pelmora
