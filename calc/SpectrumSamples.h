#pragma once

#include "calc/Emitters.h"
#include "calc/MeasuredSpectrum.h"
#include "calc/Observers.h"

#include <vector>

namespace pelmora {

// What a spectra plot draws: the relative power of each emitter at a wavelength, a primary's
// emitters together, and an observer's functions, sampled for a curve.

// The emitter's relative power at the wavelength, 1 at its peak: a Gaussian or Lorentzian of
// its FWHM centred on its wavelength (half its peak at FWHM / 2 either side), or a measured
// spectrum moved by its shift and linear between its samples, zero outside them. A line of no
// width has no curve: 1 at its wavelength exactly, 0 elsewhere.
double RelativePowerAt(const Emitter &emitter, LineShape shape, double wavelength);

// One point of a curve.
struct CurvePoint
{
    double Wavelength = 0.0;
    double Value = 0.0;

    friend bool operator==(const CurvePoint &, const CurvePoint &) = default;
};

// A line of no width, drawn as a narrow bar of its height.
struct SpectrumBar
{
    double Wavelength = 0.0;
    double Height = 0.0;

    friend bool operator==(const SpectrumBar &, const SpectrumBar &) = default;
};

// A primary sampled between two wavelengths: its emitters with a width (or a spectrum) summed
// into one curve, its lines as bars. Each emitter stands at its share of the primary (the
// shares normalised to add up to 1) times its relative power, so that the heights read as the
// shares; the whole primary is then divided by its highest point or bar, so that its peak is 1.
// The curve's wavelengths increase and hold first and last, every step nm between them, and
// each emitter's own nodes (its centre and points across its width; a measured spectrum's
// samples, moved), so that a narrow line keeps its shape at any step.
struct PrimarySamples
{
    std::vector<CurvePoint> Curve;
    std::vector<SpectrumBar> Lines;
};
// first < last, step > 0; the primary's emitters pass ProblemOf.
PrimarySamples SamplePrimary(const Primary &primary, LineShape shape, double first, double last,
                             double step);

// An observer's colour-matching functions and photometry's V(lambda) at every whole
// nanometre from first to last that the observer holds, in their own units (ybar and V peak
// at 1).
struct ObserverSamples
{
    std::vector<CurvePoint> XBar;
    std::vector<CurvePoint> YBar;
    std::vector<CurvePoint> ZBar;
    std::vector<CurvePoint> Luminous;
    double Highest = 0.0; // the highest value of the four
};
ObserverSamples SampleObserver(const Observer &observer, int first, int last);

} // namespace pelmora
