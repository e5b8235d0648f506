// The diagram module: Qt GUI's application object and the chromaticity diagram, loaded by
// pelmora-calc only when it draws.
#include "diagram/PlotModule.h"

#include "calc/SpectralTables.h"
#include "diagram/ChromaticityDiagram.h"
#include "diagram/DiagramScene.h"

#include <QGuiApplication>

#include <type_traits>

namespace pelmora {

// What pelmora-calc casts the resolved symbols to is what the module defines.
static_assert(
    std::is_same_v<decltype(&pelmora_calc_create_application), CreatePlotApplicationFunction>);
static_assert(std::is_same_v<decltype(&pelmora_calc_save_diagram), SaveDiagramFunction>);

extern "C" {

__attribute__((visibility("default"))) QCoreApplication *
pelmora_calc_create_application(int *argc, char **argv)
{
    // Drawing into a file needs no display, wherever the program runs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(*argc, argv);
}

__attribute__((visibility("default"))) bool pelmora_calc_save_diagram(const PlotRequest *request,
                                                                      QString *error)
{
    *error = pelmora::SaveDiagram(request->Path, request->Size, pelmora::SceneOfPlot(*request));
    return error->isEmpty();
}
}

} // namespace pelmora
