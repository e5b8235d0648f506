/*
 * Turns three primaries into a 3×3 matrix, one column per primary, of chromaticity and luminance
 * per watt, and solves it for the watts that mix a given white. Prepare fills a PreparedSources
 * that Solve, LuminousEfficacy, OpticalPowers, Drift and NearestReachableWhite then read. The
 * columns come from the CIE 1931 table for whole-nanometre lines under the 2° observer, and from
 * the emitter cache's colour matching functions otherwise. SourceCalculator keeps state across
 * calls: the emitter cache, per-preset daylight chromaticities under the four observers, and one
 * equal-energy white. SweptPrimary builds one column per wavelength ahead of time so that
 * SolveColumns can pair any red, green and blue columns.
 */
#include "calc/SourceCalculation.h"

#include "calc/Gamut.h"

#include <algorithm>
#include <cmath>

namespace pelmora {
namespace {

// True only for a single, unmeasured emitter of zero FWHM at an integer wavelength. For example,
// 532.0 qualifies and 532.5 does not. Only such a primary can be read straight from a table row.
bool IsWholeLine(const Primary &primary)
{
    return primary.size() == 1 && !primary[0].Measured() && primary[0].Fwhm == 0.0 &&
           primary[0].Wavelength == std::floor(primary[0].Wavelength);
}

// Every emitter of each primary moved by its shift; refused where one leaves the observer.
std::array<Primary, 3> Shifted(const std::array<Primary, 3> &primaries,
                               const std::array<double, 3> &shift, const Observer &observer)
{
    std::array<Primary, 3> moved = primaries;
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t k = 0; k < moved[i].size(); ++k) {
            // Every emitter of primary i moves by the same shift[i]. The first one that leaves the
            // observer's range throws, so a returned set holds only wavelengths the observer
            // covers.
            moved[i][k].Wavelength += shift[i];
            if (!observer.Holds(moved[i][k].Wavelength))
                throw DriftError(SourceProblem::DriftOutsideObserver, static_cast<int>(i),
                                 static_cast<int>(k), moved[i][k], observer);
        }
    }
    return moved;
}

// Twice the signed area of triangle o, a, b. It is positive when b lies to the left of the
// direction from o to a, that is, when the corners run counter-clockwise.
double Cross(ChromaticityXY o, ChromaticityXY a, ChromaticityXY b)
{
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

} // namespace

// The table path needs all of these at once: no ForceSpectral, the CIE 1931 2° observer, and all
// three primaries whole lines. Failing any one of them falls back to the functions.
CalculationPath PathFor(const std::array<Primary, 3> &primaries, const SourceSettings &settings)
{
    if (settings.ForceSpectral || settings.Observer != ObserverId::Cie1931TwoDegree)
        return CalculationPath::ColourMatchingFunctions;
    for (const Primary &primary : primaries) {
        if (!IsWholeLine(primary))
            return CalculationPath::ColourMatchingFunctions;
    }
    return CalculationPath::WindowTable;
}

// With six-decimal rows, a ybar under 0.0001 carries at most two significant digits.
bool TableHasFewDigits(std::int32_t wavelength)
{
    return Cie1931Tables().YBar(wavelength) < 0.0001;
}

// The table's ybar serves as both the luminance per watt and the luminous efficiency, so the solve
// and the efficacy read the same row. z is derived as 1 − x − y.
PrimaryColumn TableColumn(const SpectralTableSet &tables, std::int32_t wavelength)
{
    PrimaryColumn column;
    column.X = tables.X(wavelength);
    column.Y = tables.Y(wavelength);
    column.Z = (1.0 - column.X) - column.Y;
    column.YPerWatt = tables.YBar(wavelength);
    column.LuminousEfficiency = column.YPerWatt;
    column.HasChromaticity = true;
    return column;
}

// Chromaticity is set only when X + Y + Z is positive. YPerWatt is set either way, so Solve and
// SolveColumns can still reject a primary that has no luminance.
PrimaryColumn FunctionsColumn(const Tristimulus &perWatt, double luminousEfficiency)
{
    PrimaryColumn column;
    column.YPerWatt = perWatt.Y;
    column.LuminousEfficiency = luminousEfficiency;
    if (perWatt.X + perWatt.Y + perWatt.Z > 0.0) {
        const ChromaticityXY xy = ChromaticityOf(perWatt);
        column.X = xy.X;
        column.Y = xy.Y;
        column.Z = (1.0 - xy.X) - xy.Y;
        column.HasChromaticity = true;
    }
    return column;
}

