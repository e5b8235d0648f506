// The catalogue panel's tables against pelmora-calc run as a process on the same catalogue
// and settings: the ranked rows and the lasers lit together cell for cell, under the same
// column names; then the ranked table's numeric sorting and its filter by laser names.
#include "designer/CataloguePanel.h"
#include "designer/MixModel.h"
#include "designer/RankingModel.h"
#include "tests/cli/CalcProgram.h"
#include "tests/designer/CatalogueTestFixture.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

// The metatype declarations let these enum types be used as QTest data columns and read back with
// QFETCH.
Q_DECLARE_METATYPE(pelmora::RankKey)
Q_DECLARE_METATYPE(pelmora::MixObjective)
Q_DECLARE_METATYPE(pelmora::ObserverId)
Q_DECLARE_METATYPE(pelmora::LineShape)

namespace pelmora {

namespace {

// pelmora-calc's options for the design's settings.
QStringList SettingsArguments(const DesignDocument &design)
{
    // Observer and shape are passed by the names the library gives them. The lumens option is
    // added only when the design has a target, so 1000.0 becomes "--lumens 1000".
    QStringList arguments{u"--white"_s,    design.WhiteName,
                          u"--observer"_s, QString::fromLatin1(ObserverOf(design.Observer).Name),
                          u"--shape"_s,    QString::fromLatin1(LineShapeName(design.Shape))};
    if (design.Lumens)
        arguments << u"--lumens"_s << QString::number(*design.Lumens);
    return arguments;
}

// Every row of a model against a CSV's: the same number of rows; each column of the model
// named as one of the CSV's header, its cells as that column's. A failure names the first cell
// that differs.
template <typename Model>
void CompareWithCsv(const Model &model, const QByteArray &csv, bool everyColumn)
{
    // A failure in this helper returns from the helper only; the calling slot carries on, but the
    // test has already been marked failed.
    const QStringList header = CsvHeader(csv);
    const QList<QHash<QString, QString>> records = CsvRecords(csv);
    QVERIFY(!header.isEmpty());
    // The row counts must agree before any cell is read, so that records[r] below stays in range.
    QCOMPARE(model.rowCount(), records.size());
    QStringList names;
    for (int k = 0; k < model.columnCount(); ++k)
        names << model.headerData(k, Qt::Horizontal, Model::ColumnNameRole).toString();
    // With everyColumn set, the model's column names must equal the CSV header in order; otherwise
    // they only need to be present in each record.
    if (everyColumn)
        QCOMPARE(names, header);
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int k = 0; k < model.columnCount(); ++k) {
            QVERIFY2(records[r].contains(names[k]), qPrintable(names[k]));
            // Display text is compared exactly with pelmora-calc's cell, so both must format
            // numbers the same way.
            const QString shown = model.data(model.index(r, k)).toString();
            if (shown != records[r].value(names[k])) {
                QFAIL(qPrintable(u"row %1, column %2: '%3', pelmora-calc '%4'"_s.arg(r).arg(
                    names[k], shown, records[r].value(names[k]))));
            }
        }
    }
}

} // namespace

class CatalogueModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void rankedRowsAreTheCommandLines_data();
    void rankedRowsAreTheCommandLines();
    void litTogetherIsTheCommandLines_data();
    void litTogetherIsTheCommandLines();
    void sortingIsNumeric();
    void filterKeepsRowsNamingEveryWord();
};

void CatalogueModelsTest::rankedRowsAreTheCommandLines_data()
{
    QTest::addColumn<RankKey>("key");
    QTest::addColumn<QString>("keyName");
    QTest::addColumn<int>("top");
    QTest::addColumn<ObserverId>("observer");
    QTest::addColumn<LineShape>("shape");
    QTest::addColumn<QString>("white");
    QTest::addColumn<std::optional<double>>("lumens");
    const auto row = [](const char *name, RankKey key, const char *keyName, int top,
                        ObserverId observer, LineShape shape, const char *white,
                        std::optional<double> lumens) {
        QTest::newRow(name) << key << QString::fromLatin1(keyName) << top << observer << shape
                            << QString::fromLatin1(white) << lumens;
    };
    row("bt2020, the window's table", RankKey::Bt2020, "bt2020", 10, ObserverId::Cie1931TwoDegree,
        LineShape::Gaussian, "D65", std::nullopt);
    row("electrical with a budget", RankKey::Electrical, "electrical", 7,
        ObserverId::Cie1931TwoDegree, LineShape::Gaussian, "D65", 1000.0);
    row("metamerism under 1964 10°", RankKey::Metamerism, "metamerism", 30,
        ObserverId::Cie1964TenDegree, LineShape::Gaussian, "D65", std::nullopt);
    row("most lumens, Lorentzian, D93", RankKey::Lumens, "lumens", 8, ObserverId::Cie1931TwoDegree,
        LineShape::Lorentzian, "D93", std::nullopt);
    row("locus under 2015 2°, DCI", RankKey::Locus, "locus", 12, ObserverId::Cie2015TwoDegree,
        LineShape::Gaussian, "DCI", std::nullopt);
    // A top of 200 exceeds the 125 combinations that the example catalogue gives, so every
    // combination is ranked.
    row("every combination, efficacy, E", RankKey::Efficacy, "efficacy", 200,
        ObserverId::Cie2015TenDegree, LineShape::Gaussian, "E", 500.0);
}

