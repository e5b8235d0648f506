/*
 * Builds DiagramScene values, the plain description of what a chromaticity diagram shows, and
 * draws nothing itself. A scene comes from one of three sources: the window's content with a
 * calculator's table (SceneOfContent), a design with its evaluation in a chosen diagram kind
 * (SceneOfDesign), or a plot request that carries pelmora-calc's texts. SceneOfPlot calls
 * SceneOfRequest, which calls SceneOfDesign; each outer layer replaces texts or drops points from
 * the scene the inner one made. Points given as CIE 1931 x, y are passed through InDiagram, while
 * the ObserverXy kind takes the chosen observer's own figures as they are.
 */
#include "diagram/DiagramScene.h"

#include "calc/SpectralTables.h"
#include "diagram/ChromaticityDiagram.h"
#include "diagram/PlotModule.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace pelmora {

namespace {

using namespace Qt::StringLiterals;

// Texts are looked up under the translation context "DiagramScene", so translation files must list
// them under that name.
QString Translated(const char *text)
{
    return QCoreApplication::translate("DiagramScene", text);
}

QString Number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// True only for a primary of one unmeasured emitter with no width and no fraction in its
// wavelength: a single 638 nm line passes, while 638.5 nm or a 2 nm wide 638 nm line fails. Share
// is not looked at.
bool WholeLine(const Primary &primary)
{
    return primary.size() == 1 && !primary[0].Measured() && primary[0].Fwhm == 0.0 &&
           primary[0].Wavelength == std::floor(primary[0].Wavelength);
}

// A whole line as "638 nm"; a measured spectrum alone by its centroid, "620.4 nm"; any other
// primary by its emitters as pelmora-calc's wavelength columns write them, "638.5/2+640 nm".
QString CornerLabel(const Primary &primary)
{
    // The 'f', 1 form keeps one decimal even for a whole centroid, so 620.0 is written "620.0 nm".
    if (const std::optional<SpectrumFigures> figures = FiguresOf(primary))
        return u"%1 nm"_s.arg(QString::number(figures->Centroid, 'f', 1));
    QStringList parts;
    for (const Emitter &emitter : primary) {
        // Each emitter gets its name or wavelength, then "/width" only for an unmeasured emitter
        // of non-zero width, then ":share" only when the share is not 1. For example, a 520 nm
        // line with share 0.5 gives "520:0.5".
        QString part = emitter.Measured() ? u'@' + QString::fromStdString(emitter.Spectrum->Name())
                                          : Number(emitter.Wavelength);
        if (!emitter.Measured() && emitter.Fwhm != 0.0)
            part += u'/' + Number(emitter.Fwhm);
        if (emitter.Share != 1.0)
            part += u':' + Number(emitter.Share);
        parts << part;
    }
    return parts.join(u'+') + u" nm"_s;
}

// Reads only Kind and Observer, so callers must set both first; SceneOfContent leaves both at
// their defaults and so gets the CIE 1931 titles.
void SetTitles(DiagramScene &scene)
{
    if (scene.Kind == DiagramKind::Cie1976Uv) {
        scene.Title = u"CIE 1976 UCS chromaticity diagram"_s;
        scene.XTitle = u"u′"_s;
        scene.YTitle = u"v′"_s;
    } else {
        // Only the ObserverXy kind is named by its observer's title.
        scene.Title = scene.Kind == DiagramKind::Cie1931Xy
                          ? u"CIE 1931 chromaticity diagram"_s
                          : u"%1 chromaticity diagram"_s.arg(
                                QString::fromUtf8(ObserverOf(scene.Observer).Title));
        scene.XTitle = u"x"_s;
        scene.YTitle = u"y"_s;
    }
}

} // namespace

// Only the u′, v′ kind has its own square; every other kind takes DiagramViewport's defaults, x
// 0..0.8 and y 0..0.9.
DiagramViewport FullViewport(DiagramKind kind)
{
    if (kind == DiagramKind::Cie1976Uv)
        return {0.0, 0.0, 0.65, 0.65};
    return {};
}

// Only the CIE 1931 2° observer maps to Cie1931Xy, and Cie1976Uv is never chosen here.
DiagramKind PlotKindOf(const Design &design)
{
    return design.Settings.Observer == ObserverId::Cie1931TwoDegree ? DiagramKind::Cie1931Xy
                                                                    : DiagramKind::ObserverXy;
}

