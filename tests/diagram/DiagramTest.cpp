/*
 * Checks the chromaticity diagram end to end: the picture from DrawChromaticityDiagram, its SVG
 * form, the label layout from LayOutChromaticityDiagram, and how SaveChromaticityDiagram handles
 * files. Pixel tests map a chromaticity x, y to a pixel through a DiagramFrame over the same
 * rectangle the diagram is drawn into, then sort the pixel's colour loosely with Matches.
 * initTestCase fills m_Content once and every test reads it, while labelsNeverCollide works on a
 * copy with its own wavelengths and white. The file tests first set up folders, permissions, a
 * file-size limit or device links, then check that a failed save leaves the old file in place and
 * no stray files behind.
 */
#include "calc/SpectralTables.h"
#include "diagram/ChromaticityDiagram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelmora;
using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// What a pixel of the picture should look like.
enum class Looks {
    Background,
    Light,
    Reddish,
    Greenish,
    Bluish,
};

// Sorts loosely, so the tests don't depend on exact shades: a hue needs its channel at least 40
// above both others, so (230, 180, 170) is Reddish because 230 ≥ 220 and 230 ≥ 210. Only
// Background asks for one exact colour, kDiagramBackground.
bool Matches(QRgb pixel, Looks looks)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    switch (looks) {
    case Looks::Background:
        return pixel == kDiagramBackground;
    case Looks::Light:
        return std::min({r, g, b}) >= 200;
    case Looks::Reddish:
        return r >= g + 40 && r >= b + 40;
    case Looks::Greenish:
        return g >= r + 40 && g >= b + 40;
    case Looks::Bluish:
        return b >= r + 40 && b >= g + 40;
    }
    // Reached only for a value outside the enum's listed members, which matches no look.
    return false;
}

// Floors rather than rounds, so the result is the pixel that contains the point: 12.7, 40.2 gives
// pixel (12, 40). The frame spans the image from (0, 0), the same rectangle that Rendered and the
// SVG test draw into.
QPoint PixelAt(QSize size, ChromaticityXY xy)
{
    const QPointF at = DiagramFrame(QRectF(QPointF(0, 0), QSizeF(size))).ToPixel(xy);
    return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
}

