#include "calc/Gamut.h"

#include "calc/FloatErrors.h"
#include "calc/HalfPlaneClip.h"
#include "calc/LocusPolygon.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace pelmora {
namespace {

// A triangle turned counter-clockwise, with its edges as planes facing inside; without
// inside (Proper false) its area is zero.
struct PreparedTriangle
{
    Triangle Points;
    std::array<clip::HalfPlane, 3> Planes;
    bool Proper = false;
    double Area = 0.0;
};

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

// The three references of one diagram, their corners side by side for the distance loop.
struct ReferenceSet
{
    std::array<PreparedTriangle, 3> Triangles;
    std::array<double, 9> X{};
    std::array<double, 9> Y{};
};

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

Triangle TriangleToUV(const Triangle &t)
{
    return {ToUV(t[0]), ToUV(t[1]), ToUV(t[2])};
}

constexpr int kIndexSlotBits = 11;

std::size_t SlotOf(ChromaticityXY p)
{
    const auto x = std::bit_cast<std::uint64_t>(p.X);
    const auto y = std::bit_cast<std::uint64_t>(p.Y);
    const std::uint64_t mixed = (x ^ (y * 0x9E3779B97F4A7C15u)) * 0xBF58476D1CE4E5B9u;
    return static_cast<std::size_t>(mixed >> (64 - kIndexSlotBits));
}

} // namespace

ChromaticityXY ToUV(ChromaticityXY xy)
{
    const double d = (12.0 * xy.Y - 2.0 * xy.X) + 3.0;
    return {4.0 * xy.X / d, 9.0 * xy.Y / d};
}

double PolygonArea(std::span<const ChromaticityXY> polygon)
{
    if (polygon.size() < 3)
        return 0.0;
    clip::AreaSum sum;
    for (const ChromaticityXY &p : polygon)
        sum.Push(p);
    return std::fabs(sum.Signed());
}

double IntersectionArea(std::span<const ChromaticityXY> polygon, const Triangle &convex)
{
    const auto planes = clip::InwardPlanes(convex);
    if (!planes || polygon.size() < 3)
        return 0.0;
    return std::fabs(clip::SignedAreaInside(polygon, *planes));
}

struct GamutCalculator::Prepared
{
    LocusPolygon LocusXY;
    LocusPolygon LocusUV;
    ReferenceSet ReferencesXY;
    ReferenceSet ReferencesUV;
    std::vector<std::int32_t> IndexSlots; // open addressing, -1 where empty
};

GamutCalculator::GamutCalculator(const SpectralTableSet &tables) : m_Tables(tables)
{
    std::vector<ChromaticityXY> xy;
    std::vector<ChromaticityXY> uv;
    for (std::int32_t wavelength = kFirstWavelength; wavelength <= kLastWavelength; ++wavelength) {
        xy.push_back({tables.X(wavelength), tables.Y(wavelength)});
        uv.push_back(ToUV(xy.back()));
    }
    std::vector<std::int32_t> slots(std::size_t{1} << kIndexSlotBits, -1);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < xy.size(); ++i) {
        std::size_t slot = SlotOf(xy[i]);
        bool known = false;
        for (; slots[slot] != -1; slot = (slot + 1) & mask) {
            const ChromaticityXY other = xy[static_cast<std::size_t>(slots[slot])];
            known = known || (other.X == xy[i].X && other.Y == xy[i].Y);
        }
        if (!known)
            slots[slot] = static_cast<std::int32_t>(i);
    }
    m_Prepared = std::make_unique<const Prepared>(
        Prepared{LocusPolygon(std::move(xy)), LocusPolygon(std::move(uv)),
                 PrepareReferences({ReferenceGamuts[0].Primaries, ReferenceGamuts[1].Primaries,
                                    ReferenceGamuts[2].Primaries}),
                 PrepareReferences({TriangleToUV(ReferenceGamuts[0].Primaries),
                                    TriangleToUV(ReferenceGamuts[1].Primaries),
                                    TriangleToUV(ReferenceGamuts[2].Primaries)}),
                 std::move(slots)});
}