// The matrix is row-major with one column per primary: PrimaryMatrix[row * 3 + c].
void FillColumns(PreparedSources &sources, CalculationPath path,
                 const std::array<const PrimaryColumn *, 3> &columns)
{
    sources.Path = path;
    for (std::size_t c = 0; c < 3; ++c) {
        const PrimaryColumn &column = *columns[c];
        sources.PrimaryMatrix[kRowX * 3 + c] = column.X;
        sources.PrimaryMatrix[kRowY * 3 + c] = column.Y;
        sources.PrimaryMatrix[kRowZ * 3 + c] = column.Z;
        sources.YPerWatt[c] = column.YPerWatt;
        sources.LuminousEfficiency[c] = column.LuminousEfficiency;
    }
}

std::optional<double> LuminousEfficacyOf(const PowerRatios &ratios,
                                         const std::array<double, 3> &luminousEfficiency)
{
    double power = 0.0, lumens = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (ratios[i] < 0.0)
            return std::nullopt;
        power += ratios[i];
        lumens += ratios[i] * luminousEfficiency[i];
    }
    return kLuminousEfficacy * checked::Div(lumens, power);
}

// The cache is built once for the chosen observer and line shape, and every later response comes
// from it.
SourceCalculator::SourceCalculator(SourceSettings settings)
    : m_Settings(settings), m_Cache(settings.Observer, settings.Shape)
{
}

// Each primary is checked against the chosen observer before anything is computed. Responses are
// computed on both paths, because the 1931 chromaticities and the whites need them even when the
// table supplies the columns.
PreparedSources SourceCalculator::Prepare(const std::array<Primary, 3> &primaries)
{
    const Observer &observer = ChosenObserver();
    for (int i = 0; i < 3; ++i)
        CheckPrimary(primaries[static_cast<std::size_t>(i)], i, observer);

    PreparedSources sources;
    sources.Primaries = primaries;
    sources.Path = PathFor(primaries, m_Settings);
    for (int i = 0; i < 3; ++i) {
        const auto c = static_cast<std::size_t>(i);
        sources.Responses[c] = ResponseOf(primaries[c], i, m_Cache);
    }

    std::array<PrimaryColumn, 3> columns;
    if (sources.Path == CalculationPath::WindowTable) {
        const SpectralTableSet tables = Cie1931Tables();
        for (std::size_t c = 0; c < 3; ++c) {
            // This truncation is exact, because the table path is taken only when IsWholeLine
            // found an integer wavelength.
            sources.TableWavelengths[c] = static_cast<std::int32_t>(primaries[c][0].Wavelength);
            sources.FewSignificantDigits[c] = TableHasFewDigits(sources.TableWavelengths[c]);
            columns[c] = TableColumn(tables, sources.TableWavelengths[c]);
        }
    } else {
        for (std::size_t c = 0; c < 3; ++c)
            columns[c] = FunctionsColumn(sources.Responses[c].PerWatt,
                                         sources.Responses[c].LuminousEfficiency);
    }
    FillColumns(sources, sources.Path, {&columns[0], &columns[1], &columns[2]});
    // The 1931 chromaticity comes from the table row on the table path, or from the chosen
    // responses when the chosen observer is already 1931. Otherwise it costs a second response
    // under CIE 1931 2°.
    for (int i = 0; i < 3; ++i) {
        const auto c = static_cast<std::size_t>(i);
        if (sources.Path == CalculationPath::WindowTable)
            sources.Cie1931[c] = {columns[c].X, columns[c].Y};
        else if (m_Settings.Observer == ObserverId::Cie1931TwoDegree)
            sources.Cie1931[c] = sources.Responses[c].Chromaticity;
        else
            sources.Cie1931[c] =
                ResponseOf(primaries[c], i, m_Cache, ObserverId::Cie1931TwoDegree).Chromaticity;
    }
    return sources;
}