// Returns an empty array when the file cannot be opened, so a comparison with earlier contents
// then fails instead of passing.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and one write call took every byte.
bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// stat follows symbolic links, so a link to a device counts as a device; a failed stat gives
// false.
bool IsCharacterDevice(const char *path)
{
    struct stat status
    {
    };
    return ::stat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

// Root may create files in any folder: for as long as this lives, the effective user is
// nobody, so that folder permissions count.
class Unprivileged
{
public:
    // Only a process running as root changes its effective user; for any other user, folder
    // permissions already apply and nothing changes.
    Unprivileged() : m_WasRoot(::geteuid() == 0)
    {
        if (m_WasRoot && ::seteuid(65534) != 0)
            qFatal("cannot become an unprivileged user");
    }
    // Gives root back at the end of the scope, so later tests and cleanup run as before; qFatal
    // stops the whole run if either switch fails.
    ~Unprivileged()
    {
        if (m_WasRoot && ::seteuid(0) != 0)
            qFatal("cannot become root again");
    }
    Q_DISABLE_COPY(Unprivileged)

private:
    // Whether the constructor switched users; the destructor switches back only then.
    bool m_WasRoot;
};

// Files of a folder besides the one given, such as a temporary file left behind.
QStringList OthersIn(const QString &folder, const QString &name)
{
    // Hidden and system entries count too, so a leftover file whose name starts with a dot is
    // still found; folders are not listed.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.removeAll(name);
    return files;
}

// Whether a line of this width meets a rectangle: points along it every quarter pixel, each
// the middle of a square as wide as the line.
bool LineMeets(const QLineF &line, double width, const QRectF &rect)
{
    // Growing the rectangle by half the width on each side lets each sample point stand for a
    // square as wide as the line: a point half a width outside the rectangle still touches it.
    const QRectF reach = rect.adjusted(-width / 2.0, -width / 2.0, width / 2.0, width / 2.0);
    const int steps = std::max(1, static_cast<int>(std::ceil(line.length() * 4.0)));
    for (int i = 0; i <= steps; ++i) {
        if (reach.contains(line.pointAt(static_cast<double>(i) / steps)))
            return true;
    }
    return false;
}

double DistanceTo(const QRectF &rect, QPointF point)
{
    // Zero on an axis where the point lies between the rectangle's sides: left 10, right 20 and x
    // 25 give dx = max(-15, 0, 5) = 5, and a point inside the rectangle is at distance 0.
    const double dx = std::max({rect.left() - point.x(), 0.0, point.x() - rect.right()});
    const double dy = std::max({rect.top() - point.y(), 0.0, point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

// One decimal per coordinate keeps failure messages short but still places the label.
QString Describe(const DiagramLayout::Label &label)
{
    const QRectF r = label.Rect;
    return u"'%1' at %2,%3 %4x%5"_s.arg(label.Text)
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

} // namespace
} // namespace pelmora

// QTest's addColumn and QFETCH need these types registered as meta-types. The alias is needed
// because the comma in std::array<int, 3> would split the macro's argument.
Q_DECLARE_METATYPE(pelmora::Looks)
using Wavelengths = std::array<int, 3>;
Q_DECLARE_METATYPE(Wavelengths)

namespace pelmora {

class DiagramTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void knownPoints_data();
    void knownPoints();
    void cornersHaveTheTrianglesColour_data();
    void cornersHaveTheTrianglesColour();
    void svgShowsTheSamePicture();
    void labelsNeverCollide_data();
    void labelsNeverCollide();
    void labelsAreDrawnWhereLaidOut();
    void filesAreWrittenAndReadBack_data();
    void filesAreWrittenAndReadBack();
    void failuresLeaveTheFileAsItWas_data();
    void failuresLeaveTheFileAsItWas();
    void aFailedWriteLeavesTheFileAsItWas();
    void devicesAreWrittenNotReplaced();

private:
    QImage Rendered(QSize size) const;

    // Built once from the CIE 1931 tables and shared by every test, like m_Content.
    GamutCalculator m_Gamut{Cie1931Tables()};
    DiagramContent m_Content;
};

// Runs once before the first test. The 630, 532 and 467 nm primaries with a D65 white at 0.3127,
// 0.3290 make the baseline picture that the known points of the pixel tests are chosen for.
void DiagramTest::initTestCase()
{
    m_Content.Wavelengths = {630, 532, 467};
    m_Content.Primaries = m_Gamut.PrimariesOf(630, 532, 467);
    m_Content.White = {0.3127, 0.3290};
    m_Content.WhiteName = u"D65"_s;
    m_Content.ReferenceLegends = {u"BT.709"_s, u"DCI-P3"_s, u"BT.2020"_s};
}

// The image is not filled before drawing, so a Background check passes only where the drawing
// itself painted kDiagramBackground. Ending the painter before returning finishes the painting on
// the image.
QImage DiagramTest::Rendered(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawChromaticityDiagram(painter, QRectF(QPointF(0, 0), QSizeF(size)), m_Gamut, m_Content);
    painter.end();
    return image;
}

// Three sizes, one taller than wide, times six points make 18 rows, so each point must hold at
// every aspect ratio.
void DiagramTest::knownPoints_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<Looks>("looks");

    // Away from grid lines, marks, labels, the legend and every triangle's edges.
    struct Point
    {
        const char *Tag;
        double X, Y;
        Looks Expected;
    };
    const Point points[] = {
        {"inside near 520 nm is green", 0.12, 0.72, Looks::Greenish},
        {"inside towards 610 nm is red", 0.55, 0.36, Looks::Reddish},
        {"inside near 450 nm is blue", 0.21, 0.12, Looks::Bluish},
        {"next to the white point is light", 0.325, 0.345, Looks::Light},
        {"above the red end is background", 0.66, 0.55, Looks::Background},
        {"below the line of purples is background", 0.72, 0.12, Looks::Background},
    };
    for (const QSize size : {QSize(1200, 1000), QSize(640, 480), QSize(700, 900)}) {
        for (const Point &p : points) {
            QTest::addRow("%dx%d, %s", size.width(), size.height(), p.Tag)
                << size << p.X << p.Y << p.Expected;
        }
    }
}

void DiagramTest::knownPoints()
{
    QFETCH(QSize, size);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(Looks, looks);
    const QImage image = Rendered(size);
    const QRgb pixel = image.pixel(PixelAt(size, {x, y}));
    // The failure message gives the pixel's actual colour as #rrggbb.
    QVERIFY2(Matches(pixel, looks), qPrintable(QColor::fromRgb(pixel).name()));
}

void DiagramTest::cornersHaveTheTrianglesColour_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1200x1000") << QSize(1200, 1000);
    QTest::newRow("320x240") << QSize(320, 240);
}

void DiagramTest::cornersHaveTheTrianglesColour()
{
    QFETCH(QSize, size);
    // Each primary's own pixel must be exactly kDiagramPrimaries; comparing as QColor makes a
    // failure print both colours.
    const QImage image = Rendered(size);
    for (const ChromaticityXY &corner : m_Content.Primaries)
        QCOMPARE(QColor::fromRgb(image.pixel(PixelAt(size, corner))),
                 QColor::fromRgb(kDiagramPrimaries));
    // Next to a corner, outside the locus and away from the label, there is background.
    const QPoint red = PixelAt(size, m_Content.Primaries[0]);
    // Index 0 is the 630 nm primary. A twentieth of the height above it is 50 px at 1200x1000 and
    // 12 px at 320x240, so the offset scales with the picture.
    QCOMPARE(image.pixel(red + QPoint(0, -size.height() / 20)), kDiagramBackground);
}

// The SVG draws the same picture: drawn back, its known points look the same.
void DiagramTest::svgShowsTheSamePicture()
{
    const QSize size(800, 700);
    // The SVG bytes go straight into the renderer; isValid is false if it could not parse them.
    QSvgRenderer renderer(RenderChromaticityDiagram(DiagramFormat::Svg, size, m_Gamut, m_Content));
    QVERIFY(renderer.isValid());
    QImage image(size, QImage::Format_RGB32);
    // Filled gray first, so pixels the SVG leaves unpainted hold a known colour instead of
    // whatever the new image held.
    image.fill(Qt::gray);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    // The same known points as knownPoints, without the red and light ones.
    QVERIFY(Matches(image.pixel(PixelAt(size, {0.12, 0.72})), Looks::Greenish));
    QVERIFY(Matches(image.pixel(PixelAt(size, {0.21, 0.12})), Looks::Bluish));
    QVERIFY(Matches(image.pixel(PixelAt(size, {0.66, 0.55})), Looks::Background));
    QVERIFY(Matches(image.pixel(PixelAt(size, {0.72, 0.12})), Looks::Background));
    for (const ChromaticityXY &corner : m_Content.Primaries)
        QCOMPARE(QColor::fromRgb(image.pixel(PixelAt(size, corner))),
                 QColor::fromRgb(kDiagramPrimaries));
}

// Nine sizes, from 100x100 to 10000x10000, times ten triangles times two whites give 180 rows.
// Some triangles list their primaries in reverse order or put them close together. The second
// white's name is long text, so a wide label must find room as well.
void DiagramTest::labelsNeverCollide_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Wavelengths>("wavelengths");
    QTest::addColumn<double>("whiteX");
    QTest::addColumn<double>("whiteY");
    QTest::addColumn<QString>("whiteName");

    const std::array<int, 3> triangles[] = {
        {581, 579, 499}, {630, 532, 467}, {700, 546, 435}, {829, 501, 381}, {610, 560, 480},
        {640, 520, 450}, {600, 590, 470}, {660, 510, 490}, {450, 520, 650}, {565, 555, 545},
    };
    const QSize sizes[] = {QSize(100, 100),   QSize(160, 120),   QSize(320, 240),
                           QSize(640, 480),   QSize(900, 500),   QSize(700, 900),
                           QSize(1200, 1000), QSize(3000, 2000), QSize(10000, 10000)};
    for (const QSize size : sizes) {
        for (const std::array<int, 3> &t : triangles) {
            QTest::addRow("%dx%d, %d %d %d, D65", size.width(), size.height(), t[0], t[1], t[2])
                << size << t << 0.3127 << 0.3290 << u"D65"_s;
            QTest::addRow("%dx%d, %d %d %d, x,y", size.width(), size.height(), t[0], t[1], t[2])
                << size << t << 1.0 / 3.0 << 1.0 / 3.0 << u"x 0.333333, y 0.333333"_s;
        }
    }
}

