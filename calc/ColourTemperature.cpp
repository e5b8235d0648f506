#include "calc/ColourTemperature.h"

#include "calc/FloatErrors.h"
#include "calc/PlanckianLocus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace pelmora {

namespace {

using planckian::kEntries;
using planckian::kStep;
using planckian::LocusPoint;

// The Planckian table, computed when the program was built.
constexpr LocusPoint kTable[] = {
#include "calc/PlanckianTable.inc"
};
static_assert(std::size(kTable) == kEntries);

// The cascade: each finer table spans the two steps about the nearest entry of the coarser
// one in kSubdivisions steps, until its step (ln T) is below kFinestStep.
constexpr std::size_t kSubdivisions = 10;
constexpr double kFinestStep = 1e-4;

// Ohno's switch from the triangular to the parabolic solution.
constexpr double kTriangularDuv = 0.002;

// ln T of the table's first entry.
double FirstLnT()
{
    static const double first = planckian::FirstLnT();
    return first;
}

// The locus at ln T = s between the table's entries: the cubic that meets the two entries
// about s with their slopes (its error is far below a millionth of the step's chord).
ChromaticityXY LocusAt(double s)
{
    const double position = (s - FirstLnT()) / kStep;
    const auto k = static_cast<std::size_t>(
        std::clamp(std::floor(position), 0.0, static_cast<double>(kEntries - 2)));
    const double f = position - static_cast<double>(k);
    const LocusPoint &a = kTable[k];
    const LocusPoint &b = kTable[k + 1];
    const double f2 = f * f;
    const double f3 = f2 * f;
    const double h00 = 2.0 * f3 - 3.0 * f2 + 1.0;
    const double h10 = (f3 - 2.0 * f2 + f) * kStep;
    const double h01 = -2.0 * f3 + 3.0 * f2;
    const double h11 = (f3 - f2) * kStep;
    return {h00 * a.U + h10 * a.DU + h01 * b.U + h11 * b.DU,
            h00 * a.V + h10 * a.DV + h01 * b.V + h11 * b.DV};
}

double Squared(double du, double dv)
{
    return du * du + dv * dv;
}

} // namespace

ChromaticityXY Uv1960Of(ChromaticityXY xy)
{
    const double d = -2.0 * xy.X + 12.0 * xy.Y + 3.0;
    return {4.0 * xy.X / d, 6.0 * xy.Y / d};
}

ColourTemperature ColourTemperatureOf(ChromaticityXY white)
{
    const ChromaticityXY uv = Uv1960Of(white);
    const double u = uv.X;
    const double v = uv.Y;

    // The nearest entry of the table, and one on each side.
    std::size_t nearest = 0;
    double least = Squared(u - kTable[0].U, v - kTable[0].V);
    for (std::size_t k = 1; k < kEntries; ++k) {
        const double d = Squared(u - kTable[k].U, v - kTable[k].V);
        if (d < least) {
            least = d;
            nearest = k;
        }
    }
    // Nearest to an end of the table, which lies beyond the range: the white's radiator is
    // beyond it too.
    ColourTemperature result;
    if (nearest == 0 || nearest == kEntries - 1) {
        result.Where =
            nearest == 0 ? ColourTemperature::Range::Below : ColourTemperature::Range::Above;
        return result;
    }
    double low = FirstLnT() + static_cast<double>(nearest - 1) * kStep;
    double high = low + 2.0 * kStep;

    // The cascade: a finer table across the two steps about the nearest entry.
    while ((high - low) / 2.0 > kFinestStep) {
        const double step = (high - low) / static_cast<double>(kSubdivisions);
        std::size_t best = 0;
        double bestDistance = 0.0;
        for (std::size_t k = 0; k <= kSubdivisions; ++k) {
            const ChromaticityXY p = LocusAt(low + static_cast<double>(k) * step);
            const double d = Squared(u - p.X, v - p.Y);
            if (k == 0 || d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        best = std::clamp<std::size_t>(best, 1, kSubdivisions - 1);
        const double centre = low + static_cast<double>(best) * step;
        low = centre - step;
        high = centre + step;
    }

    // The last three entries: temperatures t0 < t1 < t2, their points and distances.
    const std::array<double, 3> s = {low, (low + high) / 2.0, high};
    std::array<double, 3> t{};
    std::array<ChromaticityXY, 3> p{};
    std::array<double, 3> d{};
    for (std::size_t k = 0; k < 3; ++k) {
        t[k] = std::exp(s[k]);
        p[k] = LocusAt(s[k]);
        d[k] = std::sqrt(Squared(u - p[k].X, v - p[k].Y));
    }

    // Triangular: the white's foot on the chord from entry 0 to entry 2.
    const double chord = std::sqrt(Squared(p[2].X - p[0].X, p[2].Y - p[0].Y));
    const double along = (d[0] * d[0] - d[2] * d[2] + chord * chord) / (2.0 * chord);
    double kelvin = t[0] + (t[2] - t[0]) * along / chord;
    const double footV = p[0].Y + (p[2].Y - p[0].Y) * along / chord;
    double duv = std::copysign(std::sqrt(std::max(d[0] * d[0] - along * along, 0.0)), v - footV);

    if (std::abs(duv) >= kTriangularDuv) {
        // Parabolic: the distance as a parabola in T through the three entries, its least
        // value the Duv. Temperatures from the middle entry's, for the parabola's
        // coefficients to keep their digits.
        const double a0 = t[0] - t[1];
        const double a2 = t[2] - t[1];
        const double x = (a2 - 0.0) * (a0 - a2) * (0.0 - a0);
        const double a = (a0 * (d[2] - d[1]) + a2 * (d[1] - d[0])) / x;
        const double b = -(a0 * a0 * (d[2] - d[1]) + a2 * a2 * (d[1] - d[0])) / x;
        const double c = -(d[1] * (a0 - a2) * a0 * a2) / x;
        const double offset = -b / (2.0 * a);
        kelvin = t[1] + offset;
        const ChromaticityXY foot = LocusAt(std::log(kelvin));
        duv = std::copysign(a * offset * offset + b * offset + c, v - foot.Y);
    }

    if (!(kelvin >= kLowestColourTemperature - 0.5)) {
        result.Where = ColourTemperature::Range::Below;
    } else if (!(kelvin <= kHighestColourTemperature + 0.5)) {
        result.Where = ColourTemperature::Range::Above;
    } else {
        result.Kelvin = kelvin;
        result.Duv = duv;
    }
    return result;
}

std::optional<ColourTemperature> ColourTemperatureOfMix(ObserverId balancedUnder,
                                                        ChromaticityXY white,
                                                        std::span<const Tristimulus> perWatt1931,
                                                        std::span<const double> powers)
{
    if (balancedUnder == ObserverId::Cie1931TwoDegree)
        return ColourTemperatureOf(white);
    Tristimulus mixed;
    for (std::size_t i = 0; i < perWatt1931.size() && i < powers.size(); ++i)
        mixed = mixed + powers[i] * perWatt1931[i];
    if (!(mixed.X + mixed.Y + mixed.Z > 0.0))
        return std::nullopt;
    return ColourTemperatureOf(ChromaticityOf(mixed));
}

} // namespace pelmora
