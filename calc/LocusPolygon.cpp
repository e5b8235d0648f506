#include "calc/LocusPolygon.h"

#include "calc/HalfPlaneClip.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace pelmora {
namespace {

constexpr std::int32_t kEmptyFan = -1;
constexpr std::int32_t kWideFan = -2;
// Runs this short are tested point by point.
constexpr std::int32_t kDirectRun = 16;
// Where a chain dips near a corner, this many points next to it are tested one by one.
constexpr std::int32_t kCornerRun = 16;
// Bounds for runs of up to 2^(kLevels - 1) points; longer ones are halved first.
constexpr int kLevels = 7;
// Boxes are widened by this much (in the diagram's units), far above the rounding of their
// corners, so that a point on the inner side of a line always leaves a corner there too.
constexpr double kBoxMargin = 1e-12;

bool Same(ChromaticityXY a, ChromaticityXY b)
{
    return a.X == b.X && a.Y == b.Y;
}

double CrossOf(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// Two directions of a fan more than about 170 degrees apart: close to half a turn its two
// bounds no longer hold the directions between them safely.
bool NearlyHalfTurn(double lowX, double lowY, double highX, double highY)
{
    const double along = lowX * highX + lowY * highY;
    const double across = CrossOf(lowX, lowY, highX, highY);
    return along < 0.0 &&
           across * across < 0.03 * (lowX * lowX + lowY * lowY) * (highX * highX + highY * highY);
}

} // namespace

// A chain of the boundary from corner A to corner B: A, the reduced vertices First..Last
// (twice-over positions), B.
struct LocusPolygon::Chain
{
    ChromaticityXY A;
    ChromaticityXY B;
    std::int32_t First = 0;
    std::int32_t Last = -1;
    // The triangle's edges as planes facing its inside: A -> B, the one after, the one before.
    const clip::HalfPlane *Edge = nullptr;
    const clip::HalfPlane *NextEdge = nullptr;
    const clip::HalfPlane *PreviousEdge = nullptr;
};

// Collects the chain's points on the inner side of its edge, in order, and adds up the
// signed area of each run of them, closed where it crosses the edge, inside the other two
// edges.
class LocusPolygon::DipSum
{
public:
    DipSum(const LocusPolygon &polygon, const Chain &chain) : m_Polygon(polygon), m_Chain(chain) {}

    void Add(std::int32_t position)
    {
        if (m_RunLength > 0 && position == m_RunFirst + m_RunLength) {
            ++m_RunLength;
            return;
        }
        Flush();
        m_RunFirst = position;
        m_RunLength = 1;
    }

    double Total()
    {
        if (m_RunLength > 0)
            Flush();
        return m_Total;
    }

private:
    ChromaticityXY At(std::int32_t position) const
    {
        if (position < m_Chain.First)
            return m_Chain.A;
        if (position > m_Chain.Last)
            return m_Chain.B;
        return m_Polygon.m_Reduced[static_cast<std::size_t>(position)];
    }

    void Flush()
    {
        if (m_RunLength == 0)
            return;
        const clip::HalfPlane &edge = *m_Chain.Edge;
        const std::int32_t last = m_RunFirst + m_RunLength - 1;
        // The neighbours are on the edge or outside it; a rounding-sized step inside counts as on.
        const ChromaticityXY before = At(m_RunFirst - 1);
        const ChromaticityXY first = At(m_RunFirst);
        const ChromaticityXY end = At(last);
        const ChromaticityXY after = At(last + 1);
        const double dBefore = std::min(edge.Distance(before), 0.0);
        const double dAfter = std::min(edge.Distance(after), 0.0);

        const ChromaticityXY entry = clip::Crossing(before, dBefore, first, edge.Distance(first));
        const ChromaticityXY exit = clip::Crossing(end, edge.Distance(end), after, dAfter);
        const ChromaticityXY *run = &m_Polygon.m_Reduced[static_cast<std::size_t>(m_RunFirst)];
        const std::size_t length = static_cast<std::size_t>(m_RunLength);
        // Mostly the dip lies inside the other two edges and needs no clipping.
        const clip::HalfPlane &next = *m_Chain.NextEdge;
        const clip::HalfPlane &previous = *m_Chain.PreviousEdge;
        auto inside = [&](ChromaticityXY p) {
            return next.Distance(p) >= 0.0 && previous.Distance(p) >= 0.0;
        };
        clip::AreaSum sum;
        bool clipped = !inside(entry) || !inside(exit);
        sum.Push(entry);
        for (std::size_t i = 0; i < length; ++i) {
            clipped = clipped || !inside(run[i]);
            sum.Push(run[i]);
        }
        sum.Push(exit);
        if (clipped) {
            sum = {};
            clip::ClipStage<clip::AreaSum> second(previous, sum);
            clip::ClipStage<clip::ClipStage<clip::AreaSum>> stage(next, second);
            stage.Push(entry);
            for (std::size_t i = 0; i < length; ++i)
                stage.Push(run[i]);
            stage.Push(exit);
            stage.Close();
        }
        m_Total += sum.Signed();
        m_RunLength = 0;
    }