void CatalogueModelsTest::rankedRowsAreTheCommandLines()
{
    QFETCH(RankKey, key);
    QFETCH(QString, keyName);
    QFETCH(int, top);
    QFETCH(ObserverId, observer);
    QFETCH(LineShape, shape);
    QFETCH(QString, white);
    QFETCH(std::optional<double>, lumens);
    const DesignDocument design = DesignWith(observer, shape, white, lumens);

    CataloguePanel panel;
    panel.SetDesign(design);
    QVERIFY2(panel.Open(kExampleCatalogue), qPrintable(panel.LastError()));
    // The panel's ranking must finish before its model is read.
    QVERIFY(RankAndWait(panel, key, top));
    QVERIFY(panel.RankedModel()->rowCount() > 0);

    const CalcRun run =
        RunCalc(QStringList{u"--catalogue"_s, kExampleCatalogue, u"--rank"_s, keyName, u"--top"_s,
                            QString::number(top), u"--format"_s, u"csv"_s} +
                SettingsArguments(design));
    QCOMPARE(run.exitCode, 0);
    // The CSV's last line counts what was left out: a comment, no row.
    QByteArray rows = run.out;
    // The text is cut just after the newline that precedes the last comment line. For "h\nr1\n#
    // n\n", lastIndexOf gives 4, so the text is cut to "h\nr1\n". Without such a line the result
    // is -1, the text becomes empty and the header check fails.
    rows.truncate(rows.lastIndexOf("\n#") + 1);
    CompareWithCsv(*panel.RankedModel(), rows, true);
}

void CatalogueModelsTest::litTogetherIsTheCommandLines_data()
{
    QTest::addColumn<MixObjective>("objective");
    QTest::addColumn<QString>("objectiveName");
    QTest::addColumn<QString>("white");
    QTest::addColumn<std::optional<double>>("lumens");
    QTest::addColumn<ObserverId>("observer");
    QTest::newRow("most lumens") << MixObjective::MostLumens << u"lumens"_s << u"D65"_s
                                 << std::optional<double>() << ObserverId::Cie1931TwoDegree;
    QTest::newRow("most lumens beyond a target")
        << MixObjective::MostLumens << u"lumens"_s << u"D65"_s << std::optional<double>(1e5)
        << ObserverId::Cie1964TenDegree;
    QTest::newRow("fewest electrical watts")
        << MixObjective::FewestElectricalWatts << u"electrical"_s << u"D65"_s
        << std::optional<double>(2000.0) << ObserverId::Cie1931TwoDegree;
    QTest::newRow("fewest optical watts, D93")
        << MixObjective::FewestOpticalWatts << u"optical"_s << u"D93"_s
        << std::optional<double>(2000.0) << ObserverId::Cie2015TwoDegree;
}

void CatalogueModelsTest::litTogetherIsTheCommandLines()
{
    QFETCH(MixObjective, objective);
    QFETCH(QString, objectiveName);
    QFETCH(QString, white);
    QFETCH(std::optional<double>, lumens);
    QFETCH(ObserverId, observer);
    const DesignDocument design = DesignWith(observer, LineShape::Gaussian, white, lumens);

    CataloguePanel panel;
    QVERIFY(panel.Open(kExampleCatalogue));
    panel.SetDesign(design);
    // The objective is chosen by the enum value stored as item data, not by the item's position.
    QVERIFY(ChooseData(Named<QComboBox>(panel, u"Objective"_s), static_cast<int>(objective)));
    const MixModel &mix = *panel.LitTogetherModel();
    QVERIFY(mix.HasMix());

    const CalcRun run =
        RunCalc(QStringList{u"--catalogue"_s, kExampleCatalogue, u"--all"_s, u"--objective"_s,
                            objectiveName, u"--format"_s, u"csv"_s} +
                SettingsArguments(design));
    QCOMPARE(run.exitCode, 0);
    // Each laser's columns; the CSV has the mix's on every row besides.
    CompareWithCsv(mix, run.out, false);
    // The lit-together table has 15 columns of its own; the CSV's extra mix columns are the ones
    // skipped by passing false above.
    QCOMPARE(mix.columnCount(), 15);
    // The mix as a whole below the table: its figures as pelmora-calc writes them.
    const QList<QHash<QString, QString>> records = CsvRecords(run.out);
    // The totals are the same on every CSV row, so the first record is enough. Each one must
    // appear in the totals text after ": ".
    const QString totals = mix.TotalsText();
    for (const QString &figure :
         {u"total_lumens"_s, u"total_optical_w"_s, u"efficacy_lm_per_w"_s, u"status"_s}) {
        const QString value = records.front().value(figure);
        QVERIFY2(!value.isEmpty(), qPrintable(figure));
        QVERIFY2(totals.contains(u": "_s + value), qPrintable(figure + u" in "_s + totals));
    }
}

