#include "readers/Catalogue.h"

#include "calc/AcceptedWavelengths.h"
#include "calc/Emitters.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// The messages' context for translation.
class Catalogue
{
    Q_DECLARE_TR_FUNCTIONS(Catalogue)
};

enum class Column { Name, Wavelength, Fwhm, MaxPower, Efficiency, Colour };

struct ColumnName
{
    Column Which;
    const char *Name;
};
constexpr std::array<ColumnName, 6> kColumns = {{
    {Column::Name, "name"},
    {Column::Wavelength, "wavelength_nm"},
    {Column::Fwhm, "fwhm_nm"},
    {Column::MaxPower, "max_power_w"},
    {Column::Efficiency, "wall_plug_efficiency"},
    {Column::Colour, "colour"},
}};

constexpr std::array<const char *, 3> kColourNames = {"red", "green", "blue"};

// An error of the file as a whole, or of one line.
class Failure
{
public:
    Failure(int line, QString message) : Line(line), Message(std::move(message)) {}
    int Line; // 0: the file as a whole
    QString Message;
};

// Text quoted in a message, on one line: cut after kMostShown characters unless whole.
constexpr qsizetype kMostShown = 40;
QString Shown(const QString &text, qsizetype most = kMostShown)
{
    QString shown;
    for (const QChar c : text.left(most)) {
        if (c == u'\n')
            shown += u"\\n"_s;
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                 c == QChar::ParagraphSeparator)
            shown += u"\\u%1"_s.arg(int(c.unicode()), 4, 16, QChar(u'0'));
        else
            shown += c;
    }
    if (most >= 0 && text.size() > most)
        shown += u'…';
    return shown;
}

CatalogueReading Refused(const QString &fileName, const Failure &failure)
{
    const QString where = failure.Line > 0 ? u"%1:%2"_s.arg(Shown(fileName, -1)).arg(failure.Line)
                                           : Shown(fileName, -1);
    return {{}, u"%1: %2"_s.arg(where, failure.Message)};
}

QString AcceptedColumns()
{
    QStringList names;
    for (const ColumnName &column : kColumns)
        names << QString::fromLatin1(column.Name);
    return names.join(u", "_s);
}

QString RangeOf(int colour)
{
    return Catalogue::tr("%1 %2 to %3 nm")
        .arg(CatalogueColourName(colour))
        .arg(kAcceptedWavelengths[colour].First)
        .arg(kAcceptedWavelengths[colour].Last);
}

// The bytes as text: no NUL, valid UTF-8 (a leading byte-order mark dropped), and no control
// character but tab and line ends (LF, or CR before LF).
QString Decoded(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // The line of a byte: one more than the line ends before it.
    const auto lineOf = [&bytes](qsizetype at) {
        return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
    };
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        throw Failure(lineOf(nul), Catalogue::tr("a NUL byte: binary data, not text"));
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        // Which line: UTF-8 never has a line end's byte inside a sequence, so each line is
        // decoded alone.
        qsizetype start = 0;
        for (;;) {
            const qsizetype end = bytes.indexOf('\n', start);
            const QByteArrayView piece =
                bytes.sliced(start, (end < 0 ? bytes.size() : end) - start);
            QStringDecoder alone(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
            const QString decoded = alone(piece); // decoded only when made a QString
            if (alone.hasError() || end < 0)
                throw Failure(lineOf(start), Catalogue::tr("not UTF-8 text"));
            start = end + 1;
        }
    }
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            ++line;
            continue;
        }
        const bool lineEnd = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        if (c.category() == QChar::Other_Control && c != u'\t' && !lineEnd)
            throw Failure(line, Catalogue::tr("a control character (U+%1): binary data, "
                                              "not text")
                                    .arg(int(c.unicode()), 4, 16, QChar(u'0')));
    }
    return text;
}

struct Record
{
    QStringList Fields;
    int Line = 0;
};

// RFC 4180 records, each field without the blanks around it; comment lines and blank lines
// left out.
class RecordReader
{
public:
    explicit RecordReader(const QString &text) : m_Text(text) {}

