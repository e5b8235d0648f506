/*
 * Turns a spectrum's CSV bytes into samples, or into one SpectrumError naming what refused them.
 * ReadSpectrum reads the file under kSpectrumMostBytes and hands the bytes to ParseSpectrum, which
 * runs Parsed: a size and emptiness check, csv::Decoded, then the header mapped to columns by
 * Columns, then each row checked in turn. Errors travel as exceptions, either this file's Failure
 * with a finished SpectrumError or a csv::Failure that FromCsv translates. Both are caught at the
 * two entry points and wrapped by Refused, which adds the file's name.
 */
#include "readers/Spectrum.h"

#include "readers/CsvRecords.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pelmora {

namespace {

// Each value indexes kSpectrumColumns (Wavelength 0, Power 1), so the casts both ways depend on
// the two keeping the same order.
enum class Column { Wavelength, Power };
constexpr std::size_t kColumnCount = std::size(kSpectrumColumns);

// Kept apart from csv::Failure so ParseSpectrum can tell a finished spectrum error from one still
// to be translated.
struct Failure
{
    SpectrumError Error;
};

SpectrumError At(SpectrumProblem problem, int line)
{
    SpectrumError error;
    error.Problem = problem;
    error.Line = line;
    return error;
}

[[noreturn]] void Fail(SpectrumError error)
{
    throw Failure{std::move(error)};
}

[[noreturn]] void Fail(SpectrumProblem problem, int line)
{
    Fail(At(problem, line));
}

SpectrumError FromCsv(const csv::Failure &failure)
{
    // Indexed by csv::Problem's value, so the entries must keep that enum's order and count.
    static constexpr SpectrumProblem kProblems[] = {
        SpectrumProblem::CannotRead,       SpectrumProblem::NotRegularFile,
        SpectrumProblem::TooLarge,         SpectrumProblem::NulByte,
        SpectrumProblem::NotUtf8,          SpectrumProblem::ControlCharacter,
        SpectrumProblem::QuoteInsideField, SpectrumProblem::QuoteNotClosed,
        SpectrumProblem::TextAfterQuote,   SpectrumProblem::NotFinite,
        SpectrumProblem::NotNumber,
    };
    SpectrumError error = At(kProblems[static_cast<std::size_t>(failure.What)], failure.Line);
    error.Text = failure.Text;
    error.SystemError = failure.SystemError;
    if (failure.What == csv::Problem::ControlCharacter)
        error.Numbers = {failure.Code};
    // The limit in MiB for the message: 8 * 1024 * 1024 bytes gives 8.
    if (failure.What == csv::Problem::TooLarge)
        error.Numbers = {kSpectrumMostBytes / (1024 * 1024)};
    return error;
}

// The header's columns, in the file's order: both, once each.
std::vector<Column> Columns(const csv::Record &header)
{
    std::vector<Column> columns;
    for (const std::string &field : header.Fields) {
        std::optional<Column> found;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            // Compared regardless of case, so "Power" and "POWER" both match "power"; the reader
            // has already trimmed the field.
            if (csv::SameName(field, kSpectrumColumns[c]))
                found = static_cast<Column>(c);
        }
        if (!found) {
            SpectrumError error = At(SpectrumProblem::UnknownColumn, header.Line);
            error.Text = csv::Shown(field);
            Fail(std::move(error));
        }
        // A repeat is refused at its second occurrence, before the missing check, so "power,power"
        // reports ColumnTwice rather than ColumnMissing.
        if (std::find(columns.begin(), columns.end(), *found) != columns.end()) {
            SpectrumError error = At(SpectrumProblem::ColumnTwice, header.Line);
            error.Column = kSpectrumColumns[static_cast<std::size_t>(*found)];
            Fail(std::move(error));
        }
        columns.push_back(*found);
    }
    // Every field is by now known and unique, so passing this check leaves exactly both columns,
    // in the file's order.
    for (const Column required : {Column::Wavelength, Column::Power}) {
        if (std::find(columns.begin(), columns.end(), required) == columns.end()) {
            SpectrumError error = At(SpectrumProblem::ColumnMissing, header.Line);
            error.Column = kSpectrumColumns[static_cast<std::size_t>(required)];
            Fail(std::move(error));
        }
    }
    return columns;
}

// csv::Number's NotFinite or NotNumber keeps its line and shown text, and gains the column's name
// here.
double Number(const std::string &text, Column column, int line)
{
    try {
        return csv::Number(text, line);
    } catch (const csv::Failure &failure) {
        SpectrumError error = FromCsv(failure);
        error.Column = kSpectrumColumns[static_cast<std::size_t>(column)];
        Fail(std::move(error));
    }
}

