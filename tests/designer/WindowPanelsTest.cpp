// The designer's window with its panels wired together: a corner dragged in the diagram, the
// diagram's kind, and a catalogue's combination chosen, each an edit of the design.
#include "designer/CataloguePanel.h"
#include "designer/DesignSession.h"
#include "designer/DiagramView.h"
#include "designer/MainWindow.h"
#include "designer/RankingModel.h"
#include "designer/RankingWorker.h"
#include "diagram/DiagramScene.h"
#include "tests/designer/ShellTestFixture.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace pelmora;
using namespace pelmora::shelltest;
using namespace Qt::StringLiterals;

// Each slot builds its own MainWindow from the default design. init runs before every slot, so no
// choice stored by one slot carries over to the next.
class WindowPanelsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void draggedCornerIsOneUndoableEdit();
    void diagramKindFollowsItsChoice();
    void chosenCombinationBecomesTheDesign();
    void exportedDiagramIsTheCalculatorsPlot();
};

void WindowPanelsTest::initTestCase()
{
    // Sends standard locations to Qt's test locations, so files the window writes during these
    // tests stay apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void WindowPanelsTest::init()
{
    // Clears everything stored under this organisation and application before each slot, so a kind
    // of diagram or a path kept by an earlier slot cannot change what a new window shows.
    QSettings(u"Pelmora"_s, u"pelmora-designer"_s).clear();
}

void WindowPanelsTest::draggedCornerIsOneUndoableEdit()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *view = One<DiagramView>(&window, u"Chromaticity diagram"_s);
    QVERIFY(view);
    // The default design's first primary starts with one emitter at 638 nm. The wavelength is held
    // so that it must be dereferenced.
    const double before = *window.Session().Document().Primaries[0].Emitters[0].Wavelength;
    QCOMPARE(before, 638.0);
    // The handle of the first corner. The press must land inside it for the drag to move that
    // emitter.
    const QRectF corner = view->CornerRect(0);
    QVERIFY(!corner.isEmpty());
    // Along the locus, towards the longer wavelengths, in a few moves, whole nanometres.
    const QPointF start = corner.center();
    // About 650 nm on the CIE 1931 locus.
    const QPointF end = view->PositionOf(ChromaticityXY{0.72, 0.279});
    // Shift is held from press to release. The result is then checked to be a whole number of
    // nanometres.
    QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, start.toPoint());
    // Four moves along the straight line from start to end. For example, step 2 is the midpoint.
    // The history must still gain one entry for the whole gesture, not one per move.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(view, (start + (end - start) * step / 4.0).toPoint());
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, end.toPoint());

    const double after = *window.Session().Document().Primaries[0].Emitters[0].Wavelength;
    QVERIFY2(after > before, qPrintable(QString::number(after)));
    QCOMPARE(after, std::round(after));
    // The figures and the diagram follow the design.
    QVERIFY(window.Session().Figures().contains(QString::number(after)));
    // The legend lists the corners in order, so a drag to 650 nm gives "650 / 532 …" while green
    // keeps 532.
    QVERIFY(view->Scene().PrimariesLegend.startsWith(QString::number(after) + u" / 532"_s));
    // The drag is one step of the history.
    QCOMPARE(window.Session().UndoStack().count(), 1);
    // Undo has to restore both the document and the scene drawn from it.
    window.Session().UndoStack().undo();
    QCOMPARE(*window.Session().Document().Primaries[0].Emitters[0].Wavelength, before);
    QVERIFY(view->Scene().PrimariesLegend.startsWith(u"638 / 532"_s));
}

void WindowPanelsTest::diagramKindFollowsItsChoice()
{
    MainWindow window;
    auto *view = One<DiagramView>(&window, u"Chromaticity diagram"_s);
    auto *kind = One<QComboBox>(&window, u"Diagram kind"_s);
    QVERIFY(view && kind);
    QCOMPARE(view->Scene().Kind, DiagramKind::Cie1931Xy);
    // The combo keeps each kind as its integer value in item data. findData gives -1 when no item
    // holds that value.
    const int uv = kind->findData(static_cast<int>(DiagramKind::Cie1976Uv));
    QVERIFY(uv >= 0);
    kind->setCurrentIndex(uv);
    // setCurrentIndex alone does not emit activated, which Qt sends only on user choice. The
    // window reacts to activated, so the test emits it by hand.
    emit kind->activated(uv);
    QCOMPARE(view->Scene().Kind, DiagramKind::Cie1976Uv);
    // An edit keeps the kind chosen.
    DesignDocument edited = window.Session().Document();
    edited.Primaries[1].Emitters[0].Wavelength = 520.0;
    // An edit rebuilds the scene from the new document, and the chosen kind must survive that
    // rebuild.
    window.Session().Edit(edited, u"Change green emitter 1 wavelength"_s);
    QCOMPARE(view->Scene().Kind, DiagramKind::Cie1976Uv);
    QVERIFY(view->Scene().PrimariesLegend.contains(u"520"_s));
}

