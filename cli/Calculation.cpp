/*
 * Wraps the core calculator state and gamut calculator so that the command line computes the
 * window's numbers. SetPrimaries stores the three wavelengths and rebuilds the chromaticity
 * matrix. Solve derives power ratios for a white from a copy of that matrix, and Coverage,
 * Primaries and OpticalPowers read the wavelengths last set, so SetPrimaries must come before
 * them.
 */
#include "cli/Calculation.h"

#include "calc/FloatErrors.h"
#include "text/ErrorBoxText.h"

#include <QString>

namespace pelmora {

namespace {

// The spectral tables must be filled before m_Gamut is built from them; m_State is declared first,
// so this state is ready when m_Gamut's constructor runs.
pelmora::CalculatorState InitialisedState()
{
    pelmora::CalculatorState state;
    state.InitSpectralTables();
    return state;
}

} // namespace

Calculation::Calculation(std::shared_ptr<const pelmora::LocusAccelerator> accelerator)
    : m_State(InitialisedState()), m_Gamut(m_State.SpectralTables, std::move(accelerator))
{
}

void Calculation::SetPrimaries(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    m_State.SetWavelengths(red, green, blue);
    m_State.BuildPrimaryMatrix();
}

pelmora::Triangle Calculation::Primaries() const
{
    return m_Gamut.PrimariesOf(m_State.RedWavelength, m_State.GreenWavelength,
                               m_State.BlueWavelength);
}

pelmora::GamutCoverage Calculation::Coverage() const
{
    return m_Gamut.CoverageOfWavelengths(m_State.RedWavelength, m_State.GreenWavelength,
                                         m_State.BlueWavelength);
}

Solution Calculation::Solve(const pelmora::Chromaticity &white)
{
    // The solve turns the matrix into its inverse: it works on a copy, so that the
    // chromaticity stays for the next white point.
    pelmora::Matrix3 matrix = m_State.PrimaryMatrix;
    Solution solution;
    try {
        m_State.ComputePowerRatios(matrix, white, solution.Ratios, 3);
        solution.Solved = true;
    } catch (const pelmora::Exception &error) {
        // The failure is kept as text instead of propagating, so the caller decides how to report
        // it and Status() can show it in a row.
        solution.Error = pelmora::ErrorBoxText(QString::fromUtf8(error.what())).toStdString();
    }
    return solution;
}

std::array<double, 3> Calculation::OpticalPowers(double lumens,
                                                 const pelmora::PowerRatios &ratios) const
{
    // The ybar value at each primary's wavelength is passed, with the lumens and ratios, to the
    // core's OpticalPowers.
    const std::array<double, 3> ybar = {m_State.SpectralTables.YBar(m_State.RedWavelength),
                                        m_State.SpectralTables.YBar(m_State.GreenWavelength),
                                        m_State.SpectralTables.YBar(m_State.BlueWavelength)};
    return pelmora::OpticalPowers(lumens, ratios, ybar);
}

} // namespace pelmora
