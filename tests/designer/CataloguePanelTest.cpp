// The catalogue panel as a whole: a ranking cancelled or superseded leaves the table as it
// was, the panel may go while one runs, a chosen row offers its three lasers as the design's
// primaries, a refused file keeps the catalogue open before it, and every control answers to
// its accessible name.
#include "designer/CataloguePanel.h"
#include "designer/MixModel.h"
#include "designer/RankingModel.h"
#include "tests/cli/CalcProgram.h"
#include "tests/designer/CatalogueTestFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

using Lasers = std::array<DocumentPrimary, 3>;

// A ranked table as text, row by row, to tell one table from another.
QStringList TableText(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int k = 0; k < model.columnCount(); ++k)
            cells << model.data(model.index(r, k)).toString();
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

class CataloguePanelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cancelLeavesTheTableBefore();
    void newRankCancelsTheRunningOne();
    void goesWhileRanking();
    void chosenRowOffersItsLasers();
    void refusedFileKeepsTheCatalogue();
    void refusedDesignKeepsTheTable_data();
    void refusedDesignKeepsTheTable();
    void controlsAnswerToTheirNames();

private:
    QTemporaryDir m_Folder;
    QString m_Large;
};

void CataloguePanelTest::initTestCase()
{
    QVERIFY(m_Folder.isValid());
    // 120 lasers a colour: 1,728,000 combinations, a second or more of ranking.
    m_Large = m_Folder.filePath(u"large.csv"_s);
    QVERIFY(WriteFile(m_Large, LargeCatalogue(120)));
}

void CataloguePanelTest::cancelLeavesTheTableBefore()
{
    CataloguePanel panel;
    QVERIFY2(panel.Open(m_Large), qPrintable(panel.LastError()));
    QVERIFY(RankAndWait(panel, RankKey::Bt2020, 5));
    const QStringList before = TableText(*panel.RankedModel());
    QCOMPARE(before.size(), 5);

    // The same catalogue again for more rows, stopped once under way.
    Named<QSpinBox>(panel, u"Top"_s)->setValue(50);
    QSignalSpy progressed(panel.Worker(), &RankingWorker::Progressed);
    QSignalSpy finished(panel.Worker(), &RankingWorker::Finished);
    QSignalSpy cancelled(panel.Worker(), &RankingWorker::Cancelled);
    QTest::mouseClick(Named<QPushButton>(panel, u"Rank"_s), Qt::LeftButton);
    QVERIFY(panel.Ranking());
    QVERIFY(progressed.wait(60000));
    const quint64 evaluated = progressed.last().at(0).toULongLong();
    const quint64 combinations = progressed.last().at(1).toULongLong();
    QCOMPARE(combinations, quint64{1728000});
    QVERIFY(evaluated < combinations);
    auto *cancel = Named<QPushButton>(panel, u"Cancel"_s);
    QVERIFY(cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!panel.Ranking());
    QVERIFY(!cancel->isEnabled());
    // Its thread ends, stopped short of the end, with no table of its own.
    QVERIFY(cancelled.wait(60000));
    QCOMPARE(panel.Worker()->ActiveThreads(), 0);
    QCOMPARE(cancelled.first().at(1).toULongLong(), combinations);
    QVERIFY(cancelled.first().at(0).toULongLong() < combinations);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(TableText(*panel.RankedModel()), before);
    // Nothing of it arrives later either.
    QTest::qWait(200);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(TableText(*panel.RankedModel()), before);
    QCOMPARE(Named<QProgressBar>(panel, u"Ranking progress"_s)->value(), 0);
}

void CataloguePanelTest::newRankCancelsTheRunningOne()
{
    CataloguePanel panel;
    QVERIFY(panel.Open(m_Large));
    Named<QSpinBox>(panel, u"Top"_s)->setValue(4);
    QSignalSpy finished(panel.Worker(), &RankingWorker::Finished);
    QSignalSpy cancelled(panel.Worker(), &RankingWorker::Cancelled);
    panel.Rank();
    Named<QSpinBox>(panel, u"Top"_s)->setValue(7);
    panel.Rank();
    QVERIFY(finished.wait(120000));
    QTRY_COMPARE(panel.Worker()->ActiveThreads(), 0);
    // The first gave way: one table, the second's, and no cancel to tell (no Cancel asked).
    QCOMPARE(finished.size(), 1);
    QCOMPARE(cancelled.size(), 0);
    QCOMPARE(panel.RankedModel()->rowCount(), 7);
    QVERIFY(!panel.Ranking());
}

void CataloguePanelTest::goesWhileRanking()
{
    auto panel = std::make_unique<CataloguePanel>();
    QVERIFY(panel->Open(m_Large));
    QPointer<RankingWorker> worker = panel->Worker();
    QSignalSpy progressed(worker.data(), &RankingWorker::Progressed);
    panel->Rank();
    QVERIFY(progressed.wait(60000));
    QVERIFY(panel->Ranking());
    // Destroyed mid-ranking: its thread is stopped and waited for, nothing comes after.
    panel.reset();
    QVERIFY(worker.isNull());
    QTest::qWait(100);
}

