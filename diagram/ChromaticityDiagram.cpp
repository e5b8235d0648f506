#include "diagram/ChromaticityDiagram.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pelmora {
namespace {

using namespace Qt::StringLiterals;

// The axes' grid: a tenth, or finer where the view is smaller.
constexpr double kGridStep = 0.1;

// Geometry in units of DiagramFrame::Unit().
constexpr double kLeftMargin = 9.0;
constexpr double kBottomMargin = 8.0;
constexpr double kTopMargin = 3.0;
constexpr double kRightMargin = 3.0;
constexpr double kGridPen = 0.1;
constexpr double kFramePen = 0.15;
constexpr double kAxisTick = 0.8;
constexpr double kLabelFont = 1.5;
constexpr double kTitleFont = 2.2;
constexpr double kLocusPen = 0.25;
constexpr double kMarkPen = 0.15;
constexpr double kMarkLength = 0.9;
constexpr double kMarkLabelGap = 1.8;
// The least distance between the feet of two marks drawn on the locus.
constexpr double kMarkSpacing = 0.7;
// The least room between a label and anything else.
constexpr double kLabelClearance = 0.2;
constexpr double kAxisLabelGap = 1.3;
constexpr double kReferencePen = 0.3;
constexpr double kPrimariesPen = 0.35;
constexpr double kCornerDot = 0.7;
constexpr double kCornerLabelGap = 2.6;
constexpr double kWhiteMark = 0.6;
constexpr double kLegendInset = 1.2;
constexpr double kLegendPadding = 0.8;
constexpr double kLegendSample = 3.5;

// Wavelength marks every 10 nm along the curved part of the locus (beyond 700 nm every row
// is the same point), labelled at the usual ones where there is room.
constexpr std::int32_t kFirstMark = 380;
constexpr std::int32_t kLastMark = 700;
constexpr std::array<std::int32_t, 18> kLabelledMarks = {
    460, 470, 480, 490, 500, 510, 520, 530, 540, 550, 560, 570, 580, 590, 600, 610, 620, 700};
constexpr double kObserverWhiteMark = 0.45;
constexpr double kDriftMark = 0.3;

QFont DiagramFont(double pixels, bool bold = false, bool italic = false)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Text placed against an anchor: horizontal -1 puts it to the left of the anchor, 0 centres
// it, 1 puts it to the right; vertical the same, -1 above.
QRectF LabelRect(const QFont &font, QPointF anchor, const QString &text, int horizontal,
                 int vertical)
{
    // The layout tries many places for the same few texts: each text measured once a font.
    thread_local QHash<QString, QSizeF> measured;
    // The diagram's fonts differ only in family, size, weight and slant (QFont::key would
    // build the whole description every time).
    const QString key = font.family() + QChar(1) + QString::number(font.pixelSize()) +
                        QChar(font.bold() ? u'b' : u'r') + QChar(font.italic() ? u'i' : u'u') +
                        QChar(0) + text;
    auto found = measured.constFind(key);
    if (found == measured.constEnd()) {
        if (measured.size() > 4096)
            measured.clear();
        found = measured.insert(key, QFontMetricsF(font).size(Qt::TextSingleLine, text));
    }
    const QSizeF size = *found;
    const double left = anchor.x() - (horizontal < 0    ? size.width()
                                      : horizontal == 0 ? size.width() / 2.0
                                                        : 0.0);
    const double top = anchor.y() - (vertical < 0    ? size.height()
                                     : vertical == 0 ? size.height() / 2.0
                                                     : 0.0);
    return QRectF(left, top, size.width(), size.height());
}

void DrawLabel(QPainter &painter, QPointF anchor, const QString &text, int horizontal, int vertical)
{
    painter.drawText(LabelRect(painter.font(), anchor, text, horizontal, vertical), Qt::AlignCenter,
                     text);
}

// For a label set off from a point along a unit direction: which side of its anchor it goes
// on, from that direction's x or y.
int SideOf(double component)
{
    return component < -0.35 ? -1 : (component > 0.35 ? 1 : 0);
}

// sRGB's transfer function, through a table: linear 0..1 in 4096 steps to 0..255.
std::uint8_t Encode(double linear)
{
    static const std::array<std::uint8_t, 4097> table = [] {
        std::array<std::uint8_t, 4097> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double v = static_cast<double>(i) / 4096.0;
            const double encoded =
                v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
            t[i] = static_cast<std::uint8_t>(std::lround(255.0 * std::clamp(encoded, 0.0, 1.0)));
        }
        return t;
    }();
    const double index = std::clamp(linear, 0.0, 1.0) * 4096.0;
    return table[static_cast<std::size_t>(index + 0.5)];
}

// The colour a chromaticity stands for: XYZ at Y = 1, linear sRGB, brought into sRGB by
// mixing in the white (D65 is R = G = B) until no primary is negative, which keeps Y and
// moves the point straight towards white; then the brightest primary set to 1.
QRgb ColourOf(ChromaticityXY c)
{
    if (!(c.Y > 0.0))
        return qRgb(0, 0, 0);
    const double X = c.X / c.Y;
    const double Z = (1.0 - c.X - c.Y) / c.Y;
    double r = 3.2404542 * X - 1.5371385 - 0.4985314 * Z;
    double g = -0.9692660 * X + 1.8760108 + 0.0415560 * Z;
    double b = 0.0556434 * X - 0.2040259 + 1.0572252 * Z;
    const double lowest = std::min({r, g, b});
    if (lowest < 0.0) {
        const double white = -lowest / (1.0 - lowest);
        r = (1.0 - white) * r + white;
        g = (1.0 - white) * g + white;
        b = (1.0 - white) * b + white;
    }
    const double highest = std::max({r, g, b});
    if (!(highest > 0.0))
        return qRgb(0, 0, 0);
    return qRgb(Encode(r / highest), Encode(g / highest), Encode(b / highest));
}

