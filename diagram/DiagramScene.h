#pragma once

#include "calc/DiagramGeometry.h"
#include "calc/Evaluation.h"
#include "calc/Gamut.h"
#include "calc/Observers.h"

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace pelmora {

// A point of the scene with the words that name it.
struct ScenePoint
{
    ChromaticityXY At;
    QString Label;
};

// Everything a chromaticity diagram shows, in the coordinates of its diagram (x, y or u', v').
struct DiagramScene
{
    DiagramKind Kind = DiagramKind::Cie1931Xy;
    // The observer of the locus (DiagramObserver of the kind).
    ObserverId Observer = ObserverId::Cie1931TwoDegree;
    QString Title;          // of an SVG file: "CIE 1931 chromaticity diagram"
    QString XTitle, YTitle; // "x", "y" or "u′", "v′"
    // The spectral locus, one point a nanometre from LocusFirst; the line of purples closes it.
    std::int32_t LocusFirst = 0;
    std::vector<ChromaticityXY> Locus;

    // The primaries' corners, red, green, blue; none where the emitters give no
    // chromaticity.
    std::optional<Triangle> Corners;
    std::array<QString, 3> CornerLabels; // "638 nm", "638.5/2 nm", "620.4 nm" (a centroid)
    // The wavelength of a primary of one emitter (a line or a measured spectrum's peak),
    // which dragging its corner moves; none for a primary of several emitters.
    std::array<std::optional<double>, 3> CornerWavelengths;
    QString PrimariesLegend; // "638 / 532 / 445 nm"

    // The references in this diagram (ReferenceGamuts order) and their legends; with
    // ReferencesNote (shown below them) where they are CIE 1931 figures in another diagram.
    std::array<Triangle, 3> References{};
    QStringList ReferenceLegends;
    QString ReferencesNote;

    ScenePoint White; // the target white
    // The whites that the other observers see with the balanced powers, named by observer.
    std::vector<ScenePoint> ObserverWhites;
    // The nearest reachable white where the target lies outside the triangle.
    std::optional<ScenePoint> Nearest;
    // The whites at the eight corners of the drift box.
    std::vector<ChromaticityXY> DriftCorners;
};

// The part of the diagram's plane a picture shows: from Left, Bottom, Width by Height, at
// one scale in both directions (the frame centres it in the area).
struct DiagramViewport
{
    double Left = 0.0;
    double Bottom = 0.0;
    double Width = 0.8;
    double Height = 0.9;

    friend bool operator==(const DiagramViewport &, const DiagramViewport &) = default;
};

// The whole of a diagram: x 0..0.8, y 0..0.9; u', v' 0..0.65 both.
DiagramViewport FullViewport(DiagramKind kind);

// The colours of what is not data: the exported file's by default (white paper); a window
// takes them from its palette.
struct DiagramStyle
{
    QColor Background = QColor(0xff, 0xff, 0xff);
    QColor Grid = QColor(0xdc, 0xdc, 0xdc);
    QColor Frame = QColor(0x40, 0x40, 0x40);
    QColor Locus = QColor(0x30, 0x30, 0x30);
    QColor Text = QColor(0x20, 0x20, 0x20);
    QColor LegendBackground = QColor(0xff, 0xff, 0xff);
    QColor LegendBorder = QColor(0xa0, 0xa0, 0xa0);
    QColor Marks = QColor(0x00, 0x00, 0x00); // the triangle, corners and whites
};

// What the design shows in the diagram of this kind. The 1931 kinds take the primaries'
// CIE 1931 x, y (Evaluation::Cie1931) and the white as given; ObserverXy their x, y under the
// chosen observer and the white the powers are balanced to. The observers' whites, the
// nearest white and the drift's corners are in the chosen observer's diagram: shown in
// ObserverXy, and in the 1931 kinds where that observer is the CIE 1931 2° one.
DiagramScene SceneOfDesign(const Design &design, const Evaluation &evaluation,
                           const QString &whiteLabel, DiagramKind kind);

// The kind pelmora-calc draws a design in: CIE 1931 x, y for the CIE 1931 2° observer, else
// that observer's own x, y.
DiagramKind PlotKindOf(const Design &design);

struct PlotRequest;
// SceneOfDesign of the request's design in a diagram of this kind, with the request's texts
// (the white's label, the references' legends, the nearest white's name, the references'
// note).
DiagramScene SceneOfRequest(const PlotRequest &request, DiagramKind kind);
// The scene pelmora-calc draws for --plot: SceneOfDesign in PlotKindOf's diagram with the
// request's texts; the window's numbers (CalculationPath::WindowTable) without the other
// observers' whites and the nearest white, as their picture has always been. A window that
// shows the same scene exports the same bytes.
DiagramScene SceneOfPlot(const PlotRequest &request);

// Draws the scene into area, the viewport's part of its plane; everything scales with the
// area.
void DrawDiagram(QPainter &painter, const QRectF &area, const DiagramScene &scene,
                 const DiagramViewport &view, const DiagramStyle &style = {});

} // namespace pelmora
