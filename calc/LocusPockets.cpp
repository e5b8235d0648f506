#include "calc/LocusPockets.h"

#include "calc/SpectralTables.h"

#include <algorithm>
#include <cmath>

namespace pelmora {
namespace {

// How far outside a hull edge (a cross product, twice an area) a point may lie and still
// count as in the hull: far above the rounding of a point on the edge, such as a line between
// two rows of the locus, and far below any printed share, for what the triangle then has
// beyond the hull is at most that much.
constexpr double kHullSlack = 1e-14;

bool Same(ChromaticityXY a, ChromaticityXY b)
{
    return a.X == b.X && a.Y == b.Y;
}

double SignedArea(std::span<const ChromaticityXY> polygon)
{
    clip::AreaSum sum;
    for (const ChromaticityXY &p : polygon)
        sum.Push(p);
    return sum.Signed();
}

// Andrew's monotone chain: counter-clockwise, points in a line left out.
std::vector<ChromaticityXY> ConvexHull(std::vector<ChromaticityXY> points)
{
    std::sort(points.begin(), points.end(), [](ChromaticityXY a, ChromaticityXY b) {
        return a.X < b.X || (a.X == b.X && a.Y < b.Y);
    });
    points.erase(std::unique(points.begin(), points.end(), Same), points.end());
    if (points.size() < 3)
        return points;
    std::vector<ChromaticityXY> hull(2 * points.size());
    std::size_t k = 0;
    for (const ChromaticityXY &p : points) {
        while (k >= 2 && clip::Cross(hull[k - 2], hull[k - 1], p) <= 0.0)
            --k;
        hull[k++] = p;
    }
    const std::size_t lower = k + 1;
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        while (k >= lower && clip::Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

} // namespace

LocusPockets::LocusPockets(std::span<const ChromaticityXY> polygon)
{
    m_Hull = ConvexHull({polygon.begin(), polygon.end()});
    const double signedArea = SignedArea(polygon);
    if (m_Hull.size() < 3 || signedArea == 0.0)
        return;
    const auto onHull = [this](ChromaticityXY p) {
        return std::any_of(m_Hull.begin(), m_Hull.end(),
                           [p](ChromaticityXY h) { return Same(h, p); });
    };
    std::vector<std::size_t> corners;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        if (onHull(polygon[i]))
            corners.push_back(i);
    }
    // The hull vertices in the polygon's order, and the runs between them.
    std::vector<ChromaticityXY> chain;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const std::size_t from = corners[k];
        const std::size_t to =
            k + 1 < corners.size() ? corners[k + 1] : corners[0] + polygon.size();
        chain.push_back(polygon[from]);
        if (to == from + 1)
            continue;
        Pocket pocket;
        for (std::size_t i = from; i <= to; ++i) {
            const ChromaticityXY p = polygon[i % polygon.size()];
            if (pocket.Points.empty() || !Same(pocket.Points.back(), p))
                pocket.Points.push_back(p);
        }
        if (pocket.Points.size() < 3)
            continue; // out and back along one line: no area anywhere
        pocket.MinX = pocket.MaxX = pocket.Points[0].X;
        pocket.MinY = pocket.MaxY = pocket.Points[0].Y;
        for (const ChromaticityXY &p : pocket.Points) {
            pocket.MinX = std::min(pocket.MinX, p.X);
            pocket.MaxX = std::max(pocket.MaxX, p.X);
            pocket.MinY = std::min(pocket.MinY, p.Y);
            pocket.MaxY = std::max(pocket.MaxY, p.Y);
        }
        m_Pockets.push_back(std::move(pocket));
    }
    // The chain of hull vertices must go once round the hull the polygon's way, and the
    // pockets add up to the polygon; otherwise every triangle takes the plain clip.
    const double orientation = signedArea > 0.0 ? 1.0 : -1.0;
    const double hullArea = SignedArea(m_Hull);
    double sum = SignedArea(chain);
    for (const Pocket &pocket : m_Pockets)
        sum += SignedArea(pocket.Points);
    if (std::fabs(SignedArea(chain) - orientation * hullArea) <= 1e-12 * hullArea &&
        std::fabs(sum - signedArea) <= 1e-12 * hullArea)
        m_Orientation = orientation;
}

bool LocusPockets::InHull(ChromaticityXY point) const
{
    // The fan of triangles from the first vertex: find the one the point's direction falls
    // in, then the side of its outer edge.
    const std::size_t n = m_Hull.size();
    if (n < 3)
        return false;
    const ChromaticityXY origin = m_Hull[0];
    if (clip::Cross(origin, m_Hull[1], point) < -kHullSlack ||
        clip::Cross(origin, m_Hull[n - 1], point) > kHullSlack)
        return false;
    std::size_t low = 1, high = n - 1;
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (clip::Cross(origin, m_Hull[middle], point) >= 0.0)
            low = middle;
        else
            high = middle;
    }
    return clip::Cross(m_Hull[low], m_Hull[low + 1], point) >= -kHullSlack;
}

