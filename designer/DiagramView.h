#pragma once

#include "calc/AcceptedWavelengths.h"
#include "diagram/ChromaticityDiagram.h"
#include "diagram/DiagramScene.h"

#include <QByteArray>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <future>
#include <optional>

class QComboBox;

namespace pelmora {

// The choice of diagram for a view: "Diagram kind", with "CIE 1931 xy", "CIE 1976 u′v′" and
// "Observer's own xy", each item's data its DiagramKind as an int.
QComboBox *CreateDiagramKindBox(QWidget *parent = nullptr);

// The scene that pelmora-calc --plot draws of the design, with its very texts (the white's
// label from whiteName or the white's x, y, the references' shares): a view showing it
// renders the same bytes as the command line's picture.
DiagramScene PlotSceneOf(const Design &design, const Evaluation &evaluation,
                         const QString &whiteName);

// The scene the window shows of the design in a diagram of this kind: the texts of
// PlotSceneOf, and the whites that the four observers see whatever path the numbers take.
DiagramScene LiveSceneOf(const Design &design, const Evaluation &evaluation,
                         const QString &whiteName, DiagramKind kind);

// The live chromaticity diagram of the design: the scene drawn in a view of its plane that
// the wheel zooms about the pointer (Ctrl+plus, Ctrl+minus, Ctrl+0 back to the whole) and a
// drag of the background pans. A drag of a corner's dot moves that primary along the locus,
// within its range, by tenths of a nanometre (whole ones with Shift); so do the arrow keys
// for the corner chosen with 1, 2, 3 or R, G, B. Only a primary of one emitter moves.
class DiagramView : public QWidget
{
    Q_OBJECT

public:
    explicit DiagramView(QWidget *parent = nullptr);

    // The scene to show and each primary's wavelengths, red, green, blue. The view stays
    // where it is while the kind of diagram does not change.
    void SetScene(DiagramScene scene, std::array<WavelengthRange, 3> ranges = kAcceptedWavelengths);
    const DiagramScene &Scene() const { return m_Scene; }

    // The part of the diagram's plane shown.
    const DiagramViewport &View() const { return m_View; }
    void SetView(const DiagramViewport &view);
    void ResetZoom();

    // The corner chosen for the keyboard: 0 red, 1 green, 2 blue.
    int ChosenCorner() const { return m_Chosen; }
    // A corner's dot in the widget's coordinates; empty where it has none or it is out of
    // view.
    QRectF CornerRect(int primary) const;
    // The diagram's point under a position of the widget, and back.
    ChromaticityXY PointAt(QPointF position) const;
    QPointF PositionOf(ChromaticityXY point) const;

    // The whole diagram on white paper, exactly the bytes pelmora-calc's --plot writes of the
    // same scene.
    QByteArray Render(DiagramFormat format, QSize size) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A corner moved to a wavelength; finished on release or for a key (one undo step each).
    void CornerDragged(int primary, double wavelength, bool finished);
    // "x 0.3127  y 0.3290" (or u′ v′) under the pointer; empty outside the plot.
    void PointerAt(QString coordinates);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    DiagramFrame Frame() const;
    DiagramStyle Style() const;
    // The corner whose dot is under the position, if any.
    std::optional<int> CornerAt(QPointF position) const;
    void ZoomAbout(QPointF position, double factor);
    // The wavelength of the locus nearest the point within the primary's range.
    double WavelengthNear(int primary, ChromaticityXY point, bool whole) const;
    void ShowPointer(QPointF position);

    DiagramScene m_Scene;
    std::array<WavelengthRange, 3> m_Ranges = kAcceptedWavelengths;
    DiagramViewport m_View;
    int m_Chosen = 0;
    enum class Drag { None, Pan, Corner };
    Drag m_Drag = Drag::None;
    int m_Dragged = -1;
    double m_DraggedWavelength = 0.0;
    QPointF m_Last;

    // The first picture, drawn on a thread of its own from the moment the view is shown while
    // the window is mapped and its other parts painted; the first paint shows it where nothing
    // has changed since. Each change of what is drawn counts up m_Drawn.
    struct FirstPicture
    {
        std::future<QImage> Image;
        QSize Size;
        qreal Ratio = 1.0;
        quint64 Drawn = 0;
    };
    std::optional<FirstPicture> m_First;
    bool m_Painted = false;
    quint64 m_Drawn = 0;
};

} // namespace pelmora
