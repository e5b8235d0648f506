/*
 * Lays out the result rows as CSV, text or JSON. The constructor fixes the columns and their
 * widths, and it formats each white point's cell and each wavelength's x, y and z cells once.
 * FillTripleCells formats what depends on one triangle, and AppendTriple then solves for each
 * white point and joins those cached cells with the ratios, powers and status. JSON rows are built
 * as objects instead, with every number rounded through the same formatting the text shows. The
 * column indices passed to Width follow the order in which the constructor adds columns.
 */
#include "cli/RowWriter.h"

#include "cli/Calculation.h"
#include "cli/Translations.h"
#include "text/FormatResult.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <charconv>

namespace pelmora {

namespace {

constexpr std::size_t kWavelengthWidth = 5;
constexpr std::size_t kChromaticityWidth = 8;
constexpr std::size_t kRatioWidth = 10;
constexpr std::size_t kAreaWidth = 8;
constexpr std::size_t kPercentWidth = 10;
constexpr std::size_t kPowerWidth = 12;
// Width 0 marks the status column: AddColumn keeps 0, so the status is never padded to a width.
constexpr std::size_t kStatusColumnWidth = 0;

constexpr std::array<const char *, 3> kPrimaryKeys = {"r", "g", "b"};
constexpr std::array<const char *, 3> kCoordinateKeys = {"x", "y", "z"};

// "BT.709" as a column name: "bt709".
std::string ColumnKey(std::string_view referenceName)
{
    // Keeps ASCII letters and digits only, letters lowered; any other byte, non-ASCII included, is
    // dropped, so "DCI-P3" becomes "dcip3".
    std::string key;
    for (const char c : referenceName) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            key.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return key;
}

// The value a script reads from the window's text: the number as shown.
double Shown(double value)
{
    // Formats the value as the results are shown, then parses it back; if parsing fails, the
    // result stays 0.0.
    std::array<char, pelmora::kFormatResultCapacity> buffer;
    const std::size_t length = pelmora::FormatResult(value, buffer);
    double shown = 0.0;
    std::from_chars(buffer.data(), buffer.data() + length, shown);
    return shown;
}

double Percent(double fraction)
{
    return 100.0 * fraction;
}

std::string WhiteText(const White &white, std::string_view decimalSeparator)
{
    // A named white shows its name; an unnamed one shows its x and y, joined by ',' or, with a
    // decimal comma, by ';', as in "x;y".
    if (!white.Name.isEmpty())
        return white.Name.toStdString();
    std::string text;
    for (const double coordinate : {white.Point.X, white.Point.Y}) {
        if (!text.empty()) {
            // With a decimal comma a comma between the two would be ambiguous.
            text += decimalSeparator == "," ? ';' : ',';
        }
        std::array<char, pelmora::kFormatResultCapacity> buffer;
        text.append(buffer.data(), pelmora::FormatResult(coordinate, buffer, decimalSeparator));
    }
    return text;
}

} // namespace

RowWriter::RowWriter(OutputFormat format, std::string decimalSeparator, QList<White> whites,
                     const std::array<WavelengthRange, 3> &ranges, bool withPowers,
                     Calculation &calculation)
    : m_Format(format), m_Layout(format, decimalSeparator), m_Whites(std::move(whites)),
      m_Ranges(ranges), m_WithPowers(withPowers)
{
    // At least 5 columns, the length of the header "white".
    std::size_t whiteWidth = 5;
    for (const White &white : m_Whites) {
        // Only the text format uses the chosen decimal separator for whites; every other format
        // gets a full stop.
        std::string text = WhiteText(white, format == OutputFormat::Text ? decimalSeparator : ".");
        whiteWidth = std::max(whiteWidth, text.size());
        m_WhiteCells.push_back(std::move(text));
    }

    // Column order: 0–2 wavelengths, 3 white, 4–12 chromaticities, 13–15 ratios, 16–17 areas, four
    // per reference gamut, two locus shares, then optional powers and the status.
    for (const char *primary : {"red", "green", "blue"})
        AddColumn(primary, kWavelengthWidth);
    AddColumn("white", whiteWidth);
    for (const char *coordinate : kCoordinateKeys) {
        // Coordinate outer, primary inner, so x_r sits at column 4 + row*3 + primary, the index
        // the chromaticity cells use.
        for (const char *primary : kPrimaryKeys)
            AddColumn(std::string(coordinate) + '_' + primary, kChromaticityWidth);
    }
    for (const char *primary : kPrimaryKeys)
        AddColumn(std::string("ratio_") + primary, kRatioWidth);
    AddColumn("area_xy", kAreaWidth);
    AddColumn("area_uv", kAreaWidth);
    for (const auto &reference : pelmora::ReferenceGamuts) {
        const std::string key = ColumnKey(reference.Name);
        for (const char *diagram : {"xy", "uv"}) {
            AddColumn(key + '_' + diagram + "_share_pct", kPercentWidth);
            AddColumn(key + '_' + diagram + "_area_ratio_pct", kPercentWidth);
        }
    }
    AddColumn("locus_xy_share_pct", kPercentWidth);
    AddColumn("locus_uv_share_pct", kPercentWidth);
    if (m_WithPowers) {
        AddColumn("lumens", kPowerWidth);
        for (const char *primary : kPrimaryKeys)
            AddColumn(std::string("power_") + primary + "_w", kPowerWidth);
    }
    AddColumn("status", kStatusColumnWidth);

    // Each wavelength's chromaticity, read from the core's matrix once for the whole run.
    std::size_t longest = 0;
    for (const WavelengthRange &range : m_Ranges)
        longest = std::max(longest, static_cast<std::size_t>(range.Last - range.First + 1));
    // Clamps to the range's last wavelength, so shorter ranges repeat their end while the longest
    // is walked and SetPrimaries always gets wavelengths inside the ranges.
    const auto at = [this](std::size_t primary, std::size_t i) {
        return std::min(m_Ranges[primary].First + static_cast<std::int32_t>(i),
                        m_Ranges[primary].Last);
    };
    for (std::size_t i = 0; i < longest; ++i) {
        calculation.SetPrimaries(at(0, i), at(1, i), at(2, i));
        for (std::size_t primary = 0; primary < 3; ++primary) {
            const auto count =
                static_cast<std::size_t>(m_Ranges[primary].Last - m_Ranges[primary].First + 1);
            // Past its own range a primary stores nothing more, so each primary keeps exactly one
            // entry per wavelength, found by wavelength minus First.
            if (i >= count)
                continue;
            std::array<std::string, 3> cells;
            for (std::size_t row = 0; row < 3; ++row) {
                // Chromaticity() is read as a 3x3 matrix: row x, y or z, column the primary.
                m_Layout.Number(cells[row], calculation.Chromaticity()[row * 3 + primary],
                                Width(4 + row * 3 + primary));
            }
            m_ChromaticityCells[primary].push_back(std::move(cells));
        }
    }
}

void RowWriter::AddColumn(std::string name, std::size_t valueWidth)
{
    // Zero stays zero; otherwise the width is at least the name's length, so header and values
    // line up: "ratio_r" gets 10, while "locus_xy_share_pct" widens its column to 18.
    const std::size_t width = valueWidth == 0 ? 0 : std::max(valueWidth, name.size());
    m_Columns.push_back({std::move(name), width});
}

std::string RowWriter::Header() const
{
    // JSON opens the array here; the rows themselves add the commas between them.
    if (m_Format == OutputFormat::Json)
        return "[\n";
    std::string header;
    for (const Column &column : m_Columns)
        m_Layout.Text(header, column.Name, column.Width);
    m_Layout.EndRow(header);
    return header;
}

std::string RowWriter::Footer() const
{
    return m_Format == OutputFormat::Json ? "\n]\n" : std::string();
}

void RowWriter::FillTripleCells(Calculation &calculation, std::int32_t red, std::int32_t green,
                                std::int32_t blue, TripleCells &cells) const
{
    const pelmora::GamutCoverage coverage = calculation.Coverage();
    // For JSON only the coverage object is cached; the wavelengths and chromaticities are built by
    // RowObject for each row.
    if (m_Format == OutputFormat::Json) {
        cells.CoverageObject = CoverageObject(coverage);
        return;
    }

    const std::array<std::int32_t, 3> wavelengths = {red, green, blue};
    cells.Wavelengths.clear();
    cells.Chromaticity.clear();
    for (std::size_t primary = 0; primary < 3; ++primary)
        m_Layout.Integer(cells.Wavelengths, wavelengths[primary], Width(primary));
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t primary = 0; primary < 3; ++primary) {
            // Requires each wavelength to lie within its primary's range given to the constructor,
            // since it indexes the cached cells.
            const auto index =
                static_cast<std::size_t>(wavelengths[primary] - m_Ranges[primary].First);
            // Appended row by row, x_r x_g x_b y_r …, in the header's column order.
            cells.Chromaticity.append(m_ChromaticityCells[primary][index][row]);
        }
    }

    cells.Coverage.clear();
    // Column 16 is area_xy, after the 3 wavelengths, the white, 9 chromaticities and 3 ratios.
    std::size_t column = 16;
    m_Layout.Number(cells.Coverage, coverage.AreaXY, Width(column++));
    m_Layout.Number(cells.Coverage, coverage.AreaUV, Width(column++));
    for (std::size_t k = 0; k < pelmora::ReferenceGamuts.size(); ++k) {
        for (const auto *diagram : {&coverage.ReferenceXY[k], &coverage.ReferenceUV[k]}) {
            // Share and AreaRatio are fractions, shown times 100.
            m_Layout.Number(cells.Coverage, Percent(diagram->Share), Width(column++));
            m_Layout.Number(cells.Coverage, Percent(diagram->AreaRatio), Width(column++));
        }
    }
    m_Layout.Number(cells.Coverage, Percent(coverage.LocusShareXY), Width(column++));
    m_Layout.Number(cells.Coverage, Percent(coverage.LocusShareUV), Width(column++));
}

