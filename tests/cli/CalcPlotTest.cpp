// pelmora-calc --plot: the picture rendered and looked at in known places of the CIE 1931
// diagram, and a picture that cannot be written leaving the old file as it was.
#include "tests/cli/CalcProgram.h"

#include "cli/output/PlotText.h"
#include "diagram/ChromaticityDiagram.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// The darkest of the pixels around a point, as the mean of its three channels.
int DarkestAround(const QImage &image, QPoint centre, int reach)
{
    // Starts at 255, the highest a mean of three 8-bit channels can reach, so a wholly white
    // square returns 255. The square is (2 * reach + 1) pixels a side: reach 1 looks at 9 pixels,
    // reach 5 at 121. The integer mean drops fractions, as (10 + 20 + 31) / 3 = 20.
    int darkest = 255;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QColor c = image.pixelColor(centre + QPoint(dx, dy));
            darkest = std::min(darkest, (c.red() + c.green() + c.blue()) / 3);
        }
    }
    return darkest;
}

// A PNG is read back from disk at whatever size it was written, so callers compare image.size()
// with the size they asked for. The conversion to RGB32 lets image.pixel() be compared exactly
// with kDiagramBackground.
QImage Rendered(const QString &path, QSize size)
{
    if (path.endsWith(u".png"_s))
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    // An SVG has no pixels of its own: it is rasterised here at the requested size, so a picture
    // asked for at 900x500 is read at 900x500.
    QImage image(size, QImage::Format_RGB32);
    // Filling with white first means any area the SVG leaves transparent reads as white rather
    // than as undefined memory.
    image.fill(Qt::white);
    QSvgRenderer renderer(path);
    // An unparsable SVG yields a null image, which callers reject through isNull() or the size
    // comparison.
    if (!renderer.isValid())
        return {};
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    // The marker for an unreadable file cannot equal the old contents a test wrote, so a vanished
    // file fails the comparison visibly instead of quietly matching.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every text of an SVG picture.
QStringList SvgTexts(const QString &path)
{
    QFile file(path);
    // Returning a marker instead of an empty list puts the cause into the failure message that
    // lists every shown text.
    if (!file.open(QIODevice::ReadOnly))
        return {u"<unreadable>"_s};
    QStringList texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // IncludeChildElements gathers text nested in child elements of a text element as one
        // string; trimming drops layout whitespace so exact comparisons with expected labels work.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text"_s)
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    // A parse error is added as an entry so it shows up in the joined list printed when an
    // expected text is missing.
    if (xml.hasError())
        texts << u"<error: %1>"_s.arg(xml.errorString());
    return texts;
}

// The lines of standard error that pelmora-calc wrote itself.
QStringList OwnLines(const QByteArray &err)
{
    QStringList own;
    // Only lines with the program's prefix are kept, so lines that bash or setpriv write to the
    // same stream do not change the count of one message that the failure tests expect.
    for (const QString &line : QString::fromUtf8(err).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"pelmora-calc: "_s))
            own << line;
    }
    return own;
}

} // namespace

// Each *_data slot fills a QtTest table whose rows its partner slot reads with QFETCH; the other
// tests run the program itself, through RunCalc or as a process under bash, and inspect what it
// writes.
class CalcPlotTest : public QObject
{
    Q_OBJECT

private slots:
    void picture_data();
    void picture();
    void pictureTexts_data();
    void pictureTexts();
    void anyDesign_data();
    void anyDesign();
    void legendShare_data();
    void legendShare();
    void whiteLabel_data();
    void whiteLabel();
    void failedPlotKeepsTheFile_data();
    void failedPlotKeepsTheFile();
    void plotIntoAFullDevice();
    void replacedFileKeepsModeAndOwner_data();
    void replacedFileKeepsModeAndOwner();
    void moduleMissingOrBroken_data();
    void moduleMissingOrBroken();
};

void CalcPlotTest::picture_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sizeGiven");

    // With sizeGiven false, --size is left out and the expected 1200x1000 is what the program
    // draws on its own.
    QTest::newRow("png, default size") << u"diagram.png"_s << QSize(1200, 1000) << false;
    QTest::newRow("png, small") << u"diagram.png"_s << QSize(600, 500) << true;
    QTest::newRow("svg, wide") << u"diagram.svg"_s << QSize(900, 500) << true;
}

