/*
 * Builds the CIE 1931 tables at compile time from one included list of rows, each a wavelength
 * with its x, y and ybar, and hands out spans over three per-column arrays. The static assertions
 * refuse a list of the wrong length or one with a gap or misordered nanometre, which is what lets
 * Index map lambda straight to lambda - 360.
 */
#include "calc/SpectralTables.h"

#include <array>

namespace pelmora {
namespace {

struct Row
{
    std::int32_t Wavelength;
    double X;
    double Y;
    double YBar;
};

constexpr Row kRows[] = {
#include "calc/Cie1931Table.inc"
};

static_assert(std::size(kRows) == kTableLength);

constexpr bool RowsAreConsecutive()
{
    for (std::size_t i = 0; i < kTableLength; ++i) {
        if (kRows[i].Wavelength != kFirstWavelength + static_cast<std::int32_t>(i))
            return false;
    }
    return true;
}
static_assert(RowsAreConsecutive(), "one row per nanometre, 360 to 830, in order");

// Copies one field of every row into its own array through a pointer to member, so each span sees
// contiguous doubles.
constexpr std::array<double, kTableLength> Column(double Row::*member)
{
    std::array<double, kTableLength> column{};
    for (std::size_t i = 0; i < kTableLength; ++i)
        column[i] = kRows[i].*member;
    return column;
}

constexpr auto kChromaticityX = Column(&Row::X);
constexpr auto kChromaticityY = Column(&Row::Y);
constexpr auto kLuminousEfficiency = Column(&Row::YBar);

} // namespace

SpectralTableSet Cie1931Tables()
{
    return {kChromaticityX, kChromaticityY, kLuminousEfficiency};
}

} // namespace pelmora
