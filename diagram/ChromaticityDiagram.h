#pragma once

#include "calc/Gamut.h"
#include "diagram/DiagramScene.h"

#include <QByteArray>
#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QPainter;

namespace pelmora {

struct DiagramContent
{
    std::array<std::int32_t, 3> Wavelengths{}; // the primaries, red, green, blue
    Triangle Primaries{};                      // their xy
    ChromaticityXY White{};
    QString WhiteName;            // "D65", or "x 0.3127, y 0.3290" for a white of no name
    QStringList ReferenceLegends; // one text per ReferenceGamuts entry, shown in the legend
};

// The scene of the window's numbers: the table's locus, the content's corners and white.
DiagramScene SceneOfContent(const GamutCalculator &gamut, const DiagramContent &content);

// Where the diagram puts things inside the area it is given: the viewport (x 0..0.8 and
// y 0..0.9 unless told) at one scale, centred, with room around for the axes' labels. Pens
// and fonts go by Unit().
class DiagramFrame
{
public:
    explicit DiagramFrame(const QRectF &area, const DiagramViewport &view = {});

    QPointF ToPixel(ChromaticityXY xy) const;
    ChromaticityXY FromPixel(QPointF pixel) const;
    QRectF Plot() const { return m_Plot; }
    // One hundredth of the area's smaller side.
    double Unit() const { return m_Unit; }

private:
    QRectF m_Plot;
    double m_Unit = 1.0;
    double m_Scale = 1.0; // pixels per unit of x and y
    DiagramViewport m_View;
};

inline constexpr QRgb kDiagramBackground = 0xffffffff;
inline constexpr QRgb kDiagramPrimaries = 0xff000000;
// BT.709, DCI-P3, BT.2020, dashed: dark enough to show on every colour of the horseshoe.
inline constexpr std::array<QRgb, 3> kDiagramReferences = {0xff1f2f9a, 0xff9a0f5f, 0xff7a4a00};

// Where the diagram puts its texts, and what the ones it places itself keep clear of, in
// pixels. The wavelengths at the corners and the white point's name are always placed (where
// they are in view); a locus mark's number is tried on both sides of the locus at several
// distances, and left out only where none is free; the observers' whites and the nearest
// white (Note) are named where there is room. The locus marks at its crowded ends are drawn
// only where they stand apart.
struct DiagramLayout
{
    enum class Kind { Corner, White, Mark, AxisTick, AxisTitle, Legend, Note };
    struct Label
    {
        QRectF Rect;
        QString Text; // empty for the legend's box, which holds several
        Kind What = Kind::Mark;
    };

    QRectF Plot;
    QList<Label> Labels;   // never two that meet
    QList<QRectF> Markers; // the corners' dots, the whites' marks and the drift's corners
    QList<QLineF> Edges;   // the primaries' triangle, as wide as its pen
    QList<QLineF> Ticks;   // the wavelength marks drawn on the locus, from the locus out
    double EdgeWidth = 0;  // the triangle's pen
    double TickWidth = 0;  // the marks' pen
};

DiagramLayout LayOutChromaticityDiagram(const QRectF &area, const GamutCalculator &gamut,
                                        const DiagramContent &content);
DiagramLayout LayOutDiagram(const QRectF &area, const DiagramScene &scene,
                            const DiagramViewport &view);

// Draws the whole CIE 1931 xy diagram into area (any size; everything scales with it): the
// spectral locus filled with the colours it stands for, 10-nm marks, the line of purples,
// the references dashed, the primaries' triangle, the white point, a legend and the axes.
void DrawChromaticityDiagram(QPainter &painter, const QRectF &area, const GamutCalculator &gamut,
                             const DiagramContent &content);

enum class DiagramFormat { Svg, Png };

// The bytes of an SVG (QSvgGenerator) or PNG (QImage) file of the diagram at this pixel size.
QByteArray RenderChromaticityDiagram(DiagramFormat format, QSize size, const GamutCalculator &gamut,
                                     const DiagramContent &content);
// The same of any scene, the whole diagram on white paper.
QByteArray RenderDiagram(DiagramFormat format, QSize size, const DiagramScene &scene);

// Renders to FILE.svg or FILE.png, chosen by the suffix, of the given pixel size, written
// through QSaveFile so that a failure leaves an existing file as it was; a file replaced keeps
// its mode, and its owner and group where the user may set them. A device or pipe
// (such as /dev/full) is written straight into, as it cannot be replaced. Returns an empty
// string on success, else a one-line English reason.
QString SaveChromaticityDiagram(const QString &path, QSize size, const GamutCalculator &gamut,
                                const DiagramContent &content);
QString SaveDiagram(const QString &path, QSize size, const DiagramScene &scene);

} // namespace pelmora
