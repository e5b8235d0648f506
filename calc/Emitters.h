#pragma once

#include "calc/FloatErrors.h"
#include "calc/MeasuredSpectrum.h"
#include "calc/Observers.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmora {

// The line shape of every emitter with a width: a normal distribution or a Cauchy one, of
// the emitter's full width at half maximum.
enum class LineShape {
    Gaussian,
    Lorentzian,
};

const char *LineShapeName(LineShape shape); // "gaussian", "lorentzian"
std::optional<LineShape> LineShapeNamed(std::string_view name);

// One laser diode of a primary. Wavelength and width in nm, decimals allowed; a width of 0
// is a line. Share: the emitter's part of its primary's radiant power, relative to the
// other emitters' shares (a primary's shares are normalised to add up to 1).
// A measured emitter has a Spectrum: its Wavelength is where the spectrum's peak stands (the
// spectrum's Peak(), moved by a drift), which shifts the whole spectrum; its Fwhm is 0 and
// unused (the spectrum has its own width).
struct Emitter
{
    double Wavelength = 0.0;
    double Fwhm = 0.0;
    double Share = 1.0;
    SharedSpectrum Spectrum = nullptr;

    bool Measured() const { return Spectrum != nullptr; }
    // How far a measured emitter's spectrum is moved from where it was measured.
    double Shift() const { return Spectrum ? Wavelength - Spectrum->Peak() : 0.0; }

    friend bool operator==(const Emitter &, const Emitter &) = default;
};

// A primary: one or more emitters.
using Primary = std::vector<Emitter>;

// The measured emitter of the spectrum as it was measured.
Emitter MeasuredEmitter(SharedSpectrum spectrum, double share = 1.0);

// A measured primary's figures in nm, where it stands (moved with its emitter's shift).
struct SpectrumFigures
{
    double Peak = 0.0;
    double Centroid = 0.0;
    double Fwhm = 0.0;
};
// The figures of a primary that is one measured emitter; none for any other primary.
std::optional<SpectrumFigures> FiguresOf(const Primary &primary);

inline constexpr double kMaxFwhm = 100.0; // nm

// What is wrong with an emitter or a primary given to the core.
enum class SourceProblem {
    NoEmitter,            // a primary without emitters
    NotFinite,            // a wavelength, width or share that is not a finite number
    NegativeWidth,        // FWHM < 0
    TooWide,              // FWHM > kMaxFwhm
    ShareNotPositive,     // share <= 0
    OutsideObserver,      // the wavelength is outside the observer's functions
    DriftNegative,        // a drift < 0 (or not finite)
    DriftOutsideObserver, // the drift moves an emitter outside the observer's functions
    SpectrumUnseen        // a measured spectrum the observer's functions see none of
};

// Bad input at the core's boundary, refused before any calculation: its text is one line
// that names the primary, the emitter and what is accepted, such as
// "red emitter 2: width 120 nm; accepted: 0 to 100 nm". Primary and Emitter are indices
// (red 0, green 1, blue 2; the first emitter 0), -1 where none applies.
class SourceError : public Exception
{
public:
    SourceError(SourceProblem problem, int primary, int emitter, std::string message)
        : Exception(ErrorCode::Source, std::move(message)), m_Problem(problem), m_Primary(primary),
          m_Emitter(emitter)
    {
    }

    SourceProblem Problem() const { return m_Problem; }
    int PrimaryIndex() const { return m_Primary; }
    int EmitterIndex() const { return m_Emitter; }

private:
    SourceProblem m_Problem;
    int m_Primary;
    int m_Emitter;
};

// A calculation error: the primary's emitters together give no luminance under the
// observer, so no power of it mixes any white.
class ENoLuminance : public Exception
{
public:
    explicit ENoLuminance(int primary);
    // Red 0, green 1, blue 2.
    int PrimaryIndex() const { return m_Primary; }

private:
    int m_Primary;
};

// "red", "green", "blue".
const char *PrimaryName(int primary);

// The error for a drift: DriftNegative (emitterIndex -1) or DriftOutsideObserver, where moved
// is the emitter at its drifted wavelength.
SourceError DriftError(SourceProblem problem, int primaryIndex, int emitterIndex,
                       const Emitter &moved, const Observer &observer);

// What is wrong with the emitter under the observer, if anything.
std::optional<SourceProblem> ProblemOf(const Emitter &emitter, const Observer &observer);

