/*
 * Draws the chromaticity diagram from a scene, zooms and pans its viewport, and lets the three
 * corners be moved by mouse or keys. Every change to what is drawn raises m_Drawn. The first
 * picture, rendered on another thread when the view is shown, is therefore used only if nothing
 * changed since. A corner drag snaps the pointer to a locus wavelength inside that primary's range
 * and emits CornerDragged, unfinished while moving and finished on release or on each key step.
 * Assistive technologies see the corners as three children of the diagram, each registered on
 * first request.
 */
#include "designer/DiagramView.h"

#include "calc/DiagramGeometry.h"
#include "cli/output/PlotText.h"
#include "diagram/PlotModule.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace pelmora {

namespace {

using namespace Qt::StringLiterals;

// How far a dot reaches for the pointer, in logical pixels at least.
constexpr double kDotReach = 6.0;
// Each zoom key multiplies or divides the magnification by this factor.
constexpr double kKeyZoom = 1.25;
// The narrowest view, and the widest: a thousandth, four times the whole diagram.
constexpr double kNarrowest = 1e-3;
constexpr double kWidest = 4.0;

// These only mark the names for translation; text() translates them when asked, in the current
// language.
const char *const kCornerNames[3] = {QT_TRANSLATE_NOOP("DiagramView", "Red corner"),
                                     QT_TRANSLATE_NOOP("DiagramView", "Green corner"),
                                     QT_TRANSLATE_NOOP("DiagramView", "Blue corner")};

// One corner's dot, for assistive technologies: its name and its place on the screen.
class CornerAccessible : public QAccessibleInterface
{
public:
    // The QPointer lets the interface outlive the view; afterwards every query returns empty and
    // isValid is false.
    CornerAccessible(DiagramView *view, int index) : m_View(view), m_Index(index) {}

    bool isValid() const override { return !m_View.isNull(); }
    // There is no QObject of its own; the corner is known only by the id the diagram registered.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_View ? m_View->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_View ? QAccessible::queryAccessibleInterface(m_View.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!m_View)
            return {};
        if (t == QAccessible::Name)
            return QCoreApplication::translate("DiagramView", kCornerNames[m_Index]);
        if (t == QAccessible::Description)
            return m_View->Scene().CornerLabels[static_cast<std::size_t>(m_Index)];
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_View)
            return {};
        const QRect local = m_View->CornerRect(m_Index).toAlignedRect();
        // A corner outside the plot area has an empty rect, which state() reports as invisible.
        if (local.isEmpty())
            return {};
        // Accessibility rects are in screen coordinates, hence mapToGlobal.
        return QRect(m_View->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        // A corner is focused only while the diagram has focus and it is the corner the keys move.
        state.focused = m_View && m_View->hasFocus() && m_View->ChosenCorner() == m_Index;
        state.invisible = rect().isEmpty();
        // A corner without a wavelength in the scene cannot be dragged or stepped, so it is
        // reported disabled.
        const bool movable =
            m_View && m_View->Scene().CornerWavelengths[static_cast<std::size_t>(m_Index)];
        state.disabled = !movable;
        return state;
    }

private:
    QPointer<DiagramView> m_View;
    int m_Index;
};

// The diagram with its three corners as children.
class DiagramAccessible : public QAccessibleWidget
{
public:
    explicit DiagramAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    ~DiagramAccessible() override
    {
        // An id stays 0 until child() registers that corner, so only registered corners are
        // deleted here.
        for (const QAccessible::Id id : m_Children) {
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        }
    }
    DiagramAccessible(const DiagramAccessible &) = delete;
    DiagramAccessible &operator=(const DiagramAccessible &) = delete;

    int childCount() const override { return 3; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= 3)
            return nullptr;
        // m_Children is mutable because this const method registers a corner on its first request
        // and caches the id.
        QAccessible::Id &id = m_Children[static_cast<std::size_t>(index)];
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(
                new CornerAccessible(static_cast<DiagramView *>(widget()), index));
        }
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < 3; ++i) {
            // Unregistered slots are skipped, so comparing never creates an interface.
            if (m_Children[static_cast<std::size_t>(i)] != 0 &&
                QAccessible::accessibleInterface(m_Children[static_cast<std::size_t>(i)]) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The corners are asked first, so a point on a dot resolves to that corner rather than to
        // the diagram.
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface *corner = child(i);
            if (corner && corner->rect().contains(x, y))
                return corner;
        }
        return QAccessibleWidget::childAt(x, y);
    }