void CalcPlotTest::picture()
{
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    QFETCH(bool, sizeGiven);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(fileName);
    QStringList arguments = {u"630"_s, u"532"_s,      u"467"_s, u"--plot"_s,
                             path,     u"--format"_s, u"csv"_s};
    if (sizeGiven)
        arguments << u"--size"_s << u"%1x%2"_s.arg(size.width()).arg(size.height());
    // The command line holds the three wavelengths, --plot with its path, and --format csv, with
    // --size appended only when sizeGiven is true.
    const CalcRun run = RunCalc(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The numbers come as without the picture.
    QCOMPARE(run.out, RunCalc(arguments.mid(0, 3) + arguments.mid(5, 2)).out);

    const QImage image = Rendered(path, size);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    // The frame is built on the same rectangle as the picture, so chromaticities map to the same
    // pixels the program used.
    const pelmora::DiagramFrame frame(QRectF(QPointF(0, 0), QSizeF(size)));
    const auto at = [&frame](double x, double y) { return frame.ToPixel({x, y}).toPoint(); };

    // Outside the spectral locus: the background.
    QCOMPARE(image.pixel(at(0.63, 0.57)), pelmora::kDiagramBackground);
    QCOMPARE(image.pixel(at(0.35, 0.02)), pelmora::kDiagramBackground);
    // Inside the horseshoe the colours it stands for: cyan between the locus and the
    // green-blue side, red inside the triangle near its red corner.
    const QColor cyan = image.pixelColor(at(0.05, 0.45));
    QVERIFY2(cyan.red() < cyan.green() && cyan.red() < cyan.blue(), qPrintable(cyan.name()));
    const QColor red = image.pixelColor(at(0.55, 0.34));
    QVERIFY2(red.red() > red.green() && red.red() > red.blue(), qPrintable(red.name()));
    // The primaries' triangle: a dark line halfway along each side, and dark corners.
    const pelmora::Triangle corners = {
        {{0.707918, 0.292027}, {0.170237, 0.796519}, {0.131371, 0.045876}}};
    // (i + 1) % 3 wraps the last corner back to the first, so the three sides checked are 0-1, 1-2
    // and 2-0.
    for (std::size_t i = 0; i < 3; ++i) {
        const pelmora::ChromaticityXY a = corners[i];
        const pelmora::ChromaticityXY b = corners[(i + 1) % 3];
        QVERIFY2(DarkestAround(image, at(a.X, a.Y), 1) < 60, qPrintable(QString::number(i)));
        QVERIFY2(DarkestAround(image, at((a.X + b.X) / 2, (a.Y + b.Y) / 2), 2) < 60,
                 qPrintable(QString::number(i)));
    }
    // The white point's mark.
    QVERIFY(DarkestAround(image, at(0.313, 0.329), 2) < 100);
}

void CalcPlotTest::pictureTexts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("texts");

    // Each row lists texts that must appear among the SVG's text elements; other texts may appear
    // as well.
    QTest::newRow("a named white, shares rounded up")
        << QStringList{u"581"_s, u"579"_s, u"499"_s}
        << QStringList{u"D65"_s, u"BT.709, 1.3 % covered in xy"_s, u"DCI-P3, 1.5 % covered in xy"_s,
                       u"BT.2020, 1.3 % covered in xy"_s};
    QTest::newRow("a white of no name, 99.98 % short of 100.0")
        << QStringList{u"630"_s, u"532"_s, u"467"_s, u"--white"_s, u"0.3127,0.3290"_s}
        << QStringList{u"x 0.3127, y 0.3290"_s, u"BT.709, 100.0 % covered in xy"_s,
                       u"DCI-P3, 99.9 % covered in xy"_s, u"BT.2020, 99.8 % covered in xy"_s};
    QTest::newRow("a white of no name with more digits")
        << QStringList{u"630"_s, u"532"_s, u"467"_s, u"--white"_s, u"0.31271,0.33"_s}
        << QStringList{u"x 0.31271, y 0.3300"_s};
}