    // The next record, or false at the end of the text.
    bool Next(Record &record)
    {
        while (m_At < m_Text.size()) {
            qsizetype first = m_At;
            while (first < m_Text.size() && IsBlank(m_Text[first]))
                ++first;
            if (first < m_Text.size() && m_Text[first] == u'#') {
                SkipLine();
                continue;
            }
            if (first == m_Text.size() || AtLineEnd(first)) {
                m_At = first;
                SkipLine();
                continue;
            }
            record.Line = m_Line;
            record.Fields.clear();
            ReadFields(record.Fields);
            return true;
        }
        return false;
    }

private:
    static bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

    bool AtLineEnd(qsizetype at) const
    {
        return m_Text[at] == u'\n' ||
               (m_Text[at] == u'\r' && at + 1 < m_Text.size() && m_Text[at + 1] == u'\n');
    }

    // Past the next line end, or to the end of the text.
    void SkipLine()
    {
        const qsizetype end = m_Text.indexOf(u'\n', m_At);
        m_At = end < 0 ? m_Text.size() : end + 1;
        ++m_Line;
    }

    void ReadFields(QStringList &fields)
    {
        for (;;) {
            fields << ReadField();
            if (m_At == m_Text.size())
                return;
            if (m_Text[m_At] == u',') {
                ++m_At;
                continue;
            }
            // A line end: what ReadField stops at besides a comma.
            SkipLine();
            return;
        }
    }

    QString ReadField()
    {
        while (m_At < m_Text.size() && IsBlank(m_Text[m_At]))
            ++m_At;
        if (m_At < m_Text.size() && m_Text[m_At] == u'"')
            return ReadQuoted();
        const qsizetype first = m_At;
        while (m_At < m_Text.size() && m_Text[m_At] != u',' && !AtLineEnd(m_At)) {
            if (m_Text[m_At] == u'"')
                throw Failure(m_Line, Catalogue::tr("a quote inside a field that does not "
                                                    "begin with one (quote the field, "
                                                    "and double the quote)"));
            ++m_At;
        }
        return m_Text.sliced(first, m_At - first).trimmed();
    }

    QString ReadQuoted()
    {
        const int opened = m_Line;
        ++m_At;
        QString value;
        for (;;) {
            if (m_At == m_Text.size())
                throw Failure(opened, Catalogue::tr("a quote that is not closed"));
            const QChar c = m_Text[m_At];
            if (c == u'"') {
                if (m_At + 1 < m_Text.size() && m_Text[m_At + 1] == u'"') {
                    value += u'"';
                    m_At += 2;
                    continue;
                }
                ++m_At;
                break;
            }
            if (c == u'\r' && AtLineEnd(m_At)) {
                ++m_At;
                continue;
            }
            if (c == u'\n')
                ++m_Line;
            value += c;
            ++m_At;
        }
        while (m_At < m_Text.size() && IsBlank(m_Text[m_At]))
            ++m_At;
        if (m_At < m_Text.size() && m_Text[m_At] != u',' && !AtLineEnd(m_At))
            throw Failure(m_Line, Catalogue::tr("text after a closing quote"));
        return value.trimmed();
    }

    const QString &m_Text;
    qsizetype m_At = 0;
    int m_Line = 1;
};

// The header's columns, in the file's order.
QList<Column> Columns(const Record &header)
{
    QList<Column> columns;
    for (const QString &field : header.Fields) {
        const ColumnName *found = nullptr;
        for (const ColumnName &column : kColumns) {
            if (field.compare(QLatin1StringView(column.Name), Qt::CaseInsensitive) == 0)
                found = &column;
        }
        if (found == nullptr)
            throw Failure(header.Line, Catalogue::tr("unknown column '%1'; the columns: %2")
                                           .arg(Shown(field), AcceptedColumns()));
        if (columns.contains(found->Which))
            throw Failure(
                header.Line,
                Catalogue::tr("column '%1' named twice").arg(QString::fromLatin1(found->Name)));
        columns << found->Which;
    }
    for (const Column required : {Column::Name, Column::Wavelength}) {
        if (!columns.contains(required))
            throw Failure(header.Line,
                          Catalogue::tr("the header lacks the column '%1'; it needs name "
                                        "and wavelength_nm")
                              .arg(QString::fromLatin1(kColumns[int(required)].Name)));
    }
    return columns;
}

