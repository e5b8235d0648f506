#include "designer/SpectraPlot.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelmora {

namespace {

// Where a colour lies between base (0) and ink (1), and how far it is from that segment.
struct OnSegment
{
    double Along;
    double Off;
};
OnSegment Between(QColor colour, QColor base, QColor ink)
{
    const double d[] = {ink.red() - base.red() + 0.0, ink.green() - base.green() + 0.0,
                        ink.blue() - base.blue() + 0.0};
    const double c[] = {colour.red() - base.red() + 0.0, colour.green() - base.green() + 0.0,
                        colour.blue() - base.blue() + 0.0};
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double along = (c[0] * d[0] + c[1] * d[1] + c[2] * d[2]) / length2;
    const double t = std::clamp(along, 0.0, 1.0);
    double off = 0.0;
    for (int k = 0; k < 3; ++k)
        off += (c[k] - t * d[k]) * (c[k] - t * d[k]);
    return {along, std::sqrt(off)};
}

double Distance(QColor a, QColor b)
{
    const double r = a.red() - b.red();
    const double g = a.green() - b.green();
    const double bl = a.blue() - b.blue();
    return std::sqrt(r * r + g * g + bl * bl);
}

// The design drawn: a narrow red, a green line and a narrow blue, far apart.
Design ThreeNarrowPrimaries()
{
    Design design;
    design.Primaries = {Primary{{638.0, 1.0, 1.0, nullptr}}, Primary{{532.0, 0.0, 1.0, nullptr}},
                        Primary{{450.0, 1.0, 1.0, nullptr}}};
    return design;
}

QPalette PaletteOf(QColor base, QColor text)
{
    QPalette palette = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Window, base);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
    }
    return palette;
}

} // namespace

class SpectraPlotTest : public QObject
{
    Q_OBJECT

private slots:
    void followsThePalette_data();
    void followsThePalette();
    void primariesStandAtTheirWavelengths();
    void refusedEmittersLeftOut();
};

void SpectraPlotTest::followsThePalette_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<qreal>("scale");
    // The application's palette, as the desktop's is given to every widget, or the plot's own.
    QTest::addColumn<bool>("application");
    // Colours no default palette has, so that a colour of its own cannot pass for them.
    QTest::newRow("dark") << QColor(27, 30, 52) << QColor(242, 226, 180) << 1.0 << false;
    QTest::newRow("light") << QColor(252, 248, 232) << QColor(40, 52, 96) << 1.0 << false;
    QTest::newRow("dark, scale 2") << QColor(27, 30, 52) << QColor(242, 226, 180) << 2.0 << false;
    QTest::newRow("dark application") << QColor(27, 30, 52) << QColor(242, 226, 180) << 1.0 << true;
}

// The background is the palette's base, and the wavelengths and the axis's title below the
// plot are in its text colour: every pixel there between the two, many of them the text's.
void SpectraPlotTest::followsThePalette()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    QFETCH(qreal, scale);
    QFETCH(bool, application);

    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    if (application)
        QApplication::setPalette(PaletteOf(base, text));
    SpectraPlot plot;
    QCOMPARE(plot.accessibleName(), QStringLiteral("Spectra"));
    if (!application)
        plot.setPalette(PaletteOf(base, text));
    plot.SetDesign(ThreeNarrowPrimaries());
    plot.resize(640, 400);
    QImage image(plot.size() * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    plot.render(&image);

    const auto at = [&](int x, int y) {
        return image.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    QCOMPARE(at(1, 1), base);
    QCOMPARE(at(639, 1), base);
    QCOMPARE(at(1, 399), base);

    // Below the plot: the lowest two lines of text (the wavelengths and the title).
    const int lineHeight = QFontMetrics(plot.font()).height();
    const int first = static_cast<int>((400 - 2 * lineHeight) * scale);
    int ink = 0;
    QStringList strays;
    for (int y = first; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            const OnSegment place = Between(colour, base, text);
            if (place.Off > 6.0 || place.Along < -0.02 || place.Along > 1.02)
                strays << QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(colour.name());
            if (Distance(colour, text) < 24.0)
                ++ink;
        }
    }
    QVERIFY2(strays.isEmpty(), qPrintable(strays.mid(0, 5).join(QStringLiteral("; "))));
    // The title and at least a few wavelengths' digits, fully inked in places.
    QVERIFY2(ink > 60 * scale * scale, qPrintable(QString::number(ink)));
}

