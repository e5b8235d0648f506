#pragma once

#include "calc/AcceptedWavelengths.h"
#include "calc/Gamut.h"
#include "calc/Observers.h"

#include <cstdint>
#include <vector>

namespace pelmora {

// The chromaticity diagrams a design is drawn in: CIE 1931 x, y and CIE 1976 u', v' (both of
// the CIE 1931 2° observer), or the x, y of the design's own observer.
enum class DiagramKind { Cie1931Xy, Cie1976Uv, ObserverXy };

// The observer whose functions make the diagram's locus: the CIE 1931 2° one for the two CIE
// 1931 kinds, the chosen one for ObserverXy.
const Observer &DiagramObserver(DiagramKind kind, ObserverId chosen);

// An x, y point of the diagram's observer where the diagram shows it: itself, or its u', v'
// for Cie1976Uv.
ChromaticityXY InDiagram(DiagramKind kind, ChromaticityXY xy);

// The spectral locus of an observer in a diagram: one point a nanometre from First, each
// row's chromaticity; rows whose functions sum to 0 (no chromaticity) are left out at the
// ends, so First may lie above the observer's own.
struct DiagramLocus
{
    std::int32_t First = 0;
    std::vector<ChromaticityXY> Points;
};
DiagramLocus LocusOf(const Observer &observer, DiagramKind kind);

// The locus point of any wavelength the observer holds: its functions interpolated linearly
// between the rows, as the emitters' integrals take them.
ChromaticityXY LocusPointAt(const Observer &observer, DiagramKind kind, double wavelength);

// The wavelength, in steps of 1/stepsPerNm nm from first to last (whole nanometres, clamped
// to the observer's range), whose locus point lies nearest the point in the diagram; the
// shortest of equally near ones. First is returned where the range holds nothing.
double NearestLocusWavelength(const Observer &observer, DiagramKind kind, ChromaticityXY point,
                              WavelengthRange range, int stepsPerNm);

} // namespace pelmora