QPainterPath LocusPath(const DiagramFrame &frame, std::span<const ChromaticityXY> locus)
{
    QPainterPath path;
    if (locus.empty())
        return path;
    path.moveTo(frame.ToPixel(locus.front()));
    for (const ChromaticityXY &p : locus.subspan(1))
        path.lineTo(frame.ToPixel(p));
    path.closeSubpath(); // the line of purples
    return path;
}

// The grid's step for a view: a tenth, or 0.05, 0.02, 0.01 and so on down, the largest that
// puts at least four lines across the view's smaller side; and the decimals it needs.
struct GridStep
{
    double Step = kGridStep;
    int Decimals = 1;
};

GridStep GridStepOf(const DiagramViewport &view)
{
    const double side = std::min(view.Width, view.Height);
    GridStep grid;
    constexpr std::array<double, 3> kMantissas = {1.0, 0.5, 0.2};
    for (int decade = 1; decade < 12; ++decade) {
        for (std::size_t m = 0; m < kMantissas.size(); ++m) {
            const double step = kMantissas[m] * std::pow(10.0, -decade);
            grid = {step, decade + (m == 0 ? 0 : 1)};
            if (side / step >= 4.0 - 1e-9)
                return grid;
        }
    }
    return grid;
}

// The grid's lines in a range: the multiples of the step from first to last, both inside.
std::vector<double> GridValues(double first, double last, double step)
{
    std::vector<double> values;
    const auto from = static_cast<std::int64_t>(std::ceil(first / step - 1e-9));
    const auto to = static_cast<std::int64_t>(std::floor(last / step + 1e-9));
    for (std::int64_t i = from; i <= to && values.size() < 1000; ++i)
        values.push_back(static_cast<double>(i) * step);
    return values;
}

void DrawGrid(QPainter &painter, const DiagramFrame &frame, const DiagramViewport &view,
              const DiagramStyle &style)
{
    const QRectF plot = frame.Plot();
    const double step = GridStepOf(view).Step;
    const double margin = 1e-9;
    painter.setPen(QPen(style.Grid, kGridPen * frame.Unit()));
    for (const double x : GridValues(view.Left, view.Left + view.Width, step)) {
        if (x <= view.Left + margin || x >= view.Left + view.Width - margin)
            continue;
        const double px = frame.ToPixel({x, view.Bottom}).x();
        painter.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
    }
    for (const double y : GridValues(view.Bottom, view.Bottom + view.Height, step)) {
        if (y <= view.Bottom + margin || y >= view.Bottom + view.Height - margin)
            continue;
        const double py = frame.ToPixel({view.Left, y}).y();
        painter.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
    }
}

// A picture of the locus's bounding box: the locus drawn as a mask first (its edge
// antialiased), then each pixel it covers given the colour of its chromaticity.
void DrawHorseshoe(QPainter &painter, const DiagramFrame &frame, const QPainterPath &locus,
                   DiagramKind kind)
{
    // Only what is in view: a zoomed locus may be far larger than the picture.
    const QRect box = locus.boundingRect().toAlignedRect() & frame.Plot().toAlignedRect();
    if (box.isEmpty())
        return;
    // On a screen of several device pixels a logical one, a pixel of colour each.
    const qreal ratio =
        painter.device() ? std::max(1.0, painter.device()->devicePixelRatioF()) : 1.0;
    const double half = 0.5 / ratio;
    const ChromaticityXY origin = frame.FromPixel(QPointF(box.left() + half, box.top() + half));
    const double step =
        frame.FromPixel(QPointF(box.left() + 3.0 * half, box.top() + half)).X - origin.X;

    // The horseshoe of the last paint, made again only when the locus or its place in the
    // picture changes: moving a primary or a white leaves it as it was.
    struct Made
    {
        QRect Box;
        qreal Ratio = 0;
        DiagramKind Kind = DiagramKind::Cie1931Xy;
        ChromaticityXY Origin;
        double Step = 0;
        QPainterPath Locus;
        QImage Image;
    };
    thread_local Made last;
    if (!last.Image.isNull() && last.Box == box && last.Ratio == ratio && last.Kind == kind &&
        last.Origin == origin && last.Step == step && last.Locus == locus) {
        painter.drawImage(box.topLeft(), last.Image);
        return;
    }

    QImage image(box.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.fill(Qt::transparent);
    QPainter mask(&image);
    mask.setRenderHint(QPainter::Antialiasing);
    mask.scale(ratio, ratio);
    mask.fillPath(locus.translated(-box.topLeft()), Qt::black);
    mask.end();
    image.setDevicePixelRatio(ratio);

    for (int row = 0; row < image.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        const double y = origin.Y - row * step;
        for (int column = 0; column < image.width(); ++column) {
            const int coverage = qAlpha(line[column]);
            if (coverage == 0)
                continue;
            ChromaticityXY at{origin.X + column * step, y};
            if (kind == DiagramKind::Cie1976Uv)
                at = FromUV(at);
            const QRgb colour = ColourOf(at);
            line[column] =
                coverage == 255
                    ? colour
                    : qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), coverage));
        }
    }
    painter.drawImage(box.topLeft(), image);
    last = Made{box, ratio, kind, origin, step, locus, image};
}

