/*
 * Builds the plain-text report of one calculation from a RowValues, wrapping prose to kLineWidth.
 * Text puts the sections together in a fixed order: the primaries' table, the white point, the
 * power budget, efficacy, colour temperature, nearest white, calculation path, other observers,
 * drift and gamut coverage. Each optional section appears only when its field of RowValues is set.
 * The other members build single paragraphs or lines that Text calls and that other code can also
 * call. The decimal separator is passed down to every number, and with a decimal comma, coordinate
 * pairs are joined by a semicolon so the comma cannot be read as part of a number.
 */
#include "cli/output/TextReport.h"

#include "cli/output/BudgetReport.h"
#include "cli/output/CellLayout.h"
#include "text/TerminalText.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// Blanks put between two columns; none before the first column or after the last.
constexpr int kGap = 2;

// Rows of cells: the first a label, left-aligned; the others right-aligned. Each column
// is as wide as its widest cell and kGap blanks from the next.
QString Table(const QList<QStringList> &rows)
{
    // A column's width is its widest cell measured in terminal cells by
    // TerminalText::DisplayWidth, not in QChars, so labels such as "Δu'v'" still line up; rows may
    // have different lengths, and widths grows to the longest.
    QList<int> widths;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.append(0);
            // For example, cells "x", "0.64" and "Wavelength (nm)" in three rows give column
            // widths of 15 and 4 if they share columns 0 and 1.
            widths[i] = std::max(widths[i], TerminalText::DisplayWidth(row[i]));
        }
    }
    QString text;
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i) {
            // The padding is the column's width less the cell's own, so it is zero for the widest
            // cell and never negative.
            const QString blanks(widths[i] - TerminalText::DisplayWidth(row[i]), u' ');
            // The label column is padded after its text and the others before it; a 4-wide column
            // holding "0.7" becomes two gap blanks, one pad blank and then "0.7".
            if (i == 0)
                line += row[i] + blanks;
            else
                line += QString(kGap, u' ') + blanks + row[i];
        }
        // Empty cells at the end of a row, such as the blank Δu'v' column for a white that is no
        // daylight, would otherwise leave trailing blanks on the line.
        while (line.endsWith(u' '))
            line.chop(1);
        text += line + u'\n';
    }
    return text;
}

// Index 0 is red and 1 is green; any other value gives blue, so callers pass only 0 to 2.
QString PrimaryWord(std::size_t primary)
{
    switch (primary) {
    case 0:
        return TextReport::tr("red");
    case 1:
        return TextReport::tr("green");
    default:
        return TextReport::tr("blue");
    }
}

} // namespace

// Every paragraph ends with a newline, so the results of successive calls can simply be
// concatenated.
QString TextReport::Paragraph(const QString &text)
{
    return TerminalText::Wrap(text, kLineWidth).join(u'\n') + u'\n';
}

QString TextReport::Labelled(const QString &label, const QString &text, int indent)
{
    return TerminalText::Hanging(label, text, indent, kLineWidth);
}

// Names the primaries whose power ratio is negative, by their source text when there is one and
// otherwise by the whole wavelength in nm; Text calls it only when Result->Outside().
QString TextReport::NegativePrimaries(const RowValues &values)
{
    const auto name = [&values](std::size_t i) {
        return values.Sources[i].empty()
                   ? QString::number(values.Wavelengths[i])
                   : QString::fromUtf8(values.Sources[i].data(),
                                       static_cast<qsizetype>(values.Sources[i].size()));
    };
    QList<std::size_t> negative;
    for (std::size_t i = 0; i < 3; ++i) {
        if (values.Result->Ratios[i] < 0)
            negative << i;
    }
    // With exactly one negative primary the singular sentence is used; any other count falls
    // through to the sentence that names two.
    if (negative.size() == 1) {
        return tr("the %1 primary (%2 nm)").arg(PrimaryWord(negative[0])).arg(name(negative[0]));
    }
    // A white has luminance: at most two of the three can be negative.
    return tr("the %1 (%2 nm) and %3 (%4 nm) primaries")
        .arg(PrimaryWord(negative.value(0)))
        .arg(name(negative.value(0)))
        .arg(PrimaryWord(negative.value(1)))
        .arg(name(negative.value(1)));
}

