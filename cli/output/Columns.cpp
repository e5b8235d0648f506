/*
 * Builds the column tables that the row writers lay out. Each column holds a key (the CSV header
 * and JSON name), a unit, a scope, an index handed to its cell maker, a widest text width, the
 * cell maker, an alignment and a heading translated under the Columns context. RowColumns makes
 * the table for calculation and sweep rows from RowValues, with optional groups switched on by
 * flags. RankColumns serves ranked combinations, and MixLaserColumns and MixTotalColumns serve
 * mixes of lasers. The DefaultText functions name the text layout's default columns by key, and
 * the Budget functions give every table the same key, heading, unit and cell for a power budget's
 * figure.
 */
#include "cli/output/Columns.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// The key parts for primaries 0, 1 and 2, used in every per-primary key, such as power_g_w for
// green.
constexpr std::array<const char *, 3> kPrimaryKeys = {"r", "g", "b"};

// The headings of the text, translated under the context Columns.
constexpr const char *kHeadingContext = "Columns";
// QT_TRANSLATE_NOOP only marks these for extraction; Translated looks them up later. The context
// written here must equal kHeadingContext, or no translation is found.
constexpr std::array<const char *, 3> kPrimaryHeadings = {QT_TRANSLATE_NOOP("Columns", "Red"),
                                                          QT_TRANSLATE_NOOP("Columns", "Green"),
                                                          QT_TRANSLATE_NOOP("Columns", "Blue")};

// Translation happens at each call, so headings follow whatever translator is installed when a
// table is built.
QString Translated(const char *source)
{
    return QCoreApplication::translate(kHeadingContext, source);
}

// A heading, and one of a family whose %1 names the primary, observer, gamut or corner.
std::string Heading(const char *source)
{
    return Translated(source).toStdString();
}
std::string Heading(const char *source, const QString &which)
{
    // The %1 is filled in after translation, so a translator may move it within the heading.
    return Translated(source).arg(which).toStdString();
}
QString PrimaryHeading(std::size_t primary)
{
    // primary must be 0, 1 or 2.
    return Translated(kPrimaryHeadings[primary]);
}

// The heading of the column just added.
template <typename Row> void Titled(std::vector<ColumnOf<Row>> &columns, std::string heading)
{
    // Sets the heading of the last column pushed, so it must come right after the push_back of the
    // column it names.
    columns.back().Heading = std::move(heading);
}
// The coordinate key parts; their index is also the row of the chromaticity columns below.
constexpr std::array<const char *, 3> kCoordinateKeys = {"x", "y", "z"};

// The widest text of each kind of cell, in characters.
// A whole wavelength.
constexpr std::size_t kWavelengthWidest = 3;
// A chromaticity coordinate, 0 to 1 (z may be a rounding below 0): "-0.000001".
constexpr std::size_t kChromaticityWidest = 9;
// Any number in the window's format: a sign, 12 digits, the separator and six decimals.
constexpr std::size_t kWindowWidest = 20;
// A value below 1000 that is never shown as zero: "999.999999", or six significant
// digits with an exponent, "1.23457e-07".
constexpr std::size_t kNeverZeroWidest = 11;
// Six significant digits of any double: "-1.23457e-308".
constexpr std::size_t kSignificantWidest = 13;
constexpr std::size_t kStatusWidest = 7;
// A correlated colour temperature, 999.5 to 100000.5 K, six significant digits: "6488.09".
constexpr std::size_t kTemperatureWidest = 7;
// "table" or "functions".
constexpr std::size_t kPathWidest = 9;
// "1964-10".
constexpr std::size_t kObserverWidest = 7;
// "lorentzian".
constexpr std::size_t kShapeWidest = 10;

// The observer's name, used as the observer cell's text and, with '-' made '_', in the seen_ keys.
const char *ObserverName(pelmora::ObserverId observer)
{
    return pelmora::ObserverOf(observer).Name;
}

// Lets the shared budget columns reach a RowValues' budget. A null pointer, meaning no limits,
// gives empty cells in BudgetCell.
const pelmora::LaserBudget *LimitsOf(const RowValues &values)
{
    return values.Limits;
}

// "BT.709" as a column name: "bt709".
std::string ColumnKey(std::string_view referenceName)
{
    // Keeps ASCII letters and digits, lowercases the capitals and drops everything else, so
    // "BT.2020" gives "bt2020" and "DCI-P3" gives "dcip3", the keys the default column lists name.
    std::string key;
    for (const char c : referenceName) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            key.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return key;
}

Cell Percent(double fraction)
{
    // A fraction becomes a percentage in the NeverZero style: 0.5 becomes 50.
    return Cell::Of(100.0 * fraction, NumberStyle::NeverZero);
}

// A coverage's percentage, or nothing without a triangle.
Cell CoveragePercent(const RowValues &v, double GamutCoverage::*part)
{
    // The member pointer picks which coverage figure to show, so one helper serves both locus
    // share columns.
    return v.Coverage ? Percent(v.Coverage->*part) : Cell();
}
Cell ReferencePercent(const RowValues &v, bool uv, std::size_t k, double CoverageOf::*part)
{
    // uv picks the u'v' or the xy list of reference coverages, and k indexes it in
    // ReferenceGamuts' order.
    return v.Coverage ? Percent((uv ? v.Coverage->ReferenceUV : v.Coverage->ReferenceXY)[k].*part)
                      : Cell();
}

// A power budget's number, or nothing where there are no powers.
Cell Power(const RowValues &v, double value)
{
    // Shows a number only where the budget has powers. Callers pass 0.0 when it has none, and that
    // placeholder is then never shown.
    return v.Budget && v.Budget->Powers ? Cell::Of(value, NumberStyle::Significant) : Cell();
}

// The figures of a drift report, six significant digits; nothing without a report.
Cell DriftFigure(const RowValues &v, double value)
{
    // The same rule for a drift report: a placeholder value passed without a report gives an empty
    // cell.
    return v.Drift ? Cell::Of(value, NumberStyle::SixDigits) : Cell();
}

// "mmp": the corner's move of red, green and blue, m for -D and p for +D.
std::string CornerKey(std::size_t corner)
{
    // The corner's bits are 4 for red, 2 for green and 1 for blue, and a set bit means +D (p).
    // Corner 5, binary 101, gives "pmp".
    return {corner & 4 ? 'p' : 'm', corner & 2 ? 'p' : 'm', corner & 1 ? 'p' : 'm'};
}