// The outward direction of the locus at a wavelength, in pixels: across the chord between
// the nearest rows on either side that differ, away from the equal-energy point.
QPointF OutwardAt(const DiagramFrame &frame, const DiagramScene &scene, double wavelength)
{
    const std::span<const ChromaticityXY> locus = scene.Locus;
    if (locus.empty())
        return {};
    const auto at = static_cast<std::size_t>(
        std::clamp(std::lround(wavelength) - static_cast<long>(scene.LocusFirst), 0L,
                   static_cast<long>(locus.size()) - 1));
    const QPointF here = frame.ToPixel(locus[at]);
    QPointF chord;
    for (std::size_t step = 1; step < 40; ++step) {
        const QPointF before = frame.ToPixel(locus[at >= step ? at - step : 0]);
        const QPointF after = frame.ToPixel(locus[std::min(at + step, locus.size() - 1)]);
        chord = after - before;
        if (std::hypot(chord.x(), chord.y()) > 0.5 * frame.Unit())
            break;
    }
    QPointF outward(chord.y(), -chord.x());
    const ChromaticityXY centre = InDiagram(scene.Kind, {1.0 / 3.0, 1.0 / 3.0});
    const QPointF fromCentre = here - frame.ToPixel(centre);
    if (QPointF::dotProduct(outward, fromCentre) < 0.0)
        outward = -outward;
    const double length = std::hypot(outward.x(), outward.y());
    return length > 0.0 ? outward / length : QPointF(0.0, 0.0);
}

QFont LabelFont(const DiagramFrame &frame)
{
    return DiagramFont(kLabelFont * frame.Unit());
}

QFont CornerFont(const DiagramFrame &frame)
{
    return DiagramFont(kLabelFont * frame.Unit(), true);
}

QFont TitleFont(const DiagramFrame &frame)
{
    return DiagramFont(kTitleFont * frame.Unit(), false, true);
}

QPolygonF TrianglePolygon(const DiagramFrame &frame, const Triangle &t)
{
    return QPolygonF({frame.ToPixel(t[0]), frame.ToPixel(t[1]), frame.ToPixel(t[2])});
}

QPointF Normalised(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 0.0 ? v / length : QPointF(0.0, 0.0);
}

// The primaries' wavelengths, then each reference's text, then the references' note.
QStringList LegendTexts(const DiagramScene &scene)
{
    QStringList texts = {scene.PrimariesLegend};
    for (std::size_t r = 0; r < ReferenceGamuts.size(); ++r) {
        const auto i = static_cast<qsizetype>(r);
        texts.append(i < scene.ReferenceLegends.size()
                         ? scene.ReferenceLegends[i]
                         : QString::fromLatin1(ReferenceGamuts[r].Name));
    }
    if (!scene.ReferencesNote.isEmpty())
        texts.append(scene.ReferencesNote);
    return texts;
}

double LegendRow(const DiagramFrame &frame)
{
    return QFontMetricsF(LabelFont(frame)).height() * 1.3;
}

// In the plot's top right corner, which the locus leaves empty.
QRectF LegendBox(const DiagramFrame &frame, const QStringList &texts)
{
    const double unit = frame.Unit();
    const QFontMetricsF metrics(LabelFont(frame));
    double textWidth = 0.0;
    for (const QString &text : texts)
        textWidth = std::max(textWidth, metrics.size(Qt::TextSingleLine, text).width());
    const double padding = kLegendPadding * unit;
    const QSizeF size(padding * 3.0 + kLegendSample * unit + textWidth,
                      padding * 2.0 + LegendRow(frame) * static_cast<double>(texts.size()));
    const QRectF plot = frame.Plot();
    return {plot.right() - kLegendInset * unit - size.width(), plot.top() + kLegendInset * unit,
            size.width(), size.height()};
}

// Whether a line meets a rectangle: an end inside it, or crossing one of its sides.
bool Meets(const QLineF &line, const QRectF &rect)
{
    if (rect.contains(line.p1()) || rect.contains(line.p2()))
        return true;
    const std::array<QLineF, 4> sides = {
        QLineF(rect.topLeft(), rect.topRight()), QLineF(rect.topRight(), rect.bottomRight()),
        QLineF(rect.bottomRight(), rect.bottomLeft()), QLineF(rect.bottomLeft(), rect.topLeft())};
    return std::any_of(sides.begin(), sides.end(), [&line](const QLineF &side) {
        return line.intersects(side, nullptr) == QLineF::BoundedIntersection;
    });
}

// The room left for labels: inside its bounds, a little clear of every text, mark and line
// taken so far.
class Room
{
public:
    Room(const QRectF &bounds, double clearance) : m_Bounds(bounds), m_Clearance(clearance) {}

    void Take(const QRectF &rect) { m_Rects.push_back(rect); }
    void Take(const QLineF &line, double width) { m_Lines.push_back({line, width / 2.0}); }

    bool Free(const QRectF &rect, const QPainterPath *avoid = nullptr) const
    {
        if (!m_Bounds.contains(rect))
            return false;
        const double c = m_Clearance;
        const QRectF wide = rect.adjusted(-c, -c, c, c);
        if (avoid && avoid->intersects(wide))
            return false;
        if (std::any_of(m_Rects.begin(), m_Rects.end(),
                        [&wide](const QRectF &taken) { return taken.intersects(wide); }))
            return false;
        return std::none_of(m_Lines.begin(), m_Lines.end(), [&wide](const Line &taken) {
            const double h = taken.HalfWidth;
            return Meets(taken.Segment, wide.adjusted(-h, -h, h, h));
        });
    }

private:
    struct Line
    {
        QLineF Segment;
        double HalfWidth;
    };
    QRectF m_Bounds;
    double m_Clearance;
    std::vector<QRectF> m_Rects;
    std::vector<Line> m_Lines;
};

