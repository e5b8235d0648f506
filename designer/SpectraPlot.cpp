/*
 * Draws the design's three primaries' spectra over the chosen observer's colour-matching functions
 * and V(λ), as a widget that repaints itself. SetDesign filters each primary's emitters, samples
 * them at a fixed step, resamples the observer, refreshes the accessible description and schedules
 * a repaint. paintEvent reads only m_Primaries, m_Observer and the palette, font and locale. It
 * lays out the legend first, in rows that wrap, then fits the plot area below it, draws the grid,
 * ticks and labels, and finally draws the curves clipped to that area. changeEvent repaints
 * whenever an input of painting changes, since nothing drawn is cached.
 */
#include "designer/SpectraPlot.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelmora {

namespace {

constexpr double kFirst = kFirstWavelength; // 360 nm
constexpr double kLast = kLastWavelength;   // 830 nm
// Fine enough for any curve between the emitters' own nodes.
constexpr double kStep = 0.25;
// Less than a thousandth of a logical pixel on any screen: no power to draw.
constexpr double kNoPower = 1e-6;

// A primary's hue (red, green, blue), lighter on a dark background so that it stands out.
QColor PrimaryColour(int primary, const QPalette &palette)
{
    // Hues are fractions of the colour circle because fromHslF takes hue in 0..1.
    static constexpr double kHues[] = {0.0, 120.0 / 360.0, 215.0 / 360.0};
    // Base lighter than half counts as a light background, and gives the darker lightness, 0.42
    // instead of 0.62.
    const bool dark = palette.color(QPalette::Base).lightnessF() < 0.5;
    return QColor::fromHslF(static_cast<float>(kHues[primary]), 0.75f, dark ? 0.62f : 0.42f);
}

// The colour a on b, a's part alpha.
QColor Blend(const QColor &a, const QColor &b, double alpha)
{
    // Per-channel linear mix: alpha 1 gives a, 0 gives b, and the result is always opaque. For
    // example, the grid colour is 15 % text over 85 % base.
    return QColor::fromRgbF(static_cast<float>(alpha * a.redF() + (1.0 - alpha) * b.redF()),
                            static_cast<float>(alpha * a.greenF() + (1.0 - alpha) * b.greenF()),
                            static_cast<float>(alpha * a.blueF() + (1.0 - alpha) * b.blueF()));
}

// The least of the steps whose labels, as wide as widest, stand apart by a label's width.
double TickStep(double pixelsPerUnit, double widest, std::initializer_list<double> steps)
{
    // Steps must come in ascending order; the first one whose pixel spacing reaches 1.6 label
    // widths wins. Example: 50 px per unit, 20 px labels needs 32 px, so 0.25 (12.5 px) and 0.5
    // (25 px) fail and 1.0 (50 px) is returned. If none fits, the largest is used.
    for (const double step : steps) {
        if (step * pixelsPerUnit >= 1.6 * widest)
            return step;
    }
    return *(steps.end() - 1);
}

// Style of one legend row; paintEvent reuses rows 0–2 for the primaries' curve colours and rows
// 3–6 for the functions' pens.
struct LegendEntry
{
    QString Label;
    QColor Colour;
    Qt::PenStyle Style;
    double Width;
    bool Filled;
};

} // namespace

SpectraPlot::SpectraPlot(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(tr("Spectra"));
    // paintEvent fills the whole rect with Base, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Sampled here so that a paint before any SetDesign already shows the curves; m_Primaries
    // start empty and draw nothing.
    m_Observer =
        SampleObserver(ObserverOf(ObserverId::Cie1931TwoDegree), kFirstWavelength, kLastWavelength);
    m_ObserverTitle = QString::fromUtf8(ObserverOf(ObserverId::Cie1931TwoDegree).Title);
    Describe();
}

