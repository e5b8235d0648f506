#pragma once

#include "readers/Catalogue.h"

#include <QString>

namespace pelmora {

// The one-line message of a refused catalogue, in the program's language: "FILE:LINE: what is
// wrong", or "FILE: what is wrong" for the file as a whole.
QString CatalogueErrorText(const CatalogueError &error);

} // namespace pelmora