void CataloguePanelTest::chosenRowOffersItsLasers()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkpath(u"spectra"_s));
    // A measured red laser: a narrow peak at 640 nm.
    QVERIFY(WriteFile(folder.filePath(u"spectra/red.csv"_s),
                      "wavelength_nm,power\n636,0\n638,0.4\n640,1\n642,0.4\n644,0\n"));
    QVERIFY(WriteFile(folder.filePath(u"lasers.csv"_s),
                      "name,wavelength_nm,fwhm_nm,max_power_w,wall_plug_efficiency,count,"
                      "spectrum\n"
                      "Measured red,640,,3,0.25,2,spectra/red.csv\n"
                      "Line red,650.5,1.5,,,,\n"
                      "Green,525,2,1.5,0.2,3,\n"
                      "Blue,450,1.25,4,,1,\n"));
    CataloguePanel panel;
    QVERIFY2(panel.Open(folder.filePath(u"lasers.csv"_s)), qPrintable(panel.LastError()));
    QVERIFY(RankAndWait(panel, RankKey::Bt2020, 10));
    QCOMPARE(panel.RankedModel()->rowCount(), 2);

    const DocumentPrimary measuredRed{
        {DocumentEmitter{std::nullopt, 0.0, 1.0,
                         QDir(folder.path()).filePath(u"spectra/red.csv"_s)}},
        u"Measured red"_s,
        3.0,
        0.25,
        2};
    const DocumentPrimary lineRed{
        {DocumentEmitter{650.5, 1.5, 1.0, {}}}, u"Line red"_s, std::nullopt, std::nullopt, 1};
    const DocumentPrimary green{{DocumentEmitter{525.0, 2.0, 1.0, {}}}, u"Green"_s, 1.5, 0.2, 3};
    const DocumentPrimary blue{
        {DocumentEmitter{450.0, 1.25, 1.0, {}}}, u"Blue"_s, 4.0, std::nullopt, 1};
    const auto expected = [&](int viewRow) {
        const int row =
            panel.RankedView()->mapToSource(panel.RankedView()->index(viewRow, 0)).row();
        const bool measured = panel.RankedModel()->NamesOf(row).front() == u"Measured red"_s;
        return Lasers{measured ? measuredRed : lineRed, green, blue};
    };

    QSignalSpy chosen(&panel, &CataloguePanel::CombinationChosen);
    panel.resize(1000, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTableView *table = Named<QTableView>(panel, u"Ranked combinations"_s);
    QVERIFY(table);
    // Enter on the first row.
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).value<Lasers>(), expected(0));
    // A double-click on the second, sorted the other way first.
    table->sortByColumn(0, Qt::DescendingOrder);
    const QRect second = table->visualRect(table->model()->index(1, 1));
    QVERIFY(table->viewport()->rect().contains(second.center()));
    // As a window system gives a double-click: press, release, press, the double-click, release.
    QWidget *viewport = table->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, second.center());
    QCOMPARE(chosen.size(), 1);
    QTest::mousePress(viewport, Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, second.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, second.center());
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.at(1).at(0).value<Lasers>(), expected(1));
    QVERIFY(expected(0) != expected(1));
}

void CataloguePanelTest::refusedFileKeepsTheCatalogue()
{
    CataloguePanel panel;
    QVERIFY(panel.Open(kExampleCatalogue));
    QVERIFY(RankAndWait(panel, RankKey::Bt2020, 3));
    const int mixRows = panel.LitTogetherModel()->rowCount();
    QCOMPARE(mixRows, 15);

    QTemporaryDir folder;
    const QString bad = folder.filePath(u"bad.csv"_s);
    QVERIFY(WriteFile(bad, "name,wavelength_nm\nA,638\nB,five hundred\n"));
    const QString noBlue = folder.filePath(u"no-blue.csv"_s);
    QVERIFY(WriteFile(noBlue, "name,wavelength_nm\nA,638\nB,532\n"));
    for (const QString &path : {bad, noBlue, folder.filePath(u"missing.csv"_s)}) {
        QVERIFY(!panel.Open(path));
        // The reason as pelmora-calc gives it for the same file.
        const CalcRun run = RunCalc({u"--catalogue"_s, path});
        QCOMPARE(run.exitCode, 2);
        QString message = QString::fromUtf8(run.err).trimmed();
        QVERIFY(message.startsWith(u"pelmora-calc: "_s));
        message.remove(0, 14);
        QCOMPARE(panel.LastError(), message);
        QVERIFY(!message.contains(u'\n'));
        QVERIFY(Named<QLabel>(panel, u"Catalogue"_s)->text().contains(message));
        // The catalogue before, its table and its lasers lit together, stay.
        QCOMPARE(panel.CataloguePath(), kExampleCatalogue);
        QCOMPARE(panel.RankedModel()->rowCount(), 3);
        QCOMPARE(panel.LitTogetherModel()->rowCount(), mixRows);
    }
    QVERIFY(panel.Open(kExampleCatalogue));
    QVERIFY(panel.LastError().isEmpty());
}

