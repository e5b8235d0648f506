/*
 * Builds the designer's main window around one DesignSession: the editor in a scroll area on the
 * left, and on the right the diagram with its kind box above the spectra and the figures, all in
 * named splitters, plus a catalogue dock whose panel is made on first use. The session's Evaluated
 * signal drives the panels and the status line, while the diagram's corner drags go back to the
 * session as MoveCorner and catalogue choices as UseLasers. Designs and .csv catalogues are opened
 * from dialogs, the recent menu or a drop, unsaved changes pass through MaybeSave, and files are
 * written through QSaveFile. Window geometry, splitter states, the diagram kind, the recent list
 * and the last folder are kept in QSettings, read at the end of construction and written on close.
 */
#include "designer/MainWindow.h"

#include "designer/CataloguePanel.h"
#include "designer/DesignEditor.h"
#include "designer/DesignSession.h"
#include "designer/DiagramView.h"
#include "designer/FiguresView.h"
#include "designer/SpectraPlot.h"
#include "diagram/ChromaticityDiagram.h"
#include "diagram/DiagramScene.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace pelmora {

namespace {

// Each call makes a new QSettings on the same organisation and application names, so every reader
// and writer below works on one store.
QSettings Settings()
{
    return QSettings(QStringLiteral("Pelmora"), QStringLiteral("pelmora-designer"));
}

// Keys in that store, shared by the readers and writers of the recent list and of the last folder.
const QString kRecentFiles = QStringLiteral("recentFiles");
const QString kLastFolder = QStringLiteral("lastFolder");

} // namespace

// The session is made first, as a child of the window, because the editor, the figures and the
// actions below all bind to it.
MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_Session(new DesignSession(this))
{
    setAcceptDrops(true);

    // The editor is made without a parent; setWidget on the scroll area takes it over.
    m_Editor = new DesignEditor(*m_Session);
    m_EditorArea = new QScrollArea(this);
    m_EditorArea->setWidget(m_Editor);
    m_EditorArea->setWidgetResizable(true);
    m_EditorArea->setFrameShape(QFrame::NoFrame);
    // The scroll area itself takes no focus, so Tab goes straight into the editor's fields.
    m_EditorArea->setFocusPolicy(Qt::NoFocus);

    // CreateDiagramPanel also sets m_RenderDiagram, m_ShowDiagramKind and m_ResetZoom, which
    // CreateActions reads, so the panels must be built before the actions.
    m_Diagram = CreateDiagramPanel();
    m_Spectra = CreateSpectraPanel();
    m_Figures = new FiguresView(*m_Session, this);

    m_Bottom = new QSplitter(Qt::Horizontal, this);
    m_Bottom->setObjectName(QStringLiteral("bottomSplitter"));
    m_Bottom->addWidget(m_Spectra);
    m_Bottom->addWidget(m_Figures);
    // The report's 80 columns want more room than the spectra.
    m_Bottom->setStretchFactor(0, 1);
    m_Bottom->setStretchFactor(1, 2);
    // The diagram gets three parts of spare height to the bottom row's two.
    m_Right = new QSplitter(Qt::Vertical, this);
    m_Right->setObjectName(QStringLiteral("rightSplitter"));
    m_Right->addWidget(m_Diagram);
    m_Right->addWidget(m_Bottom);
    m_Right->setStretchFactor(0, 3);
    m_Right->setStretchFactor(1, 2);
    // Only the right side takes the stretch, so a wider window widens the diagram and not the
    // editor.
    m_Main = new QSplitter(Qt::Horizontal, this);
    m_Main->setObjectName(QStringLiteral("mainSplitter"));
    m_Main->addWidget(m_EditorArea);
    m_Main->addWidget(m_Right);
    m_Main->setStretchFactor(1, 1);
    setCentralWidget(m_Main);

    m_CatalogueDock = new QDockWidget(tr("Catalogue"), this);
    // The window's restoreState finds the dock by this name.
    m_CatalogueDock->setObjectName(QStringLiteral("catalogueDock"));
    // CreateCataloguePanel only arms the opener and the visibility hook here; no tables are built
    // yet.
    CreateCataloguePanel();
    // Below the design, as wide as the window for the tables' columns; shown once a
    // catalogue is opened (or from the View menu).
    addDockWidget(Qt::BottomDockWidgetArea, m_CatalogueDock);
    m_CatalogueDock->hide();

    CreateActions();
    CreateMenus();
    // A permanent widget sits at the right of the status bar, apart from the temporary messages
    // showMessage puts there, so the coordinates stay while a message shows.
    m_Pointer = new QLabel(this);
    m_Pointer->setAccessibleName(QStringLiteral("Pointer"));
    statusBar()->addPermanentWidget(m_Pointer);

    // Each evaluation refreshes the status line; UpdatePanels is tied to the same signal in
    // CreateDiagramPanel.
    connect(m_Session, &DesignSession::ModifiedChanged, this, &QWidget::setWindowModified);
    connect(m_Session, &DesignSession::FilePathChanged, this, &MainWindow::UpdateTitle);
    connect(m_Session, &DesignSession::Evaluated, this, &MainWindow::UpdateStatus);
    connect(m_Editor, &DesignEditor::FocusChainChanged, this, &MainWindow::UpdateTabOrder);
    // Called once by hand, so the window is right before any signal arrives.
    UpdateTitle();
    UpdateStatus();
    UpdatePanels();
    UpdateTabOrder();
    // The first start: most of the screen, up to what the design and a catalogue need.
    QSize start(1440, 1000);
    if (const QScreen *screen = this->screen())
        start = start.boundedTo(screen->availableSize() * 9 / 10);
    // Example: a screen with 1920 by 1040 available gives at most 1728 by 936, so 1440 by 936; the
    // floor of 960 by 640 holds even where 90 percent is smaller.
    resize(start.expandedTo(QSize(960, 640)));
    // Last, so a saved geometry and saved splitter states overrule the start size and the default
    // sizes.
    ReadSettings();
}

