/*
 * Measures how much of the spectral locus and of three reference gamuts a primaries' triangle
 * covers, in CIE 1931 x, y and in the u′, v′ diagram given by ToUV. Construction traces the locus
 * from the tables one vertex per whole wavelength, measures its areas, and prepares the references
 * in both diagrams. It also checks that any shared locus accelerator was built from the same
 * vertices. Each coverage call fills areas and reference coverage, then takes the locus share as
 * intersection area over locus area, by accelerator pockets, precomputed rows or a plain clip.
 * Free functions turn power ratios into watts and lumens with checked arithmetic.
 */
#include "calc/Gamut.h"

#include "calc/FloatErrors.h"
#include "calc/HalfPlaneClip.h"
#include "calc/LocusPolygon.h"
#include "calc/Observers.h"
#include "calc/ReferenceCoverage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace pelmora {
namespace {

using reference::PreparedTriangle;

Triangle TriangleToUV(const Triangle &t)
{
    return {ToUV(t[0]), ToUV(t[1]), ToUV(t[2])};
}

// The triangle's areas and its coverage of the references in both diagrams; the locus
// shares are left to the caller.
GamutCoverage CoverageBesideLocus(const PreparedTriangle &xy, const PreparedTriangle &uv,
                                  const reference::ReferenceSet &referencesXY,
                                  const reference::ReferenceSet &referencesUV)
{
    GamutCoverage coverage;
    coverage.AreaXY = xy.Area;
    coverage.AreaUV = uv.Area;
    reference::CoverReferences(xy, referencesXY, coverage.ReferenceXY);
    reference::CoverReferences(uv, referencesUV, coverage.ReferenceUV);
    return coverage;
}

// A whole of zero or negative area gives a share of 0 rather than a division.
double ShareOf(double common, double whole)
{
    return whole > 0.0 ? common / whole : 0.0;
}

} // namespace

ChromaticityXY ToUV(ChromaticityXY xy)
{
    // The CIE 1976 u′, v′ transform: (0.3127, 0.3290) gives d = 6.3226, u′ = 0.1978, v′ = 0.4683.
    const double d = (12.0 * xy.Y - 2.0 * xy.X) + 3.0;
    return {4.0 * xy.X / d, 9.0 * xy.Y / d};
}

double PolygonArea(std::span<const ChromaticityXY> polygon)
{
    // Fewer than three vertices enclose nothing.
    if (polygon.size() < 3)
        return 0.0;
    clip::AreaSum sum;
    for (const ChromaticityXY &p : polygon)
        sum.Push(p);
    // The absolute value makes the area independent of whether the vertices run clockwise or
    // anticlockwise.
    return std::fabs(sum.Signed());
}

bool PolygonContains(std::span<const ChromaticityXY> polygon, ChromaticityXY point)
{
    // The winding number: edges crossing the horizontal line through the point upwards
    // with the point on their left, less those crossing downwards with it on their right.
    int winding = 0;
    // The modulo closes the polygon from its last vertex back to the first; an empty polygon skips
    // the loop and is outside.
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ChromaticityXY a = polygon[i];
        const ChromaticityXY b = polygon[(i + 1) % polygon.size()];
        // Cross product of edge a→b with a→point: positive when the point lies left of the edge,
        // zero when it lies on the edge's line, which counts no crossing.
        const double side = (b.X - a.X) * (point.Y - a.Y) - (point.X - a.X) * (b.Y - a.Y);
        if (a.Y <= point.Y) {
            if (b.Y > point.Y && side > 0.0)
                ++winding;
        } else if (b.Y <= point.Y && side < 0.0) {
            --winding;
        }
    }
    // Non-zero rule; an anticlockwise triangle around the point gives winding 1, a clockwise one
    // -1, both inside.
    return winding != 0;
}

double IntersectionArea(std::span<const ChromaticityXY> polygon, const Triangle &convex)
{
    const auto planes = clip::InwardPlanes(convex);
    // No planes come back for a triangle that clip::InwardPlanes rejects, and the area is then 0.
    if (!planes || polygon.size() < 3)
        return 0.0;
    return std::fabs(clip::SignedAreaInside(polygon, *planes));
}

// Everything derived from the tables once per calculator, held behind a pointer.
struct GamutCalculator::Prepared
{
    std::vector<ChromaticityXY> LocusXY;
    std::vector<ChromaticityXY> LocusUV;
    double LocusAreaXY = 0.0;
    double LocusAreaUV = 0.0;
    reference::ReferenceSet ReferencesXY;
    reference::ReferenceSet ReferencesUV;
};

