#include "diagram/ChromaticityDiagram.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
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
#include <numbers>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pelmora {
namespace {

using namespace Qt::StringLiterals;

// The axes' ranges.
constexpr double kXMax = 0.8;
constexpr double kYMax = 0.9;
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
// is the same point), labelled at the usual ones where no primary is within 5 nm and there is
// room.
constexpr std::int32_t kFirstMark = 380;
constexpr std::int32_t kLastMark = 700;
constexpr std::array<std::int32_t, 17> kLabelledMarks = {
    460, 470, 480, 490, 500, 510, 520, 530, 540, 550, 560, 570, 580, 590, 600, 620, 700};

const QColor kGridColour(0xdc, 0xdc, 0xdc);
const QColor kFrameColour(0x40, 0x40, 0x40);
const QColor kLocusColour(0x30, 0x30, 0x30);
const QColor kTextColour(0x20, 0x20, 0x20);
const QColor kLegendBorder(0xa0, 0xa0, 0xa0);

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
    const QSizeF size = QFontMetricsF(font).size(Qt::TextSingleLine, text);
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
    path.moveTo(frame.ToPixel(locus.front()));
    for (const ChromaticityXY &p : locus.subspan(1))
        path.lineTo(frame.ToPixel(p));
    path.closeSubpath(); // the line of purples
    return path;
}

void DrawGrid(QPainter &painter, const DiagramFrame &frame)
{
    const QRectF plot = frame.Plot();
    painter.setPen(QPen(kGridColour, kGridPen * frame.Unit()));
    for (int i = 1; i * kGridStep < kXMax - 1e-9; ++i) {
        const double x = frame.ToPixel({i * kGridStep, 0.0}).x();
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    for (int i = 1; i * kGridStep < kYMax - 1e-9; ++i) {
        const double y = frame.ToPixel({0.0, i * kGridStep}).y();
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
}

// A picture of the locus's bounding box: the locus drawn as a mask first (its edge
// antialiased), then each pixel it covers given the colour of its chromaticity.
void DrawHorseshoe(QPainter &painter, const DiagramFrame &frame, const QPainterPath &locus)
{
    const QRect box = locus.boundingRect().toAlignedRect();
    if (box.isEmpty())
        return;
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.fill(Qt::transparent);
    QPainter mask(&image);
    mask.setRenderHint(QPainter::Antialiasing);
    mask.fillPath(locus.translated(-box.topLeft()), Qt::black);
    mask.end();

    const ChromaticityXY origin = frame.FromPixel(QPointF(box.left() + 0.5, box.top() + 0.5));
    const double step = frame.FromPixel(QPointF(box.left() + 1.5, box.top() + 0.5)).X - origin.X;
    for (int row = 0; row < image.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        const double y = origin.Y - row * step;
        for (int column = 0; column < image.width(); ++column) {
            const int coverage = qAlpha(line[column]);
            if (coverage == 0)
                continue;
            const QRgb colour = ColourOf({origin.X + column * step, y});
            line[column] =
                coverage == 255
                    ? colour
                    : qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), coverage));
        }
    }
    painter.drawImage(box.topLeft(), image);
}

