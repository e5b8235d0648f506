// The catalogue file's refusals as pelmora-calc words them: every kind of bad input refused
// with its one-line message, naming the file and the line.
#include "readers/Catalogue.h"
#include "cli/CatalogueText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

constexpr QByteArrayView kHeader = "name,wavelength_nm\n";

// Returns true only if the file opens and every byte is written in one call, so a short write
// stops the test at its QVERIFY instead of leaving a truncated file to be read. For QFile,
// WriteOnly truncates, so each call replaces what an earlier row left.
bool Write(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), bytes.size()) == bytes.size();
}

} // namespace

class CatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void refusesBadContents_data();
    void refusesBadContents();
    void refusesSpecialFiles();
    void namesIgnoredColumns_data();
    void namesIgnoredColumns();

private:
    // One temporary folder serves every test of the object: each row of refusesBadContents writes
    // the same lasers.csv over again, and refusesSpecialFiles adds its files beside it.
    QTemporaryDir m_Folder;
};

void CatalogueTest::refusesBadContents_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("line"); // 0: the file as a whole
    QTest::addColumn<QString>("message");

    // Copied into a QByteArray so that rows can build their contents with header + "…".
    const QByteArray header(kHeader.data(), kHeader.size());
    // The refusal of a wavelength outside every primary ends with this list of all three ranges.
    const QString ranges = u"(red 581 to 829 nm, green 501 to 579 nm, blue 381 to 499 nm)"_s;
    QTest::newRow("empty") << QByteArray() << 0 << u"an empty file"_s;
    // Three bytes that are only a byte-order mark count as an empty file, not as a file with an
    // empty first line.
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF") << 0 << u"an empty file"_s;
    QTest::newRow("comments only") << QByteArray("# lasers\n\n  \n#\r\n") << 0
                                   << u"no header: only comments and blank lines"_s;
    QTest::newRow("header only") << header << 0 << u"no laser: nothing after the header"_s;
    QTest::newRow("no wavelength column")
        << QByteArray("# ours\nname,colour\nA,red\n") << 2
        << u"the header lacks the column 'wavelength_nm'; it needs name and wavelength_nm"_s;
    QTest::newRow("no name column")
        << QByteArray("wavelength_nm\n638\n") << 1
        << u"the header lacks the column 'name'; it needs name and wavelength_nm"_s;
    // "Name" clashes with "name": column names are matched whatever their case, and the message
    // names the lower-case form.
    QTest::newRow("duplicate column")
        << QByteArray("name,wavelength_nm,Name\nA,638,B\n") << 1 << u"column 'name' named twice"_s;
    QTest::newRow("not a number") << header + "A,63x\n"
                                  << 2
                                  << u"wavelength_nm '63x': not a number (C-locale: a full stop "
                                     u"as decimal point, no group separators)"_s;
    // The quotes make "1,5" a single field, so its comma reaches the number check and is refused
    // as not a number, not as an extra field.
    QTest::newRow("decimal comma") << QByteArray("name,wavelength_nm,fwhm_nm\nA,638,\"1,5\"\n") << 2
                                   << u"fwhm_nm '1,5': not a number (C-locale: a full stop as "
                                      u"decimal point, no group separators)"_s;
    QTest::newRow("thousands separator")
        << QByteArray("name,wavelength_nm,max_power_w\nA,638,\"1,000\"\n") << 2
        << u"max_power_w '1,000': not a number (C-locale: a full stop as decimal point, no "
           u"group separators)"_s;
    QTest::newRow("NaN") << QByteArray("name,wavelength_nm,max_power_w\nA,638,NaN\n") << 2
                         << u"max_power_w 'NaN': not a finite number"_s;
    QTest::newRow("infinity") << header + "A,-inf\n"
                              << 2 << u"wavelength_nm '-inf': not a finite number"_s;
    QTest::newRow("overflow") << header + "A,1e999\n"
                              << 2 << u"wavelength_nm '1e999': not a finite number"_s;
    // 1e-999 is finite but rounds to 0 as a double, so it gets past the finiteness check and is
    // refused as not above 0 W.
    QTest::newRow("power too small for a double")
        << QByteArray("name,wavelength_nm,max_power_w\nA,638,1e-999\n") << 2
        << u"max_power_w '1e-999': not above 0 W"_s;
    QTest::newRow("hexadecimal") << header + "A,0x27E\n"
                                 << 2
                                 << u"wavelength_nm '0x27E': not a number (C-locale: a full stop "
                                    u"as decimal point, no group separators)"_s;
    // A field of spaces counts as empty; so does the quoted "  " name on the next row.
    QTest::newRow("empty wavelength") << header + "A, \n"
                                      << 2 << u"wavelength_nm is empty; every laser needs one"_s;
    QTest::newRow("empty name") << header + "\"  \",638\n"
                                << 2 << u"name is empty; every laser needs one"_s;
    // The first laser passes, so the line named is 3, the line of the refused row.
    QTest::newRow("wavelength in no range")
        << header + "A,638\nB,300\n"
        << 3 << u"wavelength_nm '300': in no primary's range "_s + ranges;
    // 580.5 lies in the gap between green's top (579) and red's bottom (581).
    QTest::newRow("wavelength between ranges") << header + "A,580.5\n"
                                               << 2
                                               << u"wavelength_nm '580.5': in no primary's "
                                                  u"range "_s +
                                                      ranges;
    // A colour column limits the check to that primary's range, and "Green" is accepted as green.
    QTest::newRow("wavelength outside its colour")
        << QByteArray("name,wavelength_nm,colour\nA,638,Green\n") << 2
        << u"wavelength_nm '638': outside green's range, green 501 to 579 nm"_s;
    QTest::newRow("unknown colour") << QByteArray("name,wavelength_nm,colour\nA,638,amber\n") << 2
                                    << u"colour 'amber': not red, green or blue"_s;
    QTest::newRow("negative width") << QByteArray("name,wavelength_nm,fwhm_nm\nA,638,-0.1\n") << 2
                                    << u"fwhm_nm '-0.1': outside 0 to 100 nm"_s;
    QTest::newRow("too wide") << QByteArray("name,wavelength_nm,fwhm_nm\nA,638,100.5\n") << 2
                              << u"fwhm_nm '100.5': outside 0 to 100 nm"_s;
    QTest::newRow("zero power") << QByteArray("name,wavelength_nm,max_power_w\nA,638,0\n") << 2
                                << u"max_power_w '0': not above 0 W"_s;
    QTest::newRow("negative power") << QByteArray("name,wavelength_nm,max_power_w\nA,638,-2\n") << 2
                                    << u"max_power_w '-2': not above 0 W"_s;
    QTest::newRow("zero efficiency")
        << QByteArray("name,wavelength_nm,wall_plug_efficiency\nA,638,0\n") << 2
        << u"wall_plug_efficiency '0': not a fraction above 0 and at most 1"_s;
    QTest::newRow("efficiency above one")
        << QByteArray("name,wavelength_nm,wall_plug_efficiency\nA,638,1.01\n") << 2
        << u"wall_plug_efficiency '1.01': not a fraction above 0 and at most 1"_s;
    QTest::newRow("efficiency in per cent")
        << QByteArray("name,wavelength_nm,wall_plug_efficiency\nA,638,30%\n") << 2
        << u"wall_plug_efficiency '30%': not a number (C-locale: a full stop as decimal point, "
           u"no group separators)"_s;
    QTest::newRow("duplicate name") << header + "A,638\n# blue\nB,450\n A ,520\n"
                                    << 5 << u"name 'A' already on line 2"_s;
    QTest::newRow("too many fields") << header + "A,638,1\n"
                                     << 2 << u"3 fields where the header names 2 columns"_s;
    // CRLF line ends are accepted; the short row is the third line.
    QTest::newRow("too few fields")
        << QByteArray("name,wavelength_nm,fwhm_nm\r\nA,638,1\r\nB,450\r\n") << 3
        << u"2 fields where the header names 3 columns"_s;
    QTest::newRow("unterminated quote") << header + "A,638\n\"B,450\nC,520\n"
                                        << 3 << u"a quote that is not closed"_s;
    QTest::newRow("quote inside a field") << header + "A \"x\",638\n"
                                          << 2
                                          << u"a quote inside a field that does not begin with "
                                             u"one (quote the field, and double the quote)"_s;
    QTest::newRow("text after a quote") << header + "\"A\"x,638\n"
                                        << 2 << u"text after a closing quote"_s;
    // The explicit length of 13 keeps the NUL, which a plain string literal would end the array
    // at.
    QTest::newRow("NUL byte") << header + QByteArray("A,638\nB\0,450\n", 13) << 3
                              << u"a NUL byte: binary data, not text"_s;
    QTest::newRow("invalid UTF-8") << header + "A,638\n\xC3\x28,450\n" << 3 << u"not UTF-8 text"_s;
    QTest::newRow("overlong UTF-8") << header + "\xC0\xAF,638\n" << 2 << u"not UTF-8 text"_s;
    QTest::newRow("control character") << header + "A\x1B[2J,638\n"
                                       << 2
                                       << u"a control character (U+001b): binary data, not "
                                          u"text"_s;
    // A carriage return without a following newline does not end a line and is refused as a
    // control character, while CRLF (see "too few fields") is accepted.
    QTest::newRow("lone carriage return") << header + "A,638\rB,450\n"
                                          << 2
                                          << u"a control character (U+000d): binary data, not "
                                             u"text"_s;
    QTest::newRow("binary garbage") << QByteArray("\x7F"
                                                  "ELF\x02\x01\x01\0\0\0",
                                                  10)
                                    << 1 << u"a NUL byte: binary data, not text"_s;
    // UTF-16 is recognised both by its byte-order mark and, in the next row, without one; either
    // way the file as a whole is refused.
    QTest::newRow("UTF-16, little-endian") << QByteArray("\xFF\xFEn\0a\0m\0e\0,\0", 12) << 0
                                           << u"UTF-16 text (little-endian); save it as UTF-8"_s;
    QTest::newRow("UTF-16, big-endian, no mark") << QByteArray("\0n\0a\0m\0e\0,\0w", 12) << 0
                                                 << u"UTF-16 text (big-endian); save it as UTF-8"_s;
    QTest::newRow("count not whole") << QByteArray("name,wavelength_nm,count\nA,638,0\n") << 2
                                     << u"count '0': not a whole number of units from 1 to "
                                        u"1000000"_s;
    QTest::newRow("count column twice") << QByteArray("name,count,wavelength_nm,COUNT\nA,1,638,1\n")
                                        << 1 << u"column 'count' named twice"_s;
    // The header plus filler comes to kCatalogueMostBytes + 1 bytes, one over the limit, and is
    // refused for its size on no line.
    QTest::newRow("just over the limit")
        << header + QByteArray(kCatalogueMostBytes + 1 - header.size(), '#') << 0
        << u"larger than 16 MiB, the most a catalogue may have"_s;
}