private:
    mutable std::array<QAccessible::Id, 3> m_Children{};
};

QAccessibleInterface *DiagramAccessibleFactory(const QString &className, QObject *object)
{
    // The factory answers only for this view's class; for any other object it returns nullptr and
    // leaves it to other factories.
    if (className == "pelmora::DiagramView"_L1 && object && object->isWidgetType())
        return new DiagramAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

QComboBox *CreateDiagramKindBox(QWidget *parent)
{
    // Each item's data is its DiagramKind as an int, for the caller to read back.
    auto *box = new QComboBox(parent);
    box->setAccessibleName(DiagramView::tr("Diagram kind"));
    box->addItem(DiagramView::tr("CIE 1931 xy"), static_cast<int>(DiagramKind::Cie1931Xy));
    box->addItem(DiagramView::tr("CIE 1976 u′v′"), static_cast<int>(DiagramKind::Cie1976Uv));
    box->addItem(DiagramView::tr("Observer's own xy"), static_cast<int>(DiagramKind::ObserverXy));
    return box;
}

DiagramScene PlotSceneOf(const Design &design, const Evaluation &evaluation,
                         const QString &whiteName)
{
    // Both scene builders start from PlotText's request; this one leaves the kind to SceneOfPlot,
    // and the next takes the kind from its caller.
    return SceneOfPlot(PlotText::Request(design, evaluation, whiteName));
}

DiagramScene LiveSceneOf(const Design &design, const Evaluation &evaluation,
                         const QString &whiteName, DiagramKind kind)
{
    return SceneOfRequest(PlotText::Request(design, evaluation, whiteName), kind);
}

DiagramView::DiagramView(QWidget *parent) : QWidget(parent)
{
    // A function-local static runs the lambda once, so the factory is installed once however many
    // views are made.
    static const bool installed = [] {
        QAccessible::installFactory(DiagramAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setAccessibleName(tr("Chromaticity diagram"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_View = FullViewport(m_Scene.Kind);
}

void DiagramView::SetScene(DiagramScene scene, std::array<WavelengthRange, 3> ranges)
{
    // A new diagram kind resets the viewport, because the old coordinates belong to another plane.
    // The same kind keeps the current zoom.
    if (scene.Kind != m_Scene.Kind)
        m_View = FullViewport(scene.Kind);
    m_Scene = std::move(scene);
    m_Ranges = ranges;
    // Raising the count makes a pending first picture stale, so paintEvent draws anew.
    ++m_Drawn;
    update();
}

void DiagramView::SetView(const DiagramViewport &view)
{
    // The negated comparisons also turn away NaN sizes, which a plain test for zero or less would
    // let through.
    if (!(view.Width > 0.0) || !(view.Height > 0.0))
        return;
    m_View = view;
    ++m_Drawn;
    update();
}

void DiagramView::ResetZoom()
{
    SetView(FullViewport(m_Scene.Kind));
}

DiagramFrame DiagramView::Frame() const
{
    return DiagramFrame(QRectF(rect()), m_View);
}

DiagramStyle DiagramView::Style() const
{
    const QPalette &colours = palette();
    DiagramStyle style;
    style.Background = colours.color(QPalette::Base);
    style.Text = colours.color(QPalette::Text);
    style.Frame = colours.color(QPalette::Text);
    style.Locus = colours.color(QPalette::Text);
    // For example, a white background and black text give a grid of 0.8 in each channel.
    const QColor base = style.Background;
    const QColor text = style.Text;
    // A fifth of the way from the background to the text: a grid that stays back.
    style.Grid = QColor::fromRgbF(base.redF() * 0.8f + text.redF() * 0.2f,
                                  base.greenF() * 0.8f + text.greenF() * 0.2f,
                                  base.blueF() * 0.8f + text.blueF() * 0.2f);
    style.LegendBackground = colours.color(QPalette::Base);
    style.LegendBorder = colours.color(QPalette::Mid);
    return style;
}

QRectF DiagramView::CornerRect(int primary) const
{
    // The rect is empty without corners, for an index outside 0 to 2, or for a corner outside the
    // plot area; callers treat empty as no dot.
    if (!m_Scene.Corners || primary < 0 || primary > 2)
        return {};
    const DiagramFrame frame = Frame();
    const QPointF at = frame.ToPixel((*m_Scene.Corners)[static_cast<std::size_t>(primary)]);
    if (!frame.Plot().contains(at))
        return {};
    // The reach grows with the frame's unit but never drops below kDotReach. A unit of 20 pixels
    // gives a radius of 14; a unit of 3 keeps 6.
    const double r = std::max(kDotReach, 0.7 * frame.Unit());
    return QRectF(at - QPointF(r, r), QSizeF(2.0 * r, 2.0 * r));
}

ChromaticityXY DiagramView::PointAt(QPointF position) const
{
    return Frame().FromPixel(position);
}

QPointF DiagramView::PositionOf(ChromaticityXY point) const
{
    return Frame().ToPixel(point);
}

QByteArray DiagramView::Render(DiagramFormat format, QSize size) const
{
    return RenderDiagram(format, size, m_Scene);
}

QSize DiagramView::sizeHint() const
{
    return {640, 600};
}

QSize DiagramView::minimumSizeHint() const
{
    return {240, 220};
}

void DiagramView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The picture is made only once: not after the first paint, not while one is pending, and not
    // at zero size.
    if (m_Painted || m_First || size().isEmpty())
        return;
    // Everything the picture needs, copied: the thread reads nothing of the view.
    const qreal ratio = devicePixelRatioF();
    const QSize size = this->size();
    // Size, ratio and draw count are kept beside the future so that paintEvent can check the
    // picture still fits.
    m_First = FirstPicture{
        std::async(std::launch::async,
                   [scene = m_Scene, view = m_View, style = Style(), size, ratio] {
                       QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
                       image.setDevicePixelRatio(ratio);
                       QPainter painter(&image);
                       DrawDiagram(painter, QRectF(QPointF(), QSizeF(size)), scene, view, style);
                       return image;
                   }),
        size, ratio, m_Drawn};
}

void DiagramView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The pending picture is taken out in any case, so it is used at most once; get() waits for
    // the thread if it has not finished.
    std::optional<FirstPicture> first = std::exchange(m_First, std::nullopt);
    m_Painted = true;
    // The picture is used only if the size, the pixel ratio and the draw count are unchanged since
    // show; otherwise the diagram is drawn here.
    if (first && first->Size == size() && first->Ratio == devicePixelRatioF() &&
        first->Drawn == m_Drawn)
        painter.drawImage(QPointF(), first->Image.get());
    else
        DrawDiagram(painter, QRectF(rect()), m_Scene, m_View, Style());
    // The ring is drawn only with focus, because only then do the keys move the chosen corner.
    if (hasFocus() && m_Scene.Corners) {
        // The corner the keys move.
        const QRectF chosen = CornerRect(m_Chosen);
        if (!chosen.isEmpty()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(chosen.adjusted(-2.0, -2.0, 2.0, 2.0));
        }
    }
}

std::optional<int> DiagramView::CornerAt(QPointF position) const
{
    // Where dots overlap, the lower index wins: red, then green, then blue.
    for (int k = 0; k < 3; ++k) {
        const QRectF r = CornerRect(k);
        if (!r.isEmpty() && r.contains(position))
            return k;
    }
    return std::nullopt;
}

void DiagramView::ZoomAbout(QPointF position, double factor)
{
    if (!(factor > 0.0))
        return;
    const DiagramViewport full = FullViewport(m_Scene.Kind);
    // The width is divided by the factor and clamped between a thousandth and four full widths;
    // applied is the factor left after clamping. With a full width of 0.8, a width of 3.0 and a
    // factor of 0.5, the width is 3.2 and applied is 0.9375.
    const double width = std::clamp(m_View.Width / factor, kNarrowest, kWidest * full.Width);
    const double applied = m_View.Width / width;
    const ChromaticityXY fixed = PointAt(position);
    DiagramViewport view;
    view.Width = width;
    view.Height = m_View.Height / applied;
    // The point under the pointer stays in place, because its distances to the edges shrink by
    // applied. With x 0.4, left 0.2 and applied 2, left becomes 0.3.
    view.Left = fixed.X - (fixed.X - m_View.Left) / applied;
    view.Bottom = fixed.Y - (fixed.Y - m_View.Bottom) / applied;
    SetView(view);
}

double DiagramView::WavelengthNear(int primary, ChromaticityXY point, bool whole) const
{
    const Observer &observer = ObserverOf(m_Scene.Observer);
    // whole, which the callers set with Shift, passes 1; otherwise 10 is passed.
    return NearestLocusWavelength(observer, m_Scene.Kind, point,
                                  m_Ranges[static_cast<std::size_t>(primary)], whole ? 1 : 10);
}

void DiagramView::ShowPointer(QPointF position)
{
    // Outside the plot area an empty text clears the readout.
    if (!Frame().Plot().contains(position)) {
        emit PointerAt(QString());
        return;
    }
    const ChromaticityXY at = PointAt(position);
    const QString x = QString::number(at.X, 'f', 4);
    const QString y = QString::number(at.Y, 'f', 4);
    emit PointerAt(m_Scene.Kind == DiagramKind::Cie1976Uv ? tr("u′ %1  v′ %2").arg(x, y)
                                                          : tr("x %1  y %2").arg(x, y));
}

void DiagramView::wheelEvent(QWheelEvent *event)
{
    // angleDelta is in eighths of a degree. For example, 120 zooms in by about 1.19 and -240 zooms
    // out by 1/√2; 0 is ignored so that a parent may scroll.
    const int steps = event->angleDelta().y();
    if (steps == 0) {
        event->ignore();
        return;
    }
    // One notch of 120 eighths of a degree zooms by the fourth root of 2.
    ZoomAbout(event->position(), std::pow(2.0, steps / 480.0));
    event->accept();
}

void DiagramView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A click gives the diagram focus, so the keys then act on the chosen corner.
    setFocus(Qt::MouseFocusReason);
    m_Last = event->position();
    if (const std::optional<int> corner = CornerAt(event->position())) {
        m_Chosen = *corner;
        const std::optional<double> wavelength =
            m_Scene.CornerWavelengths[static_cast<std::size_t>(*corner)];
        // A corner without a wavelength becomes the chosen corner but is not dragged.
        if (!wavelength) {
            m_Drag = Drag::None;
            update();
            return;
        }
        m_Drag = Drag::Corner;
        m_Dragged = *corner;
        // The start wavelength is kept so that moves emit only when the snapped wavelength
        // changes.
        m_DraggedWavelength = *wavelength;
        setCursor(Qt::ClosedHandCursor);
        update();
        return;
    }
    // A press away from every dot pans.
    m_Drag = Drag::Pan;
    setCursor(Qt::ClosedHandCursor);
}

void DiagramView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    ShowPointer(position);
    if (m_Drag == Drag::Pan) {
        const QPointF moved = position - m_Last;
        // The viewport moves by the chromaticity difference, so the point under the pointer
        // follows it.
        const ChromaticityXY from = PointAt(m_Last);
        const ChromaticityXY to = PointAt(position);
        m_Last = position;
        // m_Last is already updated, so a move of zero length does nothing more.
        if (moved.isNull())
            return;
        DiagramViewport view = m_View;
        view.Left -= to.X - from.X;
        view.Bottom -= to.Y - from.Y;
        SetView(view);
        return;
    }
    if (m_Drag == Drag::Corner) {
        const bool whole = event->modifiers().testFlag(Qt::ShiftModifier);
        const double wavelength = WavelengthNear(m_Dragged, PointAt(position), whole);
        if (wavelength != m_DraggedWavelength) {
            m_DraggedWavelength = wavelength;
            // The scene takes the wavelength at once, so the keys and the disabled state use it
            // straight away.
            m_Scene.CornerWavelengths[static_cast<std::size_t>(m_Dragged)] = wavelength;
            // finished is false while the button is held; the release sends true.
            emit CornerDragged(m_Dragged, wavelength, false);
        }
        return;
    }
    if (const std::optional<int> corner = CornerAt(position)) {
        // On hover, the cursor shows whether the corner under the pointer can move.
        setCursor(m_Scene.CornerWavelengths[static_cast<std::size_t>(*corner)]
                      ? Qt::OpenHandCursor
                      : Qt::ForbiddenCursor);
    } else {
        setCursor(Qt::CrossCursor);
    }
}

void DiagramView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Drag drag = m_Drag;
    m_Drag = Drag::None;
    setCursor(Qt::CrossCursor);
    // A corner release emits finished even if the wavelength did not change, so the receiver
    // always learns that the drag ended.
    if (drag == Drag::Corner) {
        const bool whole = event->modifiers().testFlag(Qt::ShiftModifier);
        const double wavelength = WavelengthNear(m_Dragged, PointAt(event->position()), whole);
        m_Scene.CornerWavelengths[static_cast<std::size_t>(m_Dragged)] = wavelength;
        emit CornerDragged(m_Dragged, wavelength, true);
        m_Dragged = -1;
    }
}