QJsonObject RowWriter::CoverageObject(const pelmora::GamutCoverage &coverage)
{
    QJsonArray references;
    for (std::size_t k = 0; k < pelmora::ReferenceGamuts.size(); ++k) {
        references.append(QJsonObject{
            {QStringLiteral("name"), QString::fromUtf8(pelmora::ReferenceGamuts[k].Name)},
            {QStringLiteral("xy_share_pct"), Shown(Percent(coverage.ReferenceXY[k].Share))},
            {QStringLiteral("xy_area_ratio_pct"),
             Shown(Percent(coverage.ReferenceXY[k].AreaRatio))},
            {QStringLiteral("uv_share_pct"), Shown(Percent(coverage.ReferenceUV[k].Share))},
            {QStringLiteral("uv_area_ratio_pct"),
             Shown(Percent(coverage.ReferenceUV[k].AreaRatio))},
        });
    }
    return QJsonObject{
        {QStringLiteral("area_xy"), Shown(coverage.AreaXY)},
        {QStringLiteral("area_uv"), Shown(coverage.AreaUV)},
        {QStringLiteral("references"), references},
        {QStringLiteral("locus_xy_share_pct"), Shown(Percent(coverage.LocusShareXY))},
        {QStringLiteral("locus_uv_share_pct"), Shown(Percent(coverage.LocusShareUV))},
    };
}

