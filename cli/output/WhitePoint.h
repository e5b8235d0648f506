#pragma once

#include "calc/CalculatorState.h"
#include "calc/Observers.h"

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
    // What the white names beyond its x, y: a daylight's spectrum, the equal-energy one, or
    // none; under another observer than CIE 1931 2° the powers are balanced to that spectrum.
    pelmora::WhiteSpectrum Spectrum = pelmora::WhiteSpectrum::Chromaticity;
};

// How a white given as coordinates is written: "x,y", or "x;y" where the regional decimal
// separator is the comma.
QString CoordinatePairText(QChar decimalSeparator);

} // namespace pelmora
