/*
 * Turns a refused spectrum's error record into a one-line message in the program's language, and
 * words the case of an observer that sees none of a spectrum. Spectrum files are read through a
 * cache kept for the whole process and keyed by the path string, so each file is read and its
 * spectrum built once; a refused file raises UsageError. Catalogue entries are resolved against
 * the catalogue's own folder.
 */
#include "cli/SpectrumText.h"

#include "calc/Observers.h"
#include "cli/arguments/UsageError.h"
#include "cli/output/CellLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <memory>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// The messages' context for translation.
class Spectrum
{
    // Gives tr() the translation context "Spectrum" for every message here.
    Q_DECLARE_TR_FUNCTIONS(Spectrum)
};

QString Utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Nm(double value)
{
    // Wavelengths in messages always use a full stop, whatever the language.
    return FormatNumber(value, NumberStyle::Shortest, u'.');
}

// What is wrong, without the place.
QString Problem(const SpectrumError &error)
{
    const QString text = Utf8(error.Text);
    const QString column = Utf8(error.Column);
    // A number the record lacks reads as 0, so a message never indexes past Numbers.
    const auto number = [&error](std::size_t i) -> qint64 {
        return i < error.Numbers.size() ? error.Numbers[i] : 0;
    };
    switch (error.Problem) {
    case SpectrumProblem::CannotRead:
        return Spectrum::tr("cannot read the spectrum: %1").arg(qt_error_string(error.SystemError));
    case SpectrumProblem::NotRegularFile:
        return Spectrum::tr("not a regular file");
    case SpectrumProblem::TooLarge:
        return Spectrum::tr("larger than %1 MiB, the most a spectrum may have").arg(number(0));
    case SpectrumProblem::Empty:
        return Spectrum::tr("an empty file");
    case SpectrumProblem::NoHeader:
        return Spectrum::tr("no header: only comments and blank lines; a spectrum begins with "
                            "wavelength_nm,power");
    case SpectrumProblem::NulByte:
        return Spectrum::tr("a NUL byte: binary data, not text");
    case SpectrumProblem::NotUtf8:
        return Spectrum::tr("not UTF-8 text");
    case SpectrumProblem::ControlCharacter:
        // The code point in hexadecimal, padded to four digits: 31 becomes "001F".
        return Spectrum::tr("a control character (U+%1): binary data, not text")
            .arg(number(0), 4, 16, QChar(u'0'));
    case SpectrumProblem::QuoteInsideField:
        return Spectrum::tr("a quote inside a field that does not begin with one");
    case SpectrumProblem::QuoteNotClosed:
        return Spectrum::tr("a quote that is not closed");
    case SpectrumProblem::TextAfterQuote:
        return Spectrum::tr("text after a closing quote");
    case SpectrumProblem::UnknownColumn:
        return Spectrum::tr("unknown column '%1'; a spectrum's columns: wavelength_nm, power")
            .arg(text);
    case SpectrumProblem::ColumnTwice:
        return Spectrum::tr("column '%1' named twice").arg(column);
    case SpectrumProblem::ColumnMissing:
        return Spectrum::tr("the header lacks the column '%1'; it needs wavelength_nm and power")
            .arg(column);
    case SpectrumProblem::FieldCount:
        return Spectrum::tr("%1 fields where the header names %2 columns")
            .arg(number(0))
            .arg(number(1));
    case SpectrumProblem::EmptyField:
        return Spectrum::tr("%1 is empty; every sample needs a wavelength and a power").arg(column);
    case SpectrumProblem::NotFinite:
        return Spectrum::tr("%1 '%2': not a finite number").arg(column, text);
    case SpectrumProblem::NotNumber:
        return Spectrum::tr("%1 '%2': not a number (C-locale: a full stop as decimal point, no "
                            "group separators)")
            .arg(column, text);
    case SpectrumProblem::NegativePower:
        return Spectrum::tr("power '%1': negative; accepted: 0 or more").arg(text);
    case SpectrumProblem::OutOfRange:
        return Spectrum::tr("wavelength_nm '%1': outside %2 to %3 nm")
            .arg(text, Nm(kLeastSpectrumWavelength), Nm(kMostSpectrumWavelength));
    case SpectrumProblem::NotIncreasing:
        return Spectrum::tr("wavelength_nm '%1' not above the sample before it, %2 nm; "
                            "wavelengths must increase")
            .arg(text, Utf8(error.Previous));
    case SpectrumProblem::TooClose:
        return Spectrum::tr("wavelength_nm '%1' less than %2 nm above the sample before it, %3 nm")
            .arg(text, Nm(kLeastSpectrumStep), Utf8(error.Previous));
    case SpectrumProblem::NoSample:
        return Spectrum::tr("no sample: nothing after the header");
    case SpectrumProblem::OneSample:
        return Spectrum::tr("one sample alone: the spectrum is linear between samples, and "
                            "needs two or more");
    case SpectrumProblem::AllZero:
        return Spectrum::tr("every power is 0: no light");
    }
    // Reached only for a value outside the listed cases: empty text.
    return {};
}

} // namespace

QString SpectrumErrorText(const SpectrumError &error)
{
    const QString file = Utf8(error.File);
    // A line of 0 or less means the file as a whole: "FILE: problem"; otherwise "FILE:12:
    // problem".
    const QString where = error.Line > 0 ? u"%1:%2"_s.arg(file).arg(error.Line) : file;
    return u"%1: %2"_s.arg(where, Problem(error));
}

QString SpectrumUnseenText(const MeasuredSpectrum &spectrum, const Observer &observer)
{
    // The first arg fills %1 to %4; the observer's limits then fill %5 and %6 as integers.
    return Spectrum::tr("%1: the %2 observer sees none of the spectrum (samples from %3 to %4 "
                        "nm); accepted: power within %5 to %6 nm")
        .arg(Utf8(spectrum.Name()), QString::fromUtf8(observer.Title),
             Nm(spectrum.Samples().front().Wavelength), Nm(spectrum.Samples().back().Wavelength))
        .arg(observer.First)
        .arg(observer.Last);
}

SharedSpectrum SpectrumOfFile(const QString &path)
{
    // One run is one process: the files read so far, by the path given.
    static QHash<QString, SharedSpectrum> read;
    if (const auto found = read.constFind(path); found != read.constEnd())
        return *found;
    const std::string name = path.toStdString();
    const SpectrumReading reading = ReadSpectrum(name);
    if (!reading.Ok())
        throw UsageError(SpectrumErrorText(*reading.Error));
    // Every later caller for this path gets this same shared, const spectrum.
    auto spectrum = std::make_shared<const MeasuredSpectrum>(reading.Samples, name);
    read.insert(path, spectrum);
    return spectrum;
}

SharedSpectrum CatalogueSpectrum(const QString &cataloguePath, const std::string &spectrum)
{
    const QString file = QString::fromStdString(spectrum);
    if (QDir::isAbsolutePath(file))
        return SpectrumOfFile(file);
    const QString folder = QFileInfo(cataloguePath).path();
    // A catalogue in the working folder gives ".", and the name is kept as it is; otherwise
    // "lasers/cat.csv" with "red.csv" gives "lasers/red.csv".
    return SpectrumOfFile(folder == u"."_s ? file : QDir(folder).filePath(file));
}

} // namespace pelmora
