/*
 * Tests a chromaticity diagram widget by sending it real wheel, key and mouse events and checking
 * what it reports back. Before each test, init builds a fresh 900×800 DiagramView showing the
 * three-line design at 620, 532 and 460 nm, and cleanup deletes it, so every slot starts at the
 * full viewport with no corner chosen. Coordinate checks use PointAt and PositionOf, which map
 * between widget pixels and diagram coordinates. Corner moves and hover text are observed through
 * QSignalSpy on CornerDragged and PointerAt. The export tests require Render to give exactly the
 * bytes of RenderDiagram and of the calculator program started at PELMORA_CALC.
 */
#include "designer/DiagramView.h"
#include "calc/DiagramGeometry.h"
#include "calc/Evaluation.h"
#include "diagram/DiagramScene.h"
#include "tests/diagram/LinesDesign.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPalette>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// Evaluates the design and builds its scene with "D65" as the white. The kind defaults to CIE 1931
// xy, which is the kind the viewport checks in init and in the key tests expect.
DiagramScene SceneOf(const Design &design, DiagramKind kind = DiagramKind::Cie1931Xy)
{
    return SceneOfDesign(design, Evaluate(design), u"D65"_s, kind);
}

// A position in the widget, for the mouse.
QPoint Pixel(QPointF at)
{
    // Rounds each coordinate to the nearest pixel instead of truncating it, so a position drawn at
    // 150.5, 90.25 is pointed at as 151, 90, the pixel closest to it.
    return QPoint(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
}

// Sends a move event by hand so that it carries the buttons and modifiers held during the move,
// which drags and Shift snapping depend on. The event's own button is NoButton, as it is for any
// move.
void Move(QWidget *widget, QPoint to, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The global position is derived from the local one, so the two fields of the event agree with
    // each other.
    QMouseEvent event(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)),
                      Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

} // namespace
} // namespace pelmora

// Lets Design be used as a QTest data column and read back with QFETCH. The macro has to sit
// outside the namespace.
Q_DECLARE_METATYPE(pelmora::Design)

namespace pelmora {

// Every private slot is a test that QTest runs in order, and each _data slot supplies the rows for
// the slot of the same name.
class DiagramViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wheelZoomKeepsThePointUnderThePointer_data();
    void wheelZoomKeepsThePointUnderThePointer();
    void keysZoomAndResetTheView();
    void draggingTheBackgroundPans();
    void draggingACornerFollowsTheLocus_data();
    void draggingACornerFollowsTheLocus();
    void aPrimaryOfSeveralEmittersDoesNotMove();
    void arrowKeysMoveTheChosenCorner();
    void hoverTellsTheCoordinates();
    void cornersAreAccessibleWhereTheirDotsAre();
    void renderIsTheExportedPicture();
    void exportIsWhatTheCommandLineDraws_data();
    void exportIsWhatTheCommandLineDraws();
    void chromeFollowsThePalette();
    void diagramKindBoxNamesTheKinds();
    void firstPictureIsTheSceneShownAtItsFirstPaint();

private:
    // Owned by the test: created in init and deleted in cleanup, so no state carries over from one
    // test to the next.
    DiagramView *m_View = nullptr;
};

void DiagramViewTest::init()
{
    m_View = new DiagramView;
    m_View->resize(900, 800);
    m_View->SetScene(SceneOf(LinesDesign(620, 532, 460)));
    m_View->show();
    // Waiting for exposure makes sure the widget has its real size before pixels are mapped to
    // diagram coordinates.
    QVERIFY(QTest::qWaitForWindowExposed(m_View));
}

void DiagramViewTest::cleanup()
{
    delete m_View;
    m_View = nullptr;
}

// A positive delta zooms in and a negative one zooms out; 120 is one wheel notch. The upper-left
// row uses a fractional position to check that sub-pixel positions are kept.
void DiagramViewTest::wheelZoomKeepsThePointUnderThePointer_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<int>("delta");
    QTest::newRow("in, centre") << QPointF(450, 400) << 120;
    QTest::newRow("in, upper left") << QPointF(150.5, 90.25) << 240;
    QTest::newRow("out, lower right") << QPointF(700, 650) << -360;
}

