// The column descriptions of every mode and the writers that walk them, in the process: CSV
// quoting, JSON escaping and null, one JSON object a line, text aligned in terminal columns
// with a Chinese name, the names and units of the headings; and each mode's columns: one
// name for one figure, where each row comes from.
#include "cli/output/Columns.h"
#include "cli/arguments/ArgumentRules.h"
#include "cli/output/ColumnChoice.h"
#include "cli/output/RowWriter.h"
#include "cli/output/TextTable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

QStringList TextLines(const std::string &text)
{
    return QString::fromStdString(text).split(u'\n');
}

// The widest line in terminal columns.
std::size_t Widest(const std::string &text)
{
    std::size_t widest = 0;
    for (const QString &line : TextLines(text))
        widest = std::max(widest, CellLayout::DisplayWidth(line.toStdString()));
    return widest;
}

// The columns of every mode, each as name, heading and unit.
struct Described
{
    std::string Name;
    std::string Heading;
    std::string Unit;
};
template <typename Row> std::vector<Described> Describe(const std::vector<ColumnOf<Row>> &columns)
{
    std::vector<Described> out;
    for (const ColumnOf<Row> &column : columns)
        out.push_back({column.Name, column.Heading, column.Unit});
    return out;
}
std::vector<std::vector<Described>> EveryTable()
{
    std::vector<std::vector<Described>> tables = {
        Describe(RowColumns(false)),  Describe(RowColumns(true, true, true)),
        Describe(RankColumns(false)), Describe(RankColumns(true)),
        Describe(MixLaserColumns()),  Describe(MixTotalColumns())};
    std::vector<Described> mix = Describe(MixLaserColumns());
    const std::vector<Described> whole = Describe(MixTotalColumns());
    mix.insert(mix.end(), whole.begin(), whole.end());
    tables.push_back(mix);
    return tables;
}

// A row of a table made at once, for the writers alone.
struct Item
{
    std::string Name;
    std::optional<double> Watts;
};

std::vector<ColumnOf<Item>> ItemColumns(TextAlign nameAlign)
{
    return {{"name", "", ColumnScope::Row, 0, 0,
             [](const Item &item, std::size_t) { return Cell::Words(item.Name); }, nameAlign},
            {"power_w", "W", ColumnScope::Row, 0, 0, [](const Item &item, std::size_t) {
                 return item.Watts ? Cell::Of(*item.Watts, NumberStyle::Significant) : Cell();
             }}};
}

QStringList Lines(const std::string &text)
{
    QStringList lines = QString::fromStdString(text).split(u'\n');
    // Every line ends with its newline.
    if (lines.value(lines.size() - 1).isEmpty())
        lines.removeLast();
    return lines;
}

template <typename Row> std::vector<std::string> Names(const std::vector<ColumnOf<Row>> &columns)
{
    std::vector<std::string> names;
    for (const ColumnOf<Row> &column : columns)
        names.push_back(column.Name);
    return names;
}

template <typename Row>
const ColumnOf<Row> *Named(const std::vector<ColumnOf<Row>> &columns, const std::string &name)
{
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&](const ColumnOf<Row> &c) { return c.Name == name; });
    return found == columns.end() ? nullptr : &*found;
}

// The position of name in names, or -1.
qsizetype At(const std::vector<std::string> &names, const std::string &name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<qsizetype>(found - names.begin());
}

