/*
 * Checks laser emitters and turns each into the tristimulus values that one watt of it gives an
 * observer. ProblemOf and CheckPrimary refuse bad input with one-line texts built by Describe.
 * EmitterTristimulus integrates a Gaussian or Lorentzian line against the observer's linearly
 * interpolated rows, one segment at a time, using closed-form tail and moment terms from
 * ShapeNodes. EmitterCache memoises these integrals, and the integrals of measured spectra, per
 * observer, wavelength, width and spectrum. ResponseOf sums a primary's emitters by normalised
 * share into one watt's values, chromaticity and luminous efficiency.
 */
#include "calc/Emitters.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <numbers>

namespace pelmora {
namespace {

// The shortest text that reads back as the number.
std::string Number(double value)
{
    // to_chars with no format writes the shortest round-trip form, and 32 characters hold it for
    // any double.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Describe(SourceProblem problem, const Emitter &emitter, const Observer &observer)
{
    // Built once for the three problems that quote the observer's range.
    const std::string range = Number(observer.First) + " to " + Number(observer.Last) + " nm";
    switch (problem) {
    case SourceProblem::NoEmitter:
        return "no emitter; accepted: one or more";
    case SourceProblem::NotFinite:
        return "not a finite number; accepted: a wavelength, width and share in decimals";
    case SourceProblem::NegativeWidth:
    // Both width problems share one text quoting the accepted 0 to kMaxFwhm.
    case SourceProblem::TooWide:
        return "width " + Number(emitter.Fwhm) + " nm; accepted: 0 to " + Number(kMaxFwhm) + " nm";
    case SourceProblem::ShareNotPositive:
        return "share " + Number(emitter.Share) + "; accepted: a share above 0";
    case SourceProblem::OutsideObserver:
        return "wavelength " + Number(emitter.Wavelength) + " nm is outside the " + observer.Title +
               " observer's " + range;
    case SourceProblem::DriftNegative:
        return "drift below 0 nm; accepted: 0 nm or more";
    case SourceProblem::DriftOutsideObserver:
        return "drifted to " + Number(emitter.Wavelength) + " nm, outside the " + observer.Title +
               " observer's " + range;
    case SourceProblem::SpectrumUnseen:
        // For a measured emitter the spectrum's name is quoted; the empty text only keeps the
        // expression valid when there is none.
        return "the measured spectrum " + (emitter.Spectrum ? emitter.Spectrum->Name() : "") +
               " has no power the " + observer.Title + " observer sees; accepted: power within " +
               range;
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return "refused";
}

// The normalised line shape, as the tail beyond a node and the first moment over a segment.
// Nodes are whole nanometres; every sum below is over nodes of both tables.
struct ShapeNodes
{
    LineShape Shape;
    double Centre;
    double Scale; // the Gaussian's sigma * sqrt(2), or the Lorentzian's half width gamma

    // Standard turns a wavelength into the unitless distance u. For example, with Centre 450 and
    // Scale 2, 452 nm gives u = 1.
    double Standard(double wavelength) const { return (wavelength - Centre) / Scale; }

    // The probability beyond the node on its own side of the centre: accurate far out in
    // either tail, where a difference of two cumulative values would cancel.
    double Tail(double u) const
    {
        // With Scale = sigma sqrt2, the Gaussian mass beyond u is erfc(|u|)/2; u = 1 gives about
        // 0.0786.
        if (Shape == LineShape::Gaussian)
            return 0.5 * std::erfc(std::fabs(u));
        // The Cauchy tail beyond u is 1/2 - atan(|u|)/pi, rewritten as atan(1/|u|)/pi so it does
        // not cancel for large |u|. u = 0 is handled apart to avoid 1/0; u = 1 gives 0.25.
        return u == 0.0 ? 0.5 : std::atan(1.0 / std::fabs(u)) / std::numbers::pi;
    }

    // The part of the moment integral that belongs to the node: the first moment about the
    // centre over [a, b] is Moment(a) - Moment(b).
    double Moment(double u) const
    {
        // The density times (lambda - centre) integrates, in u, to -Scale e^(-u^2)/(2 sqrt(pi))
        // for the Gaussian and to gamma log(1 + u^2)/(2 pi) for the Lorentzian. Moment is that
        // antiderivative negated.
        if (Shape == LineShape::Gaussian)
            return Scale / (2.0 * std::sqrt(std::numbers::pi)) * std::exp(-u * u);
        return -Scale / (2.0 * std::numbers::pi) * std::log1p(u * u);
    }

    // Far enough that nothing of a Gaussian is left beyond (erfc(30) underflows to 0).
    bool Negligible(double ua, double ub) const
    {
        // Only Gaussian segments are skipped; a Lorentzian's heavy tails are integrated over every
        // segment. ua > 30 means the whole segment lies more than 30 units above the centre.
        return Shape == LineShape::Gaussian && (ua > 30.0 || ub < -30.0);
    }
};

// The probability between two nodes from their tails.
double MassBetween(double ua, double ta, double ub, double tb)
{
    // Tails are measured away from the centre, so the signs of the ends pick the formula. Both
    // ends above the centre give ta - tb, both below give tb - ta, and a segment straddling the
    // centre gives one minus both tails. For a Gaussian from -1 to 1 that is 1 - 2(0.0786), about
    // 0.843.
    if (ua >= 0.0)
        return ta - tb;
    if (ub <= 0.0)
        return tb - ta;
    return (1.0 - ta) - tb;
}

} // namespace

const char *LineShapeName(LineShape shape)
{
    return shape == LineShape::Gaussian ? "gaussian" : "lorentzian";
}

std::optional<LineShape> LineShapeNamed(std::string_view name)
{
    if (name == "gaussian")
        return LineShape::Gaussian;
    if (name == "lorentzian")
        return LineShape::Lorentzian;
    return std::nullopt;
}

ENoLuminance::ENoLuminance(int primary)
    : Exception(ErrorCode::NoLuminance,
                std::string("The ") + PrimaryName(primary) +
                    " primary's emitters give no luminance under this observer"),
      m_Primary(primary)
{
}

const char *PrimaryName(int primary)
{
    static constexpr const char *kNames[] = {"red", "green", "blue"};
    // Indices outside 0 to 2 get a generic word instead of reading past the array.
    return primary >= 0 && primary < 3 ? kNames[primary] : "primary";
}

Emitter MeasuredEmitter(SharedSpectrum spectrum, double share)
{
    Emitter emitter;
    // Standing at the spectrum's own peak makes Shift() 0, which is the spectrum as measured.
    emitter.Wavelength = spectrum->Peak();
    emitter.Share = share;
    emitter.Spectrum = std::move(spectrum);
    return emitter;
}

std::optional<SpectrumFigures> FiguresOf(const Primary &primary)
{
    if (primary.size() != 1 || !primary[0].Spectrum)
        return std::nullopt;
    const MeasuredSpectrum &spectrum = *primary[0].Spectrum;
    const double shift = primary[0].Shift();
    // Peak and centroid move with the emitter's shift; the width does not.
    return SpectrumFigures{spectrum.Peak() + shift, spectrum.Centroid() + shift, spectrum.Fwhm()};
}

std::optional<SourceProblem> ProblemOf(const Emitter &emitter, const Observer &observer)
{
    // A measured emitter is judged by what the observer sees of its shifted spectrum. Its Fwhm is
    // not checked, and its wavelength need not lie within the observer's range.
    if (emitter.Spectrum) {
        if (!std::isfinite(emitter.Wavelength) || !std::isfinite(emitter.Share))
            return SourceProblem::NotFinite;
        if (!(emitter.Share > 0.0))
            return SourceProblem::ShareNotPositive;
        const Tristimulus seen = MeasuredTristimulus(observer, *emitter.Spectrum, emitter.Shift());
        // The negated comparison also refuses a NaN sum.
        if (!(seen.X + seen.Y + seen.Z > 0.0))
            return SourceProblem::SpectrumUnseen;
        return std::nullopt;
    }
    // The order of the checks decides which problem is reported when several apply: not finite,
    // then width, then share, then range.
    if (!std::isfinite(emitter.Wavelength) || !std::isfinite(emitter.Fwhm) ||
        !std::isfinite(emitter.Share))
        return SourceProblem::NotFinite;
    if (emitter.Fwhm < 0.0)
        return SourceProblem::NegativeWidth;
    if (emitter.Fwhm > kMaxFwhm)
        return SourceProblem::TooWide;
    if (!(emitter.Share > 0.0))
        return SourceProblem::ShareNotPositive;
    if (!observer.Holds(emitter.Wavelength))
        return SourceProblem::OutsideObserver;
    return std::nullopt;
}

void CheckPrimary(const Primary &primary, int primaryIndex, const Observer &observer)
{
    // NoEmitter quotes no field, so Describe is given a default Emitter.
    if (primary.empty())
        throw SourceError(SourceProblem::NoEmitter, primaryIndex, -1,
                          std::string(PrimaryName(primaryIndex)) + ": " +
                              Describe(SourceProblem::NoEmitter, {}, observer));
    for (std::size_t i = 0; i < primary.size(); ++i) {
        if (const auto problem = ProblemOf(primary[i], observer)) {
            // Stops at the first refused emitter. The text numbers emitters from 1, while
            // EmitterIndex stays 0-based.
            throw SourceError(*problem, primaryIndex, static_cast<int>(i),
                              std::string(PrimaryName(primaryIndex)) + " emitter " +
                                  std::to_string(i + 1) + ": " +
                                  Describe(*problem, primary[i], observer));
        }
    }
}

SourceError DriftError(SourceProblem problem, int primaryIndex, int emitterIndex,
                       const Emitter &moved, const Observer &observer)
{
    std::string where = PrimaryName(primaryIndex);
    // A negative emitterIndex (a drift of the whole primary) names only the primary.
    if (emitterIndex >= 0)
        where += " emitter " + std::to_string(emitterIndex + 1);
    return SourceError(problem, primaryIndex, emitterIndex,
                       where + ": " + Describe(problem, moved, observer));
}

namespace {

// The Gaussian's sigma * sqrt(2) or the Lorentzian's half width gamma, from the FWHM.
double ScaleOf(LineShape shape, double fwhm)
{
    // For a Gaussian, FWHM = 2 sqrt(2 ln2) sigma, and the result is scaled by sqrt2 to match
    // erfc's variable: a FWHM of 2.3548 nm gives sigma 1 and Scale 1.414. A Lorentzian's FWHM is 2
    // gamma.
    return shape == LineShape::Gaussian
               ? fwhm / (2.0 * std::sqrt(2.0 * std::numbers::ln2)) * std::numbers::sqrt2
               : fwhm / 2.0;
}

} // namespace

double LineMassBetween(LineShape shape, double wavelength, double fwhm, double first, double last)
{
    // A line carries its whole watt at one wavelength, counted when it lies in the closed
    // interval.
    if (fwhm == 0.0)
        return wavelength >= first && wavelength <= last ? 1.0 : 0.0;
    const ShapeNodes nodes{shape, wavelength, ScaleOf(shape, fwhm)};
    const double ua = nodes.Standard(first);
    const double ub = nodes.Standard(last);
    return MassBetween(ua, nodes.Tail(ua), ub, nodes.Tail(ub));
}

Tristimulus EmitterTristimulus(const Observer &seenBy, LineShape shape, double wavelength,
                               double fwhm)
{
    if (fwhm == 0.0)
        return seenBy.At(wavelength);

    const ShapeNodes nodes{shape, wavelength, ScaleOf(shape, fwhm)};
    const std::int32_t first = seenBy.First;
    const std::int32_t last = seenBy.Last;
    Tristimulus sum;
    double ua = nodes.Standard(first);
    double ta = nodes.Tail(ua);
    double ma = nodes.Moment(ua);
    // stale marks that ta and ma belong to a node before skipped segments. They are recomputed
    // only when a segment is actually integrated, which saves erfc and exp calls far out in the
    // tails.
    bool stale = false;
    for (std::int32_t a = first; a < last; ++a) {
        const double ub = nodes.Standard(a + 1);
        if (nodes.Negligible(ua, ub)) {
            // Nothing of the line here: the node's tail and moment only when next needed.
            ua = ub;
            stale = true;
            continue;
        }
        if (stale) {
            ta = nodes.Tail(ua);
            ma = nodes.Moment(ua);
            stale = false;
        }
        const double tb = nodes.Tail(ub);
        const double mb = nodes.Moment(ub);
        // Over [a, a + 1] the functions are f(a) + (f(a + 1) - f(a)) (lambda - a), so the
        // integral is f(a) M0 + (f(a + 1) - f(a)) ((centre - a) M0 + M1).
        const double m0 = MassBetween(ua, ta, ub, tb);
        // lever is the integral of (lambda - a) times the density over the segment: (centre - a)
        // M0 plus the moment about the centre, M(a) - M(b).
        const double lever = (wavelength - a) * m0 + (ma - mb);
        // Rows are indexed from the observer's First, and a + 1 never passes Last, so fb stays
        // within the table.
        const ColourMatchingRow &fa = seenBy.Rows[static_cast<std::size_t>(a - seenBy.First)];
        const ColourMatchingRow &fb = seenBy.Rows[static_cast<std::size_t>(a + 1 - seenBy.First)];
        sum.X += fa.XBar * m0 + (fb.XBar - fa.XBar) * lever;
        sum.Y += fa.YBar * m0 + (fb.YBar - fa.YBar) * lever;
        sum.Z += fa.ZBar * m0 + (fb.ZBar - fa.ZBar) * lever;
        // Node b's tail and moment are carried to the next segment, so each node is evaluated
        // once.
        ua = ub;
        ta = tb;
        ma = mb;
    }
    return sum;
}

std::size_t EmitterCache::KeyHash::operator()(const Key &key) const
{
    // Bit patterns are hashed, so -0 and 0 would hash apart while comparing equal; this is why
    // Fwhm is folded wherever a key is built. The spectrum's address separates measured emitters
    // at the same wavelength.
    const auto w = std::bit_cast<std::uint64_t>(key.Wavelength);
    const auto f = std::bit_cast<std::uint64_t>(key.Fwhm);
    return std::hash<std::uint64_t>()(w * 0x9E3779B97F4A7C15ull ^ (f + 0x632BE59BD9B4E019ull) ^
                                      static_cast<std::uint64_t>(key.SeenBy) ^
                                      (std::bit_cast<std::uintptr_t>(key.Spectrum) << 7));
}

EmitterCache::Key EmitterCache::KeyOf(ObserverId seenBy, const Emitter &emitter)
{
    // 0 and -0 are the same line.
    return {seenBy, emitter.Wavelength, emitter.Fwhm == 0.0 ? 0.0 : emitter.Fwhm,
            emitter.Spectrum.get()};
}

const Tristimulus &EmitterCache::Seen(ObserverId seenBy, const Emitter &emitter)
{
    // Unmeasured emitters go to the wavelength-and-width overload, whose keys hold a null
    // spectrum, so both overloads share one map.
    if (!emitter.Spectrum)
        return Seen(seenBy, emitter.Wavelength, emitter.Fwhm);
    const Key key = KeyOf(seenBy, emitter);
    const auto found = m_Values.find(key);
    if (found != m_Values.end())
        return found->second;
    // The key holds only a raw pointer. Keeping an owner in m_Spectra keeps the spectrum alive, so
    // its address cannot be reused by another spectrum and match an old key.
    if (std::find(m_Spectra.begin(), m_Spectra.end(), emitter.Spectrum) == m_Spectra.end())
        m_Spectra.push_back(emitter.Spectrum);
    const Tristimulus value =
        MeasuredTristimulus(ObserverOf(seenBy), *emitter.Spectrum, emitter.Shift());
    // References into an unordered_map survive later insertions and rehashes, so returned
    // references stay usable while the cache lives.
    return m_Values.emplace(key, value).first->second;
}

double EmitterCache::LuminousEfficiency(const Emitter &emitter)
{
    // The photometric Y is cached under that observer's id, so it is shared with any direct Seen
    // under it.
    return Seen(PhotometricObserver().Id, emitter).Y;
}

const Tristimulus *EmitterCache::Find(ObserverId seenBy, const Emitter &emitter) const
{
    const auto found = m_Values.find(KeyOf(seenBy, emitter));
    return found == m_Values.end() ? nullptr : &found->second;
}

EmitterCache::EmitterCache(ObserverId chosen, LineShape shape) : m_Chosen(chosen), m_Shape(shape) {}

const Tristimulus &EmitterCache::Seen(ObserverId seenBy, double wavelength, double fwhm)
{
    // 0 and -0 are the same line.
    const Key key{seenBy, wavelength, fwhm == 0.0 ? 0.0 : fwhm};
    const auto found = m_Values.find(key);
    if (found != m_Values.end())
        return found->second;
    // Every computed line uses the cache's single shape, so the key need not hold it.
    const Tristimulus value = EmitterTristimulus(ObserverOf(seenBy), m_Shape, wavelength, fwhm);
    return m_Values.emplace(key, value).first->second;
}

double EmitterCache::LuminousEfficiency(double wavelength, double fwhm)
{
    return Seen(PhotometricObserver().Id, wavelength, fwhm).Y;
}

const Tristimulus *EmitterCache::Find(ObserverId seenBy, double wavelength, double fwhm) const
{
    // Width is folded as in Seen, so Find hits what Seen stored.
    const auto found = m_Values.find(Key{seenBy, wavelength, fwhm == 0.0 ? 0.0 : fwhm});
    return found == m_Values.end() ? nullptr : &found->second;
}

PrimaryResponse ResponseOf(const Primary &primary, int primaryIndex, EmitterCache &cache)
{
    return ResponseOf(primary, primaryIndex, cache, cache.Chosen());
}

PrimaryResponse ResponseOf(const Primary &primary, int primaryIndex, EmitterCache &cache,
                           ObserverId seenBy)
{
    // Shares are normalised by their sum: shares 1 and 3 give the emitters 0.25 and 0.75 of the
    // watt.
    double shares = 0.0;
    for (const Emitter &emitter : primary)
        shares += emitter.Share;
    PrimaryResponse response;
    response.Emitters.reserve(primary.size());
    for (const Emitter &emitter : primary) {
        const Tristimulus &seen = cache.Seen(seenBy, emitter);
        const double part = emitter.Share / shares;
        response.Emitters.push_back(seen);
        response.PerWatt = response.PerWatt + part * seen;
        // Efficiency always goes through the photometric observer, whatever seenBy is, weighted by
        // the same part.
        response.LuminousEfficiency += part * cache.LuminousEfficiency(emitter);
    }
    // The negated test also catches a NaN sum, and it raises before ChromaticityOf would divide by
    // the sum.
    if (!(response.PerWatt.X + response.PerWatt.Y + response.PerWatt.Z > 0.0))
        throw ENoLuminance(primaryIndex);
    response.Chromaticity = ChromaticityOf(response.PerWatt);
    return response;
}

} // namespace pelmora
