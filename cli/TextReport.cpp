/*
 * Builds a plain-text report of one calculation as fixed-width columns: a header of R, G and B,
 * then the wavelengths, the three chromaticity rows, the power ratios and, given a budget, the
 * optical powers; then the white point with its notes; then a gamut coverage table. Every table
 * line goes through Row, which pads the label to 22 columns and right-aligns each value in a
 * 12-column field. Widths come from DisplayWidth, so translated CJK labels still line up. Numbers
 * go through FormatResult with the caller's decimal separator.
 */
#include "cli/TextReport.h"

#include "text/FormatResult.h"

#include <QStringList>

#include <algorithm>

namespace pelmora {

namespace {

// Label column width. A label of 22 columns or more gets no padding, so its first value follows it
// directly.
constexpr int kLabelWidth = 22;
// Each value is right-aligned in a 12-column field. A wider value pushes the rest of its row to
// the right.
constexpr int kValueWidth = 12;

// Columns a text takes on a terminal: CJK characters and full-width forms take two.
int DisplayWidth(const QString &text)
{
    // Counts code points from toUcs4, so a surrogate pair counts once. For example, "Hz" is 2
    // columns and a two-character CJK label is 4.
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

QString Blanks(int count)
{
    // Text wider than its column gives a negative count, which is clamped to zero: no padding
    // rather than a failure.
    return QString(std::max(count, 0), u' ');
}

QString Row(const QString &label, const QStringList &values)
{
    // For example, label "x" gets 21 blanks, and the value "0.64" (4 columns) gets 8 blanks before
    // it.
    QString line = label + Blanks(kLabelWidth - DisplayWidth(label));
    for (const QString &value : values)
        line += Blanks(kValueWidth - DisplayWidth(value)) + value;
    // Trailing blanks are removed, so empty cells at the end of a row leave no whitespace. Empty
    // cells in the middle still take 12 blanks, which keeps later columns aligned.
    while (line.endsWith(u' '))
        line.chop(1);
    return line + u'\n';
}

} // namespace

QString TextReport::Text(const Calculation &calculation,
                         const std::array<std::int32_t, 3> &wavelengths, const White &white,
                         const Solution &solution, const PowerBudget *budget,
                         QChar decimalSeparator)
{
    const auto number = [decimalSeparator](double value) {
        return pelmora::FormatResult(value, decimalSeparator);
    };
    const pelmora::Matrix3 &matrix = calculation.Chromaticity();
    // The matrix is stored row by row in nine entries: row r, column c is at index r * 3 + c. For
    // example, row 1, column 2 is index 5.
    const auto matrixRow = [&](int row) {
        QStringList values;
        for (int column = 0; column < 3; ++column)
            values << number(matrix[static_cast<std::size_t>(row * 3 + column)]);
        return values;
    };

    QString text;
    // The empty label becomes 22 blanks, so R, G and B sit over their value columns.
    text += Row(QString(), {tr("R"), tr("G"), tr("B")});
    text += Row(tr("Wavelength (nm)"),
                {QString::number(wavelengths[0]), QString::number(wavelengths[1]),
                 QString::number(wavelengths[2])});
    text += Row(tr("x"), matrixRow(pelmora::kRowX));
    text += Row(tr("y"), matrixRow(pelmora::kRowY));
    text += Row(tr("z"), matrixRow(pelmora::kRowZ));
    text += Row(tr("Power ratio"), {number(solution.Ratios[0]), number(solution.Ratios[1]),
                                    number(solution.Ratios[2])});
    // A null budget leaves out both the optical power row and the lumens note below.
    if (budget) {
        text += Row(tr("Optical power (W)"),
                    {number(budget->Watts[0]), number(budget->Watts[1]), number(budget->Watts[2])});
    }

    // A white point given by coordinates has no name, so it is labelled "x,y".
    const QString whiteName = white.Name.isEmpty() ? tr("x,y") : white.Name;
    text += u'\n' +
            tr("White point %1: x %2, y %3")
                .arg(whiteName, number(white.Point.X), number(white.Point.Y)) +
            u'\n';
    if (solution.Outside()) {
        text += tr("The white point lies outside the primaries' triangle: the primary at "
                   "-1.000000 would need negative power.") +
                u'\n';
    }
    if (budget) {
        text += tr("Optical powers for %1 lm of this white, at %2 lm/W.")
                    .arg(number(budget->Lumens), QString::number(pelmora::kLuminousEfficacy)) +
                u'\n';
    }

    const pelmora::GamutCoverage coverage = calculation.Coverage();
    // The fraction is scaled to percent before formatting. For example, 0.5 shows as the formatted
    // 50 followed by '%'.
    const auto percent = [&number](double fraction) { return number(100.0 * fraction) + u'%'; };
    text += u'\n' + Row(tr("Gamut coverage"),
                        {tr("xy share"), tr("xy area"), tr("u'v' share"), tr("u'v' area")});
    // The empty cells keep each area under its "area" header, not under "share".
    text += Row(tr("Triangle area"),
                {number(coverage.AreaXY), QString(), number(coverage.AreaUV), QString()});
    // k indexes the reference names and both per-reference coverage arrays, in ReferenceGamuts
    // order.
    for (std::size_t k = 0; k < pelmora::ReferenceGamuts.size(); ++k) {
        text += Row(
            QString::fromUtf8(pelmora::ReferenceGamuts[k].Name),
            {percent(coverage.ReferenceXY[k].Share), percent(coverage.ReferenceXY[k].AreaRatio),
             percent(coverage.ReferenceUV[k].Share), percent(coverage.ReferenceUV[k].AreaRatio)});
    }
    // Only three cells: the fourth (u'v' area) is left out, since Row would trim it anyway.
    text += Row(tr("All chromaticities"),
                {percent(coverage.LocusShareXY), QString(), percent(coverage.LocusShareUV)});
    text += tr("Share: the part of the reference that the triangle covers. Area: the "
               "triangle's area over the reference's.") +
            u'\n';
    return text;
}

} // namespace pelmora