// Every mode's vocabulary: unique names, and a unit that the name's ending promises.
template <typename Row>
void CheckVocabulary(const std::vector<ColumnOf<Row>> &columns,
                     const std::set<std::string> &oldNames)
{
    std::set<std::string> seen;
    for (const ColumnOf<Row> &column : columns) {
        QVERIFY2(seen.insert(column.Name).second, column.Name.c_str());
        QVERIFY2(column.Make != nullptr, column.Name.c_str());
        const auto endsWith = [&](std::string_view end) {
            return column.Name.size() > end.size() &&
                   column.Name.compare(column.Name.size() - end.size(), end.size(), end) == 0;
        };
        if (endsWith("_w") && !endsWith("_per_w"))
            QVERIFY2(column.Unit == "W", column.Name.c_str());
        if (endsWith("_per_w"))
            QVERIFY2(column.Unit == "lm/W", column.Name.c_str());
        if (endsWith("_pct"))
            QVERIFY2(column.Unit == "%", column.Name.c_str());
        if (endsWith("_per_nm"))
            QVERIFY2(column.Unit == "1/nm", column.Name.c_str());
        if (endsWith("_nm") && !endsWith("_per_nm"))
            QVERIFY2(column.Unit == "nm", column.Name.c_str());
        if (column.Name == "lumens" || endsWith("_lumens"))
            QVERIFY2(column.Unit == "lm", column.Name.c_str());
        // The names that said another figure, or one figure differently.
        QVERIFY2(!oldNames.contains(column.Name), column.Name.c_str());
    }
}

// One calculation's and a ranking's rows: the flux asked for, the totals and the efficacy
// by the names every mode gives them.
const std::set<std::string> kOldTotals = {"efficacy_lm_w", "lumens",       "electrical_w", "heat_w",
                                          "efficiency_r",  "efficiency_g", "efficiency_b"};

// The columns a row of each kind has beside its path: where and how it was made.
template <typename Row> void CheckProvenance(const std::vector<ColumnOf<Row>> &columns)
{
    const std::vector<std::string> names = Names(columns);
    const qsizetype path = At(names, "path");
    QVERIFY(path >= 0);
    QCOMPARE(At(names, "observer"), path + 1);
    QCOMPARE(At(names, "shape"), path + 2);
}

} // namespace

class ColumnsTest : public QObject
{
    Q_OBJECT

private slots:
    void csvQuotesWhereNeeded_data();
    void csvQuotesWhereNeeded();
    void jsonEscapesAndNull_data();
    void jsonEscapesAndNull();
    void textAlignsInTerminalColumns_data();
    void textAlignsInTerminalColumns();
    void budgetColumnsAreOneDescription();
    void everyModeNamesOneFigureOnce();
    void sweepRowsAreJsonLines_data();
    void sweepRowsAreJsonLines();
    void textTableNarrowsWords();
    void textTableRowOnSeveralLines();
    void textTableWrapsHeadingsAndNotes();
    void everyColumnHasItsOwnHeading();
    void manualGivesEveryUnit();
    void columnsPickedInOrder();
};

void ColumnsTest::csvQuotesWhereNeeded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cell");
    QTest::newRow("plain") << u"R638"_s << u"R638"_s;
    QTest::newRow("a comma") << u"R638, cooled"_s << u"\"R638, cooled\""_s;
    QTest::newRow("a quote") << u"Mirell \"Jade\""_s << u"\"Mirell \"\"Jade\"\"\""_s;
    QTest::newRow("a line end") << u"two\r\nlines"_s << u"\"two\r\nlines\""_s;
    QTest::newRow("Chinese, no quote") << u"红色激光"_s << u"红色激光"_s;
}

void ColumnsTest::csvQuotesWhereNeeded()
{
    QFETCH(QString, name);
    QFETCH(QString, cell);
    const CellLayout layout(OutputFormat::Csv, ",");
    const std::vector<Item> rows = {{name.toStdString(), 1.5}, {"none", std::nullopt}};
    const std::string table = WriteTable(layout, ItemColumns(TextAlign::Left), rows);
    // The header, the row, and the empty cell of a value not known; the text's separator
    // never reaches the CSV.
    QCOMPARE(QString::fromStdString(table), u"name,power_w\n"_s + cell + u",1.5\nnone,\n"_s);
}

void ColumnsTest::jsonEscapesAndNull_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << u"R638"_s << u"\"R638\""_s;
    QTest::newRow("quote and backslash") << u"a\"b\\c"_s << u"\"a\\\"b\\\\c\""_s;
    QTest::newRow("control characters") << u"tab\there\n"_s << u"\"tab\\u0009here\\u000a\""_s;
    QTest::newRow("Chinese as it is") << u"红色"_s << u"\"红色\""_s;
}

