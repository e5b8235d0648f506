// The chromaticity diagram at 1200 x 1000 pixels: drawn and encoded in memory as PNG and as
// SVG, and saved as a PNG file through QSaveFile.
#include "diagram/ChromaticityDiagram.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pelmora;

namespace {

const QSize kSize(1200, 1000);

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
    const GamutCalculator gamut(Cie1931Tables());
    const DiagramContent content = Content(gamut);
    for (auto _ : bench) {
        const QByteArray png = RenderChromaticityDiagram(DiagramFormat::Png, kSize, gamut, content);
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
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("diagram.png"));
    for (auto _ : bench) {
        const QString error = SaveChromaticityDiagram(path, kSize, gamut, content);
        if (!error.isEmpty())
            bench.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_DiagramSavePng)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