// Throws SourceError for the first emitter of the primary that ProblemOf refuses, or for a
// primary without emitters.
void CheckPrimary(const Primary &primary, int primaryIndex, const Observer &observer);

// The tristimulus values that one watt of the emitter's power gives to seenBy's functions.
// One watt is the whole line over all wavelengths: the line shape centred on the wavelength
// and normalised over the real line, so that whatever lies outside seenBy's range carries
// watts that it does not see. The values are the exact integral of that spectrum times
// seenBy's functions, linearly interpolated between their 1-nm rows, over seenBy's range
// (closed forms on each 1-nm segment: erf and exp for the Gaussian, arctan and log for the
// Lorentzian). A line (width 0) gives seenBy's interpolated functions at its wavelength,
// zero where seenBy holds none. Units: the functions' own per watt, so that Y is a luminous
// efficiency from 0 to 1 and 683 Y is lm/W when seenBy is the photometric observer. The
// emitter must pass ProblemOf.
Tristimulus EmitterTristimulus(const Observer &seenBy, LineShape shape, double wavelength,
                               double fwhm);

// The part of one watt of the line that lies between two wavelengths (first <= last): the
// shape's closed-form mass there, 1 for a line at a wavelength between them, 0 otherwise.
double LineMassBetween(LineShape shape, double wavelength, double fwhm, double first, double last);

// Each distinct emitter's tristimulus values computed once, for one chosen observer (the
// default one to see them) and one line shape. Not thread-safe: one a thread, or fill it
// before the threads share it read-only through Find.
class EmitterCache
{
public:
    EmitterCache(ObserverId chosen, LineShape shape);

    ObserverId Chosen() const { return m_Chosen; }
    LineShape Shape() const { return m_Shape; }

    // One watt of the emitter seen by seenBy.
    const Tristimulus &Seen(ObserverId seenBy, double wavelength, double fwhm);
    // One watt of the emitter under the chosen observer.
    const Tristimulus &Seen(double wavelength, double fwhm)
    {
        return Seen(m_Chosen, wavelength, fwhm);
    }
    // The V(lambda)-weighted part of one watt (the photometric observer's Y): times 683, lm/W.
    double LuminousEfficiency(double wavelength, double fwhm);

    // Any emitter, measured or not (a measured one integrated once for each observer and shift).
    const Tristimulus &Seen(ObserverId seenBy, const Emitter &emitter);
    const Tristimulus &Seen(const Emitter &emitter) { return Seen(m_Chosen, emitter); }
    double LuminousEfficiency(const Emitter &emitter);

    // The values computed so far, nullptr for an emitter not yet seen.
    const Tristimulus *Find(ObserverId seenBy, double wavelength, double fwhm) const;
    const Tristimulus *Find(ObserverId seenBy, const Emitter &emitter) const;
    // How many integrals it has computed.
    std::size_t Computed() const { return m_Values.size(); }

private:
    struct Key
    {
        ObserverId SeenBy;
        double Wavelength;
        double Fwhm;
        const MeasuredSpectrum *Spectrum = nullptr;
        friend bool operator==(const Key &, const Key &) = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key &key) const;
    };

    static Key KeyOf(ObserverId seenBy, const Emitter &emitter);

    ObserverId m_Chosen;
    LineShape m_Shape;
    std::unordered_map<Key, Tristimulus, KeyHash> m_Values;
    // The measured spectra the keys point to, kept alive while the cache is.
    std::vector<SharedSpectrum> m_Spectra;
};

// One primary under one observer: a watt of it split between its emitters by their
// normalised shares.
struct PrimaryResponse
{
    Tristimulus PerWatt;               // tristimulus values of one watt
    ChromaticityXY Chromaticity;       // x, y of PerWatt
    double LuminousEfficiency = 0.0;   // V(lambda)-weighted part of one watt; times 683: lm/W
    std::vector<Tristimulus> Emitters; // one watt of each emitter, in the primary's order
};

// seenBy defaults to the cache's chosen observer. Raises ENoLuminance when the primary's
// X + Y + Z is zero (no chromaticity).
PrimaryResponse ResponseOf(const Primary &primary, int primaryIndex, EmitterCache &cache);
PrimaryResponse ResponseOf(const Primary &primary, int primaryIndex, EmitterCache &cache,
                           ObserverId seenBy);

} // namespace pelmora