// No text meets another, a marker, the triangle's edges or a locus mark; none leaves the
// picture, and the diagram's own labels stay inside the plot near what they name. The locus
// marks that are drawn stand apart.
void DiagramTest::labelsNeverCollide()
{
    QFETCH(QSize, size);
    QFETCH(Wavelengths, wavelengths);
    QFETCH(double, whiteX);
    QFETCH(double, whiteY);
    QFETCH(QString, whiteName);
    // Works on a copy, so m_Content stays as initTestCase set it for other tests; the longer
    // legend texts are harder to place.
    DiagramContent content = m_Content;
    content.Wavelengths = {wavelengths[0], wavelengths[1], wavelengths[2]};
    content.Primaries = m_Gamut.PrimariesOf(wavelengths[0], wavelengths[1], wavelengths[2]);
    content.White = {whiteX, whiteY};
    content.WhiteName = whiteName;
    content.ReferenceLegends = {u"BT.709, 100.0 % covered in xy"_s,
                                u"DCI-P3, 99.9 % covered in xy"_s,
                                u"BT.2020, 99.8 % covered in xy"_s};
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const DiagramFrame frame(area);
    // Frame units scale the distance limits below with the picture's size.
    const double unit = frame.Unit();
    const DiagramLayout layout = LayOutChromaticityDiagram(area, m_Gamut, content);
    using Kind = DiagramLayout::Kind;

    QStringList corners;
    QStringList whites;
    for (qsizetype i = 0; i < layout.Labels.size(); ++i) {
        const DiagramLayout::Label &label = layout.Labels[i];
        QVERIFY2(area.contains(label.Rect), qPrintable(Describe(label)));
        QVERIFY2(!label.Rect.isEmpty(), qPrintable(Describe(label)));
        // Each pair of labels is checked once, with j starting after i.
        for (qsizetype j = i + 1; j < layout.Labels.size(); ++j) {
            QVERIFY2(!label.Rect.intersects(layout.Labels[j].Rect),
                     qPrintable(Describe(label) + u" meets "_s + Describe(layout.Labels[j])));
        }
        for (const QRectF &marker : layout.Markers)
            QVERIFY2(!label.Rect.intersects(marker), qPrintable(Describe(label)));
        for (const QLineF &edge : layout.Edges) {
            QVERIFY2(!LineMeets(edge, layout.EdgeWidth, label.Rect),
                     qPrintable(Describe(label) + u" meets an edge"_s));
        }
        for (const QLineF &tick : layout.Ticks) {
            QVERIFY2(!LineMeets(tick, layout.TickWidth, label.Rect),
                     qPrintable(Describe(label) + u" meets a locus mark"_s));
        }
        // Legends are exempt; only labels that name something in the plot must lie within
        // layout.Plot.
        if (label.What == Kind::Corner || label.What == Kind::White || label.What == Kind::Mark)
            QVERIFY2(layout.Plot.contains(label.Rect), qPrintable(Describe(label)));
        if (label.What == Kind::Corner) {
            corners << label.Text;
            // Corner labels read like '630 nm', so dropping the last three characters leaves the
            // number. find returns the end when the number is none of the three, which makes k 3,
            // and the next check refuses that.
            const int wavelength = label.Text.chopped(3).toInt();
            const auto k = static_cast<std::size_t>(
                std::find(wavelengths.begin(), wavelengths.end(), wavelength) -
                wavelengths.begin());
            QVERIFY2(k < 3, qPrintable(Describe(label)));
            // The label must be within 15 frame units of the pixel of its own primary, so it stays
            // beside the corner it names.
            QVERIFY2(DistanceTo(label.Rect, frame.ToPixel(content.Primaries[k])) < 15.0 * unit,
                     qPrintable(Describe(label)));
        }
        if (label.What == Kind::White) {
            whites << label.Text;
            QVERIFY2(DistanceTo(label.Rect, frame.ToPixel(content.White)) < 6.0 * unit,
                     qPrintable(Describe(label)));
        }
        if (label.What == Kind::Mark) {
            // Near the foot of its own mark, which is drawn.
            const QPointF foot =
                frame.ToPixel(m_Gamut.LocusXY()[SpectralTableSet::Index(label.Text.toInt())]);
            QVERIFY2(DistanceTo(label.Rect, foot) < 5.0 * unit, qPrintable(Describe(label)));
            // Exact equality: some tick must start at exactly this pixel, so a label cannot stay
            // while its mark was dropped.
            QVERIFY2(std::any_of(layout.Ticks.begin(), layout.Ticks.end(),
                                 [&foot](const QLineF &tick) { return tick.p1() == foot; }),
                     qPrintable(Describe(label)));
        }
    }
    // Once both lists are sorted, they match only if each of the three wavelengths has exactly one
    // corner label, in whatever order the layout produced them.
    QStringList expected;
    for (const int wavelength : wavelengths)
        expected << u"%1 nm"_s.arg(wavelength);
    corners.sort();
    expected.sort();
    QCOMPARE(corners, expected);
    // Exactly one white label, carrying the given name.
    QCOMPARE(whites, QStringList({whiteName}));
    for (const QRectF &marker : layout.Markers)
        QVERIFY(area.contains(marker));

    // Marks at the locus's crowded ends only where they stand apart; the usual ones between
    // stay.
    QVERIFY(layout.Ticks.size() >= 20);
    // At least 20 marks must remain, and each pair of mark starts, compared once, must lie at
    // least half a frame unit apart.
    for (qsizetype i = 0; i < layout.Ticks.size(); ++i) {
        for (qsizetype j = i + 1; j < layout.Ticks.size(); ++j) {
            const QPointF apart = layout.Ticks[i].p1() - layout.Ticks[j].p1();
            QVERIFY(std::hypot(apart.x(), apart.y()) >= 0.5 * unit);
        }
    }
}