void ColumnsTest::jsonEscapesAndNull()
{
    QFETCH(QString, name);
    QFETCH(QString, escaped);
    const CellLayout layout(OutputFormat::Json, ",");
    const std::vector<Item> rows = {{name.toStdString(), 0.25}, {"dark", std::nullopt}};
    const std::string table = WriteTable(layout, ItemColumns(TextAlign::Right), rows);
    const QStringList lines = Lines(table);
    // One object a line, no header, no array around them.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], u"{\"name\":"_s + escaped + u",\"power_w\":0.25}"_s);
    QCOMPARE(lines[1], u"{\"name\":\"dark\",\"power_w\":null}"_s);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(lines[0].toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document.object().value(u"name"_s).toString(), name);
    QVERIFY(QJsonDocument::fromJson(lines[1].toUtf8()).object().value(u"power_w"_s).isNull());
}

void ColumnsTest::textAlignsInTerminalColumns_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<QStringList>("expected");
    // 红色激光 takes eight terminal columns, though four characters. Without headings of
    // their own the columns stand under their names, the unit the heading's last word, which
    // wraps within the widest cell or word and stands at the bottom.
    QTest::newRow("names left") << static_cast<int>(TextAlign::Left)
                                << QStringList{u"          power_w"_s, u"name            W"_s,
                                               u"红色激光      1,5"_s, u"R638        0,125"_s,
                                               u"dark"_s};
    QTest::newRow("names right") << static_cast<int>(TextAlign::Right)
                                 << QStringList{u"          power_w"_s, u"    name        W"_s,
                                                u"红色激光      1,5"_s, u"    R638    0,125"_s,
                                                u"    dark"_s};
}

void ColumnsTest::textAlignsInTerminalColumns()
{
    QFETCH(int, align);
    QFETCH(QStringList, expected);
    const CellLayout layout(OutputFormat::Text, ",");
    const std::vector<Item> rows = {{"红色激光", 1.5}, {"R638", 0.125}, {"dark", std::nullopt}};
    const std::string table = WriteTable(layout, ItemColumns(static_cast<TextAlign>(align)), rows);
    QCOMPARE(Lines(table), expected);
}

// One calculation's and a ranking's budget columns come from one list: the same names and
// units where both have them, and cells made by the same function.
void ColumnsTest::budgetColumnsAreOneDescription()
{
    const std::vector<Column> single = RowColumns(true, false, true);
    const std::vector<ColumnOf<RankRow>> rank = RankColumns(true);
    for (const char *name :
         {"path", "observer", "shape", "bt2020_xy_share_pct", "locus_xy_share_pct",
          "efficacy_lm_per_w", "most_lumens", "first_limit", "target_lumens", "power_r_w",
          "power_b_w", "within_max_r", "within_max_b", "shortfall_r_w", "shortfall_b_w",
          "electrical_r_w", "electrical_b_w", "total_electrical_w", "total_heat_w"}) {
        const Column *a = Named(single, name);
        const ColumnOf<RankRow> *b = Named(rank, name);
        QVERIFY2(a && b, name);
        QCOMPARE(a->Unit, b->Unit);
    }
    // One calculation's limits, which a ranking takes from its catalogue.
    QVERIFY(Named(single, "wall_plug_efficiency_r") && Named(single, "max_power_g_w"));

    pelmora::LaserBudget budget;
    budget.Within = {true, false, std::nullopt};
    budget.Shortfall = {0.0, 0.5, std::nullopt};
    budget.ElectricalWatts = {2.0, 4.0, 8.0};
    budget.TotalElectricalWatts = 14.0;
    budget.TotalHeatWatts = 11.0;
    RowValues values;
    values.Limits = &budget;
    pelmora::RankedCombination combination;
    combination.Budget = budget;
    RankRow row;
    row.Combination = &combination;
    const CellLayout layout(OutputFormat::Csv, ".");
    for (const char *name :
         {"within_max_r", "within_max_g", "within_max_b", "shortfall_g_w", "shortfall_b_w",
          "electrical_b_w", "total_electrical_w", "total_heat_w"}) {
        const Column *a = Named(single, name);
        const ColumnOf<RankRow> *b = Named(rank, name);
        QVERIFY2(a && b, name);
        std::string ofSingle, ofRank;
        layout.Value(ofSingle, a->Make(values, a->Index));
        layout.Value(ofRank, b->Make(row, b->Index));
        QCOMPARE(ofSingle, ofRank);
    }
    std::string cell;
    layout.Value(cell,
                 Named(single, "within_max_g")->Make(values, Named(single, "within_max_g")->Index));
    QCOMPARE(cell, std::string("no"));
    cell.clear();
    layout.Value(cell, Named(rank, "total_heat_w")->Make(row, Named(rank, "total_heat_w")->Index));
    QCOMPARE(cell, std::string("11"));
    // Without a budget, empty.
    values.Limits = nullptr;
    QCOMPARE(Named(single, "total_heat_w")->Make(values, 0).Type, Cell::Kind::Empty);
}