void AppendDriftColumns(std::vector<Column> &columns)
{
    using Scope = Column::Scope;
    // Each primary's drift in nm comes first, written in the Shortest style.
    for (std::size_t i = 0; i < 3; ++i) {
        columns.push_back({std::string("drift_") + kPrimaryKeys[i] + "_nm", "nm", Scope::Row, i,
                           kSignificantWidest, [](const RowValues &v, std::size_t k) {
                               return v.Drift ? Cell::Of(v.Drift->Drift[k], NumberStyle::Shortest)
                                              : Cell();
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "%1 drift"), PrimaryHeading(i)));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // s 0 is the plus drift and s 1 the minus. The column index i*2+s carries both, and the
        // cell maker splits it with k/2 and k%2: green minus is k 3, read from Single[1][1].
        for (std::size_t s = 0; s < 2; ++s) {
            const std::string key =
                std::string("drift_") + kPrimaryKeys[i] + (s == 0 ? "_plus" : "_minus");
            columns.push_back({key + "_duv", "", Scope::Row, i * 2 + s, kSignificantWidest,
                               [](const RowValues &v, std::size_t k) {
                                   // v.Drift is checked before the report is read, and the 0.0
                                   // used without a report is dropped by DriftFigure.
                                   return DriftFigure(
                                       v, v.Drift ? v.Drift->Single[k / 2][k % 2].DeltaUV : 0.0);
                               }});
            Titled(columns, Heading(s == 0 ? QT_TRANSLATE_NOOP("Columns", "%1 +drift Δu'v'")
                                           : QT_TRANSLATE_NOOP("Columns", "%1 −drift Δu'v'"),
                                    PrimaryHeading(i)));
            columns.push_back({key + "_lum_pct", "%", Scope::Row, i * 2 + s, kSignificantWidest,
                               [](const RowValues &v, std::size_t k) {
                                   return DriftFigure(
                                       v, v.Drift ? v.Drift->Single[k / 2][k % 2].LuminanceChange
                                                  : 0.0);
                               }});
            Titled(columns,
                   Heading(s == 0 ? QT_TRANSLATE_NOOP("Columns", "%1 +drift luminance change")
                                  : QT_TRANSLATE_NOOP("Columns", "%1 −drift luminance change"),
                           PrimaryHeading(i)));
        }
    }
    // The eight corners are every combination of +D and −D on the three primaries, keyed by
    // CornerKey.
    for (std::size_t corner = 0; corner < 8; ++corner) {
        const std::string key = "corner_" + CornerKey(corner);
        // "R+ G− B+": the corner's move of each primary.
        QString move;
        for (std::size_t i = 0; i < 3; ++i) {
            // Primary i reads bit 4>>i, the same bits as CornerKey, so corner 5 is headed "R+ G−
            // B+" and keyed "pmp". The heading uses the minus sign while the key uses m.
            move += QLatin1StringView(i ? " " : "") + QChar::fromLatin1("RGB"[i]) +
                    ((corner & (4u >> i)) != 0 ? u'+' : u'−');
        }
        columns.push_back({key + "_duv", "", Scope::Row, corner, kSignificantWidest,
                           [](const RowValues &v, std::size_t k) {
                               return DriftFigure(v, v.Drift ? v.Drift->Corners[k].DeltaUV : 0.0);
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Corner %1 Δu'v'"), move));
        columns.push_back({key + "_lum_pct", "%", Scope::Row, corner, kSignificantWidest,
                           [](const RowValues &v, std::size_t k) {
                               return DriftFigure(v, v.Drift ? v.Drift->Corners[k].LuminanceChange
                                                             : 0.0);
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Corner %1 luminance change"), move));
    }
    columns.push_back(
        {"drift_worst_corner", "", Scope::Row, 0, 3, [](const RowValues &v, std::size_t) {
             // Cell::Words keeps only a view of its text, so the eight keys live in a static array
             // built once rather than in CornerKey's temporary strings. The column's width, 3, is
             // a key's length.
             static const std::array<std::string, 8> keys = {
                 CornerKey(0), CornerKey(1), CornerKey(2), CornerKey(3),
                 CornerKey(4), CornerKey(5), CornerKey(6), CornerKey(7)};
             return v.Drift ? Cell::Words(keys[static_cast<std::size_t>(v.Drift->WorstCorner)])
                            : Cell();
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Worst corner")));
    // The worst corner's Δu'v' is read from Corners at the WorstCorner index.
    columns.push_back(
        {"drift_worst_duv", "", Scope::Row, 0, kSignificantWidest,
         [](const RowValues &v, std::size_t) {
             return DriftFigure(
                 v, v.Drift
                        ? v.Drift->Corners[static_cast<std::size_t>(v.Drift->WorstCorner)].DeltaUV
                        : 0.0);
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Worst corner Δu'v'")));
    for (std::size_t i = 0; i < 3; ++i) {
        columns.push_back(
            {std::string("drift_") + kPrimaryKeys[i] + "_duv_per_nm", "1/nm", Scope::Row, i,
             kSignificantWidest, [](const RowValues &v, std::size_t k) {
                 // A primary's sensitivity is optional and shows only where the report has one.
                 return v.Drift && v.Drift->DeltaUVPerNm[k]
                            ? Cell::Of(*v.Drift->DeltaUVPerNm[k], NumberStyle::SixDigits)
                            : Cell();
             }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "%1 sensitivity"), PrimaryHeading(i)));
    }
    columns.push_back(
        {"drift_most_sensitive", "", Scope::Row, 0, 5, [](const RowValues &v, std::size_t) {
             return v.Drift && v.Drift->MostSensitive
                        ? Cell::Words(pelmora::PrimaryName(*v.Drift->MostSensitive))
                        : Cell();
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Most sensitive")));
}

// English colour words for machine-readable cells and keys, left untranslated unlike the headings.
constexpr std::array<const char *, 3> kColourNames = {"red", "green", "blue"};

// The correlated colour temperature, K, and the Duv of a white, six significant digits;
// nothing without one or outside its range.
Cell TemperatureKelvin(const pelmora::ColourTemperature *t)
{
    // A temperature the white lacks, or one for which Known() is false, gives an empty cell.
    return t && t->Known() ? Cell::Of(t->Kelvin, NumberStyle::SixDigits) : Cell();
}
Cell TemperatureDuv(const pelmora::ColourTemperature *t)
{
    return t && t->Known() ? Cell::Of(t->Duv, NumberStyle::SixDigits) : Cell();
}
// Turns an optional temperature into the pointer the Temperature helpers take, null when it is
// absent.
const pelmora::ColourTemperature *Held(const std::optional<pelmora::ColourTemperature> &t)
{
    return t ? &*t : nullptr;
}

Cell Optional(const std::optional<double> &value, NumberStyle style)
{
    return value ? Cell::Of(*value, style) : Cell();
}

const pelmora::LaserBudget *RankBudgetOf(const RankRow &row)
{
    // Null when the ranked combination has no budget, which empties every budget cell of its row.
    return row.Combination->Budget ? &*row.Combination->Budget : nullptr;
}

Cell Figure(double value)
{
    // Computed figures use six significant digits.
    return Cell::Of(value, NumberStyle::SixDigits);
}
Cell Given(const std::optional<double> &value)
{
    // Values given on the command line use the Shortest style; an absent one gives an empty cell.
    return value ? Cell::Of(*value, NumberStyle::Shortest) : Cell();
}
Cell FigureIf(const std::optional<double> &value)
{
    return value ? Figure(*value) : Cell();
}

// The word written in a mix's objective column; a value outside the three cases gives an empty
// string.
const char *ObjectiveName(pelmora::MixObjective objective)
{
    switch (objective) {
    case pelmora::MixObjective::MostLumens:
        return "lumens";
    case pelmora::MixObjective::FewestElectricalWatts:
        return "electrical";
    case pelmora::MixObjective::FewestOpticalWatts:
        return "optical";
    }
    return "";
}

} // namespace

// Per-primary figures put the primary's letter in the key, and the whole-budget figures ignore
// primary: MaxPower for primary 1 gives "max_power_g_w", and MostLumens gives "most_lumens" for
// any primary.
std::string BudgetColumnName(BudgetFigure figure, std::size_t primary)
{
    const std::string key = kPrimaryKeys[primary];
    switch (figure) {
    case BudgetFigure::MaxPower:
        return "max_power_" + key + "_w";
    case BudgetFigure::Within:
        return "within_max_" + key;
    case BudgetFigure::Shortfall:
        return "shortfall_" + key + "_w";
    case BudgetFigure::MostLumens:
        return "most_lumens";
    case BudgetFigure::FirstLimit:
        return "first_limit";
    case BudgetFigure::WallPlugEfficiency:
        return "wall_plug_efficiency_" + key;
    case BudgetFigure::Electrical:
        return "electrical_" + key + "_w";
    case BudgetFigure::TotalElectrical:
        return "total_electrical_w";
    case BudgetFigure::TotalHeat:
        return "total_heat_w";
    case BudgetFigure::Units:
        return "units_lit_" + key;
    }
    return {};
}

std::string BudgetColumnHeading(BudgetFigure figure, std::size_t primary)
{
    // The primary's heading is made for every figure, so primary must be 0 to 2 even for the
    // totals, which do not use it.
    const QString which = PrimaryHeading(primary);
    switch (figure) {
    case BudgetFigure::MaxPower:
        return Heading(QT_TRANSLATE_NOOP("Columns", "%1 max power"), which);
    case BudgetFigure::Within:
        return Heading(QT_TRANSLATE_NOOP("Columns", "%1 within max"), which);
    case BudgetFigure::Shortfall:
        return Heading(QT_TRANSLATE_NOOP("Columns", "%1 short by"), which);
    case BudgetFigure::MostLumens:
        return Heading(QT_TRANSLATE_NOOP("Columns", "Most lumens"));
    case BudgetFigure::FirstLimit:
        return Heading(QT_TRANSLATE_NOOP("Columns", "First at max"));
    case BudgetFigure::WallPlugEfficiency:
        return Heading(QT_TRANSLATE_NOOP("Columns", "%1 wall-plug efficiency"), which);
    case BudgetFigure::Electrical:
        return Heading(QT_TRANSLATE_NOOP("Columns", "%1 electrical"), which);
    case BudgetFigure::TotalElectrical:
        return Heading(QT_TRANSLATE_NOOP("Columns", "Electrical total"));
    case BudgetFigure::TotalHeat:
        return Heading(QT_TRANSLATE_NOOP("Columns", "Heat total"));
    case BudgetFigure::Units:
        return Heading(QT_TRANSLATE_NOOP("Columns", "%1 units lit"), which);
    }
    return {};
}

// The unit for each figure: lumens for the most lumens, watts for every power, and none for yes
// and no, colour names, efficiencies and counts.
const char *BudgetColumnUnit(BudgetFigure figure)
{
    switch (figure) {
    case BudgetFigure::Within:
    case BudgetFigure::FirstLimit:
    case BudgetFigure::WallPlugEfficiency:
    case BudgetFigure::Units:
        return "";
    case BudgetFigure::MostLumens:
        return "lm";
    case BudgetFigure::MaxPower:
    case BudgetFigure::Shortfall:
    case BudgetFigure::Electrical:
    case BudgetFigure::TotalElectrical:
    case BudgetFigure::TotalHeat:
        return "W";
    }
    return "";
}

// True for the figures that take one column per primary, false for the four that describe the
// whole budget.
bool BudgetPerPrimary(BudgetFigure figure)
{
    return figure != BudgetFigure::MostLumens && figure != BudgetFigure::FirstLimit &&
           figure != BudgetFigure::TotalElectrical && figure != BudgetFigure::TotalHeat;
}

// A null budget, or an absent optional figure, gives an empty cell. Within becomes yes or no,
// FirstLimit becomes an English colour name, Units becomes a whole number, and every other figure
// becomes a number in the Significant style.
Cell BudgetCell(const pelmora::LaserBudget *budget, BudgetFigure figure, std::size_t primary)
{
    if (!budget)
        return {};
    const auto watts = [](const std::optional<double> &value) {
        return Optional(value, NumberStyle::Significant);
    };
    switch (figure) {
    case BudgetFigure::MaxPower:
        return watts(budget->Limits[primary].MaxPower);
    case BudgetFigure::Within:
        return budget->Within[primary] ? Cell::Words(*budget->Within[primary] ? "yes" : "no")
                                       : Cell();
    case BudgetFigure::Shortfall:
        return watts(budget->Shortfall[primary]);
    case BudgetFigure::MostLumens:
        return watts(budget->MostLumens);
    case BudgetFigure::FirstLimit:
        return budget->FirstLimit
                   ? Cell::Words(kColourNames[static_cast<std::size_t>(*budget->FirstLimit)])
                   : Cell();
    case BudgetFigure::WallPlugEfficiency:
        return watts(budget->Limits[primary].WallPlugEfficiency);
    case BudgetFigure::Electrical:
        return watts(budget->ElectricalWatts[primary]);
    case BudgetFigure::TotalElectrical:
        return watts(budget->TotalElectricalWatts);
    case BudgetFigure::TotalHeat:
        return watts(budget->TotalHeatWatts);
    case BudgetFigure::Units:
        return budget->Units[primary] ? Cell::Whole(*budget->Units[primary]) : Cell();
    }
    return {};
}

// A measured primary's figure, or an empty cell.
template <double SpectrumFigures::*Figure, NumberStyle Style>
Cell MeasuredFigure(const RowValues &v, std::size_t k)
{
    // The member and style are template arguments, so each use is a plain function that fits a
    // column's cell maker. A row without prepared spectra, or a primary whose figures FiguresOf
    // cannot give, shows an empty cell.
    if (!v.Prepared)
        return Cell();
    const std::optional<SpectrumFigures> figures = FiguresOf(v.Prepared->Primaries[k]);
    return figures ? Cell::Of((*figures).*Figure, Style) : Cell();
}

// Columns come in a fixed order: wavelengths, optional spectral figures, the white, path, observer
// and shape, temperature, chromaticities, optional CIE 1931 coordinates, ratios, areas, coverages,
// efficacy, the seen whites, the nearest white, optional drift, optional powers and limits, then
// status and error. Limits are added only together with powers. temperatureOfWhite changes only
// the scope of the two temperature columns.
std::vector<Column> RowColumns(bool withPowers, bool withDrift, bool withLimits, bool withSpectra,
                               bool temperatureOfWhite, bool withCie1931)
{
    using Scope = Column::Scope;
    std::vector<Column> columns;
    for (std::size_t i = 0; i < 3; ++i) {
        columns.push_back({std::array{"red", "green", "blue"}[i], "nm", Scope::Triple, i,
                           kWavelengthWidest, [](const RowValues &v, std::size_t k) {
                               // A primary without source text shows its whole wavelength.
                               // Otherwise the whole text is tried as one number, so "532.5"
                               // becomes a number in the Shortest style, while text that does not
                               // parse completely, such as a list of emitters, stays words.
                               if (v.Sources[k].empty())
                                   return Cell::Whole(v.Wavelengths[k]);
                               // One line at a decimal wavelength is a number; emitters are a text.
                               const std::string_view text = v.Sources[k];
                               double line = 0.0;
                               const auto [end, error] =
                                   std::from_chars(text.data(), text.data() + text.size(), line);
                               return error == std::errc() && end == text.data() + text.size()
                                          ? Cell::Of(line, NumberStyle::Shortest)
                                          : Cell::Words(text);
                           }});
        // The wavelength column's heading is the primary's name alone.
        Titled(columns, PrimaryHeading(i).toStdString());
    }
    if (withSpectra) {
        for (std::size_t i = 0; i < 3; ++i) {
            // Each primary gets its measured peak (Shortest style), centroid and FWHM (Significant
            // style), all in nm.
            const std::string key = kPrimaryKeys[i];
            columns.push_back({"peak_" + key + "_nm", "nm", Scope::Row, i, kSignificantWidest,
                               MeasuredFigure<&SpectrumFigures::Peak, NumberStyle::Shortest>});
            columns.push_back(
                {"centroid_" + key + "_nm", "nm", Scope::Row, i, kSignificantWidest,
                 MeasuredFigure<&SpectrumFigures::Centroid, NumberStyle::Significant>});
            columns.push_back({"fwhm_" + key + "_nm", "nm", Scope::Row, i, kSignificantWidest,
                               MeasuredFigure<&SpectrumFigures::Fwhm, NumberStyle::Significant>});
        }
    }
    // The widest name is the writer's to know.
    columns.push_back({"white", "", Scope::White, 0, 0, [](const RowValues &v, std::size_t) {
                           // A row without a white's name shows an empty cell.
                           return v.WhiteName.empty() ? Cell() : Cell::Words(v.WhiteName);
                       }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "White")));
    columns.push_back(
        {"white_x", "", Scope::White, 0, kNeverZeroWidest, [](const RowValues &v, std::size_t) {
             // WhitePoint is read without a check, so every RowValues passed here must have one.
             return Cell::Of(v.WhitePoint->Point.X, NumberStyle::NeverZero);
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "White x")));
    columns.push_back(
        {"white_y", "", Scope::White, 1, kNeverZeroWidest, [](const RowValues &v, std::size_t) {
             return Cell::Of(v.WhitePoint->Point.Y, NumberStyle::NeverZero);
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "White y")));
    // The path cell shows v.Path as it is; its widest text is that of "functions".
    columns.push_back({"path", "", Scope::Triple, 0, kPathWidest,
                       [](const RowValues &v, std::size_t) { return Cell::Words(v.Path); }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Numbers from")));
    columns.push_back(
        {"observer", "", Scope::White, 0, kObserverWidest, [](const RowValues &v, std::size_t) {
             // Rows without settings leave observer and shape empty.
             return v.Settings ? Cell::Words(ObserverName(v.Settings->Observer)) : Cell();
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Observer")));
    columns.push_back(
        {"shape", "", Scope::White, 0, kShapeWidest, [](const RowValues &v, std::size_t) {
             return v.Settings ? Cell::Words(pelmora::LineShapeName(v.Settings->Shape)) : Cell();
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Line shape")));
    // The white's colour temperature, beside the white's other columns: the white point's
    // own where the powers are balanced under the CIE 1931 2° observer.
    const Scope temperatureScope = temperatureOfWhite ? Scope::White : Scope::Row;
    columns.push_back(
        {"cct_k", "K", temperatureScope, 0, kTemperatureWidest,
         [](const RowValues &v, std::size_t) { return TemperatureKelvin(v.Temperature); }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "CCT")));
    columns.push_back(
        {"duv", "", temperatureScope, 0, kSignificantWidest,
         [](const RowValues &v, std::size_t) { return TemperatureDuv(v.Temperature); }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Duv")));
    // Nine columns, x_r to z_b. Index row*3+primary addresses the flat Chromaticity array, so y_g
    // reads element 4.
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t primary = 0; primary < 3; ++primary) {
            columns.push_back({std::string(kCoordinateKeys[row]) + '_' + kPrimaryKeys[primary], "",
                               Scope::Wavelength, row * 3 + primary, kChromaticityWidest,
                               [](const RowValues &v, std::size_t k) {
                                   return v.Chromaticity
                                              ? Cell::Of((*v.Chromaticity)[k], NumberStyle::Window)
                                              : Cell();
                               }});
            Titled(columns,
                   (PrimaryHeading(primary) + u' ' + QLatin1StringView(kCoordinateKeys[row]))
                       .toStdString());
        }
    }
    // The flag sits in the loop's condition, so without it no columns are added. With it, only x
    // and y are added; k below 3 reads X of primary k, and k from 3 to 5 reads Y of primary k%3:
    // y_1931_b is k 5, (*Cie1931)[2].Y.
    for (std::size_t row = 0; withCie1931 && row < 2; ++row) {
        for (std::size_t primary = 0; primary < 3; ++primary) {
            columns.push_back({std::string(kCoordinateKeys[row]) + "_1931_" + kPrimaryKeys[primary],
                               "", Scope::Triple, row * 3 + primary, kChromaticityWidest,
                               [](const RowValues &v, std::size_t k) {
                                   if (!v.Cie1931)
                                       return Cell();
                                   const ChromaticityXY xy = (*v.Cie1931)[k % 3];
                                   return Cell::Of(k < 3 ? xy.X : xy.Y, NumberStyle::Window);
                               }});
            Titled(columns, Heading(row == 0 ? QT_TRANSLATE_NOOP("Columns", "%1 x CIE 1931")
                                             : QT_TRANSLATE_NOOP("Columns", "%1 y CIE 1931"),
                                    PrimaryHeading(primary)));
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // Ratios show only for a solved result; Result is read without a check, so every row must
        // carry one.
        columns.push_back({std::string("ratio_") + kPrimaryKeys[i], "", Scope::Row, i,
                           kWindowWidest, [](const RowValues &v, std::size_t k) {
                               return v.Result->Solved()
                                          ? Cell::Of(v.Result->Ratios[k], NumberStyle::Window)
                                          : Cell();
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "%1 ratio"), PrimaryHeading(i)));
    }
    columns.push_back(
        {"area_xy", "", Scope::Triple, 0, kNeverZeroWidest, [](const RowValues &v, std::size_t) {
             return v.Coverage ? Cell::Of(v.Coverage->AreaXY, NumberStyle::NeverZero) : Cell();
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Area xy")));
    columns.push_back(
        {"area_uv", "", Scope::Triple, 0, kNeverZeroWidest, [](const RowValues &v, std::size_t) {
             return v.Coverage ? Cell::Of(v.Coverage->AreaUV, NumberStyle::NeverZero) : Cell();
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Area u'v'")));
    // Four columns for each reference gamut (xy share, xy area ratio, u'v' share, u'v' area
    // ratio), keyed by ColumnKey, such as bt709_xy_share_pct. The column's index k selects the
    // gamut in the cell maker.
    for (std::size_t k = 0; k < pelmora::ReferenceGamuts.size(); ++k) {
        const std::string key = ColumnKey(pelmora::ReferenceGamuts[k].Name);
        const QString gamut = QString::fromUtf8(pelmora::ReferenceGamuts[k].Name);
        columns.push_back({key + "_xy_share_pct", "%", Scope::Triple, k, kNeverZeroWidest,
                           [](const RowValues &v, std::size_t i) {
                               return ReferencePercent(v, false, i, &CoverageOf::Share);
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "%1 share"), gamut));
        columns.push_back({key + "_xy_area_ratio_pct", "%", Scope::Triple, k, kNeverZeroWidest,
                           [](const RowValues &v, std::size_t i) {
                               return ReferencePercent(v, false, i, &CoverageOf::AreaRatio);
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "%1 area ratio"), gamut));
        columns.push_back({key + "_uv_share_pct", "%", Scope::Triple, k, kNeverZeroWidest,
                           [](const RowValues &v, std::size_t i) {
                               return ReferencePercent(v, true, i, &CoverageOf::Share);
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "%1 u'v' share"), gamut));
        columns.push_back({key + "_uv_area_ratio_pct", "%", Scope::Triple, k, kNeverZeroWidest,
                           [](const RowValues &v, std::size_t i) {
                               return ReferencePercent(v, true, i, &CoverageOf::AreaRatio);
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "%1 u'v' area ratio"), gamut));
    }
    // The share of all chromaticities, in xy and in u'v', with no reference gamut involved.
    columns.push_back({"locus_xy_share_pct", "%", Scope::Triple, 0, kNeverZeroWidest,
                       [](const RowValues &v, std::size_t) {
                           return CoveragePercent(v, &GamutCoverage::LocusShareXY);
                       }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "All chromaticities share")));
    columns.push_back({"locus_uv_share_pct", "%", Scope::Triple, 0, kNeverZeroWidest,
                       [](const RowValues &v, std::size_t) {
                           return CoveragePercent(v, &GamutCoverage::LocusShareUV);
                       }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "All chromaticities u'v' share")));
    // The core's figures of the white, six significant digits.
    columns.push_back({"efficacy_lm_per_w", "lm/W", Scope::Row, 0, kSignificantWidest,
                       [](const RowValues &v, std::size_t) {
                           return v.Efficacy ? Cell::Of(*v.Efficacy, NumberStyle::SixDigits)
                                             : Cell();
                       }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Efficacy")));
    // Three columns for each observer: its view of the white's x and y, and the distance from
    // daylight. Its name with '-' made '_' forms the key, so "1964-10" gives seen_1964_10_x.
    for (std::size_t o = 0; o < pelmora::kObservers.size(); ++o) {
        std::string key = pelmora::ObserverOf(pelmora::kObservers[o]).Name;
        std::replace(key.begin(), key.end(), '-', '_');
        // "1931 2°": the observer's title without "CIE".
        const QString observer =
            QString::fromUtf8(pelmora::ObserverOf(pelmora::kObservers[o]).Title).remove(u"CIE "_s);
        columns.push_back({"seen_" + key + "_x", "", Scope::Row, o, kSignificantWidest,
                           [](const RowValues &v, std::size_t k) {
                               return v.Seen
                                          ? Cell::Of((*v.Seen)[k].White.X, NumberStyle::SixDigits)
                                          : Cell();
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Seen by %1 x"), observer));
        columns.push_back({"seen_" + key + "_y", "", Scope::Row, o, kSignificantWidest,
                           [](const RowValues &v, std::size_t k) {
                               return v.Seen
                                          ? Cell::Of((*v.Seen)[k].White.Y, NumberStyle::SixDigits)
                                          : Cell();
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Seen by %1 y"), observer));
        columns.push_back({"seen_" + key + "_duv", "", Scope::Row, o, kSignificantWidest,
                           [](const RowValues &v, std::size_t k) {
                               // The distance from daylight shows only where the white point is a
                               // daylight one.
                               return v.Seen && v.WhitePoint->Daylight
                                          ? Cell::Of((*v.Seen)[k].DeltaUV, NumberStyle::SixDigits)
                                          : Cell();
                           }});
        Titled(columns,
               Heading(QT_TRANSLATE_NOOP("Columns", "Seen by %1 Δu'v' from daylight"), observer));
    }
    // The nearest white's coordinates, its Δu'v' and each primary's power share, all empty without
    // one.
    columns.push_back(
        {"nearest_x", "", Scope::Row, 0, kSignificantWidest, [](const RowValues &v, std::size_t) {
             return v.Nearest ? Cell::Of(v.Nearest->XY.X, NumberStyle::SixDigits) : Cell();
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Nearest white x")));
    columns.push_back(
        {"nearest_y", "", Scope::Row, 0, kSignificantWidest, [](const RowValues &v, std::size_t) {
             return v.Nearest ? Cell::Of(v.Nearest->XY.Y, NumberStyle::SixDigits) : Cell();
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Nearest white y")));
    columns.push_back(
        {"nearest_duv", "", Scope::Row, 0, kSignificantWidest, [](const RowValues &v, std::size_t) {
             return v.Nearest ? Cell::Of(v.Nearest->DeltaUV, NumberStyle::SixDigits) : Cell();
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Nearest white Δu'v'")));
    for (std::size_t i = 0; i < 3; ++i) {
        columns.push_back({std::string("nearest_share_") + kPrimaryKeys[i], "", Scope::Row, i,
                           kSignificantWidest, [](const RowValues &v, std::size_t k) {
                               return v.Nearest ? Cell::Of(v.Nearest->PowerShares[k],
                                                           NumberStyle::SixDigits)
                                                : Cell();
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Nearest white %1 power share"),
                                PrimaryHeading(i)));
    }
    // The drift group comes after the nearest white's shares and before the powers.
    if (withDrift)
        AppendDriftColumns(columns);
    if (withPowers) {
        columns.push_back({"target_lumens", "lm", Scope::Row, 0, kSignificantWidest,
                           [](const RowValues &v, std::size_t) {
                               // Budget is read without a check, so with withPowers every row must
                               // carry one. The power and flux cells stay empty where it has no
                               // powers.
                               return Cell::Of(v.Budget->Lumens, NumberStyle::Significant);
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Target")));
        for (std::size_t i = 0; i < 3; ++i) {
            columns.push_back({std::string("power_") + kPrimaryKeys[i] + "_w", "W", Scope::Row, i,
                               kSignificantWidest, [](const RowValues &v, std::size_t k) {
                                   return Power(v, v.Budget->Powers ? v.Budget->Powers->Watts[k]
                                                                    : 0.0);
                               }});
            Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "%1 power"), PrimaryHeading(i)));
            columns.push_back({std::string("lumens_") + kPrimaryKeys[i], "lm", Scope::Row, i,
                               kSignificantWidest, [](const RowValues &v, std::size_t k) {
                                   return Power(v, v.Budget->Powers ? v.Budget->Powers->Lumens[k]
                                                                    : 0.0);
                               }});
            Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "%1 flux"), PrimaryHeading(i)));
        }
        if (withLimits) {
            // The limits group takes every budget figure except Units, and LimitsOf gives its
            // budget, so a row without limits leaves these cells empty.
            AppendBudgetColumns<RowValues, LimitsOf>(
                columns,
                {BudgetFigure::MaxPower, BudgetFigure::Within, BudgetFigure::Shortfall,
                 BudgetFigure::MostLumens, BudgetFigure::FirstLimit,
                 BudgetFigure::WallPlugEfficiency, BudgetFigure::Electrical,
                 BudgetFigure::TotalElectrical, BudgetFigure::TotalHeat},
                kSignificantWidest);
        }
    }
    columns.push_back({"status", "", Scope::Row, 0, kStatusWidest,
                       [](const RowValues &v, std::size_t) { return Cell::Words(v.Status); }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Status")));
    // Width 0 here, as for the white's name, leaves the width to the writer. An empty error gives
    // an empty cell.
    columns.push_back({"error", "", Scope::Row, 0, 0, [](const RowValues &v, std::size_t) {
                           return v.Error.empty() ? Cell() : Cell::Words(v.Error);
                       }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Error")));
    return columns;
}

std::vector<std::string> DefaultTextRowColumns(bool withPowers, bool withDrift)
{
    // The keys must match the ones RowColumns builds; the gamut keys come from ColumnKey.
    std::vector<std::string> names = {"red",
                                      "green",
                                      "blue",
                                      "white",
                                      "dcip3_xy_share_pct",
                                      "bt2020_xy_share_pct",
                                      "efficacy_lm_per_w"};
    if (withPowers) {
        for (const char *key : kPrimaryKeys)
            names.push_back(std::string("power_") + key + "_w");
    }
    if (withDrift)
        names.push_back("drift_worst_duv");
    names.push_back("status");
    names.push_back("error");
    return names;
}

std::vector<std::string> DefaultTextRankColumns(bool withLumens, pelmora::RankKey key)
{
    // The ranking key's own column is added only where the defaults lack it. Bt2020 and Efficacy
    // are already there, and Electrical adds nothing here. DciP3 appends dcip3_xy_share_pct, and
    // Lumens appends most_lumens.
    std::vector<std::string> names = {
        "rank", "red", "green", "blue", "bt2020_xy_share_pct", "efficacy_lm_per_w"};
    switch (key) {
    case pelmora::RankKey::Bt2020:
    case pelmora::RankKey::Efficacy:
        break;
    case pelmora::RankKey::DciP3:
        names.push_back("dcip3_xy_share_pct");
        break;
    case pelmora::RankKey::Bt709:
        names.push_back("bt709_xy_share_pct");
        break;
    case pelmora::RankKey::Locus:
        names.push_back("locus_xy_share_pct");
        break;
    case pelmora::RankKey::Metamerism:
        names.push_back("metamerism_duv");
        break;
    case pelmora::RankKey::Lumens:
        names.push_back(BudgetColumnName(BudgetFigure::MostLumens, 0));
        break;
    case pelmora::RankKey::Electrical:
        break;
    }
    // With a target flux, the default list also shows the electrical total.
    if (withLumens)
        names.push_back(BudgetColumnName(BudgetFigure::TotalElectrical, 0));
    return names;
}

std::vector<ColumnOf<RankRow>> RankColumns(bool withLumens)
{
    using Scope = ColumnScope;
    using RankColumn = ColumnOf<RankRow>;
    std::vector<RankColumn> columns;
    // Every rank column has width 0, so the writer measures each one. The place is written as a
    // whole number.
    columns.push_back({"rank", "", Scope::Row, 0, 0, [](const RankRow &row, std::size_t) {
                           return Cell::Whole(static_cast<std::int64_t>(row.Place));
                       }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Rank")));
    // The names are left-aligned, and their heading is passed as the column's last field instead
    // of through Titled.
    for (std::size_t c = 0; c < 3; ++c) {
        // A name may wrap in its column.
        columns.push_back(
            {kColourNames[c], "", Scope::Row, c, 0,
             [](const RankRow &row, std::size_t k) { return Cell::Words(row.Names[k]); },
             TextAlign::Left, PrimaryHeading(c).toStdString()});
    }
    for (std::size_t c = 0; c < 3; ++c) {
        // The wavelength columns, keyed red_nm, green_nm and blue_nm, carry the same heading as
        // the name columns.
        columns.push_back({std::string(kColourNames[c]) + "_nm", "nm", Scope::Row, c, 0,
                           [](const RankRow &row, std::size_t k) {
                               return Cell::Of(row.Wavelengths[k], NumberStyle::Shortest);
                           }});
        Titled(columns, PrimaryHeading(c).toStdString());
    }
    // Where the row's numbers come from, as the sweep's rows say it.
    columns.push_back({"path", "", Scope::Row, 0, 0, [](const RankRow &row, std::size_t) {
                           // These words match the sweep's path cells, so ranked and swept rows
                           // can be compared.
                           return Cell::Words(row.Combination->Path ==
                                                      pelmora::CalculationPath::WindowTable
                                                  ? "table"
                                                  : "functions");
                       }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Numbers from")));
    columns.push_back({"observer", "", Scope::Row, 0, 0,
                       [](const RankRow &row, std::size_t) { return Cell::Words(row.Observer); }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Observer")));
    columns.push_back({"shape", "", Scope::Row, 0, 0,
                       [](const RankRow &row, std::size_t) { return Cell::Words(row.Shape); }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Line shape")));
    // ReferenceGamuts order is BT.709, DCI-P3, BT.2020; the columns' order puts BT.2020 first.
    for (const std::size_t k : {std::size_t{2}, std::size_t{1}, std::size_t{0}}) {
        // The column keeps the gamut's index k, so its cell reads ReferenceShares in
        // ReferenceGamuts' own order whatever the column's position.
        columns.push_back({ColumnKey(pelmora::ReferenceGamuts[k].Name) + "_xy_share_pct", "%",
                           Scope::Row, k, 0, [](const RankRow &row, std::size_t i) {
                               return Percent(row.Combination->ReferenceShares[i]);
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "%1 share"),
                                QString::fromUtf8(pelmora::ReferenceGamuts[k].Name)));
    }
    columns.push_back(
        {"locus_xy_share_pct", "%", Scope::Row, 0, 0,
         [](const RankRow &row, std::size_t) { return Percent(row.Combination->LocusShare); }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "All chromaticities share")));
    columns.push_back(
        {"efficacy_lm_per_w", "lm/W", Scope::Row, 0, 0, [](const RankRow &row, std::size_t) {
             return Cell::Of(row.Combination->Efficacy, NumberStyle::SixDigits);
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Efficacy")));
    columns.push_back({"cct_k", "K", Scope::Row, 0, 0, [](const RankRow &row, std::size_t) {
                           return TemperatureKelvin(Held(row.Combination->Temperature));
                       }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "CCT")));
    columns.push_back({"duv", "", Scope::Row, 0, 0, [](const RankRow &row, std::size_t) {
                           return TemperatureDuv(Held(row.Combination->Temperature));
                       }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Duv")));
    columns.push_back({"metamerism_duv", "", Scope::Row, 0, 0, [](const RankRow &row, std::size_t) {
                           return Optional(row.Combination->Metamerism, NumberStyle::SixDigits);
                       }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Metamerism Δu'v'")));
    columns.push_back(
        {"metamerism_observer", "", Scope::Row, 0, 0, [](const RankRow &row, std::size_t) {
             const auto &o = row.Combination->MetamerismObserver;
             // The observer is stored as an index into kObservers and written by name.
             return o ? Cell::Words(ObserverName(pelmora::kObservers[*o])) : Cell();
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Metamerism observer")));
    // Without a target flux as well: the ranking knows them from the max powers alone.
    columns.push_back({BudgetColumnName(BudgetFigure::MostLumens, 0),
                       BudgetColumnUnit(BudgetFigure::MostLumens), Scope::Row, 0, 0,
                       [](const RankRow &row, std::size_t) {
                           // Shown with or without a target flux; an absent value gives an empty
                           // cell.
                           return Optional(row.Combination->MostLumens, NumberStyle::Significant);
                       }});
    Titled(columns, BudgetColumnHeading(BudgetFigure::MostLumens, 0));
    columns.push_back(
        {BudgetColumnName(BudgetFigure::FirstLimit, 0), BudgetColumnUnit(BudgetFigure::FirstLimit),
         Scope::Row, 0, 0, [](const RankRow &row, std::size_t) {
             const auto &first = row.Combination->FirstLimit;
             return first ? Cell::Words(kColourNames[static_cast<std::size_t>(*first)]) : Cell();
         }});
    Titled(columns, BudgetColumnHeading(BudgetFigure::FirstLimit, 0));
    // Every column after this point reads Combination->Budget without a check, so they are added
    // only with a target flux.
    if (!withLumens)
        return columns;
    columns.push_back(
        {"target_lumens", "lm", Scope::Row, 0, 0, [](const RankRow &row, std::size_t) {
             // Every ranked row must carry a budget once withLumens is set.
             return Cell::Of(row.Combination->Budget->Lumens, NumberStyle::Significant);
         }});
    Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "Target")));
    for (std::size_t c = 0; c < 3; ++c) {
        columns.push_back({std::string("power_") + kPrimaryKeys[c] + "_w", "W", Scope::Row, c, 0,
                           [](const RankRow &row, std::size_t k) {
                               return Cell::Of(row.Combination->Budget->OpticalWatts[k],
                                               NumberStyle::Significant);
                           }});
        Titled(columns, Heading(QT_TRANSLATE_NOOP("Columns", "%1 power"), PrimaryHeading(c)));
    }
    // RankBudgetOf gives these shared columns their budget, and a combination without one gets
    // empty cells.
    AppendBudgetColumns<RankRow, RankBudgetOf>(
        columns,
        {BudgetFigure::Units, BudgetFigure::Within, BudgetFigure::Shortfall,
         BudgetFigure::Electrical, BudgetFigure::TotalElectrical, BudgetFigure::TotalHeat});
    return columns;
}

std::vector<std::string> DefaultTextMixColumns()
{
    // The mix's default text columns, named by the keys of MixLaserColumns.
    return {"laser",        "wavelength_nm", "power_w", "lumens", "lumens_share_pct",
            "electrical_w", "at_limit"};
}

std::vector<ColumnOf<MixRow>> MixLaserColumns()
{
    using Scope = ColumnScope;
    // Every mix column has Row scope, index 0 and width 0, with its heading as the last field.
    // make is a plain function pointer, so each cell maker below must be a captureless lambda.
    const auto column = [](std::string name, std::string heading, const char *unit,
                           Cell (*make)(const MixRow &, std::size_t),
                           TextAlign align = TextAlign::Right) {
        return ColumnOf<MixRow>{name, unit, Scope::Row, 0, 0, make, align, heading};
    };
    return {
        column(
            "laser", Heading(QT_TRANSLATE_NOOP("Columns", "Laser")), "",
            [](const MixRow &r, std::size_t) { return Cell::Words(r.Name); }, TextAlign::Left),
        column(
            "colour", Heading(QT_TRANSLATE_NOOP("Columns", "Colour")), "",
            [](const MixRow &r, std::size_t) { return Cell::Words(r.Colour); }, TextAlign::Left),
        column("wavelength_nm", Heading(QT_TRANSLATE_NOOP("Columns", "Wavelength")), "nm",
               [](const MixRow &r, std::size_t) {
                   return Cell::Of(r.WavelengthNm, NumberStyle::Shortest);
               }),
        column(
            "fwhm_nm", Heading(QT_TRANSLATE_NOOP("Columns", "FWHM")), "nm",
            [](const MixRow &r, std::size_t) { return Cell::Of(r.FwhmNm, NumberStyle::Shortest); }),
        column("max_power_w", Heading(QT_TRANSLATE_NOOP("Columns", "Max power")), "W",
               [](const MixRow &r, std::size_t) { return Given(r.MaxPowerW); }),
        column("count", Heading(QT_TRANSLATE_NOOP("Columns", "Count")), "",
               [](const MixRow &r, std::size_t) {
                   return Cell::Whole(static_cast<std::int64_t>(r.Count));
               }),
        column("wall_plug_efficiency",
               Heading(QT_TRANSLATE_NOOP("Columns", "Wall-plug efficiency")), "",
               [](const MixRow &r, std::size_t) { return Given(r.WallPlugEfficiency); }),
        column("power_w", Heading(QT_TRANSLATE_NOOP("Columns", "Power")), "W",
               [](const MixRow &r, std::size_t) { return Figure(r.Power); }),
        column("lumens", Heading(QT_TRANSLATE_NOOP("Columns", "Lumens")), "lm",
               [](const MixRow &r, std::size_t) { return Figure(r.Share.Lumens); }),
        column("lumens_share_pct", Heading(QT_TRANSLATE_NOOP("Columns", "Share of lumens")), "%",
               [](const MixRow &r, std::size_t) { return Figure(r.LumensSharePercent); }),
        column("electrical_w", Heading(QT_TRANSLATE_NOOP("Columns", "Electrical")), "W",
               [](const MixRow &r, std::size_t) {
                   // The electrical watts and the heat show only for a laser with a wall-plug
                   // efficiency.
                   return r.WallPlugEfficiency ? Figure(r.Share.ElectricalWatts) : Cell();
               }),
        column("heat_w", Heading(QT_TRANSLATE_NOOP("Columns", "Heat")), "W",
               [](const MixRow &r, std::size_t) {
                   return r.WallPlugEfficiency ? Figure(r.Share.Heat) : Cell();
               }),
        column("at_limit", Heading(QT_TRANSLATE_NOOP("Columns", "At limit")), "",
               [](const MixRow &r, std::size_t) {
                   // At limit and units lit mean something only against a given max power, so
                   // without one the cells stay empty.
                   return r.MaxPowerW ? Cell::Words(r.AtLimit ? "yes" : "no") : Cell();
               }),
        column("units_lit", Heading(QT_TRANSLATE_NOOP("Columns", "Units lit")), "",
               [](const MixRow &r, std::size_t) {
                   return r.MaxPowerW ? Cell::Whole(r.Units) : Cell();
               }),
        column(
            "split_evenly", Heading(QT_TRANSLATE_NOOP("Columns", "Split evenly")), "",
            [](const MixRow &r, std::size_t) { return Cell::Words(r.SplitEvenly ? "yes" : "no"); }),
    };
}

// Every cell reads r.Totals without a check, so a row written with these columns must carry its
// totals.
std::vector<ColumnOf<MixRow>> MixTotalColumns()
{
    using Scope = ColumnScope;
    const auto column = [](std::string name, std::string heading, const char *unit,
                           Cell (*make)(const MixRow &, std::size_t)) {
        return ColumnOf<MixRow>{name, unit, Scope::Row, 0, 0, make, TextAlign::Right, heading};
    };
    return {
        column("white", Heading(QT_TRANSLATE_NOOP("Columns", "White")), "",
               [](const MixRow &r, std::size_t) { return Cell::Words(r.Totals->WhiteName); }),
        column("white_x", Heading(QT_TRANSLATE_NOOP("Columns", "White x")), "",
               [](const MixRow &r, std::size_t) {
                   return Cell::Of(r.Totals->White.X, NumberStyle::NeverZero);
               }),
        column("white_y", Heading(QT_TRANSLATE_NOOP("Columns", "White y")), "",
               [](const MixRow &r, std::size_t) {
                   return Cell::Of(r.Totals->White.Y, NumberStyle::NeverZero);
               }),
        // Lasers lit together are always the functions'.
        column("path", Heading(QT_TRANSLATE_NOOP("Columns", "Numbers from")), "",
               [](const MixRow &, std::size_t) { return Cell::Words("functions"); }),
        column("observer", Heading(QT_TRANSLATE_NOOP("Columns", "Observer")), "",
               [](const MixRow &r, std::size_t) { return Cell::Words(r.Totals->Observer); }),
        column("shape", Heading(QT_TRANSLATE_NOOP("Columns", "Line shape")), "",
               [](const MixRow &r, std::size_t) { return Cell::Words(r.Totals->Shape); }),
        column("objective", Heading(QT_TRANSLATE_NOOP("Columns", "Objective")), "",
               [](const MixRow &r, std::size_t) {
                   // The objective is written as its word: lumens, electrical or optical.
                   return Cell::Words(ObjectiveName(r.Totals->Objective));
               }),
        column("target_lumens", Heading(QT_TRANSLATE_NOOP("Columns", "Target")), "lm",
               [](const MixRow &r, std::size_t) { return Given(r.Totals->Target); }),
        column("status", Heading(QT_TRANSLATE_NOOP("Columns", "Status")), "",
               [](const MixRow &r, std::size_t) {
                   // A mix that did not reach its target is written as infeasible.
                   return Cell::Words(r.Totals->Reached ? "ok" : "infeasible");
               }),
        column("total_lumens", Heading(QT_TRANSLATE_NOOP("Columns", "Total lumens")), "lm",
               [](const MixRow &r, std::size_t) { return Figure(r.Totals->Mix.Lumens); }),
        column(BudgetColumnName(BudgetFigure::MostLumens, 0),
               BudgetColumnHeading(BudgetFigure::MostLumens, 0), "lm",
               [](const MixRow &r, std::size_t) { return FigureIf(r.Totals->MostLumens); }),
        column("total_optical_w", Heading(QT_TRANSLATE_NOOP("Columns", "Optical total")), "W",
               [](const MixRow &r, std::size_t) { return Figure(r.Totals->Mix.OpticalWatts); }),
        column(
            BudgetColumnName(BudgetFigure::TotalElectrical, 0),
            BudgetColumnHeading(BudgetFigure::TotalElectrical, 0), "W",
            [](const MixRow &r, std::size_t) { return FigureIf(r.Totals->Mix.ElectricalTotal); }),
        column(BudgetColumnName(BudgetFigure::TotalHeat, 0),
               BudgetColumnHeading(BudgetFigure::TotalHeat, 0), "W",
               [](const MixRow &r, std::size_t) { return FigureIf(r.Totals->Mix.HeatTotal); }),
        column("efficacy_lm_per_w", Heading(QT_TRANSLATE_NOOP("Columns", "Efficacy")), "lm/W",
               [](const MixRow &r, std::size_t) { return Figure(r.Totals->Mix.Efficacy); }),
        column("cct_k", Heading(QT_TRANSLATE_NOOP("Columns", "CCT")), "K",
               [](const MixRow &r, std::size_t) {
                   return TemperatureKelvin(Held(r.Totals->Temperature));
               }),
        column("duv", Heading(QT_TRANSLATE_NOOP("Columns", "Duv")), "",
               [](const MixRow &r, std::size_t) {
                   return TemperatureDuv(Held(r.Totals->Temperature));
               }),
    };
}

} // namespace pelmora
