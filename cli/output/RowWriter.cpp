#include "cli/output/RowWriter.h"

#include "cli/output/BudgetReport.h"

#include <algorithm>
#include <charconv>

namespace pelmora {

namespace {

constexpr std::array<const char *, 3> kPrimaryKeys = {"r", "g", "b"};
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
// "table" or "functions".
constexpr std::size_t kPathWidest = 9;

// "BT.709" as a column name: "bt709".
std::string ColumnKey(std::string_view referenceName)
{
    std::string key;
    for (const char c : referenceName) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            key.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return key;
}

Cell Percent(double fraction)
{
    return Cell::Of(100.0 * fraction, NumberStyle::NeverZero);
}

// A coverage's percentage, or nothing without a triangle.
Cell CoveragePercent(const RowValues &v, double GamutCoverage::*part)
{
    return v.Coverage ? Percent(v.Coverage->*part) : Cell();
}
Cell ReferencePercent(const RowValues &v, bool uv, std::size_t k, double CoverageOf::*part)
{
    return v.Coverage ? Percent((uv ? v.Coverage->ReferenceUV : v.Coverage->ReferenceXY)[k].*part)
                      : Cell();
}

// A power budget's number, or nothing where there are no powers.
Cell Power(const RowValues &v, double value)
{
    return v.Budget && v.Budget->Powers ? Cell::Of(value, NumberStyle::Significant) : Cell();
}

// Whether two failures have the same text.
bool SameFailure(const Failure &a, const Failure &b)
{
    return a.Core == b.Core && a.At == b.At && a.Primary == b.Primary &&
           a.Wavelength == b.Wavelength && a.Lumens == b.Lumens;
}

// The figures of a drift report, six significant digits; nothing without a report.
Cell DriftFigure(const RowValues &v, double value)
{
    return v.Drift ? Cell::Of(value, NumberStyle::SixDigits) : Cell();
}

// "mmp": the corner's move of red, green and blue, m for -D and p for +D.
std::string CornerKey(std::size_t corner)
{
    return {corner & 4 ? 'p' : 'm', corner & 2 ? 'p' : 'm', corner & 1 ? 'p' : 'm'};
}

void AppendDriftColumns(std::vector<Column> &columns)
{
    using Scope = Column::Scope;
    for (std::size_t i = 0; i < 3; ++i) {
        columns.push_back({std::string("drift_") + kPrimaryKeys[i] + "_nm", "nm", Scope::Row, i,
                           kSignificantWidest, [](const RowValues &v, std::size_t k) {
                               return v.Drift ? Cell::Of(v.Drift->Drift[k], NumberStyle::Shortest)
                                              : Cell();
                           }});
    }
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t s = 0; s < 2; ++s) {
            const std::string key =
                std::string("drift_") + kPrimaryKeys[i] + (s == 0 ? "_plus" : "_minus");
            columns.push_back({key + "_duv", "", Scope::Row, i * 2 + s, kSignificantWidest,
                               [](const RowValues &v, std::size_t k) {
                                   return DriftFigure(
                                       v, v.Drift ? v.Drift->Single[k / 2][k % 2].DeltaUV : 0.0);
                               }});
            columns.push_back({key + "_lum_pct", "%", Scope::Row, i * 2 + s, kSignificantWidest,
                               [](const RowValues &v, std::size_t k) {
                                   return DriftFigure(
                                       v, v.Drift ? v.Drift->Single[k / 2][k % 2].LuminanceChange
                                                  : 0.0);
                               }});
        }
    }
    for (std::size_t corner = 0; corner < 8; ++corner) {
        const std::string key = "corner_" + CornerKey(corner);
        columns.push_back({key + "_duv", "", Scope::Row, corner, kSignificantWidest,
                           [](const RowValues &v, std::size_t k) {
                               return DriftFigure(v, v.Drift ? v.Drift->Corners[k].DeltaUV : 0.0);
                           }});
        columns.push_back({key + "_lum_pct", "%", Scope::Row, corner, kSignificantWidest,
                           [](const RowValues &v, std::size_t k) {
                               return DriftFigure(v, v.Drift ? v.Drift->Corners[k].LuminanceChange
                                                             : 0.0);
                           }});
    }
    columns.push_back(
        {"drift_worst_corner", "", Scope::Row, 0, 3, [](const RowValues &v, std::size_t) {
             static const std::array<std::string, 8> keys = {
                 CornerKey(0), CornerKey(1), CornerKey(2), CornerKey(3),
                 CornerKey(4), CornerKey(5), CornerKey(6), CornerKey(7)};
             return v.Drift ? Cell::Words(keys[static_cast<std::size_t>(v.Drift->WorstCorner)])
                            : Cell();
         }});
    columns.push_back(
        {"drift_worst_duv", "", Scope::Row, 0, kSignificantWidest,
         [](const RowValues &v, std::size_t) {
             return DriftFigure(
                 v, v.Drift
                        ? v.Drift->Corners[static_cast<std::size_t>(v.Drift->WorstCorner)].DeltaUV
                        : 0.0);
         }});
    for (std::size_t i = 0; i < 3; ++i) {
        columns.push_back(
            {std::string("drift_") + kPrimaryKeys[i] + "_duv_per_nm", "1/nm", Scope::Row, i,
             kSignificantWidest, [](const RowValues &v, std::size_t k) {
                 return v.Drift && v.Drift->DeltaUVPerNm[k]
                            ? Cell::Of(*v.Drift->DeltaUVPerNm[k], NumberStyle::SixDigits)
                            : Cell();
             }});
    }
    columns.push_back(
        {"drift_most_sensitive", "", Scope::Row, 0, 5, [](const RowValues &v, std::size_t) {
             return v.Drift && v.Drift->MostSensitive
                        ? Cell::Words(pelmora::PrimaryName(*v.Drift->MostSensitive))
                        : Cell();
         }});
}

} // namespace