    const LocusPolygon &m_Polygon;
    const Chain &m_Chain;
    std::int32_t m_RunFirst = 0;
    std::int32_t m_RunLength = 0;
    double m_Total = 0.0;
};

LocusPolygon::LocusPolygon(std::vector<ChromaticityXY> vertices) : m_Vertices(std::move(vertices))
{
    clip::AreaSum sum;
    for (const ChromaticityXY &p : m_Vertices)
        sum.Push(p);
    const double signedArea = m_Vertices.size() < 3 ? 0.0 : sum.Signed();
    m_Area = std::fabs(signedArea);
    m_Orientation = signedArea > 0.0 ? 1.0 : (signedArea < 0.0 ? -1.0 : 0.0);
    Reduce();
    BuildBounds();
    FindCleanChords();
}

// The boundary with every step that is retraced straight away (a point repeated, or a spike
// a -> b -> a) taken out until none is left, as a stack; every vertex hangs from the deepest
// stack entry that stays from its own time to the end.
void LocusPolygon::Reduce()
{
    const std::size_t n = m_Vertices.size();
    std::vector<ChromaticityXY> stack;
    std::vector<std::int32_t> depth(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ChromaticityXY p = m_Vertices[i];
        if (!stack.empty() && Same(stack.back(), p)) {
            // a repeated point
        } else if (stack.size() >= 2 && Same(stack[stack.size() - 2], p)) {
            stack.pop_back();
        } else {
            stack.push_back(p);
        }
        depth[i] = static_cast<std::int32_t>(stack.size());
    }
    m_Size = static_cast<std::int32_t>(stack.size());
    m_Reduced = stack;
    m_Reduced.insert(m_Reduced.end(), stack.begin(), stack.end());

    m_Anchors.assign(n, 0);
    std::int32_t lowest = m_Size;
    for (std::size_t i = n; i-- > 0;) {
        lowest = std::min(lowest, depth[i]);
        m_Anchors[i] = (lowest - 1) * 2 + (lowest == depth[i] ? 1 : 0);
    }
}

std::size_t LocusPolygon::NodeAt(int level, std::int32_t position) const
{
    const std::int32_t cyclic = position >= m_Size ? position - m_Size : position;
    return static_cast<std::size_t>(level) * static_cast<std::size_t>(m_Size) +
           static_cast<std::size_t>(cyclic);
}

void LocusPolygon::BuildBounds()
{
    if (m_Size < 3)
        return;
    const std::int32_t m = m_Size;
    m_Levels = std::min(static_cast<int>(std::bit_width(static_cast<unsigned>(m))), kLevels);
    const std::size_t nodes = static_cast<std::size_t>(m_Levels) * static_cast<std::size_t>(m);
    m_StartFans.resize(nodes);
    m_EndFans.resize(nodes);
    m_Boxes.resize(nodes);
    // Positions from -1 to 2m - 1, on the twice-over list.
    auto point = [this, m](std::int32_t position) {
        return m_Reduced[static_cast<std::size_t>(position < 0 ? position + m : position)];
    };

    // The two directions from apex that bound those to every point of the run, or wide.
    auto makeFan = [&](std::int32_t apexPosition, std::int32_t start, std::int32_t length) {
        const ChromaticityXY apex = point(apexPosition);
        Fan fan{kEmptyFan, kEmptyFan};
        double lowX = 0.0, lowY = 0.0, highX = 0.0, highY = 0.0;
        for (std::int32_t k = 0; k < length; ++k) {
            const ChromaticityXY p = point(start + k);
            const double dx = p.X - apex.X;
            const double dy = p.Y - apex.Y;
            const std::int32_t at = start + k < m ? start + k : start + k - m;
            if (dx == 0.0 && dy == 0.0)
                continue;
            if (fan.Low == kEmptyFan) {
                fan = {at, at};
                lowX = highX = dx;
                lowY = highY = dy;
                continue;
            }
            const double fromLow = CrossOf(lowX, lowY, dx, dy);
            const double toHigh = CrossOf(dx, dy, highX, highY);
            if (fromLow >= 0.0 && toHigh >= 0.0) {
                if (fromLow == 0.0 && toHigh == 0.0 && lowX * dx + lowY * dy <= 0.0)
                    return Fan{kWideFan, kWideFan};
            } else if (fromLow < 0.0) {
                if (!(toHigh > 0.0))
                    return Fan{kWideFan, kWideFan};
                fan.Low = at;
                lowX = dx;
                lowY = dy;
            } else {
                if (!(fromLow > 0.0))
                    return Fan{kWideFan, kWideFan};
                fan.High = at;
                highX = dx;
                highY = dy;
            }
        }
        if (fan.Low != kEmptyFan && NearlyHalfTurn(lowX, lowY, highX, highY))
            return Fan{kWideFan, kWideFan};
        return fan;
    };

    auto makeBox = [&](std::int32_t start, std::int32_t length) {
        const ChromaticityXY origin = point(start);
        const ChromaticityXY last = point(start + length - 1);
        double tx = last.X - origin.X;
        double ty = last.Y - origin.Y;
        if (tx == 0.0 && ty == 0.0)
            tx = 1.0;
        const double nx = -ty;
        const double ny = tx;
        double alongLow = 0.0, alongHigh = 0.0, acrossLow = 0.0, acrossHigh = 0.0;
        for (std::int32_t k = 1; k < length; ++k) {
            const ChromaticityXY p = point(start + k);
            const double dx = p.X - origin.X;
            const double dy = p.Y - origin.Y;
            const double along = tx * dx + ty * dy;
            const double across = nx * dx + ny * dy;
            alongLow = std::min(alongLow, along);
            alongHigh = std::max(alongHigh, along);
            acrossLow = std::min(acrossLow, across);
            acrossHigh = std::max(acrossHigh, across);
        }
        const double squared = tx * tx + ty * ty;
        const double margin = kBoxMargin * std::sqrt(squared);
        alongLow -= margin;
        alongHigh += margin;
        acrossLow -= margin;
        acrossHigh += margin;
        auto corner = [&](double along, double across) {
            return ChromaticityXY{origin.X + (along * tx + across * nx) / squared,
                                  origin.Y + (along * ty + across * ny) / squared};
        };
        return Box{{corner(alongLow, acrossLow), corner(alongHigh, acrossLow),
                    corner(alongHigh, acrossHigh), corner(alongLow, acrossHigh)}};
    };

    for (int level = 0; level < m_Levels; ++level) {
        const std::int32_t length = std::int32_t{1} << level;
        for (std::int32_t start = 0; start < m; ++start) {
            const std::size_t node = NodeAt(level, start);
            m_StartFans[node] = makeFan(start - 1, start, length);
            m_EndFans[node] = makeFan(start + length, start, length);
            m_Boxes[node] = makeBox(start, length);
        }
    }
}

// For each start, the directions to the vertices that follow, one after the other, as a fan
// (two bounding directions, less than half a turn apart): the chord to the next vertex is
// clean when both bounds lie on the outer side. Once the fan is half a turn wide, the rest
// of that start's chords are left to the search.
void LocusPolygon::FindCleanChords()
{
    const std::int32_t m = m_Size;
    if (m < 3 || m_Orientation == 0.0)
        return;
    m_CleanChords.assign((static_cast<std::size_t>(m) * static_cast<std::size_t>(m) + 63) / 64, 0);
    for (std::int32_t from = 0; from < m; ++from) {
        const ChromaticityXY apex = m_Reduced[static_cast<std::size_t>(from)];
        bool empty = true;
        double lowX = 0.0, lowY = 0.0, highX = 0.0, highY = 0.0;
        for (std::int32_t k = 1; k < m; ++k) {
            const ChromaticityXY p = m_Reduced[static_cast<std::size_t>(from + k)];
            const double dx = p.X - apex.X;
            const double dy = p.Y - apex.Y;
            // Inside lies to the left of a chord of a counter-clockwise polygon.
            const bool clean = empty || (m_Orientation * CrossOf(dx, dy, lowX, lowY) <= 0.0 &&
                                         m_Orientation * CrossOf(dx, dy, highX, highY) <= 0.0);
            if (clean) {
                const std::size_t bit =
                    static_cast<std::size_t>(from) * static_cast<std::size_t>(m) +
                    static_cast<std::size_t>((from + k) % m);
                m_CleanChords[bit / 64] |= std::uint64_t{1} << (bit % 64);
            }
            if (dx == 0.0 && dy == 0.0)
                continue;
            if (empty) {
                lowX = highX = dx;
                lowY = highY = dy;
                empty = false;
                continue;
            }
            const double fromLow = CrossOf(lowX, lowY, dx, dy);
            const double toHigh = CrossOf(dx, dy, highX, highY);
            bool wide = false;
            if (fromLow >= 0.0 && toHigh >= 0.0) {
                wide = fromLow == 0.0 && toHigh == 0.0 && lowX * dx + lowY * dy <= 0.0;
            } else if (fromLow < 0.0) {
                wide = !(toHigh > 0.0);
                lowX = dx;
                lowY = dy;
            } else {
                wide = !(fromLow > 0.0);
                highX = dx;
                highY = dy;
            }
            if (wide || NearlyHalfTurn(lowX, lowY, highX, highY))
                break;
        }
    }
}

bool LocusPolygon::Clean(std::int32_t from, std::int32_t to) const
{
    const std::size_t bit = static_cast<std::size_t>(from) * static_cast<std::size_t>(m_Size) +
                            static_cast<std::size_t>(to);
    return (m_CleanChords[bit / 64] >> (bit % 64) & 1) != 0;
}

// Whether no point of the run of 2^level from start lies on the inner side of the chain's
// edge; the fan's apex is an end of that edge.
bool LocusPolygon::FanClean(const Chain &chain, const Fan &fan, int level, std::int32_t start) const
{
    if (fan.Low == kEmptyFan)
        return true;
    if (fan.Low == kWideFan)
        return BoxClean(chain, level, start);
    return chain.Edge->Distance(m_Reduced[static_cast<std::size_t>(fan.Low)]) <= 0.0 &&
           chain.Edge->Distance(m_Reduced[static_cast<std::size_t>(fan.High)]) <= 0.0;
}

bool LocusPolygon::BoxClean(const Chain &chain, int level, std::int32_t start) const
{
    const Box &box = m_Boxes[NodeAt(level, start)];
    const clip::HalfPlane &edge = *chain.Edge;
    return edge.Distance(box.Corners[0]) <= 0.0 && edge.Distance(box.Corners[1]) <= 0.0 &&
           edge.Distance(box.Corners[2]) <= 0.0 && edge.Distance(box.Corners[3]) <= 0.0;
}

// Reports, in order, the positions first .. first + count - 1 on the inner side of the edge.
// fromStart: the point before them is the chain's corner A; toEnd: the point after is B.
void LocusPolygon::Visit(const Chain &chain, std::int32_t first, std::int32_t count, bool fromStart,
                         bool toEnd, DipSum &dips) const
{
    if (count <= kDirectRun) {
        for (std::int32_t position = first; position < first + count; ++position) {
            if (chain.Edge->Distance(m_Reduced[static_cast<std::size_t>(position)]) > 0.0)
                dips.Add(position);
        }
        return;
    }
    const int level = static_cast<int>(std::bit_width(static_cast<unsigned>(count))) - 1;
    const std::int32_t length = std::int32_t{1} << level;
    if (level < m_Levels) {
        const std::int32_t tail = first + count - length;
        const bool headClean =
            fromStart ? FanClean(chain, m_StartFans[NodeAt(level, first)], level, first)
                      : BoxClean(chain, level, first);
        const bool tailClean = count == length ? headClean
                               : toEnd
                                   ? FanClean(chain, m_EndFans[NodeAt(level, tail)], level, tail)
                                   : BoxClean(chain, level, tail);
        if (headClean && tailClean)
            return;
        // A dip next to a corner mostly lies within a few points of it: those are tested one
        // by one and the rest searched on.
        if (!headClean && fromStart && count > 2 * kCornerRun) {
            Visit(chain, first, kCornerRun, false, false, dips);
            Visit(chain, first + kCornerRun, count - kCornerRun, false, toEnd, dips);
            return;
        }
        if (!tailClean && toEnd && count > 2 * kCornerRun) {
            Visit(chain, first, count - kCornerRun, fromStart, false, dips);
            Visit(chain, first + count - kCornerRun, kCornerRun, false, false, dips);
            return;
        }
        if (headClean && count != length) {
            Visit(chain, first + length, count - length, false, toEnd, dips);
            return;
        }
        if (tailClean && count != length) {
            Visit(chain, first, count - length, fromStart, false, dips);
            return;
        }
    }
    const std::int32_t half = count / 2;
    Visit(chain, first, half, fromStart, false, dips);
    Visit(chain, first + half, count - half, false, toEnd, dips);
}

double LocusPolygon::IntersectionArea(const std::array<std::size_t, 3> &corners) const
{
    if (m_Size < 3)
        return 0.0;
    // The corners in the order they come along the boundary; corners hanging from the same
    // vertex may come in any order.
    std::array<std::int32_t, 3> order;
    for (std::size_t k = 0; k < 3; ++k)
        order[k] = (m_Anchors[corners[k]] & ~1) * 2 + static_cast<std::int32_t>(k);
    if (order[1] < order[0])
        std::swap(order[0], order[1]);
    if (order[2] < order[1])
        std::swap(order[1], order[2]);
    if (order[1] < order[0])
        std::swap(order[0], order[1]);
    std::array<std::size_t, 3> index;
    std::array<std::int32_t, 3> position;
    std::array<bool, 3> onVertex;
    Triangle t;
    for (std::size_t k = 0; k < 3; ++k) {
        index[k] = corners[static_cast<std::size_t>(order[k] & 3)];
        position[k] = m_Anchors[index[k]] >> 1;
        onVertex[k] = (m_Anchors[index[k]] & 1) != 0;
        t[k] = m_Vertices[index[k]];
    }
    const double twice = clip::Cross(t[0], t[1], t[2]);
    if (twice == 0.0)
        return 0.0;
    // Chords known to be clean hold for a triangle that turns the polygon's way.
    const bool alongPolygon = twice * m_Orientation > 0.0 && !m_CleanChords.empty();
    // The edges as planes, made when a chain needs searching.
    std::array<clip::HalfPlane, 3> planes;
    bool planesMade = false;

    double total = 0.5 * twice;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t next = k == 2 ? 0 : k + 1;
        const std::int32_t first = position[k] + (onVertex[k] ? 1 : 0);
        const std::int32_t last = position[next] + (k == 2 ? m_Size : 0) - (onVertex[next] ? 1 : 0);
        const std::int32_t count = last - first + 1;
        if (count <= 0)
            continue;
        if (alongPolygon && onVertex[k] && onVertex[next] && Clean(position[k], position[next]))
            continue;
        if (!planesMade) {
            if (!clip::InwardPlanes(t, planes))
                return 0.0;
            planesMade = true;
        }
        Chain chain;
        chain.A = t[k];
        chain.B = t[next];
        chain.First = first;
        chain.Last = last;
        chain.Edge = &planes[k];
        chain.NextEdge = &planes[next];
        chain.PreviousEdge = &planes[k == 0 ? 2 : k - 1];
        DipSum dips(*this, chain);
        Visit(chain, first, count, onVertex[k], onVertex[next], dips);
        total += dips.Total();
    }
    return std::clamp(m_Orientation * total, 0.0, 0.5 * std::fabs(twice));
}

