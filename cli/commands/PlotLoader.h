#pragma once

#include "diagram/PlotModule.h"

#include <QString>

namespace pelmora {

// Finds and loads the diagram module: beside the executable (in the build tree), or in the
// installed library folder relative to it. It stays loaded until the program ends.
class PlotLoader
{
public:
    bool Load();

    CreatePlotApplicationFunction CreateApplication = nullptr;
    SaveDiagramFunction SaveDiagram = nullptr;
    // Why loading failed, in English: it may fail before any translation is installed.
    QString Error;
};

} // namespace pelmora
