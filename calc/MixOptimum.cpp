#include "calc/MixOptimum.h"

#include "calc/LaserBudget.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>

namespace pelmora {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Two step lengths of the ratio test this close count as a tie, broken by the smaller index.
constexpr double kTie = 1e-12;

std::string Number(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

[[noreturn]] void Refuse(std::size_t laser, const std::string &what)
{
    throw MixError(static_cast<int>(laser), "laser " + std::to_string(laser + 1) + ": " + what);
}

void Check(std::span<const MixLaser> lasers, const MixTarget &target)
{
    if (lasers.empty()) {
        throw MixError(-1, "no laser to mix; accepted: one or more");
    }
    for (std::size_t i = 0; i < lasers.size(); ++i) {
        const MixLaser &laser = lasers[i];
        const Tristimulus &t = laser.PerWatt;
        if (!std::isfinite(t.X) || !std::isfinite(t.Y) || !std::isfinite(t.Z) || t.X < 0.0 ||
            t.Y < 0.0 || t.Z < 0.0 || t.X + t.Y + t.Z <= 0.0) {
            Refuse(i, "tristimulus values " + Number(t.X) + ", " + Number(t.Y) + ", " +
                          Number(t.Z) + "; accepted: finite, 0 or more, not all 0");
        }
        if (!(laser.LuminousEfficiency >= 0.0 && laser.LuminousEfficiency <= 1.0)) {
            Refuse(i, "luminous efficiency " + Number(laser.LuminousEfficiency) +
                          "; accepted: 0 to 1");
        }
        if (!(laser.MaxPower > 0.0) || !std::isfinite(laser.MaxPower)) {
            Refuse(i, "max power " + Number(laser.MaxPower) +
                          " W; accepted: a finite power above 0 W");
        }
        if (laser.Count < 1 || !std::isfinite(laser.MaxPower * laser.Count)) {
            Refuse(i, "count " + std::to_string(laser.Count) +
                          "; accepted: 1 or more units, whose max powers add to a finite power");
        }
        if (!(laser.WallPlugEfficiency > 0.0 && laser.WallPlugEfficiency <= 1.0)) {
            Refuse(i, "wall-plug efficiency " + Number(laser.WallPlugEfficiency) +
                          "; accepted: above 0, up to 1");
        }
    }
    const ChromaticityXY w = target.White;
    if (!(w.X > 0.0 && w.Y > 0.0 && w.X + w.Y < 1.0)) {
        throw MixError(-1, "white x " + Number(w.X) + ", y " + Number(w.Y) +
                               "; accepted: x and y above 0, x + y below 1");
    }
    if (target.Objective != MixObjective::MostLumens &&
        !(target.Lumens > 0.0 && std::isfinite(target.Lumens))) {
        throw MixError(-1, "target " + Number(target.Lumens) +
                               " lm; accepted: a finite luminous flux above 0 lm");
    }
}

// Solves M z = r for an m x m matrix (row-major), m <= 3, by Gaussian elimination with
// partial pivoting; transposed: M^T z = r. The basis is kept nonsingular by the ratio test's
// pivot tolerance.
template <bool Transposed>
std::array<double, 3> SolveSmall(int m, const std::array<double, 9> &matrix,
                                 std::array<double, 3> r)
{
    std::array<double, 9> a{};
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j) {
            a[i * 3 + j] = Transposed ? matrix[j * 3 + i] : matrix[i * 3 + j];
        }
    }
    for (int k = 0; k < m; ++k) {
        int pivot = k;
        for (int i = k + 1; i < m; ++i) {
            if (std::fabs(a[i * 3 + k]) > std::fabs(a[pivot * 3 + k])) {
                pivot = i;
            }
        }
        if (pivot != k) {
            for (int j = 0; j < m; ++j) {
                std::swap(a[k * 3 + j], a[pivot * 3 + j]);
            }
            std::swap(r[k], r[pivot]);
        }
        for (int i = k + 1; i < m; ++i) {
            const double f = a[i * 3 + k] / a[k * 3 + k];
            for (int j = k; j < m; ++j) {
                a[i * 3 + j] -= f * a[k * 3 + j];
            }
            r[i] -= f * r[k];
        }
    }
    for (int k = m - 1; k >= 0; --k) {
        double s = r[k];
        for (int j = k + 1; j < m; ++j) {
            s -= a[k * 3 + j] * r[j];
        }
        r[k] = s / a[k * 3 + k];
    }
    return r;
}