MainWindow::~MainWindow() = default;

// Lays the kind box and its label over the diagram view and wires the diagram both ways: the box
// chooses the kind and keeps the View menu in step, the view's corner drags and pointer go to the
// session and the status bar, and each evaluation redraws the scene.
QWidget *MainWindow::CreateDiagramPanel()
{
    auto *panel = new QWidget(this);
    m_DiagramView = new DiagramView(panel);
    m_KindBox = CreateDiagramKindBox(panel);
    auto *kindLabel = new QLabel(tr("Dia&gram:"), panel);
    // The buddy lets the label's mnemonic, Alt+G, move focus to the box.
    kindLabel->setBuddy(m_KindBox);
    auto *choice = new QHBoxLayout;
    choice->addWidget(kindLabel);
    choice->addWidget(m_KindBox);
    choice->addStretch(1);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choice);
    layout->addWidget(m_DiagramView, 1);

    // activated comes only from the user, so setCurrentIndex in ShowDiagramKind does not call back
    // here; checking the matching action keeps the menu's radio item in step with the box.
    connect(m_KindBox, &QComboBox::activated, this, [this](int index) {
        ShowDiagramKind(index);
        if (m_DiagramKinds && index < m_DiagramKinds->actions().size())
            m_DiagramKinds->actions()[index]->setChecked(true);
    });
    connect(m_DiagramView, &DiagramView::CornerDragged, m_Session, &DesignSession::MoveCorner);
    connect(m_DiagramView, &DiagramView::PointerAt, this, &MainWindow::ShowPointer);
    connect(m_Session, &DesignSession::Evaluated, this, &MainWindow::UpdatePanels);
    // CreateActions and ReadSettings reach the diagram only through these, and check each one is
    // set before calling it.
    m_ShowDiagramKind = [this](int kind) { ShowDiagramKind(kind); };
    m_ResetZoom = [this] { m_DiagramView->ResetZoom(); };
    // The picture pelmora-calc --plot draws of the design where the diagram shown is the one
    // it draws, else the diagram shown, on white paper.
    m_RenderDiagram = [this](const QString &format, QSize size) -> QByteArray {
        const std::optional<Design> &design = m_Session->ShownDesign();
        const std::optional<Evaluation> &evaluation = m_Session->ShownEvaluation();
        // With no shown design or evaluation the result is empty, which ExportDiagramTo treats as
        // a failure.
        if (!design || !evaluation)
            return {};
        // The box's item data is the DiagramKind as an int, so this cast reads back what
        // CreateDiagramKindBox stored.
        const DiagramKind kind = static_cast<DiagramKind>(m_KindBox->currentData().toInt());
        const QString white = m_Session->ShownDocument().WhiteName;
        // Where the chosen kind is the one PlotKindOf gives for this design, the command line's
        // scene is used, so the exported file matches pelmora-calc --plot; otherwise the live
        // scene of the chosen kind is drawn.
        const DiagramScene scene = kind == PlotKindOf(*design)
                                       ? PlotSceneOf(*design, *evaluation, white)
                                       : LiveSceneOf(*design, *evaluation, white, kind);
        // Any format other than "svg" gives PNG.
        return RenderDiagram(
            format == QStringLiteral("svg") ? DiagramFormat::Svg : DiagramFormat::Png, size, scene);
    };
    return panel;
}

