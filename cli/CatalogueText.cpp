/*
 * Turns a catalogue reader's structured results into one-line messages in the program's language.
 * CatalogueErrorText puts the file, and the line when known, before the text that Problem picks by
 * the error's kind. Problem fills in the Text, Column, Numbers, Limit or Colour fields as each
 * kind needs. IgnoredColumnsText and LaserOutsideObserverText build warnings of the same FILE or
 * FILE:LINE shape. Every byte string from the reader is decoded as UTF-8 through one helper.
 */
#include "cli/CatalogueText.h"

#include "calc/AcceptedWavelengths.h"
#include "calc/Observers.h"
#include "cli/output/CellLayout.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// The messages' context for translation.
class Catalogue
{
    Q_DECLARE_TR_FUNCTIONS(Catalogue)
};

// UTF-8 text as it is, a leading U+FEFF kept.
QString Utf8(const std::string &text)
{
    // ConvertInitialBom keeps a leading byte-order mark as U+FEFF instead of removing it, so a
    // name or column that starts with one still shows it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

QString ColourName(int colour)
{
    return Utf8(CatalogueColourName(colour));
}

QString AcceptedColumns()
{
    QStringList names;
    // The accepted column names, joined as 'a, b, c' for the unknown-column message.
    for (const char *column : kCatalogueColumns)
        names << QString::fromLatin1(column);
    return names.join(u", "_s);
}

QString RangeOf(int colour)
{
    // colour indexes kAcceptedWavelengths directly, so it must be 0, 1 or 2; the text gives the
    // colour's name, then First to Last in nm.
    const WavelengthRange range = kAcceptedWavelengths[static_cast<std::size_t>(colour)];
    return Catalogue::tr("%1 %2 to %3 nm").arg(ColourName(colour)).arg(range.First).arg(range.Last);
}

// What is wrong, without the place.
QString Problem(const CatalogueError &error)
{
    const QString text = Utf8(error.Text);
    const QString column = Utf8(error.Column);
    // A missing number reads as 0, so a kind whose error carries fewer Numbers still gets a
    // message without reading past the vector.
    const auto number = [&error](std::size_t i) -> qint64 {
        return i < error.Numbers.size() ? error.Numbers[i] : 0;
    };
    switch (error.Problem) {
    case CatalogueProblem::CannotRead:
        return Catalogue::tr("cannot read the file: %1").arg(qt_error_string(error.SystemError));
    case CatalogueProblem::NotRegularFile:
        return Catalogue::tr("not a regular file");
    case CatalogueProblem::TooLarge:
        return Catalogue::tr("larger than %1 MiB, the most a catalogue may have").arg(number(0));
    case CatalogueProblem::Empty:
        return Catalogue::tr("an empty file");
    case CatalogueProblem::NoHeader:
        return Catalogue::tr("no header: only comments and blank lines");
    case CatalogueProblem::NoLaser:
        return Catalogue::tr("no laser: nothing after the header");
    case CatalogueProblem::Utf16:
        // Numbers[0] carries the byte order: 0 means little-endian, any other value big-endian.
        return number(0) == 0 ? Catalogue::tr("UTF-16 text (little-endian); save it as UTF-8")
                              : Catalogue::tr("UTF-16 text (big-endian); save it as UTF-8");
    case CatalogueProblem::NulByte:
        return Catalogue::tr("a NUL byte: binary data, not text");
    case CatalogueProblem::NotUtf8:
        return Catalogue::tr("not UTF-8 text");
    case CatalogueProblem::ControlCharacter:
        // The code point is written as at least four lowercase hex digits padded with zeros, so 27
        // gives U+001b.
        return Catalogue::tr("a control character (U+%1): binary data, not text")
            .arg(number(0), 4, 16, QChar(u'0'));
    case CatalogueProblem::QuoteInsideField:
        return Catalogue::tr("a quote inside a field that does not begin with one (quote the "
                             "field, and double the quote)");
    case CatalogueProblem::QuoteNotClosed:
        return Catalogue::tr("a quote that is not closed");
    case CatalogueProblem::TextAfterQuote:
        return Catalogue::tr("text after a closing quote");
    case CatalogueProblem::UnknownColumn:
        return Catalogue::tr("unknown column '%1'; the columns: %2").arg(text, AcceptedColumns());
    case CatalogueProblem::ColumnTwice:
        return Catalogue::tr("column '%1' named twice").arg(column);
    case CatalogueProblem::ColumnMissing:
        return Catalogue::tr("the header lacks the column '%1'; it needs name and wavelength_nm")
            .arg(column);
    case CatalogueProblem::NotFinite:
        return Catalogue::tr("%1 '%2': not a finite number").arg(column, text);
    case CatalogueProblem::NotNumber:
        return Catalogue::tr("%1 '%2': not a number (C-locale: a full stop as decimal point, no "
                             "group separators)")
            .arg(column, text);
    case CatalogueProblem::WidthOutOfRange:
        return Catalogue::tr("fwhm_nm '%1': outside 0 to %2 nm").arg(text).arg(error.Limit);
    case CatalogueProblem::PowerNotPositive:
        return Catalogue::tr("max_power_w '%1': not above 0 W").arg(text);
    case CatalogueProblem::EfficiencyOutOfRange:
        return Catalogue::tr("wall_plug_efficiency '%1': not a fraction above 0 and at most 1")
            .arg(text);
    case CatalogueProblem::UnknownColour:
        return Catalogue::tr("colour '%1': not red, green or blue").arg(text);
    case CatalogueProblem::FieldCount:
        // Numbers[0] is the count of fields found and Numbers[1] the count of columns, as in '5
        // fields where the header names 6 columns'.
        return Catalogue::tr("%1 fields where the header names %2 columns")
            .arg(number(0))
            .arg(number(1));
    case CatalogueProblem::EmptyRequired:
        return Catalogue::tr("%1 is empty; every laser needs one").arg(column);
    case CatalogueProblem::OutsideColour:
        return Catalogue::tr("wavelength_nm '%1': outside %2's range, %3")
            .arg(text, ColourName(error.Colour), RangeOf(error.Colour));
    case CatalogueProblem::OutsideEveryColour:
        return Catalogue::tr("wavelength_nm '%1': in no primary's range (%2, %3, %4)")
            .arg(text, RangeOf(0), RangeOf(1), RangeOf(2));
    case CatalogueProblem::NameTwice:
        // Numbers[0] is the line on which the name first appeared.
        return Catalogue::tr("name '%1' already on line %2").arg(text).arg(number(0));
    case CatalogueProblem::CountNotWhole:
        return Catalogue::tr("count '%1': not a whole number of units from 1 to %2")
            .arg(text)
            .arg(number(0));
    }
    // Reached only for a Problem value outside the cases above; the message then has nothing after
    // the place.
    return {};
}

} // namespace

