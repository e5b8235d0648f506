// The scene of any design: which items a design puts in which diagram, where, and named how;
// and their layout, every usual wavelength labelled and no two labels meeting.
#include "diagram/DiagramScene.h"
#include "calc/DiagramGeometry.h"
#include "calc/Evaluation.h"
#include "calc/SpectralTables.h"
#include "diagram/ChromaticityDiagram.h"
#include "diagram/PlotModule.h"
#include "tests/diagram/LinesDesign.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

bool Near(ChromaticityXY a, ChromaticityXY b, double tolerance = 1e-12)
{
    return std::abs(a.X - b.X) <= tolerance && std::abs(a.Y - b.Y) <= tolerance;
}

// The u′v′ of an x, y by the CIE 1976 formula, written out here.
ChromaticityXY Uv(ChromaticityXY xy)
{
    const double d = -2.0 * xy.X + 12.0 * xy.Y + 3.0;
    return {4.0 * xy.X / d, 9.0 * xy.Y / d};
}

QStringList Names(const std::vector<ScenePoint> &points)
{
    QStringList names;
    for (const ScenePoint &p : points)
        names << p.Label;
    return names;
}

QString Describe(const DiagramLayout::Label &label)
{
    const QRectF r = label.Rect;
    return u"'%1' at %2,%3 %4x%5"_s.arg(label.Text)
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

// No label meets another or a marker, and the placed ones stay in the plot.
void CheckApart(const DiagramLayout &layout)
{
    using Kind = DiagramLayout::Kind;
    for (qsizetype i = 0; i < layout.Labels.size(); ++i) {
        const DiagramLayout::Label &label = layout.Labels[i];
        for (qsizetype j = i + 1; j < layout.Labels.size(); ++j) {
            QVERIFY2(!label.Rect.intersects(layout.Labels[j].Rect),
                     qPrintable(Describe(label) + u" meets "_s + Describe(layout.Labels[j])));
        }
        for (const QRectF &marker : layout.Markers)
            QVERIFY2(!label.Rect.intersects(marker), qPrintable(Describe(label)));
        if (label.What == Kind::Corner || label.What == Kind::White || label.What == Kind::Mark ||
            label.What == Kind::Note)
            QVERIFY2(layout.Plot.contains(label.Rect), qPrintable(Describe(label)));
    }
}

} // namespace
} // namespace pelmora

using Lines = std::array<double, 3>;
Q_DECLARE_METATYPE(Lines)