void CatalogueModelsTest::sortingIsNumeric()
{
    CataloguePanel panel;
    QVERIFY(panel.Open(kExampleCatalogue));
    QVERIFY(RankAndWait(panel, RankKey::Bt2020, 12));
    const RankingModel &model = *panel.RankedModel();
    RankingFilter &view = *panel.RankedView();
    // The view shows all 12 rows because no filter is set.
    QCOMPARE(view.rowCount(), 12);

    // Places 12 down to 1: as text, "9" would come before "12".
    const int rank = model.ColumnNamed("rank");
    // A numeric sort on rank descending gives 12, 11 … 1; a text sort would put "9" above "12".
    view.sort(rank, Qt::DescendingOrder);
    for (int r = 0; r < 12; ++r)
        QCOMPARE(view.data(view.index(r, rank)).toString(), QString::number(12 - r));

    // Efficacy ascending: the model's numbers in order, each row whole with its own.
    const int efficacy = model.ColumnNamed("efficacy_lm_per_w");
    // Efficacy is read through EditRole, which gives numbers rather than display text, and the
    // values are sorted here as the reference order.
    std::vector<double> expected;
    for (int r = 0; r < model.rowCount(); ++r)
        expected.push_back(model.data(model.index(r, efficacy), Qt::EditRole).toDouble());
    std::ranges::sort(expected);
    view.sort(efficacy, Qt::AscendingOrder);
    for (int r = 0; r < view.rowCount(); ++r) {
        QCOMPARE(view.data(view.index(r, efficacy), Qt::EditRole).toDouble(), expected[r]);
        const int source = view.mapToSource(view.index(r, efficacy)).row();
        // The source rows are in rank order, so each row's rank must be its source row plus 1;
        // this shows that whole rows moved together.
        QCOMPARE(view.data(view.index(r, rank)).toString(), QString::number(source + 1));
    }
    // Through the table's header as well.
    QTableView *table = panel.RankedTable();
    // Sorting through the table itself must also reach the same numeric order, with rank 12 on
    // top.
    table->sortByColumn(rank, Qt::DescendingOrder);
    QCOMPARE(table->model()->data(table->model()->index(0, rank)).toString(), u"12"_s);
}

void CatalogueModelsTest::filterKeepsRowsNamingEveryWord()
{
    CataloguePanel panel;
    QVERIFY(panel.Open(kExampleCatalogue));
    // Every combination of the five lasers a colour.
    QVERIFY(RankAndWait(panel, RankKey::Bt2020, 1000));
    const RankingModel &model = *panel.RankedModel();
    QCOMPARE(model.rowCount(), 125);
    const RankingFilter &view = *panel.RankedView();

    struct Case
    {
        QString Filter;
        QStringList Words;
    };
    // Each case lists the words the filter should split into: lower-cased, with runs of spaces
    // ignored. The empty filter has no words, and all_of on no words is true, so every row is
    // expected to stay.
    const Case cases[] = {
        {u"corvel"_s, {u"corvel"_s}},
        {u"Corvel, b4"_s, {u"corvel"_s, u"b4"_s}},
        {u"  jade   TESSAN r6 "_s, {u"jade"_s, u"tessan"_s, u"r6"_s}},
        {u"nothing by this name"_s, {u"nothing"_s, u"by"_s, u"this"_s, u"name"_s}},
        {QString(), {}},
    };
    QLineEdit *edit = Named<QLineEdit>(panel, u"Filter"_s);
    QVERIFY(edit);
    for (const Case &c : cases) {
        edit->clear();
        QTest::keyClicks(edit, c.Filter);
        // The rows expected: those whose names, read from the model's own cells, hold every
        // word in any case.
        int expected = 0;
        // The expected count is worked out from the model's own cells, independently of the filter
        // under test.
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList names;
            for (const char *colour : {"red", "green", "blue"})
                names << model.data(model.index(r, model.ColumnNamed(colour))).toString();
            // The bool adds 1 when each word is found, in any case, in at least one of the row's
            // red, green or blue laser names.
            expected += std::ranges::all_of(c.Words, [&](const QString &word) {
                return std::ranges::any_of(names, [&](const QString &name) {
                    return name.contains(word, Qt::CaseInsensitive);
                });
            });
        }
        QCOMPARE(view.rowCount(), expected);
        // Each row kept must hold every word somewhere in its three names joined by spaces.
        for (int r = 0; r < view.rowCount(); ++r) {
            QStringList names;
            for (const char *colour : {"red", "green", "blue"})
                names << view.data(view.index(r, model.ColumnNamed(colour))).toString();
            const QString shown = names.join(u' ');
            for (const QString &word : c.Words)
                QVERIFY2(shown.contains(word, Qt::CaseInsensitive), qPrintable(shown));
        }
    }
    // The cases are no vacuous: "corvel" keeps some rows and leaves some out.
    edit->setText(u"corvel"_s);
    // Setting the text directly, instead of typing it key by key, must also apply the filter.
    QVERIFY(view.rowCount() > 0 && view.rowCount() < 125);
}

} // namespace pelmora

QTEST_MAIN(pelmora::CatalogueModelsTest)
#include "CatalogueModelsTest.moc"