// max c.t subject to A t = b, 0 <= t <= upper, with m <= 3 rows: a bounded-variable primal
// simplex with one artificial column a row (phase 1), Bland's rule against cycling, and the
// basic values, the prices and every direction computed afresh from A at every step, so that
// no rounding accumulates from one step to the next.
class BoundedSimplex
{
public:
    // columns: n structural columns of m entries each; every row's b made >= 0.
    BoundedSimplex(int m, std::vector<double> columns, std::array<double, 3> b,
                   std::vector<double> upper)
        : m_M(m), m_N(static_cast<int>(upper.size())), m_A(std::move(columns)), m_B(b),
          m_Upper(std::move(upper))
    {
        for (int i = 0; i < m_M; ++i) {
            if (m_B[i] < 0.0) {
                m_B[i] = -m_B[i];
                for (int j = 0; j < m_N; ++j) {
                    m_A[j * m_M + i] = -m_A[j * m_M + i];
                }
            }
        }
        for (int i = 0; i < m_M; ++i) {
            for (int k = 0; k < m_M; ++k) {
                m_A.push_back(i == k ? 1.0 : 0.0);
            }
            m_Upper.push_back(kInfinity);
            m_Basis[i] = m_N + i;
        }
        m_AtUpper.assign(m_Upper.size(), false);
        m_Value.assign(m_Upper.size(), 0.0);
    }

    // Phase 1: whether A t = b has a solution within the bounds, to the tolerance. Afterwards
    // the artificial columns are fixed at 0.
    bool FindFeasible()
    {
        std::vector<double> cost(m_Upper.size(), 0.0);
        for (int i = 0; i < m_M; ++i) {
            cost[m_N + i] = -1.0;
        }
        // With b = 0 the artificial basis is already feasible (all dark).
        if (m_B[0] != 0.0 || m_B[1] != 0.0 || m_B[2] != 0.0) {
            Run(cost);
        }
        double left = 0.0;
        for (int i = 0; i < m_M; ++i) {
            left += m_Value[m_N + i];
            m_Upper[m_N + i] = 0.0;
        }
        const double scale = std::max({1.0, m_B[0], m_B[1], m_B[2]});
        return left <= kMixTolerance * scale;
    }

    // Phase 2 from the feasible basis of phase 1.
    void Maximise(const std::vector<double> &c)
    {
        std::vector<double> cost(c);
        cost.resize(m_Upper.size(), 0.0);
        Run(cost);
    }

    // The structural values, each within the tolerance of a bound set to it.
    std::vector<double> Values() const
    {
        std::vector<double> t(m_Value.begin(), m_Value.begin() + m_N);
        for (int j = 0; j < m_N; ++j) {
            if (t[j] <= kMixTolerance) {
                t[j] = 0.0;
            } else if (t[j] >= m_Upper[j] - kMixTolerance) {
                t[j] = m_Upper[j];
            }
        }
        return t;
    }

private:
    double Column(int j, int i) const { return m_A[j * m_M + i]; }

    bool IsBasic(int j) const
    {
        return std::find(m_Basis.begin(), m_Basis.begin() + m_M, j) != m_Basis.begin() + m_M;
    }

    // The basic values from the nonbasic ones at their bounds, and the basis matrix.
    void Refresh(std::array<double, 9> &basis)
    {
        std::array<double, 3> r = m_B;
        const int total = static_cast<int>(m_Upper.size());
        for (int j = 0; j < total; ++j) {
            if (IsBasic(j)) {
                continue;
            }
            m_Value[j] = m_AtUpper[j] ? m_Upper[j] : 0.0;
            if (m_Value[j] != 0.0) {
                for (int i = 0; i < m_M; ++i) {
                    r[i] -= Column(j, i) * m_Value[j];
                }
            }
        }
        for (int i = 0; i < m_M; ++i) {
            for (int k = 0; k < m_M; ++k) {
                basis[i * 3 + k] = Column(m_Basis[k], i);
            }
        }
        const std::array<double, 3> x = SolveSmall<false>(m_M, basis, r);
        for (int k = 0; k < m_M; ++k) {
            m_Value[m_Basis[k]] = x[k];
        }
    }