// Each primary's peak stands where its wavelength is on the axis: the columns of the three
// peaks are spaced as 638, 532 and 450 nm are.
void SpectraPlotTest::primariesStandAtTheirWavelengths()
{
    SpectraPlot plot;
    const QColor base(250, 250, 250);
    plot.setPalette(PaletteOf(base, QColor(20, 20, 20)));
    plot.SetDesign(ThreeNarrowPrimaries());
    plot.resize(900, 360);
    QImage image(plot.size(), QImage::Format_ARGB32);
    plot.render(&image);

    // For each primary, the column with the most pixels of its dominant hue (red, green,
    // blue) strongly saturated: the peak's near-vertical sides, or the line's bar.
    std::vector<int> peaks;
    for (int primary = 0; primary < 3; ++primary) {
        int bestColumn = -1;
        int bestCount = 0;
        for (int x = 0; x < image.width(); ++x) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                const int channels[] = {c.red(), c.green(), c.blue()};
                const int mine = channels[primary];
                const int others =
                    std::max(channels[(primary + 1) % 3], channels[(primary + 2) % 3]);
                if (mine - others > 60)
                    ++count;
            }
            if (count > bestCount) {
                bestCount = count;
                bestColumn = x;
            }
        }
        QVERIFY2(bestCount > 100, qPrintable(QString::number(bestCount)));
        peaks.push_back(bestColumn);
    }
    QVERIFY(peaks[0] > peaks[1]);
    QVERIFY(peaks[1] > peaks[2]);
    const double ratio = double(peaks[0] - peaks[1]) / double(peaks[1] - peaks[2]);
    const double expected = (638.0 - 532.0) / (532.0 - 450.0);
    QVERIFY2(std::fabs(ratio - expected) < 0.05,
             qPrintable(QStringLiteral("%1 %2 %3").arg(peaks[0]).arg(peaks[1]).arg(peaks[2])));
}

// A design being edited may hold emitters the calculation refuses (a share or a wavelength
// that is not a number, a negative width, a share of 0): the plot leaves them out and draws
// the rest of their primaries as it would alone.
void SpectraPlotTest::refusedEmittersLeftOut()
{
    const QPalette palette = PaletteOf(QColor(250, 250, 250), QColor(20, 20, 20));
    const auto draw = [&](const Design &design) {
        SpectraPlot plot;
        plot.setPalette(palette);
        plot.SetDesign(design);
        plot.resize(600, 300);
        QImage image(plot.size(), QImage::Format_ARGB32);
        plot.render(&image);
        return image;
    };
    Design refused = ThreeNarrowPrimaries();
    refused.Primaries[0].push_back({660.0, 2.0, std::nan(""), nullptr});
    refused.Primaries[1].push_back({std::nan(""), 2.0, 1.0, nullptr});
    refused.Primaries[2].push_back({460.0, -1.0, 1.0, nullptr});
    refused.Primaries[2].push_back({470.0, 2.0, 0.0, nullptr});
    QCOMPARE(draw(refused), draw(ThreeNarrowPrimaries()));
    // And an emitter that is accepted changes the picture.
    Design more = ThreeNarrowPrimaries();
    more.Primaries[0].push_back({660.0, 2.0, 1.0, nullptr});
    QVERIFY(draw(more) != draw(ThreeNarrowPrimaries()));
}

} // namespace pelmora

QTEST_MAIN(pelmora::SpectraPlotTest)
#include "SpectraPlotTest.moc"