// Places to try for a label set off from a point: directions in steps of 22.5 degrees around
// the preferred one, up to maxSteps either way, at each distance; the nearest in angle and
// distance first.
std::vector<QRectF> Candidates(const QFont &font, QPointF point, QPointF preferred,
                               const QString &text, std::span<const double> distances, int maxSteps)
{
    constexpr int kDirections = 16;
    struct Candidate
    {
        double Cost;
        QRectF Rect;
    };
    std::vector<Candidate> candidates;
    const double base = std::atan2(preferred.y(), preferred.x());
    for (std::size_t d = 0; d < distances.size(); ++d) {
        for (int step = -maxSteps; step <= maxSteps; ++step) {
            if (step == kDirections / 2 && maxSteps >= kDirections / 2)
                continue; // the same direction as -8
            const double angle = base + step * (2.0 * std::numbers::pi / kDirections);
            const QPointF direction(std::cos(angle), std::sin(angle));
            candidates.push_back({std::abs(step) + 1.5 * static_cast<double>(d),
                                  LabelRect(font, point + direction * distances[d], text,
                                            SideOf(direction.x()), SideOf(direction.y()))});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.Cost < b.Cost; });
    std::vector<QRectF> rects;
    rects.reserve(candidates.size());
    for (const Candidate &candidate : candidates)
        rects.push_back(candidate.Rect);
    return rects;
}

// The wavelengths whose marks are drawn: the locus's two ends first, then every other one
// whose foot is far enough from all those kept, so that the crowded ends show apart.
std::vector<std::int32_t> DrawnMarks(const DiagramFrame &frame, const DiagramScene &scene)
{
    const std::span<const ChromaticityXY> locus = scene.Locus;
    const auto lastOfLocus = scene.LocusFirst + static_cast<std::int32_t>(locus.size()) - 1;
    const std::int32_t first = std::max(kFirstMark, (scene.LocusFirst + 9) / 10 * 10);
    const std::int32_t last = std::min(kLastMark, lastOfLocus / 10 * 10);
    if (locus.empty() || last < first)
        return {};
    std::vector<std::int32_t> order = {first, last};
    for (std::int32_t wavelength = first + 10; wavelength < last; wavelength += 10)
        order.push_back(wavelength);
    std::vector<std::int32_t> kept;
    std::vector<QPointF> feet;
    const QRectF plot = frame.Plot();
    for (const std::int32_t wavelength : order) {
        const QPointF at =
            frame.ToPixel(locus[static_cast<std::size_t>(wavelength - scene.LocusFirst)]);
        if (!plot.contains(at))
            continue;
        if (std::any_of(feet.begin(), feet.end(), [&](QPointF foot) {
                return std::hypot(foot.x() - at.x(), foot.y() - at.y()) <
                       kMarkSpacing * frame.Unit();
            }))
            continue;
        kept.push_back(wavelength);
        feet.push_back(at);
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

// The text of an axis label: the grid's decimals.
QString AxisText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(u'-') && text.toDouble() == 0.0)
        text.remove(0, 1);
    return text;
}

// The first free place of the candidates; with an avoided path, those clear of it first.
std::optional<QRectF> FirstFree(const Room &room, const std::vector<QRectF> &candidates,
                                const QPainterPath *avoid = nullptr)
{
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const QRectF &r) { return room.Free(r, avoid); });
    if (found == candidates.end())
        return std::nullopt;
    return *found;
}

