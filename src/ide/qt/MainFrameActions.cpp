// The window's actions, menus, toolbar and status bar, all made from the command table.
#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "ide/qt/ApplicationLook.h"
#include "ide/qt/EditorPrinting.h"
#include "ide/qt/IdeWindowTexts.h"
#include "ide/qt/KestrelView.h"
#include "ide/qt/IdeTranslation.h"
#include "ide/qt/MainFrame.h"
#include "ide/qt/editor/EditorCommands.h"

namespace {

// The length is passed on because a string_view need not end in a null character. The bytes are
// read as UTF-8.
QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Splits the command's key text at "; ", semicolon and space together, so "Ctrl+A; Ctrl+B" yields
// two sequences in that order. An empty text yields an empty list and not one blank sequence,
// because empty parts are skipped.
QList<QKeySequence> KeysOf(const IdeCommand::Command& command) {
    QList<QKeySequence> keys;
    for (const QString& key : ToQString(command.keys).split(QStringLiteral("; "), Qt::SkipEmptyParts))
        keys << QKeySequence(key);
    return keys;
}

// The toolbar icon of a command; commands without one have none.
QString IconOf(IdeCommand::Id id) {
    switch (id) {
    case IdeCommand::FileNew: return QStringLiteral(":/icons/new.svg");
    case IdeCommand::FileOpen: return QStringLiteral(":/icons/open.svg");
    case IdeCommand::FileSave: return QStringLiteral(":/icons/save.svg");
    case IdeCommand::Compile: return QStringLiteral(":/icons/compile.svg");
    case IdeCommand::Run: return QStringLiteral(":/icons/run.svg");
    case IdeCommand::EmbeddedRun: return QStringLiteral(":/icons/embedded-run.svg");
    case IdeCommand::EmbeddedStop: return QStringLiteral(":/icons/stop.svg");
    case IdeCommand::Download: return QStringLiteral(":/icons/download.svg");
    case IdeCommand::FilePrint: return QStringLiteral(":/icons/print.svg");
    case IdeCommand::AppAbout: return QStringLiteral(":/icons/about.svg");
    // The empty string is the sign MakeAction tests for to leave the action without an icon.
    default: return QString();
    }
}

} // namespace

// Builds one action from its row in the command table, gives it to the window as its parent and
// files it in m_actions under its id. Menus and toolbar then share this one object, so a tick or a
// disabled state set once shows in both.
QAction* CMainFrame::MakeAction(IdeCommand::Id id) {
    const IdeCommand::Command& command = IdeCommand::Find(id);
    auto* action = new QAction(ToQString(command.text), this);
    // The name is built from the id's number: id 7 becomes "command7". Renumbering a command
    // therefore changes its object name too.
    action->setObjectName(QStringLiteral("command%1").arg(int(id)));
    // The id travels with the action, so a handler that is given only the action can tell which
    // command it is; the look group in ConnectActions reads it back this way.
    action->setData(int(id));
    // Qt treats the first sequence in the list as the primary one and shows that one in menus; the
    // others work as alternatives.
    action->setShortcuts(KeysOf(command));
    action->setStatusTip(ToQString(IdeCommand::PromptOf(command)));
    action->setToolTip(ToQString(IdeCommand::TooltipOf(command)));
    if (const QString icon = IconOf(id); !icon.isEmpty()) action->setIcon(QIcon(icon));
    // The window's keys work whichever pane has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut fires only when its action belongs to a widget. Adding it to the window keeps the
    // keys alive for commands that are put in no menu or toolbar here, such as NextPane and
    // PreviousPane.
    addAction(action);
    m_actions.insert(id, action);
    return action;
}

