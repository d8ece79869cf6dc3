#pragma once
// CMainFrame: the IDE's one window. A menu bar, the movable "Standard" toolbar and a status bar around three panes:
// the tree (left) and the editor (right) above, the message list across the bottom. Every resize gives the upper row
// 7/10 of the height and the tree a fifth of the width. The commands are built once from the command table
// (ide/IdeCommands.h); the document and build commands are in MainFrameCommands.cpp, Embedded Run and Stop in
// MainFrameEmbeddedRun.cpp, the actions, menus and bars in MainFrameActions.cpp, the help while typing (underlines,
// F12, F2, completion) in MainFrameAnalysis.cpp, the debugger's menu, toolbar, marks and panes in MainFrameDebug.cpp.
#include <memory>

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include "analysis/DocumentAnalysis.h"
#include "ide/Diagnostic.h"
#include "ide/IdeCommands.h"
#include "ide/LineEnds.h"
#include "ide/UserLanguage.h"
#include "ide/qt/IdeSettings.h"

#include <optional>

class CDebugBreakpointsPane;
class CDebugCallStackPane;
class CDebugController;
class CDebugHistoryPane;
class CDebugVariablesPane;
class CDebugWatchPane;
class CEditorPrinting;
class CDeviceConsole;
class CDeviceController;
class QProgressBar;
class CEmbeddedRunController;
class DocumentJournal;
class EditorCommands;
class CIdeDialogs;
class CInfoView;
class CLiveAnalysis;
class CKestrelDoc;
class CKestrelView;
class CLeftTreeView;
enum class DebugOn;
class QActionGroup;
class QDockWidget;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QVBoxLayout;
class QToolBar;

// What the window needs from the process around it.
struct CIdeEnvironment {
    QString kitFolder;             // the folder of the kestrel executable: gantry, stdlib/, function/ beside it
    CIdeDialogs* dialogs = nullptr; // the questions to the user; null for the real message boxes and file dialogs
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(const CIdeEnvironment& environment);
    ~CMainFrame() override;

    // Opens `path` as the command line asks (after asking to save a modified document); false when it failed.
    bool OpenFile(const QString& path);

    QAction* Action(IdeCommand::Id id) const { return m_actions.value(id); }
    CKestrelDoc& Doc() { return *m_doc; }
    CKestrelView& View() { return *m_view; }
    CInfoView& Info() { return *m_info; }
    CDeviceConsole& Console() { return *m_console; }
    QSplitter& BottomSplitter() { return *m_bottom; }
    CLeftTreeView& Tree() { return *m_tree; }
    QSplitter& OuterSplitter() { return *m_outer; }
    QSplitter& InnerSplitter() { return *m_inner; }
    QToolBar& Toolbar() { return *m_toolbar; }
    CEditorPrinting& Printing() { return *m_printing; }
    DocumentJournal& Journal() { return *m_journal; }
    EditorCommands& Find() { return *m_editorCommands; }
    CEmbeddedRunController& EmbeddedRunner() { return *m_embeddedRunner; }
    CDebugController& Debugger() { return *m_debugger; }
    CDeviceController& Device() { return *m_device; }
    QProgressBar& UploadProgress() { return *m_uploadProgress; }
    CDebugVariablesPane& VariablesPane() { return *m_variablesPane; }
    CDebugWatchPane& WatchPane() { return *m_watchPane; }
    CDebugCallStackPane& CallStackPane() { return *m_callStackPane; }
    CDebugBreakpointsPane& BreakpointsPane() { return *m_breakpointsPane; }
    CDebugHistoryPane& HistoryPane() { return *m_historyPane; }
    QToolBar& DebugToolbar() { return *m_debugToolbar; }
    int CurrentLook() const { return m_currentLook; }
    int DockMode() const { return m_dockMode; }
    QStringList RecentFiles() const { return m_recentFiles; }
    QString KitFolder() const { return m_environment.kitFolder; }

    // Imposes the panes' proportions on the splitters' current sizes.
    void ImposeProportions();
    // Offers the text of a journal that an IDE left behind when it ended without saving (a crash, a kill); the
    // first one the user accepts becomes the document. Declined journals are removed.
    void OfferJournalRestore();
    // Reads the editor's text into the tree's outline now (it also follows edits after a short pause).
    void RefreshOutline();
    // Marks the findings a Compile would report on the editor's text now (it also does so after a pause in typing,
    // off the window's thread).
    void AnalyseText();
    CLiveAnalysis& Analysis();
    // F12: the caret goes to where the name under it is declared (in a library file: the status bar names the place).
    void GoToDefinition();
    // Ctrl+Space: the keywords, the program's names and the kit's library procedures (adding their USE line) that
    // complete the word before the caret.
    void CompleteWord(bool whileTyping = false);
    void ShowSignature();
    // The signature shown last after an opening parenthesis (for tests).
    QString LastSignature() const { return m_lastSignature; }
    // F2: every place of the document that names the variable, procedure or label under the caret takes the new
    // name, in one undo step.
    void RenameSymbol();
    // Shift+F12: a row in the message list for every place that names the name under the caret (a click shows it).
    void FindReferences();

public Q_SLOTS:
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnCompile();
    void OnRun();
    void OnEmbeddedRun();
    void OnEmbeddedStop();
    void OnDownload();
    void OnAbout();
    void OnLook(int look);