QString CatalogueErrorText(const CatalogueError &error)
{
    const QString file = Utf8(error.File);
    // A Line of 0 or less marks a problem with the file as a whole, so the place is just the file
    // name; otherwise it reads like 'lasers.csv:12'.
    const QString where = error.Line > 0 ? u"%1:%2"_s.arg(file).arg(error.Line) : file;
    return u"%1: %2"_s.arg(where, Problem(error));
}

QString IgnoredColumnsText(const QString &path, const std::vector<std::string> &columns)
{
    // No ignored columns means no warning at all: the caller gets an empty string.
    if (columns.empty())
        return {};
    QStringList names;
    for (const std::string &column : columns)
        names << (column.empty() ? Catalogue::tr("(a column without a name)") : Utf8(column));
    return Catalogue::tr("%1: ignoring columns %2").arg(path, names.join(u", "_s));
}

QString LaserOutsideObserverText(const QString &path, const CatalogueLaser &laser,
                                 const Observer &observer)
{
    // The wavelength is written in its shortest form with '.' whatever the regional settings, such
    // as 385.5. The observer's Title is named in the text, and its Name and First to Last range
    // tell which --observer value would accept it.
    return Catalogue::tr("%1:%2: '%3' at %4 nm: outside the %5 observer's functions; accepted: "
                         "with --observer %6, wavelengths from %7 to %8 nm")
        .arg(path)
        .arg(laser.Line)
        .arg(Utf8(laser.Name), FormatNumber(laser.WavelengthNm, NumberStyle::Shortest, u'.'),
             QString::fromUtf8(observer.Title), QString::fromLatin1(observer.Name))
        .arg(observer.First)
        .arg(observer.Last);
}

} // namespace pelmora
