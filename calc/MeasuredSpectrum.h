#pragma once

#include "calc/Observers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// One sample of a measured spectrum: a wavelength in nm and the power there, relative.
struct SpectrumSample
{
    double Wavelength = 0.0;
    double Power = 0.0;

    friend bool operator==(const SpectrumSample &, const SpectrumSample &) = default;
};

// The least step between two samples, in nm; a step within a rounding of it is accepted.
inline constexpr double kLeastSpectrumStep = 0.01;
// How far below kLeastSpectrumStep a step may be and still count as it: a step written to two
// decimals (500.01 - 500) reads back a few ulps short.
inline constexpr double kSpectrumStepSlack = 1e-9;

// The wavelengths a sample may have, in nm: far wider than any observer, narrow enough that
// every integral of a spectrum is a finite number.
inline constexpr double kLeastSpectrumWavelength = 0.0;
inline constexpr double kMostSpectrumWavelength = 100000.0;

// What makes samples unfit for a measured spectrum, if anything: the index of the first sample
// at fault, or -1 for the samples as a whole.
enum class SpectrumFault {
    NoSample,      // -1
    OneSample,     // -1: a single sample holds no power, the spectrum being linear between two
    NotFinite,     // a wavelength or a power that is not a finite number
    NegativePower, // power < 0
    OutOfRange,    // a wavelength outside kLeastSpectrumWavelength to kMostSpectrumWavelength
    NotIncreasing, // a wavelength not above the one before
    TooClose,      // a wavelength less than kLeastSpectrumStep above the one before
    AllZero,       // -1: no power anywhere
};
struct SpectrumFaultAt
{
    SpectrumFault Fault;
    long Sample;
};
std::optional<SpectrumFaultAt> FaultOf(const std::vector<SpectrumSample> &samples);

// A spectrometer's measurement: the power linear between the samples and zero outside them.
// Its figures are computed once, when it is made. Powers are relative: they are kept divided
// by the highest, so that no integral overflows.
class MeasuredSpectrum
{
public:
    // The samples must pass FaultOf (std::invalid_argument otherwise). name identifies the
    // spectrum in messages and output, such as the file it was read from.
    MeasuredSpectrum(std::vector<SpectrumSample> samples, std::string name);

    const std::vector<SpectrumSample> &Samples() const { return m_Samples; }
    const std::string &Name() const { return m_Name; }

    // The integral of the power over all wavelengths: one watt of the emitter is all of it.
    double Power() const { return m_Power; }
    // The wavelength of the highest sample (the first of equal ones).
    double Peak() const { return m_Peak; }
    // The power-weighted mean wavelength: the exact first moment over Power().
    double Centroid() const { return m_Centroid; }
    // The full width at half the peak's power: between the first wavelength where the power
    // rises to half the peak and the last where it falls to half, interpolated between samples.
    double Fwhm() const { return m_Fwhm; }

private:
    std::vector<SpectrumSample> m_Samples;
    std::string m_Name;
    double m_Power = 0.0;
    double m_Peak = 0.0;
    double m_Centroid = 0.0;
    double m_Fwhm = 0.0;
};

using SharedSpectrum = std::shared_ptr<const MeasuredSpectrum>;

// The tristimulus values of one watt of the spectrum moved by shift nm: the exact integral of
// the piecewise-linear spectrum times seenBy's functions, linear between their 1-nm rows, over
// the wavelengths seenBy holds, divided by the spectrum's whole Power(). On each piece where
// both are linear the product is a quadratic, integrated in closed form. Power outside seenBy's
// wavelengths counts in the watt but is not seen.
Tristimulus MeasuredTristimulus(const Observer &seenBy, const MeasuredSpectrum &spectrum,
                                double shift);

} // namespace pelmora
