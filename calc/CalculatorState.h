#pragma once

#include "calc/SpectralTables.h"

#include <array>
#include <cstdint>
#include <span>

namespace pelmora {

struct Chromaticity
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// 3 x 3, row-major: rows are the coordinates x, y, z, columns the primaries red, green, blue.
using Matrix3 = std::array<double, 9>;
inline constexpr int kRowX = 0;
inline constexpr int kRowY = 1;
inline constexpr int kRowZ = 2;

// Red, green, blue.
using PowerRatios = std::array<double, 3>;

struct WhitePointPreset
{
    const char *Name;
    double X;
    double Y;
    // A CIE daylight (D50 to D93), whose spectrum the daylight formula gives.
    bool Daylight;
};

// In the order of the white-point list; the list's item index selects one.
inline constexpr std::array<WhitePointPreset, 5> WhitePointPresets = {{
    {"D65", 0.313, 0.329, true},
    {"D93", 0.283, 0.297, true},
    {"D55", 0.3325, 0.3476, true},
    {"D73", 0.3015, 0.3176, true},
    {"D85", 0.2893, 0.3042, true},
}};

// The white point's z subtracts y first, then x.
constexpr Chromaticity WhitePointOf(const WhitePointPreset &preset)
{
    return {preset.X, preset.Y, (1.0 - preset.Y) - preset.X};
}

// Where ComputePowerRatios got to: when it raises, the step that failed.
struct PowerRatioStep
{
    enum class Stage {
        Invert,     // inverting the primaries' chromaticity matrix
        Mix,        // the white point's luminance from each primary
        Efficiency, // a primary's luminance over its luminous efficiency
        Scale,      // each power over the magnitude of the smallest
        Done,
    };
    Stage At = Stage::Invert;
    // Efficiency: the primary divided; Scale: the primary with the smallest power.
    int Primary = -1;
};

// Everything the calculation works on. The window owns one and drives it; it knows
// nothing of the window. Wavelengths are whole nanometres, always inside the tables.
class CalculatorState
{
public:
    std::int32_t RedWavelength = 635;
    std::int32_t GreenWavelength = 532;
    std::int32_t BlueWavelength = 457;
    Chromaticity WhitePoint = WhitePointOf(WhitePointPresets[0]);
    SpectralTableSet SpectralTables;
    Matrix3 PrimaryMatrix{};

    void InitSpectralTables();
    void SetWavelengths(std::int32_t red, std::int32_t green, std::int32_t blue);

    // Any index but 1 to 4 (0, and -1 for a list without a current item) means D65.
    void SelectWhitePoint(int index);

    // The chromaticity of the stored wavelengths; a primary's z is (1 - x) - y.
    void BuildPrimaryMatrix();
    // The chromaticity of one wavelength, as BuildPrimaryMatrix puts it in its column.
    Chromaticity ChromaticityOf(std::int32_t wavelength) const;

    // Solves matrix . r = white point, turns each primary's luminance into optical power
    // through its luminous efficiency and divides each by the magnitude of the smallest
    // (the most negative one when the white lies outside the primaries' triangle), so that
    // the smallest is 1 or -1. The matrix is left holding its inverse. Raises EZeroDivide,
    // EInvalidOp or EOverflow at the failing operation, and then leaves ratios as they
    // were; step, when given, then tells which step failed.
    void ComputePowerRatios(std::span<double> matrix, const Chromaticity &whitePoint,
                            std::span<double> ratios, int n, PowerRatioStep *step = nullptr) const;
};

// The solve of ComputePowerRatios on any three primaries: matrix (rows x, y, z of the
// primaries' chromaticities, columns red, green, blue) . r = white point, each primary's
// luminance y r turned into radiant power through its luminance per watt yPerWatt, and all
// divided by the magnitude of the smallest. The matrix is left holding its inverse; raises
// like ComputePowerRatios and then leaves ratios as they were; step, where given, holds the
// step reached last.
void SolvePowerRatios(std::span<double> matrix, const Chromaticity &whitePoint,
                      const std::array<double, 3> &yPerWatt, std::span<double> ratios,
                      PowerRatioStep *step = nullptr);

// The part of a solve that does not depend on the white: the inverse of the primaries'
// matrix and its row y as given. A triangle's whites all solve from one.
struct InvertedPrimaries
{
    Matrix3 Inverse{};
    std::array<double, 3> Luminance{};
};

// The inverse of a copy of matrix (rows x, y, z; columns red, green, blue), as
// SolvePowerRatios computes it; raises where its inversion step raises.
InvertedPrimaries InvertPrimaries(std::span<const double> matrix);

// SolvePowerRatios from its inversion on: the very same operations after the inverse, so
// the same ratios to the bit, the same errors, and step from PowerRatioStep::Stage::Mix on.
void SolvePowerRatios(const InvertedPrimaries &primaries, const Chromaticity &whitePoint,
                      const std::array<double, 3> &yPerWatt, std::span<double> ratios,
                      PowerRatioStep *step = nullptr);

// Gauss-Jordan elimination in place on the n x n row-major matrix a, with the diagonal
// element as pivot: no pivot search and no singularity test, so a zero pivot raises
// EZeroDivide. Afterwards a holds the inverse, and so does out.
void InvertMatrix(std::span<double> a, int n, std::span<double> out);

} // namespace pelmora