// What pelmora-calc has the picture say: the white's name or coordinates, and the legend.
void CalcPlotTest::pictureTexts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, texts);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"diagram.svg"_s);
    // Only the SVG is written here, because its text elements can be read back directly, unlike
    // the pixels of a PNG.
    const CalcRun run = RunCalc(arguments + QStringList{u"--plot"_s, path});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QStringList shown = SvgTexts(path);
    for (const QString &text : texts)
        QVERIFY2(shown.contains(text), qPrintable(text + u" not in: "_s + shown.join(u" | "_s)));
}

void CalcPlotTest::anyDesign_data()
{
    QTest::addColumn<QStringList>("design");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("observersWhites");
    // observersWhites picks what the picture must mark: with true, each observer's white, read
    // from the seen_*_x and seen_*_y keys; with false, the point under the nearest_x and nearest_y
    // keys.
    QTest::newRow("a width and two emitters under the CIE 1964 10° observer, drifting")
        << QStringList{u"636/3"_s,   u"520+530"_s, u"450"_s,  u"--observer"_s,
                       u"1964-10"_s, u"--drift"_s, u"1,1,1"_s}
        << QStringList{u"636/3 nm"_s,
                       u"520+530 nm"_s,
                       u"450 nm"_s,
                       u"CIE 1931 2°"_s,
                       u"CIE 2015 2°"_s,
                       u"CIE 2015 10°"_s,
                       u"references in CIE 1931 x, y"_s,
                       u"636/3 nm / 520+530 nm / 450 nm"_s}
        << true;
    QTest::newRow("lines through the functions, CIE 1931 2°")
        << QStringList{u"630"_s, u"532"_s, u"467"_s, u"--spectral"_s}
        << QStringList{u"630 nm"_s, u"CIE 1964 10°"_s, u"630 / 532 / 467 nm"_s} << true;
    QTest::newRow("a white outside, its nearest")
        << QStringList{u"600/10"_s, u"579"_s, u"499"_s} << QStringList{u"600/10 nm"_s, u"nearest"_s}
        << false;
}

// Any design is drawn in its observer's own diagram: its corners and the whites the observers
// see where pelmora-calc's own figures put them, and named.
void CalcPlotTest::anyDesign()
{
    QFETCH(QStringList, design);
    QFETCH(QStringList, texts);
    QFETCH(bool, observersWhites);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString svg = folder.filePath(u"diagram.svg"_s);
    const QString png = folder.filePath(u"diagram.png"_s);
    // The design runs twice: once into an SVG to read its texts, then into a PNG with --format
    // json so that the drawn pixels can be checked against the figures the same run prints.
    const CalcRun run = RunCalc(design + QStringList{u"--plot"_s, svg});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QStringList shown = SvgTexts(svg);
    for (const QString &text : texts)
        QVERIFY2(shown.contains(text), qPrintable(text + u" not in: "_s + shown.join(u" | "_s)));

    const QSize size(1200, 1000);
    const CalcRun picture =
        RunCalc(design + QStringList{u"--plot"_s, png, u"--format"_s, u"json"_s});
    QCOMPARE(picture.exitCode, 0);
    const QJsonObject figures = QJsonDocument::fromJson(picture.out).object();
    QVERIFY(!figures.isEmpty());
    const QImage image = Rendered(png, size);
    QCOMPARE(image.size(), size);
    const pelmora::DiagramFrame frame(QRectF(QPointF(0, 0), QSizeF(size)));
    const auto at = [&frame](double x, double y) { return frame.ToPixel({x, y}).toPoint(); };
    // The corners at the chosen observer's x, y of the primaries.
    for (const char *primary : {"r", "g", "b"}) {
        const double x = figures.value(u"x_%1"_s.arg(QLatin1StringView(primary))).toDouble();
        const double y = figures.value(u"y_%1"_s.arg(QLatin1StringView(primary))).toDouble();
        QVERIFY(x > 0.0 && y > 0.0);
        QVERIFY2(DarkestAround(image, at(x, y), 1) < 60, primary);
    }
    if (observersWhites) {
        // Each observer's white marked: a dark outline within a mark's reach of it.
        for (const char *seen : {"1931_2", "1964_10", "2015_2", "2015_10"}) {
            // A reach of 5 covers an 11x11 square, enough to catch the outline of a mark that is
            // larger than a line.
            const double x = figures.value(u"seen_%1_x"_s.arg(QLatin1StringView(seen))).toDouble();
            const double y = figures.value(u"seen_%1_y"_s.arg(QLatin1StringView(seen))).toDouble();
            QVERIFY2(DarkestAround(image, at(x, y), 5) < 100, seen);
        }
    } else {
        const double x = figures.value(u"nearest_x"_s).toDouble();
        const double y = figures.value(u"nearest_y"_s).toDouble();
        QVERIFY(x > 0.0 && y > 0.0);
        QVERIFY(DarkestAround(image, at(x, y), 5) < 100);
    }
}