PowerRatios SourceCalculator::Solve(const PreparedSources &sources, const Chromaticity &white) const
{
    // Only the functions path rejects a primary without luminance here. Table rows are taken as
    // they are.
    if (sources.Path == CalculationPath::ColourMatchingFunctions) {
        for (int i = 0; i < 3; ++i) {
            if (!(sources.YPerWatt[static_cast<std::size_t>(i)] > 0.0))
                throw ENoLuminance(i);
        }
    }
    // The prepared matrix is passed as a copy, so the PreparedSources can be reused for other
    // whites.
    Matrix3 matrix = sources.PrimaryMatrix;
    PowerRatios ratios{};
    SolvePowerRatios(matrix, white, sources.YPerWatt, ratios);
    return ratios;
}

std::optional<double> SourceCalculator::LuminousEfficacy(const PreparedSources &sources,
                                                         const PowerRatios &ratios) const
{
    return LuminousEfficacyOf(ratios, sources.LuminousEfficiency);
}

std::array<double, 3> SourceCalculator::OpticalPowers(const PreparedSources &sources, double lumens,
                                                      const PowerRatios &ratios) const
{
    return pelmora::OpticalPowers(lumens, ratios, sources.LuminousEfficiency);
}

// Each primary's watts are split among its emitters by share over the sum of shares. For example,
// 2 W with shares 1 and 3 gives 0.5 W and 1.5 W. Luminance is summed only when a pointer is given.
Tristimulus SourceCalculator::MixedWhite(const std::array<Primary, 3> &primaries,
                                         const PowerRatios &ratios, ObserverId seenBy,
                                         double *luminance)
{
    Tristimulus white;
    double v = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
        double shares = 0.0;
        for (const Emitter &emitter : primaries[i])
            shares += emitter.Share;
        for (const Emitter &emitter : primaries[i]) {
            const double watts = ratios[i] * (emitter.Share / shares);
            white = white + watts * m_Cache.Seen(seenBy, emitter);
            if (luminance)
                v += watts * m_Cache.LuminousEfficiency(emitter);
        }
    }
    if (luminance)
        *luminance = v;
    return white;
}

// Under CIE 1931 the point is returned unchanged. A daylight white is the preset's daylight as the
// chosen observer sees it, indexed by the observer id in kObservers order. The equal-energy white
// is computed on the first call and reused on every later call.
ChromaticityXY SourceCalculator::WhiteAimedAt(ChromaticityXY point, WhiteSpectrum spectrum)
{
    if (m_Settings.Observer == ObserverId::Cie1931TwoDegree)
        return point;
    if (spectrum == WhiteSpectrum::Daylight)
        return DaylightOf(point)[static_cast<std::size_t>(m_Settings.Observer)];
    if (spectrum == WhiteSpectrum::EqualEnergy) {
        // A sweep asks for it on every row: its integral once.
        if (!m_EqualEnergy)
            m_EqualEnergy = WhiteUnder(ChosenObserver(), point, spectrum);
        return *m_EqualEnergy;
    }
    return point;
}

// The lookup is a linear search on exact x, y equality. A miss computes the daylight under all
// four observers and appends it, so each preset is integrated once.
const std::array<ChromaticityXY, 4> &SourceCalculator::DaylightOf(ChromaticityXY preset)
{
    for (const auto &[point, daylight] : m_Daylights) {
        if (point.X == preset.X && point.Y == preset.Y)
            return daylight;
    }
    std::array<ChromaticityXY, 4> daylight{};
    for (std::size_t o = 0; o < kObservers.size(); ++o)
        daylight[o] = ChromaticityOf(DaylightSeenBy(ObserverOf(kObservers[o]), preset));
    m_Daylights.emplace_back(preset, daylight);
    return m_Daylights.back().second;
}

