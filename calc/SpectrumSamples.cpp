/*
 * Samples emitters and observers for plotting. SamplePrimary builds a node grid, adds each widened
 * or measured emitter's own nodes from AddNodes, then sums every such emitter's share-weighted
 * RelativePowerAt at each node, while zero-width lines bypass the curve and become bars.
 * MeasuredAt interpolates a measured spectrum for RelativePowerAt, and SampleObserver reads an
 * observer's functions and photometric V at whole nanometres.
 */
#include "calc/SpectrumSamples.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelmora {

namespace {

// A measured spectrum's power at a wavelength where it was measured, linear between samples
// and zero outside them; its samples are kept relative to the highest, which is 1.
double MeasuredAt(const MeasuredSpectrum &spectrum, double wavelength)
{
    const std::vector<SpectrumSample> &samples = spectrum.Samples();
    // At the first and last sample exactly the power is the sample's own, so these bounds are
    // inclusive.
    if (wavelength < samples.front().Wavelength || wavelength > samples.back().Wavelength)
        return 0.0;
    // upper_bound finds the first sample strictly above the wavelength, so p is the one at or
    // below it; the range check above keeps after from being begin.
    const auto after = std::upper_bound(
        samples.begin(), samples.end(), wavelength,
        [](double w, const SpectrumSample &sample) { return w < sample.Wavelength; });
    // Only a wavelength equal to the last sample's reaches this, since larger ones returned 0.
    if (after == samples.end())
        return samples.back().Power;
    const SpectrumSample &q = *after;
    const SpectrumSample &p = *(after - 1);
    // E.g. p at 500 nm with power 0.2, q at 510 nm with 0.6, wavelength 505: 0.2 + 0.4 × 0.5 =
    // 0.4.
    return p.Power +
           (q.Power - p.Power) * ((wavelength - p.Wavelength) / (q.Wavelength - p.Wavelength));
}

// Where an emitter's curve bends: the nodes that a curve through its samples needs.
void AddNodes(const Emitter &emitter, double first, double last, std::vector<double> &nodes)
{
    const auto add = [&](double w) {
        if (w >= first && w <= last)
            nodes.push_back(w);
    };
    // A measured curve bends only at its samples, each moved by the emitter's shift like the curve
    // itself.
    if (emitter.Measured()) {
        for (const SpectrumSample &sample : emitter.Spectrum->Samples())
            add(sample.Wavelength + emitter.Shift());
        return;
    }
    // Across the width in steps of a twentieth of it, out to four widths either side, where a
    // Gaussian is below 1e-19 and a Lorentzian at 1/65 of its peak; then sparser further out.
    add(emitter.Wavelength);
    // E.g. Fwhm 2 nm: 80 steps of 0.1 nm reach 8 nm either side of the centre.
    for (int k = 1; k <= 80; ++k) {
        const double offset = emitter.Fwhm * k / 20.0;
        add(emitter.Wavelength - offset);
        add(emitter.Wavelength + offset);
    }
    // Then every whole width from 5 to 40 widths out; with Fwhm 2 nm, every 2 nm from 10 to 80 nm
    // away.
    for (int k = 5; k <= 40; ++k) {
        const double offset = emitter.Fwhm * k;
        add(emitter.Wavelength - offset);
        add(emitter.Wavelength + offset);
    }
}

} // namespace

double RelativePowerAt(const Emitter &emitter, LineShape shape, double wavelength)
{
    // The measured curve is moved right by the shift, so it is looked up at wavelength - shift.
    if (emitter.Measured())
        return MeasuredAt(*emitter.Spectrum, wavelength - emitter.Shift());
    // SamplePrimary keeps such lines out of the curve and draws them as bars instead.
    if (emitter.Fwhm == 0.0)
        return wavelength == emitter.Wavelength ? 1.0 : 0.0;
    // E.g. centre 520, Fwhm 4, wavelength 522: u = 1, and both the Gaussian exp(-ln2) and the
    // Lorentzian 1 / 2 give 0.5.
    const double u = 2.0 * (wavelength - emitter.Wavelength) / emitter.Fwhm; // +-1 at half
    if (shape == LineShape::Gaussian)
        return std::exp(-std::numbers::ln2 * u * u);
    return 1.0 / (1.0 + u * u);
}

PrimarySamples SamplePrimary(const Primary &primary, LineShape shape, double first, double last,
                             double step)
{
    // Each emitter's weight is its share over this sum, so the weights of a primary add up to 1.
    double shares = 0.0;
    for (const Emitter &emitter : primary)
        shares += emitter.Share;

    std::vector<double> nodes;
    // Whole steps from first, then last itself; e.g. first 400, last 405, step 2 gives 400, 402,
    // 404, 405.
    const auto steps = static_cast<long>(std::floor((last - first) / step));
    nodes.reserve(static_cast<std::size_t>(steps) + 2);
    for (long k = 0; k <= steps; ++k)
        nodes.push_back(first + static_cast<double>(k) * step);
    nodes.push_back(last);

    PrimarySamples samples;
    for (const Emitter &emitter : primary) {
        // A line of no width becomes a bar only inside the range, its height its normalised share;
        // every other emitter adds nodes instead.
        if (!emitter.Measured() && emitter.Fwhm == 0.0) {
            if (emitter.Wavelength >= first && emitter.Wavelength <= last)
                samples.Lines.push_back({emitter.Wavelength, emitter.Share / shares});
        } else {
            AddNodes(emitter, first, last, nodes);
        }
    }
    std::sort(
        samples.Lines.begin(), samples.Lines.end(),
        [](const SpectrumBar &a, const SpectrumBar &b) { return a.Wavelength < b.Wavelength; });
    // Sorting and then unique drops nodes given twice, such as last on the step grid or a centre
    // on a grid point.
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());

    samples.Curve.reserve(nodes.size());
    double highest = 0.0;
    // Each node's value sums all widened and measured emitters, so overlapping emitters add up.
    for (const double w : nodes) {
        double value = 0.0;
        for (const Emitter &emitter : primary) {
            if (emitter.Measured() || emitter.Fwhm > 0.0)
                value += emitter.Share / shares * RelativePowerAt(emitter, shape, w);
        }
        samples.Curve.push_back({w, value});
        highest = std::max(highest, value);
    }
    for (const SpectrumBar &bar : samples.Lines)
        highest = std::max(highest, bar.Height);
    // Curve and bars share one divisor, so the tallest of either becomes 1 and their heights stay
    // comparable; all zeros are left as they are.
    if (highest > 0.0) {
        for (CurvePoint &point : samples.Curve)
            point.Value /= highest;
        for (SpectrumBar &bar : samples.Lines)
            bar.Height /= highest;
    }
    return samples;
}

ObserverSamples SampleObserver(const Observer &observer, int first, int last)
{
    ObserverSamples samples;
    const Observer &photometric = PhotometricObserver();
    // Only whole nanometres inside both the requested range and the observer's own.
    for (int w = std::max(first, observer.First); w <= std::min(last, observer.Last); ++w) {
        const Tristimulus t = observer.At(w);
        const double wavelength = w;
        samples.XBar.push_back({wavelength, t.X});
        samples.YBar.push_back({wavelength, t.Y});
        samples.ZBar.push_back({wavelength, t.Z});
        // V is 0 where the photometric observer holds no data, so the four curves keep the same
        // wavelengths.
        const double v = photometric.Holds(wavelength) ? photometric.At(wavelength).Y : 0.0;
        samples.Luminous.push_back({wavelength, v});
        samples.Highest = std::max({samples.Highest, t.X, t.Y, t.Z, v});
    }
    return samples;
}

} // namespace pelmora
