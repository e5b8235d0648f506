/*
 * Holds the calculator's inputs and turns them into power ratios. BuildPrimaryMatrix looks up each
 * stored wavelength in SpectralTables, which InitSpectralTables replaces with Cie1931Tables().
 * ComputePowerRatios then passes that matrix and each primary's luminous efficiency to
 * SolvePowerRatios. The matrix overload saves row y and inverts the matrix in place, then hands
 * off to the overload that works from the inverse. That overload mixes the white through the
 * inverse, weights each primary by its luminance, divides by its efficiency and scales by the
 * smallest magnitude. Every arithmetic step goes through the checked operations, so a failure
 * raises at the step where it happens.
 */
#include "calc/CalculatorState.h"

#include "calc/FloatErrors.h"

#include <cmath>
#include <stdexcept>

namespace pelmora {

void CalculatorState::InitSpectralTables()
{
    SpectralTables = Cie1931Tables();
}

void CalculatorState::SetWavelengths(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    RedWavelength = red;
    GreenWavelength = green;
    BlueWavelength = blue;
}

void CalculatorState::SelectWhitePoint(int index)
{
    const bool known = index >= 1 && index < static_cast<int>(WhitePointPresets.size());
    // Index 0 and any index outside 1 to 4 both give preset 0; with five presets, index 5 picks
    // D65.
    WhitePoint = WhitePointOf(WhitePointPresets[known ? static_cast<std::size_t>(index) : 0]);
}

void CalculatorState::BuildPrimaryMatrix()
{
    const std::array<std::int32_t, 3> wavelengths = {RedWavelength, GreenWavelength,
                                                     BlueWavelength};
    for (std::size_t column = 0; column < 3; ++column) {
        const Chromaticity c = ChromaticityOf(wavelengths[column]);
        // Each wavelength fills one column, so red's x, y and z land at elements 0, 3 and 6.
        PrimaryMatrix[kRowX * 3 + column] = c.X;
        PrimaryMatrix[kRowY * 3 + column] = c.Y;
        PrimaryMatrix[kRowZ * 3 + column] = c.Z;
    }
}

Chromaticity CalculatorState::ChromaticityOf(std::int32_t wavelength) const
{
    const double x = SpectralTables.X(wavelength);
    const double y = SpectralTables.Y(wavelength);
    return {x, y, (1.0 - x) - y};
}

void InvertMatrix(std::span<double> a, int n, std::span<double> out)
{
    if (n < 1)
        throw std::invalid_argument("InvertMatrix: n must be at least 1");
    const auto size = static_cast<std::size_t>(n);
    if (a.size() < size * size || out.size() < size * size)
        throw std::invalid_argument("InvertMatrix: matrix smaller than n x n");

    // at returns a reference into a, so the elimination overwrites the caller's matrix.
    auto at = [&a, size](std::size_t row, std::size_t column) -> double & {
        return a[row * size + column];
    };
    for (std::size_t i = 0; i < size; ++i) {
        // The pivot is the current diagonal element with no row exchange, so a zero there raises
        // through checked::Div.
        const double d = checked::Div(1.0, at(i, i));
        at(i, i) = d;
        for (std::size_t j = 0; j < size; ++j) {
            if (j != i)
                at(i, j) = checked::Mul(at(i, j), d);
        }
        // Every other row loses its multiple of the pivot row; column i is skipped here and
        // rewritten in the next loop.
        for (std::size_t k = 0; k < size; ++k) {
            if (k == i)
                continue;
            for (std::size_t j = 0; j < size; ++j) {
                if (j != i)
                    at(k, j) = checked::Sub(at(k, j), checked::Mul(at(k, i), at(i, j)));
            }
        }
        // Column i becomes -a(j, i) times d, which completes this pivot's in-place step.
        for (std::size_t j = 0; j < size; ++j) {
            if (j != i)
                at(j, i) = checked::Mul(-at(j, i), d);
        }
    }
    for (std::size_t e = 0; e < size * size; ++e)
        out[e] = a[e];
}

void CalculatorState::ComputePowerRatios(std::span<double> matrix, const Chromaticity &whitePoint,
                                         std::span<double> ratios, int n,
                                         PowerRatioStep *step) const
{
    // The luminance row and the three efficiency lookups only make sense for three primaries.
    if (n != 3 || matrix.size() < 9 || ratios.size() < 3)
        throw std::invalid_argument("ComputePowerRatios: needs a 3 x 3 matrix and 3 ratios");
    // The efficiencies come from the stored wavelengths, not from matrix, so the ratios fit only
    // when matrix was built from those same wavelengths.
    SolvePowerRatios(matrix, whitePoint,
                     {SpectralTables.YBar(RedWavelength), SpectralTables.YBar(GreenWavelength),
                      SpectralTables.YBar(BlueWavelength)},
                     ratios, step);
}

InvertedPrimaries InvertPrimaries(std::span<const double> matrix)
{
    if (matrix.size() < 9)
        throw std::invalid_argument("InvertPrimaries: needs a 3 x 3 matrix");
    // Inverting a copy leaves the caller's matrix untouched, unlike the matrix overload of
    // SolvePowerRatios.
    Matrix3 scratch;
    for (std::size_t e = 0; e < scratch.size(); ++e)
        scratch[e] = matrix[e];
    InvertedPrimaries primaries;
    for (std::size_t i = 0; i < 3; ++i)
        primaries.Luminance[i] = matrix[kRowY * 3 + i];
    InvertMatrix(scratch, 3, primaries.Inverse);
    return primaries;
}

void SolvePowerRatios(std::span<double> matrix, const Chromaticity &whitePoint,
                      const std::array<double, 3> &yPerWatt, std::span<double> ratios,
                      PowerRatioStep *step)
{
    if (matrix.size() < 9 || ratios.size() < 3)
        throw std::invalid_argument("SolvePowerRatios: needs a 3 x 3 matrix and 3 ratios");

    // Scratch lives on the stack, so every path, an error included, releases it.
    InvertedPrimaries primaries;
    // Row y has to be read before InvertMatrix overwrites matrix with its inverse.
    for (std::size_t i = 0; i < 3; ++i)
        primaries.Luminance[i] = matrix[kRowY * 3 + i];
    // Invert is recorded first, so a raise from the inversion reports that stage.
    if (step)
        *step = {PowerRatioStep::Stage::Invert, -1};
    InvertMatrix(matrix, 3, primaries.Inverse);
    SolvePowerRatios(primaries, whitePoint, yPerWatt, ratios, step);
}

void SolvePowerRatios(const InvertedPrimaries &primaries, const Chromaticity &whitePoint,
                      const std::array<double, 3> &yPerWatt, std::span<double> ratios,
                      PowerRatioStep *step)
{
    const auto reach = [step](PowerRatioStep::Stage stage, int primary = -1) {
        if (step)
            *step = {stage, primary};
    };
    if (ratios.size() < 3)
        throw std::invalid_argument("SolvePowerRatios: needs 3 ratios");
    const Matrix3 &inverse = primaries.Inverse;

    reach(PowerRatioStep::Stage::Mix);
    const std::array<double, 3> w = {whitePoint.X, whitePoint.Y, whitePoint.Z};
    std::array<double, 3> r{};
    for (std::size_t i = 0; i < 3; ++i) {
        r[i] = 0.0;
        for (std::size_t j = 0; j < 3; ++j)
            r[i] = checked::Add(checked::Mul(inverse[i * 3 + j], w[j]), r[i]);
    }

    PowerRatios result;
    // r[i] is how much of primary i the white needs, and times the primary's y that becomes its
    // luminance.
    for (std::size_t i = 0; i < 3; ++i)
        result[i] = checked::Mul(primaries.Luminance[i], r[i]);

    // Luminance over luminous efficiency is proportional to radiant power.
    reach(PowerRatioStep::Stage::Efficiency, 0);
    result[0] = checked::Div(result[0], yPerWatt[0]);
    reach(PowerRatioStep::Stage::Efficiency, 1);
    result[1] = checked::Div(result[1], yPerWatt[1]);
    reach(PowerRatioStep::Stage::Efficiency, 2);
    result[2] = checked::Div(result[2], yPerWatt[2]);

    // On ties the later primary wins, and a NaN in the comparison also picks 2. For example,
    // results 4, 2, 2 give smallest 2.
    int smallest = result[0] < result[1] ? 0 : 1;
    double m = result[static_cast<std::size_t>(smallest)];
    if (!(m < result[2])) {
        m = result[2];
        smallest = 2;
    }
    reach(PowerRatioStep::Stage::Scale, smallest);

    // Outside the primaries' triangle m is negative; dividing by its magnitude keeps
    // every ratio's sign, so the primary that would need negative power shows -1.
    const double scale = std::fabs(m);
    // For example, results -2, 3, 6 give scale 2 and ratios -1, 1.5, 3.
    for (std::size_t i = 0; i < 3; ++i)
        result[i] = checked::Div(result[i], scale);

    // The ratios are copied only after every step has succeeded, so a raise leaves the caller's
    // ratios unchanged.
    for (std::size_t i = 0; i < 3; ++i)
        ratios[i] = result[i];
    reach(PowerRatioStep::Stage::Done);
}

} // namespace pelmora
