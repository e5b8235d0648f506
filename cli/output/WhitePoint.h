#pragma once

#include "calc/CalculatorState.h"

#include <QList>
#include <QString>

namespace pelmora {

// A white point: a preset's name, or the chromaticity given as x,y with an empty name.
struct White
{
    QString Name;
    Chromaticity Point;
    // A CIE daylight preset (D50 to D93), whose spectrum the daylight formula gives; not
    // DCI, E or a white given as x,y.
    bool Daylight = false;
};

// How a white given as coordinates is written: "x,y", or "x;y" where the regional decimal
// separator is the comma.
QString CoordinatePairText(QChar decimalSeparator);

} // namespace pelmora
