#pragma once

#include "readers/Catalogue.h"

#include <QString>

#include <string>
#include <vector>

namespace pelmora {

struct Observer;

// The columns a catalogue's reader ignored, on one line for standard error: "FILE: ignoring
// columns part_no, price"; empty where none was.
QString IgnoredColumnsText(const QString &path, const std::vector<std::string> &columns);

// The one-line message of a refused catalogue, in the program's language: "FILE:LINE: what is
// wrong", or "FILE: what is wrong" for the file as a whole.
QString CatalogueErrorText(const CatalogueError &error);

// A laser of the catalogue at path whose wavelength the observer's functions do not cover,
// ranked or lit together alike: "FILE:LINE: 'NAME' at 385.5 nm: outside the CIE 2015 2°
// observer's functions; accepted: with --observer 2015-2, wavelengths from 390 to 830 nm".
QString LaserOutsideObserverText(const QString &path, const CatalogueLaser &laser,
                                 const Observer &observer);

} // namespace pelmora