GamutCalculator::GamutCalculator(const SpectralTableSet &tables,
                                 std::shared_ptr<const LocusAccelerator> accelerator)
    : m_Tables(tables), m_Accelerator(std::move(accelerator))
{
    auto prepared = std::make_unique<Prepared>();
    // Vertices run in wavelength order, each u′, v′ vertex converted from its x, y twin so the two
    // loci stay index-aligned.
    for (std::int32_t wavelength = kFirstWavelength; wavelength <= kLastWavelength; ++wavelength) {
        prepared->LocusXY.push_back({tables.X(wavelength), tables.Y(wavelength)});
        prepared->LocusUV.push_back(ToUV(prepared->LocusXY.back()));
    }
    prepared->LocusAreaXY = PolygonArea(prepared->LocusXY);
    prepared->LocusAreaUV = PolygonArea(prepared->LocusUV);
    prepared->ReferencesXY = reference::PrepareReferences(
        {ReferenceGamuts[0].Primaries, ReferenceGamuts[1].Primaries, ReferenceGamuts[2].Primaries});
    prepared->ReferencesUV = reference::PrepareReferences(
        {TriangleToUV(ReferenceGamuts[0].Primaries), TriangleToUV(ReferenceGamuts[1].Primaries),
         TriangleToUV(ReferenceGamuts[2].Primaries)});
    // An accelerator built for other tables would give wrong shares, so its vertices must equal
    // these exactly, in order.
    if (m_Accelerator) {
        const auto same = [](ChromaticityXY a, ChromaticityXY b) {
            return a.X == b.X && a.Y == b.Y;
        };
        if (!std::ranges::equal(m_Accelerator->XY().Vertices(), prepared->LocusXY, same) ||
            !std::ranges::equal(m_Accelerator->UV().Vertices(), prepared->LocusUV, same))
            throw std::invalid_argument("GamutCalculator: the locus accelerator belongs to "
                                        "other tables");
    }
    // Stored only after the check, so a mismatch throws before any calculator exists.
    m_Prepared = std::move(prepared);
}

// Defined here, where Prepared is a complete type, as its destruction requires.
GamutCalculator::~GamutCalculator() = default;
GamutCalculator::GamutCalculator(GamutCalculator &&) noexcept = default;
GamutCalculator &GamutCalculator::operator=(GamutCalculator &&) noexcept = default;

Triangle GamutCalculator::PrimariesOf(std::int32_t red, std::int32_t green, std::int32_t blue) const
{
    return {ChromaticityXY{m_Tables.X(red), m_Tables.Y(red)},
            ChromaticityXY{m_Tables.X(green), m_Tables.Y(green)},
            ChromaticityXY{m_Tables.X(blue), m_Tables.Y(blue)}};
}

// The u′, v′ triangle is converted from the x, y corners, so both diagrams judge the same
// primaries.
GamutCoverage GamutCalculator::Coverage(const Triangle &primariesXY) const
{
    const Prepared &prepared = *m_Prepared;
    const PreparedTriangle xy = reference::Prepare(primariesXY);
    const PreparedTriangle uv = reference::Prepare(TriangleToUV(primariesXY));
    GamutCoverage coverage =
        CoverageBesideLocus(xy, uv, prepared.ReferencesXY, prepared.ReferencesUV);
    // The pockets of the locus's hull where the accelerator has them and the triangle lies
    // in the hull; the whole locus clipped otherwise.
    coverage.LocusShareXY = ShareOf(
        AreaInside(m_Accelerator ? &m_Accelerator->PocketsXY() : nullptr, prepared.LocusXY, xy),
        prepared.LocusAreaXY);
    coverage.LocusShareUV = ShareOf(
        AreaInside(m_Accelerator ? &m_Accelerator->PocketsUV() : nullptr, prepared.LocusUV, uv),
        prepared.LocusAreaUV);
    return coverage;
}