// For each observer, mixes the white from every emitter of the prepared primaries and measures its
// Delta u'v' from that observer's daylight.
std::array<ObserverWhite, 4> SourceCalculator::SeenByObservers(const PreparedSources &sources,
                                                               const PowerRatios &ratios,
                                                               ChromaticityXY preset)
{
    std::array<ObserverWhite, 4> seen{};
    for (std::size_t o = 0; o < kObservers.size(); ++o) {
        ObserverWhite &view = seen[o];
        view.Observer = kObservers[o];
        view.White = ChromaticityOf(MixedWhite(sources.Primaries, ratios, view.Observer, nullptr));
        view.Daylight = DaylightOf(preset)[o];
        view.DeltaUV = DeltaUV(view.White, view.Daylight);
    }
    return seen;
}

// One line under each of the four observers in kObservers order. This is the input shape the free
// SeenByObservers expects.
std::array<Tristimulus, 4> SourceCalculator::ResponsesOf(double wavelength, double fwhm)
{
    std::array<Tristimulus, 4> responses{};
    for (std::size_t o = 0; o < kObservers.size(); ++o)
        responses[o] = m_Cache.Seen(kObservers[o], wavelength, fwhm);
    return responses;
}

// A cheaper form of the member function. It uses precomputed per-watt responses of single-emitter
// primaries instead of going through the cache again.
std::array<ObserverWhite, 4>
SeenByObservers(const std::array<const ObserverResponses *, 3> &primaries,
                const PowerRatios &ratios, const std::array<ChromaticityXY, 4> &daylight)
{
    std::array<ObserverWhite, 4> seen{};
    for (std::size_t o = 0; o < kObservers.size(); ++o) {
        ObserverWhite &view = seen[o];
        view.Observer = kObservers[o];
        // As MixedWhite adds them: each primary's one emitter has the whole of its watts.
        Tristimulus white;
        for (std::size_t i = 0; i < 3; ++i)
            white = white + ratios[i] * (*primaries[i])[o];
        view.White = ChromaticityOf(white);
        view.Daylight = daylight[o];
        view.DeltaUV = DeltaUV(view.White, view.Daylight);
    }
    return seen;
}

DriftReport SourceCalculator::Drift(const PreparedSources &sources, const PowerRatios &ratios,
                                    const std::array<double, 3> &drift)
{
    const Observer &observer = ChosenObserver();
    for (std::size_t i = 0; i < 3; ++i) {
        // The negated test also rejects NaN, which fails every comparison.
        if (!(drift[i] >= 0.0) || !std::isfinite(drift[i]))
            throw DriftError(SourceProblem::DriftNegative, static_cast<int>(i), -1, {}, observer);
    }
    // Every move checked before any is computed: the extremes of the box are the single moves.
    for (std::size_t i = 0; i < 3; ++i) {
        for (const double sign : {1.0, -1.0}) {
            std::array<double, 3> shift{};
            shift[i] = sign * drift[i];
            // The result is discarded: the call serves only to throw before any white is mixed.
            Shifted(sources.Primaries, shift, observer);
        }
    }

    DriftReport report;
    report.Drift = drift;
    // The nominal white and its luminance under the chosen observer are the baseline for every
    // shifted point.
    double nominalLuminance = 0.0;
    const ChromaticityXY nominal = ChromaticityOf(
        MixedWhite(sources.Primaries, ratios, m_Settings.Observer, &nominalLuminance));
    report.NominalWhite = nominal;

    const auto pointAt = [&](const std::array<double, 3> &shift) {
        DriftPoint point;
        point.Shift = shift;
        double luminance = 0.0;
        point.White = ChromaticityOf(MixedWhite(Shifted(sources.Primaries, shift, observer), ratios,
                                                m_Settings.Observer, &luminance));
        point.DeltaUV = DeltaUV(point.White, nominal);
        // A percentage. For example, a luminance at 0.98 of the nominal gives −2.0.
        point.LuminanceChange = 100.0 * (checked::Div(luminance, nominalLuminance) - 1.0);
        return point;
    };

    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t s = 0; s < 2; ++s) {
            std::array<double, 3> shift{};
            // Single[i][0] is the shift of +drift and Single[i][1] the shift of −drift, applied to
            // primary i alone.
            shift[i] = s == 0 ? drift[i] : -drift[i];
            report.Single[i][s] = pointAt(shift);
        }
        // The worse of the two single moves, per nanometre. For example, 0.004 at a 2 nm drift
        // gives 0.002. A zero drift leaves it empty. For MostSensitive, ties keep the earlier
        // primary.
        if (drift[i] > 0.0) {
            report.DeltaUVPerNm[i] =
                std::max(report.Single[i][0].DeltaUV, report.Single[i][1].DeltaUV) / drift[i];
            if (!report.MostSensitive ||
                *report.DeltaUVPerNm[i] >
                    *report.DeltaUVPerNm[static_cast<std::size_t>(*report.MostSensitive)])
                report.MostSensitive = static_cast<int>(i);
        }
    }
    // Bit 4 is red, bit 2 green and bit 1 blue; a set bit means +drift. For example, corner 5
    // (binary 101) is +red, −green, +blue. For WorstCorner, ties keep the earlier corner.
    for (std::size_t corner = 0; corner < 8; ++corner) {
        const std::array<double, 3> shift = {
            corner & 4 ? drift[0] : -drift[0],
            corner & 2 ? drift[1] : -drift[1],
            corner & 1 ? drift[2] : -drift[2],
        };
        report.Corners[corner] = pointAt(shift);
        if (report.Corners[corner].DeltaUV >
            report.Corners[static_cast<std::size_t>(report.WorstCorner)].DeltaUV)
            report.WorstCorner = static_cast<int>(corner);
    }
    return report;
}