DiagramLayout LayOut(const DiagramFrame &frame, const DiagramScene &scene,
                     const DiagramViewport &view)
{
    using Kind = DiagramLayout::Kind;
    const double unit = frame.Unit();
    const std::span<const ChromaticityXY> locus = scene.Locus;
    DiagramLayout layout;
    layout.Plot = frame.Plot();
    layout.EdgeWidth = kPrimariesPen * unit;
    layout.TickWidth = kMarkPen * unit;

    // What has its place already: the axes' labels and titles, and the legend.
    const QFont labelFont = LabelFont(frame);
    const GridStep grid = GridStepOf(view);
    for (const double x : GridValues(view.Left, view.Left + view.Width, grid.Step)) {
        const QString text = AxisText(x, grid.Decimals);
        layout.Labels.append(
            {LabelRect(labelFont,
                       frame.ToPixel({x, view.Bottom}) + QPointF(0.0, kAxisLabelGap * unit), text,
                       0, 1),
             text, Kind::AxisTick});
    }
    for (const double y : GridValues(view.Bottom, view.Bottom + view.Height, grid.Step)) {
        const QString text = AxisText(y, grid.Decimals);
        layout.Labels.append(
            {LabelRect(labelFont,
                       frame.ToPixel({view.Left, y}) - QPointF(kAxisLabelGap * unit, 0.0), text, -1,
                       0),
             text, Kind::AxisTick});
    }
    const QRectF plot = frame.Plot();
    const QFont titleFont = TitleFont(frame);
    layout.Labels.append(
        {LabelRect(titleFont, QPointF(plot.center().x(), plot.bottom() + 4.2 * unit), scene.XTitle,
                   0, 1),
         scene.XTitle, Kind::AxisTitle});
    layout.Labels.append({LabelRect(titleFont, QPointF(plot.left() - 6.2 * unit, plot.center().y()),
                                    scene.YTitle, -1, 0),
                          scene.YTitle, Kind::AxisTitle});
    layout.Labels.append({LegendBox(frame, LegendTexts(scene)), QString(), Kind::Legend});

    // Every label placed here stays inside the plot, clear of its frame.
    const double inset = kFramePen * unit;
    Room room(plot.adjusted(inset, inset, -inset, -inset), kLabelClearance * unit);
    for (const DiagramLayout::Label &label : layout.Labels)
        room.Take(label.Rect);

    const auto square = [](QPointF at, double reach) {
        return QRectF(at - QPointF(reach, reach), QSizeF(2.0 * reach, 2.0 * reach));
    };
    std::array<QPointF, 3> corners;
    if (scene.Corners) {
        for (std::size_t k = 0; k < 3; ++k)
            corners[k] = frame.ToPixel((*scene.Corners)[k]);
        for (const QPointF &corner : corners)
            layout.Markers.append(square(corner, kCornerDot * unit));
    }
    const QPointF white = frame.ToPixel(scene.White.At);
    layout.Markers.append(square(white, (kWhiteMark + kFramePen / 2.0) * unit));
    std::vector<QPointF> notes;
    for (const ScenePoint &seen : scene.ObserverWhites) {
        notes.push_back(frame.ToPixel(seen.At));
        layout.Markers.append(square(notes.back(), (kObserverWhiteMark + kFramePen / 2.0) * unit));
    }
    if (scene.Nearest) {
        notes.push_back(frame.ToPixel(scene.Nearest->At));
        layout.Markers.append(square(notes.back(), (kWhiteMark + kFramePen / 2.0) * unit));
    }
    for (const ChromaticityXY &drift : scene.DriftCorners)
        layout.Markers.append(square(frame.ToPixel(drift), (kDriftMark + kFramePen / 2.0) * unit));
    for (const QRectF &mark : layout.Markers)
        room.Take(mark);
    if (scene.Corners) {
        for (std::size_t k = 0; k < 3; ++k) {
            layout.Edges.append(QLineF(corners[k], corners[(k + 1) % 3]));
            room.Take(layout.Edges.back(), layout.EdgeWidth);
        }
    }
    const std::vector<std::int32_t> marks = DrawnMarks(frame, scene);
    std::vector<QPointF> outwards;
    for (const std::int32_t wavelength : marks) {
        const QPointF at =
            frame.ToPixel(locus[static_cast<std::size_t>(wavelength - scene.LocusFirst)]);
        outwards.push_back(OutwardAt(frame, scene, wavelength));
        layout.Ticks.append(QLineF(at, at + outwards.back() * (kMarkLength * unit)));
        room.Take(layout.Ticks.back(), layout.TickWidth);
    }
    const QPainterPath locusPath = LocusPath(frame, locus);

    // The corners' wavelengths: outside the locus near the corner where there is room, else
    // wherever is free nearest; never left out while the corner is in view.
    const QPointF middle = (corners[0] + corners[1] + corners[2]) / 3.0;
    const QFont cornerFont = CornerFont(frame);
    const std::array<double, 5> cornerDistances = {1.0, 1.6, 2.4, 3.4, 4.8};
    for (std::size_t k = 0; k < 3 && scene.Corners; ++k) {
        if (!plot.contains(corners[k]))
            continue;
        const QString &text = scene.CornerLabels[k];
        const QPointF away = Normalised(corners[k] - middle);
        // Where on the locus the corner's nearest: its wavelength, else the locus point
        // nearest the corner.
        double wavelength = 0.0;
        if (scene.CornerWavelengths[k]) {
            wavelength = *scene.CornerWavelengths[k];
        } else {
            double best = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i < locus.size(); ++i) {
                const QPointF d = frame.ToPixel(locus[i]) - corners[k];
                const double distance = std::hypot(d.x(), d.y());
                if (distance < best) {
                    best = distance;
                    wavelength = static_cast<double>(scene.LocusFirst) + static_cast<double>(i);
                }
            }
        }
        const QPointF outward = OutwardAt(frame, scene, wavelength);
        QPointF preferred = Normalised(away + outward);
        if (preferred.isNull())
            preferred = QPointF(0.0, -1.0);
        std::array<double, 5> distances{};
        for (std::size_t d = 0; d < distances.size(); ++d)
            distances[d] = cornerDistances[d] * kCornerLabelGap * unit;
        const std::vector<QRectF> candidates =
            Candidates(cornerFont, corners[k], preferred, text, distances, 8);
        const auto near = std::span<const double>(distances).first(2);
        const std::vector<QRectF> outside =
            Candidates(cornerFont, corners[k], preferred, text, near, 8);
        std::optional<QRectF> rect = FirstFree(room, outside, &locusPath);
        if (!rect)
            rect = FirstFree(room, candidates);
        layout.Labels.append({rect.value_or(candidates.front()), text, Kind::Corner});
        room.Take(layout.Labels.back().Rect);
    }

    // The white point's name: to its lower right where free, else nearest around it.
    if (plot.contains(white)) {
        const std::array<double, 4> distances = {1.3 * unit, 2.2 * unit, 3.5 * unit, 5.0 * unit};
        const std::vector<QRectF> candidates =
            Candidates(labelFont, white, QPointF(2.0, 1.0), scene.White.Label, distances, 8);
        const QRectF rect = FirstFree(room, candidates).value_or(candidates.front());
        layout.Labels.append({rect, scene.White.Label, Kind::White});
        room.Take(rect);
    }

    // The usual marks' wavelengths near the mark: outside the locus along its normal at
    // several distances, a little either way; else inside it, the same; left out where
    // neither side has room.
    const std::array<double, 4> markDistances = {kMarkLabelGap * unit, 1.3 * kMarkLabelGap * unit,
                                                 1.8 * kMarkLabelGap * unit,
                                                 2.4 * kMarkLabelGap * unit};
    const std::array<double, 3> insideDistances = {
        0.9 * kMarkLabelGap * unit, 1.6 * kMarkLabelGap * unit, 2.4 * kMarkLabelGap * unit};
    for (std::size_t m = 0; m < marks.size(); ++m) {
        const std::int32_t wavelength = marks[m];
        const bool usual = std::find(kLabelledMarks.begin(), kLabelledMarks.end(), wavelength) !=
                           kLabelledMarks.end();
        if (!usual)
            continue;
        const QString text = QString::number(wavelength);
        const QPointF foot = layout.Ticks[static_cast<qsizetype>(m)].p1();
        std::optional<QRectF> rect = FirstFree(
            room, Candidates(labelFont, foot, outwards[m], text, markDistances, 3), &locusPath);
        if (!rect)
            rect = FirstFree(room,
                             Candidates(labelFont, foot, -outwards[m], text, insideDistances, 3));
        if (!rect)
            continue;
        layout.Labels.append({*rect, text, Kind::Mark});
        room.Take(*rect);
    }

    // The other observers' whites and the nearest white, named where there is room.
    std::vector<QString> noteTexts;
    for (const ScenePoint &seen : scene.ObserverWhites)
        noteTexts.push_back(seen.Label);
    if (scene.Nearest)
        noteTexts.push_back(scene.Nearest->Label);
    for (std::size_t n = 0; n < notes.size(); ++n) {
        if (!plot.contains(notes[n]) || noteTexts[n].isEmpty())
            continue;
        const std::array<double, 5> distances = {1.2 * unit, 2.2 * unit, 3.5 * unit, 5.0 * unit,
                                                 7.0 * unit};
        const QPointF preferred = Normalised(notes[n] - white);
        const std::optional<QRectF> rect =
            FirstFree(room, Candidates(labelFont, notes[n],
                                       preferred.isNull() ? QPointF(-1.0, -1.0) : preferred,
                                       noteTexts[n], distances, 8));
        if (!rect)
            continue;
        layout.Labels.append({*rect, noteTexts[n], Kind::Note});
        room.Take(*rect);
    }
    return layout;
}

