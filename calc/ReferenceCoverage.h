#pragma once

#include "calc/Gamut.h"
#include "calc/HalfPlaneClip.h"

#include <array>

// The primaries' triangle against the three reference triangles of one diagram, without
// clipping in nearly every case: each reference less its parts outside the triangle's edges.
namespace pelmora::reference {

// A triangle turned counter-clockwise, with its edges as planes facing inside; without
// inside (Proper false) its area is zero.
struct PreparedTriangle
{
    Triangle Points;
    std::array<clip::HalfPlane, 3> Planes;
    bool Proper = false;
    double Area = 0.0;
};

PreparedTriangle Prepare(const Triangle &t);

// The three references of one diagram, their corners side by side for the distance loop.
struct ReferenceSet
{
    std::array<PreparedTriangle, 3> Triangles;
    std::array<double, 9> X{};
    std::array<double, 9> Y{};
};

ReferenceSet PrepareReferences(const std::array<Triangle, 3> &references);

// The share of each reference that t covers, and t's area over the reference's; nothing for
// a t without inside. Up to a few roundings the same as clipping each reference against t.
void CoverReferences(const PreparedTriangle &t, const ReferenceSet &references,
                     std::array<CoverageOf, 3> &coverage);

} // namespace pelmora::reference