namespace pelmora {

class DiagramSceneTest : public QObject
{
    Q_OBJECT

private slots:
    void windowsNumbers();
    void widthsAndSeveralEmitters();
    void measuredSpectrum();
    void uvDiagram();
    void anotherObserversOwnDiagram();
    void whiteOutsideHasItsNearest();
    void driftCorners();
    void plotOfTheWindowsNumbersIsAsItWas();
    void everyUsualWavelengthIsLabelled_data();
    void everyUsualWavelengthIsLabelled();
    void labelsOfEveryItemStayApart_data();
    void labelsOfEveryItemStayApart();
    void aZoomedViewShowsItsPart();
    void highDensityScreensGetAColourEachDevicePixel();
};

void DiagramSceneTest::windowsNumbers()
{
    const Design design = LinesDesign(638, 532, 445);
    const Evaluation evaluation = Evaluate(design);
    const DiagramScene scene = SceneOfDesign(design, evaluation, u"D65"_s, DiagramKind::Cie1931Xy);
    QCOMPARE(scene.Observer, ObserverId::Cie1931TwoDegree);
    QCOMPARE(scene.XTitle, u"x"_s);
    // The window's table's locus, 360 to 830 nm.
    const GamutCalculator gamut(Cie1931Tables());
    QCOMPARE(scene.LocusFirst, 360);
    QCOMPARE(scene.Locus.size(), gamut.LocusXY().size());
    QVERIFY(Near(scene.Locus[532 - 360], gamut.LocusXY()[532 - 360]));
    // The corners are the table's rows.
    QVERIFY(scene.Corners);
    const Triangle rows = gamut.PrimariesOf(638, 532, 445);
    for (std::size_t k = 0; k < 3; ++k)
        QVERIFY(Near((*scene.Corners)[k], rows[k]));
    QCOMPARE(scene.CornerLabels[0], u"638 nm"_s);
    QCOMPARE(scene.CornerLabels[2], u"445 nm"_s);
    QCOMPARE(scene.PrimariesLegend, u"638 / 532 / 445 nm"_s);
    QCOMPARE(scene.CornerWavelengths[1], std::optional<double>(532.0));
    QVERIFY(Near(scene.White.At, {0.3127, 0.3290}));
    QCOMPARE(scene.White.Label, u"D65"_s);
    QVERIFY(scene.ReferencesNote.isEmpty());
    QVERIFY(Near(scene.References[0][0], {0.640, 0.330}));
    // The other three observers' whites, by name; no nearest inside; no drift asked.
    QCOMPARE(Names(scene.ObserverWhites),
             QStringList({u"CIE 1964 10°"_s, u"CIE 2015 2°"_s, u"CIE 2015 10°"_s}));
    QVERIFY(Near(scene.ObserverWhites[0].At, (*evaluation.Figures.Seen)[1].White));
    QVERIFY(!scene.Nearest);
    QVERIFY(scene.DriftCorners.empty());
}

void DiagramSceneTest::widthsAndSeveralEmitters()
{
    Design design = LinesDesign(638, 532, 445);
    design.Primaries[0] = Primary{{638.5, 2.0, 1.0}};
    design.Primaries[1] = Primary{{520.0, 0.0, 1.0}, {530.0, 0.0, 2.0}};
    const Evaluation evaluation = Evaluate(design);
    const DiagramScene scene = SceneOfDesign(design, evaluation, u"D65"_s, DiagramKind::Cie1931Xy);
    QVERIFY(scene.Corners && evaluation.Cie1931);
    for (std::size_t k = 0; k < 3; ++k)
        QVERIFY(Near((*scene.Corners)[k], (*evaluation.Cie1931)[k]));
    // The green corner is between its emitters' points on the locus, inside it.
    const GamutCalculator gamut(Cie1931Tables());
    QVERIFY(gamut.InsideLocus((*scene.Corners)[1]));
    QCOMPARE(scene.CornerLabels[0], u"638.5/2 nm"_s);
    QCOMPARE(scene.CornerLabels[1], u"520+530:2 nm"_s);
    QCOMPARE(scene.PrimariesLegend, u"638.5/2 nm / 520+530:2 nm / 445 nm"_s);
    // One emitter moves; two do not.
    QCOMPARE(scene.CornerWavelengths[0], std::optional<double>(638.5));
    QVERIFY(!scene.CornerWavelengths[1]);
}

// A measured spectrum alone is named by its centroid where it stands, and moves by its peak.
void DiagramSceneTest::measuredSpectrum()
{
    // A triangle of power from 510 to 540 nm, highest at 520: its centroid is the mean of
    // the three, 523.33 nm; moved to peak at 525 nm, 528.33 nm.
    const auto spectrum = std::make_shared<const MeasuredSpectrum>(
        std::vector<SpectrumSample>{{510.0, 0.0}, {520.0, 1.0}, {540.0, 0.0}}, "green.csv");
    Design design = LinesDesign(638, 532, 445);
    design.Primaries[1] = Primary{MeasuredEmitter(spectrum)};
    const DiagramScene measured =
        SceneOfDesign(design, Evaluate(design), u"D65"_s, DiagramKind::Cie1931Xy);
    QCOMPARE(measured.CornerLabels[1],
             u"%1 nm"_s.arg(QString::number((510.0 + 520.0 + 540.0) / 3.0, 'f', 1)));
    QCOMPARE(measured.CornerWavelengths[1], std::optional<double>(520.0));
    design.Primaries[1][0].Wavelength = 525.0;
    const Evaluation moved = Evaluate(design);
    const DiagramScene shifted = SceneOfDesign(design, moved, u"D65"_s, DiagramKind::Cie1931Xy);
    QCOMPARE(shifted.CornerLabels[1],
             u"%1 nm"_s.arg(QString::number((515.0 + 525.0 + 545.0) / 3.0, 'f', 1)));
    QCOMPARE(shifted.CornerWavelengths[1], std::optional<double>(525.0));
    QVERIFY(Near((*shifted.Corners)[1], (*moved.Cie1931)[1]));
    QVERIFY(!Near((*shifted.Corners)[1], (*measured.Corners)[1], 1e-3));
}

void DiagramSceneTest::uvDiagram()
{
    const Design design = LinesDesign(638, 532, 445);
    const Evaluation evaluation = Evaluate(design);
    const DiagramScene scene = SceneOfDesign(design, evaluation, u"D65"_s, DiagramKind::Cie1976Uv);
    QCOMPARE(scene.XTitle, u"u′"_s);
    QCOMPARE(scene.YTitle, u"v′"_s);
    for (std::size_t k = 0; k < 3; ++k) {
        QVERIFY(Near((*scene.Corners)[k], Uv((*evaluation.Cie1931)[k]), 1e-14));
        QVERIFY(Near(scene.References[2][k], Uv(ReferenceGamuts[2].Primaries[k]), 1e-14));
    }
    QVERIFY(Near(scene.White.At, Uv({0.3127, 0.3290}), 1e-14));
    const GamutCalculator gamut(Cie1931Tables());
    QCOMPARE(scene.Locus.size(), gamut.LocusXY().size());
    QVERIFY(Near(scene.Locus[540 - 360], Uv(gamut.LocusXY()[540 - 360]), 1e-14));
    QVERIFY(Near(scene.ObserverWhites[2].At, Uv((*evaluation.Figures.Seen)[3].White), 1e-14));
}

void DiagramSceneTest::anotherObserversOwnDiagram()
{
    Design design = LinesDesign(638, 532, 445);
    design.Settings.Observer = ObserverId::Cie1964TenDegree;
    // D65 as a daylight: the observer balances to that daylight as it sees it.
    design.Spectrum = WhiteSpectrum::Daylight;
    const Evaluation evaluation = Evaluate(design);
    QCOMPARE(PlotKindOf(design), DiagramKind::ObserverXy);
    const DiagramScene scene = SceneOfDesign(design, evaluation, u"D65"_s, DiagramKind::ObserverXy);
    QCOMPARE(scene.Observer, ObserverId::Cie1964TenDegree);
    // Its own locus from its functions.
    const Observer &observer = ObserverOf(ObserverId::Cie1964TenDegree);
    QCOMPARE(scene.LocusFirst, observer.First);
    const ColourMatchingRow &row = observer.Rows[static_cast<std::size_t>(500 - observer.First)];
    const double sum = row.XBar + row.YBar + row.ZBar;
    QVERIFY(Near(scene.Locus[static_cast<std::size_t>(500 - scene.LocusFirst)],
                 {row.XBar / sum, row.YBar / sum}, 1e-12));
    // Its corners and the white it balances to, in its own diagram.
    for (std::size_t k = 0; k < 3; ++k)
        QVERIFY(Near((*scene.Corners)[k], evaluation.Prepared->Responses[k].Chromaticity));
    QVERIFY(Near(scene.White.At, {evaluation.AimedWhite.X, evaluation.AimedWhite.Y}));
    QVERIFY(!Near(scene.White.At, {0.3127, 0.3290}, 1e-4));
    // The references are the 1931 figures, and say so; its own white is the target.
    QVERIFY(Near(scene.References[1][1], ReferenceGamuts[1].Primaries[1]));
    QVERIFY(!scene.ReferencesNote.isEmpty());
    QCOMPARE(Names(scene.ObserverWhites),
             QStringList({u"CIE 1931 2°"_s, u"CIE 2015 2°"_s, u"CIE 2015 10°"_s}));
    // In the CIE 1931 diagram the figures of its own diagram are left out.
    const DiagramScene cie1931 =
        SceneOfDesign(design, evaluation, u"D65"_s, DiagramKind::Cie1931Xy);
    QVERIFY(cie1931.ObserverWhites.empty());
    QVERIFY(Near(cie1931.White.At, {0.3127, 0.3290}));
    for (std::size_t k = 0; k < 3; ++k)
        QVERIFY(Near((*cie1931.Corners)[k], (*evaluation.Cie1931)[k]));
}

void DiagramSceneTest::whiteOutsideHasItsNearest()
{
    // A thin triangle along the locus from 499 to 581 nm leaves D65 outside.
    const Design design = LinesDesign(581, 579, 499);
    const Evaluation evaluation = Evaluate(design);
    QVERIFY(evaluation.Result.Outside());
    QVERIFY(evaluation.Figures.Nearest);
    for (const DiagramKind kind : {DiagramKind::Cie1931Xy, DiagramKind::Cie1976Uv}) {
        const DiagramScene scene = SceneOfDesign(design, evaluation, u"D65"_s, kind);
        QVERIFY(scene.Nearest);
        QVERIFY(Near(scene.Nearest->At, InDiagram(kind, evaluation.Figures.Nearest->XY)));
        QVERIFY(!scene.Nearest->Label.isEmpty());
        // Nothing is seen by the observers of a white no positive powers mix.
        QVERIFY(scene.ObserverWhites.empty());
    }
}

void DiagramSceneTest::driftCorners()
{
    Design design = LinesDesign(638, 532, 445);
    design.Drift = std::array<double, 3>{2.0, 1.0, 1.5};
    const Evaluation evaluation = Evaluate(design);
    QVERIFY(evaluation.Drift);
    const DiagramScene xy = SceneOfDesign(design, evaluation, u"D65"_s, DiagramKind::Cie1931Xy);
    const DiagramScene uv = SceneOfDesign(design, evaluation, u"D65"_s, DiagramKind::Cie1976Uv);
    QCOMPARE(xy.DriftCorners.size(), 8u);
    QCOMPARE(uv.DriftCorners.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        QVERIFY(Near(xy.DriftCorners[i], evaluation.Drift->Corners[i].White));
        QVERIFY(Near(uv.DriftCorners[i], Uv(evaluation.Drift->Corners[i].White), 1e-14));
    }
    // Each corner apart from the nominal white, a little.
    for (const ChromaticityXY &corner : xy.DriftCorners) {
        const double d = std::hypot(corner.X - 0.3127, corner.Y - 0.3290);
        QVERIFY(d > 1e-5 && d < 0.05);
    }
}

void DiagramSceneTest::plotOfTheWindowsNumbersIsAsItWas()
{
    const GamutCalculator gamut(Cie1931Tables());
    const Design design = LinesDesign(630, 532, 467);
    const Evaluation evaluation = Evaluate(design);
    PlotRequest request;
    request.Evaluated = &design;
    request.Figures = &evaluation;
    request.WhiteName = u"D65"_s;
    request.ReferenceLegends = {u"BT.709"_s, u"DCI-P3"_s, u"BT.2020"_s};
    const DiagramScene scene = SceneOfPlot(request);
    QVERIFY(scene.ObserverWhites.empty());
    QVERIFY(!scene.Nearest);
    DiagramContent content;
    content.Wavelengths = {630, 532, 467};
    content.Primaries = gamut.PrimariesOf(630, 532, 467);
    content.White = {0.3127, 0.3290};
    content.WhiteName = u"D65"_s;
    content.ReferenceLegends = request.ReferenceLegends;
    // The same picture as the window's numbers drawn on their own.
    QCOMPARE(RenderDiagram(DiagramFormat::Png, QSize(600, 500), scene),
             RenderChromaticityDiagram(DiagramFormat::Png, QSize(600, 500), gamut, content));
    // Functions' designs keep the observers' whites.
    Design wide = design;
    wide.Primaries[0][0].Fwhm = 2.0;
    const Evaluation wideFigures = Evaluate(wide);
    request.Evaluated = &wide;
    request.Figures = &wideFigures;
    QCOMPARE(SceneOfPlot(request).ObserverWhites.size(), 3u);
}

void DiagramSceneTest::everyUsualWavelengthIsLabelled_data()
{
    QTest::addColumn<Lines>("primaries");
    QTest::newRow("630 532 467") << Lines{630, 532, 467};
    QTest::newRow("638 532 445") << Lines{638, 532, 445};
    QTest::newRow("620 520 460") << Lines{620, 520, 460};
    QTest::newRow("700 546 435") << Lines{700, 546, 435};
}

// At the default size of --plot every 10-nm label from 460 to 620 nm shows.
void DiagramSceneTest::everyUsualWavelengthIsLabelled()
{
    QFETCH(Lines, primaries);
    const Design design = LinesDesign(primaries[0], primaries[1], primaries[2]);
    const DiagramScene scene =
        SceneOfDesign(design, Evaluate(design), u"D65"_s, DiagramKind::Cie1931Xy);
    const DiagramLayout layout = LayOutDiagram(QRectF(0, 0, 1200, 1000), scene, DiagramViewport{});
    QStringList marks;
    for (const DiagramLayout::Label &label : layout.Labels) {
        if (label.What == DiagramLayout::Kind::Mark)
            marks << label.Text;
    }
    for (int wavelength = 460; wavelength <= 620; wavelength += 10) {
        QVERIFY2(marks.contains(QString::number(wavelength)),
                 qPrintable(QString::number(wavelength) + u" not in "_s + marks.join(u' ')));
    }
    CheckApart(layout);
}

void DiagramSceneTest::labelsOfEveryItemStayApart_data()
{
    QTest::addColumn<int>("observer");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    const QSize sizes[] = {QSize(160, 120), QSize(640, 480), QSize(1200, 1000), QSize(700, 900),
                           QSize(3000, 2000)};
    for (const QSize size : sizes) {
        for (int observer = 0; observer < 4; ++observer) {
            for (int kind = 0; kind < 3; ++kind) {
                QTest::addRow("observer %d, kind %d, %dx%d", observer, kind, size.width(),
                              size.height())
                    << observer << kind << size;
            }
        }
    }
}

// A design with every item: widths, several emitters, drift, under each observer in each
// diagram.
void DiagramSceneTest::labelsOfEveryItemStayApart()
{
    QFETCH(int, observer);
    QFETCH(int, kind);
    QFETCH(QSize, size);
    Design design = LinesDesign(638, 532, 450);
    design.Primaries[0] = Primary{{636.0, 3.0, 1.0}};
    design.Primaries[2] = Primary{{448.0, 0.0, 1.0}, {452.0, 1.0, 1.0}};
    design.Settings.Observer = kObservers[static_cast<std::size_t>(observer)];
    design.Drift = std::array<double, 3>{2.0, 2.0, 2.0};
    const DiagramScene scene =
        SceneOfDesign(design, Evaluate(design), u"D65"_s, static_cast<DiagramKind>(kind));
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const DiagramLayout layout = LayOutDiagram(area, scene, FullViewport(scene.Kind));
    CheckApart(layout);
    // Every corner named, and the white.
    int corners = 0, whites = 0;
    for (const DiagramLayout::Label &label : layout.Labels) {
        corners += label.What == DiagramLayout::Kind::Corner ? 1 : 0;
        whites += label.What == DiagramLayout::Kind::White ? 1 : 0;
    }
    QCOMPARE(corners, 3);
    QCOMPARE(whites, 1);
    // The drift corners are marked in the observer's own diagram, and only there.
    const bool own = kind == 2 || observer == 0;
    QCOMPARE(scene.DriftCorners.size(), own ? 8u : 0u);
    QVERIFY(layout.Markers.size() >= 3 + 1 + (own ? 8 : 0));
    if (size.width() >= 1200) {
        // Room enough to name the other observers' whites at the picture's size.
        int notes = 0;
        for (const DiagramLayout::Label &label : layout.Labels)
            notes += label.What == DiagramLayout::Kind::Note ? 1 : 0;
        QVERIFY2(notes >= 1 || scene.ObserverWhites.empty(), qPrintable(QString::number(notes)));
    }
}

void DiagramSceneTest::aZoomedViewShowsItsPart()
{
    const Design design = LinesDesign(638, 532, 445);
    const DiagramScene scene =
        SceneOfDesign(design, Evaluate(design), u"D65"_s, DiagramKind::Cie1931Xy);
    // A 0.05-wide view about D65: its grid in hundredths, every label inside.
    const DiagramViewport view{0.29, 0.30, 0.05, 0.05};
    const QRectF area(0, 0, 800, 800);
    const DiagramLayout layout = LayOutDiagram(area, scene, view);
    CheckApart(layout);
    QStringList ticks;
    for (const DiagramLayout::Label &label : layout.Labels) {
        if (label.What == DiagramLayout::Kind::AxisTick)
            ticks << label.Text;
        // No corner is in view: none is named.
        QVERIFY(label.What != DiagramLayout::Kind::Corner);
    }
    QVERIFY2(ticks.contains(u"0.30"_s) && ticks.contains(u"0.33"_s), qPrintable(ticks.join(u' ')));
    // D65's mark is drawn where the frame puts it, and the locus is not in view: around it the
    // background of the inside of the locus, coloured.
    QImage image(800, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawDiagram(painter, area, scene, view);
    painter.end();
    const DiagramFrame frame(area, view);
    const QPoint white = frame.ToPixel({0.3127, 0.3290}).toPoint();
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, qGray(image.pixel(white + QPoint(dx, dy))));
    }
    QVERIFY2(darkest < 100, qPrintable(QString::number(darkest)));
    const QPoint inside = frame.ToPixel({0.325, 0.305}).toPoint();
    QVERIFY(image.pixel(inside) != qRgb(255, 255, 255));
    // The margins stay clear of the horseshoe's colours.
    QCOMPARE(image.pixel(2, 400), qRgb(255, 255, 255));
}