std::optional<NearestWhite> SourceCalculator::NearestReachableWhite(const PreparedSources &sources,
                                                                    ChromaticityXY white) const
{
    const Matrix3 &m = sources.PrimaryMatrix;
    std::array<ChromaticityXY, 3> xy, uv;
    for (std::size_t i = 0; i < 3; ++i) {
        xy[i] = {m[kRowX * 3 + i], m[kRowY * 3 + i]};
        uv[i] = ToUV(xy[i]);
    }
    const ChromaticityXY w = ToUV(white);
    // The sign of each edge's cross product is compared with the triangle's own orientation, so
    // either winding works. A degenerate triangle counts as outside. A white exactly on an edge
    // counts as inside and gives no result.
    const double orientation = Cross(uv[0], uv[1], uv[2]);
    bool outside = orientation == 0.0;
    for (std::size_t i = 0; i < 3 && !outside; ++i)
        outside = Cross(uv[i], uv[(i + 1) % 3], w) * orientation < 0.0;
    if (!outside)
        return std::nullopt;

    NearestWhite nearest;
    double best = INFINITY, bestT = 0.0;
    std::size_t bestEdge = 0;
    // The white is projected onto each edge and clamped to the segment. The closest point wins,
    // and ties keep the earlier edge.
    for (std::size_t i = 0; i < 3; ++i) {
        const ChromaticityXY a = uv[i], b = uv[(i + 1) % 3];
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0.0 ? ((w.X - a.X) * dx + (w.Y - a.Y) * dy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const ChromaticityXY q = {a.X + t * dx, a.Y + t * dy};
        const double distance = std::hypot(w.X - q.X, w.Y - q.Y);
        if (distance < best) {
            best = distance;
            bestT = t;
            bestEdge = i;
            nearest.UV = q;
        }
    }
    nearest.DeltaUV = best;
    const std::size_t i = bestEdge, j = (bestEdge + 1) % 3;
    // A projection clamped to a corner puts all the power in that single primary.
    if (bestT == 0.0) {
        nearest.UV = uv[i];
        nearest.XY = xy[i];
        nearest.PowerShares[i] = 1.0;
        return nearest;
    }
    if (bestT == 1.0) {
        nearest.UV = uv[j];
        nearest.XY = xy[j];
        nearest.PowerShares[j] = 1.0;
        return nearest;
    }
    nearest.XY = FromUV(nearest.UV);

    // a T_i + b T_j has the chromaticity of the point, T one watt of a primary: solved in
    // the coordinate in which the two primaries differ more.
    const auto tristimulus = [&](std::size_t c) {
        // The per-watt tristimulus is rebuilt from the column: X = x / y · Yw and Z = z / y · Yw.
        const double y = xy[c].Y, perWatt = sources.YPerWatt[c];
        return Tristimulus{xy[c].X / y * perWatt, perWatt, m[kRowZ * 3 + c] / y * perWatt};
    };
    const Tristimulus ti = tristimulus(i), tj = tristimulus(j);
    const double si = (ti.X + ti.Y) + ti.Z, sj = (tj.X + tj.Y) + tj.Z;
    // Solving in the coordinate where the two primaries differ more keeps B − A away from zero.
    const bool useX = std::fabs(xy[i].X - xy[j].X) >= std::fabs(xy[i].Y - xy[j].Y);
    const double q = useX ? nearest.XY.X : nearest.XY.Y;
    const double A = (useX ? ti.X : ti.Y) - q * si;
    const double B = (useX ? tj.X : tj.Y) - q * sj;
    // The condition a·A + b·B = 0 with a + b = 1 gives a = B / (B − A) and b = −A / (B − A). For
    // example, A = −1 and B = 3 give 0.75 and 0.25.
    nearest.PowerShares[i] = checked::Div(B, B - A);
    nearest.PowerShares[j] = checked::Div(-A, B - A);
    return nearest;
}

namespace {

std::vector<double> SteppedWavelengths(int primaryIndex, double first, double last, double step)
{
    // The negated tests also reject a NaN step or a NaN bound.
    if (!(step > 0.0) || !std::isfinite(step) || !(last >= first))
        throw SourceError(SourceProblem::NotFinite, primaryIndex, -1,
                          std::string(PrimaryName(primaryIndex)) +
                              ": a range needs a first wavelength up to the last and a step "
                              "above 0");
    // The 1e-9 absorbs rounding in the division, so that 400 to 410 in steps of 0.1 yields 101
    // values rather than 100. The last value is included only when a step lands on it. For
    // example, 400 to 405 in steps of 2 gives 400, 402, 404. The min keeps every value at or below
    // last.
    const auto count = static_cast<std::size_t>(std::floor((last - first) / step + 1e-9)) + 1;
    std::vector<double> wavelengths;
    wavelengths.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        wavelengths.push_back(std::min(first + static_cast<double>(k) * step, last));
    return wavelengths;
}

} // namespace

SweptPrimary::SweptPrimary(EmitterCache &cache, int primaryIndex, double first, double last,
                           double step, double fwhm)
    : SweptPrimary(cache, primaryIndex, SteppedWavelengths(primaryIndex, first, last, step), fwhm)
{
}

// Each wavelength is checked as a single-line emitter under the cache's chosen observer. Its
// column always comes from the functions, even at whole nanometres.
SweptPrimary::SweptPrimary(EmitterCache &cache, int primaryIndex, std::vector<double> wavelengths,
                           double fwhm)
    : m_Wavelengths(std::move(wavelengths))
{
    const Observer &observer = ObserverOf(cache.Chosen());
    m_Columns.reserve(m_Wavelengths.size());
    for (const double wavelength : m_Wavelengths) {
        CheckPrimary({Emitter{wavelength, fwhm, 1.0}}, primaryIndex, observer);
        const PrimaryColumn column = FunctionsColumn(cache.Seen(wavelength, fwhm),
                                                     cache.LuminousEfficiency(wavelength, fwhm));
        m_Columns.push_back(column);
    }
}

// Like Solve on the functions path, but it takes any three separately built columns. The first
// column without luminance, in red, green, blue order, throws.
PowerRatios SolveColumns(const PrimaryColumn &red, const PrimaryColumn &green,
                         const PrimaryColumn &blue, const Chromaticity &white)
{
    const std::array<const PrimaryColumn *, 3> columns = {&red, &green, &blue};
    Matrix3 matrix;
    std::array<double, 3> yPerWatt;
    for (std::size_t c = 0; c < 3; ++c) {
        if (!(columns[c]->YPerWatt > 0.0))
            throw ENoLuminance(static_cast<int>(c));
        matrix[kRowX * 3 + c] = columns[c]->X;
        matrix[kRowY * 3 + c] = columns[c]->Y;
        matrix[kRowZ * 3 + c] = columns[c]->Z;
        yPerWatt[c] = columns[c]->YPerWatt;
    }
    PowerRatios ratios{};
    SolvePowerRatios(matrix, white, yPerWatt, ratios);
    return ratios;
}

} // namespace pelmora