std::vector<SpectrumSample> Parsed(std::string_view bytes)
{
    // Checked again because ParseSpectrum takes bytes directly, and Contents may return one byte
    // past the limit for a file that grew while it was read.
    if (static_cast<std::int64_t>(bytes.size()) > kSpectrumMostBytes) {
        SpectrumError error = At(SpectrumProblem::TooLarge, 0);
        error.Numbers = {kSpectrumMostBytes / (1024 * 1024)};
        Fail(std::move(error));
    }
    // These are told apart from NoHeader, which is for text holding only comments and blank lines.
    if (bytes.empty() || bytes == "\xEF\xBB\xBF")
        Fail(SpectrumProblem::Empty, 0);
    csv::RecordReader reader(csv::Decoded(bytes));
    csv::Record header;
    if (!reader.Next(header))
        Fail(SpectrumProblem::NoHeader, 0);
    const std::vector<Column> columns = Columns(header);

    std::vector<SpectrumSample> samples;
    std::string previousText;
    int firstLine = 0;
    csv::Record row;
    while (reader.Next(row)) {
        // A row "500,1,2" under a two-column header gives Numbers {3, 2}.
        if (row.Fields.size() != columns.size()) {
            SpectrumError error = At(SpectrumProblem::FieldCount, row.Line);
            error.Numbers = {static_cast<std::int64_t>(row.Fields.size()),
                             static_cast<std::int64_t>(columns.size())};
            Fail(std::move(error));
        }
        SpectrumSample sample;
        // Indexed by Column, not by file order, so messages quote each column's original text
        // whatever the header's order.
        std::array<std::string, kColumnCount> texts;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string &text = row.Fields[i];
            // Caught before Number so it reports EmptyField with the column, not NotNumber.
            if (text.empty()) {
                SpectrumError error = At(SpectrumProblem::EmptyField, row.Line);
                error.Column = kSpectrumColumns[static_cast<std::size_t>(columns[i])];
                Fail(std::move(error));
            }
            texts[static_cast<std::size_t>(columns[i])] = text;
            const double value = Number(text, columns[i], row.Line);
            (columns[i] == Column::Wavelength ? sample.Wavelength : sample.Power) = value;
        }
        const std::string &wavelengthText = texts[static_cast<std::size_t>(Column::Wavelength)];
        // Power is checked before the wavelength range, so a row failing both reports
        // NegativePower.
        if (sample.Power < 0.0) {
            SpectrumError error = At(SpectrumProblem::NegativePower, row.Line);
            error.Text = csv::Shown(texts[static_cast<std::size_t>(Column::Power)]);
            Fail(std::move(error));
        }
        if (!(sample.Wavelength >= kLeastSpectrumWavelength &&
              sample.Wavelength <= kMostSpectrumWavelength)) {
            SpectrumError error = At(SpectrumProblem::OutOfRange, row.Line);
            error.Text = csv::Shown(wavelengthText);
            Fail(std::move(error));
        }
        if (!samples.empty()) {
            const double step = sample.Wavelength - samples.back().Wavelength;
            // A step of 0 or less is NotIncreasing: after 500, a row with 499 gives -1. A positive
            // step below kLeastSpectrumStep less kSpectrumStepSlack is TooClose.
            if (!(step > 0.0) || step < kLeastSpectrumStep - kSpectrumStepSlack) {
                SpectrumError error =
                    At(step > 0.0 ? SpectrumProblem::TooClose : SpectrumProblem::NotIncreasing,
                       row.Line);
                error.Text = csv::Shown(wavelengthText);
                error.Previous = csv::Shown(previousText);
                Fail(std::move(error));
            }
        } else {
            firstLine = row.Line;
        }
        // Kept as written, so Previous quotes "5.0e2" rather than a reformatted 500.
        previousText = wavelengthText;
        samples.push_back(sample);
    }
    if (samples.empty())
        Fail(SpectrumProblem::NoSample, 0);
    // firstLine was set when the first sample was accepted, so the message points at that row.
    if (samples.size() == 1)
        Fail(SpectrumProblem::OneSample, firstLine);
    // What is left for the core's own check of the samples: that there is power at all.
    if (FaultOf(samples))
        Fail(SpectrumProblem::AllZero, 0);
    return samples;
}

SpectrumReading Refused(std::string_view fileName, SpectrumError error)
{
    SpectrumReading reading;
    reading.Error = std::move(error);
    // kWhole keeps the name uncut, and bytes in it that are not UTF-8 are shown as U+FFFD.
    reading.Error->File = csv::Shown(fileName, csv::kWhole);
    return reading;
}

} // namespace

SpectrumReading ParseSpectrum(std::string_view bytes, std::string_view fileName)
{
    try {
        return {Parsed(bytes), std::nullopt};
    } catch (Failure &failure) {
        return Refused(fileName, std::move(failure.Error));
    } catch (const csv::Failure &failure) {
        return Refused(fileName, FromCsv(failure));
    }
}

SpectrumReading ReadSpectrum(const std::string &path)
{
    std::string bytes;
    try {
        bytes = csv::Contents(path, kSpectrumMostBytes);
    } catch (const csv::Failure &failure) {
        return Refused(path, FromCsv(failure));
    }
    return ParseSpectrum(bytes, path);
}

} // namespace pelmora