// Each mode's columns: one name for one figure, totals apart from parts, and where the row
// comes from beside its path.
void ColumnsTest::everyModeNamesOneFigureOnce()
{
    for (const bool powers : {false, true}) {
        for (const bool drift : {false, true}) {
            const std::vector<Column> columns = RowColumns(powers, drift, powers);
            CheckVocabulary(columns, kOldTotals);
            CheckProvenance(columns);
            const std::vector<std::string> names = Names(columns);
            QVERIFY(At(names, "efficacy_lm_per_w") >= 0);
            QCOMPARE(At(names, "target_lumens") >= 0, powers);
            QCOMPARE(At(names, "wall_plug_efficiency_g") >= 0, powers);
            QCOMPARE(At(names, "total_electrical_w") >= 0, powers);
            QCOMPARE(At(names, "corner_pmp_duv") >= 0, drift);
            QCOMPARE(names.back(), std::string("error"));
        }
    }
    for (const bool lumens : {false, true}) {
        const std::vector<ColumnOf<RankRow>> columns = RankColumns(lumens);
        CheckVocabulary(columns, kOldTotals);
        CheckProvenance(columns);
        const std::vector<std::string> names = Names(columns);
        QCOMPARE(names.front(), std::string("rank"));
        QVERIFY(At(names, "efficacy_lm_per_w") >= 0);
        QCOMPARE(At(names, "target_lumens") >= 0, lumens);
        QCOMPARE(At(names, "total_heat_w") >= 0, lumens);
    }
    std::vector<ColumnOf<MixRow>> mix = MixLaserColumns();
    const std::vector<ColumnOf<MixRow>> totals = MixTotalColumns();
    mix.insert(mix.end(), totals.begin(), totals.end());
    // A laser's own electrical watts, heat and lumens are its row's.
    CheckVocabulary(mix, {"efficacy_lm_w", "efficiency", "total_electrical_r_w"});
    CheckProvenance(mix);
    const std::vector<std::string> names = Names(mix);
    // A laser's electrical watts against the mix's total.
    QVERIFY(At(names, "electrical_w") < At(names, "total_electrical_w"));
    QVERIFY(At(names, "target_lumens") >= 0);
    QVERIFY(At(names, "efficacy_lm_per_w") >= 0);
    QCOMPARE(MixLaserColumns().front().Align, TextAlign::Left);
}

void ColumnsTest::sweepRowsAreJsonLines_data()
{
    QTest::addColumn<int>("observer");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("observerName");
    QTest::addColumn<QString>("shapeName");
    QTest::newRow("1931-2, gaussian")
        << static_cast<int>(pelmora::ObserverId::Cie1931TwoDegree)
        << static_cast<int>(pelmora::LineShape::Gaussian) << u"1931-2"_s << u"gaussian"_s;
    QTest::newRow("1964-10, lorentzian")
        << static_cast<int>(pelmora::ObserverId::Cie1964TenDegree)
        << static_cast<int>(pelmora::LineShape::Lorentzian) << u"1964-10"_s << u"lorentzian"_s;
}