    void Run(const std::vector<double> &cost)
    {
        const int total = static_cast<int>(m_Upper.size());
        // Bland's rule ends in finitely many steps; the bound only guards against a fault.
        const int limit = 1000 * (total + 10);
        std::array<double, 9> basis{};
        for (int step = 0; step < limit; ++step) {
            Refresh(basis);
            std::array<double, 3> cb{};
            for (int k = 0; k < m_M; ++k) {
                cb[k] = cost[m_Basis[k]];
            }
            const std::array<double, 3> price = SolveSmall<true>(m_M, basis, cb);
            // Bland: the first column whose reduced cost improves the objective.
            int entering = -1;
            for (int j = 0; j < total && entering < 0; ++j) {
                if (m_Upper[j] == 0.0 || IsBasic(j)) {
                    continue;
                }
                double reduced = cost[j];
                for (int i = 0; i < m_M; ++i) {
                    reduced -= price[i] * Column(j, i);
                }
                if (m_AtUpper[j] ? reduced < -kMixTolerance : reduced > kMixTolerance) {
                    entering = j;
                }
            }
            if (entering < 0) {
                return;
            }
            const double direction = m_AtUpper[entering] ? -1.0 : 1.0;
            std::array<double, 3> a{};
            for (int i = 0; i < m_M; ++i) {
                a[i] = Column(entering, i);
            }
            const std::array<double, 3> w = SolveSmall<false>(m_M, basis, a);
            // As the entering value moves by direction * t, basic k moves by -direction w_k t.
            std::array<double, 3> limitOf{};
            limitOf.fill(kInfinity);
            double shortest = m_Upper[entering];
            for (int k = 0; k < m_M; ++k) {
                const double rate = direction * w[k];
                const int v = m_Basis[k];
                if (rate > kMixTolerance) {
                    limitOf[k] = std::max(0.0, m_Value[v]) / rate;
                } else if (rate < -kMixTolerance && std::isfinite(m_Upper[v])) {
                    limitOf[k] = std::max(0.0, m_Upper[v] - m_Value[v]) / -rate;
                }
                shortest = std::min(shortest, limitOf[k]);
            }
            if (!std::isfinite(shortest)) {
                throw Exception(ErrorCode::Internal,
                                "mix optimum: an unbounded step in a bounded problem");
            }
            // Bland: of the ties, the variable of the smallest index leaves.
            int leaving = -1; // -1: the entering variable goes to its other bound
            int leavingIndex = m_Upper[entering] <= shortest + kTie ? entering : total;
            for (int k = 0; k < m_M; ++k) {
                if (limitOf[k] <= shortest + kTie && m_Basis[k] < leavingIndex) {
                    leaving = k;
                    leavingIndex = m_Basis[k];
                }
            }
            if (leaving < 0) {
                m_AtUpper[entering] = !m_AtUpper[entering];
                continue;
            }
            const int out = m_Basis[leaving];
            m_AtUpper[out] = direction * w[leaving] < 0.0;
            m_AtUpper[entering] = false;
            m_Basis[leaving] = entering;
        }
        throw Exception(ErrorCode::Internal, "mix optimum: the simplex did not finish");
    }

    int m_M;
    int m_N;
    std::vector<double> m_A; // column-major, m entries a column
    std::array<double, 3> m_B;
    std::vector<double> m_Upper;
    std::vector<bool> m_AtUpper;
    std::vector<double> m_Value;
    std::array<int, 3> m_Basis{};
};

// Each row over its largest coefficient (a row of zeros stays as it is).
void ScaleRow(std::vector<double> &row, double &rhs)
{
    double largest = 0.0;
    for (const double v : row) {
        largest = std::max(largest, std::fabs(v));
    }
    if (largest > 0.0) {
        for (double &v : row) {
            v /= largest;
        }
        rhs /= largest;
    }
}