// The outward direction of the locus at a wavelength, in pixels: across the chord between
// the nearest rows on either side that differ, away from the equal-energy point.
QPointF OutwardAt(const DiagramFrame &frame, std::span<const ChromaticityXY> locus,
                  std::int32_t wavelength)
{
    const std::size_t at = SpectralTableSet::Index(wavelength);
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
    const QPointF fromCentre = here - frame.ToPixel({1.0 / 3.0, 1.0 / 3.0});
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

// The primaries' wavelengths, then each reference's text.
QStringList LegendTexts(const DiagramContent &content)
{
    QStringList texts = {u"%1 / %2 / %3 nm"_s.arg(content.Wavelengths[0])
                             .arg(content.Wavelengths[1])
                             .arg(content.Wavelengths[2])};
    for (std::size_t r = 0; r < ReferenceGamuts.size(); ++r) {
        const auto i = static_cast<qsizetype>(r);
        texts.append(i < content.ReferenceLegends.size()
                         ? content.ReferenceLegends[i]
                         : QString::fromLatin1(ReferenceGamuts[r].Name));
    }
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
std::vector<std::int32_t> DrawnMarks(const DiagramFrame &frame,
                                     std::span<const ChromaticityXY> locus)
{
    std::vector<std::int32_t> order = {kFirstMark, kLastMark};
    for (std::int32_t wavelength = kFirstMark + 10; wavelength < kLastMark; wavelength += 10)
        order.push_back(wavelength);
    std::vector<std::int32_t> kept;
    std::vector<QPointF> feet;
    for (const std::int32_t wavelength : order) {
        const QPointF at = frame.ToPixel(locus[SpectralTableSet::Index(wavelength)]);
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

DiagramLayout LayOut(const DiagramFrame &frame, const GamutCalculator &gamut,
                     const DiagramContent &content)
{
    using Kind = DiagramLayout::Kind;
    const double unit = frame.Unit();
    const std::span<const ChromaticityXY> locus = gamut.LocusXY();
    DiagramLayout layout;
    layout.Plot = frame.Plot();
    layout.EdgeWidth = kPrimariesPen * unit;
    layout.TickWidth = kMarkPen * unit;

    // What has its place already: the axes' labels and titles, and the legend.
    const QFont labelFont = LabelFont(frame);
    for (int i = 0; i * kGridStep < kXMax + 1e-9; ++i) {
        const QString text = QString::number(i * kGridStep, 'f', 1);
        layout.Labels.append(
            {LabelRect(labelFont,
                       frame.ToPixel({i * kGridStep, 0.0}) + QPointF(0.0, kAxisLabelGap * unit),
                       text, 0, 1),
             text, Kind::AxisTick});
    }
    for (int i = 0; i * kGridStep < kYMax + 1e-9; ++i) {
        const QString text = QString::number(i * kGridStep, 'f', 1);
        layout.Labels.append(
            {LabelRect(labelFont,
                       frame.ToPixel({0.0, i * kGridStep}) - QPointF(kAxisLabelGap * unit, 0.0),
                       text, -1, 0),
             text, Kind::AxisTick});
    }
    const QRectF plot = frame.Plot();
    const QFont titleFont = TitleFont(frame);
    layout.Labels.append(
        {LabelRect(titleFont, QPointF(plot.center().x(), plot.bottom() + 4.2 * unit), u"x"_s, 0, 1),
         u"x"_s, Kind::AxisTitle});
    layout.Labels.append(
        {LabelRect(titleFont, QPointF(plot.left() - 6.2 * unit, plot.center().y()), u"y"_s, -1, 0),
         u"y"_s, Kind::AxisTitle});
    layout.Labels.append({LegendBox(frame, LegendTexts(content)), QString(), Kind::Legend});

    // Every label placed here stays inside the plot, clear of its frame.
    const double inset = kFramePen * unit;
    Room room(plot.adjusted(inset, inset, -inset, -inset), kLabelClearance * unit);
    for (const DiagramLayout::Label &label : layout.Labels)
        room.Take(label.Rect);

    std::array<QPointF, 3> corners;
    for (std::size_t k = 0; k < 3; ++k)
        corners[k] = frame.ToPixel(content.Primaries[k]);
    for (const QPointF &corner : corners) {
        const double r = kCornerDot * unit;
        layout.Markers.append(QRectF(corner - QPointF(r, r), QSizeF(2.0 * r, 2.0 * r)));
    }
    const QPointF white = frame.ToPixel(content.White);
    const double whiteReach = (kWhiteMark + kFramePen / 2.0) * unit;
    layout.Markers.append(QRectF(white - QPointF(whiteReach, whiteReach),
                                 QSizeF(2.0 * whiteReach, 2.0 * whiteReach)));
    for (const QRectF &mark : layout.Markers)
        room.Take(mark);
    for (std::size_t k = 0; k < 3; ++k) {
        layout.Edges.append(QLineF(corners[k], corners[(k + 1) % 3]));
        room.Take(layout.Edges.back(), layout.EdgeWidth);
    }
    const std::vector<std::int32_t> marks = DrawnMarks(frame, locus);
    std::vector<QPointF> outwards;
    for (const std::int32_t wavelength : marks) {
        const QPointF at = frame.ToPixel(locus[SpectralTableSet::Index(wavelength)]);
        outwards.push_back(OutwardAt(frame, locus, wavelength));
        layout.Ticks.append(QLineF(at, at + outwards.back() * (kMarkLength * unit)));
        room.Take(layout.Ticks.back(), layout.TickWidth);
    }
    const QPainterPath locusPath = LocusPath(frame, locus);

    // The corners' wavelengths: outside the locus near the corner where there is room, else
    // wherever is free nearest; never left out.
    const QPointF middle = (corners[0] + corners[1] + corners[2]) / 3.0;
    const QFont cornerFont = CornerFont(frame);
    const std::array<double, 5> cornerDistances = {1.0, 1.6, 2.4, 3.4, 4.8};
    for (std::size_t k = 0; k < 3; ++k) {
        const QString text = u"%1 nm"_s.arg(content.Wavelengths[k]);
        const QPointF away = Normalised(corners[k] - middle);
        const QPointF outward = OutwardAt(frame, locus, content.Wavelengths[k]);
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
        auto found = std::find_if(outside.begin(), outside.end(),
                                  [&](const QRectF &rect) { return room.Free(rect, &locusPath); });
        QRectF rect;
        if (found != outside.end()) {
            rect = *found;
        } else {
            const auto anywhere = std::find_if(candidates.begin(), candidates.end(),
                                               [&](const QRectF &r) { return room.Free(r); });
            rect = anywhere != candidates.end() ? *anywhere : candidates.front();
        }
        layout.Labels.append({rect, text, Kind::Corner});
        room.Take(rect);
    }

    // The white point's name: to its lower right where free, else nearest around it.
    {
        const std::array<double, 4> distances = {1.3 * unit, 2.2 * unit, 3.5 * unit, 5.0 * unit};
        const std::vector<QRectF> candidates =
            Candidates(labelFont, white, QPointF(2.0, 1.0), content.WhiteName, distances, 8);
        const auto found = std::find_if(candidates.begin(), candidates.end(),
                                        [&](const QRectF &r) { return room.Free(r); });
        const QRectF rect = found != candidates.end() ? *found : candidates.front();
        layout.Labels.append({rect, content.WhiteName, Kind::White});
        room.Take(rect);
    }

    // The usual marks' wavelengths, outside the locus near the mark; where no primary is
    // within 5 nm (its corner says it) and where there is room.
    const std::array<double, 3> markDistances = {kMarkLabelGap * unit, 1.6 * kMarkLabelGap * unit,
                                                 2.4 * kMarkLabelGap * unit};
    for (std::size_t m = 0; m < marks.size(); ++m) {
        const std::int32_t wavelength = marks[m];
        const bool usual = std::find(kLabelledMarks.begin(), kLabelledMarks.end(), wavelength) !=
                           kLabelledMarks.end();
        const bool nearPrimary =
            std::any_of(content.Wavelengths.begin(), content.Wavelengths.end(),
                        [wavelength](std::int32_t p) { return std::abs(p - wavelength) <= 5; });
        if (!usual || nearPrimary)
            continue;
        const QString text = QString::number(wavelength);
        const std::vector<QRectF> candidates =
            Candidates(labelFont, layout.Ticks[static_cast<qsizetype>(m)].p1(), outwards[m], text,
                       markDistances, 2);
        const auto found = std::find_if(candidates.begin(), candidates.end(),
                                        [&](const QRectF &r) { return room.Free(r, &locusPath); });
        if (found == candidates.end())
            continue;
        layout.Labels.append({*found, text, Kind::Mark});
        room.Take(*found);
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
               const DiagramLayout &layout)
{
    const double unit = frame.Unit();
    QPen pen(kLocusColour, kLocusPen * unit);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    painter.setPen(QPen(kLocusColour, layout.TickWidth));
    for (const QLineF &tick : layout.Ticks)
        painter.drawLine(tick);
    painter.setPen(kTextColour);
    painter.setFont(LabelFont(frame));
    DrawLabels(painter, layout, DiagramLayout::Kind::Mark);
}

void DrawReferences(QPainter &painter, const DiagramFrame &frame)
{
    painter.setBrush(Qt::NoBrush);
    for (std::size_t r = 0; r < ReferenceGamuts.size(); ++r) {
        QPen pen(QColor::fromRgb(kDiagramReferences[r]), kReferencePen * frame.Unit(),
                 Qt::DashLine);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawPolygon(TrianglePolygon(frame, ReferenceGamuts[r].Primaries));
    }
}

void DrawPrimaries(QPainter &painter, const DiagramFrame &frame, const DiagramContent &content,
                   const DiagramLayout &layout)
{
    const double unit = frame.Unit();
    const QColor colour = QColor::fromRgb(kDiagramPrimaries);
    QPen pen(colour, layout.EdgeWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPolygonF corners = TrianglePolygon(frame, content.Primaries);
    painter.drawPolygon(corners);

    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const QPointF &corner : corners)
        painter.drawEllipse(corner, kCornerDot * unit, kCornerDot * unit);

    painter.setPen(kTextColour);
    painter.setFont(CornerFont(frame));
    DrawLabels(painter, layout, DiagramLayout::Kind::Corner);
}

void DrawWhitePoint(QPainter &painter, const DiagramFrame &frame, const DiagramContent &content,
                    const DiagramLayout &layout)
{
    const double unit = frame.Unit();
    const QPointF at = frame.ToPixel(content.White);
    painter.setPen(QPen(QColor::fromRgb(kDiagramPrimaries), kFramePen * unit));
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, kWhiteMark * unit, kWhiteMark * unit);
    painter.drawLine(at - QPointF(kWhiteMark * unit, 0.0), at + QPointF(kWhiteMark * unit, 0.0));
    painter.drawLine(at - QPointF(0.0, kWhiteMark * unit), at + QPointF(0.0, kWhiteMark * unit));
    painter.setPen(kTextColour);
    painter.setFont(LabelFont(frame));
    DrawLabels(painter, layout, DiagramLayout::Kind::White);
}

// The primaries and each reference with its line.
void DrawLegend(QPainter &painter, const DiagramFrame &frame, const DiagramContent &content,
                const DiagramLayout &layout)
{
    const double unit = frame.Unit();
    painter.setFont(LabelFont(frame));
    const QStringList texts = LegendTexts(content);
    const auto legend =
        std::find_if(layout.Labels.begin(), layout.Labels.end(), [](const DiagramLayout::Label &l) {
            return l.What == DiagramLayout::Kind::Legend;
        });
    const QRectF box = legend->Rect;
    const double row = LegendRow(frame);
    const double padding = kLegendPadding * unit;
    const double sample = kLegendSample * unit;
    painter.setPen(QPen(kLegendBorder, kGridPen * unit));
    painter.setBrush(Qt::white);
    painter.drawRect(box);

    for (qsizetype i = 0; i < texts.size(); ++i) {
        const double y = box.top() + padding + row * (static_cast<double>(i) + 0.5);
        const QPointF from(box.left() + padding, y);
        QPen pen = i == 0
                       ? QPen(QColor::fromRgb(kDiagramPrimaries), kPrimariesPen * unit)
                       : QPen(QColor::fromRgb(kDiagramReferences[static_cast<std::size_t>(i - 1)]),
                              kReferencePen * unit, Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(from, from + QPointF(sample, 0.0));
        painter.setPen(kTextColour);
        DrawLabel(painter, from + QPointF(sample + padding, 0.0), texts[i], 1, 0);
    }
}

void DrawAxes(QPainter &painter, const DiagramFrame &frame, const DiagramLayout &layout)
{
    const double unit = frame.Unit();
    const QRectF plot = frame.Plot();
    painter.setPen(QPen(kFrameColour, kFramePen * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    for (int i = 0; i * kGridStep < kXMax + 1e-9; ++i) {
        const QPointF at = frame.ToPixel({i * kGridStep, 0.0});
        painter.drawLine(at, at + QPointF(0.0, kAxisTick * unit));
    }
    for (int i = 0; i * kGridStep < kYMax + 1e-9; ++i) {
        const QPointF at = frame.ToPixel({0.0, i * kGridStep});
        painter.drawLine(at, at - QPointF(kAxisTick * unit, 0.0));
    }
    painter.setPen(kTextColour);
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

DiagramFrame::DiagramFrame(const QRectF &area)
{
    m_Unit = std::max(0.0, std::min(area.width(), area.height()) / 100.0);
    const QRectF room = area.adjusted(kLeftMargin * m_Unit, kTopMargin * m_Unit,
                                      -kRightMargin * m_Unit, -kBottomMargin * m_Unit);
    m_Scale = std::max(0.0, std::min(room.width() / kXMax, room.height() / kYMax));
    const QSizeF size(kXMax * m_Scale, kYMax * m_Scale);
    m_Plot = QRectF(room.center() - QPointF(size.width() / 2.0, size.height() / 2.0), size);
}

QPointF DiagramFrame::ToPixel(ChromaticityXY xy) const
{
    return {m_Plot.left() + xy.X * m_Scale, m_Plot.bottom() - xy.Y * m_Scale};
}

ChromaticityXY DiagramFrame::FromPixel(QPointF pixel) const
{
    if (!(m_Scale > 0.0))
        return {};
    return {(pixel.x() - m_Plot.left()) / m_Scale, (m_Plot.bottom() - pixel.y()) / m_Scale};
}

DiagramLayout LayOutChromaticityDiagram(const QRectF &area, const GamutCalculator &gamut,
                                        const DiagramContent &content)
{
    return LayOut(DiagramFrame(area), gamut, content);
}

void DrawChromaticityDiagram(QPainter &painter, const QRectF &area, const GamutCalculator &gamut,
                             const DiagramContent &content)
{
    const DiagramFrame frame(area);
    const std::span<const ChromaticityXY> locus = gamut.LocusXY();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(area, QColor::fromRgb(kDiagramBackground));
    const DiagramLayout layout = LayOut(frame, gamut, content);
    DrawGrid(painter, frame);
    const QPainterPath path = LocusPath(frame, locus);
    DrawHorseshoe(painter, frame, path);
    DrawLocus(painter, frame, path, layout);
    DrawReferences(painter, frame);
    DrawPrimaries(painter, frame, content, layout);
    DrawWhitePoint(painter, frame, content, layout);
    DrawLegend(painter, frame, content, layout);
    DrawAxes(painter, frame, layout);
    painter.restore();
}

QByteArray RenderChromaticityDiagram(DiagramFormat format, QSize size, const GamutCalculator &gamut,
                                     const DiagramContent &content)
{
    if (size.width() < 1 || size.height() < 1)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(QPointF(0.0, 0.0), QSizeF(size));
    if (format == DiagramFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        // Its width and height in millimetres at 96 dpi: the asked pixels in a browser.
        generator.setResolution(96);
        generator.setTitle(u"CIE 1931 chromaticity diagram"_s);
        QPainter painter(&generator);
        DrawChromaticityDiagram(painter, area, gamut, content);
        painter.end();
    } else {
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull())
            return {};
        QPainter painter(&image);
        DrawChromaticityDiagram(painter, area, gamut, content);
        painter.end();
        if (!image.save(&buffer, "PNG"))
            return {};
    }
    return bytes;
}

QString SaveChromaticityDiagram(const QString &path, QSize size, const GamutCalculator &gamut,
                                const DiagramContent &content)
{
    const QFileInfo target(path);
    const QString suffix = target.suffix().toLower();
    if (suffix != "svg"_L1 && suffix != "png"_L1)
        return Reason(path, u"the file name must end in .svg or .png"_s);
    if (size.width() < 1 || size.height() < 1)
        return Reason(path, u"the picture must be at least 1 x 1 pixels"_s);
    const QByteArray bytes = RenderChromaticityDiagram(
        suffix == "svg"_L1 ? DiagramFormat::Svg : DiagramFormat::Png, size, gamut, content);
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
