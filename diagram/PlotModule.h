#pragma once

#include "calc/Evaluation.h"
#include "calc/Gamut.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QCoreApplication;

namespace pelmora {

// The diagram lives in a module of its own, loaded only for --plot: Qt GUI and the libraries
// it brings would otherwise be loaded at every start, doubling the time of one calculation.
// The module makes the GUI application object and draws the picture.

// What the picture shows: the design and its evaluation (the module links the same core, so
// both cross as they are), in the diagram of its observer, with pelmora-calc's texts.
struct PlotRequest
{
    QString Path;
    QSize Size;
    const Design *Evaluated = nullptr;
    const Evaluation *Figures = nullptr;
    QString WhiteName;
    QStringList ReferenceLegends;
    QString NearestLabel;   // the nearest reachable white's name
    QString ReferencesNote; // where the references are CIE 1931 figures in another diagram
};

extern "C" {
// A QGuiApplication on the offscreen platform, which needs no display.
using CreatePlotApplicationFunction = QCoreApplication *(*)(int *argc, char **argv);
// Draws the diagram to request->Path through QSaveFile; false with *error set on failure.
using SaveDiagramFunction = bool (*)(const PlotRequest *request, QString *error);

// The module's two functions, of the types above; pelmora-calc resolves them by name and
// never links them.
QCoreApplication *pelmora_calc_create_application(int *argc, char **argv);
bool pelmora_calc_save_diagram(const PlotRequest *request, QString *error);
}

inline constexpr const char *kCreatePlotApplicationSymbol = "pelmora_calc_create_application";
inline constexpr const char *kSaveDiagramSymbol = "pelmora_calc_save_diagram";

} // namespace pelmora
