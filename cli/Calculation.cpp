#include "Calculation.h"

#include "ErrorBoxText.h"
#include "FloatErrors.h"

#include <QString>

namespace {

pelmora::CalculatorState InitialisedState()
{
    pelmora::CalculatorState state;
    state.InitSpectralTables();
    return state;
}

} // namespace

Calculation::Calculation() : m_state(InitialisedState()), m_gamut(m_state.SpectralTables) {}

void Calculation::SetPrimaries(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    m_state.SetWavelengths(red, green, blue);
    m_state.BuildPrimaryMatrix();
}

pelmora::Triangle Calculation::Primaries() const
{
    return m_gamut.PrimariesOf(m_state.RedWavelength, m_state.GreenWavelength,
                               m_state.BlueWavelength);
}

pelmora::GamutCoverage Calculation::Coverage() const
{
    return m_gamut.Coverage(Primaries());
}

Solution Calculation::Solve(const pelmora::Chromaticity &white)
{
    // The solve turns the matrix into its inverse: it works on a copy, so that the
    // chromaticity stays for the next white point.
    pelmora::Matrix3 matrix = m_state.PrimaryMatrix;
    Solution solution;
    try {
        m_state.ComputePowerRatios(matrix, white, solution.Ratios, 3);
        solution.Solved = true;
    } catch (const pelmora::Exception &error) {
        solution.Error = pelmora::ErrorBoxText(QString::fromUtf8(error.what())).toStdString();
    }
    return solution;
}

std::array<double, 3> Calculation::OpticalPowers(double lumens,
                                                 const pelmora::PowerRatios &ratios) const
{
    const std::array<double, 3> ybar = {m_state.SpectralTables.YBar(m_state.RedWavelength),
                                        m_state.SpectralTables.YBar(m_state.GreenWavelength),
                                        m_state.SpectralTables.YBar(m_state.BlueWavelength)};
    return pelmora::OpticalPowers(lumens, ratios, ybar);
}