QWidget *MainWindow::CreateSpectraPanel()
{
    m_SpectraPlot = new SpectraPlot(this);
    // The spectra panel is the plot itself, with no wrapping widget.
    return m_SpectraPlot;
}

void MainWindow::CreateCataloguePanel()
{
    // The panel is made when first needed, a catalogue opened or the dock shown: a start
    // without a catalogue does not build its tables.
    m_CatalogueOpener = [this](const QString &path, QString &reason) {
        CataloguePanel *panel = EnsureCataloguePanel();
        if (panel->Open(path))
            return true;
        reason = panel->LastError();
        return false;
    };
    // Showing the dock, for instance from the View menu, builds the panel, so the dock is not
    // empty when seen.
    connect(m_CatalogueDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            EnsureCataloguePanel();
    });
}

// Builds the panel once, gives it the shown design, routes its chosen combination to the session
// as UseLasers and adds it to the tab chain; later calls return the same panel.
CataloguePanel *MainWindow::EnsureCataloguePanel()
{
    if (m_CataloguePanel)
        return m_CataloguePanel;
    m_CataloguePanel = new CataloguePanel(m_CatalogueDock);
    m_CataloguePanel->SetDesign(m_Session->ShownDocument());
    connect(m_CataloguePanel, &CataloguePanel::CombinationChosen, m_Session,
            &DesignSession::UseLasers);
    // m_Catalogue is the panel's place in the tab chain; it stays null until now, and
    // UpdateTabOrder skips it while it is.
    m_Catalogue = m_CataloguePanel;
    m_CatalogueDock->setWidget(m_CataloguePanel);
    UpdateTabOrder();
    return m_CataloguePanel;
}

// The kind is used as the box's index; a number outside the box's items is ignored.
void MainWindow::ShowDiagramKind(int kind)
{
    if (kind < 0 || kind >= m_KindBox->count())
        return;
    m_KindBox->setCurrentIndex(kind);
    // setCurrentIndex raises no activated, so the redraw is asked for here.
    UpdatePanels();
}

// Passes the shown design to each panel that exists. The catalogue panel is told even when nothing
// is evaluated; the spectra and the diagram keep their last picture until a design and its
// evaluation are both there.
void MainWindow::UpdatePanels()
{
    const std::optional<Design> &design = m_Session->ShownDesign();
    const std::optional<Evaluation> &evaluation = m_Session->ShownEvaluation();
    if (m_CataloguePanel)
        m_CataloguePanel->SetDesign(m_Session->ShownDocument());
    if (!design || !evaluation)
        return;
    if (m_SpectraPlot)
        m_SpectraPlot->SetDesign(*design);
    if (m_DiagramView) {
        const DiagramKind kind = static_cast<DiagramKind>(m_KindBox->currentData().toInt());
        // SetScene keeps the zoom and pan while the kind stays the same, so an evaluation does not
        // reset what the user is looking at.
        m_DiagramView->SetScene(
            LiveSceneOf(*design, *evaluation, m_Session->ShownDocument().WhiteName, kind));
    }
}