namespace {

std::vector<ChromaticityXY> Copy(std::span<const ChromaticityXY> points)
{
    return {points.begin(), points.end()};
}

} // namespace

LocusAccelerator::LocusAccelerator(const SpectralTableSet &tables)
    : LocusAccelerator(GamutCalculator(tables))
{
}

LocusAccelerator::LocusAccelerator(const GamutCalculator &plain)
    : m_XY(Copy(plain.LocusXY())), m_UV(Copy(plain.LocusUV())), m_PocketsXY(plain.LocusXY()),
      m_PocketsUV(plain.LocusUV())
{
    const std::span<const ChromaticityXY> points = m_XY.Vertices();
    m_FirstRow.resize(points.size());
    for (std::size_t row = 0; row < points.size(); ++row) {
        std::size_t first = 0;
        while (!Same(points[first], points[row]))
            ++first;
        m_FirstRow[row] = first;
    }
}

std::array<double, 2> LocusAccelerator::IntersectionAreas(const std::array<std::size_t, 3> &rows,
                                                          bool properXY, bool properUV) const
{
    const std::array<std::size_t, 3> first = {m_FirstRow[rows[0]], m_FirstRow[rows[1]],
                                              m_FirstRow[rows[2]]};
    return {properXY ? m_XY.IntersectionArea(first) : 0.0,
            properUV ? m_UV.IntersectionArea(first) : 0.0};
}

} // namespace pelmora
