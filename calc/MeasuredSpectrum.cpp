#include "calc/MeasuredSpectrum.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pelmora {
namespace {

// The integral over [a, b] of the product of two functions linear there, u from ua to ub and
// v from va to vb: (b - a) (2 ua va + ua vb + ub va + 2 ub vb) / 6.
double ProductIntegral(double a, double b, double ua, double ub, double va, double vb)
{
    return (b - a) * (2.0 * ua * va + ua * vb + ub * va + 2.0 * ub * vb) / 6.0;
}

// The power between two samples at wavelength w (within them).
double Between(const SpectrumSample &p, const SpectrumSample &q, double w)
{
    if (w <= p.Wavelength)
        return p.Power;
    if (w >= q.Wavelength)
        return q.Power;
    return p.Power + (q.Power - p.Power) * ((w - p.Wavelength) / (q.Wavelength - p.Wavelength));
}

// Where the power, going from p to q, reaches level (which lies between their powers).
double Crossing(const SpectrumSample &p, const SpectrumSample &q, double level)
{
    return p.Wavelength + (level - p.Power) / (q.Power - p.Power) * (q.Wavelength - p.Wavelength);
}

} // namespace

std::optional<SpectrumFaultAt> FaultOf(const std::vector<SpectrumSample> &samples)
{
    if (samples.empty())
        return SpectrumFaultAt{SpectrumFault::NoSample, -1};
    if (samples.size() == 1)
        return SpectrumFaultAt{SpectrumFault::OneSample, -1};
    bool anyPower = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const SpectrumSample &s = samples[i];
        const long at = static_cast<long>(i);
        if (!std::isfinite(s.Wavelength) || !std::isfinite(s.Power))
            return SpectrumFaultAt{SpectrumFault::NotFinite, at};
        if (s.Power < 0.0)
            return SpectrumFaultAt{SpectrumFault::NegativePower, at};
        if (!(s.Wavelength >= kLeastSpectrumWavelength && s.Wavelength <= kMostSpectrumWavelength))
            return SpectrumFaultAt{SpectrumFault::OutOfRange, at};
        if (i > 0) {
            const double step = s.Wavelength - samples[i - 1].Wavelength;
            if (!(step > 0.0))
                return SpectrumFaultAt{SpectrumFault::NotIncreasing, at};
            if (step < kLeastSpectrumStep - kSpectrumStepSlack)
                return SpectrumFaultAt{SpectrumFault::TooClose, at};
        }
        anyPower = anyPower || s.Power > 0.0;
    }
    if (!anyPower)
        return SpectrumFaultAt{SpectrumFault::AllZero, -1};
    return std::nullopt;
}

MeasuredSpectrum::MeasuredSpectrum(std::vector<SpectrumSample> samples, std::string name)
    : m_Samples(std::move(samples)), m_Name(std::move(name))
{
    if (FaultOf(m_Samples))
        throw std::invalid_argument("a measured spectrum needs increasing samples with power");
    const auto highest = std::max_element(
        m_Samples.begin(), m_Samples.end(),
        [](const SpectrumSample &a, const SpectrumSample &b) { return a.Power < b.Power; });
    const double unit = highest->Power;
    for (SpectrumSample &sample : m_Samples)
        sample.Power /= unit;
    double moment = 0.0;
    for (std::size_t i = 0; i + 1 < m_Samples.size(); ++i) {
        const SpectrumSample &p = m_Samples[i];
        const SpectrumSample &q = m_Samples[i + 1];
        m_Power += 0.5 * (q.Wavelength - p.Wavelength) * (p.Power + q.Power);
        moment += ProductIntegral(p.Wavelength, q.Wavelength, p.Power, q.Power, p.Wavelength,
                                  q.Wavelength);
    }
    // FaultOf allows a spectrum whose only power is one sample at an end of one other: it still
    // has a triangle's area, so Power() is above 0.
    m_Centroid = moment / m_Power;

    m_Peak = highest->Wavelength;
    const double half = 0.5 * highest->Power;
    std::size_t first = 0;
    while (m_Samples[first].Power < half)
        ++first;
    std::size_t last = m_Samples.size() - 1;
    while (m_Samples[last].Power < half)
        --last;
    const double rise = first == 0 ? m_Samples[0].Wavelength
                                   : Crossing(m_Samples[first - 1], m_Samples[first], half);
    const double fall = last + 1 == m_Samples.size()
                            ? m_Samples[last].Wavelength
                            : Crossing(m_Samples[last + 1], m_Samples[last], half);
    m_Fwhm = fall - rise;
}

Tristimulus MeasuredTristimulus(const Observer &seenBy, const MeasuredSpectrum &spectrum,
                                double shift)
{
    const std::vector<SpectrumSample> &samples = spectrum.Samples();
    const double first = seenBy.First;
    const double last = seenBy.Last;
    Tristimulus sum;
    // Each piece [a, b] lies within one pair of samples and one 1-nm row pair of the functions.
    const auto piece = [&](const SpectrumSample &p, const SpectrumSample &q, double a, double b) {
        if (!(b > a))
            return;
        const double sa = Between(p, q, a);
        const double sb = Between(p, q, b);
        const Tristimulus fa = seenBy.At(a);
        const Tristimulus fb = seenBy.At(b);
        sum.X += ProductIntegral(a, b, sa, sb, fa.X, fb.X);
        sum.Y += ProductIntegral(a, b, sa, sb, fa.Y, fb.Y);
        sum.Z += ProductIntegral(a, b, sa, sb, fa.Z, fb.Z);
    };
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        // The pair's samples moved; the power between them as the unmoved spectrum has it.
        SpectrumSample p = samples[i];
        SpectrumSample q = samples[i + 1];
        p.Wavelength += shift;
        q.Wavelength += shift;
        const double from = std::max(p.Wavelength, first);
        const double to = std::min(q.Wavelength, last);
        if (!(to > from))
            continue;
        double a = from;
        for (double node = std::floor(from) + 1.0; node < to; node += 1.0) {
            piece(p, q, a, node);
            a = node;
        }
        piece(p, q, a, to);
    }
    return (1.0 / spectrum.Power()) * sum;
}

} // namespace pelmora
