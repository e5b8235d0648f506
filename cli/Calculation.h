#pragma once

#include "calc/CalculatorState.h"
#include "calc/Gamut.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pelmora {

// The outcome of solving for one white point.
struct Solution
{
    pelmora::PowerRatios Ratios{};
    bool Solved = false;
    // The error's text as the window's error box shows it, when not solved.
    std::string Error;

    // The white lies outside the primaries' triangle: a primary would need negative power.
    bool Outside() const { return Solved && (Ratios[0] < 0 || Ratios[1] < 0 || Ratios[2] < 0); }

    // The status a row reports: "ok", "outside", or the error's text.
    std::string_view Status() const
    {
        if (!Solved)
            return Error;
        return Outside() ? "outside" : "ok";
    }
};

// The core's numbers for one combination of primaries, as the window computes them:
// the calculator state builds the chromaticity matrix and solves for the power ratios,
// and the gamut calculator gives the triangle's coverage, with the locus accelerator when
// one is given (a sweep shares one between its threads), else by the plain clip.
class Calculation
{
    Q_DISABLE_COPY_MOVE(Calculation)

public:
    explicit Calculation(std::shared_ptr<const pelmora::LocusAccelerator> accelerator = nullptr);

    void SetPrimaries(std::int32_t red, std::int32_t green, std::int32_t blue);

    // Rows x, y, z; columns red, green, blue.
    const pelmora::Matrix3 &Chromaticity() const { return m_State.PrimaryMatrix; }
    pelmora::Triangle Primaries() const;
    pelmora::GamutCoverage Coverage() const;
    Solution Solve(const pelmora::Chromaticity &white);
    // Watts of each primary for the luminous flux of a white mixed in the given ratios.
    std::array<double, 3> OpticalPowers(double lumens, const pelmora::PowerRatios &ratios) const;

    const pelmora::GamutCalculator &Gamut() const { return m_Gamut; }

private:
    pelmora::CalculatorState m_State;
    pelmora::GamutCalculator m_Gamut;
};

} // namespace pelmora
