#pragma once

#include "calc/Gamut.h"
#include "calc/HalfPlaneClip.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace pelmora {

// A closed polygon prepared for the area of its part inside triangles whose corners lie
// inside its convex hull, anywhere (not only at its vertices, as LocusPolygon needs).
//
// The polygon's boundary is its hull's edges with a pocket for each hull edge that skips
// vertices: the chain of skipped vertices closed by that edge. Winding numbers add, so over a
// triangle inside the hull the polygon's winding is the hull's (1, with the polygon's
// orientation) plus the pockets', and its area there is the triangle's area plus each
// pocket's signed area inside it. A pocket lies against the boundary and most triangles do
// not reach it: one that lies wholly beyond one of the triangle's edges adds nothing and is
// not clipped. A triangle with a corner outside the hull, or a polygon whose hull vertices do
// not run round it in the polygon's order, gets the plain clip of the whole polygon.
class LocusPockets
{
public:
    explicit LocusPockets(std::vector<ChromaticityXY> vertices);

    // Whether a point lies inside the hull or on it: a triangle of such corners takes the
    // fast way.
    bool InsideHull(ChromaticityXY point) const;

    // The area of the polygon's part inside the triangle (either orientation; 0 for one
    // without inside), as IntersectionArea of "calc/Gamut.h" up to rounding.
    double IntersectionArea(const Triangle &triangle) const;

    double Area() const { return m_Area; }
    std::size_t PocketCount() const { return m_Pockets.size(); }

private:
    struct Pocket
    {
        std::vector<ChromaticityXY> Points; // the chain; its last point joins its first
    };

    std::vector<ChromaticityXY> m_Vertices;
    std::vector<Pocket> m_Pockets;
    // The hull's edges as planes facing its inside; empty when the fast way is not sound.
    std::vector<clip::HalfPlane> m_Hull;
    double m_Area = 0.0;
    double m_Orientation = 1.0; // the sign of the polygon's signed area
};

} // namespace pelmora
