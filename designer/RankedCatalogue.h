#pragma once

#include "calc/Emitters.h"
#include "calc/Observers.h"
#include "calc/Ranking.h"
#include "cli/commands/RankCommand.h"
#include "readers/Catalogue.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pelmora {

// A catalogue as the panel opened it: its file and what its reader found there.
struct OpenedCatalogue
{
    QString Path;
    CatalogueReading Reading;
};

// What a ranking is asked: the catalogue's lasers as the observer sees them (index i of
// Lasers is Catalogue->Reading.Lasers[i]) and the settings, without the hooks.
struct RankJob
{
    std::shared_ptr<const OpenedCatalogue> Catalogue;
    RankableLasers Lasers;
    RankSettings Settings;
};

// A finished ranking, handed over whole: what was asked and what came of it.
struct RankedCatalogue
{
    std::shared_ptr<const OpenedCatalogue> Catalogue;
    RankableLasers Lasers;
    ObserverId Observer = ObserverId::Cie1931TwoDegree;
    LineShape Shape = LineShape::Gaussian;
    RankKey Key = RankKey::Bt2020;
    std::optional<double> Lumens;
    Ranking Result;
};

} // namespace pelmora