void DrawLabels(QPainter &painter, const DiagramLayout &layout, DiagramLayout::Kind kind)
{
    for (const DiagramLayout::Label &label : layout.Labels) {
        if (label.What == kind)
            painter.drawText(label.Rect, Qt::AlignCenter, label.Text);
    }
}

// The locus's outline with the line of purples, and its wavelength marks and labels.
void DrawLocus(QPainter &painter, const DiagramFrame &frame, const QPainterPath &path,
               const DiagramLayout &layout, const DiagramStyle &style)
{
    const double unit = frame.Unit();
    QPen pen(style.Locus, kLocusPen * unit);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    painter.setPen(QPen(style.Locus, layout.TickWidth));
    for (const QLineF &tick : layout.Ticks)
        painter.drawLine(tick);
    painter.setPen(style.Text);
    painter.setFont(LabelFont(frame));
    DrawLabels(painter, layout, DiagramLayout::Kind::Mark);
}

void DrawReferences(QPainter &painter, const DiagramFrame &frame, const DiagramScene &scene)
{
    painter.setBrush(Qt::NoBrush);
    for (std::size_t r = 0; r < ReferenceGamuts.size(); ++r) {
        QPen pen(QColor::fromRgb(kDiagramReferences[r]), kReferencePen * frame.Unit(),
                 Qt::DashLine);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawPolygon(TrianglePolygon(frame, scene.References[r]));
    }
}