std::vector<double> Interleave(const std::vector<std::vector<double>> &rows)
{
    const std::size_t n = rows.front().size();
    std::vector<double> columns;
    columns.reserve(n * rows.size());
    for (std::size_t j = 0; j < n; ++j) {
        for (const auto &row : rows) {
            columns.push_back(row[j]);
        }
    }
    return columns;
}

// The optimum's powers as fractions of each laser's MaxPower (all its units here), whether
// the target is reached and the most lumens.
struct Solution
{
    std::vector<double> T;
    bool Feasible = false;
    double MostLumens = 0.0;
};

// Lasers each of one unit, checked.
Solution Solve(std::span<const MixLaser> lasers, const MixTarget &target)
{
    const std::size_t n = lasers.size();
    const double x = target.White.X;
    const double y = target.White.Y;
    // The powers as fractions t_j of their maxima.
    std::vector<double> rowX(n), rowY(n), lumens(n);
    for (std::size_t j = 0; j < n; ++j) {
        const MixLaser &laser = lasers[j];
        const Tristimulus &t = laser.PerWatt;
        const double sum = t.X + t.Y + t.Z;
        rowX[j] = laser.MaxPower * (t.X - x * sum);
        rowY[j] = laser.MaxPower * (t.Y - y * sum);
        lumens[j] = laser.MaxPower * kLuminousEfficacy * laser.LuminousEfficiency;
    }
    double zero = 0.0;
    ScaleRow(rowX, zero);
    ScaleRow(rowY, zero);
    const double brightest = *std::max_element(lumens.begin(), lumens.end());

    const auto mostLumens = [&] {
        std::vector<double> upper(n, 1.0);
        BoundedSimplex lp(2, Interleave({rowX, rowY}), {0.0, 0.0, 0.0}, upper);
        lp.FindFeasible(); // all dark is a solution
        if (brightest > 0.0) {
            std::vector<double> c(n);
            for (std::size_t j = 0; j < n; ++j) {
                c[j] = lumens[j] / brightest;
            }
            lp.Maximise(c);
        }
        return lp.Values();
    };
    const auto lumensOf = [&](const std::vector<double> &t) {
        double sum = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            sum += lumens[j] * t[j];
        }
        return sum;
    };

    std::vector<double> t = mostLumens();
    double most = lumensOf(t);
    // Within the tolerance of no light: the white is outside the lasers' hull.
    if (most <= kMixTolerance * brightest) {
        std::fill(t.begin(), t.end(), 0.0);
        most = 0.0;
    }
    bool feasible = most > 0.0;
    if (target.Objective != MixObjective::MostLumens) {
        feasible = feasible && target.Lumens <= most * (1.0 + kMixTolerance);
        if (feasible) {
            std::vector<double> rowL(lumens);
            double rhs = std::min(target.Lumens, most);
            ScaleRow(rowL, rhs);
            BoundedSimplex lp(3, Interleave({rowX, rowY, rowL}), {0.0, 0.0, rhs},
                              std::vector<double>(n, 1.0));
            if (!lp.FindFeasible()) {
                throw Exception(ErrorCode::Internal,
                                "mix optimum: a reachable target found unreachable");
            }
            std::vector<double> c(n);
            double dearest = 0.0;
            for (std::size_t j = 0; j < n; ++j) {
                const double perWatt = target.Objective == MixObjective::FewestElectricalWatts
                                           ? 1.0 / lasers[j].WallPlugEfficiency
                                           : 1.0;
                c[j] = -lasers[j].MaxPower * perWatt;
                dearest = std::max(dearest, -c[j]);
            }
            for (double &v : c) {
                v /= dearest;
            }
            lp.Maximise(c);
            t = lp.Values();
        }
    }
    return {std::move(t), feasible, most};
}

} // namespace