void CalcPlotTest::legendShare_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("shown");

    // Shares appear to one decimal, rounded half up: 0.93249 is 93.249 % and shows 93.2, while
    // 0.93251 shows 93.3.
    QTest::newRow("93.27 %") << 0.9327 << u"93.3"_s;
    QTest::newRow("93.249 %") << 0.93249 << u"93.2"_s;
    QTest::newRow("93.251 %") << 0.93251 << u"93.3"_s;
    QTest::newRow("1.2657 %") << 0.012657 << u"1.3"_s;
    QTest::newRow("0.049 %") << 0.00049 << u"0.0"_s;
    QTest::newRow("0.051 %") << 0.00051 << u"0.1"_s;
    QTest::newRow("none") << 0.0 << u"0.0"_s;
    QTest::newRow("99.949 %") << 0.99949 << u"99.9"_s;
    // Below a full share the text never reaches 100.0: 0.99951 and 0.99999 both show 99.9, and
    // only exactly 1.0 shows 100.0.
    QTest::newRow("99.951 %: not all") << 0.99951 << u"99.9"_s;
    QTest::newRow("99.999 %: not all") << 0.99999 << u"99.9"_s;
    QTest::newRow("all") << 1.0 << u"100.0"_s;
}

void CalcPlotTest::legendShare()
{
    QFETCH(double, share);
    QFETCH(QString, shown);
    QCOMPARE(PlotText::Share(share), shown);
}

void CalcPlotTest::whiteLabel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("label");

    // A name, when given, is the whole label; without one the coordinates show at least four
    // decimals, five when five were given, and six for 1/3.
    QTest::newRow("a preset") << u"D65"_s << 0.313 << 0.329 << u"D65"_s;
    QTest::newRow("four decimals") << QString() << 0.3127 << 0.3290 << u"x 0.3127, y 0.3290"_s;
    QTest::newRow("fewer given") << QString() << 0.3 << 0.33 << u"x 0.3000, y 0.3300"_s;
    QTest::newRow("five given") << QString() << 0.31271 << 0.32905 << u"x 0.31271, y 0.32905"_s;
    QTest::newRow("a third") << QString() << 1.0 / 3.0 << 1.0 / 3.0 << u"x 0.333333, y 0.333333"_s;
}

void CalcPlotTest::whiteLabel()
{
    QFETCH(QString, name);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, label);
    QCOMPARE(PlotText::WhiteLabel(name, x, y), label);
}

void CalcPlotTest::failedPlotKeepsTheFile_data()
{
    QTest::addColumn<QString>("why");
    // Both rows make writing the picture fail in a different way, and the old file must come
    // through unchanged either way.
    QTest::newRow("an unwritable folder") << u"unwritable"_s;
    QTest::newRow("a full disk") << u"full"_s;
}

