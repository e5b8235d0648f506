// pelmora-calc --design FILE run as a whole process: the documented example against the same
// design as a command line, the refusals of a document and of the options beside it.
#include "CalcProgram.h"

#include "document/DesignJson.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// Succeeds only if the file opens and every byte is written. An existing file is replaced, because
// WriteOnly truncates it.
bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives an empty array when the file cannot be opened, so a missing page fails the content checks
// that follow instead of raising an error.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of the first fenced block of `language` in Markdown, with its last line end.
QByteArray FencedBlock(const QByteArray &markdown, const QByteArray &language)
{
    // The opening fence must be followed directly by a line end. The block ends at the next line
    // that starts with three backticks. For "```sh\npelmora-calc 1\n```" the result is
    // "pelmora-calc 1\n". Gives an empty array if either fence is missing.
    const QByteArray open = "```" + language + '\n';
    const qsizetype start = markdown.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype end = markdown.indexOf("\n```", start + open.size());
    if (end < 0)
        return {};
    return markdown.mid(start + open.size(), end + 1 - start - open.size());
}

// A design of three lines, with one field of the document as `field` (a key and its value).
QByteArray Lines(const QByteArray &field = {})
{
    // The field is spliced in just before "primaries", so it must be a whole key and value ending
    // in a comma and a space, such as R"("lumens": 100, )".
    return R"({"format": "pelmora-design", "version": 1, )" + field +
           R"("primaries": [{"emitters": [{"wavelength_nm": 638}]},
               {"emitters": [{"wavelength_nm": 532}]}, {"emitters": [{"wavelength_nm": 445}]}]})";
}

} // namespace

class DesignProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void documentedExample();
    void spectraBesideTheDocument();
    void refusals_data();
    void refusals();
    void plot();

private:
    // Made the current folder in initTestCase. Every later test writes and reads its files by
    // relative name inside it, and QTemporaryDir removes the folder when the object is destroyed.
    QTemporaryDir m_Folder;
};

void DesignProgramTest::initTestCase()
{
    QVERIFY(m_Folder.isValid());
    QVERIFY(QDir(m_Folder.path()).mkdir(u"designs"_s));
    QVERIFY(Write(m_Folder.filePath(u"designs/r.csv"_s),
                  "wavelength_nm,power\n636,0\n638,0.5\n640,1\n642,0.2\n644,0\n"));
    // The third line has a power that is not a number. The spectrum refusal row expects it to be
    // reported as designs/bad.csv:3.
    QVERIFY(Write(m_Folder.filePath(u"designs/bad.csv"_s), "wavelength_nm,power\n640,1\n641,x\n"));
    // Making the folder current is what lets the other tests use relative names such as d.json and
    // designs/r.csv.
    QVERIFY(QDir::setCurrent(m_Folder.path()));
}

void DesignProgramTest::documentedExample()
{
    const QByteArray markdown =
        ReadAll(QStringLiteral(PELMORA_SOURCE_DIR "/docs/design-format.md"));
    // The page's json block must read as a design and then be written back byte for byte.
    const QByteArray json = FencedBlock(markdown, "json");
    const QByteArray line = FencedBlock(markdown, "sh").trimmed();
    QVERIFY(json.startsWith("{\n"));
    QVERIFY(line.startsWith("pelmora-calc "));
    // The example as the program writes it: the page shows the format as it is.
    const auto read = ReadDesignJson(json);
    QVERIFY(std::holds_alternative<DesignDocument>(read));
    QCOMPARE(DesignJson(std::get<DesignDocument>(read)), json);

    QVERIFY(Write(u"example.json"_s, json));
    // mid(1) drops the leading pelmora-calc, so the rest become RunCalc's arguments. The line is
    // split on single spaces, so the documented command must not depend on shell quoting.
    const QStringList arguments = QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts).mid(1);
    // In each format, the command line and the design must give the same exit code, error stream
    // and output.
    for (const QString &format : {u"text"_s, u"csv"_s, u"json"_s}) {
        const CalcRun expected = RunCalc(arguments + QStringList{u"--format"_s, format});
        const CalcRun run = RunCalc({u"--design"_s, u"example.json"_s, u"--format"_s, format});
        QCOMPARE(expected.exitCode, 0);
        QVERIFY(expected.err.isEmpty());
        QVERIFY(expected.out.contains("1000"));
        QCOMPARE(run.exitCode, expected.exitCode);
        QCOMPARE(run.err, expected.err);
        QCOMPARE(run.out, expected.out);
    }
    // --columns as the command line's.
    const QStringList columns = {u"--format"_s, u"csv"_s, u"--columns"_s, u"cct_k,power_r_w"_s};
    const CalcRun expected = RunCalc(arguments + columns);
    const CalcRun run = RunCalc(QStringList{u"--design"_s, u"example.json"_s} + columns);
    // The csv for the two columns asked for has exactly two lines, and the design run must match
    // it byte for byte.
    QCOMPARE(expected.OutLines().size(), 2);
    QCOMPARE(run.out, expected.out);
}