// The window's table path gives one paragraph plus a warning for each primary whose table value is
// flagged, and it returns without the colour-matching functions line; every other path gets only
// that line.
QString TextReport::PathLines(const pelmora::PreparedSources &sources,
                              const pelmora::SourceSettings &settings)
{
    QString text;
    if (sources.Path == pelmora::CalculationPath::WindowTable) {
        text += Paragraph(
            tr("Numbers from the window's table (CIE 1931 2°, lines at whole nanometres)."));
        for (std::size_t i = 0; i < 3; ++i) {
            if (!sources.FewSignificantDigits[i])
                continue;
            text += TerminalText::Wrap(
                        tr("Warning: at %1 nm the table's ybar has fewer than three significant "
                           "digits, so the %2 primary's numbers are far from the "
                           "colour-matching functions'; --spectral computes them from those.")
                            .arg(sources.TableWavelengths[i])
                            .arg(PrimaryWord(i)),
                        kLineWidth)
                        .join(u'\n') +
                    u'\n';
        }
        return text;
    }
    // The line shape is named only if some emitter that is not measured has a positive FWHM,
    // because with zero width every such emitter is a line.
    const bool widths = std::ranges::any_of(sources.Primaries, [](const pelmora::Primary &p) {
        return std::ranges::any_of(
            p, [](const pelmora::Emitter &e) { return !e.Measured() && e.Fwhm > 0.0; });
    });
    const bool measured = std::ranges::any_of(sources.Primaries, [](const pelmora::Primary &p) {
        return std::ranges::any_of(p, [](const pelmora::Emitter &e) { return e.Measured(); });
    });
    return text + FunctionsLine(settings, widths, measured);
}

// A temperature below or above the given bounds gives one line naming the bound it passed, and one
// within them gives the kelvin line followed by a Duv line.
QString TextReport::TemperatureLines(const pelmora::ColourTemperature &temperature,
                                     bool otherObserver, QChar decimalSeparator)
{
    using Range = pelmora::ColourTemperature::Range;
    // The bounds are printed with no decimals.
    const QString lowest = QString::number(pelmora::kLowestColourTemperature, 'f', 0);
    const QString highest = QString::number(pelmora::kHighestColourTemperature, 'f', 0);
    QString line;
    switch (temperature.Where) {
    case Range::Below:
        line =
            tr("Correlated colour temperature: none (below %1 K, the lowest given).").arg(lowest);
        break;
    case Range::Above:
        line =
            tr("Correlated colour temperature: none (above %1 K, the highest given).").arg(highest);
        break;
    case Range::Within: {
        // Rounded to whole kelvin, so 6503.6 K shows as 6504 K.
        const QString kelvin = QString::number(std::lround(temperature.Kelvin));
        line = otherObserver ? tr("Correlated colour temperature of the 1931 2° observer's "
                                  "white: %1 K")
                                   .arg(kelvin)
                             : tr("Correlated colour temperature: %1 K").arg(kelvin);
        // Four decimals with a sign, none for a Duv that shows as zero.
        const double duv = std::round(temperature.Duv * 1e4) / 1e4;
        // Rounding first makes -0.00004 become -0.0, which compares equal to 0.0 and so prints
        // "0.0000" rather than "-0.0000"; 0.00316 prints "+0.0032".
        QString digits = duv == 0.0 ? u"0.0000"_s : QString::asprintf("%+.4f", duv);
        // The dot that the format writes is swapped for the chosen separator.
        digits.replace(u'.', decimalSeparator);
        return TerminalText::Wrap(line, kLineWidth).join(u'\n') + u'\n' +
               tr("Duv: %1").arg(digits) + u'\n';
    }
    }
    // Only Below and Above reach here, because Within has already returned.
    return TerminalText::Wrap(line, kLineWidth).join(u'\n') + u'\n';
}