// A table sweep's rows of two whites: one JSON object a line, nothing around them, with the
// observer and the shape of the run; the CSV header walks the same columns.
void ColumnsTest::sweepRowsAreJsonLines()
{
    QFETCH(int, observer);
    QFETCH(int, shape);
    QFETCH(QString, observerName);
    QFETCH(QString, shapeName);
    pelmora::SourceSettings settings;
    settings.Observer = static_cast<pelmora::ObserverId>(observer);
    settings.Shape = static_cast<pelmora::LineShape>(shape);
    QList<White> whites = ArgumentRules::Presets();
    QVERIFY(whites.size() >= 2);
    whites.resize(2);
    const std::array<WavelengthRange, 3> ranges = {
        WavelengthRange{635, 636}, WavelengthRange{532, 532}, WavelengthRange{457, 457}};
    Evaluator calculation;
    const RowWriter writer(OutputFormat::Json, ".", whites, ranges, 1000.0, calculation, settings);
    QCOMPARE(writer.Header(), std::string());
    QCOMPARE(writer.Footer(), std::string());
    std::string out;
    RowWriter::TripleCells cells;
    writer.AppendTriple(out, calculation, 635, 532, 457, cells, true);
    writer.AppendTriple(out, calculation, 636, 532, 457, cells, false);
    const QStringList lines = Lines(out);
    QCOMPARE(lines.size(), 4);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonParseError error;
        const QJsonObject row = QJsonDocument::fromJson(lines[i].toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(row.value(u"red"_s).toInt(), i < 2 ? 635 : 636);
        QCOMPARE(row.value(u"white"_s).toString(), whites[i % 2].Name);
        QCOMPARE(row.value(u"path"_s).toString(), u"table"_s);
        QCOMPARE(row.value(u"observer"_s).toString(), observerName);
        QCOMPARE(row.value(u"shape"_s).toString(), shapeName);
        QCOMPARE(row.value(u"target_lumens"_s).toDouble(), 1000.0);
        QCOMPARE(static_cast<std::size_t>(row.size()), writer.Columns().size());
    }
    const RowWriter csv(OutputFormat::Csv, ".", whites, ranges, 1000.0, calculation, settings);
    std::string header;
    for (const Column &column : writer.Columns())
        header += (header.empty() ? "" : ",") + column.Name;
    QCOMPARE(csv.Header(), header + '\n');
}

// A column of names narrows, down to its widest word, where that makes the table fit its
// line: the name wraps at its blanks, the numbers stay on the row's first line.
void ColumnsTest::textTableNarrowsWords()
{
    const TextTable table({{"Laser", 21, 9, TextAlign::Left},
                           {"Power W", 9, 9, TextAlign::Right},
                           {"Lumens", 8, 8, TextAlign::Right},
                           {"Share %", 10, 10, TextAlign::Right}},
                          45);
    std::string out = table.Heading();
    table.Row(out, {"Aldery B440 Multimode", "0.0101375", "70.7358", "0.00399567"});
    table.Row(out, {"Corvel R638", "2", "261.168", "5.05456"});
    QCOMPARE(table.LinesPerRow(), std::size_t{1});
    QVERIFY(Widest(out) <= 45);
    const QStringList lines = TextLines(out);
    // The heading on one line, the first row on two, the second on one.
    QCOMPARE(lines.size(), 5);
    QVERIFY2(lines[1].startsWith(u"Aldery B440 "_s) && lines[1].endsWith(u"  0.00399567"_s),
             qPrintable(lines[1]));
    QCOMPARE(lines[2], u"Multimode"_s);
    QVERIFY2(lines[3].startsWith(u"Corvel R638 "_s), qPrintable(lines[3]));
    // Right-aligned cells end where their headings end.
    QCOMPARE(lines[3].size(), lines[0].size());
    QCOMPARE(lines[1].indexOf(u"0.0101375"_s) + 9, lines[0].indexOf(u"Power W"_s) + 7);
    // Where it fits, no column narrows.
    const TextTable wide({{"Laser", 21, 9, TextAlign::Left}, {"Power W", 9, 9, TextAlign::Right}},
                         80);
    std::string one;
    wide.Row(one, {"Aldery B440 Multimode", "0.0101375"});
    QCOMPARE(QString::fromStdString(one), u"Aldery B440 Multimode  0.0101375\n"_s);
}