void SpectraPlot::SetDesign(const Design &design)
{
    for (std::size_t p = 0; p < m_Primaries.size(); ++p) {
        // A design being edited may hold an emitter the calculation refuses: it is left out
        // of the plot, whose field says what is wrong with it.
        Primary drawn;
        for (const Emitter &emitter : design.Primaries[p]) {
            // An emitter is kept only if its wavelength, FWHM and share are finite, its FWHM lies
            // in [0, kMaxFwhm] and its share is above zero, so zero-share emitters drop out.
            if (std::isfinite(emitter.Wavelength) && std::isfinite(emitter.Fwhm) &&
                emitter.Fwhm >= 0.0 && emitter.Fwhm <= kMaxFwhm && std::isfinite(emitter.Share) &&
                emitter.Share > 0.0)
                drawn.push_back(emitter);
        }
        // A primary with no usable emitter gets empty samples, so paintEvent draws neither curve
        // nor bars for it.
        m_Primaries[p] = drawn.empty()
                             ? PrimarySamples{}
                             : SamplePrimary(drawn, design.Settings.Shape, kFirst, kLast, kStep);
    }
    const Observer &observer = ObserverOf(design.Settings.Observer);
    m_Observer = SampleObserver(observer, kFirstWavelength, kLastWavelength);
    m_ObserverTitle = QString::fromUtf8(observer.Title);
    Describe();
    update();
}

void SpectraPlot::Describe()
{
    setAccessibleDescription(
        tr("The red, green and blue primaries' spectra, each at a peak of 1, over the %1 "
           "observer's colour-matching functions and V(λ), from 360 to 830 nm")
            .arg(m_ObserverTitle));
}

QSize SpectraPlot::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(QLatin1Char('0')) * 60, metrics.height() * 16};
}

QSize SpectraPlot::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(QLatin1Char('0')) * 30, metrics.height() * 9};
}

