#pragma once

#include "cli/output/OutputFormat.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QScrollArea;
class QSettings;
class QSplitter;

namespace pelmora {

class CataloguePanel;
class DesignEditor;
class DesignSession;
class DiagramView;
class FiguresView;
class SpectraPlot;

// The designer's main window: the design's editor beside its chromaticity diagram, the spectra
// and the figures below, a catalogue's ranking in a dock; the design's files, its undo
// history, the figures copied and exported as pelmora-calc writes them.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    DesignSession &Session() { return *m_Session; }

    // Opens a design (.json) or a catalogue (.csv), as the command line, a drop or a menu asks;
    // a design replaces this one after the unsaved-changes prompt. An unreadable file is said
    // in one message box line and nothing changes. Returns whether the file was opened.
    bool OpenPath(const QString &path);
    // Asks to save unsaved changes: true when they were saved or discarded (or there are
    // none), false when the user cancelled.
    bool MaybeSave();

    // Writes the shown design's figures in a format (CSV or JSON) to path, whole or not at
    // all, byte for byte as pelmora-calc writes them; the reason of a failure is said in a
    // message box. Returns whether the file was written.
    bool ExportFiguresTo(const QString &path, OutputFormat format);
    // Writes the diagram of the shown design, 1200 × 1000, to path (.svg, else PNG), whole or
    // not at all: pelmora-calc's --plot picture of the design where the diagram shown is the
    // one it draws, else the diagram shown. Returns whether the file was written.
    bool ExportDiagramTo(const QString &path);

    // The most recently opened or saved designs, newest first.
    QStringList RecentFiles() const;

    // The designs' file filter for the file dialogs.
    static QString DesignFilter();

    static constexpr int kMostRecentFiles = 8;

public slots:
    void NewDesign();
    void OpenDesign();
    void OpenCatalogue();
    bool Save();
    bool SaveAs();
    void ExportFigures();
    void ExportDiagram();
    void CopyFiguresAsText();
    void CopyFiguresAsCsv();
    void About();
    // Where the pointer is in the diagram, in the status bar's right corner; empty clears it.
    void ShowPointer(const QString &coordinates);
    // The diagram, the spectra and the catalogue's settings of the design shown.
    void UpdatePanels();
    // The diagram of the kind (the View menu's index) in the view and its choice.
    void ShowDiagramKind(int kind);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The panels the other parts fill: plain widgets until they do.
    QWidget *CreateDiagramPanel();
    QWidget *CreateSpectraPanel();
    void CreateCataloguePanel();
    // The catalogue panel, made the first time it is asked for.
    CataloguePanel *EnsureCataloguePanel();

    void CreateActions();
    void CreateMenus();
    void UpdateRecentMenu();
    void AddRecentFile(const QString &path);
    void UpdateTitle();
    void UpdateStatus();
    void UpdateTabOrder();
    void ReadSettings();
    void WriteSettings() const;
    void ShowFailure(const QString &title, const QString &line);
    QString LastFolder() const;
    void SetLastFolder(const QString &path);
    bool SaveTo(const QString &path);
    // Whether a file (its name) is one the window opens: a design or a catalogue.
    static bool Openable(const QString &path);
    static bool IsCatalogue(const QString &path);

    DesignSession *m_Session = nullptr;
    DesignEditor *m_Editor = nullptr;
    QScrollArea *m_EditorArea = nullptr;
    FiguresView *m_Figures = nullptr;
    QWidget *m_Diagram = nullptr;
    DiagramView *m_DiagramView = nullptr;
    QComboBox *m_KindBox = nullptr;
    SpectraPlot *m_SpectraPlot = nullptr;
    CataloguePanel *m_CataloguePanel = nullptr;
    QWidget *m_Spectra = nullptr;
    QWidget *m_Catalogue = nullptr;
    QDockWidget *m_CatalogueDock = nullptr;
    QSplitter *m_Main = nullptr;
    QSplitter *m_Right = nullptr;
    QSplitter *m_Bottom = nullptr;

    // The hooks the panels fill. A catalogue file for the catalogue panel: false with the
    // reason; the diagram as a file's bytes in a format ("png", "svg") at a size; the kind of
    // diagram shown (the View menu's index).
    std::function<bool(const QString &path, QString &reason)> m_CatalogueOpener;
    std::function<QByteArray(const QString &format, QSize size)> m_RenderDiagram;
    std::function<void(int kind)> m_ShowDiagramKind;
    std::function<void()> m_ResetZoom;

    QLabel *m_Pointer = nullptr;
    QMenu *m_RecentMenu = nullptr;
    QActionGroup *m_DiagramKinds = nullptr;
    QAction *m_New = nullptr;
    QAction *m_Open = nullptr;
    QAction *m_OpenCatalogueAction = nullptr;
    QAction *m_Save = nullptr;
    QAction *m_SaveAs = nullptr;
    QAction *m_ExportDiagram = nullptr;
    QAction *m_ExportFigures = nullptr;
    QAction *m_Quit = nullptr;
    QAction *m_Undo = nullptr;
    QAction *m_Redo = nullptr;
    QAction *m_CopyText = nullptr;
    QAction *m_CopyCsv = nullptr;
    QAction *m_ResetZoomAction = nullptr;
    QAction *m_About = nullptr;
};

} // namespace pelmora