void CatalogueTest::refusesBadContents()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, line);
    QFETCH(QString, message);
    QVERIFY(m_Folder.isValid());
    const QString path = m_Folder.filePath(u"lasers.csv"_s);
    QVERIFY(Write(path, contents));
    const QString where = line > 0 ? u"%1:%2"_s.arg(path).arg(line) : path;
    const CatalogueReading reading = ReadCatalogue(path.toStdString());
    // QVERIFY returns from the test on failure, so *reading.Error is dereferenced only once Ok()
    // is known to be false.
    QVERIFY(!reading.Ok());
    QCOMPARE(CatalogueErrorText(*reading.Error), u"%1: %2"_s.arg(where, message));
    QVERIFY(reading.Lasers.empty());
    // The bytes given directly are refused alike, under the name given.
    const CatalogueReading given =
        ParseCatalogue(std::string_view(contents.constData(), contents.size()), "given");
    QVERIFY(!given.Ok());
    QCOMPARE(CatalogueErrorText(*given.Error),
             u"%1: %2"_s.arg(line > 0 ? u"given:%1"_s.arg(line) : u"given"_s, message));
}

// The readable good.csv comes first, so that each refusal below is caused by its path and not by
// the folder or the reader.
void CatalogueTest::refusesSpecialFiles()
{
    QVERIFY(m_Folder.isValid());
    const QString good = m_Folder.filePath(u"good.csv"_s);
    QVERIFY(Write(good, "name,wavelength_nm\nA,638\n"));
    QVERIFY(ReadCatalogue(good.toStdString()).Ok());

    struct Case
    {
        QString Path;
        QString Message;
    };
    QList<Case> cases;
    cases.append({m_Folder.filePath(u"missing.csv"_s),
                  u"cannot read the file: No such file or directory"_s});
    // good.csv is a regular file, so a path that treats it as a folder fails with the system's
    // "Not a directory" text.
    cases.append({good + u"/lasers.csv"_s, u"cannot read the file: Not a directory"_s});
    // Both the folder and /dev/null exist and can be opened, but they are refused because they are
    // not regular files.
    cases.append({m_Folder.path(), u"not a regular file"_s});
    cases.append({u"/dev/null"_s, u"not a regular file"_s});
    // A FIFO without a writer: refused at once, not waited on.
    const QString fifo = m_Folder.filePath(u"fifo.csv"_s);
    // mkfifo returns 0 on success; 0600 lets the owner read and write.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    cases.append({fifo, u"not a regular file"_s});
    // 100 MB, sparse: refused by its size before it is read.
    const QString huge = m_Folder.filePath(u"huge.csv"_s);
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 100 000 000 bytes is more than 16 MiB (16 777 216), so the size alone is enough to
        // refuse the file.
        QVERIFY(file.resize(100'000'000));
    }
    cases.append({huge, u"larger than 16 MiB, the most a catalogue may have"_s});
    // Root reads any file: the permission is checked only for others.
    if (::geteuid() != 0) {
        const QString locked = m_Folder.filePath(u"locked.csv"_s);
        QVERIFY(Write(locked, "name,wavelength_nm\nA,638\n"));
        // An empty Permissions() clears every permission bit, so the owner cannot read the file
        // either.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        cases.append({locked, u"cannot read the file: Permission denied"_s});
    }
    for (const Case &c : cases) {
        const CatalogueReading reading = ReadCatalogue(c.Path.toStdString());
        QVERIFY(!reading.Ok());
        QCOMPARE(CatalogueErrorText(*reading.Error), c.Path + u": "_s + c.Message);
        QVERIFY(reading.Lasers.empty());
    }

    // A name that would break the line is shown escaped, in full.
    const QString odd = m_Folder.filePath(u"two\nlines of a rather long name, not cut short.csv"_s);
    // An empty file under this name is refused as "an empty file"; the expected text has the
    // newline written as backslash-n and the whole long name, not cut short.
    QVERIFY(Write(odd, ""));
    const CatalogueReading oddReading = ReadCatalogue(odd.toStdString());
    QVERIFY(!oddReading.Ok());
    QCOMPARE(CatalogueErrorText(*oddReading.Error),
             m_Folder.filePath(
                 u"two\\nlines of a rather long name, not cut short.csv: an empty file"_s));
}