    // The toolbar's context menu: the list of toolbars.
    QMenu* createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // MainFrame.cpp
    void CreateClient();
    void FitToScreen();
    void UpdateTitle();
    void ShowCaret(int line, int column);
    void ShowFileFormat();
    void ShowJournalFailure(const QString& reason);
    void ShowLockKeys();
    void ShowTreeLine(const QString& file, int line);
    void SwitchPane(int step);
    void ConnectEditor();
    void FollowDocumentFile(const QString& path, LineEnd lineEnd);
    // MainFrameActions.cpp
    void CreateActions();
    QAction* MakeAction(IdeCommand::Id id);
    void ConnectActions();
    void CreateMenus();
    QMenu* CreateFileMenu();
    QMenu* CreateEditMenu();
    QMenu* CreateViewMenu();
    QMenu* CreateLanguageMenu();
    QMenu* CreateBuildMenu();
    void ChooseLanguage(std::optional<UserLanguage> language);
    void CreateToolbar();
    void CreateStatusBar();
    void UpdateRecentFileMenu();
    // MainFrameCommands.cpp
    bool MaybeSave();
    bool SaveTo(const QString& path);
    void OpenRecentFile(int index);
    void RememberRecent(const QString& path);
    void ClearFindings();
    void ShowFindings();
    void ShowRunTimeError(const QString& line, const std::string& imagePath);
    void ShowRunWarning(const QString& line);
    // MainFrameAnalysis.cpp
    void ConnectAnalysis();
    std::string AnalysisPath() const;
    // The analysis of the text now in the editor (run now when typing has not paused yet).
    const DocumentAnalysis& CurrentAnalysis();
    const Symbol* SymbolAtCaret();
    QString HoverText(int line, int column);
    bool EnsureCurrentBuild();
    // MainFrameEmbeddedRun.cpp
    void ConnectEmbeddedRunner();
    void OnEmbeddedRunFinished();
    // Ends an active embedded run before something that must not overlap it; quietly drops its last output.
    void EndEmbeddedRun(bool quietly);
    // MainFrameDevice.cpp
    void CreateDevice();
    QMenu* CreateDeviceMenu();
    void ConnectDevice();
    void OnDeviceUpload(bool run);
    void OnDeviceDebug();
    void ChooseBoardPort();
    void ShowDeviceState();
    // MainFrameDebug.cpp
    void CreateDebugger();
    void CreateDebugPanes();
    QMenu* CreateDebugMenu();
    void CreateDebugToolbar();
    void ConnectDebugActions();
    void ConnectDebugger();
    void OnDebugStart(DebugOn machine);
    void ToggleBreakpoint(int line);
    void ShowDebugState();
    void ShowDebugStop();
    void ShowDebugFrame(int index);
    void ShowDebugMarks();
    void ShowDebugOutput(const QString& category, const QString& text);
    void OfferDebugRestart();
    void SendDebugInput(const QString& line);
    void FollowEditWithBreakpoints(int position, int added);
    QString DebugHoverText(int line, int column);
    bool IsDocumentFile(const std::string& path) const;

    CIdeEnvironment m_environment;
    std::unique_ptr<CIdeDialogs> m_ownDialogs;
    CIdeDialogs* m_dialogs;
    CIdeSettings m_settings;

    QSplitter* m_outer = nullptr;
    QSplitter* m_inner = nullptr;
    QSplitter* m_bottom = nullptr;
    CInfoView* m_info = nullptr;
    CDeviceConsole* m_console = nullptr;
    CLeftTreeView* m_tree = nullptr;
    QWidget* m_editorPane = nullptr;
    QVBoxLayout* m_editorPaneLayout = nullptr;
    CKestrelView* m_view = nullptr;
    std::unique_ptr<CKestrelDoc> m_doc;
    std::unique_ptr<CEditorPrinting> m_printing;
    DocumentJournal* m_journal = nullptr;
    EditorCommands* m_editorCommands = nullptr;
    QTimer* m_outlineTimer = nullptr;
    CLiveAnalysis* m_analysis = nullptr;
    QString m_lastSignature;
    CEmbeddedRunController* m_embeddedRunner = nullptr;
    CDebugController* m_debugger = nullptr;
    CDeviceController* m_device = nullptr;
    QProgressBar* m_uploadProgress = nullptr;
    QActionGroup* m_boards = nullptr;
    CDebugVariablesPane* m_variablesPane = nullptr;
    CDebugWatchPane* m_watchPane = nullptr;
    CDebugCallStackPane* m_callStackPane = nullptr;
    CDebugBreakpointsPane* m_breakpointsPane = nullptr;
    CDebugHistoryPane* m_historyPane = nullptr;
    QList<QDockWidget*> m_debugDocks;
    QToolBar* m_debugToolbar = nullptr;
    QHash<QString, QString> m_hoverValues; // the values of names under the pointer at this stop
    int m_debugFrame = 0;                   // the chosen frame of the call stack
    int m_stopRevision = -1;                // the text's revision at the stop; an edit after it offers a restart
    int m_debugBlockCount = 1;              // the text's lines before the last change, which breakpoints follow

    QToolBar* m_toolbar = nullptr;
    QHash<int, QAction*> m_actions;
    QActionGroup* m_looks = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    QList<QAction*> m_recentActions;
    QStringList m_recentFiles;
    QLabel* m_caretLabel = nullptr;
    QLabel* m_formatLabel = nullptr;
    bool m_journalFailing = false;
    QLabel* m_lockLabels[3] = {};
    QTimer* m_lockTimer = nullptr;

    // The last build's findings, and the run-time errors of runs of its image since.
    std::vector<Diagnostic> m_findings;
    int m_currentLook;
    int m_dockMode = 0;
    bool m_splittersReady = false;
};