// The picture puts its texts where the layout says: every placed label has dark pixels of
// its text inside its rectangle.
void DiagramTest::labelsAreDrawnWhereLaidOut()
{
    const QSize size(1200, 1000);
    const QImage image = Rendered(size);
    const DiagramLayout layout =
        LayOutChromaticityDiagram(QRectF(QPointF(0, 0), QSizeF(size)), m_Gamut, m_Content);
    // Counts the mark labels, so the test cannot pass with a layout that has none.
    int marks = 0;
    for (const DiagramLayout::Label &label : layout.Labels) {
        // Legends are skipped; only the diagram's own labels are checked for ink.
        if (label.What == DiagramLayout::Kind::Legend)
            continue;
        marks += label.What == DiagramLayout::Kind::Mark ? 1 : 0;
        // toAlignedRect rounds outward to whole pixels, and the intersection keeps the scan inside
        // the image.
        const QRect inside = label.Rect.toAlignedRect() & image.rect();
        int darkest = 255;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
        // The darkest gray level inside the rectangle must fall below 100, as dark text would
        // give.
        QVERIFY2(darkest < 100, qPrintable(Describe(label)));
    }
    QVERIFY(marks >= 10);
}

// Two PNG rows, one named in capitals so that the extension must match in any case, and one SVG
// row.
void DiagramTest::filesAreWrittenAndReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("png") << u"diagram.png"_s << QSize(1200, 1000);
    QTest::newRow("png named in capitals") << u"DIAGRAM.PNG"_s << QSize(300, 200);
    QTest::newRow("svg") << u"diagram.svg"_s << QSize(800, 600);
}

