/*
 * Maps an observer's colour-matching functions to points of a chromaticity diagram. A point is X,
 * Y, Z divided by their sum, then kept as x, y or turned into u', v' by InDiagram. LocusOf walks
 * the table rows, LocusPointAt takes one interpolated wavelength, and NearestLocusWavelength scans
 * interpolated wavelengths on a fine grid. Functions that sum to zero or less have no chromaticity
 * and are skipped, because PointOf divides by that sum.
 */
#include "calc/DiagramGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelmora {

const Observer &DiagramObserver(DiagramKind kind, ObserverId chosen)
{
    return ObserverOf(kind == DiagramKind::ObserverXy ? chosen : ObserverId::Cie1931TwoDegree);
}

ChromaticityXY InDiagram(DiagramKind kind, ChromaticityXY xy)
{
    return kind == DiagramKind::Cie1976Uv ? ToUV(xy) : xy;
}

namespace {

bool HasChromaticity(const Tristimulus &t)
{
    return t.X + t.Y + t.Z > 0.0;
}

// Callers must check HasChromaticity first, since a zero sum divides by zero here.
ChromaticityXY PointOf(DiagramKind kind, const Tristimulus &t)
{
    const double sum = t.X + t.Y + t.Z;
    return InDiagram(kind, {t.X / sum, t.Y / sum});
}

} // namespace

DiagramLocus LocusOf(const Observer &observer, DiagramKind kind)
{
    std::size_t first = 0;
    std::size_t last = observer.Rows.size();
    const auto seen = [&observer](std::size_t i) {
        const ColourMatchingRow &r = observer.Rows[i];
        return HasChromaticity({r.XBar, r.YBar, r.ZBar});
    };
    // Trimming shifts locus.First by the rows dropped at the front. An observer with no seen row
    // gives an empty locus whose First is the observer's First plus its row count.
    while (first < last && !seen(first))
        ++first;
    while (last > first && !seen(last - 1))
        --last;
    DiagramLocus locus;
    locus.First = observer.First + static_cast<std::int32_t>(first);
    locus.Points.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        const ColourMatchingRow &r = observer.Rows[i];
        // A row of no chromaticity inside the range takes its neighbour's point.
        if (!seen(i)) {
            // Only interior rows get here: the row at first is seen after trimming, so back()
            // always exists.
            locus.Points.push_back(locus.Points.back());
            continue;
        }
        locus.Points.push_back(PointOf(kind, {r.XBar, r.YBar, r.ZBar}));
    }
    return locus;
}

ChromaticityXY LocusPointAt(const Observer &observer, DiagramKind kind, double wavelength)
{
    const Tristimulus t = observer.At(wavelength);
    // An unseen wavelength gives a default-constructed point instead of a division by zero.
    if (!HasChromaticity(t))
        return {};
    return PointOf(kind, t);
}

double NearestLocusWavelength(const Observer &observer, DiagramKind kind, ChromaticityXY point,
                              WavelengthRange range, int stepsPerNm)
{
    // The requested range is intersected with the observer's; when they do not overlap, the
    // requested First comes back unchanged. A stepsPerNm below 1 counts as 1.
    const std::int32_t first = std::max(range.First, observer.First);
    const std::int32_t last = std::min(range.Last, observer.Last);
    const int steps = std::max(1, stepsPerNm);
    if (last < first)
        return range.First;
    // Scanning integer steps avoids drift from adding fractions: 400 to 402 nm at 4 steps per nm
    // checks k = 1600 to 1608, that is 400, 400.25, ... 402 nm.
    const std::int64_t from = static_cast<std::int64_t>(first) * steps;
    const std::int64_t to = static_cast<std::int64_t>(last) * steps;
    std::int64_t best = from;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::int64_t k = from; k <= to; ++k) {
        const double wavelength = static_cast<double>(k) / steps;
        const Tristimulus t = observer.At(wavelength);
        if (!HasChromaticity(t))
            continue;
        const ChromaticityXY p = PointOf(kind, t);
        const double distance = std::hypot(p.X - point.X, p.Y - point.Y);
        // The strict < keeps the shortest of equally near wavelengths. If no step is seen, best
        // stays at from.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    return static_cast<double>(best) / steps;
}

} // namespace pelmora