void WindowPanelsTest::chosenCombinationBecomesTheDesign()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // PELMORA_SOURCE_DIR is joined to the relative path as adjacent string literals.
    const QString catalogue = QStringLiteral(PELMORA_SOURCE_DIR "/docs/lasers-example.csv");
    QVERIFY(window.OpenPath(catalogue));
    auto *dock = window.findChild<QDockWidget *>(u"catalogueDock"_s);
    QVERIFY(dock && dock->isVisible());
    auto *panel = window.findChild<CataloguePanel *>();
    QVERIFY(panel);
    // The spy is made before Rank() so that a Finished emitted early is not missed.
    QSignalSpy finished(panel->Worker(), &RankingWorker::Finished);
    panel->Rank();
    QVERIFY(finished.wait(60000));
    // The ranked model may fill after Finished, so the count is polled until it passes.
    QTRY_VERIFY(panel->RankedModel()->rowCount() > 1);

    // The second combination, as the table shows it, chosen with Enter.
    auto *table = One<QTableView>(&window, u"Ranked combinations"_s);
    QVERIFY(table);
    table->setFocus();
    table->setCurrentIndex(table->model()->index(1, 0));
    // The table shows a proxy of the ranked model. Its row 1 can be a different source row, so the
    // names are read through mapToSource.
    const int row = panel->RankedView()->mapToSource(table->currentIndex()).row();
    const QStringList names = panel->RankedModel()->NamesOf(row);
    QCOMPARE(names.size(), 3);
    QTest::keyClick(table, Qt::Key_Return);

    const DesignDocument &design = window.Session().Document();
    // The three chosen names become the primaries' names, in order.
    for (std::size_t i = 0; i < 3; ++i)
        QCOMPARE(design.Primaries[i].Name, names[static_cast<qsizetype>(i)]);
    // The figures are pelmora-calc's of the design now held.
    QTRY_COMPARE(window.Session().Output(OutputFormat::Csv),
                 CalculatorOutput(design, QString(), OutputFormat::Csv));
    // Choosing a combination is a single undoable edit.
    QCOMPARE(window.Session().UndoStack().count(), 1);
}

void WindowPanelsTest::exportedDiagramIsTheCalculatorsPlot()
{
    // The folder and the images written into it are removed when it goes out of scope.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    MainWindow window;
    // A design off the window's table: a width and another observer, drawn in its own diagram.
    DesignDocument design = window.Session().Document();
    // A width on the red emitter and the 1964 10° observer make the design differ from the
    // default. The calculator is run below with arguments for the same design.
    design.Primaries[0].Emitters[0].Fwhm = 2.0;
    design.Observer = ObserverId::Cie1964TenDegree;
    window.Session().Edit(design, u"Change the design"_s);
    auto *kind = One<QComboBox>(&window, u"Diagram kind"_s);
    const int own = kind->findData(static_cast<int>(DiagramKind::ObserverXy));
    kind->setCurrentIndex(own);
    emit kind->activated(own);

    const QString exported = folder.filePath(u"window.png"_s);
    QVERIFY(window.ExportDiagramTo(exported));
    const QString plotted = folder.filePath(u"calc.png"_s);
    QProcess calc;
    // 638/2 gives red its 2 nm width, and 532 and 445 stand for the other two primaries.
    // --observer and --plot ask for the same observer and a PNG file.
    calc.start(QStringLiteral(PELMORA_CALC), {u"638/2"_s, u"532"_s, u"445"_s, u"--observer"_s,
                                              u"1964-10"_s, u"--plot"_s, plotted});
    QVERIFY(calc.waitForFinished(60000));
    QCOMPARE(calc.exitCode(), 0);
    const auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QVERIFY(!bytes(exported).isEmpty());
    // The window's export must equal the calculator's plot byte for byte.
    QCOMPARE(bytes(exported), bytes(plotted));

    // An SVG by its suffix.
    const QString drawing = folder.filePath(u"window.svg"_s);
    // The format is taken from the suffix; here ".svg" gives XML, not PNG.
    QVERIFY(window.ExportDiagramTo(drawing));
    QVERIFY(bytes(drawing).startsWith("<?xml"));
    QVERIFY(bytes(drawing).contains("<svg"));

    // Another kind shown is the picture exported, not the command line's.
    const int uv = kind->findData(static_cast<int>(DiagramKind::Cie1976Uv));
    kind->setCurrentIndex(uv);
    emit kind->activated(uv);
    const QString other = folder.filePath(u"uv.png"_s);
    QVERIFY(window.ExportDiagramTo(other));
    QVERIFY(!bytes(other).isEmpty());
    // With u′v′ shown, the export follows the view and so differs from the calculator's own
    // diagram.
    QVERIFY(bytes(other) != bytes(plotted));
}

QTEST_MAIN(WindowPanelsTest)
#include "WindowPanelsTest.moc"
