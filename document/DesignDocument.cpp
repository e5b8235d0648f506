/*
 * Builds the starting design: three single zero-width whole-nanometre lines at full share,
 * everything else at its default.
 */
#include "document/DesignDocument.h"

namespace pelmora {

DesignDocument DefaultDesign()
{
    DesignDocument design;
    const std::array<double, 3> lines = {638.0, 532.0, 445.0};
    for (std::size_t i = 0; i < 3; ++i)
        design.Primaries[i].Emitters = {DocumentEmitter{lines[i], 0.0, 1.0, {}}};
    return design;
}

} // namespace pelmora