void CalcPlotTest::failedPlotKeepsTheFile()
{
    QFETCH(QString, why);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"diagram.png"_s);
    // Known old contents are written first, so the final comparison can prove that the failed run
    // left them untouched.
    const QByteArray old = "the picture that was here";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    QString executable = QStringLiteral(PELMORA_CALC_EXECUTABLE);
    // The leading space separates the arguments from the executable's path when the two are joined
    // into one shell line.
    const QString arguments = u" 630 532 467 --plot "_s + path + u" --size 1200x1000"_s;
    QTemporaryDir programCopy;
    QString shell;
    // With no write bit, nothing in the folder can be created, renamed or removed, so the program
    // cannot put a new picture beside the old one.
    const QFileDevice::Permissions readable =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    if (why == u"unwritable"_s) {
        QVERIFY(QFile::setPermissions(folder.path(), readable));
        // Permission bits do not stop root, so in that case the program runs as nobody, which they
        // do stop.
        if (::geteuid() == 0) {
            // Root may write anywhere: the program runs as nobody then, from a copy that
            // nobody may run wherever the build is, its diagram module beside it.
            QVERIFY(programCopy.isValid());
            QVERIFY(QFile::setPermissions(programCopy.path(), readable));
            const QFileInfo built(executable);
            // The diagram module is copied beside the executable because the program looks for it
            // there; without it, the run would fail on loading the module instead of on writing.
            for (const QString &name : {built.fileName(), u"pelmora-calc-plot.so"_s})
                QVERIFY(QFile::copy(built.dir().filePath(name), programCopy.filePath(name)));
            executable = programCopy.filePath(built.fileName());
            shell = u"exec setpriv --reuid=nobody --regid=nogroup --clear-groups "_s + executable +
                    arguments;
        } else {
            shell = u"exec "_s + executable + arguments;
        }
    } else {
        // A file may grow to 4 KiB only; the write fails as on a full disk.
        shell = u"trap '' XFSZ; ulimit -f 4; exec "_s + executable + arguments;
    }
    QProcess process;
    process.start(u"bash"_s, {u"-c"_s, shell});
    // The run is allowed two minutes before the test gives up on it.
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QStringList own = OwnLines(process.readAllStandardError());
    QCOMPARE(own.size(), 1);
    // The error must name --plot and the quoted path, so a user can tell which output failed.
    QVERIFY2(own[0].startsWith(u"pelmora-calc: --plot '"_s + path + u"': "_s), qPrintable(own[0]));
    // No numbers are printed for a command that failed.
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(Contents(path), old);
    // Write permission is restored so the directory can be listed and QTemporaryDir can remove it
    // afterwards.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only diagram.png may remain: any other entry would be a file the failed run left behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList({u"diagram.png"_s}));
}

void CalcPlotTest::plotIntoAFullDevice()
{
    // A device is written into, not replaced: /dev/full refuses the bytes.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"diagram.png"_s);
    // The picture's path is a symbolic link to /dev/full, where every write fails.
    QVERIFY(QFile::link(u"/dev/full"_s, path));
    const CalcRun run = RunCalc({u"630"_s, u"532"_s, u"467"_s, u"--plot"_s, path});
    QCOMPARE(run.exitCode, 1);
    const QStringList own = OwnLines(run.err);
    QCOMPARE(own.size(), 1);
    QVERIFY2(own[0].startsWith(u"pelmora-calc: --plot '"_s + path + u"': "_s), qPrintable(own[0]));
    QCOMPARE(run.out, QByteArray());
    const QFileInfo device(u"/dev/full"_s);
    QVERIFY(device.exists() && !device.isFile());
    // The path must still be a link after the run: replacing it with a regular file would have
    // hidden the failure instead of reporting it.
    QVERIFY(QFileInfo(path).isSymLink());
}

void CalcPlotTest::replacedFileKeepsModeAndOwner_data()
{
    QTest::addColumn<int>("mode");  // of the file that is there before, -1 for none
    QTest::addColumn<int>("umask"); // the program's
    QTest::addColumn<int>("expected");

    QTest::newRow("read-only") << 0444 << 022 << 0444;
    QTest::newRow("owner only") << 0600 << 022 << 0600;
    QTest::newRow("group may write") << 0664 << 077 << 0664;
    // Masking st_mode with 07777 below keeps the set-group bit, so this row checks that it
    // survives the replacement too.
    QTest::newRow("set-group bit") << 02640 << 022 << 02640;
    // With no file beforehand the mode comes from the umask alone: 0666 with 027 masked out gives
    // 0640.
    QTest::newRow("a new file follows the umask") << -1 << 027 << 0640;
}