// Has to run before the methods that connect actions or fill menus, toolbar and status bar, since
// they fetch these actions by id. It also makes m_looks, which ConnectActions uses.
void CMainFrame::CreateActions() {
    for (const IdeCommand::Command& command : IdeCommand::kCommands) MakeAction(command.id);
    // An action group is exclusive by default, so ticking one look unticks the one before it.
    m_looks = new QActionGroup(this);
    // Walks the ids as plain numbers, both ends included, so the looks must stay consecutive in
    // the enumeration and each number between the ends must be a command in the table.
    for (int look = ApplicationLook::kFirst; look <= ApplicationLook::kLast; ++look) {
        QAction* item = Action(IdeCommand::Id(look));
        item->setCheckable(true);
        m_looks->addAction(item);
    }
    // Only a checkable action changes state and emits toggled, which ConnectActions relies on to
    // show and hide the two bars.
    Action(IdeCommand::ViewToolbar)->setCheckable(true);
    Action(IdeCommand::ViewStatusBar)->setCheckable(true);
    // The second Download number has no handler, so it is disabled wherever it would appear.
    Action(IdeCommand::DownloadUnused)->setEnabled(false);
    // This entry is just a placeholder in the File menu, seen while there are no recent files, so
    // it can't be chosen.
    Action(IdeCommand::FileRecent)->setEnabled(false);
    // Stop has something to stop only while an embedded run is active; Download has nothing to do in this kit.
    Action(IdeCommand::EmbeddedStop)->setEnabled(false);
    Action(IdeCommand::Download)->setEnabled(false);
}

// Needs m_view, m_toolbar and m_looks to exist already, because connect takes the pointers as they
// are now. m_printing is different: the lambdas read it only when a print command is triggered.
void CMainFrame::ConnectActions() {
    using namespace IdeCommand;
    connect(Action(FileNew), &QAction::triggered, this, &CMainFrame::OnFileNew);
    connect(Action(FileOpen), &QAction::triggered, this, &CMainFrame::OnFileOpen);
    connect(Action(FileSave), &QAction::triggered, this, &CMainFrame::OnFileSave);
    connect(Action(FileSaveAs), &QAction::triggered, this, &CMainFrame::OnFileSaveAs);
    connect(Action(FilePrint), &QAction::triggered, this, [this] { m_printing->PrintWithDialog(); });
    connect(Action(FilePrintDirect), &QAction::triggered, this, [this] { m_printing->PrintDirect(); });
    connect(Action(FilePrintPreview), &QAction::triggered, this, [this] { m_printing->PrintPreview(); });
    connect(Action(FilePrintSetup), &QAction::triggered, this, [this] { m_printing->PrintSetup(); });
    // Exit takes the same path as the window's close button, so the window's close event gets its
    // say in both cases.
    connect(Action(AppExit), &QAction::triggered, this, &QWidget::close);
    // The editing commands go straight to the editor's own slots, so they act on m_view even when
    // another pane has the focus.
    connect(Action(EditUndo), &QAction::triggered, m_view, &QPlainTextEdit::undo);
    connect(Action(EditCut), &QAction::triggered, m_view, &QPlainTextEdit::cut);
    connect(Action(EditCopy), &QAction::triggered, m_view, &QPlainTextEdit::copy);
    connect(Action(EditPaste), &QAction::triggered, m_view, &QPlainTextEdit::paste);
    connect(Action(EditRedo), &QAction::triggered, m_view, &QPlainTextEdit::redo);
    connect(Action(EditSelectAll), &QAction::triggered, m_view, &QPlainTextEdit::selectAll);
    connect(Action(EditToggleComment), &QAction::triggered, m_view, &CodeEditor::ToggleCommentOnSelection);
    connect(Action(EditGoToDefinition), &QAction::triggered, this, &CMainFrame::GoToDefinition);
    // The signal's checked flag arrives as CompleteWord's whileTyping parameter. It is false
    // because this action isn't checkable, so an explicit request uses the current analysis and
    // shows the list even if nothing starts with the word. Making the action checkable would break
    // that.
    connect(Action(EditComplete), &QAction::triggered, this, &CMainFrame::CompleteWord);
    connect(Action(EditRename), &QAction::triggered, this, &CMainFrame::RenameSymbol);
    connect(Action(EditFindReferences), &QAction::triggered, this, &CMainFrame::FindReferences);
    // Zoom is counted in steps from the normal size: from 2, zooming in gives 3, zooming out gives
    // 1, and reset goes to 0.
    connect(Action(ViewZoomIn), &QAction::triggered, this, [this] { m_view->SetZoom(m_view->Zoom() + 1); });
    connect(Action(ViewZoomOut), &QAction::triggered, this, [this] { m_view->SetZoom(m_view->Zoom() - 1); });
    connect(Action(ViewZoomReset), &QAction::triggered, this, [this] { m_view->SetZoom(0); });
    // Saving hangs on the editor's signal and not on the three commands, so a zoom change the
    // editor reports from elsewhere is stored as well.
    connect(m_view, &CodeEditor::ZoomChanged, this, [this](int steps) { m_settings.WriteZoom(steps); });
    connect(Action(NextPane), &QAction::triggered, this, [this] { SwitchPane(1); });
    connect(Action(PreviousPane), &QAction::triggered, this, [this] { SwitchPane(-1); });
    // The tick and the toolbar follow each other in both directions. This doesn't loop, because
    // toggled is emitted only when the checked state really changes.
    connect(Action(ViewToolbar), &QAction::toggled, m_toolbar, &QWidget::setVisible);
    connect(m_toolbar, &QToolBar::visibilityChanged, Action(ViewToolbar), &QAction::setChecked);
    connect(Action(ViewStatusBar), &QAction::toggled, statusBar(), &QWidget::setVisible);
    // The group's triggered signal comes from the user's choice and not from setChecked, so
    // ticking a look in code doesn't call OnLook.
    connect(m_looks, &QActionGroup::triggered, this, [this](QAction* item) { OnLook(item->data().toInt()); });
    connect(Action(AppAbout), &QAction::triggered, this, &CMainFrame::OnAbout);
    connect(Action(Compile), &QAction::triggered, this, &CMainFrame::OnCompile);
    connect(Action(Run), &QAction::triggered, this, &CMainFrame::OnRun);
    connect(Action(EmbeddedRun), &QAction::triggered, this, &CMainFrame::OnEmbeddedRun);
    connect(Action(EmbeddedStop), &QAction::triggered, this, &CMainFrame::OnEmbeddedStop);
    connect(Action(Download), &QAction::triggered, this, &CMainFrame::OnDownload);
}