std::optional<double> LocusPockets::IntersectionArea(const Triangle &corners,
                                                     const std::array<clip::HalfPlane, 3> &planes,
                                                     double area) const
{
    if (m_Orientation == 0.0 || !InHull(corners[0]) || !InHull(corners[1]) || !InHull(corners[2]))
        return std::nullopt;
    const double minX = std::min({corners[0].X, corners[1].X, corners[2].X});
    const double maxX = std::max({corners[0].X, corners[1].X, corners[2].X});
    const double minY = std::min({corners[0].Y, corners[1].Y, corners[2].Y});
    const double maxY = std::max({corners[0].Y, corners[1].Y, corners[2].Y});
    double common = m_Orientation * area;
    for (const Pocket &pocket : m_Pockets) {
        if (pocket.MaxX < minX || pocket.MinX > maxX || pocket.MaxY < minY || pocket.MinY > maxY)
            continue;
        common += clip::SignedAreaInside(pocket.Points, planes);
    }
    return std::fabs(common);
}

double AreaInside(const LocusPockets *pockets, std::span<const ChromaticityXY> polygon,
                  const reference::PreparedTriangle &triangle)
{
    if (pockets && triangle.Proper) {
        if (const std::optional<double> area =
                pockets->IntersectionArea(triangle.Points, triangle.Planes, triangle.Area))
            return *area;
    }
    return IntersectionArea(polygon, triangle.Points);
}

namespace {

std::vector<ChromaticityXY> ToUVAll(std::span<const ChromaticityXY> xy)
{
    std::vector<ChromaticityXY> uv;
    uv.reserve(xy.size());
    for (const ChromaticityXY &p : xy)
        uv.push_back(ToUV(p));
    return uv;
}

std::vector<ChromaticityXY> LocusPointsOf(ObserverId id)
{
    std::vector<ChromaticityXY> xy;
    if (id == ObserverId::Cie1931TwoDegree) {
        const SpectralTableSet tables = Cie1931Tables();
        for (std::int32_t w = kFirstWavelength; w <= kLastWavelength; ++w)
            xy.push_back({tables.X(w), tables.Y(w)});
        return xy;
    }
    const Observer &observer = ObserverOf(id);
    for (const ColourMatchingRow &row : observer.Rows) {
        const double sum = (row.XBar + row.YBar) + row.ZBar;
        if (sum > 0.0)
            xy.push_back({row.XBar / sum, row.YBar / sum});
    }
    return xy;
}

double ShareOf(double common, double whole)
{
    return whole > 0.0 ? common / whole : 0.0;
}

} // namespace

ObserverLocus::ObserverLocus(std::vector<ChromaticityXY> xy)
    : m_XY(std::move(xy)), m_UV(ToUVAll(m_XY)), m_AreaXY(PolygonArea(m_XY)),
      m_AreaUV(PolygonArea(m_UV))
{
}

const ObserverLocus::Pockets &ObserverLocus::Built() const
{
    std::call_once(m_Once, [this] {
        m_Pockets =
            std::make_unique<const Pockets>(Pockets{LocusPockets(m_XY), LocusPockets(m_UV)});
    });
    return *m_Pockets;
}

std::array<double, 2> ObserverLocus::Shares(const Triangle &xy, bool pockets) const
{
    const reference::PreparedTriangle inXY = reference::Prepare(xy);
    const reference::PreparedTriangle inUV =
        reference::Prepare({ToUV(xy[0]), ToUV(xy[1]), ToUV(xy[2])});
    return {ShareOf(AreaInside(pockets ? &PocketsXY() : nullptr, m_XY, inXY), m_AreaXY),
            ShareOf(AreaInside(pockets ? &PocketsUV() : nullptr, m_UV, inUV), m_AreaUV)};
}

const ObserverLocus &OwnLocusOf(ObserverId observer)
{
    // Each built on its first use only: one calculation needs one of them.
    switch (observer) {
    case ObserverId::Cie1964TenDegree: {
        static const ObserverLocus locus(LocusPointsOf(ObserverId::Cie1964TenDegree));
        return locus;
    }
    case ObserverId::Cie2015TwoDegree: {
        static const ObserverLocus locus(LocusPointsOf(ObserverId::Cie2015TwoDegree));
        return locus;
    }
    case ObserverId::Cie2015TenDegree: {
        static const ObserverLocus locus(LocusPointsOf(ObserverId::Cie2015TenDegree));
        return locus;
    }
    case ObserverId::Cie1931TwoDegree:
        break;
    }
    static const ObserverLocus locus(LocusPointsOf(ObserverId::Cie1931TwoDegree));
    return locus;
}

} // namespace pelmora