// Picks one of four sentences from whether any emitter has a width and whether any is measured.
QString TextReport::FunctionsLine(const pelmora::SourceSettings &settings, bool widths,
                                  bool measured)
{
    const QString title = QString::fromUtf8(pelmora::ObserverOf(settings.Observer).Title);
    const QString shape =
        settings.Shape == pelmora::LineShape::Gaussian ? tr("Gaussian") : tr("Lorentzian");
    // Without a width every emitter is a line, whatever the shape.
    QString line =
        widths
            ? tr("Numbers from the %1 colour-matching functions, %2 line shapes.").arg(title, shape)
            : tr("Numbers from the %1 colour-matching functions, every emitter a line.").arg(title);
    // Measured spectra take precedence: they replace whichever sentence was picked above.
    if (measured) {
        line = widths ? tr("Numbers from the %1 colour-matching functions, measured spectra as "
                           "sampled, other emitters %2 line shapes.")
                            .arg(title, shape)
                      : tr("Numbers from the %1 colour-matching functions, measured spectra as "
                           "sampled, other emitters lines.")
                            .arg(title);
    }
    return TerminalText::Wrap(line, kLineWidth).join(u'\n') + u'\n';
}

// Text calls this only under an observer other than CIE 1931 2°; the sentence says whether the
// aimed point came from the white's daylight spectrum, from the equal-energy spectrum, or was
// taken as given.
QString TextReport::AimedWhiteLine(const White &white, pelmora::ChromaticityXY aimed,
                                   pelmora::ObserverId observer, QChar decimalSeparator)
{
    const QString title = QString::fromUtf8(pelmora::ObserverOf(observer).Title);
    const QString coordinates = decimalSeparator == u',' ? tr("x %1; y %2") : tr("x %1, y %2");
    const QString point =
        coordinates.arg(FormatNumber(aimed.X, NumberStyle::SixDigits, decimalSeparator),
                        FormatNumber(aimed.Y, NumberStyle::SixDigits, decimalSeparator));
    // A white with no name is shown by the generic coordinate-pair text.
    const QString name = white.Name.isEmpty() ? CoordinatePairText(decimalSeparator) : white.Name;
    QString line;
    if (white.Spectrum == pelmora::WhiteSpectrum::Daylight)
        line = tr("Balanced to %1 in the %2 diagram: %3's daylight as that observer sees it.")
                   .arg(point, title, name);
    else if (white.Spectrum == pelmora::WhiteSpectrum::EqualEnergy)
        line = tr("Balanced to %1 in the %2 diagram: the equal-energy spectrum as that "
                  "observer sees it.")
                   .arg(point, title);
    else
        line = tr("Balanced to %1, taken in the %2 diagram.").arg(point, title);
    return Paragraph(line);
}