void RowWriter::AppendTriple(std::string &out, Calculation &calculation, std::int32_t red,
                             std::int32_t green, std::int32_t blue, TripleCells &cells, bool first,
                             const PowerBudget *budget) const
{
    // Must come first: FillTripleCells and Solve both read the triangle the calculation is
    // currently set to.
    calculation.SetPrimaries(red, green, blue);
    FillTripleCells(calculation, red, green, blue, cells);
    for (qsizetype w = 0; w < m_Whites.size(); ++w) {
        const Solution solution = calculation.Solve(m_Whites[w].Point);
        if (m_Format == OutputFormat::Json) {
            // A comma goes before every JSON row except the very first of the output, so with
            // first false even this triple's first row gets one.
            if (!(first && w == 0))
                out.append(",\n");
            const QJsonObject row = RowObject(calculation, {red, green, blue}, m_Whites[w],
                                              solution, cells.CoverageObject, budget);
            out.append(QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString());
            continue;
        }
        out.append(cells.Wavelengths);
        // The white's cell goes between the wavelengths and the chromaticities, matching the
        // column order.
        m_Layout.Text(out, m_WhiteCells[static_cast<std::size_t>(w)], Width(3));
        out.append(cells.Chromaticity);
        for (std::size_t i = 0; i < 3; ++i) {
            // An unsolved row leaves the ratio cells blank but padded, so the later columns stay
            // aligned.
            if (solution.Solved)
                m_Layout.Number(out, solution.Ratios[i], Width(13 + i));
            else
                m_Layout.Text(out, {}, Width(13 + i));
        }
        out.append(cells.Coverage);
        if (m_WithPowers) {
            // Column 32 is lumens: 18 columns, four per reference gamut and two locus shares,
            // which is 32 only with three reference gamuts.
            std::size_t column = 32;
            // With the power columns on but no budget, they show 0.
            m_Layout.Number(out, budget ? budget->Lumens : 0.0, Width(column++));
            for (std::size_t i = 0; i < 3; ++i)
                m_Layout.Number(out, budget ? budget->Watts[i] : 0.0, Width(column++));
        }
        // Only the text format translates the error; the other formats write solution.Status() as
        // it is.
        if (m_Format == OutputFormat::Text && !solution.Solved)
            m_Layout.Text(out,
                          Translations::CalculationError(QString::fromStdString(solution.Error))
                              .toStdString(),
                          kStatusColumnWidth);
        else
            m_Layout.Text(out, solution.Status(), kStatusColumnWidth);
        m_Layout.EndRow(out);
    }
}