void DiagramTest::filesAreWrittenAndReadBack()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(name);
    // A file already exists at the path, so each save must replace it.
    QVERIFY(Write(path, "an older picture"));
    QCOMPARE(SaveChromaticityDiagram(path, size, m_Gamut, m_Content), QString());
    // No temporary file or any other file may be left beside the saved one.
    QCOMPARE(OthersIn(folder.path(), name), QStringList());

    // SVG output is checked as XML: the root element is svg with a viewBox of the requested size,
    // and reading to the end must raise no error.
    if (name.endsWith(u"svg"_s, Qt::CaseInsensitive)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), u"svg"_s);
        QCOMPARE(xml.attributes().value(u"viewBox"_s).toString(),
                 u"0 0 %1 %2"_s.arg(size.width()).arg(size.height()));
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    } else {
        // PNG output is decoded again; the background point at 0.66, 0.55 checks the picture as
        // well as its size.
        const QImage image(path);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixel(PixelAt(size, {0.66, 0.55})), kDiagramBackground);
    }
}

// Two rows lock the folder. In the other two the folder is open but the save itself is refused,
// once for a .jpg name and once for a zero width.
void DiagramTest::failuresLeaveTheFileAsItWas_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("locked");

    QTest::newRow("unwritable folder")
        << u"locked"_s << u"diagram.png"_s << QSize(400, 300) << true;
    QTest::newRow("unwritable folder, svg")
        << u"locked"_s << u"diagram.svg"_s << QSize(400, 300) << true;
    QTest::newRow("neither svg nor png")
        << u"open"_s << u"diagram.jpg"_s << QSize(400, 300) << false;
    QTest::newRow("no size") << u"open"_s << u"diagram.png"_s << QSize(0, 300) << false;
}

