#pragma once

#include "calc/Evaluation.h"

namespace pelmora {

// Three lines of no width, one a primary, balanced to D65's x, y (0.3127, 0.3290).
inline Design LinesDesign(double red, double green, double blue)
{
    Design design;
    design.Primaries = {Primary{{red, 0.0, 1.0}}, Primary{{green, 0.0, 1.0}},
                        Primary{{blue, 0.0, 1.0}}};
    design.White = {0.3127, 0.3290, 1.0 - 0.3127 - 0.3290};
    return design;
}

} // namespace pelmora
