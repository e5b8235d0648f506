#include "readers/Catalogue.h"

#include "calc/AcceptedWavelengths.h"
#include "calc/Emitters.h"
#include "readers/CsvRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace pelmora {

namespace {

enum class Column { Name, Wavelength, Fwhm, MaxPower, Efficiency, Colour, Spectrum };
constexpr std::size_t kColumnCount = std::size(kCatalogueColumns);

constexpr std::array<const char *, 3> kColourNames = {"red", "green", "blue"};

// What refused the file, before the file's name is added: thrown from where it is found.
struct Failure
{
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
    try {
        return csv::Number(text, line);
    } catch (const csv::Failure &failure) {
        CatalogueError error = FromCsv(failure);
        error.Column = column;
        Fail(std::move(error));
    }
}

// The header's columns, in the file's order.
std::vector<Column> Columns(const Record &header)
{
    std::vector<Column> columns;
    const auto has = [&columns](Column c) {
        return std::find(columns.begin(), columns.end(), c) != columns.end();
    };
    for (const std::string &field : header.Fields) {
        std::optional<Column> found;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            if (SameName(field, kCatalogueColumns[c]))
                found = static_cast<Column>(c);
        }
        if (!found)
            Fail(WithText(CatalogueProblem::UnknownColumn, header.Line, field));
        if (has(*found)) {
            CatalogueError error = At(CatalogueProblem::ColumnTwice, header.Line);
            error.Column = kCatalogueColumns[static_cast<std::size_t>(*found)];
            Fail(std::move(error));
        }
        columns.push_back(*found);
    }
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

CatalogueLaser Laser(const Record &row, const std::vector<Column> &columns)
{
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
        const std::string &text = row.Fields[i];
        const Column column = columns[i];
        const char *name = kCatalogueColumns[static_cast<std::size_t>(column)];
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
            for (int c = 0; c < static_cast<int>(kColourNames.size()); ++c) {
                if (SameName(text, kColourNames[static_cast<std::size_t>(c)]))
                    colour = c;
            }
            if (!colour)
                Fail(WithText(CatalogueProblem::UnknownColour, row.Line, text));
            break;
        case Column::Spectrum:
            laser.Spectrum = text;
            break;
        }
    }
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

std::vector<CatalogueLaser> Parsed(std::string_view bytes)
{
    if (static_cast<std::int64_t>(bytes.size()) > kCatalogueMostBytes)
        FailTooLarge();
    if (bytes.empty() || bytes == "\xEF\xBB\xBF")
        Fail(CatalogueProblem::Empty, 0);
    const std::string_view text = csv::Decoded(bytes);
    RecordReader reader(text);
    Record header;
    if (!reader.Next(header))
        Fail(CatalogueProblem::NoHeader, 0);
    const std::vector<Column> columns = Columns(header);
    std::vector<CatalogueLaser> lasers;
    std::unordered_map<std::string, int> lineOfName;
    Record row;
    while (reader.Next(row)) {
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
    try {
        return {Parsed(bytes), std::nullopt};
    } catch (Failure &failure) {
        return Refused(fileName, std::move(failure));
    } catch (const csv::Failure &failure) {
        return Refused(fileName, Failure{FromCsv(failure)});
    }
}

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