QJsonObject RowWriter::RowObject(const Calculation &calculation,
                                 const std::array<std::int32_t, 3> &wavelengths, const White &white,
                                 const Solution &solution, const QJsonObject &coverage,
                                 const PowerBudget *budget) const
{
    QJsonObject chromaticity;
    for (std::size_t row = 0; row < 3; ++row) {
        QJsonArray values;
        for (std::size_t primary = 0; primary < 3; ++primary)
            values.append(Shown(calculation.Chromaticity()[row * 3 + primary]));
        chromaticity.insert(QString::fromLatin1(kCoordinateKeys[row]), values);
    }
    // Without a solution the ratios are JSON null rather than absent.
    QJsonValue ratios = QJsonValue::Null;
    if (solution.Solved)
        ratios = QJsonArray{Shown(solution.Ratios[0]), Shown(solution.Ratios[1]),
                            Shown(solution.Ratios[2])};
    QJsonObject row{
        {QStringLiteral("red"), wavelengths[0]},
        {QStringLiteral("green"), wavelengths[1]},
        {QStringLiteral("blue"), wavelengths[2]},
        {QStringLiteral("white"),
         QJsonObject{{QStringLiteral("name"),
                      white.Name.isEmpty() ? QJsonValue(QJsonValue::Null) : white.Name},
                     {QStringLiteral("x"), Shown(white.Point.X)},
                     {QStringLiteral("y"), Shown(white.Point.Y)}}},
        {QStringLiteral("chromaticity"), chromaticity},
        {QStringLiteral("ratios"), ratios},
        {QStringLiteral("coverage"), coverage},
        {QStringLiteral("status"),
         QString::fromUtf8(solution.Status().data(),
                           static_cast<qsizetype>(solution.Status().size()))},
    };
    // lumens and powers_w appear only with a budget, unlike the text and CSV columns, which show 0
    // without one.
    if (budget) {
        row.insert(QStringLiteral("lumens"), Shown(budget->Lumens));
        row.insert(
            QStringLiteral("powers_w"),
            QJsonArray{Shown(budget->Watts[0]), Shown(budget->Watts[1]), Shown(budget->Watts[2])});
    }
    return row;
}

} // namespace pelmora
