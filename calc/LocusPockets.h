#pragma once

#include "calc/Gamut.h"
#include "calc/HalfPlaneClip.h"
#include "calc/Observers.h"
#include "calc/ReferenceCoverage.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace pelmora {

// A closed polygon (the spectral locus) as its convex hull less the pockets between the two,
// for the area of its part inside any triangle that lies in the hull: the triangle's own
// area less its part of each pocket. Where the polygon runs along its hull the pockets are
// empty; the locus has a few small ones, each rejected by its bounding box before it is
// clipped. The winding numbers add exactly: the polygon is the chain of hull vertices in the
// polygon's order plus, for each pocket, the run of the polygon it cuts off closed by the
// hull's edge, so over a triangle in the hull the signed areas add up to the clip of the
// whole polygon, up to rounding.
class LocusPockets
{
public:
    explicit LocusPockets(std::span<const ChromaticityXY> polygon);

    // The area of the polygon inside the triangle given by the half-planes facing its
    // inside (clip::InwardPlanes) and its area; none when a corner lies outside the hull
    // (or the hull does not describe the polygon), which leaves the plain clip to the caller.
    std::optional<double> IntersectionArea(const Triangle &corners,
                                           const std::array<clip::HalfPlane, 3> &planes,
                                           double area) const;

    // Counter-clockwise, no three in a line.
    std::span<const ChromaticityXY> Hull() const { return m_Hull; }
    std::size_t PocketCount() const { return m_Pockets.size(); }
    // Whether the point lies in the hull or on its boundary, up to rounding: a point a
    // cross product of 1e-14 outside an edge still counts.
    bool InHull(ChromaticityXY point) const;

private:
    struct Pocket
    {
        // The polygon's run from one hull vertex to the next, the edge back implied.
        std::vector<ChromaticityXY> Points;
        double MinX = 0.0, MinY = 0.0, MaxX = 0.0, MaxY = 0.0;
    };

    std::vector<ChromaticityXY> m_Hull;
    std::vector<Pocket> m_Pockets;
    // The sign of the polygon's signed area: +1 counter-clockwise, -1 clockwise; 0 when
    // the pockets do not add up to it and every triangle takes the plain clip.
    double m_Orientation = 0.0;
};

// The polygon's area inside the triangle: through the pockets made from it where they are
// given and the triangle lies in their hull, by clipping the whole polygon otherwise.
double AreaInside(const LocusPockets *pockets, std::span<const ChromaticityXY> polygon,
                  const reference::PreparedTriangle &triangle);

// An observer's own spectral locus, closed by the line of purples, in xy and u'v' with its
// areas: the chromaticity of each 1-nm row of its functions over its range (a row whose
// functions add up to 0 has none and is left out). The CIE 1931 2° observer's is the
// window's table's locus, the same chromaticities to six decimals. Its hull's pockets cost
// about as much as 20 plain clips of the locus and are built on first use, by what asks for
// many triangles.
class ObserverLocus
{
public:
    explicit ObserverLocus(std::vector<ChromaticityXY> xy);

    std::span<const ChromaticityXY> XY() const { return m_XY; }
    std::span<const ChromaticityXY> UV() const { return m_UV; }
    double AreaXY() const { return m_AreaXY; }
    double AreaUV() const { return m_AreaUV; }
    // Built once, on the first call from any thread.
    const LocusPockets &PocketsXY() const { return Built().XY; }
    const LocusPockets &PocketsUV() const { return Built().UV; }

    // The share of the locus's area in each diagram that the triangle of the xy corners
    // covers (its u'v' triangle in u'v'): through the pockets (where the triangle lies in the
    // hull) when asked, else by clipping the whole locus; the same up to rounding.
    std::array<double, 2> Shares(const Triangle &xy, bool pockets) const;

private:
    struct Pockets
    {
        LocusPockets XY;
        LocusPockets UV;
    };
    const Pockets &Built() const;

    std::vector<ChromaticityXY> m_XY;
    std::vector<ChromaticityXY> m_UV;
    double m_AreaXY = 0.0;
    double m_AreaUV = 0.0;
    mutable std::once_flag m_Once;
    mutable std::unique_ptr<const Pockets> m_Pockets;
};

// The observer's locus, built once for the whole program on first use (safe from any thread).
const ObserverLocus &OwnLocusOf(ObserverId observer);

} // namespace pelmora
