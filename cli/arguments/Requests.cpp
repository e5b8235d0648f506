/*
 * Answers two questions about a sweep: whether the window's whole-nanometre table can serve it,
 * and which wavelengths each primary steps through.
 */
#include "cli/arguments/Requests.h"

#include <cstdint>

namespace pelmora {

bool SweepRequest::TableSweep() const
{
    return Step == 1.0 && SweptWidths == std::array<double, 3>{} &&
           Common.Settings.Observer == pelmora::ObserverId::Cie1931TwoDegree &&
           !Common.Settings.ForceSpectral;
}

std::vector<double> SweepRequest::SweptWavelengths(std::size_t primary) const
{
    std::vector<double> wavelengths;
    const WavelengthRange &range = Ranges[primary];
    for (std::int64_t k = 0;; ++k) {
        // Multiplied rather than summed, so rounding does not build up; First 450, Last 452, Step
        // 0.5 gives five wavelengths.
        const double wavelength = range.First + static_cast<double>(k) * Step;
        if (wavelength > range.Last)
            break;
        wavelengths.push_back(wavelength);
    }
    return wavelengths;
}

} // namespace pelmora