void DiagramView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    // Control with = zooms in as well as the platform's zoom-in sequence, about the centre.
    if (event->matches(QKeySequence::ZoomIn) || (control && key == Qt::Key_Equal)) {
        ZoomAbout(QRectF(rect()).center(), kKeyZoom);
        return;
    }
    if (event->matches(QKeySequence::ZoomOut)) {
        ZoomAbout(QRectF(rect()).center(), 1.0 / kKeyZoom);
        return;
    }
    // 0 without Alt returns to the full diagram.
    if (key == Qt::Key_0 && !event->modifiers().testFlag(Qt::AltModifier)) {
        ResetZoom();
        return;
    }
    // Any other Control key goes to the base handler.
    if (control) {
        QWidget::keyPressEvent(event);
        return;
    }
    const std::array<std::pair<int, int>, 6> choices = {{{Qt::Key_1, 0},
                                                         {Qt::Key_2, 1},
                                                         {Qt::Key_3, 2},
                                                         {Qt::Key_R, 0},
                                                         {Qt::Key_G, 1},
                                                         {Qt::Key_B, 2}}};
    for (const auto &[choiceKey, corner] : choices) {
        if (key == choiceKey) {
            m_Chosen = corner;
            update();
            // A focus event on the child lets assistive technologies announce the chosen corner.
            if (QAccessible::isActive()) {
                QAccessibleEvent focus(this, QAccessible::Focus);
                focus.setChild(corner);
                QAccessible::updateAccessibility(&focus);
            }
            return;
        }
    }
    int direction = 0;
    if (key == Qt::Key_Up || key == Qt::Key_Right)
        direction = 1;
    else if (key == Qt::Key_Down || key == Qt::Key_Left)
        direction = -1;
    const auto chosen = static_cast<std::size_t>(m_Chosen);
    // Keys other than the arrows, or a corner without a wavelength, go to the base handler.
    if (direction == 0 || !m_Scene.CornerWavelengths[chosen]) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Tenths of a nanometre counted whole, so that the steps add up exactly.
    const int tenths = event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
    const WavelengthRange range = m_Ranges[chosen];
    const Observer &observer = ObserverOf(m_Scene.Observer);
    // The limits are the primary's range within the observer's, in tenths of a nanometre.
    const double first = std::max(range.First, observer.First) * 10.0;
    const double last = std::min(range.Last, observer.Last) * 10.0;
    // For example, 532.04 rounds to 5320; Up gives 5321, which is 532.1, and Shift with Up gives
    // 533.0.
    const double now = std::round(*m_Scene.CornerWavelengths[chosen] * 10.0);
    const double moved = std::clamp(now + direction * tenths, first, last) / 10.0;
    // At a limit, the clamp gives back the current value and nothing is emitted.
    if (moved == *m_Scene.CornerWavelengths[chosen])
        return;
    m_Scene.CornerWavelengths[chosen] = moved;
    // Each key step is sent as finished.
    emit CornerDragged(m_Chosen, moved, true);
}

void DiagramView::leaveEvent(QEvent *event)
{
    emit PointerAt(QString());
    QWidget::leaveEvent(event);
}

void DiagramView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange) {
        // A palette change alters Style(), so a pending first picture in the old colours is
        // discarded.
        ++m_Drawn;
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace pelmora
