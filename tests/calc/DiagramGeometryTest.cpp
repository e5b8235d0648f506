#include "calc/DiagramGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelmora {
namespace {

// The diagram's point of a wavelength computed here from the observer's rows directly:
// the two rows around it mixed linearly, then x, y, then u', v' by the CIE 1976 formula.
ChromaticityXY Expected(const Observer &observer, DiagramKind kind, double wavelength)
{
    const double offset = wavelength - observer.First;
    const auto i = static_cast<std::size_t>(std::floor(offset));
    const double t = offset - std::floor(offset);
    const ColourMatchingRow &a = observer.Rows[i];
    const ColourMatchingRow &b = observer.Rows[std::min(i + 1, observer.Rows.size() - 1)];
    const double X = a.XBar * (1 - t) + b.XBar * t;
    const double Y = a.YBar * (1 - t) + b.YBar * t;
    const double Z = a.ZBar * (1 - t) + b.ZBar * t;
    const double x = X / (X + Y + Z), y = Y / (X + Y + Z);
    if (kind != DiagramKind::Cie1976Uv)
        return {x, y};
    const double d = -2.0 * x + 12.0 * y + 3.0;
    return {4.0 * x / d, 9.0 * y / d};
}

TEST(DiagramGeometryTest, UvOfKnownWhitesMatchesTheFormulaAndPublishedFigures)
{
    struct Case
    {
        ChromaticityXY Xy;
        double U, V; // CIE 15:2004's published u', v', four decimals
    };
    const Case cases[] = {
        {{0.3127, 0.3290}, 0.1978, 0.4683},       // D65
        {{1.0 / 3.0, 1.0 / 3.0}, 0.2105, 0.4737}, // E
        {{0.3457, 0.3585}, 0.2092, 0.4881},       // D50
        {{0.4476, 0.4074}, 0.2560, 0.5243},       // A
    };
    for (const Case &c : cases) {
        const ChromaticityXY uv = InDiagram(DiagramKind::Cie1976Uv, c.Xy);
        const double d = 12.0 * c.Xy.Y - 2.0 * c.Xy.X + 3.0;
        EXPECT_DOUBLE_EQ(uv.X, 4.0 * c.Xy.X / d);
        EXPECT_DOUBLE_EQ(uv.Y, 9.0 * c.Xy.Y / d);
        EXPECT_NEAR(uv.X, c.U, 6e-5);
        EXPECT_NEAR(uv.Y, c.V, 6e-5);
        // The xy kinds leave the point as it is.
        EXPECT_EQ(InDiagram(DiagramKind::Cie1931Xy, c.Xy), c.Xy);
        EXPECT_EQ(InDiagram(DiagramKind::ObserverXy, c.Xy), c.Xy);
    }
}

TEST(DiagramGeometryTest, DiagramObserverIsCie1931ForTheCie1931Kinds)
{
    for (const ObserverId id : kObservers) {
        EXPECT_EQ(DiagramObserver(DiagramKind::Cie1931Xy, id).Id, ObserverId::Cie1931TwoDegree);
        EXPECT_EQ(DiagramObserver(DiagramKind::Cie1976Uv, id).Id, ObserverId::Cie1931TwoDegree);
        EXPECT_EQ(DiagramObserver(DiagramKind::ObserverXy, id).Id, id);
    }
}

TEST(DiagramGeometryTest, LocusHasEveryRowsPoint)
{
    for (const ObserverId id : kObservers) {
        const Observer &observer = ObserverOf(id);
        for (const DiagramKind kind : {DiagramKind::ObserverXy, DiagramKind::Cie1976Uv}) {
            const DiagramLocus locus = LocusOf(observer, kind);
            ASSERT_GE(locus.First, observer.First);
            ASSERT_GT(locus.Points.size(), 300u);
            EXPECT_LE(locus.First + static_cast<std::int32_t>(locus.Points.size()) - 1,
                      observer.Last);
            for (const std::int32_t wavelength : {450, 520, 555, 600, 650}) {
                const ChromaticityXY p =
                    locus.Points[static_cast<std::size_t>(wavelength - locus.First)];
                const ChromaticityXY e = Expected(observer, kind, wavelength);
                EXPECT_NEAR(p.X, e.X, 1e-12) << observer.Name << " " << wavelength;
                EXPECT_NEAR(p.Y, e.Y, 1e-12) << observer.Name << " " << wavelength;
            }
        }
    }
}

// A point built from a known wavelength's chromaticity finds that wavelength again.
TEST(DiagramGeometryTest, NearestLocusWavelengthFindsTheWavelengthOfItsPoint)
{
    struct Case
    {
        ObserverId Observer;
        DiagramKind Kind;
        double Wavelength;
        int Primary;
    };
    const Case cases[] = {
        {ObserverId::Cie1931TwoDegree, DiagramKind::Cie1931Xy, 612.3, 0},
        {ObserverId::Cie1931TwoDegree, DiagramKind::Cie1976Uv, 638.7, 0},
        {ObserverId::Cie1931TwoDegree, DiagramKind::Cie1931Xy, 532.4, 1},
        {ObserverId::Cie1931TwoDegree, DiagramKind::Cie1976Uv, 517.9, 1},
        {ObserverId::Cie1931TwoDegree, DiagramKind::Cie1931Xy, 465.2, 2},
        {ObserverId::Cie1964TenDegree, DiagramKind::ObserverXy, 445.6, 2},
        {ObserverId::Cie2015TwoDegree, DiagramKind::ObserverXy, 560.1, 1},
        {ObserverId::Cie2015TenDegree, DiagramKind::ObserverXy, 601.8, 0},
    };
    for (const Case &c : cases) {
        const Observer &observer = ObserverOf(c.Observer);
        const ChromaticityXY point = Expected(observer, c.Kind, c.Wavelength);
        const WavelengthRange range = kAcceptedWavelengths[static_cast<std::size_t>(c.Primary)];
        const double found = NearestLocusWavelength(observer, c.Kind, point, range, 10);
        EXPECT_NEAR(found, c.Wavelength, 0.05) << observer.Name << " " << c.Wavelength;
        // Tenths of a nanometre.
        EXPECT_NEAR(found * 10.0, std::round(found * 10.0), 1e-9);
        // Whole nanometres: the nearest whole one.
        const double whole = NearestLocusWavelength(observer, c.Kind, point, range, 1);
        EXPECT_EQ(whole, std::round(c.Wavelength)) << observer.Name << " " << c.Wavelength;
        // The same through the library's own point of the wavelength.
        const ChromaticityXY own = LocusPointAt(observer, c.Kind, c.Wavelength);
        EXPECT_NEAR(own.X, point.X, 1e-12);
        EXPECT_NEAR(own.Y, point.Y, 1e-12);
    }
}

// A point nearer another primary's part of the locus stops at the range's end on its side;
// off the locus, the nearest point wins.
TEST(DiagramGeometryTest, NearestLocusWavelengthIsClampedToTheRange)
{
    const Observer &observer = ObserverOf(ObserverId::Cie1931TwoDegree);
    const DiagramKind kind = DiagramKind::Cie1931Xy;
    EXPECT_EQ(NearestLocusWavelength(observer, kind, Expected(observer, kind, 540.0),
                                     kAcceptedWavelengths[0], 10),
              581.0);
    EXPECT_EQ(NearestLocusWavelength(observer, kind, Expected(observer, kind, 520.0),
                                     kAcceptedWavelengths[2], 10),
              499.0);
    EXPECT_EQ(NearestLocusWavelength(observer, kind, Expected(observer, kind, 470.0),
                                     kAcceptedWavelengths[1], 10),
              501.0);
    EXPECT_EQ(NearestLocusWavelength(observer, kind, Expected(observer, kind, 620.0),
                                     kAcceptedWavelengths[1], 10),
              579.0);
    // A point off the locus along its normal at 550 nm, outside or inside, finds 550 nm.
    const ChromaticityXY at = Expected(observer, kind, 550.0);
    const ChromaticityXY before = Expected(observer, kind, 549.0);
    const ChromaticityXY after = Expected(observer, kind, 551.0);
    const double tx = after.X - before.X, ty = after.Y - before.Y;
    const double length = std::hypot(tx, ty);
    for (const double offset : {0.01, -0.01}) {
        const ChromaticityXY off = {at.X - ty / length * offset, at.Y + tx / length * offset};
        EXPECT_NEAR(NearestLocusWavelength(observer, kind, off, kAcceptedWavelengths[1], 10), 550.0,
                    0.15)
            << offset;
    }
    // The 2015 observers start at 390 nm: a blue below it is clamped to their range.
    const Observer &late = ObserverOf(ObserverId::Cie2015TwoDegree);
    const double blue = NearestLocusWavelength(
        late, DiagramKind::ObserverXy, Expected(late, kind, 390.0), kAcceptedWavelengths[2], 10);
    EXPECT_GE(blue, 390.0);
}

} // namespace
} // namespace pelmora