void MainWindow::CreateActions()
{
    m_New = new QAction(tr("&New"), this);
    m_New->setShortcut(QKeySequence::New);
    connect(m_New, &QAction::triggered, this, &MainWindow::NewDesign);
    m_Open = new QAction(tr("&Open…"), this);
    m_Open->setShortcut(QKeySequence::Open);
    connect(m_Open, &QAction::triggered, this, &MainWindow::OpenDesign);
    m_OpenCatalogueAction = new QAction(tr("Open &Catalogue…"), this);
    connect(m_OpenCatalogueAction, &QAction::triggered, this, &MainWindow::OpenCatalogue);
    m_Save = new QAction(tr("&Save"), this);
    m_Save->setShortcut(QKeySequence::Save);
    connect(m_Save, &QAction::triggered, this, &MainWindow::Save);
    m_SaveAs = new QAction(tr("Save &As…"), this);
    m_SaveAs->setShortcut(QKeySequence::SaveAs);
    connect(m_SaveAs, &QAction::triggered, this, &MainWindow::SaveAs);
    m_ExportDiagram = new QAction(tr("Export &Diagram…"), this);
    // Enabled only if the renderer was set, which the constructor's order of building ensures.
    m_ExportDiagram->setEnabled(static_cast<bool>(m_RenderDiagram));
    connect(m_ExportDiagram, &QAction::triggered, this, &MainWindow::ExportDiagram);
    m_ExportFigures = new QAction(tr("Export &Figures…"), this);
    connect(m_ExportFigures, &QAction::triggered, this, &MainWindow::ExportFigures);
    m_Quit = new QAction(tr("&Quit"), this);
    m_Quit->setShortcut(QKeySequence::Quit);
    m_Quit->setMenuRole(QAction::QuitRole);
    connect(m_Quit, &QAction::triggered, this, &QWidget::close);

    // Undo and redo come from the session's stack, which enables them and adds the step's name to
    // their text.
    m_Undo = m_Session->UndoStack().createUndoAction(this, tr("&Undo"));
    m_Undo->setShortcut(QKeySequence::Undo);
    m_Redo = m_Session->UndoStack().createRedoAction(this, tr("&Redo"));
    m_Redo->setShortcut(QKeySequence::Redo);
    m_CopyText = new QAction(tr("Copy Figures as &Text"), this);
    connect(m_CopyText, &QAction::triggered, this, &MainWindow::CopyFiguresAsText);
    m_CopyCsv = new QAction(tr("Copy Figures as &CSV"), this);
    connect(m_CopyCsv, &QAction::triggered, this, &MainWindow::CopyFiguresAsCsv);

    m_DiagramKinds = new QActionGroup(this);
    // The order matches the kind box's items, so an action's data serves as the box index and as
    // the stored diagramKind.
    const QStringList kinds = {tr("CIE 1931 &xy"), tr("CIE 1976 &u′v′"), tr("&Observer's own xy")};
    for (int kind = 0; kind < kinds.size(); ++kind) {
        QAction *action = m_DiagramKinds->addAction(kinds[kind]);
        action->setCheckable(true);
        action->setData(kind);
        // The first kind is checked to match the box's starting item; ReadSettings may check
        // another.
        action->setChecked(kind == 0);
    }
    // The group is exclusive, so triggering one action unchecks the others.
    connect(m_DiagramKinds, &QActionGroup::triggered, this, [this](QAction *action) {
        if (m_ShowDiagramKind)
            m_ShowDiagramKind(action->data().toInt());
    });
    m_ResetZoomAction = new QAction(tr("Reset &Zoom"), this);
    m_ResetZoomAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(m_ResetZoomAction, &QAction::triggered, this, [this] {
        if (m_ResetZoom)
            m_ResetZoom();
    });

    m_About = new QAction(tr("&About Pelmora Designer"), this);
    m_About->setMenuRole(QAction::AboutRole);
    connect(m_About, &QAction::triggered, this, &MainWindow::About);
}