GamutCoverage GamutCalculator::Coverage(const Triangle &cie1931XY, const Triangle &ownXY,
                                        ObserverId observer) const
{
    // Under the CIE 1931 2° observer the observer's own triangle already is the CIE 1931 one.
    if (observer == ObserverId::Cie1931TwoDegree)
        return Coverage(ownXY);
    const Prepared &prepared = *m_Prepared;
    // References are judged against the CIE 1931 corners, while the locus share uses the
    // observer's own locus and triangle.
    GamutCoverage coverage = CoverageBesideLocus(reference::Prepare(cie1931XY),
                                                 reference::Prepare(TriangleToUV(cie1931XY)),
                                                 prepared.ReferencesXY, prepared.ReferencesUV);
    // The pockets where a sweep has asked for speed by its accelerator.
    const std::array<double, 2> shares = OwnLocusOf(observer).Shares(ownXY, Accelerated());
    coverage.LocusShareXY = shares[0];
    coverage.LocusShareUV = shares[1];
    return coverage;
}

GamutCoverage GamutCalculator::CoverageOfWavelengths(std::int32_t red, std::int32_t green,
                                                     std::int32_t blue) const
{
    const Triangle primariesXY = PrimariesOf(red, green, blue);
    // Without an accelerator, a triangle from wavelengths is measured like any other.
    if (!m_Accelerator)
        return Coverage(primariesXY);
    const Prepared &prepared = *m_Prepared;
    const PreparedTriangle xy = reference::Prepare(primariesXY);
    const PreparedTriangle uv = reference::Prepare(TriangleToUV(primariesXY));
    GamutCoverage coverage =
        CoverageBesideLocus(xy, uv, prepared.ReferencesXY, prepared.ReferencesUV);
    // Table row indices let the accelerator use its intersection areas precomputed per wavelength.
    const std::array<std::size_t, 3> rows = {SpectralTableSet::Index(red),
                                             SpectralTableSet::Index(green),
                                             SpectralTableSet::Index(blue)};
    const std::array<double, 2> common =
        m_Accelerator->IntersectionAreas(rows, xy.Proper, uv.Proper);
    coverage.LocusShareXY = ShareOf(common[0], prepared.LocusAreaXY);
    coverage.LocusShareUV = ShareOf(common[1], prepared.LocusAreaUV);
    return coverage;
}

std::span<const ChromaticityXY> GamutCalculator::LocusXY() const
{
    return m_Prepared->LocusXY;
}

std::span<const ChromaticityXY> GamutCalculator::LocusUV() const
{
    return m_Prepared->LocusUV;
}

double GamutCalculator::LocusAreaXY() const
{
    return m_Prepared->LocusAreaXY;
}

double GamutCalculator::LocusAreaUV() const
{
    return m_Prepared->LocusAreaUV;
}

bool GamutCalculator::InsideLocus(ChromaticityXY xy) const
{
    // Membership is tested in x, y only, by the winding rule.
    return PolygonContains(m_Prepared->LocusXY, xy);
}

std::array<double, 3> OpticalPowers(double lumens, const PowerRatios &ratios,
                                    const std::array<double, 3> &luminousEfficiency)
{
    // weighted is the ratios' luminance-weighted sum; e.g. ratios (2, 1, 1) with efficiencies
    // (0.25, 0.5, 0.5) give 1.5.
    double weighted = 0.0;
    for (std::size_t i = 0; i < 3; ++i)
        weighted = checked::Add(weighted, checked::Mul(ratios[i], luminousEfficiency[i]));
    const double lumensPerWatt = checked::Mul(kLuminousEfficacy, weighted);
    std::array<double, 3> powers{};
    for (std::size_t i = 0; i < 3; ++i)
        powers[i] = checked::Div(checked::Mul(lumens, ratios[i]), lumensPerWatt);
    return powers;
}

OpticalBudget OpticalPowerBudget(double lumens, const PowerRatios &ratios,
                                 const std::array<double, 3> &luminousEfficiency)
{
    OpticalBudget budget;
    budget.Watts = OpticalPowers(lumens, ratios, luminousEfficiency);
    // Recomputed with the same steps as in OpticalPowers.
    double weighted = 0.0;
    for (std::size_t i = 0; i < 3; ++i)
        weighted = checked::Add(weighted, checked::Mul(ratios[i], luminousEfficiency[i]));
    for (std::size_t i = 0; i < 3; ++i) {
        // Each primary's lumens are its luminance share of the flux, so they sum to lumens: the
        // example ratios give products 0.5 each and 900 lm splits into 300 lm apiece.
        budget.Lumens[i] = checked::Div(
            checked::Mul(lumens, checked::Mul(ratios[i], luminousEfficiency[i])), weighted);
    }
    return budget;
}

} // namespace pelmora