// Kind stays Cie1931Xy, and the scene gets no observers' whites, nearest white, drift corners or
// references note. Corners are always set from the content.
DiagramScene SceneOfContent(const GamutCalculator &gamut, const DiagramContent &content)
{
    DiagramScene scene;
    SetTitles(scene);
    scene.LocusFirst = kFirstWavelength;
    const std::span<const ChromaticityXY> locus = gamut.LocusXY();
    // Copied, so the scene keeps its points after the calculator's span is gone.
    scene.Locus.assign(locus.begin(), locus.end());
    scene.Corners = content.Primaries;
    // Whole integers, so {638, 532, 445} gives "638 nm" at each corner and the legend "638 / 532 /
    // 445 nm".
    for (std::size_t k = 0; k < 3; ++k) {
        scene.CornerLabels[k] = u"%1 nm"_s.arg(content.Wavelengths[k]);
        scene.CornerWavelengths[k] = content.Wavelengths[k];
    }
    scene.PrimariesLegend = u"%1 / %2 / %3 nm"_s.arg(content.Wavelengths[0])
                                .arg(content.Wavelengths[1])
                                .arg(content.Wavelengths[2]);
    // References holds three triangles, so ReferenceGamuts must have no more than three entries.
    for (std::size_t r = 0; r < ReferenceGamuts.size(); ++r)
        scene.References[r] = ReferenceGamuts[r].Primaries;
    scene.ReferenceLegends = content.ReferenceLegends;
    scene.White = {content.White, content.WhiteName};
    return scene;
}

