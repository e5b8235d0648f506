#pragma once

#include "calc/Gamut.h"

#include <array>
#include <optional>

// Polygon clipping against half-planes as a pipeline of stages (Sutherland-Hodgman), each
// passing its output vertices straight to the next, ending in the area: no buffers at all.
// The signed area that comes out is the integral of the polygon's winding number over the
// half-planes' intersection, so it also holds for polygons that are not convex.
namespace pelmora::clip {

// The closed side of a line where Distance() >= 0. Distance is twice the signed area of
// (Origin, Origin + direction, p); it is exactly zero at both ends of the edge it came from.
struct HalfPlane
{
    ChromaticityXY Origin;
    double DirX = 0.0;
    double DirY = 0.0;

    double Distance(ChromaticityXY p) const
    {
        return DirX * (p.Y - Origin.Y) - DirY * (p.X - Origin.X);
    }
};

// The side of the line from -> to that holds `inside`: the left for side > 0, else the right.
inline HalfPlane EdgePlane(ChromaticityXY from, ChromaticityXY to, double side)
{
    const double dx = to.X - from.X;
    const double dy = to.Y - from.Y;
    return side > 0.0 ? HalfPlane{from, dx, dy} : HalfPlane{from, -dx, -dy};
}

inline double Cross(ChromaticityXY origin, ChromaticityXY a, ChromaticityXY b)
{
    return (a.X - origin.X) * (b.Y - origin.Y) - (b.X - origin.X) * (a.Y - origin.Y);
}

// Where the edge p -> q crosses the line, for dp and dq of opposite sides.
inline ChromaticityXY Crossing(ChromaticityXY p, double dp, ChromaticityXY q, double dq)
{
    const double t = dp / (dp - dq);
    return {p.X + (q.X - p.X) * t, p.Y + (q.Y - p.Y) * t};
}

// The last stage: the signed area of what arrives, measured from the first vertex.
class AreaSum
{
public:
    void Push(ChromaticityXY p)
    {
        if (m_Started)
            m_Twice += Cross(m_First, m_Previous, p);
        else
            m_First = p;
        m_Started = true;
        m_Previous = p;
    }
    void Close() {}
    double Signed() const { return 0.5 * m_Twice; }

private:
    ChromaticityXY m_First;
    ChromaticityXY m_Previous;
    double m_Twice = 0.0;
    bool m_Started = false;
};

template <typename Next> class ClipStage
{
public:
    ClipStage(const HalfPlane &plane, Next &next) : m_Plane(plane), m_Next(next) {}

    void Push(ChromaticityXY p)
    {
        const double d = m_Plane.Distance(p);
        if (m_Started) {
            Edge(m_Previous, m_PreviousDistance, p, d);
        } else {
            m_First = p;
            m_FirstDistance = d;
            m_Started = true;
        }
        m_Previous = p;
        m_PreviousDistance = d;
    }

    void Close()
    {
        if (m_Started)
            Edge(m_Previous, m_PreviousDistance, m_First, m_FirstDistance);
        m_Next.Close();
    }

private:
    void Edge(ChromaticityXY p, double dp, ChromaticityXY q, double dq)
    {
        if (dq >= 0.0) {
            if (dp < 0.0)
                m_Next.Push(Crossing(p, dp, q, dq));
            m_Next.Push(q);
        } else if (dp >= 0.0) {
            m_Next.Push(Crossing(p, dp, q, dq));
        }
    }

    HalfPlane m_Plane;
    Next &m_Next;
    ChromaticityXY m_First;
    ChromaticityXY m_Previous;
    double m_FirstDistance = 0.0;
    double m_PreviousDistance = 0.0;
    bool m_Started = false;
};

// A triangle's three edges as half-planes facing its inside, edge k from corner k to k + 1.
// False for a triangle without inside: each corner must lie strictly inside the opposite
// edge, which also catches three points that are collinear only up to rounding.
inline bool InwardPlanes(const Triangle &t, std::array<HalfPlane, 3> &planes)
{
    const double side = Cross(t[0], t[1], t[2]);
    if (side == 0.0)
        return false;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t next = k == 2 ? 0 : k + 1;
        planes[k] = EdgePlane(t[k], t[next], side);
    }
    return planes[0].Distance(t[2]) > 0.0 && planes[1].Distance(t[0]) > 0.0 &&
           planes[2].Distance(t[1]) > 0.0;
}

inline std::optional<std::array<HalfPlane, 3>> InwardPlanes(const Triangle &t)
{
    std::array<HalfPlane, 3> planes;
    if (!InwardPlanes(t, planes))
        return std::nullopt;
    return planes;
}

// The signed area of the polygon's part inside all the planes.
template <typename Points, std::size_t N>
double SignedAreaInside(const Points &points, const std::array<HalfPlane, N> &planes)
{
    static_assert(N == 2 || N == 3);
    AreaSum sum;
    ClipStage<AreaSum> last(planes[N - 1], sum);
    ClipStage<ClipStage<AreaSum>> middle(planes[N - 2], last);
    if constexpr (N == 2) {
        for (const ChromaticityXY &p : points)
            middle.Push(p);
        middle.Close();
    } else {
        ClipStage<ClipStage<ClipStage<AreaSum>>> first(planes[0], middle);
        for (const ChromaticityXY &p : points)
            first.Push(p);
        first.Close();
    }
    return sum.Signed();
}

} // namespace pelmora::clip