void DrawPrimaries(QPainter &painter, const DiagramFrame &frame, const DiagramScene &scene,
                   const DiagramLayout &layout, const DiagramStyle &style)
{
    if (!scene.Corners)
        return;
    const double unit = frame.Unit();
    QPen pen(style.Marks, layout.EdgeWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPolygonF corners = TrianglePolygon(frame, *scene.Corners);
    painter.drawPolygon(corners);

    painter.setPen(Qt::NoPen);
    painter.setBrush(style.Marks);
    for (const QPointF &corner : corners)
        painter.drawEllipse(corner, kCornerDot * unit, kCornerDot * unit);

    painter.setPen(style.Text);
    painter.setFont(CornerFont(frame));
    DrawLabels(painter, layout, DiagramLayout::Kind::Corner);
}

// A white's mark: a circle with a cross, filled with the background.
void DrawWhiteMark(QPainter &painter, QPointF at, double radius, double pen,
                   const DiagramStyle &style)
{
    painter.setPen(QPen(style.Marks, pen));
    painter.setBrush(style.Background);
    painter.drawEllipse(at, radius, radius);
    painter.drawLine(at - QPointF(radius, 0.0), at + QPointF(radius, 0.0));
    painter.drawLine(at - QPointF(0.0, radius), at + QPointF(0.0, radius));
}

// The target white, the other observers' whites (smaller, as diamonds), the nearest white
// (a square) and the drift's corners (small dots).
void DrawWhites(QPainter &painter, const DiagramFrame &frame, const DiagramScene &scene,
                const DiagramLayout &layout, const DiagramStyle &style)
{
    const double unit = frame.Unit();
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.Marks);
    for (const ChromaticityXY &drift : scene.DriftCorners)
        painter.drawEllipse(frame.ToPixel(drift), kDriftMark * unit, kDriftMark * unit);
    for (const ScenePoint &seen : scene.ObserverWhites) {
        const QPointF at = frame.ToPixel(seen.At);
        const double r = kObserverWhiteMark * unit;
        painter.setPen(QPen(style.Marks, kFramePen * unit));
        painter.setBrush(style.Background);
        painter.drawPolygon(QPolygonF({at + QPointF(0.0, -r), at + QPointF(r, 0.0),
                                       at + QPointF(0.0, r), at + QPointF(-r, 0.0)}));
    }
    if (scene.Nearest) {
        const QPointF at = frame.ToPixel(scene.Nearest->At);
        const double r = kWhiteMark * unit * 0.85;
        painter.setPen(QPen(style.Marks, kFramePen * unit));
        painter.setBrush(style.Background);
        painter.drawRect(QRectF(at - QPointF(r, r), QSizeF(2.0 * r, 2.0 * r)));
    }
    DrawWhiteMark(painter, frame.ToPixel(scene.White.At), kWhiteMark * unit, kFramePen * unit,
                  style);
    painter.setPen(style.Text);
    painter.setFont(LabelFont(frame));
    DrawLabels(painter, layout, DiagramLayout::Kind::White);
    DrawLabels(painter, layout, DiagramLayout::Kind::Note);
}

// The primaries and each reference with its line.
void DrawLegend(QPainter &painter, const DiagramFrame &frame, const DiagramScene &scene,
                const DiagramLayout &layout, const DiagramStyle &style)
{
    const double unit = frame.Unit();
    painter.setFont(LabelFont(frame));
    const QStringList texts = LegendTexts(scene);
    const auto legend =
        std::find_if(layout.Labels.begin(), layout.Labels.end(), [](const DiagramLayout::Label &l) {
            return l.What == DiagramLayout::Kind::Legend;
        });
    const QRectF box = legend->Rect;
    const double row = LegendRow(frame);
    const double padding = kLegendPadding * unit;
    const double sample = kLegendSample * unit;
    painter.setPen(QPen(style.LegendBorder, kGridPen * unit));
    painter.setBrush(style.LegendBackground);
    painter.drawRect(box);

    const auto lines = static_cast<qsizetype>(1 + ReferenceGamuts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const double y = box.top() + padding + row * (static_cast<double>(i) + 0.5);
        const QPointF from(box.left() + padding, y);
        if (i < lines) {
            QPen pen =
                i == 0 ? QPen(style.Marks, kPrimariesPen * unit)
                       : QPen(QColor::fromRgb(kDiagramReferences[static_cast<std::size_t>(i - 1)]),
                              kReferencePen * unit, Qt::DashLine);
            painter.setPen(pen);
            painter.drawLine(from, from + QPointF(sample, 0.0));
        }
        painter.setPen(style.Text);
        DrawLabel(painter, from + QPointF(sample + padding, 0.0), texts[i], 1, 0);
    }
}

