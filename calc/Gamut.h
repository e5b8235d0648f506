#pragma once

#include "calc/CalculatorState.h"
#include "calc/SpectralTables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace pelmora {

// A point of a chromaticity diagram: CIE 1931 x, y, or CIE 1976 u', v' in the same fields.
struct ChromaticityXY
{
    double X = 0.0;
    double Y = 0.0;

    friend bool operator==(const ChromaticityXY &, const ChromaticityXY &) = default;
};

// Red, green, blue corners.
using Triangle = std::array<ChromaticityXY, 3>;

struct ReferenceGamut
{
    const char *Name;
    Triangle Primaries;
};

inline constexpr std::array<ReferenceGamut, 3> ReferenceGamuts = {{
    {"BT.709", {{{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}}}},
    {"DCI-P3", {{{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}}}},
    {"BT.2020", {{{0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}}}},
}};

// CIE 1976 u' = 4x / (12y - 2x + 3), v' = 9y / (12y - 2x + 3).
ChromaticityXY ToUV(ChromaticityXY xy);

// The area enclosed by a closed polygon, either orientation; the last vertex joins the first.
double PolygonArea(std::span<const ChromaticityXY> polygon);

// Whether the point lies inside the closed polygon (the last vertex joins the first): its
// winding number is not zero. A point on an edge may count either way.
bool PolygonContains(std::span<const ChromaticityXY> polygon, ChromaticityXY point);

// The area of a simple polygon's part inside a triangle (either orientation; none for a
// degenerate one), by clipping the polygon against the triangle's three edges.
double IntersectionArea(std::span<const ChromaticityXY> polygon, const Triangle &convex);

// Fractions: 1 is 100 %.
struct CoverageOf
{
    double Share = 0.0;     // triangle ∩ reference over the reference's area
    double AreaRatio = 0.0; // triangle's area over the reference's area
};

struct GamutCoverage
{
    double AreaXY = 0.0, AreaUV = 0.0;                      // the primaries' triangle
    std::array<CoverageOf, 3> ReferenceXY{}, ReferenceUV{}; // in ReferenceGamuts order
    double LocusShareXY = 0.0, LocusShareUV = 0.0;          // triangle ∩ locus over locus area
};

class LocusAccelerator;
enum class ObserverId;

// Built once from the tables: the spectral locus 360..830 nm, closed by the line of purples,
// in xy and u'v', and the reference triangles in both diagrams. Cheap to build; the locus
// shares of a triangle of table rows are fast only with a LocusAccelerator
// ("calc/LocusPolygon.h"), which costs about as much to build as 130 plain clips of the
// locus and so is made only by what asks for many triangles, such as a sweep.
class GamutCalculator
{
public:
    // accelerator: built from the same tables (std::invalid_argument otherwise), or none.
    explicit GamutCalculator(const SpectralTableSet &tables,
                             std::shared_ptr<const LocusAccelerator> accelerator = nullptr);
    ~GamutCalculator();
    GamutCalculator(GamutCalculator &&) noexcept;
    GamutCalculator &operator=(GamutCalculator &&) noexcept;

    // The xy of the three wavelengths, whole nanometres inside the tables.
    Triangle PrimariesOf(std::int32_t red, std::int32_t green, std::int32_t blue) const;

    // Any triangle in xy. The locus shares by clipping the whole locus against it; with an
    // accelerator, for a triangle inside the locus's hull, from the hull's pockets
    // (LocusPockets), which give the same up to rounding.
    GamutCoverage Coverage(const Triangle &primariesXY) const;

    // The primaries seen by another observer than the tables': the references (defined in
    // CIE 1931 xy) against their CIE 1931 triangle, which gives the areas too, and the locus
    // shares of the observer's own locus (OwnLocusOf) against their triangle in its diagram,
    // through its pockets when there is an accelerator. Under the CIE 1931 2° observer the two
    // triangles are one, and this is Coverage(own).
    GamutCoverage Coverage(const Triangle &cie1931XY, const Triangle &ownXY,
                           ObserverId observer) const;

    // The triangle of three wavelengths, whole nanometres inside the tables. With an
    // accelerator its locus shares come from its corners' table rows; without, this is
    // Coverage(PrimariesOf(red, green, blue)).
    GamutCoverage CoverageOfWavelengths(std::int32_t red, std::int32_t green,
                                        std::int32_t blue) const;

    bool Accelerated() const { return m_Accelerator != nullptr; }

    // One vertex per table row, 360 nm first.
    std::span<const ChromaticityXY> LocusXY() const;
    std::span<const ChromaticityXY> LocusUV() const;
    double LocusAreaXY() const;
    double LocusAreaUV() const;
    // Whether an xy chromaticity is a real colour: inside the locus polygon of LocusXY().
    bool InsideLocus(ChromaticityXY xy) const;

private:
    struct Prepared;
    SpectralTableSet m_Tables;
    std::unique_ptr<const Prepared> m_Prepared;
    std::shared_ptr<const LocusAccelerator> m_Accelerator;
};

inline constexpr double kLuminousEfficacy = 683.0; // lm/W

// The optical power in watts of each primary for `lumens` of the white that the ratios mix:
// P_i = lumens * r_i / (683 * sum_j r_j * ybar_j). Raises like the solver: EZeroDivide when
// the sum is zero (EInvalidOp if lumens is zero too), EOverflow or EInvalidOp for a result
// that is not finite.
std::array<double, 3> OpticalPowers(double lumens, const PowerRatios &ratios,
                                    const std::array<double, 3> &luminousEfficiency);

// The optical power of each primary and its part of the luminous flux.
struct OpticalBudget
{
    std::array<double, 3> Watts{};
    // lumens * r_i ybar_i / sum_j r_j ybar_j, which add up to the flux asked for.
    std::array<double, 3> Lumens{};
};

// OpticalPowers and each primary's lumens; raises as OpticalPowers does.
OpticalBudget OpticalPowerBudget(double lumens, const PowerRatios &ratios,
                                 const std::array<double, 3> &luminousEfficiency);

} // namespace pelmora