// Columns that cannot narrow enough put each row on several lines, as many columns a line as
// fit, the later lines indented; the cells in their order, every line within the width.
void ColumnsTest::textTableRowOnSeveralLines()
{
    std::vector<TextTable::Column> columns;
    std::vector<std::string> cells;
    for (int k = 0; k < 6; ++k) {
        columns.push_back({"Figure " + std::to_string(k), 13, 13, TextAlign::Right});
        cells.push_back("-1.23457e-30" + std::to_string(k));
    }
    const TextTable table(columns, 40);
    QCOMPARE(table.LinesPerRow(), std::size_t{3});
    std::string out = table.Heading();
    const std::size_t headed = out.size();
    table.Row(out, cells);
    table.Row(out, cells);
    QVERIFY(Widest(out) <= 40);
    const QStringList row = TextLines(out.substr(headed));
    // Three lines a row and a blank line after it.
    QCOMPARE(row.size(), 9);
    QCOMPARE(row[3], QString());
    QStringList seen;
    for (qsizetype i = 0; i < 3; ++i) {
        QCOMPARE(row[i].startsWith(u"    "_s), i > 0);
        seen << row[i].split(u' ', Qt::SkipEmptyParts);
    }
    QStringList expected;
    for (const std::string &cell : cells)
        expected << QString::fromStdString(cell);
    QCOMPARE(seen, expected);
    QCOMPARE(row.mid(4, 3), row.mid(0, 3));
    // No width: one line however wide.
    const TextTable unlimited(columns, 0);
    QCOMPARE(unlimited.LinesPerRow(), std::size_t{1});
}

// A heading wraps at its blanks within its column, a Chinese word kept whole, at most three
// lines where its column can widen; a row's note stands under it, wrapped and indented.
void ColumnsTest::textTableWrapsHeadingsAndNotes()
{
    const std::string heading = "红色激光 功率配比 %";
    const TextTable table({{heading, 4, 4, TextAlign::Right}, {"Status", 7, 7, TextAlign::Left}},
                          30);
    // As wide as its widest word; three lines, the words whole, the last over the cells.
    QCOMPARE(table.Widths()[0], std::size_t{8});
    const QStringList headingLines = TextLines(table.Heading());
    QCOMPARE(headingLines.size(), 4);
    QCOMPARE(headingLines[0], u"红色激光"_s);
    QCOMPARE(headingLines[1], u"功率配比"_s);
    QCOMPARE(headingLines[2], u"       %  Status"_s);
    const std::string words = "a note of many words that a line of thirty columns cannot hold";
    std::string rows;
    table.Row(rows, {"1.5", "error"}, words);
    const QStringList lines = TextLines(rows);
    QVERIFY(lines.size() > 3);
    QVERIFY(Widest(rows) <= 30);
    QStringList noteWords;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        QVERIFY2(lines[i].startsWith(u"    "_s), qPrintable(lines[i]));
        noteWords << lines[i].split(u' ', Qt::SkipEmptyParts);
    }
    QCOMPARE(noteWords.join(u' '), QString::fromStdString(words));
}

// No two columns of a table read alike in the text, so that they can be told apart; a
// heading is never the column's name (which a column without one shows, and which is
// reported).
void ColumnsTest::everyColumnHasItsOwnHeading()
{
    QStringList withoutOne;
    for (const std::vector<Described> &table : EveryTable()) {
        std::set<std::string> headings;
        for (const Described &column : table) {
            // A column without a heading yet shows its name, and is named here.
            if (column.Heading.empty())
                withoutOne << QString::fromStdString(column.Name);
            QVERIFY2(column.Heading != column.Name, column.Name.c_str());
            const std::string shown = TextTable::HeadingWithUnit(
                column.Heading.empty() ? column.Name : column.Heading, column.Unit);
            QVERIFY2(headings.insert(shown).second, shown.c_str());
        }
    }
    if (!withoutOne.isEmpty())
        qWarning("columns that show their names for want of a heading: %s",
                 qPrintable(withoutOne.join(u", "_s)));
}