// Painted in logical coordinates on a device of two pixels a logical one, the horseshoe
// has its colours computed for each device pixel: neighbours in a gradient differ, where a
// picture of logical pixels scaled up would repeat each (of 150 pairs, 6 differed so and 47
// do).
void DiagramSceneTest::highDensityScreensGetAColourEachDevicePixel()
{
    const Design design = LinesDesign(638, 532, 445);
    const DiagramScene scene =
        SceneOfDesign(design, Evaluate(design), u"D65"_s, DiagramKind::Cie1931Xy);
    QImage image(1600, 1400, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    const QRectF area(0, 0, 800, 700);
    QPainter painter(&image);
    DrawDiagram(painter, area, scene, DiagramViewport{});
    painter.end();
    const DiagramFrame frame(area);
    // A row across the cyan-to-green gradient inside the locus, away from any line.
    const QPointF from = frame.ToPixel({0.05, 0.55}) * 2.0;
    const int y = static_cast<int>(from.y());
    int differing = 0;
    for (int x = static_cast<int>(from.x()) & ~1; x < static_cast<int>(from.x()) + 300; x += 2)
        differing += image.pixel(x, y) != image.pixel(x + 1, y) ? 1 : 0;
    QVERIFY2(differing >= 25, qPrintable(QString::number(differing)));
}

} // namespace pelmora

QTEST_MAIN(pelmora::DiagramSceneTest)
#include "DiagramSceneTest.moc"