// An empty message means IgnoredColumnsText returns an empty string and prints no line at all.
void CatalogueTest::namesIgnoredColumns_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message"); // after "FILE: "; empty for none
    // count is a known column, so nothing is ignored.
    QTest::newRow("none") << QByteArray("name,wavelength_nm,count\nA,638,2\n") << QString();
    QTest::newRow("a misspelt column")
        << QByteArray("name,wavelength_nm,fwhm\nA,638,1\n") << u"ignoring columns fwhm"_s;
    QTest::newRow("a column without a name") << QByteArray("name,wavelength_nm,\nA,638,\n")
                                             << u"ignoring columns (a column without a name)"_s;
    // PART_NO repeats part_no whatever its case and is named only once; names are listed in the
    // order they first appear.
    QTest::newRow("each named once")
        << QByteArray("part_no,name,price,wavelength_nm,PART_NO\nX,A,1,638,Y\n")
        << u"ignoring columns part_no, price"_s;
    // The column name is cut after the four-byte character, never inside its bytes, and an
    // ellipsis follows; the final z is dropped.
    QTest::newRow("long text cut short")
        << QByteArray("name,wavelength_nm," + QByteArray(38, 'x') + "\xF0\x9F\x98\x80z\nA,638,1\n")
        << u"ignoring columns "_s + QString(38, u'x') + u"\U0001F600…"_s;
    // A tab, a newline and U+2028 in a quoted header are written as escapes, so the report stays
    // on one line.
    QTest::newRow("line ends and separators escaped")
        << QByteArray("name,wavelength_nm,\"a\tb\nc\xE2\x80\xA8"
                      "d\"\nA,638,1\n")
        << u"ignoring columns a\\u0009b\\nc\\u2028d"_s;
}

// The columns a catalogue's reader ignores, named on one line after the file's name.
void CatalogueTest::namesIgnoredColumns()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    const CatalogueReading reading =
        ParseCatalogue(std::string_view(contents.constData(), contents.size()), "given");
    // Ignored columns are not a refusal: the reading succeeds with its one laser.
    QVERIFY(reading.Ok());
    QCOMPARE(reading.Lasers.size(), std::size_t{1});
    const QString line = IgnoredColumnsText(u"lasers.csv"_s, reading.IgnoredColumns);
    QCOMPARE(line, message.isEmpty() ? QString() : u"lasers.csv: "_s + message);
    // Whatever the column names hold, the report must be a single line.
    QVERIFY(!line.contains(u'\n'));
}

} // namespace pelmora

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(pelmora::CatalogueTest)
#include "CatalogueTest.moc"