// The submenus take actions from m_debugToolbar and m_editorCommands, so both must exist before
// this runs.
void CMainFrame::CreateMenus() {
    menuBar()->setObjectName("MenuBar");
    menuBar()->addMenu(CreateFileMenu());
    menuBar()->addMenu(CreateEditMenu());
    menuBar()->addMenu(CreateViewMenu());
    menuBar()->addMenu(CreateBuildMenu());
    menuBar()->addMenu(CreateDebugMenu());
    menuBar()->addMenu(CreateDeviceMenu());
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(Action(IdeCommand::AppAbout));
}

QMenu* CMainFrame::CreateFileMenu() {
    using namespace IdeCommand;
    m_fileMenu = new QMenu(QStringLiteral("&File"), this);
    for (Id id : {FileNew, FileOpen, FileSave, FileSaveAs}) m_fileMenu->addAction(Action(id));
    m_fileMenu->addSeparator();
    for (Id id : {FilePrint, FilePrintPreview, FilePrintSetup}) m_fileMenu->addAction(Action(id));
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(Action(FileRecent));
    // A fixed number of blank entries is made once; UpdateRecentFileMenu later only fills, shows
    // or hides them.
    for (int i = 0; i < CIdeSettings::kRecentFiles; ++i) {
        QAction* entry = m_fileMenu->addAction(QString());
        // The entry remembers its position, not a file, so it opens whatever stands at that place
        // in the list when it is chosen.
        connect(entry, &QAction::triggered, this, [this, i] { OpenRecentFile(i); });
        m_recentActions << entry;
    }
    m_recentSeparator = m_fileMenu->addSeparator();
    m_fileMenu->addAction(Action(AppExit));
    // Must follow the loop: until it runs, the new entries are visible blank rows.
    UpdateRecentFileMenu();
    return m_fileMenu;
}