MixOptimum OptimumMix(std::span<const MixLaser> lasers, const MixTarget &target)
{
    Check(lasers, target);
    const std::size_t n = lasers.size();
    // Each group of identical parts as one laser of all their units, in the order of its
    // first part: the lasers sorted by all that makes them identical (no value is NaN here),
    // then each run of equals led by its smallest index.
    const auto key = [&lasers](std::size_t j) {
        const MixLaser &l = lasers[j];
        return std::tuple(l.PerWatt.X, l.PerWatt.Y, l.PerWatt.Z, l.LuminousEfficiency, l.MaxPower,
                          l.WallPlugEfficiency, l.EfficiencyKnown);
    };
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::sort(order, [&key](std::size_t a, std::size_t b) {
        const auto ka = key(a), kb = key(b);
        return ka < kb || (ka == kb && a < b);
    });
    std::vector<std::size_t> leader(n);
    for (std::size_t k = 0; k < n; ++k) {
        const bool same = k > 0 && key(order[k]) == key(order[k - 1]);
        leader[order[k]] = same ? leader[order[k - 1]] : order[k];
    }
    std::vector<std::size_t> group(n);
    std::vector<MixLaser> parts;
    std::vector<std::size_t> members;
    for (std::size_t j = 0; j < n; ++j) {
        if (leader[j] == j) {
            group[j] = parts.size();
            parts.push_back(lasers[j]);
            parts.back().MaxPower = 0.0;
            parts.back().Count = 1;
            members.push_back(0);
        } else {
            group[j] = group[leader[j]];
        }
        const std::size_t g = group[j];
        parts[g].MaxPower += lasers[j].MaxPower * lasers[j].Count;
        ++members[g];
    }
    const Solution solution = Solve(parts, target);
    const std::vector<double> &t = solution.T;
    const bool feasible = solution.Feasible;

    MixOptimum result;
    result.Feasible = feasible;
    result.MostLumens = solution.MostLumens;
    result.Powers.resize(n);
    result.AtMax.resize(n);
    result.Units.resize(n);
    result.SplitEvenly.resize(n);
    result.PartOf = group;
    for (std::size_t j = 0; j < n; ++j) {
        const MixLaser &laser = lasers[j];
        const std::size_t g = group[j];
        const double most = laser.MaxPower * laser.Count;
        const double power = t[g] == 1.0 ? most : t[g] * most;
        result.Powers[j] = power;
        result.AtMax[j] = t[g] == 1.0;
        result.Units[j] = UnitsLit(power, laser.MaxPower);
        result.SplitEvenly[j] = members[g] > 1 && t[g] > 0.0 && t[g] < 1.0;
        result.Lumens += power * kLuminousEfficacy * laser.LuminousEfficiency;
        result.OpticalWatts += power;
        result.ElectricalWatts += power / laser.WallPlugEfficiency;
    }
    if (result.OpticalWatts > 0.0) {
        result.Efficacy = result.Lumens / result.OpticalWatts;
    }
    bool electricalKnown = true;
    double electrical = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        const MixLaserShare share = ShareOf(lasers[j], result.Powers[j]);
        result.Shares.push_back(share);
        result.LumensPercent.push_back(result.Lumens > 0.0 ? 100.0 * share.Lumens / result.Lumens
                                                           : 0.0);
        if (result.Powers[j] > 0.0 && !lasers[j].EfficiencyKnown)
            electricalKnown = false;
        if (lasers[j].EfficiencyKnown)
            electrical += share.ElectricalWatts;
    }
    if (electricalKnown) {
        result.ElectricalTotal = electrical;
        result.HeatTotal = electrical - result.OpticalWatts;
    }
    return result;
}

MixLaserShare ShareOf(const MixLaser &laser, double power)
{
    MixLaserShare share;
    share.Lumens = power * kLuminousEfficacy * laser.LuminousEfficiency;
    share.ElectricalWatts = power / laser.WallPlugEfficiency;
    share.Heat = share.ElectricalWatts - power;
    return share;
}

double ImpliedMaxPower(const MixLaser &laser, double lumens)
{
    const double perWatt = kLuminousEfficacy * laser.LuminousEfficiency;
    return perWatt > 0.0 ? lumens / perWatt : kInfinity;
}

} // namespace pelmora
