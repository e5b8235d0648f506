/*
 * Turns the design being edited into the shared request a catalogue's ranking and mix take, and
 * turns a chosen catalogue laser back into a design primary. CatalogueRequestOfDesign checks the
 * flux first, then takes either the design's own x, y point or a preset of the design's white
 * name, and on any refusal returns a translated one-line reason instead of a request.
 * PrimaryOfLaser builds a one-emitter primary, resolving a measured spectrum's file against the
 * catalogue's folder.
 */
#include "designer/CatalogueDesign.h"

#include "calc/Gamut.h"
#include "cli/arguments/ArgumentRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

namespace pelmora {

namespace {

// Looked up in the same "CatalogueDesign" context that QT_TRANSLATE_NOOP marks each source string
// with, so the marked text and the lookup match.
QString Translated(const char *source)
{
    return QCoreApplication::translate("CatalogueDesign", source);
}

} // namespace

std::variant<CommonRequest, QString> CatalogueRequestOfDesign(const DesignDocument &design)
{
    CommonRequest common;
    common.Settings.Observer = design.Observer;
    common.Settings.Shape = design.Shape;
    common.Settings.ForceSpectral = false;
    common.Format = OutputFormat::Text;
    // An absent flux passes; a given one must be finite and above 0, so NaN, 0 and -5 each return
    // the refusal with that value.
    if (design.Lumens && !(std::isfinite(*design.Lumens) && *design.Lumens > 0.0)) {
        return Translated(QT_TRANSLATE_NOOP("CatalogueDesign",
                                            "The design's lumens, %1, are no flux above 0."))
            .arg(*design.Lumens);
    }
    common.Lumens = design.Lumens;
    // The explicit point is used only while no white name is set, so a name wins over a stored
    // point; with neither, the preset loop below runs with an empty name and refuses.
    if (design.WhiteName.isEmpty() && design.WhitePoint) {
        const double x = design.WhitePoint->X;
        const double y = design.WhitePoint->Y;
        // A real colour: inside the spectral locus, as the command line's --white x,y.
        static const GamutCalculator gamut(Cie1931Tables());
        // The cheap triangle test runs first: x 0.7, y 0.4 gives x + y = 1.1 and is refused before
        // the locus is consulted.
        if (!(x > 0.0 && y > 0.0 && x + y < 1.0) || !gamut.InsideLocus({x, y})) {
            return Translated(QT_TRANSLATE_NOOP("CatalogueDesign",
                                                "The design's white x %1, y %2 lies outside "
                                                "the spectral locus: no real colour."))
                .arg(x)
                .arg(y);
        }
        // z as the command line computes it: 1 - y - x.
        common.Whites = {White{QString(), {x, y, (1.0 - y) - x}}};
        return common;
    }
    QStringList names;
    // Case-insensitive, so "d65" picks D65; the names gathered on the way list every preset only
    // when none matched.
    for (const White &preset : ArgumentRules::Presets()) {
        if (preset.Name.compare(design.WhiteName, Qt::CaseInsensitive) == 0) {
            common.Whites = {preset};
            return common;
        }
        names << preset.Name;
    }
    return Translated(QT_TRANSLATE_NOOP("CatalogueDesign",
                                        "The design's white '%1' is none of the presets %2."))
        .arg(design.WhiteName, names.join(QStringLiteral(", ")));
}

DocumentPrimary PrimaryOfLaser(const CatalogueLaser &laser, const QString &cataloguePath)
{
    DocumentPrimary primary;
    primary.Name = QString::fromStdString(laser.Name);
    DocumentEmitter emitter;
    // Without a spectrum file the emitter is a line at the laser's wavelength and FWHM; with one,
    // only the path is set.
    if (laser.Spectrum.empty()) {
        emitter.Wavelength = laser.WavelengthNm;
        emitter.Fwhm = laser.FwhmNm;
    } else {
        const QString file = QString::fromStdString(laser.Spectrum);
        // cleanPath folds "." and ".." away: a catalogue at /data/lasers.csv naming
        // "../spectra/r.csv" gives /spectra/r.csv.
        const QDir folder = QFileInfo(cataloguePath).absoluteDir();
        emitter.SpectrumPath = QDir::cleanPath(folder.absoluteFilePath(file));
    }
    primary.Emitters = {emitter};
    primary.MaxPower = laser.MaxPowerW;
    primary.WallPlugEfficiency = laser.WallPlugEfficiency;
    primary.Count = laser.Count;
    return primary;
}

} // namespace pelmora