void DrawAxes(QPainter &painter, const DiagramFrame &frame, const DiagramViewport &view,
              const DiagramLayout &layout, const DiagramStyle &style)
{
    const double unit = frame.Unit();
    const QRectF plot = frame.Plot();
    painter.setPen(QPen(style.Frame, kFramePen * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    const double step = GridStepOf(view).Step;
    for (const double x : GridValues(view.Left, view.Left + view.Width, step)) {
        const QPointF at = frame.ToPixel({x, view.Bottom});
        painter.drawLine(at, at + QPointF(0.0, kAxisTick * unit));
    }
    for (const double y : GridValues(view.Bottom, view.Bottom + view.Height, step)) {
        const QPointF at = frame.ToPixel({view.Left, y});
        painter.drawLine(at, at - QPointF(kAxisTick * unit, 0.0));
    }
    painter.setPen(style.Text);
    painter.setFont(LabelFont(frame));
    DrawLabels(painter, layout, DiagramLayout::Kind::AxisTick);
    painter.setFont(TitleFont(frame));
    DrawLabels(painter, layout, DiagramLayout::Kind::AxisTitle);
}

QString Reason(const QString &path, const QString &why)
{
    return u"%1: %2"_s.arg(QDir::toNativeSeparators(path), why);
}

// A write may take only part (a file size limit, a disk filling up) without an error; the
// next one then fails with the reason.
bool WriteAll(QFileDevice &file, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 now = file.write(bytes.constData() + written, bytes.size() - written);
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

} // namespace

DiagramFrame::DiagramFrame(const QRectF &area, const DiagramViewport &view) : m_View(view)
{
    m_Unit = std::max(0.0, std::min(area.width(), area.height()) / 100.0);
    const QRectF room = area.adjusted(kLeftMargin * m_Unit, kTopMargin * m_Unit,
                                      -kRightMargin * m_Unit, -kBottomMargin * m_Unit);
    if (view.Width > 0.0 && view.Height > 0.0)
        m_Scale = std::max(0.0, std::min(room.width() / view.Width, room.height() / view.Height));
    else
        m_Scale = 0.0;
    const QSizeF size(view.Width * m_Scale, view.Height * m_Scale);
    m_Plot = QRectF(room.center() - QPointF(size.width() / 2.0, size.height() / 2.0), size);
}

QPointF DiagramFrame::ToPixel(ChromaticityXY xy) const
{
    return {m_Plot.left() + (xy.X - m_View.Left) * m_Scale,
            m_Plot.bottom() - (xy.Y - m_View.Bottom) * m_Scale};
}

ChromaticityXY DiagramFrame::FromPixel(QPointF pixel) const
{
    if (!(m_Scale > 0.0))
        return {};
    return {m_View.Left + (pixel.x() - m_Plot.left()) / m_Scale,
            m_View.Bottom + (m_Plot.bottom() - pixel.y()) / m_Scale};
}

DiagramLayout LayOutChromaticityDiagram(const QRectF &area, const GamutCalculator &gamut,
                                        const DiagramContent &content)
{
    return LayOutDiagram(area, SceneOfContent(gamut, content), DiagramViewport{});
}

DiagramLayout LayOutDiagram(const QRectF &area, const DiagramScene &scene,
                            const DiagramViewport &view)
{
    return LayOut(DiagramFrame(area, view), scene, view);
}

void DrawDiagram(QPainter &painter, const QRectF &area, const DiagramScene &scene,
                 const DiagramViewport &view, const DiagramStyle &style)
{
    const DiagramFrame frame(area, view);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(area, style.Background);
    const DiagramLayout layout = LayOut(frame, scene, view);
    DrawGrid(painter, frame, view, style);
    const QPainterPath path = LocusPath(frame, scene.Locus);
    // A part of the plane: what lies beyond it stays out of the margins.
    const bool part = view != FullViewport(scene.Kind);
    if (part) {
        painter.save();
        painter.setClipRect(frame.Plot());
    }
    DrawHorseshoe(painter, frame, path, scene.Kind);
    DrawLocus(painter, frame, path, layout, style);
    DrawReferences(painter, frame, scene);
    DrawPrimaries(painter, frame, scene, layout, style);
    DrawWhites(painter, frame, scene, layout, style);
    if (part)
        painter.restore();
    DrawLegend(painter, frame, scene, layout, style);
    DrawAxes(painter, frame, view, layout, style);
    painter.restore();
}

void DrawChromaticityDiagram(QPainter &painter, const QRectF &area, const GamutCalculator &gamut,
                             const DiagramContent &content)
{
    DrawDiagram(painter, area, SceneOfContent(gamut, content), DiagramViewport{});
}

QByteArray RenderChromaticityDiagram(DiagramFormat format, QSize size, const GamutCalculator &gamut,
                                     const DiagramContent &content)
{
    return RenderDiagram(format, size, SceneOfContent(gamut, content));
}

QByteArray RenderDiagram(DiagramFormat format, QSize size, const DiagramScene &scene)
{
    if (size.width() < 1 || size.height() < 1)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(QPointF(0.0, 0.0), QSizeF(size));
    const DiagramViewport view = FullViewport(scene.Kind);
    if (format == DiagramFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        // Its width and height in millimetres at 96 dpi: the asked pixels in a browser.
        generator.setResolution(96);
        generator.setTitle(scene.Title);
        QPainter painter(&generator);
        DrawDiagram(painter, area, scene, view);
        painter.end();
    } else {
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull())
            return {};
        QPainter painter(&image);
        DrawDiagram(painter, area, scene, view);
        painter.end();
        if (!image.save(&buffer, "PNG"))
            return {};
    }
    return bytes;
}

QString SaveChromaticityDiagram(const QString &path, QSize size, const GamutCalculator &gamut,
                                const DiagramContent &content)
{
    return SaveDiagram(path, size, SceneOfContent(gamut, content));
}

QString SaveDiagram(const QString &path, QSize size, const DiagramScene &scene)
{
    const QFileInfo target(path);
    const QString suffix = target.suffix().toLower();
    if (suffix != "svg"_L1 && suffix != "png"_L1)
        return Reason(path, u"the file name must end in .svg or .png"_s);
    if (size.width() < 1 || size.height() < 1)
        return Reason(path, u"the picture must be at least 1 x 1 pixels"_s);
    const QByteArray bytes =
        RenderDiagram(suffix == "svg"_L1 ? DiagramFormat::Svg : DiagramFormat::Png, size, scene);
    if (bytes.isEmpty())
        return Reason(
            path,
            u"cannot draw a picture of %1 x %2 pixels"_s.arg(size.width()).arg(size.height()));

    // A device or a pipe cannot be replaced by renaming a file onto it.
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !WriteAll(file, bytes) || !file.flush())
            return Reason(path, file.errorString());
        return {};
    }
    // The file that takes the old one's place keeps its mode, and its owner and group where
    // that is allowed (as root; a user may keep a group of theirs). QSaveFile copies the
    // permissions as seen by the running user, which for root always include writing.
    struct stat existing
    {
    };
    const bool replaces = ::stat(QFile::encodeName(path).constData(), &existing) == 0;
    // Not committed, the temporary file goes away with it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Reason(path, file.errorString());
    if (replaces) {
        const int descriptor = file.handle();
        if (::fchown(descriptor, existing.st_uid, existing.st_gid) != 0 &&
            ::fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid) != 0) {
            // Neither may be kept by this user: the new file is theirs, as any file they make.
        }
        // After the owner: changing it clears the set-user and set-group bits.
        if (::fchmod(descriptor, existing.st_mode & 07777) != 0)
            return Reason(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!WriteAll(file, bytes) || !file.commit())
        return Reason(path, file.errorString());
    return {};
}

} // namespace pelmora
