// The column descriptions of every mode and the writers that walk them, in the process: CSV
// quoting, JSON escaping and null, one JSON object a line, text aligned in terminal columns
// with a Chinese name, the names and units of the headings; and each mode's columns: one
// name for one figure, where each row comes from.
#include "cli/output/Columns.h"
#include "cli/arguments/ArgumentRules.h"
#include "cli/output/RowWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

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

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::ColumnsTest)
#include "ColumnsTest.moc"
