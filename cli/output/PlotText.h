#pragma once

#include "calc/Gamut.h"
#include "diagram/PlotModule.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace pelmora {

// The texts that pelmora-calc gives the diagram of --plot to show.
class PlotText
{
    Q_DECLARE_TR_FUNCTIONS(PlotText)

public:
    // A named white by its name; a white of no name by its coordinates in words,
    // "x 0.3127, y 0.3290": four decimals, and up to six where the value has more.
    static QString WhiteLabel(const QString &name, double x, double y);
    // One line for each of ReferenceGamuts: its name and the share of it covered in xy.
    static QStringList ReferenceLegends(const GamutCoverage &coverage);
    // A share of 0..1 as a percentage read at a glance: one decimal, rounded half up, but
    // 100.0 only for the whole reference (99.96 % shows 99.9).
    static QString Share(double share);
    // The name of the nearest reachable white, marked where the white lies outside.
    static QString NearestLabel();
    // Below the references' legend in another observer's diagram: they are CIE 1931 figures.
    static QString ReferencesNote();
    // What the diagram of the design shows, with these texts: the white labelled by its
    // name (none for a white given as x, y). Path and Size are left to the caller.
    static PlotRequest Request(const Design &design, const Evaluation &evaluation,
                               const QString &whiteName);
};

} // namespace pelmora