QMenu* CMainFrame::CreateEditMenu() {
    using namespace IdeCommand;
    auto* edit = new QMenu(QStringLiteral("&Edit"), this);
    for (Id id : {EditUndo, EditRedo, EditCut, EditCopy, EditPaste, EditSelectAll, EditToggleComment, EditComplete,
                  EditGoToDefinition, EditFindReferences, EditRename}) {
        // Starts a new group before these two ids, giving Undo and Redo, then Cut to Select All,
        // then the code commands. Reordering the list above moves the separators with them.
        if (id == EditCut || id == EditToggleComment) edit->addSeparator();
        edit->addAction(Action(id));
    }
    edit->addSeparator();
    edit->addActions(m_editorCommands->Actions());
    return edit;
}

QMenu* CMainFrame::CreateViewMenu() {
    using namespace IdeCommand;
    auto* view = new QMenu(QStringLiteral("&View"), this);
    QMenu* toolbars = view->addMenu(QStringLiteral("&Toolbars"));
    toolbars->addAction(Action(ViewToolbar));
    // Qt supplies this action and keeps its tick in step with the toolbar, so it needs no
    // connection in ConnectActions.
    toolbars->addAction(m_debugToolbar->toggleViewAction());
    view->addAction(Action(ViewStatusBar));
    QMenu* looks = view->addMenu(QStringLiteral("&Application Look"));
    // The actions are already in m_looks, so the exclusive tick works here without a group of the
    // menu's own.
    for (Id id : {LookOffice2000, LookOfficeXp, LookOffice2003, LookVs2005, LookWindowsXp}) looks->addAction(Action(id));
    view->addMenu(CreateLanguageMenu());
    view->addSeparator();
    for (Id id : {ViewZoomIn, ViewZoomOut, ViewZoomReset}) view->addAction(Action(id));
    return view;
}

// Build: the commands that make and run the program, with the keys editors use for them (F5, F9, F10 and F11 are
// left to a debugger).
QMenu* CMainFrame::CreateBuildMenu() {
    using namespace IdeCommand;
    auto* build = new QMenu(IdeWindowText::kBuildMenu, this);
    for (Id id : {Compile, Run, EmbeddedRun, EmbeddedStop}) build->addAction(Action(id));
    return build;
}

// View > Language: the system's language, or one the user picks; the choice is remembered. Messages shown from then
// on are in the new language.
QMenu* CMainFrame::CreateLanguageMenu() {
    auto* menu = new QMenu(IdeWindowText::kLanguageMenu, this);
    auto* group = new QActionGroup(this);
    // No value means that the system's language is followed.
    const std::optional<UserLanguage> chosen = m_settings.ReadLanguage();
    const struct {
        const QString& text;
        const char* name;
        std::optional<UserLanguage> language;
    } choices[] = {
        {IdeWindowText::kLanguageSystem, "LanguageSystem", std::nullopt},
        {IdeWindowText::kLanguageEnglish, "LanguageEnglish", UserLanguage::English},
        {IdeWindowText::kLanguageChinese, "LanguageChinese", UserLanguage::Chinese},
    };
    for (const auto& choice : choices) {
        QAction* action = menu->addAction(choice.text);
        action->setObjectName(QString::fromLatin1(choice.name));
        action->setCheckable(true);
        // Two empty optionals compare equal and an empty one differs from any value. With nothing
        // chosen only the system entry is ticked; with Chinese stored only the third is.
        action->setChecked(choice.language == chosen);
        group->addAction(action);
        // The lambda needs its own copy, since the choices array is gone once this method returns.
        const std::optional<UserLanguage> language = choice.language;
        connect(action, &QAction::triggered, this, [this, language] { ChooseLanguage(language); });
    }
    return menu;
}

// The choice is stored as picked, empty for the system's language, while the language put to use
// is what IdeLanguage makes of it.
void CMainFrame::ChooseLanguage(std::optional<UserLanguage> language) {
    m_settings.WriteLanguage(language);
    UseUserLanguage(IdeLanguage(language));
}