void CataloguePanelTest::refusedDesignKeepsTheTable_data()
{
    QTest::addColumn<QString>("white");
    QTest::addColumn<std::optional<ChromaticityXY>>("point");
    QTest::addColumn<std::optional<double>>("lumens");
    QTest::addColumn<QString>("named");
    const std::optional<ChromaticityXY> none;
    QTest::newRow("no such preset") << u"D42"_s << none << std::optional<double>() << u"D42"_s;
    QTest::newRow("a point outside the locus")
        << QString() << std::optional<ChromaticityXY>({0.05, 0.9}) << std::optional<double>()
        << u"0.05"_s;
    QTest::newRow("a point of no chromaticity")
        << QString() << std::optional<ChromaticityXY>({0.7, 0.4}) << std::optional<double>()
        << u"0.7"_s;
    QTest::newRow("lumens below 0") << u"D65"_s << none << std::optional<double>(-5.0) << u"-5"_s;
    QTest::newRow("no lumens") << u"D65"_s << none << std::optional<double>(0.0) << u"0"_s;
}

void CataloguePanelTest::refusedDesignKeepsTheTable()
{
    QFETCH(QString, white);
    QFETCH(std::optional<ChromaticityXY>, point);
    QFETCH(std::optional<double>, lumens);
    QFETCH(QString, named);
    CataloguePanel panel;
    QVERIFY(panel.Open(kExampleCatalogue));
    QVERIFY(RankAndWait(panel, RankKey::Bt2020, 3));
    const QStringList before = TableText(*panel.RankedModel());

    DesignDocument design =
        DesignWith(ObserverId::Cie1931TwoDegree, LineShape::Gaussian, white, lumens);
    design.WhitePoint = point;
    panel.SetDesign(design);
    // Nothing lit together at a white or flux the design cannot have, and nothing ranked.
    QCOMPARE(panel.LitTogetherModel()->rowCount(), 0);
    const QString mixMessage = Named<QLabel>(panel, u"Lit together summary"_s)->text();
    QVERIFY2(mixMessage.contains(named), qPrintable(mixMessage));
    QVERIFY(!mixMessage.contains(u'\n'));
    panel.Rank();
    QVERIFY(!panel.Ranking());
    QCOMPARE(Named<QLabel>(panel, u"Ranking summary"_s)->text(), mixMessage);
    QCOMPARE(TableText(*panel.RankedModel()), before);

    // The design put right, the lasers are lit together again.
    panel.SetDesign(DefaultDesign());
    QCOMPARE(panel.LitTogetherModel()->rowCount(), 15);
}

void CataloguePanelTest::controlsAnswerToTheirNames()
{
    CataloguePanel panel;
    const QList<std::pair<QString, const char *>> names = {
        {u"Ranked combinations"_s, "QTableView"},
        {u"Rank by"_s, "QComboBox"},
        {u"Top"_s, "QSpinBox"},
        {u"Filter"_s, "QLineEdit"},
        {u"Rank"_s, "QPushButton"},
        {u"Cancel"_s, "QPushButton"},
        {u"Ranking progress"_s, "QProgressBar"},
        {u"Lasers lit together"_s, "QTableView"},
        {u"Objective"_s, "QComboBox"},
    };
    for (const auto &[name, kind] : names) {
        QWidget *widget = Named<QWidget>(panel, name);
        QVERIFY2(widget, qPrintable(name));
        QVERIFY2(widget->inherits(kind), qPrintable(name));
    }
    // Every key pelmora-calc ranks by, and every objective.
    QCOMPARE(Named<QComboBox>(panel, u"Rank by"_s)->count(), 8);
    QCOMPARE(Named<QComboBox>(panel, u"Objective"_s)->count(), 3);
    // Nothing to rank or cancel before a catalogue is open.
    QVERIFY(!Named<QPushButton>(panel, u"Rank"_s)->isEnabled());
    QVERIFY(!Named<QPushButton>(panel, u"Cancel"_s)->isEnabled());
    // The controls in reading order for the keyboard.
    QStringList order;
    QWidget *widget = Named<QWidget>(panel, u"Rank by"_s);
    for (int i = 0; i < 7; ++i) {
        order << widget->accessibleName();
        widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() ||
               widget->accessibleName().isEmpty())
            widget = widget->nextInFocusChain();
    }
    QCOMPARE(order, (QStringList{u"Rank by"_s, u"Top"_s, u"Filter"_s, u"Ranked combinations"_s,
                                 u"Objective"_s, u"Lasers lit together"_s, u"Rank by"_s}));
}

} // namespace pelmora

QTEST_MAIN(pelmora::CataloguePanelTest)
#include "CataloguePanelTest.moc"