// The point under the pointer must stay the same to within 1e-9, and the width must be divided by
// 2^(delta/480). For example, 240 shrinks it to about 0.707 of the old width and -360 grows it by
// about 1.68.
void DiagramViewTest::wheelZoomKeepsThePointUnderThePointer()
{
    QFETCH(QPointF, position);
    QFETCH(int, delta);
    const ChromaticityXY before = m_View->PointAt(position);
    const double width = m_View->View().Width;
    // The pixel delta is left empty, so only the vertical angle delta drives the zoom.
    QWheelEvent wheel(position, m_View->mapToGlobal(position), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_View, &wheel);
    const ChromaticityXY after = m_View->PointAt(position);
    QVERIFY2(std::abs(after.X - before.X) < 1e-9, qPrintable(QString::number(after.X - before.X)));
    QVERIFY2(std::abs(after.Y - before.Y) < 1e-9, qPrintable(QString::number(after.Y - before.Y)));
    // A notch of 120 is the fourth root of two.
    QVERIFY(std::abs(m_View->View().Width - width / std::pow(2.0, delta / 480.0)) < 1e-12);
}

void DiagramViewTest::keysZoomAndResetTheView()
{
    const DiagramViewport full = m_View->View();
    QCOMPARE(full, FullViewport(DiagramKind::Cie1931Xy));
    const QPointF centre = QRectF(m_View->rect()).center();
    const ChromaticityXY middle = m_View->PointAt(centre);
    QTest::keyClick(m_View, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(m_View->View().Width < full.Width * 0.81);
    // Only the x coordinate of the centre point is checked here.
    QVERIFY(std::abs(m_View->PointAt(centre).X - middle.X) < 1e-9);
    QTest::keyClick(m_View, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(m_View, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(m_View->View().Width > full.Width * 1.24);
    QTest::keyClick(m_View, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(m_View->View(), full);
    // 0 alone too.
    QTest::keyClick(m_View, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(m_View->View() != full);
    QTest::keyClick(m_View, Qt::Key_0);
    QCOMPARE(m_View->View(), full);
}

// The drag goes through an intermediate move before the last one, so the pan has to build up over
// several move events and not just jump once.
void DiagramViewTest::draggingTheBackgroundPans()
{
    // A place of the plot with no corner: near the top left.
    const QPoint from = Pixel(m_View->PositionOf({0.05, 0.85}));
    const ChromaticityXY grabbed = m_View->PointAt(QPointF(from));
    const QPoint to = from + QPoint(120, 60);
    QTest::mousePress(m_View, Qt::LeftButton, Qt::NoModifier, from);
    Move(m_View, from + QPoint(40, 20), Qt::LeftButton);
    Move(m_View, to, Qt::LeftButton);
    QTest::mouseRelease(m_View, Qt::LeftButton, Qt::NoModifier, to);
    // The point grabbed stays under the pointer.
    const ChromaticityXY now = m_View->PointAt(QPointF(to));
    QVERIFY(std::abs(now.X - grabbed.X) < 1e-9);
    QVERIFY(std::abs(now.Y - grabbed.Y) < 1e-9);
    // Dragging right by 120 px must bring points left of x = -0.05 into view.
    QVERIFY(m_View->View().Left < -0.05);
}

// Without Shift the wavelength snaps to tenths, and with Shift to whole nanometres. Green's range
// stops at 579 and blue's at 499, so targets beyond them are clamped; for example, a target of
// 611.34 gives 611.3, or 611.0 with Shift.
void DiagramViewTest::draggingACornerFollowsTheLocus_data()
{
    QTest::addColumn<int>("primary");
    QTest::addColumn<double>("target"); // where on the locus the pointer goes
    QTest::addColumn<bool>("shift");
    QTest::addColumn<double>("expected");
    QTest::newRow("red, tenths") << 0 << 611.34 << false << 611.3;
    QTest::newRow("red, whole with shift") << 0 << 611.34 << true << 611.0;
    QTest::newRow("green, tenths") << 1 << 519.68 << false << 519.7;
    QTest::newRow("green, clamped to its range") << 1 << 600.0 << false << 579.0;
    QTest::newRow("blue, whole with shift") << 2 << 475.6 << true << 476.0;
    QTest::newRow("blue, clamped to its range") << 2 << 530.0 << false << 499.0;
}

// The signal's arguments are the primary, the wavelength and whether the drag has finished. The
// next-to-last emission must be the move, marked not finished, and the last must be the release,
// marked finished. For example, red aimed at 611.34 must end within 0.35 of 611.3, and 611.3 × 10
// must be a whole number.
void DiagramViewTest::draggingACornerFollowsTheLocus()
{
    QFETCH(int, primary);
    QFETCH(double, target);
    QFETCH(bool, shift);
    QFETCH(double, expected);
    QSignalSpy dragged(m_View, &DiagramView::CornerDragged);
    const QRectF dot = m_View->CornerRect(primary);
    QVERIFY(!dot.isEmpty());
    const Observer &observer = ObserverOf(ObserverId::Cie1931TwoDegree);
    const QPoint to =
        Pixel(m_View->PositionOf(LocusPointAt(observer, DiagramKind::Cie1931Xy, target)));
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::mousePress(m_View, Qt::LeftButton, Qt::NoModifier, Pixel(dot.center()));
    Move(m_View, to, Qt::LeftButton, modifiers);
    QTest::mouseRelease(m_View, Qt::LeftButton, modifiers, to);
    QVERIFY(dragged.size() >= 2);
    const QList<QVariant> moved = dragged.at(dragged.size() - 2);
    const QList<QVariant> finished = dragged.last();
    QCOMPARE(moved.at(0).toInt(), primary);
    QCOMPARE(moved.at(2).toBool(), false);
    QCOMPARE(finished.at(0).toInt(), primary);
    QCOMPARE(finished.at(2).toBool(), true);
    // A pixel of the pointer is a little of the locus: within a few tenths of the target.
    const double tolerance = shift ? 1e-9 : 0.35;
    QVERIFY2(std::abs(finished.at(1).toDouble() - expected) <= tolerance,
             qPrintable(QString::number(finished.at(1).toDouble())));
    // Steps of a tenth, or whole nanometres.
    const double steps = finished.at(1).toDouble() * (shift ? 1.0 : 10.0);
    QVERIFY(std::abs(steps - std::round(steps)) < 1e-9);
    // A clamped value is the end of the range and does not depend on where the pointer lands, so
    // it is compared exactly.
    if (expected == 579.0 || expected == 499.0)
        QCOMPARE(finished.at(1).toDouble(), expected);
}

// Gives green two emitters and checks that its corner refuses any drag: a forbidden cursor on
// hover, no signal, and no pan of the view from a press on its dot. Red, which still has one
// emitter, shows the open hand.
void DiagramViewTest::aPrimaryOfSeveralEmittersDoesNotMove()
{
    Design design = LinesDesign(620, 532, 460);
    design.Primaries[1] = Primary{{530.0, 0.0, 1.0}, {535.0, 0.0, 1.0}};
    m_View->SetScene(SceneOf(design));
    QSignalSpy dragged(m_View, &DiagramView::CornerDragged);
    const QPoint dot = Pixel(m_View->CornerRect(1).center());
    Move(m_View, dot, Qt::NoButton);
    QCOMPARE(m_View->cursor().shape(), Qt::ForbiddenCursor);
    // The red one can.
    Move(m_View, Pixel(m_View->CornerRect(0).center()), Qt::NoButton);
    QCOMPARE(m_View->cursor().shape(), Qt::OpenHandCursor);
    const DiagramViewport before = m_View->View();
    QTest::mousePress(m_View, Qt::LeftButton, Qt::NoModifier, dot);
    Move(m_View, dot + QPoint(60, 30), Qt::LeftButton);
    QTest::mouseRelease(m_View, Qt::LeftButton, Qt::NoModifier, dot + QPoint(60, 30));
    QCOMPARE(dragged.size(), 0);
    // Neither dragged nor panned.
    QCOMPARE(m_View->View(), before);
    // Nor moved by keys, once chosen.
    QTest::keyClick(m_View, Qt::Key_2);
    QCOMPARE(m_View->ChosenCorner(), 1);
    QTest::keyClick(m_View, Qt::Key_Up);
    QCOMPARE(dragged.size(), 0);
}

// Up and Right add a tenth, Left and Down take one away, and Shift makes the step a whole
// nanometre. Letters and digits choose a corner. A Wavelength of 0.0 marks a choice-only step,
// where no signal may be sent.
void DiagramViewTest::arrowKeysMoveTheChosenCorner()
{
    QSignalSpy dragged(m_View, &DiagramView::CornerDragged);
    m_View->setFocus();
    struct Step
    {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        int Primary;
        double Wavelength; // the tenths of the start plus those added here
    };
    // From 620, 532 and 460 nm.
    const Step steps[] = {
        {Qt::Key_Up, Qt::NoModifier, 0, 620.1},      {Qt::Key_Right, Qt::NoModifier, 0, 620.2},
        {Qt::Key_Down, Qt::ShiftModifier, 0, 619.2}, {Qt::Key_G, Qt::NoModifier, 1, 0.0},
        {Qt::Key_Left, Qt::NoModifier, 1, 531.9},    {Qt::Key_3, Qt::NoModifier, 2, 0.0},
        {Qt::Key_Up, Qt::ShiftModifier, 2, 461.0},   {Qt::Key_R, Qt::NoModifier, 0, 0.0},
        {Qt::Key_Up, Qt::NoModifier, 0, 619.3},
    };
    // The number of signals expected so far; choice-only steps leave it unchanged.
    qsizetype emitted = 0;
    for (const Step &step : steps) {
        QTest::keyClick(m_View, static_cast<Qt::Key>(step.Key), step.Modifiers);
        QCOMPARE(m_View->ChosenCorner(), step.Primary);
        if (step.Wavelength == 0.0) {
            QCOMPARE(dragged.size(), emitted);
            continue;
        }
        QCOMPARE(dragged.size(), ++emitted);
        QCOMPARE(dragged.last().at(0).toInt(), step.Primary);
        // Tenths are not exact in binary, so the wavelength is compared within 1e-9 and printed
        // with 17 digits if the check fails.
        QVERIFY2(std::abs(dragged.last().at(1).toDouble() - step.Wavelength) < 1e-9,
                 qPrintable(QString::number(dragged.last().at(1).toDouble(), 'g', 17)));
        QCOMPARE(dragged.last().at(2).toBool(), true);
    }
    // The range's end holds: blue at 499 goes no further.
    Design design = LinesDesign(620, 532, 499);
    m_View->SetScene(SceneOf(design));
    QTest::keyClick(m_View, Qt::Key_B);
    const qsizetype before = dragged.size();
    QTest::keyClick(m_View, Qt::Key_Up);
    QCOMPARE(dragged.size(), before);
    QTest::keyClick(m_View, Qt::Key_Down);
    QCOMPARE(dragged.size(), before + 1);
    QCOMPARE(dragged.last().at(1).toDouble(), 498.9);
}

// The text has to match PointAt for the rounded pixel, not the requested 0.3127, 0.3290, which is
// why it is built from point and not from the constants.
void DiagramViewTest::hoverTellsTheCoordinates()
{
    QSignalSpy pointer(m_View, &DiagramView::PointerAt);
    // A pixel's centre and the point it stands for, as the frame maps them.
    const QPoint at = Pixel(m_View->PositionOf({0.3127, 0.3290}));
    Move(m_View, at, Qt::NoButton);
    QVERIFY(!pointer.isEmpty());
    const ChromaticityXY point = m_View->PointAt(QPointF(at));
    QCOMPARE(
        pointer.last().at(0).toString(),
        u"x %1  y %2"_s.arg(QString::number(point.X, 'f', 4), QString::number(point.Y, 'f', 4)));
    QVERIFY(pointer.last().at(0).toString().startsWith(u"x 0.31"_s));
    // Outside the plot, nothing.
    Move(m_View, QPoint(2, 2), Qt::NoButton);
    QCOMPARE(pointer.last().at(0).toString(), QString());
    // In u′v′ its own names.
    m_View->SetScene(SceneOf(LinesDesign(620, 532, 460), DiagramKind::Cie1976Uv));
    const QPoint uv = Pixel(m_View->PositionOf({0.1978, 0.4683}));
    Move(m_View, uv, Qt::NoButton);
    // In the u′v′ kind the text starts with the u′ label, not x.
    QVERIFY2(pointer.last().at(0).toString().startsWith(u"u′ 0.19"_s),
             qPrintable(pointer.last().at(0).toString()));
}

// The view's accessible interface must have one child for each corner. Each child's global rect
// must be exactly the aligned CornerRect, must contain the scene's corner position, and must be
// what childAt returns for its centre.
void DiagramViewTest::cornersAreAccessibleWhereTheirDotsAre()
{
    QAccessibleInterface *diagram = QAccessible::queryAccessibleInterface(m_View);
    QVERIFY(diagram);
    QCOMPARE(diagram->text(QAccessible::Name), u"Chromaticity diagram"_s);
    QCOMPARE(diagram->childCount(), 3);
    const QString names[] = {u"Red corner"_s, u"Green corner"_s, u"Blue corner"_s};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *corner = diagram->child(i);
        QVERIFY(corner);
        QCOMPARE(corner->text(QAccessible::Name), names[i]);
        QCOMPARE(diagram->indexOfChild(corner), i);
        QCOMPARE(corner->parent(), diagram);
        const QRect dot = m_View->CornerRect(i).toAlignedRect();
        QVERIFY(!dot.isEmpty());
        QCOMPARE(corner->rect(), QRect(m_View->mapToGlobal(dot.topLeft()), dot.size()));
        // Its dot is where the scene's corner is drawn.
        const Triangle corners = *m_View->Scene().Corners;
        QVERIFY(corner->rect().contains(
            m_View->mapToGlobal(Pixel(m_View->PositionOf(corners[static_cast<std::size_t>(i)])))));
        QCOMPARE(diagram->childAt(corner->rect().center().x(), corner->rect().center().y()),
                 corner);
    }
    // The red corner's description gives the red primary's wavelength from the design.
    QCOMPARE(diagram->child(0)->text(QAccessible::Description), u"620 nm"_s);
}

// First zooms with four notches, halving the width on screen. Render must still match
// RenderDiagram of the scene byte for byte, so the exported file ignores the on-screen viewport;
// its top-left pixel must be white.
void DiagramViewTest::renderIsTheExportedPicture()
{
    // Zoomed on screen, the file is the whole diagram as pelmora-calc draws it, on white.
    QWheelEvent wheel(QPointF(300, 300), m_View->mapToGlobal(QPointF(300, 300)), QPoint(),
                      QPoint(0, 480), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_View, &wheel);
    for (const DiagramFormat format : {DiagramFormat::Png, DiagramFormat::Svg}) {
        const QByteArray bytes = m_View->Render(format, QSize(640, 560));
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(bytes, RenderDiagram(format, QSize(640, 560), m_View->Scene()));
    }
    QImage image;
    QVERIFY(image.loadFromData(m_View->Render(DiagramFormat::Png, QSize(640, 560)), "PNG"));
    QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
}

// Each row's arguments describe the same design as its Design value. "636/3" pairs the wavelength
// with a width of 3 to match Fwhm = 3.0, and the flags set the observer and the drift.
void DiagramViewTest::exportIsWhatTheCommandLineDraws_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("the window's numbers")
        << LinesDesign(630, 532, 467) << QStringList{u"630"_s, u"532"_s, u"467"_s};
    Design wide = LinesDesign(636, 532, 450);
    wide.Primaries[0][0].Fwhm = 3.0;
    wide.Settings.Observer = ObserverId::Cie1964TenDegree;
    wide.Drift = std::array<double, 3>{1.0, 1.0, 1.0};
    QTest::newRow("a width under the CIE 1964 10° observer, drifting")
        << wide << QStringList{u"636/3"_s,   u"532"_s,     u"450"_s,  u"--observer"_s,
                               u"1964-10"_s, u"--drift"_s, u"1,1,1"_s};
}

// The file the designer exports of a design is, to the byte, pelmora-calc's --plot of it.
void DiagramViewTest::exportIsWhatTheCommandLineDraws()
{
    QFETCH(Design, design);
    QFETCH(QStringList, arguments);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"diagram.png"_s);
    // Runs the calculator at the compile-time path PELMORA_CALC with the same white as
    // coordinates, a plot path in the temporary folder, and 900x700. It allows 60 s and requires
    // exit code 0.
    QProcess calc;
    calc.start(QStringLiteral(PELMORA_CALC),
               arguments + QStringList{u"--white"_s, u"0.3127,0.3290"_s, u"--plot"_s, path,
                                       u"--size"_s, u"900x700"_s});
    QVERIFY(calc.waitForFinished(60000));
    QCOMPARE(calc.exitCode(), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray drawn = file.readAll();
    QVERIFY(!drawn.isEmpty());
    // The view's scene is built with PlotSceneOf and an empty white name, to match the picture
    // plotted from the command line.
    m_View->SetScene(PlotSceneOf(design, Evaluate(design), QString()));
    QVERIFY(m_View->Render(DiagramFormat::Png, QSize(900, 700)) == drawn);
}

// Installs a dark palette and grabs the widget. Both a corner pixel and the point (0.67, 0.63),
// which lies outside the locus, must be the Base colour.
void DiagramViewTest::chromeFollowsThePalette()
{
    QPalette dark = m_View->palette();
    dark.setColor(QPalette::Base, QColor(0x20, 0x22, 0x26));
    dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
    m_View->setPalette(dark);
    const QImage shown = m_View->grab().toImage();
    // Outside the plot and outside the locus in it: the palette's base.
    QCOMPARE(QColor(shown.pixel(3, 3)), QColor(0x20, 0x22, 0x26));
    const QPoint empty = Pixel(m_View->PositionOf({0.67, 0.63}));
    QCOMPARE(QColor(shown.pixel(empty)), QColor(0x20, 0x22, 0x26));
    // Some light text on it: the y axis's labels, left of the plot.
    const int left = Pixel(m_View->PositionOf({0.0, 0.0})).x() - 3;
    int light = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < left; ++x)
            light += qGray(shown.pixel(x, y)) > 180 ? 1 : 0;
    }
    QVERIFY(light > 20);
}

void DiagramViewTest::firstPictureIsTheSceneShownAtItsFirstPaint()
{
    // A view's first paint shows the picture drawn on a thread of its own since the view was
    // shown; every later paint draws the scene itself. Both must show the same, and a scene
    // changed before the first paint must not leave the older picture on screen.
    const auto firstAndLater = [](const Design &shown, const std::optional<Design> &then) {
        DiagramView view;
        view.resize(700, 600);
        view.SetScene(SceneOf(shown));
        view.show();
        if (then)
            view.SetScene(SceneOf(*then));
        // Before any event is handled: the first paint.
        const QImage first = view.grab().toImage();
        const QImage later = view.grab().toImage();
        return std::pair{first, later};
    };
    const auto [first, later] = firstAndLater(LinesDesign(620, 532, 460), std::nullopt);
    QCOMPARE(first, later);
    const auto [changedFirst, changedLater] =
        firstAndLater(LinesDesign(620, 532, 460), LinesDesign(650, 520, 450));
    QCOMPARE(changedFirst, changedLater);
    // The changed scene must give a different picture, which shows that the second SetScene was
    // really painted.
    QVERIFY(changedFirst != first);
}

// The box has no parent, so unique_ptr owns it. Its item data holds a DiagramKind as an int. For
// each kind, setting a scene must reset the view to that kind's full viewport and set its axis
// title.
void DiagramViewTest::diagramKindBoxNamesTheKinds()
{
    std::unique_ptr<QComboBox> box(CreateDiagramKindBox());
    QCOMPARE(box->accessibleName(), u"Diagram kind"_s);
    const QString texts[] = {u"CIE 1931 xy"_s, u"CIE 1976 u′v′"_s, u"Observer's own xy"_s};
    const DiagramKind kinds[] = {DiagramKind::Cie1931Xy, DiagramKind::Cie1976Uv,
                                 DiagramKind::ObserverXy};
    QCOMPARE(box->count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(box->itemText(i), texts[i]);
        const auto kind = static_cast<DiagramKind>(box->itemData(i).toInt());
        QCOMPARE(kind, kinds[i]);
        // The view takes the kind: the scene of it has its axes.
        m_View->SetScene(SceneOf(LinesDesign(620, 532, 460), kind));
        QCOMPARE(m_View->View(), FullViewport(kind));
        QCOMPARE(m_View->Scene().XTitle, kind == DiagramKind::Cie1976Uv ? u"u′"_s : u"x"_s);
    }
}

} // namespace pelmora

// Creates the application and runs the slots. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_MAIN(pelmora::DiagramViewTest)
#include "DiagramViewTest.moc"
