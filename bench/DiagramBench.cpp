// The chromaticity diagram at 1200 x 1000 pixels: drawn and encoded in memory as PNG and as
// SVG, and saved as a PNG file through QSaveFile. And the live diagram's repaint after an
// edit at 1280 x 1024: the scene of the evaluated design gathered and painted.
#include "calc/Evaluation.h"
#include "diagram/ChromaticityDiagram.h"
#include "diagram/DiagramScene.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pelmora;

namespace {

// Shared by the three export benchmarks, so PNG, SVG and the saved file are drawn at the same
// size.
const QSize kSize(1200, 1000);

// The primaries come from the table's rows at the same three wavelengths as Wavelengths, so the
// two must be changed together; the legends are fixed text here, not computed from the gamut.
DiagramContent Content(const GamutCalculator &gamut)
{
    DiagramContent content;
    content.Wavelengths = {630, 532, 467};
    content.Primaries = gamut.PrimariesOf(630, 532, 467);
    content.White = {0.3127, 0.3290};
    content.WhiteName = QStringLiteral("D65");
    content.ReferenceLegends = {QStringLiteral("BT.709: 100.0 % (xy), 100.0 % (u'v')"),
                                QStringLiteral("DCI-P3: 100.0 % (xy), 100.0 % (u'v')"),
                                QStringLiteral("BT.2020: 99.8 % (xy), 99.9 % (u'v')")};
    return content;
}

void BM_DiagramPng(benchmark::State &bench)
{
    // The calculator and content are built once, outside the timed loop, so only drawing and
    // encoding are measured.
    const GamutCalculator gamut(Cie1931Tables());
    const DiagramContent content = Content(gamut);
    for (auto _ : bench) {
        const QByteArray png = RenderChromaticityDiagram(DiagramFormat::Png, kSize, gamut, content);
        // Passing the data pointer keeps the encoded bytes from being optimised away.
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_DiagramPng)->Unit(benchmark::kMillisecond);

void BM_DiagramSvg(benchmark::State &bench)
{
    const GamutCalculator gamut(Cie1931Tables());
    const DiagramContent content = Content(gamut);
    for (auto _ : bench) {
        const QByteArray svg = RenderChromaticityDiagram(DiagramFormat::Svg, kSize, gamut, content);
        benchmark::DoNotOptimize(svg.data());
    }
}
BENCHMARK(BM_DiagramSvg)->Unit(benchmark::kMillisecond);

void BM_DiagramSavePng(benchmark::State &bench)
{
    const GamutCalculator gamut(Cie1931Tables());
    const DiagramContent content = Content(gamut);
    // Every iteration writes the same path in a temporary folder, which is removed when the
    // function returns.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("diagram.png"));
    for (auto _ : bench) {
        const QString error = SaveChromaticityDiagram(path, kSize, gamut, content);
        // An empty string means the save succeeded; any message ends the run with that message
        // reported instead of a time.
        if (!error.isEmpty())
            bench.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_DiagramSavePng)->Unit(benchmark::kMillisecond);

// A design of the functions' path with every item: a width, two emitters, a drift, under the
// CIE 1964 10° observer in its own diagram.
Design EditedDesign()
{
    Design design;
    design.Primaries = {Primary{{636.0, 3.0, 1.0}}, Primary{{520.0, 0.0, 1.0}, {530.0, 0.0, 1.0}},
                        Primary{{450.0, 0.0, 1.0}}};
    // z is derived from x and y: 1 − 0.3127 − 0.3290 = 0.3583.
    design.White = {0.3127, 0.3290, 1.0 - 0.3127 - 0.3290};
    design.Spectrum = WhiteSpectrum::Daylight;
    design.Settings.Observer = ObserverId::Cie1964TenDegree;
    design.Drift = std::array<double, 3>{1.0, 1.0, 1.0};
    return design;
}

const QSize kWindowSize(1280, 1024);

void BM_SceneAndPaint(benchmark::State &bench)
{
    const Design design = EditedDesign();
    // Evaluated once, so the loop times only gathering the scene and painting it.
    const Evaluation evaluation = Evaluate(design);
    // One image is reused for every iteration, and a new painter is begun on it each time.
    QImage image(kWindowSize, QImage::Format_ARGB32_Premultiplied);
    const QRectF area(QPointF(0.0, 0.0), QSizeF(kWindowSize));
    for (auto _ : bench) {
        const DiagramScene scene =
            SceneOfDesign(design, evaluation, QStringLiteral("D65"), DiagramKind::ObserverXy);
        QPainter painter(&image);
        DrawDiagram(painter, area, scene, FullViewport(scene.Kind));
        // Ending the painter finishes its work on the image before its bits are read.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SceneAndPaint)->Unit(benchmark::kMillisecond);

// The scene alone, and the paint of a scene zoomed into a tenth of the plane.
void BM_Scene(benchmark::State &bench)
{
    const Design design = EditedDesign();
    const Evaluation evaluation = Evaluate(design);
    for (auto _ : bench) {
        const DiagramScene scene =
            SceneOfDesign(design, evaluation, QStringLiteral("D65"), DiagramKind::ObserverXy);
        benchmark::DoNotOptimize(scene.Locus.data());
    }
}
BENCHMARK(BM_Scene)->Unit(benchmark::kMillisecond);

void BM_PaintZoomed(benchmark::State &bench)
{
    const Design design = EditedDesign();
    // The scene is gathered once here, so this benchmark times painting alone.
    const DiagramScene scene =
        SceneOfDesign(design, Evaluate(design), QStringLiteral("D65"), DiagramKind::ObserverXy);
    QImage image(kWindowSize, QImage::Format_ARGB32_Premultiplied);
    const QRectF area(QPointF(0.0, 0.0), QSizeF(kWindowSize));
    // A fixed viewport, set against the FullViewport painted in BM_SceneAndPaint.
    const DiagramViewport view{0.25, 0.27, 0.08, 0.09};
    for (auto _ : bench) {
        QPainter painter(&image);
        DrawDiagram(painter, area, scene, view);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintZoomed)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Unless a platform is already chosen, the offscreen one is used, so the benchmarks run
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Painting text on a QImage needs a QGuiApplication, so it is created before any benchmark
    // runs.
    QGuiApplication app(argc, argv);
    // Benchmark flags are read after QGuiApplication has taken the Qt arguments from argc and
    // argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
