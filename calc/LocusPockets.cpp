#include "calc/LocusPockets.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pelmora {

namespace {

// How far outside a hull edge (twice an area, as HalfPlane::Distance) a corner may lie for the
// pockets' way: far above the rounding of a point on the edge, far below any printed share.
constexpr double kHullSlack = 1e-14;

double SignedArea(std::span<const ChromaticityXY> polygon)
{
    clip::AreaSum sum;
    for (const ChromaticityXY &p : polygon)
        sum.Push(p);
    return sum.Signed();
}

// The strict convex hull's vertices (no three in a line, no repeats) as indices into points,
// counter-clockwise: Andrew's monotone chain.
std::vector<std::size_t> HullIndices(const std::vector<ChromaticityXY> &points)
{
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::sort(order, [&](std::size_t a, std::size_t b) {
        return points[a].X < points[b].X ||
               (points[a].X == points[b].X &&
                (points[a].Y < points[b].Y || (points[a].Y == points[b].Y && a < b)));
    });
    std::vector<std::size_t> hull(2 * order.size() + 1);
    std::size_t k = 0;
    const auto turn = [&](std::size_t o, std::size_t a, std::size_t b) {
        return clip::Cross(points[o], points[a], points[b]);
    };
    for (const std::size_t i : order) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], i) <= 0.0)
            --k;
        hull[k++] = i;
    }
    const std::size_t lower = k + 1;
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], *it) <= 0.0)
            --k;
        hull[k++] = *it;
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

} // namespace

LocusPockets::LocusPockets(std::vector<ChromaticityXY> vertices) : m_Vertices(std::move(vertices))
{
    const double signedArea = SignedArea(m_Vertices);
    m_Area = std::fabs(signedArea);
    m_Orientation = signedArea < 0.0 ? -1.0 : 1.0;
    const std::size_t n = m_Vertices.size();
    if (n < 3 || m_Area == 0.0)
        return;

    // The hull's vertices in the polygon's order must run round the hull in the polygon's
    // orientation: then the hull's cycle taken in that order has winding 1 over the hull.
    std::vector<std::size_t> hull = HullIndices(m_Vertices);
    std::ranges::sort(hull);
    const std::size_t h = hull.size();
    if (h < 3)
        return;
    for (std::size_t k = 0; k < h; ++k) {
        const ChromaticityXY a = m_Vertices[hull[k]];
        const ChromaticityXY b = m_Vertices[hull[(k + 1) % h]];
        const ChromaticityXY c = m_Vertices[hull[(k + 2) % h]];
        if (m_Orientation * clip::Cross(a, b, c) <= 0.0)
            return;
    }

    for (std::size_t k = 0; k < h; ++k) {
        const std::size_t from = hull[k];
        const std::size_t to = hull[(k + 1) % h];
        m_Hull.push_back(clip::EdgePlane(m_Vertices[from], m_Vertices[to], m_Orientation));
        Pocket pocket;
        for (std::size_t i = from;; i = (i + 1) % n) {
            pocket.Points.push_back(m_Vertices[i]);
            if (i == to)
                break;
        }
        if (pocket.Points.size() > 2)
            m_Pockets.push_back(std::move(pocket));
    }
}

bool LocusPockets::InsideHull(ChromaticityXY point) const
{
    if (m_Hull.empty())
        return false;
    return std::ranges::all_of(
        m_Hull, [&](const clip::HalfPlane &plane) { return plane.Distance(point) >= -kHullSlack; });
}

double LocusPockets::IntersectionArea(const Triangle &triangle) const
{
    std::array<clip::HalfPlane, 3> planes;
    if (!clip::InwardPlanes(triangle, planes))
        return 0.0;
    if (m_Hull.empty() || !InsideHull(triangle[0]) || !InsideHull(triangle[1]) ||
        !InsideHull(triangle[2]))
        return pelmora::IntersectionArea(m_Vertices, triangle);

    const double twice = clip::Cross(triangle[0], triangle[1], triangle[2]);
    double area = m_Orientation * 0.5 * std::fabs(twice);
    for (const Pocket &pocket : m_Pockets) {
        const bool beyond = std::ranges::any_of(planes, [&](const clip::HalfPlane &plane) {
            return std::ranges::all_of(pocket.Points,
                                       [&](ChromaticityXY p) { return plane.Distance(p) <= 0.0; });
        });
        if (!beyond)
            area += clip::SignedAreaInside(pocket.Points, planes);
    }
    return std::fabs(area);
}

} // namespace pelmora