void MainWindow::CreateMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(m_New);
    file->addAction(m_Open);
    file->addAction(m_OpenCatalogueAction);
    m_RecentMenu = file->addMenu(tr("Open &Recent"));
    // The menu is rebuilt each time it opens, so a file removed since the last rebuild shows
    // greyed.
    connect(m_RecentMenu, &QMenu::aboutToShow, this, &MainWindow::UpdateRecentMenu);
    UpdateRecentMenu();
    file->addSeparator();
    file->addAction(m_Save);
    file->addAction(m_SaveAs);
    file->addSeparator();
    file->addAction(m_ExportDiagram);
    file->addAction(m_ExportFigures);
    file->addSeparator();
    file->addAction(m_Quit);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(m_Undo);
    edit->addAction(m_Redo);
    edit->addSeparator();
    edit->addAction(m_CopyText);
    edit->addAction(m_CopyCsv);

    QMenu *view = menuBar()->addMenu(tr("&View"));
    view->addActions(m_DiagramKinds->actions());
    view->addSeparator();
    view->addAction(m_ResetZoomAction);
    view->addSeparator();
    // The dock's own toggle action, checked while the dock is shown.
    view->addAction(m_CatalogueDock->toggleViewAction());

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addAction(m_About);
}

QString MainWindow::DesignFilter()
{
    // %1 is the session's design suffix; the JSON entry lets plain .json designs be picked too.
    return tr("Pelmora designs (*%1);;JSON files (*.json);;All files (*)")
        .arg(DesignSession::Suffix());
}

