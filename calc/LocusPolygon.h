#pragma once

#include "calc/Gamut.h"
#include "calc/LocusPockets.h"
#include "calc/SpectralTables.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

namespace clip {
struct HalfPlane;
}

// A closed polygon prepared for the area of its intersection with triangles whose corners are
// its own vertices, in a time that hardly grows with the number of vertices.
//
// The corners split the boundary into three chains; each chain and the triangle edge that
// joins its ends close a cap, and winding numbers add: w(polygon) = w(triangle) + the caps'.
// Over the triangle a cap counts only where its chain dips to the inner side of that edge,
// which on a nearly convex locus is rare and happens close to the corners. So the
// intersection is the triangle's signed area plus the dips, each clipped to the triangle.
// Computed once: which chords between two vertices have no dip at all, and bounds of vertex
// runs that find the dips of the others without visiting every vertex.
//
// Runs that go out and come back along the same points (the locus's long-wave end, where
// every row holds one of three points) add nothing to any winding number, so they are taken
// out first; a corner on such a run is put back as a spike out of the vertex it hangs from.
class LocusPolygon
{
public:
    explicit LocusPolygon(std::vector<ChromaticityXY> vertices);

    std::span<const ChromaticityXY> Vertices() const { return m_Vertices; }
    double Area() const { return m_Area; }

    // The area of the polygon's part inside the triangle of the vertices with these indices,
    // in any order: the same as clipping the whole polygon, up to rounding. (Three points in
    // a line up to rounding may leave a sliver of that size.)
    double IntersectionArea(const std::array<std::size_t, 3> &corners) const;

private:
    struct Fan
    {
        // Positions of the two points whose directions from the apex bound the others';
        // kEmptyFan when every point is the apex, kWideFan when they span half a turn or more.
        std::int32_t Low = 0;
        std::int32_t High = 0;
    };
    struct Box
    {
        // A parallelogram around a run of points: corners in order.
        std::array<ChromaticityXY, 4> Corners;
    };
    struct Chain;
    class DipSum;

    void Reduce();
    void BuildBounds();
    void FindCleanChords();
    bool Clean(std::int32_t from, std::int32_t to) const;
    std::size_t NodeAt(int level, std::int32_t position) const;
    bool FanClean(const Chain &chain, const Fan &fan, int level, std::int32_t start) const;
    bool BoxClean(const Chain &chain, int level, std::int32_t start) const;
    void Visit(const Chain &chain, std::int32_t first, std::int32_t count, bool fromStart,
               bool toEnd, DipSum &dips) const;

    std::vector<ChromaticityXY> m_Vertices;
    double m_Area = 0.0;
    double m_Orientation = 0.0; // sign of the signed area
    // The vertices without their out-and-back runs, twice over, so that a chain that passes
    // the last vertex goes on at index + size.
    std::vector<ChromaticityXY> m_Reduced;
    std::int32_t m_Size = 0;
    // For each vertex: 2 * where it hangs in m_Reduced, + 1 if it is that point itself.
    std::vector<std::int32_t> m_Anchors;
    // Bounds of the run of 2^level points from (fans: after) each position, level-major.
    int m_Levels = 0;
    std::vector<Fan> m_StartFans; // directions from the point before the run
    std::vector<Fan> m_EndFans;   // directions from the point after the run
    std::vector<Box> m_Boxes;
    // Bit from * size + to: no vertex strictly between the two (going forward) lies on the
    // side of the chord from -> to where the polygon's inside is.
    std::vector<std::uint64_t> m_CleanChords;
};

// The locus of a set of tables in xy and u'v' as LocusPolygons, for the locus shares of
// triangles whose corners are table rows (GamutCalculator::CoverageOfWavelengths), and as
// LocusPockets, for those of other triangles inside its hull (GamutCalculator::Coverage). Building
// it costs about as much as 130 plain clips of the locus, so only what asks for many
// triangles builds one, once, and shares it read-only between its threads.
class LocusAccelerator
{
public:
    explicit LocusAccelerator(const SpectralTableSet &tables);

    const LocusPolygon &XY() const { return m_XY; }
    const LocusPolygon &UV() const { return m_UV; }
    // The locus as its hull less its pockets, for triangles whose corners are not table rows.
    const LocusPockets &PocketsXY() const { return m_PocketsXY; }
    const LocusPockets &PocketsUV() const { return m_PocketsUV; }

    // The areas of the locus inside the triangle of these table rows in xy and in u'v',
    // zero in a diagram where the triangle has no inside (properXY, properUV false).
    std::array<double, 2> IntersectionAreas(const std::array<std::size_t, 3> &rows, bool properXY,
                                            bool properUV) const;

private:
    explicit LocusAccelerator(const GamutCalculator &plain);

    LocusPolygon m_XY;
    LocusPolygon m_UV;
    LocusPockets m_PocketsXY;
    LocusPockets m_PocketsUV;
    // For each row the first row of the same chromaticity, which stands for all of them.
    std::vector<std::size_t> m_FirstRow;
};

} // namespace pelmora