// A finite number, C-locale, or a failure naming the column.
double Number(const QString &text, const char *column, int line)
{
    const QString name = QString::fromLatin1(column);
    bool ok = false;
    const double value = text.toDouble(&ok);
    QString bare = text.toLower();
    if (bare.startsWith(u'+') || bare.startsWith(u'-'))
        bare.remove(0, 1);
    if (bare == u"nan"_s || bare == u"inf"_s || bare == u"infinity"_s || std::isinf(value))
        throw Failure(line, Catalogue::tr("%1 '%2': not a finite number").arg(name, Shown(text)));
    // A number too close to 0 for a double is read as 0, its nearest, for the range to judge.
    static const QRegularExpression decimal(u"^([0-9]+\\.?[0-9]*|\\.[0-9]+)(e[+-]?[0-9]+)?$"_s);
    if (!ok && value == 0.0 && decimal.match(bare).hasMatch())
        return 0.0;
    if (!ok)
        throw Failure(line, Catalogue::tr("%1 '%2': not a number (C-locale: a full stop as "
                                          "decimal point, no group separators)")
                                .arg(name, Shown(text)));
    return value;
}

bool InRange(double wavelength, int colour)
{
    return wavelength >= kAcceptedWavelengths[colour].First &&
           wavelength <= kAcceptedWavelengths[colour].Last;
}

CatalogueLaser Laser(const Record &row, const QList<Column> &columns)
{
    if (row.Fields.size() != columns.size())
        throw Failure(row.Line, Catalogue::tr("%1 fields where the header names %2 columns")
                                    .arg(row.Fields.size())
                                    .arg(columns.size()));
    CatalogueLaser laser;
    laser.Line = row.Line;
    std::optional<int> colour;
    QString wavelengthText;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString &text = row.Fields[i];
        const Column column = columns[i];
        const char *name = kColumns[int(column)].Name;
        if (text.isEmpty() && (column == Column::Name || column == Column::Wavelength))
            throw Failure(
                row.Line,
                Catalogue::tr("%1 is empty; every laser needs one").arg(QString::fromLatin1(name)));
        if (text.isEmpty())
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
            if (!(laser.FwhmNm >= 0.0 && laser.FwhmNm <= kMaxFwhm))
                throw Failure(row.Line, Catalogue::tr("fwhm_nm '%1': outside 0 to %2 nm")
                                            .arg(Shown(text))
                                            .arg(kMaxFwhm));
            break;
        case Column::MaxPower:
            laser.MaxPowerW = Number(text, name, row.Line);
            if (!(*laser.MaxPowerW > 0.0))
                throw Failure(row.Line,
                              Catalogue::tr("max_power_w '%1': not above 0 W").arg(Shown(text)));
            break;
        case Column::Efficiency:
            laser.WallPlugEfficiency = Number(text, name, row.Line);
            if (!(*laser.WallPlugEfficiency > 0.0 && *laser.WallPlugEfficiency <= 1.0))
                throw Failure(row.Line,
                              Catalogue::tr("wall_plug_efficiency '%1': not a fraction above "
                                            "0 and at most 1")
                                  .arg(Shown(text)));
            break;
        case Column::Colour:
            for (int c = 0; c < int(kColourNames.size()); ++c) {
                if (text.compare(QLatin1StringView(kColourNames[c]), Qt::CaseInsensitive) == 0)
                    colour = c;
            }
            if (!colour)
                throw Failure(
                    row.Line,
                    Catalogue::tr("colour '%1': not red, green or blue").arg(Shown(text)));
            break;
        }
    }
    if (colour) {
        if (!InRange(laser.WavelengthNm, *colour))
            throw Failure(row.Line, Catalogue::tr("wavelength_nm '%1': outside %2's range, %3")
                                        .arg(Shown(wavelengthText), CatalogueColourName(*colour),
                                             RangeOf(*colour)));
        laser.Colour = *colour;
        return laser;
    }
    for (int c = 0; c < int(kAcceptedWavelengths.size()); ++c) {
        if (InRange(laser.WavelengthNm, c)) {
            laser.Colour = c;
            return laser;
        }
    }
    throw Failure(row.Line, Catalogue::tr("wavelength_nm '%1': in no primary's range (%2, %3, %4)")
                                .arg(Shown(wavelengthText), RangeOf(0), RangeOf(1), RangeOf(2)));
}