bool MainWindow::IsCatalogue(const QString &path)
{
    // A .csv ending, in any case, means a catalogue; everything else is treated as a design.
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

bool MainWindow::Openable(const QString &path)
{
    // Decides what a drop may carry: a catalogue or a .json file, in any case.
    return IsCatalogue(path) || path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}

void MainWindow::ShowFailure(const QString &title, const QString &line)
{
    QMessageBox::warning(this, title, line);
}

// Opens a catalogue into the dock or a design into the session, by the path's ending. A catalogue
// opens beside the current design without asking to save it; a design first passes MaybeSave. The
// folder is remembered either way, but only designs enter the recent list.
bool MainWindow::OpenPath(const QString &path)
{
    if (IsCatalogue(path)) {
        QString reason;
        if (!m_CatalogueOpener || !m_CatalogueOpener(path, reason)) {
            ShowFailure(tr("Open Catalogue"), reason);
            return false;
        }
        if (!m_CatalogueDock->isVisible()) {
            m_CatalogueDock->show();
            // On its first showing the dock takes two fifths of the window's height: a window 1000
            // high gives it 400.
            resizeDocks({m_CatalogueDock}, {height() * 2 / 5}, Qt::Vertical);
        }
        m_CatalogueDock->raise();
        SetLastFolder(path);
        return true;
    }
    if (!MaybeSave())
        return false;
    if (const std::optional<QString> failure = m_Session->Open(path)) {
        ShowFailure(tr("Open Design"), *failure);
        return false;
    }
    SetLastFolder(path);
    // The session's FilePath after opening is listed, not the path as given.
    AddRecentFile(m_Session->FilePath());
    // The message lasts 5000 ms; any later showMessage or clearMessage takes its place.
    statusBar()->showMessage(tr("Opened %1").arg(QDir::toNativeSeparators(path)), 5000);
    return true;
}

// Returns true to let the caller go on: nothing unsaved, saved, or discarded. Cancel, Escape, or a
// save that fails or whose dialog is cancelled returns false, and the caller stops.
bool MainWindow::MaybeSave()
{
    if (!m_Session->Modified())
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Unsaved Changes"),
                    tr("The design has changes that are not saved."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setInformativeText(tr("Save them before they are lost?"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setWindowModality(Qt::WindowModal);
    switch (box.exec()) {
    case QMessageBox::Save:
        return Save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::NewDesign()
{
    if (!MaybeSave())
        return;
    m_Session->New();
}

void MainWindow::OpenDesign()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open Design"), LastFolder(), DesignFilter());
    if (!path.isEmpty())
        OpenPath(path);
}

void MainWindow::OpenCatalogue()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Catalogue"), LastFolder(),
                                                      tr("Catalogues (*.csv);;All files (*)"));
    if (!path.isEmpty())
        OpenPath(path);
}

bool MainWindow::SaveTo(const QString &path)
{
    // The session writes the file; a returned string is the failure's text, and none means
    // success.
    if (const std::optional<QString> failure = m_Session->Save(path)) {
        ShowFailure(tr("Save Design"), *failure);
        return false;
    }
    SetLastFolder(path);
    AddRecentFile(m_Session->FilePath());
    statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(path)), 5000);
    return true;
}

bool MainWindow::Save()
{
    // An untitled design is sent through the dialog for a path.
    if (m_Session->FilePath().isEmpty())
        return SaveAs();
    return SaveTo(m_Session->FilePath());
}

bool MainWindow::SaveAs()
{
    // The dialog starts at the file's own path, or at Untitled plus the design suffix in the last
    // folder.
    const QString start =
        m_Session->FilePath().isEmpty()
            ? QDir(LastFolder()).filePath(tr("Untitled") + DesignSession::Suffix())
            : m_Session->FilePath();
    QString path = QFileDialog::getSaveFileName(this, tr("Save Design"), start, DesignFilter());
    if (path.isEmpty())
        return false;
    // A name ending in .json is kept as given; any other gets the design suffix added, so "lamp"
    // becomes "lamp" plus the suffix.
    if (!path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
        path += DesignSession::Suffix();
    return SaveTo(path);
}

void MainWindow::ExportFigures()
{
    const QString csv = tr("CSV (*.csv)");
    const QString json = tr("JSON (*.json)");
    QString filter = csv;
    // The proposed name is the design's file name without the design suffix, so a design saved as
    // "lamp" plus the suffix proposes "lamp.csv"; an untitled design proposes "Untitled.csv".
    const QString base = m_Session->FilePath().isEmpty()
                             ? tr("Untitled")
                             : QFileInfo(m_Session->FilePath())
                                   .fileName()
                                   .chopped(m_Session->FilePath().endsWith(DesignSession::Suffix())
                                                ? DesignSession::Suffix().size()
                                                : 0);
    QString path = QFileDialog::getSaveFileName(
        this, tr("Export Figures"), QDir(LastFolder()).filePath(base + QStringLiteral(".csv")),
        csv + QStringLiteral(";;") + json, &filter);
    if (path.isEmpty())
        return;
    // The chosen filter decides; only when the dialog returns neither filter's text does a .json
    // ending pick JSON.
    const bool asJson = filter == json || (filter != csv && path.endsWith(QStringLiteral(".json")));
    const QString suffix = asJson ? QStringLiteral(".json") : QStringLiteral(".csv");
    // The suffix is added unless already there in any case: "figures.CSV" stays, "figures" becomes
    // "figures.csv".
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    ExportFiguresTo(path, asJson ? OutputFormat::Json : OutputFormat::Csv);
}

bool MainWindow::ExportFiguresTo(const QString &path, OutputFormat format)
{
    const QByteArray bytes = m_Session->Output(format);
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an existing file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        ShowFailure(
            tr("Export Figures"),
            tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
        return false;
    }
    SetLastFolder(path);
    statusBar()->showMessage(tr("Exported %1").arg(QDir::toNativeSeparators(path)), 5000);
    return true;
}

void MainWindow::ExportDiagram()
{
    if (!m_RenderDiagram)
        return;
    const QString png = tr("PNG images (*.png)");
    const QString svg = tr("SVG drawings (*.svg)");
    QString filter = png;
    QString path = QFileDialog::getSaveFileName(this, tr("Export Diagram"), LastFolder(),
                                                png + QStringLiteral(";;") + svg, &filter);
    if (path.isEmpty())
        return;
    // The format follows the chosen filter: the SVG filter gives SVG, anything else PNG, and the
    // matching extension is added if missing.
    const QString format = filter == svg ? QStringLiteral("svg") : QStringLiteral("png");
    if (!path.endsWith(QLatin1Char('.') + format, Qt::CaseInsensitive))
        path += QLatin1Char('.') + format;
    ExportDiagramTo(path);
}

bool MainWindow::ExportDiagramTo(const QString &path)
{
    if (!m_RenderDiagram)
        return false;
    // The format is read from the path's ending, so a caller passing a path directly gets SVG only
    // for a .svg ending.
    const QString format = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)
                               ? QStringLiteral("svg")
                               : QStringLiteral("png");
    // The picture is always 1200 by 1000, whatever the view's size on screen.
    const QByteArray bytes = m_RenderDiagram(format, QSize(1200, 1000));
    QSaveFile out(path);
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.commit()) {
        ShowFailure(
            tr("Export Diagram"),
            tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
        return false;
    }
    SetLastFolder(path);
    // Unlike the figures export, no status message is shown on success.
    return true;
}

void MainWindow::CopyFiguresAsText()
{
    // Copies the report as the session gives it, without the calculation error that the figures
    // view adds.
    QApplication::clipboard()->setText(m_Session->Figures());
}

void MainWindow::CopyFiguresAsCsv()
{
    // The CSV bytes are read as UTF-8 for the clipboard's text.
    QApplication::clipboard()->setText(QString::fromUtf8(m_Session->Output(OutputFormat::Csv)));
}

void MainWindow::About()
{
    QMessageBox::about(this, tr("About Pelmora Designer"),
                       tr("<p><b>Pelmora Designer</b> %1</p><p>A laser projector's primaries "
                          "designed with their chromaticity diagram live, on the same evaluation "
                          "as pelmora-calc.</p>")
                           .arg(QApplication::applicationVersion().toHtmlEscaped()));
}

void MainWindow::ShowPointer(const QString &coordinates)
{
    m_Pointer->setText(coordinates);
}

QStringList MainWindow::RecentFiles() const
{
    // Read from settings each time, so the list stays what the store holds.
    return Settings().value(kRecentFiles).toStringList();
}

// Moves the path to the front without duplicates and trims to kMostRecentFiles: opening c when the
// list is a, b, c gives c, a, b.
void MainWindow::AddRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMostRecentFiles)
        files.removeLast();
    Settings().setValue(kRecentFiles, files);
    UpdateRecentMenu();
}

