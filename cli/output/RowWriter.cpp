/*
 * Writes a sweep's rows, one for each triangle and white, in text, CSV or JSON. The constructor
 * picks the columns and fixes their widths. It also groups adjacent columns of the same scope into
 * segments and lays out ahead of time the cells that depend only on a white or a wavelength.
 * AppendTriple and AppendSources lay out a triangle's segments once into TripleCells; AppendRows
 * then solves each white and joins the cached, per-triangle and per-row segments. Text rows are
 * instead made cell by cell through TextTable, with the error column set apart as the row's note.
 */
#include "cli/output/RowWriter.h"

#include <algorithm>

namespace pelmora {

namespace {

// Whether two failures have the same text.
bool SameFailure(const Failure &a, const Failure &b)
{
    // AppendRows uses this to reuse the last error text for as long as consecutive failures match
    // in these fields.
    return a.Core == b.Core && a.At == b.At && a.Primary == b.Primary &&
           a.Wavelength == b.Wavelength && a.Lumens == b.Lumens;
}

} // namespace

// Under the CIE 1931 2° observer, the colour temperature is the white's own
// (m_TemperatureOfWhite). Under any other observer, the CIE 1931 x, y columns are added.
RowWriter::RowWriter(OutputFormat format, std::string decimalSeparator, QList<White> whites,
                     const std::array<WavelengthRange, 3> &ranges, std::optional<double> lumens,
                     const Evaluator &calculation, const pelmora::SourceSettings &settings,
                     const std::array<std::string, 3> &sources,
                     std::optional<std::array<double, 3>> drift, bool withLimits,
                     const std::vector<std::string> &picked, bool withSpectra)
    : m_Layout(format, std::move(decimalSeparator)), m_Whites(std::move(whites)), m_Ranges(ranges),
      m_Lumens(lumens), m_Drift(drift), m_Settings(settings),
      m_TemperatureOfWhite(settings.Observer == pelmora::ObserverId::Cie1931TwoDegree),
      m_Columns(RowColumns(lumens.has_value(), drift.has_value(), withLimits, withSpectra,
                           m_TemperatureOfWhite,
                           settings.Observer != pelmora::ObserverId::Cie1931TwoDegree))
{
    const bool text = format == OutputFormat::Text;
    // Columns named on the command line take precedence. Otherwise text shows its default
    // selection, and CSV and JSON keep every column.
    if (!picked.empty())
        m_Columns = PickColumns(m_Columns, picked);
    else if (text)
        m_Columns =
            PickColumns(m_Columns, DefaultTextRowColumns(lumens.has_value(), drift.has_value()));
    static constexpr std::array<std::string_view, 3> kWavelengthColumns = {"red", "green", "blue"};
    for (Column &column : m_Columns) {
        for (std::size_t i = 0; i < 3; ++i) {
            // A wavelength column may show the emitters' text, so its width grows to fit the
            // widest source given for that primary.
            if (column.Name == kWavelengthColumns[i])
                column.Widest = std::max(column.Widest, CellLayout::DisplayWidth(sources[i]));
        }
    }
    std::size_t widestName = 0;
    for (const White &white : m_Whites) {
        m_WhiteNames.push_back(white.Name.toStdString());
        widestName = std::max(widestName, CellLayout::DisplayWidth(m_WhiteNames.back()));
    }
    for (Column &column : m_Columns) {
        // The white column is exactly as wide as the longest white name. m_Widths then keeps, for
        // each column, the widest of its name, its unit and its Widest, which is the fixed width
        // Put lays out with.
        if (column.Name == "white")
            column.Widest = widestName;
        m_Widths.push_back(
            std::max({column.Name.size(), CellLayout::DisplayWidth(column.Unit), column.Widest}));
    }

    if (text) {
        std::vector<TextTable::Column> shown;
        for (std::size_t c = 0; c < m_Columns.size(); ++c) {
            // The error cell is not a table column: PutTextRow passes it as the row's note, and
            // m_ErrorColumn marks which column that is.
            if (m_Columns[c].Name == "error") {
                m_ErrorColumn = c;
                continue;
            }
            shown.push_back({TextTable::HeadingWithUnit(HeadingOf(m_Columns[c]), m_Columns[c].Unit),
                             m_Columns[c].Widest, m_Columns[c].Widest, m_Columns[c].Align});
        }
        // Widths must be known before rows stream, so Widest serves as both a column's width and
        // its narrowest. A set of columns picked by name is not fitted to the terminal (line width
        // 0).
        m_Text.emplace(std::move(shown), picked.empty() ? TextTable::kLineWidth : 0);
    }

    // Runs of columns that are made together: a triangle's, a white's, a row's.
    const auto group = [](Column::Scope scope) {
        // Wavelength columns join the triangle's run because they change only with the triangle.
        // For example, the scopes Wavelength, Wavelength, Triple, White, Row give three segments:
        // Triple [0,3), White [3,4) and Row [4,5).
        return scope == Column::Scope::Wavelength ? Column::Scope::Triple : scope;
    };
    for (std::size_t c = 0; c < m_Columns.size(); ++c) {
        const Column::Scope scope = group(m_Columns[c].Depends);
        if (m_Segments.empty() || m_Segments.back().Depends != scope)
            m_Segments.push_back({scope, c, c + 1});
        else
            m_Segments.back().End = c + 1;
    }

    // Balanced under the CIE 1931 2° observer, a white's colour temperature is its own,
    // once for the run: the rows that mix the white show it, the others nothing.
    if (m_TemperatureOfWhite) {
        for (const White &white : m_Whites)
            m_WhiteTemperatures.push_back(ColourTemperatureOf({white.Point.X, white.Point.Y}));
    }
    // Each white's segments are made twice: with its temperature for rows that mix it, and without
    // it for rows that do not. AppendRows picks between them by whether the row has a temperature.
    for (const bool mixed : {true, false}) {
        auto &made = mixed ? m_WhiteSegments : m_UnmixedWhiteSegments;
        for (qsizetype w = 0; w < m_Whites.size(); ++w) {
            const RowValues values = WhiteValues(w, mixed);
            std::vector<std::string> segments(m_Segments.size());
            for (std::size_t k = 0; k < m_Segments.size(); ++k) {
                if (m_Segments[k].Depends == Column::Scope::White)
                    PutSegment(segments[k], m_Segments[k], values);
            }
            made.push_back(std::move(segments));
        }
    }

    // Each wavelength's chromaticity, from the core's tables once for the whole run.
    m_WavelengthCells.resize(m_Columns.size());
    for (std::size_t c = 0; c < m_Columns.size(); ++c) {
        if (m_Columns[c].Depends != Column::Scope::Wavelength)
            continue;
        // Index % 3 gives the primary. A cell is cached for every integer wavelength in that
        // primary's range, indexed from range.First, so with First 600 the wavelength 615 is entry
        // 15.
        const std::size_t primary = m_Columns[c].Index % 3;
        const WavelengthRange &range = m_Ranges[primary];
        for (std::int32_t wavelength = range.First; wavelength <= range.Last; ++wavelength) {
            const pelmora::Chromaticity xyz = calculation.ChromaticityOf(wavelength);
            // Only this primary's column of the matrix is set; the rest stays zero.
            pelmora::Matrix3 matrix{};
            matrix[pelmora::kRowX * 3 + primary] = xyz.X;
            matrix[pelmora::kRowY * 3 + primary] = xyz.Y;
            matrix[pelmora::kRowZ * 3 + primary] = xyz.Z;
            RowValues values;
            values.Chromaticity = &matrix;
            std::string cell;
            // Put lays the cell out in the run's format at the column's fixed width, so the cached
            // text can be appended as it is.
            Put(cell, c, values);
            m_WavelengthCells[c].push_back(std::move(cell));
        }
    }
}

RowValues RowWriter::WhiteValues(qsizetype white, bool mixed) const
{
    // Fills in the white, its name and the run's settings, plus its temperature only for a mixed
    // white under CIE 1931 2°. The pointers refer to the writer's own members, so they stay valid
    // as long as the writer does.
    RowValues values;
    if (mixed && m_TemperatureOfWhite)
        values.Temperature = &m_WhiteTemperatures[static_cast<std::size_t>(white)];
    values.WhitePoint = &m_Whites[white];
    values.WhiteName = m_WhiteNames[static_cast<std::size_t>(white)];
    values.Settings = &m_Settings;
    return values;
}

void RowWriter::Put(std::string &out, std::size_t column, const RowValues &values) const
{
    const Column &c = m_Columns[column];
    m_Layout.Put(out, c.Make(values, c.Index), c.Name, m_Widths[column], column == 0);
}

void RowWriter::PutSegment(std::string &out, const Segment &segment, const RowValues &values) const
{
    // CSV gathers up to 16 cells for each PutCsvCells call. begin == 0 marks the batch that starts
    // at the row's first column.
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
    // JSON has no header, CSV's header is one row of the column names, and text's header is the
    // table's heading.
    switch (m_Layout.Format()) {
    case OutputFormat::Json:
        return header;
    case OutputFormat::Csv:
        for (std::size_t c = 0; c < m_Columns.size(); ++c)
            m_Layout.Put(header, Cell::Words(m_Columns[c].Name), {}, 0, c == 0);
        m_Layout.EndRow(header);
        return header;
    case OutputFormat::Text:
        return m_Text->Heading();
    }
    return header;
}

std::string RowWriter::Footer() const
{
    // No format writes a closing line.
    return {};
}

std::string RowWriter::ErrorText(const Failure &failure) const
{
    // Text shows the failure in the language of the messages; CSV and JSON show it in English.
    return FailureText(failure, m_Layout.Format() == OutputFormat::Text).toStdString();
}

void RowWriter::AppendTriple(std::string &out, Evaluator &calculation, std::int32_t red,
                             std::int32_t green, std::int32_t blue, TripleCells &cells,
                             bool /*first*/) const
{
    // The evaluator is set to this triangle before its coverage and chromaticity are read from it.
    calculation.SetPrimaries(red, green, blue);
    const pelmora::GamutCoverage coverage = calculation.Coverage();
    RowValues values;
    values.Wavelengths = {red, green, blue};
    values.Path = "table";
    values.Chromaticity = &calculation.Chromaticity();
    values.Coverage = &coverage;
    // true lets AppendRows read the wavelength cells cached by the constructor instead of making
    // them anew.
    AppendRows(out, calculation, values, cells, true);
}

void RowWriter::AppendSources(std::string &out, Evaluator &calculation,
                              const std::array<std::int32_t, 3> &wavelengths,
                              const std::array<std::string_view, 3> &sources, TripleCells &cells,
                              bool /*first*/) const
{
    // After a source failure there is no triangle, so the chromaticity, CIE 1931 and coverage
    // pointers stay null.
    const bool triangle = !calculation.SourceFailure();
    const pelmora::GamutCoverage coverage =
        triangle ? calculation.Coverage() : pelmora::GamutCoverage{};
    const pelmora::Triangle cie1931 = calculation.Cie1931Primaries();
    RowValues values;
    values.Wavelengths = wavelengths;
    values.Sources = sources;
    values.Path = "functions";
    values.Chromaticity = triangle ? &calculation.Chromaticity() : nullptr;
    values.Cie1931 = triangle ? &cie1931 : nullptr;
    values.Coverage = triangle ? &coverage : nullptr;
    // false: these wavelengths come with their sources' text, so their cells are made each time
    // rather than read from the cache.
    AppendRows(out, calculation, values, cells, false);
}

void RowWriter::AppendRows(std::string &out, Evaluator &calculation, RowValues &values,
                           TripleCells &cells, bool tableWavelengths) const
{
    // The triangle's segments are laid out once per call and reused for every white below. clear()
    // keeps each string's storage from one triangle to the next.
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
                // The wavelength must lie within its primary's range, because the cache holds
                // entries only from First to Last.
                text.append(m_WavelengthCells[c][static_cast<std::size_t>(
                    values.Wavelengths[primary] - m_Ranges[primary].First)]);
            } else {
                Put(text, c, values);
            }
        }
    }
    // For each white, the code aims, solves, budgets the lumens when a flux is given, and then
    // gathers the status, figures and drift into values before any cell is made.
    for (qsizetype w = 0; w < m_Whites.size(); ++w) {
        const pelmora::Chromaticity aimed =
            calculation.Aim(m_Whites[w].Point, m_Whites[w].Spectrum);
        const Solution solution = calculation.Solve(aimed);
        std::optional<PowerBudget> budget;
        if (m_Lumens)
            budget = calculation.Budget(*m_Lumens, solution);
        const RowStatus status = StatusOf(solution, budget ? &*budget : nullptr);
        values.WhitePoint = &m_Whites[w];
        values.Result = &solution;
        values.Budget = budget ? &*budget : nullptr;
        values.Status = status.Word;
        values.Error = {};
        const WhiteFigures figures = calculation.FiguresOf(solution, aimed, m_Whites[w].Point);
        values.Efficacy = figures.Efficacy;
        values.Seen = figures.Seen ? &*figures.Seen : nullptr;
        values.Nearest = figures.Nearest ? &*figures.Nearest : nullptr;
        values.Temperature = figures.Temperature ? &*figures.Temperature : nullptr;
        // A row whose figures carry a temperature mixes the white, so it takes the segments made
        // with that temperature.
        const auto &whiteSegments = figures.Temperature ? m_WhiteSegments : m_UnmixedWhiteSegments;
        // The command line has refused a drift that any row's emitters cannot take.
        const std::optional<pelmora::DriftReport> drift =
            m_Drift ? calculation.DriftOf(solution, *m_Drift) : std::nullopt;
        values.Drift = drift ? &*drift : nullptr;
        if (status.Failed) {
            // Consecutive rows with the same failure reuse the text made for the first one; cells
            // keeps that text from one call to the next.
            if (!cells.LastFailure || !SameFailure(*cells.LastFailure, *status.Failed)) {
                cells.LastFailure = *status.Failed;
                cells.LastErrorText = ErrorText(*status.Failed);
            }
            values.Error = cells.LastErrorText;
        }

        // Text bypasses the segment caches: PutTextRow makes every cell from values, which is why
        // the white's name and the settings are set here.
        if (m_Text) {
            // The text makes the white's cells with the row's.
            values.WhiteName = m_WhiteNames[static_cast<std::size_t>(w)];
            values.Settings = &m_Settings;
            PutTextRow(out, values);
            continue;
        }
        m_Layout.BeginRow(out);
        // The other formats join the segments in column order: triangle runs come from cells,
        // white runs from the caches by white index, and row runs are made now.
        for (std::size_t k = 0; k < m_Segments.size(); ++k) {
            switch (m_Segments[k].Depends) {
            case Column::Scope::Wavelength:
            case Column::Scope::Triple:
                out.append(cells.Segments[k]);
                break;
            case Column::Scope::White:
                out.append(whiteSegments[static_cast<std::size_t>(w)][k]);
                break;
            case Column::Scope::Row:
                PutSegment(out, m_Segments[k], values);
                break;
            }
        }
        m_Layout.EndRow(out);
    }
}

void RowWriter::PutTextRow(std::string &out, const RowValues &values) const
{
    std::vector<std::string> cells;
    cells.reserve(m_Columns.size());
    std::string note;
    for (std::size_t c = 0; c < m_Columns.size(); ++c) {
        // The error column's cell goes into the note rather than into the row's cells, which
        // matches the table built without that column.
        std::string &cell = c == m_ErrorColumn ? note : cells.emplace_back();
        m_Layout.Value(cell, m_Columns[c].Make(values, m_Columns[c].Index));
    }
    m_Text->Row(out, cells, note);
}

std::string RowWriter::Single(const RowValues &values) const
{
    // The header comes first, except for JSON; text then makes its row through the table, and CSV
    // makes it cell by cell.
    std::string text =
        m_Layout.Format() == OutputFormat::Json ? std::string() : RowWriter::Header();
    if (m_Text) {
        PutTextRow(text, values);
        return text;
    }
    m_Layout.BeginRow(text);
    for (std::size_t c = 0; c < m_Columns.size(); ++c)
        Put(text, c, values);
    m_Layout.EndRow(text);
    return text;
}

} // namespace pelmora