void DiagramTest::failuresLeaveTheFileAsItWas()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, locked);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    // Everyone may look into the folders, but not create files in the locked one. (Group
    // and others alike: a process that gives up root keeps root's groups.)
    const auto look = QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(base.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | look));
    QVERIFY(QDir(base.path()).mkdir(folder));
    const QString where = base.filePath(folder);
    const QString path = where + u'/' + name;
    const QByteArray before = "an older picture";
    // The earlier contents, which every refused save must leave untouched.
    QVERIFY(Write(path, before));
    // The file itself could be written to: only a temporary file cannot be made beside it.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::WriteGroup | QFile::ReadOther |
                                            QFile::WriteOther));
    // Locking takes away all write permission on the folder, the owner's included, but leaves it
    // readable and enterable.
    if (locked)
        QVERIFY(QFile::setPermissions(where, QFile::ReadOwner | QFile::ExeOwner | look));

    QString error;
    {
        // Scoped to the save alone, so the checks and cleanup below run as the original user.
        const Unprivileged nobody;
        error = SaveChromaticityDiagram(path, size, m_Gamut, m_Content);
    }
    QVERIFY(!error.isEmpty());
    // The error is a single line that starts with the path it names.
    QVERIFY2(!error.contains(u'\n'), qPrintable(error));
    QVERIFY2(error.startsWith(path), qPrintable(error));
    QCOMPARE(Contents(path), before);
    QCOMPARE(OthersIn(where, name), QStringList());
    // Gives the owner write permission back, so the folder and its contents can be removed with
    // base.
    QFile::setPermissions(where, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A disk that fills up on the way: a limit on the size of any file this process writes.
void DiagramTest::aFailedWriteLeavesTheFileAsItWas()
{
    // 64 KiB. The first check makes sure that a 1200x1000 PNG is larger than this, so the save
    // must hit the limit.
    constexpr rlim_t limit = 64 * 1024;
    QVERIFY(RenderChromaticityDiagram(DiagramFormat::Png, QSize(1200, 1000), m_Gamut, m_Content)
                .size() > static_cast<qsizetype>(limit));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"diagram.png"_s);
    const QByteArray before = "an older picture";
    QVERIFY(Write(path, before));

    rlimit original{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit small = original;
    small.rlim_cur = limit;
    // Going past RLIMIT_FSIZE sends SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit is untouched, so the original can be
    // restored.
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the handler are restored before any check, because a failing QVERIFY returns
    // at once and would leave them in force for later tests.
    const QString error = SaveChromaticityDiagram(path, QSize(1200, 1000), m_Gamut, m_Content);
    ::setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    // The save reports the failure, the old file stays whole, and no partial temporary file
    // remains.
    QVERIFY(!error.isEmpty());
    QCOMPARE(Contents(path), before);
    QCOMPARE(OthersIn(folder.path(), u"diagram.png"_s), QStringList());
}

// /dev/full is where a disk is always full; a saved file must not take the device's place.
void DiagramTest::devicesAreWrittenNotReplaced()
{
    // Writes to /dev/full fail as a full disk would, while /dev/null accepts and discards them;
    // the test reaches both through links in a temporary folder.
    QVERIFY(IsCharacterDevice("/dev/full"));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString full = folder.filePath(u"full.png"_s);
    const QString null = folder.filePath(u"null.svg"_s);
    QVERIFY(QFile::link(u"/dev/full"_s, full));
    QVERIFY(QFile::link(u"/dev/null"_s, null));

    // Through the link, the save writes into the device, so it must fail and report the failure
    // under the link's own path.
    const QString error = SaveChromaticityDiagram(full, QSize(400, 300), m_Gamut, m_Content);
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.startsWith(full), qPrintable(error));
    QVERIFY(
        !SaveChromaticityDiagram(u"/dev/full"_s, QSize(400, 300), m_Gamut, m_Content).isEmpty());
    // Saving through a link to /dev/null succeeds, so this SVG save reports no error.
    QCOMPARE(SaveChromaticityDiagram(null, QSize(400, 300), m_Gamut, m_Content), QString());

    // Afterwards both devices are still character devices, and the link still points at /dev/full
    // instead of having been replaced by a regular file. /dev holds no file named like
    // full.something left behind by the direct save.
    QVERIFY(IsCharacterDevice("/dev/full"));
    QVERIFY(IsCharacterDevice("/dev/null"));
    QCOMPARE(QFileInfo(full).symLinkTarget(), u"/dev/full"_s);
    QCOMPARE(OthersIn(u"/dev"_s, u"full"_s).filter(u"full."_s), QStringList());
}

} // namespace pelmora

int main(int argc, char *argv[])
{
    // Uses the offscreen platform by default, so the test runs without a display; a platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication rather than a core one, because painting text needs fonts.
    QGuiApplication app(argc, argv);
    pelmora::DiagramTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DiagramTest.moc"