void MainWindow::UpdateRecentMenu()
{
    m_RecentMenu->clear();
    const QStringList files = RecentFiles();
    int number = 1;
    for (const QString &path : files) {
        // A number as the mnemonic, the file's name, its folder in the tip; a file gone away
        // is shown greyed.
        QString name = QFileInfo(path).fileName();
        // A literal & in a name is doubled so it shows instead of becoming a mnemonic.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = m_RecentMenu->addAction(
            number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(name) : name);
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        action->setEnabled(QFileInfo::exists(path));
        // Each action holds its own path; clear() at the top deletes the old actions and their
        // connections.
        connect(action, &QAction::triggered, this, [this, path] { OpenPath(path); });
        ++number;
    }
    if (!files.isEmpty())
        m_RecentMenu->addSeparator();
    // Clearing removes the stored key and rebuilds, leaving only this entry, now disabled.
    QAction *clear = m_RecentMenu->addAction(tr("&Clear Menu"), this, [this] {
        Settings().remove(kRecentFiles);
        UpdateRecentMenu();
    });
    clear->setEnabled(!files.isEmpty());
}

void MainWindow::UpdateTitle()
{
    // The title comes from this path while no window title is set; setWindowModified marks unsaved
    // changes in it.
    setWindowFilePath(m_Session->FilePath().isEmpty() ? tr("Untitled") : m_Session->FilePath());
    setWindowModified(m_Session->Modified());
}

void MainWindow::UpdateStatus()
{
    // A refusal takes precedence over a calculation error; with neither, any message is cleared.
    if (const auto &refusal = m_Session->Refusal())
        statusBar()->showMessage(refusal->Reason);
    else if (!m_Session->CalculationError().isEmpty())
        statusBar()->showMessage(m_Session->CalculationError());
    else
        statusBar()->clearMessage();
}