QList<CatalogueLaser> Parsed(QByteArrayView bytes)
{
    if (bytes.size() > kCatalogueMostBytes)
        throw Failure(0, Catalogue::tr("larger than %1 MiB, the most a catalogue may have")
                             .arg(kCatalogueMostBytes / (1024 * 1024)));
    if (bytes.isEmpty() || bytes == "\xEF\xBB\xBF")
        throw Failure(0, Catalogue::tr("an empty file"));
    const QString text = Decoded(bytes);
    RecordReader reader(text);
    Record header;
    if (!reader.Next(header))
        throw Failure(0, Catalogue::tr("no header: only comments and blank lines"));
    const QList<Column> columns = Columns(header);
    QList<CatalogueLaser> lasers;
    QHash<QString, int> lineOfName;
    Record row;
    while (reader.Next(row)) {
        CatalogueLaser laser = Laser(row, columns);
        if (const auto before = lineOfName.constFind(laser.Name); before != lineOfName.cend())
            throw Failure(
                row.Line,
                Catalogue::tr("name '%1' already on line %2").arg(Shown(laser.Name)).arg(*before));
        lineOfName.insert(laser.Name, laser.Line);
        lasers << std::move(laser);
    }
    if (lasers.isEmpty())
        throw Failure(0, Catalogue::tr("no laser: nothing after the header"));
    return lasers;
}

// Closes a file descriptor when it leaves scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_Fd(fd) {}
    ~Descriptor()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return m_Fd; }

private:
    int m_Fd;
};

QString SystemError(int error)
{
    return Catalogue::tr("cannot read the file: %1").arg(qt_error_string(error));
}

// The file's bytes: a regular file, at most one byte above the limit (which Parsed refuses).
QByteArray Contents(const QString &path)
{
    // Opened without waiting for a writer (a FIFO), then looked at before anything is read.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        throw Failure(0, SystemError(errno));
    struct stat status = {};
    if (::fstat(file.Get(), &status) != 0)
        throw Failure(0, SystemError(errno));
    if (!S_ISREG(status.st_mode))
        throw Failure(0, Catalogue::tr("not a regular file"));
    if (status.st_size > kCatalogueMostBytes)
        throw Failure(0, Catalogue::tr("larger than %1 MiB, the most a catalogue may have")
                             .arg(kCatalogueMostBytes / (1024 * 1024)));
    // Read to the end, for the size may have changed since: a file that grew is refused by
    // the limit as soon as it passes it, and never read further.
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(status.st_size) + 1);
    qsizetype read = 0;
    for (;;) {
        if (read == bytes.size()) {
            if (bytes.size() > kCatalogueMostBytes)
                break;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, kCatalogueMostBytes + 1));
        }
        const ssize_t got =
            ::read(file.Get(), bytes.data() + read, static_cast<std::size_t>(bytes.size() - read));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Failure(0, SystemError(errno));
        if (got == 0)
            break;
        read += got;
    }
    bytes.resize(read);
    return bytes;
}

} // namespace

QString CatalogueColourName(int colour)
{
    return QString::fromLatin1(kColourNames[colour]);
}

CatalogueReading ParseCatalogue(QByteArrayView bytes, const QString &fileName)
{
    try {
        return {Parsed(bytes), QString()};
    } catch (const Failure &failure) {
        return Refused(fileName, failure);
    }
}

CatalogueReading ReadCatalogue(const QString &path)
{
    QByteArray bytes;
    try {
        bytes = Contents(path);
    } catch (const Failure &failure) {
        return Refused(path, failure);
    }
    return ParseCatalogue(bytes, path);
}

} // namespace pelmora