void SpectraPlot::changeEvent(QEvent *event)
{
    // Each of these changes colours, metrics or number formatting that paintEvent reads; the
    // palette's current group follows the enabled state.
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::LocaleChange:
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void SpectraPlot::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Painting is limited to the exposed region, although the layout below is still computed for
    // the whole widget.
    painter.setClipRegion(event->region());
    const QPalette &colours = palette();
    const QColor base = colours.color(QPalette::Base);
    const QColor text = colours.color(QPalette::Text);
    const QColor grid = Blend(text, base, 0.15);
    const QColor axis = Blend(text, base, 0.7);
    painter.fillRect(rect(), base);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());

    const QFontMetricsF metrics(font());
    const QLocale numbers = locale();
    // pad is half a line of text and tick a third of one; every margin below is built from these.
    const double pad = metrics.height() / 2.0;
    const double tick = metrics.height() / 3.0;

    // The legend: the primaries, then the observer's functions, in rows that fit.
    const QString observerNote = tr("%1:").arg(m_ObserverTitle);
    // Order matters: indices 0–2 are red, green and blue, and 3–6 follow the functions[] array
    // below (x̄, ȳ, z̄, V).
    std::vector<LegendEntry> legend = {
        {tr("Red"), PrimaryColour(0, colours), Qt::SolidLine, 1.5, true},
        {tr("Green"), PrimaryColour(1, colours), Qt::SolidLine, 1.5, true},
        {tr("Blue"), PrimaryColour(2, colours), Qt::SolidLine, 1.5, true},
        // The functions' symbols: x, y and z with a combining macron.
        {QStringLiteral("x\u0304"), Blend(PrimaryColour(0, colours), text, 0.55), Qt::SolidLine,
         1.0, false},
        {QStringLiteral("y\u0304"), Blend(PrimaryColour(1, colours), text, 0.55), Qt::SolidLine,
         1.0, false},
        {QStringLiteral("z\u0304"), Blend(PrimaryColour(2, colours), text, 0.55), Qt::SolidLine,
         1.0, false},
        {tr("V(λ)"), text, Qt::DashLine, 1.25, false},
    };
    const double swatch = metrics.height() * 1.5;
    const double gap = metrics.height();
    const double width = this->width();
    double x = pad;
    double y = pad;
    // An entry that overflows the row starts a new row 1.2 lines lower, except as a row's first
    // entry, so an entry wider than the widget is still placed. The call returns the entry's left
    // edge and advances past it plus a gap.
    const auto place = [&](double advance) {
        if (x > pad && x + advance > width - pad) {
            x = pad;
            y += metrics.height() * 1.2;
        }
        const double at = x;
        x += advance + gap;
        return at;
    };
    painter.setPen(text);
    for (std::size_t k = 0; k < legend.size(); ++k) {
        // The observer's title goes just before x̄; taking back half a gap keeps it closer to its
        // functions.
        if (k == 3) {
            const double advance = metrics.horizontalAdvance(observerNote);
            const double at = place(advance);
            painter.drawText(QPointF(at, y + metrics.ascent()), observerNote);
            x -= gap / 2.0;
        }
        const LegendEntry &entry = legend[k];
        const double advance =
            swatch + metrics.height() / 3.0 + metrics.horizontalAdvance(entry.Label);
        const double at = place(advance);
        const double middle = y + metrics.height() / 2.0;
        if (entry.Filled) {
            const QRectF box(at, middle - metrics.height() / 4.0, swatch, metrics.height() / 2.0);
            QColor fill = entry.Colour;
            fill.setAlphaF(0.35f);
            painter.fillRect(box, fill);
        }
        painter.setPen(QPen(entry.Colour, entry.Width, entry.Style, Qt::FlatCap));
        painter.drawLine(QPointF(at, middle), QPointF(at + swatch, middle));
        painter.setPen(text);
        painter.drawText(QPointF(at + swatch + metrics.height() / 3.0, y + metrics.ascent()),
                         entry.Label);
    }
    // Taken from the last row's y, so a legend that wraps pushes the plot down.
    const double legendBottom = y + metrics.height() + pad;

    // The plot's area: room on the left for the values, below for the wavelengths and the
    // axis's title.
    const double top = std::max(1.0, std::ceil(m_Observer.Highest * 2.0) / 2.0);
    // Half a line above the plot for its top value's label, centred on the top.
    const double areaTop = legendBottom + metrics.height() / 2.0;
    // Below the plot: a tick, a line for the wavelength labels and a line for the axis title, plus
    // pad. The value range top is the observer's highest value rounded up to a half, but at least
    // 1 (1.78 gives 2.0).
    const double bottom = height() - pad - 2.0 * metrics.height() - tick;
    // Example: 200 px tall, top 2 and 16 px lines give 100 px per unit; 0.25 spaces labels 25 px,
    // short of the 25.6 px needed, so 0.5 is chosen.
    const double valueStep = TickStep((bottom - areaTop) / top, metrics.height(), {0.25, 0.5, 1.0});
    // Only the 0.25 step needs a second decimal.
    const int decimals = valueStep < 0.5 ? 2 : 1;
    const QString widestValue = numbers.toString(top, 'f', decimals);
    // The top value's label is taken as the widest, and the left margin is sized to it.
    const double left = pad + metrics.horizontalAdvance(widestValue) + tick + pad / 2.0;
    // Leaves half of "830" so the last wavelength label, centred on its tick, stays inside.
    const double right = width - pad - metrics.horizontalAdvance(QStringLiteral("830")) / 2.0;
    const QRectF area(QPointF(left, areaTop), QPointF(right, bottom));
    // Below 10 px either way only the legend is drawn.
    if (area.width() < 10.0 || area.height() < 10.0)
        return;
    const auto X = [&](double wavelength) {
        // X maps 360 nm to the left edge and 830 nm to the right; Y maps 0 to the bottom edge and
        // top to the top edge.
        return area.left() + (wavelength - kFirst) / (kLast - kFirst) * area.width();
    };
    const auto Y = [&](double value) { return area.bottom() - value / top * area.height(); };

    // Grid and ticks.
    const double perNm = area.width() / (kLast - kFirst);
    // Example: a 470 px wide area gives 1 px per nm; a 20 px "830" needs 32 nm, so the step is 50.
    const double wavelengthStep =
        TickStep(perNm, metrics.horizontalAdvance(QStringLiteral("830")), {10, 20, 50, 100, 200});
    painter.setPen(QPen(grid, 1.0));
    // Starts at the first multiple of the step not below 360, which is 400 for a step of 50.
    for (double w = std::ceil(kFirst / wavelengthStep) * wavelengthStep; w <= kLast;
         w += wavelengthStep)
        painter.drawLine(QPointF(X(w), area.top()), QPointF(X(w), area.bottom()));
    // Starts one step up because zero is the axis itself; the 1e-9 lets accumulated steps still
    // reach top.
    for (double v = valueStep; v <= top + 1e-9; v += valueStep)
        painter.drawLine(QPointF(area.left(), Y(v)), QPointF(area.right(), Y(v)));

    painter.setPen(QPen(axis, 1.0));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.setPen(text);
    for (double w = std::ceil(kFirst / wavelengthStep) * wavelengthStep; w <= kLast;
         w += wavelengthStep) {
        painter.setPen(QPen(axis, 1.0));
        painter.drawLine(QPointF(X(w), area.bottom()), QPointF(X(w), area.bottom() + tick));
        // Every wavelength step is a whole number of nm, so the integer conversion loses nothing.
        const QString label = numbers.toString(static_cast<int>(w));
        const double half = metrics.horizontalAdvance(label) / 2.0;
        painter.setPen(text);
        painter.drawText(QPointF(X(w) - half, area.bottom() + tick + metrics.ascent()), label);
    }
    for (double v = 0.0; v <= top + 1e-9; v += valueStep) {
        painter.setPen(QPen(axis, 1.0));
        painter.drawLine(QPointF(area.left() - tick, Y(v)), QPointF(area.left(), Y(v)));
        const QString label = numbers.toString(v, 'f', decimals);
        painter.setPen(text);
        // Right-aligned half a pad left of the tick, and shifted so the digits centre on the line.
        painter.drawText(QPointF(area.left() - tick - pad / 2.0 - metrics.horizontalAdvance(label),
                                 Y(v) + metrics.ascent() / 2.0 - metrics.descent() / 2.0),
                         label);
    }
    const QString title = tr("Wavelength (nm)");
    painter.drawText(QPointF(area.center().x() - metrics.horizontalAdvance(title) / 2.0,
                             area.bottom() + tick + metrics.height() + metrics.ascent()),
                     title);

    painter.save();
    // One pixel beyond the area, so that curves lying on the axis or the top keep their full
    // stroke.
    painter.setClipRect(area.adjusted(-1.0, -1.0, 1.0, 1.0), Qt::IntersectClip);
    // The observer's functions, thin, and V(lambda) dashed.
    const auto curve = [&](const std::vector<CurvePoint> &points) {
        QPainterPath path;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const QPointF point(X(points[k].Wavelength), Y(points[k].Value));
            if (k == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        return path;
    };
    const std::vector<CurvePoint> *functions[] = {&m_Observer.XBar, &m_Observer.YBar,
                                                  &m_Observer.ZBar, &m_Observer.Luminous};
    for (std::size_t k = 0; k < 4; ++k) {
        const LegendEntry &entry = legend[3 + k];
        painter.setPen(QPen(entry.Colour, entry.Width, entry.Style, Qt::FlatCap));
        painter.drawPath(curve(*functions[k]));
    }

    // The primaries: filled curves, and their lines as narrow bars.
    for (std::size_t p = 0; p < m_Primaries.size(); ++p) {
        const QColor colour = legend[p].Colour;
        QColor fill = colour;
        fill.setAlphaF(0.3f);
        const PrimarySamples &samples = m_Primaries[p];
        // Each run of points with power, from the zero before it to the zero after it, so
        // that no primary draws along the axis where it has none.
        const std::vector<CurvePoint> &points = samples.Curve;
        std::size_t k = 0;
        while (k < points.size()) {
            // Points with no power are skipped, so a primary draws nothing along the axis where it
            // has none.
            if (points[k].Value <= kNoPower) {
                ++k;
                continue;
            }
            // A run of points with power starts one point earlier, at the zero before it, unless
            // it begins at the first sample.
            const std::size_t from = k == 0 ? 0 : k - 1;
            while (k < points.size() && points[k].Value > kNoPower)
                ++k;
            // Exclusive end that takes in the zero after the run. Example: values 0,0,.5,.8,0,0
            // give from 1 and to 5, so the run is indexes 1–4.
            const std::size_t to = k == points.size() ? k : k + 1;
            const std::vector<CurvePoint> run(points.begin() + static_cast<std::ptrdiff_t>(from),
                                              points.begin() + static_cast<std::ptrdiff_t>(to));
            const QPainterPath path = curve(run);
            QPainterPath filled = path;
            // Dropping both ends to the baseline closes the area under the run for the fill.
            filled.lineTo(X(run.back().Wavelength), Y(0.0));
            filled.lineTo(X(run.front().Wavelength), Y(0.0));
            filled.closeSubpath();
            painter.fillPath(filled, fill);
            painter.setPen(QPen(colour, 1.5));
            painter.drawPath(path);
        }
        // At least 2 px wide, so a line of no width stays visible.
        const double barWidth = std::max(2.0, metrics.height() / 6.0);
        for (const SpectrumBar &bar : samples.Lines) {
            const QRectF rectangle(QPointF(X(bar.Wavelength) - barWidth / 2.0, Y(bar.Height)),
                                   QPointF(X(bar.Wavelength) + barWidth / 2.0, Y(0.0)));
            painter.fillRect(rectangle, colour);
        }
    }
    // Removes the plot clip that was set above.
    painter.restore();
}

} // namespace pelmora