void CMainFrame::CreateToolbar() {
    using namespace IdeCommand;
    m_toolbar = new QToolBar(IdeWindowText::kToolbarTitle, this);
    // Qt identifies toolbars by object name when a window's layout is saved and restored, so
    // changing this name would lose a saved position.
    m_toolbar->setObjectName("StandardToolbar");
    m_toolbar->setMovable(true);
    m_toolbar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolbar->setIconSize(QSize(20, 20));
    for (Id id : {FileNew, FileOpen, FileSave}) m_toolbar->addAction(Action(id));
    m_toolbar->addSeparator();
    for (Id id : {Compile, Run, EmbeddedRun, EmbeddedStop}) m_toolbar->addAction(Action(id));
    m_toolbar->addSeparator();
    for (Id id : {Download, FilePrint, AppAbout}) m_toolbar->addAction(Action(id));
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // A new toolbar is shown by default, so the tick starts on to match it.
    Action(ViewToolbar)->setChecked(true);
}

void CMainFrame::CreateStatusBar() {
    statusBar()->setObjectName("StatusBar");
    // An ordinary widget is covered while a temporary message or a status tip shows and comes back
    // afterwards. The stretch of 1 gives it the spare width.
    statusBar()->addWidget(new QLabel(IdeWindowText::kReady, this), 1);
    m_caretLabel = new QLabel(this);
    m_caretLabel->setObjectName("CaretLabel");
    // Permanent widgets stand at the right and are not covered by temporary messages.
    statusBar()->addPermanentWidget(m_caretLabel);
    m_formatLabel = new QLabel(this);
    m_formatLabel->setObjectName("FormatLabel");
    statusBar()->addPermanentWidget(m_formatLabel);
    ShowFileFormat();
    const char* names[] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        m_lockLabels[i] = new QLabel(QString::fromLatin1(names[i]), this);
        m_lockLabels[i]->setObjectName(QString::fromLatin1(names[i]));
        m_lockLabels[i]->setAlignment(Qt::AlignCenter);
        // Each label gets the same minimum width, measured on a text one letter longer than the
        // longest name, "SCRL", so all three line up with a little room to spare.
        m_lockLabels[i]->setMinimumWidth(m_lockLabels[i]->fontMetrics().horizontalAdvance(QStringLiteral("SCRLM")));
        statusBar()->addPermanentWidget(m_lockLabels[i]);
    }
    Action(IdeCommand::ViewStatusBar)->setChecked(true);
    ShowCaret(1, 1);
    // Called once directly so that the labels are right at the start and not only after the
    // timer's first tick.
    ShowLockKeys();
    m_lockTimer = new QTimer(this);
    connect(m_lockTimer, &QTimer::timeout, this, &CMainFrame::ShowLockKeys);
    // The lock keys are polled every 500 ms, so a change shows after about half a second at most,
    // even if it was made while another program had the focus.
    m_lockTimer->start(500);
}

// Brings the File menu in line with m_recentFiles and has to be called after each change to that
// list. With two files, the first two entries show, the rest are hidden and the placeholder
// disappears; with none, only the placeholder is left.
void CMainFrame::UpdateRecentFileMenu() {
    Action(IdeCommand::FileRecent)->setVisible(m_recentFiles.isEmpty());
    for (int i = 0; i < m_recentActions.size(); ++i) {
        const bool used = i < m_recentFiles.size();
        m_recentActions[i]->setVisible(used);
        // Positions count from 0 and labels from 1, so the first file "a.bas" reads "&1 a.bas",
        // with 1 as its access key. The number is filled in before the file name, so a percent
        // sign in the name isn't taken for a placeholder.
        if (used) m_recentActions[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(m_recentFiles[i]));
    }
}

// The toolbar's context menu: the list of toolbars, the standard one and the debugger's.
QMenu* CMainFrame::createPopupMenu() {
    // Qt asks for this menu when it is needed and the caller takes it over, so each call builds a
    // new one. The menu only refers to its actions, which outlive it.
    auto* menu = new QMenu(this);
    menu->addAction(Action(IdeCommand::ViewToolbar));
    menu->addAction(m_debugToolbar->toggleViewAction());
    return menu;
}
