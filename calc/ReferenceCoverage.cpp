#include "calc/ReferenceCoverage.h"

#include <algorithm>
#include <cmath>

namespace pelmora::reference {
namespace {

// The part of a triangle of area `area` outside a line, from its corners' signed distances
// to it (negative outside). The corner alone on its side cuts off the product of the two
// fractions of its edges on that side, which keeps the error a few roundings of the area
// even where the line runs almost along an edge.
double AreaOutside(double area, double d0, double d1, double d2)
{
    const double low = std::min(std::min(d0, d1), d2);
    const double high = std::max(std::max(d0, d1), d2);
    if (!(low < 0.0))
        return 0.0;
    if (high < 0.0)
        return area;
    const double middle = std::max(std::min(d0, d1), std::min(std::max(d0, d1), d2));
    const bool twoOutside = middle < 0.0;
    const double alone = twoOutside ? high : low;
    const double other = middle;
    const double third = twoOutside ? low : high;
    const double part = area * (alone * alone) / ((alone - other) * (alone - third));
    return twoOutside ? area - part : part;
}

// Whether some point of a triangle lies strictly outside two lines at once (a, b: its
// corners' distances to them), that is, inside the wedge beyond the lines' common point. It
// does not iff a line through that point with a normal lambda * na + mu * nb (lambda, mu >= 0)
// leaves the triangle on its inner side: lambda a_i + mu b_i >= 0 for every corner. A corner
// outside only the second line bounds mu / lambda from below, one outside only the first
// from above, and the bounds must not cross.
bool OutsideBoth(const std::array<double, 3> &a, const std::array<double, 3> &b)
{
    if ((a[0] < 0.0 && b[0] < 0.0) || (a[1] < 0.0 && b[1] < 0.0) || (a[2] < 0.0 && b[2] < 0.0))
        return true;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(a[i] < 0.0))
            continue;
        for (std::size_t k = 0; k < 3; ++k) {
            if (b[k] < 0.0 && a[i] * b[k] > a[k] * b[i])
                return true;
        }
    }
    return false;
}

} // namespace

PreparedTriangle Prepare(const Triangle &t)
{
    PreparedTriangle prepared;
    prepared.Points = t;
    const double twice = clip::Cross(t[0], t[1], t[2]);
    if (twice < 0.0)
        std::swap(prepared.Points[1], prepared.Points[2]);
    prepared.Proper = clip::InwardPlanes(prepared.Points, prepared.Planes);
    if (prepared.Proper)
        prepared.Area = 0.5 * std::fabs(twice);
    return prepared;
}

ReferenceSet PrepareReferences(const std::array<Triangle, 3> &references)
{
    ReferenceSet set;
    for (std::size_t r = 0; r < 3; ++r) {
        set.Triangles[r] = Prepare(references[r]);
        for (std::size_t i = 0; i < 3; ++i) {
            set.X[r * 3 + i] = set.Triangles[r].Points[i].X;
            set.Y[r * 3 + i] = set.Triangles[r].Points[i].Y;
        }
    }
    return set;
}

// Each reference less its parts outside each edge of t. Two of those parts overlap only in
// the wedge beyond a corner of t, which a reference inside the locus hardly ever reaches
// from a corner on the locus; where one does (or t lies inside it), it is clipped instead.
void CoverReferences(const PreparedTriangle &t, const ReferenceSet &references,
                     std::array<CoverageOf, 3> &coverage)
{
    if (!t.Proper) {
        coverage = {};
        return;
    }
    // distance[r][j][i]: corner i of reference r against t's edge j; exactly zero for a
    // corner that both triangles share.
    std::array<std::array<std::array<double, 3>, 3>, 3> distance;
    for (std::size_t j = 0; j < 3; ++j) {
        const clip::HalfPlane &edge = t.Planes[j];
        for (std::size_t r = 0; r < 3; ++r) {
            for (std::size_t i = 0; i < 3; ++i)
                distance[r][j][i] =
                    edge.Distance({references.X[r * 3 + i], references.Y[r * 3 + i]});
        }
    }
    for (std::size_t r = 0; r < 3; ++r) {
        const PreparedTriangle &reference = references.Triangles[r];
        const std::array<std::array<double, 3>, 3> &d = distance[r];
        const double outside0 = AreaOutside(reference.Area, d[0][0], d[0][1], d[0][2]);
        const double outside1 = AreaOutside(reference.Area, d[1][0], d[1][1], d[1][2]);
        const double outside2 = AreaOutside(reference.Area, d[2][0], d[2][1], d[2][2]);
        // A part is cut off exactly where a corner lies outside.
        const bool cut0 = d[0][0] < 0.0 || d[0][1] < 0.0 || d[0][2] < 0.0;
        const bool cut1 = d[1][0] < 0.0 || d[1][1] < 0.0 || d[1][2] < 0.0;
        const bool cut2 = d[2][0] < 0.0 || d[2][1] < 0.0 || d[2][2] < 0.0;
        const bool overlapping = (cut0 && cut1 && OutsideBoth(d[0], d[1])) ||
                                 (cut1 && cut2 && OutsideBoth(d[1], d[2])) ||
                                 (cut2 && cut0 && OutsideBoth(d[2], d[0]));
        double common;
        if (overlapping)
            common = std::fabs(clip::SignedAreaInside(t.Points, reference.Planes));
        else
            common = reference.Area - ((outside0 + outside1) + outside2);
        common = std::clamp(common, 0.0, std::min(t.Area, reference.Area));
        coverage[r] = {common / reference.Area, t.Area / reference.Area};
    }
}

} // namespace pelmora::reference