DiagramScene SceneOfDesign(const Design &design, const Evaluation &evaluation,
                           const QString &whiteLabel, DiagramKind kind)
{
    DiagramScene scene;
    scene.Kind = kind;
    const ObserverId chosen = design.Settings.Observer;
    // Observer must be set before SetTitles, which reads it for the ObserverXy title.
    scene.Observer = DiagramObserver(kind, chosen).Id;
    SetTitles(scene);
    // The 1931 kinds draw the window's table's locus, the other its observer's functions.
    if (kind == DiagramKind::ObserverXy) {
        // ObserverXy takes the locus from the observer's functions, with their own first
        // wavelength. The other kinds build a calculator on the CIE 1931 tables and take its u′,
        // v′ or x, y locus.
        DiagramLocus locus = LocusOf(ObserverOf(chosen), kind);
        scene.LocusFirst = locus.First;
        scene.Locus = std::move(locus.Points);
    } else {
        const GamutCalculator gamut(Cie1931Tables());
        const std::span<const ChromaticityXY> locus =
            kind == DiagramKind::Cie1976Uv ? gamut.LocusUV() : gamut.LocusXY();
        scene.LocusFirst = kFirstWavelength;
        scene.Locus.assign(locus.begin(), locus.end());
    }
    // Where the chosen observer's own figures are this diagram's.
    const bool ownDiagram =
        kind == DiagramKind::ObserverXy || chosen == ObserverId::Cie1931TwoDegree;

    // If the evaluation lacks the figures the kind needs, Corners stays empty and no triangle is
    // drawn. ObserverXy without Prepared does not fall back to the CIE 1931 figures.
    if (kind == DiagramKind::ObserverXy && evaluation.Prepared) {
        Triangle corners;
        for (std::size_t k = 0; k < 3; ++k)
            corners[k] = evaluation.Prepared->Responses[k].Chromaticity;
        scene.Corners = corners;
    } else if (kind != DiagramKind::ObserverXy && evaluation.Cie1931) {
        Triangle corners = *evaluation.Cie1931;
        for (ChromaticityXY &corner : corners)
            corner = InDiagram(kind, corner);
        scene.Corners = corners;
    }
    // The legend is the short "638 / 532 / 445 nm" form only when all three primaries are whole
    // lines; otherwise the corner labels are joined with " / ".
    bool allWhole = true;
    for (std::size_t k = 0; k < 3; ++k) {
        const Primary &primary = design.Primaries[k];
        scene.CornerLabels[k] = WholeLine(primary) ? u"%1 nm"_s.arg(Number(primary[0].Wavelength))
                                                   : CornerLabel(primary);
        allWhole = allWhole && WholeLine(primary);
        // A measured spectrum's emitter gives its Wavelength here too; a primary of several
        // emitters leaves the entry empty.
        if (primary.size() == 1)
            scene.CornerWavelengths[k] = primary[0].Wavelength;
    }
    if (allWhole) {
        // Indexing [0] holds because allWhole implies one emitter in each primary.
        scene.PrimariesLegend = u"%1 / %2 / %3 nm"_s.arg(Number(design.Primaries[0][0].Wavelength),
                                                         Number(design.Primaries[1][0].Wavelength),
                                                         Number(design.Primaries[2][0].Wavelength));
    } else {
        QStringList labels(scene.CornerLabels.begin(), scene.CornerLabels.end());
        scene.PrimariesLegend = labels.join(u" / "_s);
    }

    // ReferenceLegends starts empty, so the names are appended in ReferenceGamuts order, one per
    // triangle.
    for (std::size_t r = 0; r < ReferenceGamuts.size(); ++r) {
        Triangle reference = ReferenceGamuts[r].Primaries;
        for (ChromaticityXY &corner : reference)
            corner = InDiagram(kind, corner);
        scene.References[r] = reference;
        scene.ReferenceLegends << QString::fromLatin1(ReferenceGamuts[r].Name);
    }
    // Only ObserverXy gets the note, since only there are the references CIE 1931 figures in
    // another observer's diagram.
    if (kind == DiagramKind::ObserverXy)
        scene.ReferencesNote = Translated("references in CIE 1931 x, y");

    const ChromaticityXY given{design.White.X, design.White.Y};
    const ChromaticityXY aimed{evaluation.AimedWhite.X, evaluation.AimedWhite.Y};
    // ObserverXy shows the white the powers are balanced to; the 1931 kinds show the design's
    // given white, moved into the diagram.
    scene.White = {kind == DiagramKind::ObserverXy ? aimed : InDiagram(kind, given), whiteLabel};

    // The observers' whites, the nearest white and the drift corners belong to the chosen
    // observer's diagram, so a 1931 kind for another observer ends here without them.
    if (!ownDiagram)
        return scene;
    const WhiteFigures &figures = evaluation.Figures;
    if (figures.Seen) {
        // The chosen observer's own white is skipped; only the whites the other observers see are
        // listed.
        for (const ObserverWhite &seen : *figures.Seen) {
            if (seen.Observer == chosen)
                continue;
            scene.ObserverWhites.push_back(
                {InDiagram(kind, seen.White), QString::fromUtf8(ObserverOf(seen.Observer).Title)});
        }
    }
    if (figures.Nearest)
        scene.Nearest = ScenePoint{InDiagram(kind, figures.Nearest->XY), Translated("nearest")};
    if (evaluation.Drift) {
        for (const DriftPoint &corner : evaluation.Drift->Corners)
            scene.DriftCorners.push_back(InDiagram(kind, corner.White));
    }
    return scene;
}

// Dereferences Evaluated and Figures, so both must be non-null. Each request text replaces the
// scene's only when it is non-empty. The nearest label applies only when a nearest point exists,
// and the note applies only where SceneOfDesign already set one, so a request never adds a note to
// a 1931 diagram.
DiagramScene SceneOfRequest(const PlotRequest &request, DiagramKind kind)
{
    DiagramScene scene =
        SceneOfDesign(*request.Evaluated, *request.Figures, request.WhiteName, kind);
    if (!request.ReferenceLegends.isEmpty())
        scene.ReferenceLegends = request.ReferenceLegends;
    if (scene.Nearest && !request.NearestLabel.isEmpty())
        scene.Nearest->Label = request.NearestLabel;
    if (!scene.ReferencesNote.isEmpty() && !request.ReferencesNote.isEmpty())
        scene.ReferencesNote = request.ReferencesNote;
    return scene;
}

DiagramScene SceneOfPlot(const PlotRequest &request)
{
    DiagramScene scene = SceneOfRequest(request, PlotKindOf(*request.Evaluated));
    // The window's numbers (its table's lines) are drawn as the window has them: the target
    // white alone, without the whites that the functions give the other observers.
    if (request.Figures->Path == CalculationPath::WindowTable) {
        scene.ObserverWhites.clear();
        scene.Nearest.reset();
    }
    return scene;
}

} // namespace pelmora