std::vector<Column> RowColumns(bool withPowers, bool withDrift, bool withLimits)
{
    using Scope = Column::Scope;
    std::vector<Column> columns;
    for (std::size_t i = 0; i < 3; ++i) {
        columns.push_back({std::array{"red", "green", "blue"}[i], "nm", Scope::Triple, i,
                           kWavelengthWidest, [](const RowValues &v, std::size_t k) {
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
    }
    // The widest name is the writer's to know.
    columns.push_back({"white", "", Scope::White, 0, 0, [](const RowValues &v, std::size_t) {
                           return v.WhiteName.empty() ? Cell() : Cell::Words(v.WhiteName);
                       }});
    columns.push_back(
        {"white_x", "", Scope::White, 0, kNeverZeroWidest, [](const RowValues &v, std::size_t) {
             return Cell::Of(v.WhitePoint->Point.X, NumberStyle::NeverZero);
         }});
    columns.push_back(
        {"white_y", "", Scope::White, 1, kNeverZeroWidest, [](const RowValues &v, std::size_t) {
             return Cell::Of(v.WhitePoint->Point.Y, NumberStyle::NeverZero);
         }});
    columns.push_back({"path", "", Scope::Triple, 0, kPathWidest,
                       [](const RowValues &v, std::size_t) { return Cell::Words(v.Path); }});
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t primary = 0; primary < 3; ++primary) {
            columns.push_back({std::string(kCoordinateKeys[row]) + '_' + kPrimaryKeys[primary], "",
                               Scope::Wavelength, row * 3 + primary, kChromaticityWidest,
                               [](const RowValues &v, std::size_t k) {
                                   return v.Chromaticity
                                              ? Cell::Of((*v.Chromaticity)[k], NumberStyle::Window)
                                              : Cell();
                               }});
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        columns.push_back({std::string("ratio_") + kPrimaryKeys[i], "", Scope::Row, i,
                           kWindowWidest, [](const RowValues &v, std::size_t k) {
                               return v.Result->Solved()
                                          ? Cell::Of(v.Result->Ratios[k], NumberStyle::Window)
                                          : Cell();
                           }});
    }
    columns.push_back(
        {"area_xy", "", Scope::Triple, 0, kNeverZeroWidest, [](const RowValues &v, std::size_t) {
             return v.Coverage ? Cell::Of(v.Coverage->AreaXY, NumberStyle::NeverZero) : Cell();
         }});
    columns.push_back(
        {"area_uv", "", Scope::Triple, 0, kNeverZeroWidest, [](const RowValues &v, std::size_t) {
             return v.Coverage ? Cell::Of(v.Coverage->AreaUV, NumberStyle::NeverZero) : Cell();
         }});
    for (std::size_t k = 0; k < pelmora::ReferenceGamuts.size(); ++k) {
        const std::string key = ColumnKey(pelmora::ReferenceGamuts[k].Name);
        columns.push_back({key + "_xy_share_pct", "%", Scope::Triple, k, kNeverZeroWidest,
                           [](const RowValues &v, std::size_t i) {
                               return ReferencePercent(v, false, i, &CoverageOf::Share);
                           }});
        columns.push_back({key + "_xy_area_ratio_pct", "%", Scope::Triple, k, kNeverZeroWidest,
                           [](const RowValues &v, std::size_t i) {
                               return ReferencePercent(v, false, i, &CoverageOf::AreaRatio);
                           }});
        columns.push_back({key + "_uv_share_pct", "%", Scope::Triple, k, kNeverZeroWidest,
                           [](const RowValues &v, std::size_t i) {
                               return ReferencePercent(v, true, i, &CoverageOf::Share);
                           }});
        columns.push_back({key + "_uv_area_ratio_pct", "%", Scope::Triple, k, kNeverZeroWidest,
                           [](const RowValues &v, std::size_t i) {
                               return ReferencePercent(v, true, i, &CoverageOf::AreaRatio);
                           }});
    }
    columns.push_back({"locus_xy_share_pct", "%", Scope::Triple, 0, kNeverZeroWidest,
                       [](const RowValues &v, std::size_t) {
                           return CoveragePercent(v, &GamutCoverage::LocusShareXY);
                       }});
    columns.push_back({"locus_uv_share_pct", "%", Scope::Triple, 0, kNeverZeroWidest,
                       [](const RowValues &v, std::size_t) {
                           return CoveragePercent(v, &GamutCoverage::LocusShareUV);
                       }});
    // The core's figures of the white, six significant digits.
    columns.push_back({"efficacy_lm_w", "lm/W", Scope::Row, 0, kSignificantWidest,
                       [](const RowValues &v, std::size_t) {
                           return v.Efficacy ? Cell::Of(*v.Efficacy, NumberStyle::SixDigits)
                                             : Cell();
                       }});
    for (std::size_t o = 0; o < pelmora::kObservers.size(); ++o) {
        std::string key = pelmora::ObserverOf(pelmora::kObservers[o]).Name;
        std::replace(key.begin(), key.end(), '-', '_');
        columns.push_back({"seen_" + key + "_x", "", Scope::Row, o, kSignificantWidest,
                           [](const RowValues &v, std::size_t k) {
                               return v.Seen
                                          ? Cell::Of((*v.Seen)[k].White.X, NumberStyle::SixDigits)
                                          : Cell();
                           }});
        columns.push_back({"seen_" + key + "_y", "", Scope::Row, o, kSignificantWidest,
                           [](const RowValues &v, std::size_t k) {
                               return v.Seen
                                          ? Cell::Of((*v.Seen)[k].White.Y, NumberStyle::SixDigits)
                                          : Cell();
                           }});
        columns.push_back({"seen_" + key + "_duv", "", Scope::Row, o, kSignificantWidest,
                           [](const RowValues &v, std::size_t k) {
                               return v.Seen && v.WhitePoint->Daylight
                                          ? Cell::Of((*v.Seen)[k].DeltaUV, NumberStyle::SixDigits)
                                          : Cell();
                           }});
    }
    columns.push_back(
        {"nearest_x", "", Scope::Row, 0, kSignificantWidest, [](const RowValues &v, std::size_t) {
             return v.Nearest ? Cell::Of(v.Nearest->XY.X, NumberStyle::SixDigits) : Cell();
         }});
    columns.push_back(
        {"nearest_y", "", Scope::Row, 0, kSignificantWidest, [](const RowValues &v, std::size_t) {
             return v.Nearest ? Cell::Of(v.Nearest->XY.Y, NumberStyle::SixDigits) : Cell();
         }});
    columns.push_back(
        {"nearest_duv", "", Scope::Row, 0, kSignificantWidest, [](const RowValues &v, std::size_t) {
             return v.Nearest ? Cell::Of(v.Nearest->DeltaUV, NumberStyle::SixDigits) : Cell();
         }});
    for (std::size_t i = 0; i < 3; ++i) {
        columns.push_back({std::string("nearest_share_") + kPrimaryKeys[i], "", Scope::Row, i,
                           kSignificantWidest, [](const RowValues &v, std::size_t k) {
                               return v.Nearest ? Cell::Of(v.Nearest->PowerShares[k],
                                                           NumberStyle::SixDigits)
                                                : Cell();
                           }});
    }
    if (withDrift)
        AppendDriftColumns(columns);
    if (withPowers) {
        columns.push_back({"lumens", "lm", Scope::Row, 0, kSignificantWidest,
                           [](const RowValues &v, std::size_t) {
                               return Cell::Of(v.Budget->Lumens, NumberStyle::Significant);
                           }});
        for (std::size_t i = 0; i < 3; ++i) {
            columns.push_back({std::string("power_") + kPrimaryKeys[i] + "_w", "W", Scope::Row, i,
                               kSignificantWidest, [](const RowValues &v, std::size_t k) {
                                   return Power(v, v.Budget->Powers ? v.Budget->Powers->Watts[k]
                                                                    : 0.0);
                               }});
            columns.push_back({std::string("lumens_") + kPrimaryKeys[i], "lm", Scope::Row, i,
                               kSignificantWidest, [](const RowValues &v, std::size_t k) {
                                   return Power(v, v.Budget->Powers ? v.Budget->Powers->Lumens[k]
                                                                    : 0.0);
                               }});
        }
        if (withLimits)
            BudgetReport::AppendColumns(columns);
    }
    columns.push_back({"status", "", Scope::Row, 0, kStatusWidest,
                       [](const RowValues &v, std::size_t) { return Cell::Words(v.Status); }});
    columns.push_back({"error", "", Scope::Row, 0, 0, [](const RowValues &v, std::size_t) {
                           return v.Error.empty() ? Cell() : Cell::Words(v.Error);
                       }});
    return columns;
}

RowWriter::RowWriter(OutputFormat format, std::string decimalSeparator, QList<White> whites,
                     const std::array<WavelengthRange, 3> &ranges, std::optional<double> lumens,
                     const Calculation &calculation, const std::array<std::string, 3> &sources,
                     std::optional<std::array<double, 3>> drift, bool withLimits)
    : m_Layout(format, std::move(decimalSeparator)), m_Whites(std::move(whites)), m_Ranges(ranges),
      m_Lumens(lumens), m_Drift(drift),
      m_Columns(RowColumns(lumens.has_value(), drift.has_value(), withLimits))
{
    for (std::size_t i = 0; i < 3; ++i)
        m_Columns[i].Widest = std::max(m_Columns[i].Widest, CellLayout::DisplayWidth(sources[i]));
    std::size_t widestName = 0;
    for (const White &white : m_Whites) {
        m_WhiteNames.push_back(white.Name.toStdString());
        widestName = std::max(widestName, CellLayout::DisplayWidth(m_WhiteNames.back()));
    }
    for (Column &column : m_Columns) {
        if (column.Name == "white")
            column.Widest = widestName;
        m_Widths.push_back(
            std::max({column.Name.size(), CellLayout::DisplayWidth(column.Unit), column.Widest}));
    }

    // Runs of columns that are made together: a triangle's, a white's, a row's.
    const auto group = [](Column::Scope scope) {
        return scope == Column::Scope::Wavelength ? Column::Scope::Triple : scope;
    };
    for (std::size_t c = 0; c < m_Columns.size(); ++c) {
        const Column::Scope scope = group(m_Columns[c].Depends);
        if (m_Segments.empty() || m_Segments.back().Depends != scope)
            m_Segments.push_back({scope, c, c + 1});
        else
            m_Segments.back().End = c + 1;
    }

    for (qsizetype w = 0; w < m_Whites.size(); ++w) {
        const RowValues values = WhiteValues(w);
        std::vector<std::string> segments(m_Segments.size());
        for (std::size_t k = 0; k < m_Segments.size(); ++k) {
            if (m_Segments[k].Depends == Column::Scope::White)
                PutSegment(segments[k], m_Segments[k], values);
        }
        m_WhiteSegments.push_back(std::move(segments));
    }

    // Each wavelength's chromaticity, from the core's tables once for the whole run.
    m_WavelengthCells.resize(m_Columns.size());
    for (std::size_t c = 0; c < m_Columns.size(); ++c) {
        if (m_Columns[c].Depends != Column::Scope::Wavelength)
            continue;
        const std::size_t primary = m_Columns[c].Index % 3;
        const WavelengthRange &range = m_Ranges[primary];
        for (std::int32_t wavelength = range.First; wavelength <= range.Last; ++wavelength) {
            const pelmora::Chromaticity xyz = calculation.ChromaticityOf(wavelength);
            pelmora::Matrix3 matrix{};
            matrix[pelmora::kRowX * 3 + primary] = xyz.X;
            matrix[pelmora::kRowY * 3 + primary] = xyz.Y;
            matrix[pelmora::kRowZ * 3 + primary] = xyz.Z;
            RowValues values;
            values.Chromaticity = &matrix;
            std::string cell;
            Put(cell, c, values);
            m_WavelengthCells[c].push_back(std::move(cell));
        }
    }
}

RowValues RowWriter::WhiteValues(qsizetype white) const
{
    RowValues values;
    values.WhitePoint = &m_Whites[white];
    values.WhiteName = m_WhiteNames[static_cast<std::size_t>(white)];
    return values;
}

void RowWriter::Put(std::string &out, std::size_t column, const RowValues &values) const
{
    const Column &c = m_Columns[column];
    m_Layout.Put(out, c.Make(values, c.Index), c.Name, m_Widths[column], column == 0);
}

void RowWriter::PutSegment(std::string &out, const Segment &segment, const RowValues &values) const
{
    if (m_Layout.Format() == OutputFormat::Csv) {
        // The cells in runs, each run laid out with one append.
        std::array<Cell, 16> cells;
        for (std::size_t c = segment.Begin; c < segment.End;) {
            const std::size_t begin = c;
            std::size_t n = 0;
            for (; c < segment.End && n < cells.size(); ++c, ++n)
                cells[n] = m_Columns[c].Make(values, m_Columns[c].Index);
            m_Layout.PutCsvCells(out, std::span<const Cell>(cells.data(), n), begin == 0);
        }
        return;
    }
    for (std::size_t c = segment.Begin; c < segment.End; ++c)
        Put(out, c, values);
}

std::string RowWriter::Header() const
{
    std::string header;
    switch (m_Layout.Format()) {
    case OutputFormat::Json:
        return "[\n";
    case OutputFormat::Csv:
        for (std::size_t c = 0; c < m_Columns.size(); ++c)
            m_Layout.Put(header, Cell::Words(m_Columns[c].Name), {}, 0, c == 0);
        m_Layout.EndRow(header);
        return header;
    case OutputFormat::Text:
        for (std::size_t c = 0; c < m_Columns.size(); ++c)
            m_Layout.Put(header, Cell::Words(m_Columns[c].Name), {}, m_Widths[c], c == 0);
        m_Layout.EndRow(header);
        for (std::size_t c = 0; c < m_Columns.size(); ++c)
            m_Layout.Put(header, Cell::Words(m_Columns[c].Unit), {}, m_Widths[c], c == 0);
        m_Layout.EndRow(header);
        return header;
    }
    return header;
}

std::string RowWriter::Footer() const
{
    return m_Layout.Format() == OutputFormat::Json ? "\n]\n" : std::string();
}

std::string RowWriter::ErrorText(const Failure &failure) const
{
    return failure.Text(m_Layout.Format() == OutputFormat::Text).toStdString();
}

void RowWriter::AppendTriple(std::string &out, Calculation &calculation, std::int32_t red,
                             std::int32_t green, std::int32_t blue, TripleCells &cells,
                             bool first) const
{
    calculation.SetPrimaries(red, green, blue);
    const pelmora::GamutCoverage coverage = calculation.Coverage();
    RowValues values;
    values.Wavelengths = {red, green, blue};
    values.Path = "table";
    values.Chromaticity = &calculation.Chromaticity();
    values.Coverage = &coverage;
    AppendRows(out, calculation, values, cells, first, true);
}

void RowWriter::AppendSources(std::string &out, Calculation &calculation,
                              const std::array<std::int32_t, 3> &wavelengths,
                              const std::array<std::string_view, 3> &sources, TripleCells &cells,
                              bool first) const
{
    const bool triangle = !calculation.SourceFailure();
    const pelmora::GamutCoverage coverage =
        triangle ? calculation.Coverage() : pelmora::GamutCoverage{};
    RowValues values;
    values.Wavelengths = wavelengths;
    values.Sources = sources;
    values.Path = "functions";
    values.Chromaticity = triangle ? &calculation.Chromaticity() : nullptr;
    values.Coverage = triangle ? &coverage : nullptr;
    AppendRows(out, calculation, values, cells, first, false);
}

void RowWriter::AppendRows(std::string &out, Calculation &calculation, RowValues &values,
                           TripleCells &cells, bool first, bool tableWavelengths) const
{
    cells.Segments.resize(m_Segments.size());
    for (std::size_t k = 0; k < m_Segments.size(); ++k) {
        const Segment &segment = m_Segments[k];
        if (segment.Depends != Column::Scope::Triple)
            continue;
        std::string &text = cells.Segments[k];
        text.clear();
        for (std::size_t c = segment.Begin; c < segment.End; ++c) {
            if (tableWavelengths && m_Columns[c].Depends == Column::Scope::Wavelength) {
                const std::size_t primary = m_Columns[c].Index % 3;
                text.append(m_WavelengthCells[c][static_cast<std::size_t>(
                    values.Wavelengths[primary] - m_Ranges[primary].First)]);
            } else {
                Put(text, c, values);
            }
        }
    }
    for (qsizetype w = 0; w < m_Whites.size(); ++w) {
        const Solution solution = calculation.Solve(m_Whites[w].Point);
        std::optional<PowerBudget> budget;
        if (m_Lumens)
            budget = calculation.Budget(*m_Lumens, solution);
        const RowStatus status = StatusOf(solution, budget ? &*budget : nullptr);
        values.WhitePoint = &m_Whites[w];
        values.Result = &solution;
        values.Budget = budget ? &*budget : nullptr;
        values.Status = status.Word;
        values.Error = {};
        const Calculation::WhiteFigures figures = calculation.FiguresOf(solution, m_Whites[w]);
        values.Efficacy = figures.Efficacy;
        values.Seen = figures.Seen ? &*figures.Seen : nullptr;
        values.Nearest = figures.Nearest ? &*figures.Nearest : nullptr;
        // The command line has refused a drift that any row's emitters cannot take.
        const std::optional<pelmora::DriftReport> drift =
            m_Drift ? calculation.DriftOf(solution, *m_Drift) : std::nullopt;
        values.Drift = drift ? &*drift : nullptr;
        if (status.Failed) {
            if (!cells.LastFailure || !SameFailure(*cells.LastFailure, *status.Failed)) {
                cells.LastFailure = *status.Failed;
                cells.LastErrorText = ErrorText(*status.Failed);
            }
            values.Error = cells.LastErrorText;
        }

        if (m_Layout.Format() == OutputFormat::Json && !(first && w == 0))
            out.append(",\n");
        m_Layout.BeginRow(out);
        for (std::size_t k = 0; k < m_Segments.size(); ++k) {
            switch (m_Segments[k].Depends) {
            case Column::Scope::Wavelength:
            case Column::Scope::Triple:
                out.append(cells.Segments[k]);
                break;
            case Column::Scope::White:
                out.append(m_WhiteSegments[static_cast<std::size_t>(w)][k]);
                break;
            case Column::Scope::Row:
                PutSegment(out, m_Segments[k], values);
                break;
            }
        }
        m_Layout.EndRow(out);
    }
}

std::string RowWriter::Single(const RowValues &values) const
{
    std::string text =
        m_Layout.Format() == OutputFormat::Json ? std::string() : RowWriter::Header();
    m_Layout.BeginRow(text);
    for (std::size_t c = 0; c < m_Columns.size(); ++c)
        Put(text, c, values);
    m_Layout.EndRow(text);
    if (m_Layout.Format() == OutputFormat::Json)
        text.push_back('\n');
    return text;
}

} // namespace pelmora