void DesignProgramTest::spectraBesideTheDocument()
{
    // Run from another folder than the document's: the spectrum is the document's neighbour.
    QVERIFY(Write(u"designs/measured.json"_s,
                  R"({"format": "pelmora-design", "version": 1, "lumens": 100, "primaries": [
                      {"emitters": [{"spectrum": "r.csv"}]}, {"emitters": [{"wavelength_nm": 532}]},
                      {"emitters": [{"wavelength_nm": 445}]}]})"));
    // The command-line form names the spectrum with @ and a path relative to the working folder.
    // The document names it r.csv, relative to designs/.
    const CalcRun expected = RunCalc({u"@designs/r.csv"_s, u"532"_s, u"445"_s, u"--lumens"_s,
                                      u"100"_s, u"--format"_s, u"json"_s});
    const CalcRun run =
        RunCalc({u"--design"_s, u"designs/measured.json"_s, u"--format"_s, u"json"_s});
    QCOMPARE(expected.exitCode, 0);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected.out);
}

// Each row gives the bytes written as d.json, the options beside --design, and the expected start
// of the error after "pelmora-calc: ". Texts that end at "accepted: " or ": " fix only that
// prefix.
void DesignProgramTest::refusals_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error");
    const QStringList none;
    QTest::newRow("a width out of range")
        << QByteArray(R"({"format": "pelmora-design", "version": 1, "primaries": [
               {"emitters": [{"wavelength_nm": 638}]}, {"emitters": [{"wavelength_nm": 532}]},
               {"emitters": [{"wavelength_nm": 445, "fwhm_nm": 120}]}]})")
        << none
        << u"d.json: /primaries/2/emitters/0/fwhm_nm: width out of range; accepted: from 0 to "
           "100 nm"_s;
    QTest::newRow("a misspelt key")
        << Lines(R"("lumen": 100, )") << none << u"d.json: /lumen: unknown key; accepted: "_s;
    QTest::newRow("a newer version") << Lines().replace("\"version\": 1", "\"version\": 2") << none
                                     << u"d.json: /version: version 2 is newer"_s;
    QTest::newRow("not JSON") << QByteArray("{\"format\"") << none << u"d.json: not JSON: "_s;
    QTest::newRow("a white outside the locus")
        << Lines(R"("white": {"x": 0.1, "y": 0.1}, )") << none
        << u"d.json: /white: outside the spectral locus, not a real colour; accepted: "_s;
    // The spectrum path resolves against the document's folder, here the current one. The
    // spectrum's own FILE:LINE refusal follows the JSON pointer.
    QTest::newRow("a spectrum's own refusal")
        << QByteArray(R"({"format": "pelmora-design", "version": 1, "primaries": [
               {"emitters": [{"spectrum": "designs/bad.csv"}]}, {"emitters": [{"wavelength_nm": 532}]},
               {"emitters": [{"wavelength_nm": 445}]}]})")
        << none << u"d.json: /primaries/0/emitters/0/spectrum: designs/bad.csv:3: "_s;
    QTest::newRow("the primaries beside it")
        << Lines() << QStringList{u"638"_s, u"532"_s, u"445"_s}
        << u"extra argument '638': the design document holds the primaries"_s;
    // Each option whose value the document already holds is refused beside --design with the same
    // message, named after the option.
    for (const QStringList &option :
         {QStringList{u"--white"_s, u"D50"_s}, QStringList{u"--observer"_s, u"1964-10"_s},
          QStringList{u"--lumens"_s, u"100"_s}, QStringList{u"--shape"_s, u"lorentzian"_s},
          QStringList{u"--spectral"_s}, QStringList{u"--drift"_s, u"1,1,1"_s},
          QStringList{u"--max-power"_s, u"1,1,1"_s}, QStringList{u"--sweep"_s},
          QStringList{u"--catalogue"_s, u"lasers.csv"_s}}) {
        QTest::addRow("%s beside it", qPrintable(option.front()))
            << Lines() << option
            << option.front() + u": not with --design, whose document holds the design"_s;
    }
}

void DesignProgramTest::refusals()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    QVERIFY(Write(u"d.json"_s, document));
    // A refusal exits with status 2, prints nothing on standard output and writes only its message
    // to standard error.
    const CalcRun run = RunCalc(QStringList{u"--design"_s, u"d.json"_s} + options);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    const QString message = QString::fromUtf8(run.err);
    // One line.
    QCOMPARE(message.count(u'\n'), 1);
    QVERIFY2(message.startsWith(u"pelmora-calc: "_s + error), qPrintable(message));
}

void DesignProgramTest::plot()
{
    QVERIFY(Write(u"d.json"_s, Lines()));
    // --plot and --size still apply to a design run, and the svg's width attribute follows the
    // --size value.
    const CalcRun run =
        RunCalc({u"--design"_s, u"d.json"_s, u"--plot"_s, u"d.svg"_s, u"--size"_s, u"400x300"_s});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("638"));
    const QByteArray svg = ReadAll(u"d.svg"_s);
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("width=\"400"));
    // The file missing: refused before anything is drawn.
    const CalcRun missing = RunCalc({u"--design"_s, u"gone.json"_s, u"--plot"_s, u"gone.svg"_s});
    QCOMPARE(missing.exitCode, 2);
    QVERIFY2(missing.err.startsWith("pelmora-calc: gone.json: cannot read the design: "),
             missing.err.constData());
    // A document that cannot be read must leave no picture file behind.
    QVERIFY(!QFile::exists(u"gone.svg"_s));
}

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::DesignProgramTest)
#include "DesignProgramTest.moc"
