#include "designer/CatalogueDesign.h"

#include "cli/arguments/ArgumentRules.h"

#include <QDir>
#include <QFileInfo>

namespace pelmora {

CommonRequest CatalogueRequestOfDesign(const DesignDocument &design)
{
    CommonRequest common;
    common.Settings.Observer = design.Observer;
    common.Settings.Shape = design.Shape;
    common.Settings.ForceSpectral = false;
    common.Format = OutputFormat::Text;
    common.Lumens = design.Lumens;
    const QList<White> presets = ArgumentRules::Presets();
    if (design.WhiteName.isEmpty() && design.WhitePoint) {
        const ChromaticityXY &point = *design.WhitePoint;
        // z as the command line computes it: 1 - y - x.
        common.Whites = {White{QString(), {point.X, point.Y, (1.0 - point.Y) - point.X}}};
    } else {
        common.Whites = {presets.front()};
        for (const White &preset : presets) {
            if (preset.Name.compare(design.WhiteName, Qt::CaseInsensitive) == 0)
                common.Whites = {preset};
        }
    }
    return common;
}

DocumentPrimary PrimaryOfLaser(const CatalogueLaser &laser, const QString &cataloguePath)
{
    DocumentPrimary primary;
    primary.Name = QString::fromStdString(laser.Name);
    DocumentEmitter emitter;
    if (laser.Spectrum.empty()) {
        emitter.Wavelength = laser.WavelengthNm;
        emitter.Fwhm = laser.FwhmNm;
    } else {
        const QString file = QString::fromStdString(laser.Spectrum);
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