// A picture drawn over an existing file keeps that file's mode and, as root, its owner and
// group; a new file gets the mode that the umask leaves.
void CalcPlotTest::replacedFileKeepsModeAndOwner()
{
    QFETCH(int, mode);
    QFETCH(int, umask);
    QFETCH(int, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"diagram.png"_s);
    const QByteArray name = QFile::encodeName(path);
    uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    if (mode >= 0) {
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("an older picture");
        }
        // As root, the old file is handed to nobody, so a replacement written as root must be
        // given back to nobody to pass; other users keep their own uid and gid.
        if (::geteuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            QVERIFY(nobody);
            owner = nobody->pw_uid;
            group = nobody->pw_gid;
            QCOMPARE(::chown(name.constData(), owner, group), 0);
        }
        QCOMPARE(::chmod(name.constData(), static_cast<mode_t>(mode)), 0);
    }
    QProcess process;
    // $0 and $1 carry the executable and the path, quoted, so spaces in the temporary path
    // survive; the umask prints as three zero-padded octal digits, 027 as "027".
    process.start(u"bash"_s, {u"-c"_s,
                              u"umask %1; exec \"$0\" 630 532 467 --plot \"$1\""_s.arg(umask, 3, 8,
                                                                                       QChar(u'0')),
                              QStringLiteral(PELMORA_CALC_EXECUTABLE), path});
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitCode(), 0);

    struct stat after
    {
    };
    QCOMPARE(::stat(name.constData(), &after), 0);
    // Both modes are compared as octal strings so a failure prints something like 640 against 644
    // instead of decimal numbers.
    QCOMPARE(QString::number(after.st_mode & 07777, 8), QString::number(expected, 8));
    QCOMPARE(after.st_uid, owner);
    QCOMPARE(after.st_gid, group);
    const QImage image(path);
    QCOMPARE(image.size(), QSize(1200, 1000));
    // A single entry shows the replacement left no temporary file behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList({u"diagram.png"_s}));
}

void CalcPlotTest::moduleMissingOrBroken_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<QString>("reason");
    // A null array means no module file is written at all; "not a library" writes a plain-text
    // file under the module's name.
    QTest::newRow("missing") << QByteArray() << u"no such file"_s;
    QTest::newRow("not a library") << QByteArray("not a library") << u"Cannot load library"_s;
}

// A copy of the program with no diagram module beside it, or a file of that name that is not
// one: --plot fails with one line naming the module and why, and draws nothing.
void CalcPlotTest::moduleMissingOrBroken()
{
    QFETCH(QByteArray, module);
    QFETCH(QString, reason);
    QTemporaryDir programCopy;
    QVERIFY(programCopy.isValid());
    const QFileInfo built(QStringLiteral(PELMORA_CALC_EXECUTABLE));
    const QString executable = programCopy.filePath(built.fileName());
    // Only the executable is copied, so no module from the build folder can be found beside the
    // copy.
    QVERIFY(QFile::copy(built.filePath(), executable));
    if (!module.isNull()) {
        QFile file(programCopy.filePath(u"pelmora-calc-plot.so"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(module);
    }
    const QString path = programCopy.filePath(u"diagram.svg"_s);
    QProcess process;
    process.start(executable, {u"630"_s, u"532"_s, u"467"_s, u"--plot"_s, path});
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 1);
    const QStringList own = OwnLines(process.readAllStandardError());
    QCOMPARE(own.size(), 1);
    // The message must name the module file and, in parentheses, give a reason that contains the
    // text this row expects.
    QVERIFY2(own[0].startsWith(u"pelmora-calc: --plot: the diagram module pelmora-calc-plot.so "
                               "could not be loaded ("_s),
             qPrintable(own[0]));
    QVERIFY2(own[0].contains(reason), qPrintable(own[0]));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    // The picture must not exist: a failed load creates no output file.
    QVERIFY(!QFileInfo::exists(path));
}

} // namespace pelmora

// The include of CalcPlotTest.moc that follows is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(pelmora::CalcPlotTest)
#include "CalcPlotTest.moc"
