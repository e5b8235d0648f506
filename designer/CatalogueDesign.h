#pragma once

#include "cli/arguments/Requests.h"
#include "document/DesignDocument.h"
#include "readers/Catalogue.h"

#include <QString>

#include <variant>

namespace pelmora {

// What a catalogue's ranking and its lasers lit together take from the design being edited,
// and what a laser chosen from a catalogue gives back to it.

// The design's observer, line shape, white and target flux as pelmora-calc's arguments would
// give them to --catalogue: the white a preset of the same name (D65, ..., DCI, E, any case)
// or the design's x, y; the colour-matching functions not forced, for a ranking takes no
// --spectral. Or the one-line reason, translated, why the design's white or flux cannot be
// taken: a preset of no such name, a point outside the spectral locus, a flux not above 0.
std::variant<CommonRequest, QString> CatalogueRequestOfDesign(const DesignDocument &design);

// A laser of the catalogue read from cataloguePath as a design's primary: its name, one
// emitter (its line, or its measured spectrum's file made absolute against the catalogue's
// folder, the peak where it was measured), its max power, efficiency and units.
DocumentPrimary PrimaryOfLaser(const CatalogueLaser &laser, const QString &cataloguePath);

} // namespace pelmora