// The manual lists every column of every mode with its unit, the last word of its heading in
// the text.
void ColumnsTest::manualGivesEveryUnit()
{
    QFile manual(QStringLiteral(PELMORA_SOURCE_DIR "/cli/pelmora-calc.1"));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(manual.readAll());
    // The ranking's columns are one list in its section, their units with them.
    for (const Described &column : Describe(RankColumns(true)))
        QVERIFY2(page.contains(QString::fromStdString(column.Name)), column.Name.c_str());
    for (const std::vector<Described> &table :
         {Describe(RowColumns(true, true, true)), Describe(MixLaserColumns()),
          Describe(MixTotalColumns())}) {
        for (const Described &column : table) {
            const QString entry =
                u".TP\n.B "_s + QString::fromStdString(column.Name) + u'\n' +
                (column.Unit.empty() ? u"no unit"_s : QString::fromStdString(column.Unit)) + u';';
            // A green or blue column may be described with its red one.
            QString red = entry;
            red.replace(QRegularExpression(u"_[gb](_|\n)"_s), u"_r\\1"_s);
            QVERIFY2(page.contains(entry) ||
                         (page.contains(red) && page.contains(QString::fromStdString(column.Name))),
                     qPrintable(entry));
        }
    }
}

// --columns: the columns named in their order; the refusal of a name not there or given
// twice lists the table's names.
void ColumnsTest::columnsPickedInOrder()
{
    const std::vector<Column> every = RowColumns(true);
    const std::vector<Column> picked = PickColumns(every, {"status", "red", "power_b_w"});
    QCOMPARE(ColumnNames(picked), (std::vector<std::string>{"status", "red", "power_b_w"}));
    for (const Column &column : picked) {
        const auto same = std::find_if(every.begin(), every.end(),
                                       [&](const Column &c) { return c.Name == column.Name; });
        QVERIFY(same != every.end());
        QVERIFY(column.Make == same->Make);
        QCOMPARE(column.Index, same->Index);
    }
    const std::vector<std::string> names = ColumnNames(every);
    QCOMPARE(ColumnChoice::Refusal(u"red"_s, names, {"red", "status"}), QString());
    const QString list = QString::fromStdString(
        std::accumulate(std::next(names.begin()), names.end(), names.front(),
                        [](std::string a, const std::string &b) { return a + ',' + b; }));
    QCOMPARE(ColumnChoice::Refusal(u"red,nonesuch,red"_s, names, {"red", "nonesuch", "red"}),
             u"--columns 'red,nonesuch,red': no column nonesuch here; accepted: names parted by "
             u"commas, each once, of "_s +
                 list);
    QCOMPARE(ColumnChoice::Refusal(u"red,blue,red"_s, names, {"red", "blue", "red"}),
             u"--columns 'red,blue,red': red given twice; accepted: names parted by commas, each "
             u"once, of "_s +
                 list);
    // Every mode's default text columns are columns of its table.
    for (const bool powers : {false, true}) {
        for (const bool drift : {false, true}) {
            const std::vector<std::string> shown = DefaultTextRowColumns(powers, drift);
            QCOMPARE(ColumnNames(PickColumns(RowColumns(powers, drift), shown)), shown);
        }
        for (const RankKey key :
             {RankKey::Bt2020, RankKey::DciP3, RankKey::Bt709, RankKey::Locus, RankKey::Efficacy,
              RankKey::Metamerism, RankKey::Lumens, RankKey::Electrical}) {
            const std::vector<std::string> shown = DefaultTextRankColumns(powers, key);
            QCOMPARE(ColumnNames(PickColumns(RankColumns(powers), shown)), shown);
        }
    }
    QCOMPARE(ColumnNames(PickColumns(MixLaserColumns(), DefaultTextMixColumns())),
             DefaultTextMixColumns());
}

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::ColumnsTest)
#include "ColumnsTest.moc"