// Result, Chromaticity, WhitePoint and Coverage are dereferenced without checks, so every
// RowValues passed here must have them set; the other parts only add sections when they are
// present.
QString TextReport::Text(const RowValues &values, QChar decimalSeparator)
{
    const auto number = [decimalSeparator](double value, NumberStyle style) {
        return FormatNumber(value, style, decimalSeparator);
    };
    const auto window = [&number](double value) { return number(value, NumberStyle::Window); };
    const auto fine = [&number](double value) { return number(value, NumberStyle::NeverZero); };
    const auto percent = [&fine](double fraction) { return fine(100.0 * fraction); };
    // The chromaticity matrix is read row by row: entry row*3+column, so kRowY with column 2 is
    // the blue primary's y.
    const pelmora::Matrix3 &matrix = *values.Chromaticity;
    const auto matrixRow = [&](const QString &label, int row) {
        QStringList cells = {label};
        for (int column = 0; column < 3; ++column)
            cells << window(matrix[static_cast<std::size_t>(row * 3 + column)]);
        return cells;
    };
    const auto wavelength = [&values](std::size_t i) {
        return values.Sources[i].empty()
                   ? QString::number(values.Wavelengths[i])
                   : QString::fromUtf8(values.Sources[i].data(),
                                       static_cast<qsizetype>(values.Sources[i].size()));
    };
    const PowerBudget *budget = values.Budget;
    const pelmora::PowerRatios &ratios = values.Result->Ratios;

    // The first table has one column per primary in R, G, B order, under an empty label cell.
    QList<QStringList> primaries = {
        {QString(), tr("R"), tr("G"), tr("B")},
        {tr("Wavelength (nm)"), wavelength(0), wavelength(1), wavelength(2)},
        matrixRow(tr("x"), pelmora::kRowX),
        matrixRow(tr("y"), pelmora::kRowY),
        matrixRow(tr("z"), pelmora::kRowZ),
    };
    // Spectrum figure rows go in at indices 2 to 4, between the wavelength row and the x row.
    if (values.Prepared) {
        // Each measured primary's figures; a primary that is not one measured emitter blank.
        std::array<std::optional<pelmora::SpectrumFigures>, 3> figures;
        for (std::size_t i = 0; i < 3; ++i)
            figures[i] = pelmora::FiguresOf(values.Prepared->Primaries[i]);
        // The rows are added only if at least one primary has figures; a primary without figures
        // gets blank cells.
        if (std::ranges::any_of(figures, [](const auto &f) { return f.has_value(); })) {
            // The member pointer chooses which field of SpectrumFigures this row shows.
            const auto row = [&](const QString &label, double pelmora::SpectrumFigures::*figure) {
                QStringList cells = {label};
                for (const auto &f : figures)
                    cells << (f ? number((*f).*figure, NumberStyle::Significant) : QString());
                return cells;
            };
            primaries.insert(2, row(tr("Peak (nm)"), &pelmora::SpectrumFigures::Peak));
            primaries.insert(3, row(tr("Centroid (nm)"), &pelmora::SpectrumFigures::Centroid));
            primaries.insert(4, row(tr("FWHM (nm)"), &pelmora::SpectrumFigures::Fwhm));
        }
    }
    // Under another observer the CIE 1931 chromaticities too: the reference gamuts' corners.
    const bool otherObserver =
        values.Settings && values.Settings->Observer != pelmora::ObserverId::Cie1931TwoDegree;
    const QString title = QString::fromUtf8(
        pelmora::ObserverOf(values.Settings ? values.Settings->Observer
                                            : pelmora::ObserverId::Cie1931TwoDegree)
            .Title);
    // The CIE 1931 corners are added only under another observer, and only when they were
    // computed.
    if (otherObserver && values.Cie1931) {
        const pelmora::Triangle &cie1931 = *values.Cie1931;
        primaries << QStringList{tr("x (CIE 1931)"), window(cie1931[0].X), window(cie1931[1].X),
                                 window(cie1931[2].X)}
                  << QStringList{tr("y (CIE 1931)"), window(cie1931[0].Y), window(cie1931[1].Y),
                                 window(cie1931[2].Y)};
    }
    primaries << QStringList{tr("Power ratio"), window(ratios[0]), window(ratios[1]),
                             window(ratios[2])};
    // The watts and lumens rows need both a budget and its Powers; the limit rows are nested under
    // that condition too.
    if (budget && budget->Powers) {
        const auto row = [&](const QString &label, const std::array<double, 3> &v) {
            return QStringList{label, number(v[0], NumberStyle::Significant),
                               number(v[1], NumberStyle::Significant),
                               number(v[2], NumberStyle::Significant)};
        };
        primaries << row(tr("Optical power (W)"), budget->Powers->Watts)
                  << row(tr("Luminous flux (lm)"), budget->Powers->Lumens);
        if (values.Limits)
            primaries << BudgetReport::Rows(*values.Limits, decimalSeparator);
    }
    QString text = Table(primaries);

    const White &white = *values.WhitePoint;
    const QString whiteName =
        white.Name.isEmpty() ? CoordinatePairText(decimalSeparator) : white.Name;
    // With a decimal comma a comma after a number would read as part of it.
    const QString whiteLine = decimalSeparator == u',' ? tr("White point %1: x %2; y %3")
                                                       : tr("White point %1: x %2, y %3");
    // The white's own coordinates are printed with the NeverZero style, the same style used for
    // the triangle areas.
    text += u'\n' + Paragraph(whiteLine.arg(whiteName, fine(white.Point.X), fine(white.Point.Y)));
    if (otherObserver && values.AimedWhite)
        text += AimedWhiteLine(white, {values.AimedWhite->X, values.AimedWhite->Y},
                               values.Settings->Observer, decimalSeparator);
    // Outside() means at least one power ratio is negative, which NegativePrimaries lists.
    if (values.Result->Outside()) {
        text += Paragraph(tr("The white point lies outside the primaries' triangle: %1 would need "
                             "negative power.")
                              .arg(NegativePrimaries(values)));
    }
    if (budget && budget->Powers) {
        text += Paragraph(tr("Optical powers for %1 lm of this white, at %2 lm/W.")
                              .arg(number(budget->Lumens, NumberStyle::Significant),
                                   QString::number(pelmora::kLuminousEfficacy)));
        if (values.Limits)
            text += BudgetReport::Lines(*values.Limits, decimalSeparator);
    }

    if (values.Efficacy) {
        text += Paragraph(tr("Luminous efficacy of radiation of the white: %1 lm/W.")
                              .arg(number(*values.Efficacy, NumberStyle::SixDigits)));
    }
    if (values.Temperature && values.Settings) {
        text += TemperatureLines(*values.Temperature,
                                 values.Settings->Observer != pelmora::ObserverId::Cie1931TwoDegree,
                                 decimalSeparator);
    }
    if (values.Nearest) {
        const pelmora::NearestWhite &nearest = *values.Nearest;
        const QString coordinates = decimalSeparator == u',' ? tr("x %1; y %2") : tr("x %1, y %2");
        // The arg call fills %1 to %5 by number, not by where they stand in the sentence: the
        // coordinates fill %1 and the distance fills %2, even though the distance is written
        // first.
        text += TerminalText::Wrap(
                    tr("Nearest reachable white (%2 from the white in u'v'): %1. Power shares "
                       "of the total that mix it: R %3; G %4; B %5.")
                        .arg(coordinates.arg(number(nearest.XY.X, NumberStyle::SixDigits),
                                             number(nearest.XY.Y, NumberStyle::SixDigits)),
                             number(nearest.DeltaUV, NumberStyle::SixDigits),
                             number(nearest.PowerShares[0], NumberStyle::SixDigits),
                             number(nearest.PowerShares[1], NumberStyle::SixDigits),
                             number(nearest.PowerShares[2], NumberStyle::SixDigits)),
                    kLineWidth)
                    .join(u'\n') +
                u'\n';
    }
    // The path line needs both the prepared sources and the settings, which name the observer and
    // the shape.
    if (values.Prepared && values.Settings)
        text += PathLines(*values.Prepared, *values.Settings);
    // The Δu'v' column has a header and values only for a daylight white; otherwise its cells are
    // empty and are trimmed from each line.
    if (values.Seen) {
        const bool daylight = white.Daylight;
        QList<QStringList> seen = {
            {tr("Seen by"), tr("x"), tr("y"), daylight ? tr("Δu'v' from daylight") : QString()}};
        for (const pelmora::ObserverWhite &view : *values.Seen) {
            seen << QStringList{QString::fromUtf8(pelmora::ObserverOf(view.Observer).Title),
                                number(view.White.X, NumberStyle::SixDigits),
                                number(view.White.Y, NumberStyle::SixDigits),
                                daylight ? number(view.DeltaUV, NumberStyle::SixDigits)
                                         : QString()};
        }
        text += u'\n' + Table(seen);
        text += TerminalText::Wrap(
                    daylight ? tr("The white each observer sees with the powers balanced "
                                  "under the chosen one, and its distance from %1's daylight "
                                  "as that observer sees it.")
                                   .arg(whiteName)
                             : tr("The white each observer sees with the powers balanced "
                                  "under the chosen one; %1 is no daylight, so there is no "
                                  "distance from daylight.")
                                   .arg(whiteName),
                    kLineWidth)
                    .join(u'\n') +
                u'\n';
    }

    // The drift table lists two rows per primary, for its two single moves, and then the eight
    // corners of the drift box.
    if (values.Drift) {
        const pelmora::DriftReport &drift = *values.Drift;
        const auto six = [&number](double value) { return number(value, NumberStyle::SixDigits); };
        const auto nm = [&number](double value) { return number(value, NumberStyle::Shortest); };
        const auto move = [&](std::size_t primary, double shift) {
            return tr("%1 %2%3 nm")
                .arg(PrimaryWord(primary), shift < 0.0 ? u"-"_s : u"+"_s, nm(std::abs(shift)));
        };
        QList<QStringList> moves = {{tr("Drift"), tr("Δu'v'"), tr("Luminance change (%)")}};
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t k = 0; k < 2; ++k) {
                const pelmora::DriftPoint &point = drift.Single[i][k];
                // Only the moved primary's own entry of Shift is shown, with an explicit sign; a
                // shift of -1.5 reads "red -1.5 nm".
                moves << QStringList{move(i, point.Shift[i]), six(point.DeltaUV),
                                     six(point.LuminanceChange)};
            }
        }
        // Bit 4 is red, bit 2 green and bit 1 blue, so corner 5 (binary 101) reads "Corner R+ G-
        // B+" and corner 0 reads all minus.
        const auto corner = [&](std::size_t c) {
            QStringList parts;
            for (std::size_t i = 0; i < 3; ++i)
                parts << ((c & (4u >> i)) != 0 ? u"+"_s : u"-"_s);
            return tr("Corner R%1 G%2 B%3").arg(parts[0], parts[1], parts[2]);
        };
        for (std::size_t c = 0; c < 8; ++c) {
            moves << QStringList{corner(c), six(drift.Corners[c].DeltaUV),
                                 six(drift.Corners[c].LuminanceChange)};
        }
        text += u'\n' + Table(moves);
        // WorstCorner is an index into Corners and is labelled with the same bit mapping.
        const auto worst = static_cast<std::size_t>(drift.WorstCorner);
        QString summary = tr("Each primary moved alone by its drift and all three at the eight "
                             "corners of the box, from the nominal white. Worst: %1, Δu'v' %2.")
                              .arg(corner(worst), six(drift.Corners[worst].DeltaUV));
        // When a most sensitive primary is given, its Δu'v' per nm entry is read without a check,
        // so it must be set.
        if (drift.MostSensitive) {
            const auto most = static_cast<std::size_t>(*drift.MostSensitive);
            summary += u' ' + tr("The %1 primary moves the white most: Δu'v' %2 per nm.")
                                  .arg(PrimaryWord(most), six(*drift.DeltaUVPerNm[most]));
        }
        text += TerminalText::Wrap(summary, kLineWidth).join(u'\n') + u'\n';
    }

    // The two area rows form a table of their own, so their column widths do not depend on the
    // coverage table below.
    const pelmora::GamutCoverage &coverage = *values.Coverage;
    text += u'\n' +
            Table({{otherObserver ? tr("Triangle area, CIE 1931 xy") : tr("Triangle area, xy"),
                    fine(coverage.AreaXY)},
                   {otherObserver ? tr("Triangle area, CIE 1931 u'v'") : tr("Triangle area, u'v'"),
                    fine(coverage.AreaUV)}});
    // The locus row has only four cells, because there is no area ratio to show against the full
    // spectral locus; its xy area-ratio cell is left empty.
    QList<QStringList> gamut = {{tr("Gamut coverage (%)"), tr("xy share"), tr("xy area ratio"),
                                 tr("u'v' share"), tr("u'v' area ratio")}};
    for (std::size_t k = 0; k < pelmora::ReferenceGamuts.size(); ++k) {
        gamut << QStringList{
            QString::fromUtf8(pelmora::ReferenceGamuts[k].Name),
            percent(coverage.ReferenceXY[k].Share), percent(coverage.ReferenceXY[k].AreaRatio),
            percent(coverage.ReferenceUV[k].Share), percent(coverage.ReferenceUV[k].AreaRatio)};
    }
    gamut << QStringList{tr("All chromaticities"), percent(coverage.LocusShareXY), QString(),
                         percent(coverage.LocusShareUV)};
    text += u'\n' + Table(gamut);
    // Settings is dereferenced only on the branch where otherObserver holds, and otherObserver can
    // hold only when Settings is set.
    const QString note =
        otherObserver
            ? tr("Share: the part of the reference that the triangle covers. Area ratio: the "
                 "triangle's area over the reference's. The references are defined in CIE 1931 "
                 "xy: their figures and the areas are of the primaries' CIE 1931 triangle, in "
                 "CIE 1931 xy and u'v'. All chromaticities: the %1 observer's own spectral "
                 "locus from %2 to %3 nm closed by the line of purples, against the primaries' "
                 "triangle in its xy and u'v'.")
                  .arg(title)
                  .arg(pelmora::ObserverOf(values.Settings->Observer).First)
                  .arg(pelmora::ObserverOf(values.Settings->Observer).Last)
            : tr("Share: the part of the reference that the triangle covers. "
                 "Area ratio: the triangle's area over the reference's. All "
                 "chromaticities: the spectral locus from 360 to 830 nm "
                 "closed by the line of purples.");
    text += TerminalText::Wrap(note, kLineWidth).join(u'\n') + u'\n';
    return text;
}

} // namespace pelmora