GamutCalculator::~GamutCalculator() = default;
GamutCalculator::GamutCalculator(GamutCalculator &&) noexcept = default;
GamutCalculator &GamutCalculator::operator=(GamutCalculator &&) noexcept = default;

Triangle GamutCalculator::PrimariesOf(std::int32_t red, std::int32_t green, std::int32_t blue) const
{
    return {ChromaticityXY{m_Tables.X(red), m_Tables.Y(red)},
            ChromaticityXY{m_Tables.X(green), m_Tables.Y(green)},
            ChromaticityXY{m_Tables.X(blue), m_Tables.Y(blue)}};
}

std::int32_t GamutCalculator::LocusIndexOf(ChromaticityXY p) const
{
    const std::vector<std::int32_t> &slots = m_Prepared->IndexSlots;
    const std::span<const ChromaticityXY> locus = m_Prepared->LocusXY.Vertices();
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = SlotOf(p); slots[slot] != -1; slot = (slot + 1) & mask) {
        const ChromaticityXY q = locus[static_cast<std::size_t>(slots[slot])];
        if (q.X == p.X && q.Y == p.Y)
            return slots[slot];
    }
    return -1;
}

GamutCoverage GamutCalculator::Coverage(const Triangle &primariesXY) const
{
    const Prepared &prepared = *m_Prepared;
    const PreparedTriangle xy = Prepare(primariesXY);
    const PreparedTriangle uv = Prepare(TriangleToUV(primariesXY));
    GamutCoverage coverage;
    coverage.AreaXY = xy.Area;
    coverage.AreaUV = uv.Area;
    CoverReferences(xy, prepared.ReferencesXY, coverage.ReferenceXY);
    CoverReferences(uv, prepared.ReferencesUV, coverage.ReferenceUV);

    const std::array<std::int32_t, 3> corners = {
        LocusIndexOf(primariesXY[0]), LocusIndexOf(primariesXY[1]), LocusIndexOf(primariesXY[2])};
    double commonXY = 0.0;
    double commonUV = 0.0;
    if (corners[0] >= 0 && corners[1] >= 0 && corners[2] >= 0) {
        const std::array<std::size_t, 3> indices = {static_cast<std::size_t>(corners[0]),
                                                    static_cast<std::size_t>(corners[1]),
                                                    static_cast<std::size_t>(corners[2])};
        if (xy.Proper)
            commonXY = prepared.LocusXY.IntersectionArea(indices);
        if (uv.Proper)
            commonUV = prepared.LocusUV.IntersectionArea(indices);
    } else {
        commonXY = IntersectionArea(prepared.LocusXY.Vertices(), xy.Points);
        commonUV = IntersectionArea(prepared.LocusUV.Vertices(), uv.Points);
    }
    if (prepared.LocusXY.Area() > 0.0)
        coverage.LocusShareXY = commonXY / prepared.LocusXY.Area();
    if (prepared.LocusUV.Area() > 0.0)
        coverage.LocusShareUV = commonUV / prepared.LocusUV.Area();
    return coverage;
}

std::span<const ChromaticityXY> GamutCalculator::LocusXY() const
{
    return m_Prepared->LocusXY.Vertices();
}

std::span<const ChromaticityXY> GamutCalculator::LocusUV() const
{
    return m_Prepared->LocusUV.Vertices();
}

double GamutCalculator::LocusAreaXY() const
{
    return m_Prepared->LocusXY.Area();
}

double GamutCalculator::LocusAreaUV() const
{
    return m_Prepared->LocusUV.Area();
}

std::array<double, 3> OpticalPowers(double lumens, const PowerRatios &ratios,
                                    const std::array<double, 3> &luminousEfficiency)
{
    double weighted = 0.0;
    for (std::size_t i = 0; i < 3; ++i)
        weighted = checked::Add(weighted, checked::Mul(ratios[i], luminousEfficiency[i]));
    const double lumensPerWatt = checked::Mul(kLuminousEfficacy, weighted);
    std::array<double, 3> powers{};
    for (std::size_t i = 0; i < 3; ++i)
        powers[i] = checked::Div(checked::Mul(lumens, ratios[i]), lumensPerWatt);
    return powers;
}

} // namespace pelmora