// Rebuilds the tab chain: the editor's fields in its own order, then the kind box, the diagram,
// the figures, the spectra and the catalogue. A panel that takes no focus and has no proxy is
// skipped, and one with a focus proxy contributes the proxy.
void MainWindow::UpdateTabOrder()
{
    QList<QWidget *> chain = m_Editor->FocusChain();
    for (QWidget *panel : {static_cast<QWidget *>(m_KindBox), static_cast<QWidget *>(m_DiagramView),
                           static_cast<QWidget *>(m_Figures), m_Spectra, m_Catalogue})
        if (panel && (panel->focusPolicy() != Qt::NoFocus || panel->focusProxy()))
            chain.append(panel->focusProxy() ? panel->focusProxy() : panel);
    // Each widget is linked to the next in turn; with one or none nothing is linked.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QString MainWindow::LastFolder() const
{
    const QString folder = Settings().value(kLastFolder).toString();
    // A stored folder that no longer exists falls back to the home folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void MainWindow::SetLastFolder(const QString &path)
{
    // The file's folder, made absolute, is what gets stored.
    Settings().setValue(kLastFolder, QFileInfo(path).absolutePath());
}

void MainWindow::ReadSettings()
{
    QSettings settings = Settings();
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("windowState")).toByteArray());
    // The first start: the editor as wide as its fields, the diagram above the spectra and
    // the figures, which take most of the bottom row.
    const int scrollBar = m_EditorArea->verticalScrollBar()->sizeHint().width();
    // The scroll bar's width is added so the fields still fit while the bar is shown.
    m_EditorArea->setMinimumWidth(m_Editor->minimumSizeHint().width() + scrollBar);
    // Example: a 1440 wide window caps the editor at 432; an editor hint of 500 plus a bar of 15
    // gives 515, clamped to 432, leaving 1008 for the rest, split 403 and 604 below.
    const int editor = std::clamp(m_Editor->sizeHint().width() + scrollBar,
                                  m_EditorArea->minimumWidth(), std::max(width() * 3 / 10, 1));
    const int rest = std::max(width() - editor, 400);
    m_Main->setSizes({editor, rest});
    m_Right->setSizes({height() * 3 / 5, height() * 2 / 5});
    m_Bottom->setSizes({rest * 2 / 5, rest * 3 / 5});
    // Saved splitter states, where stored, replace these defaults; with nothing stored the
    // defaults stay.
    m_Main->restoreState(settings.value(QStringLiteral("mainSplitter")).toByteArray());
    m_Right->restoreState(settings.value(QStringLiteral("rightSplitter")).toByteArray());
    m_Bottom->restoreState(settings.value(QStringLiteral("bottomSplitter")).toByteArray());
    const int kind = settings.value(QStringLiteral("diagramKind"), 0).toInt();
    const QList<QAction *> kinds = m_DiagramKinds->actions();
    // Both the action and the box are set, because checking an action in code emits no triggered;
    // a stored kind outside the actions leaves the first.
    if (kind >= 0 && kind < kinds.size()) {
        kinds[kind]->setChecked(true);
        if (m_ShowDiagramKind)
            m_ShowDiagramKind(kind);
    }
}

void MainWindow::WriteSettings() const
{
    QSettings settings = Settings();
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("windowState"), saveState());
    settings.setValue(QStringLiteral("mainSplitter"), m_Main->saveState());
    settings.setValue(QStringLiteral("rightSplitter"), m_Right->saveState());
    settings.setValue(QStringLiteral("bottomSplitter"), m_Bottom->saveState());
    if (const QAction *checked = m_DiagramKinds->checkedAction())
        settings.setValue(QStringLiteral("diagramKind"), checked->data().toInt());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Cancelling the unsaved-changes prompt keeps the window open; settings are written only when
    // it really closes.
    if (!MaybeSave()) {
        event->ignore();
        return;
    }
    WriteSettings();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a single local file with an accepted ending is taken, so the pointer shows any other
    // drop as refused.
    if (urls.size() == 1 && urls.first().isLocalFile() && Openable(urls.first().toLocalFile()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // The prompt and any message box after the drop has ended.
    const QString path = urls.first().toLocalFile();
    QMetaObject::invokeMethod(
        this, [this, path] { OpenPath(path); }, Qt::QueuedConnection);
}

} // namespace pelmora
