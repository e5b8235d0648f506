#pragma once

#include "calc/MeasuredSpectrum.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// What refused a spectrum's file. Each names the arguments of SpectrumError it fills.
enum class SpectrumProblem {
    CannotRead,       // SystemError: the errno of open, fstat or read
    NotRegularFile,   // a folder, a FIFO, a device
    TooLarge,         // Numbers: {the most MiB}
    Empty,            // no byte, or a byte-order mark alone
    NoHeader,         // only comments and blank lines
    NulByte,          // Line
    NotUtf8,          // Line
    ControlCharacter, // Line; Numbers: {the character's code}
    QuoteInsideField, // Line
    QuoteNotClosed,   // Line: where the quote opened
    TextAfterQuote,   // Line
    UnknownColumn,    // Line; Text: the header's field
    ColumnTwice,      // Line; Column
    ColumnMissing,    // Line; Column: the column the header lacks
    FieldCount,       // Line; Numbers: {the row's fields, the header's columns}
    EmptyField,       // Line; Column
    NotFinite,        // Line; Column, Text
    NotNumber,        // Line; Column, Text
    NegativePower,    // Line; Text
    OutOfRange,       // Line; Text: the wavelength
    NotIncreasing,    // Line; Text: the wavelength; Previous: the one before
    TooClose,         // Line; Text: the wavelength; Previous: the one before
    NoSample,         // nothing after the header
    OneSample,        // Line: the only sample's
    AllZero,          // every power 0
};

// A refused spectrum: the problem and what its message names. Texts are UTF-8 as shown on one
// line (as the catalogue's errors show them).
struct SpectrumError
{
    SpectrumProblem Problem = SpectrumProblem::Empty;
    std::string File; // the file's name, shown whole
    int Line = 0;     // 0: the file as a whole
    std::string Column;
    std::string Text;
    std::string Previous;
    std::vector<std::int64_t> Numbers;
    int SystemError = 0;

    friend bool operator==(const SpectrumError &, const SpectrumError &) = default;
};

// The samples in the file's order (they pass FaultOf), or what refused the file.
struct SpectrumReading
{
    std::vector<SpectrumSample> Samples;
    std::optional<SpectrumError> Error;

    bool Ok() const { return !Error.has_value(); }
};

// The largest spectrum read: a larger file is refused before it is read.
inline constexpr std::int64_t kSpectrumMostBytes = 8 * 1024 * 1024;

// The columns of a spectrum's header.
inline constexpr const char *kSpectrumColumns[] = {"wavelength_nm", "power"};

// A spectrometer's measurement as CSV: a header naming wavelength_nm and power (in either
// order, any case), then one sample a row, wavelengths in nm increasing by at least
// kLeastSpectrumStep, powers relative, finite and not negative, not all zero. The text is read
// as a catalogue is (RFC 4180 fields, CRLF or LF, UTF-8 with or without a byte-order mark,
// '#' comment lines and blank lines skipped, C-locale numbers). fileName (UTF-8) is only
// shown in an error.
SpectrumReading ParseSpectrum(std::string_view bytes, std::string_view fileName);

// The file at path (UTF-8) read and parsed; a FIFO, a device or a folder is refused without
// waiting on it, a file over kSpectrumMostBytes before its content is read.
SpectrumReading ReadSpectrum(const std::string &path);

} // namespace pelmora
