#include "ide/qt/MainFrame.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/DocumentAnalysis.h"
#include "basic/KeywordTable.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QToolTip>
#include <QTextBlock>
#include "ide/KitFolders.h"
#include "ide/LockKeys.h"
#include "ide/ProgramOutline.h"
#include "ide/qt/ApplicationLook.h"
#include "ide/qt/DebugController.h"
#include "ide/qt/DeviceConsole.h"
#include "ide/qt/EditorPrinting.h"
#include "ide/qt/IdeTranslation.h"
#include "ide/qt/IdeDialogs.h"
#include "ide/qt/IdeWindowTexts.h"
#include "ide/qt/InfoView.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/KestrelView.h"
#include "ide/qt/LeftTreeView.h"
#include "ide/qt/editor/DocumentJournal.h"
#include "ide/qt/editor/EditorCommands.h"

CMainFrame::CMainFrame(const CIdeEnvironment& environment)
    : m_environment(environment),
      m_ownDialogs(environment.dialogs ? nullptr : std::make_unique<CWidgetDialogs>()),
      m_dialogs(environment.dialogs ? environment.dialogs : m_ownDialogs.get()),
      m_currentLook(m_settings.ReadLook()) {
    setObjectName("MainFrame");
    UseUserLanguage(IdeLanguage(m_settings.ReadLanguage()));
    setWindowIcon(QIcon(QStringLiteral(":/icons/kestrel.svg")));
    CreateClient();
    m_doc = std::make_unique<CKestrelDoc>(*m_view, *m_dialogs, this);
    m_printing = std::make_unique<CEditorPrinting>(*m_view, this);
    m_editorCommands = new EditorCommands(m_view, this);
    m_editorCommands->SetBarHost(m_editorPaneLayout);
    ConnectEditor();
    m_recentFiles = m_settings.ReadRecentFiles();
    CreateActions();
    CreateDebugger();
    CreateDevice();
    CreateMenus();
    CreateToolbar();
    CreateDebugToolbar();
    CreateStatusBar();
    ConnectActions();
    ConnectEmbeddedRunner();
    ConnectDebugger();
    ConnectDevice();
    OnLook(m_currentLook);
    connect(m_doc.get(), &CKestrelDoc::TitleChanged, this, &CMainFrame::UpdateTitle);
    connect(m_doc.get(), &CKestrelDoc::FormatChanged, this, &CMainFrame::ShowFileFormat);
    connect(m_doc.get(), &CKestrelDoc::Notice, this, [this](const QString& text) { statusBar()->showMessage(text); });
    UpdateTitle();
    resize(960, 680);
    restoreGeometry(m_settings.ReadGeometry());
    FitToScreen();
    m_view->SetZoom(m_settings.ReadZoom());
}

// A window remembered on a larger screen (or at another scale) is made to fit the screen it opens on, whole.
void CMainFrame::FitToScreen() {
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const QSize decoration = frame.size() - geometry().size();
    const QSize fitted = geometry().size().boundedTo(available.size() - decoration);
    if (fitted != geometry().size()) resize(fitted);
    QRect placed = frameGeometry();
    placed.moveRight(std::min(placed.right(), available.right()));
    placed.moveBottom(std::min(placed.bottom(), available.bottom()));
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    if (placed.topLeft() != frameGeometry().topLeft()) move(placed.topLeft());
}

CMainFrame::~CMainFrame() = default;

// Outer splitter: editor row above, message list and device console below; inner splitter: tree left, editor right.
void CMainFrame::CreateClient() {
    m_outer = new QSplitter(Qt::Vertical, this);
    m_outer->setObjectName("OuterSplitter");
    m_inner = new QSplitter(Qt::Horizontal, m_outer);
    m_inner->setObjectName("InnerSplitter");
    m_bottom = new QSplitter(Qt::Horizontal, m_outer);
    m_bottom->setObjectName("BottomSplitter");
    m_info = new CInfoView(m_bottom);
    m_console = new CDeviceConsole(m_bottom);
    m_tree = new CLeftTreeView(m_inner);
    // The editor with its find bar under it.
    m_editorPane = new QWidget(m_inner);
    m_editorPane->setObjectName("EditorPane");
    m_editorPaneLayout = new QVBoxLayout(m_editorPane);
    m_editorPaneLayout->setContentsMargins(0, 0, 0, 0);
    m_editorPaneLayout->setSpacing(0);
    m_view = new CKestrelView(m_editorPane);
    m_editorPaneLayout->addWidget(m_view, 1);
    for (QSplitter* splitter : {m_outer, m_inner, m_bottom}) splitter->setChildrenCollapsible(false);
    setCentralWidget(m_outer);
    m_outer->installEventFilter(this);
    connect(m_view, &CodeEditor::CaretMoved, this, &CMainFrame::ShowCaret);
    connect(m_tree, &CLeftTreeView::LineChosen, this, &CMainFrame::ShowTreeLine);
    connect(m_info, &CInfoView::FindingChosen, this, &CMainFrame::ShowTreeLine);
    m_splittersReady = true;
    // Typing goes to the editor from the start.
    m_view->setFocus(Qt::OtherFocusReason);
}

// The proportions are imposed anew on every resize, so a dragged splitter bar lasts until the next one.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_outer && event->type() == QEvent::Resize && m_splittersReady) ImposeProportions();
    return QMainWindow::eventFilter(watched, event);
}

// The inner splitter is the outer one's upper row, as wide as the outer one; its own width is not yet up to date
// while the outer splitter's resize event is being delivered.
void CMainFrame::ImposeProportions() {
    const int height = qMax(0, m_outer->height() - m_outer->handleWidth());
    const int width = qMax(0, m_outer->width() - m_inner->handleWidth());
    const int upper = height * 7 / 10;
    const int tree = width / 5;
    m_outer->setSizes({upper, height - upper});
    m_inner->setSizes({tree, width - tree});
    // The message list keeps the larger part of the bottom row; the console takes two fifths.
    const int bottom = qMax(0, m_outer->width() - m_bottom->handleWidth());
    m_bottom->setSizes({bottom * 3 / 5, bottom - bottom * 3 / 5});
}

// The journal follows the document's text and file; the outline follows the text after a short pause in typing.
void CMainFrame::ConnectEditor() {
    m_journal = new DocumentJournal(this);
    m_journal->Attach(m_view->document());
    connect(m_journal, &DocumentJournal::WriteFailed, this, &CMainFrame::ShowJournalFailure);
    connect(m_journal, &DocumentJournal::Written, this, [this] { m_journalFailing = false; });
    connect(m_doc.get(), &CKestrelDoc::FileChanged, this, &CMainFrame::FollowDocumentFile);
    m_outlineTimer = new QTimer(this);
    m_outlineTimer->setSingleShot(true);
    m_outlineTimer->setInterval(300);
    connect(m_outlineTimer, &QTimer::timeout, this, &CMainFrame::RefreshOutline);
    connect(m_view->document(), &QTextDocument::contentsChanged, m_outlineTimer, qOverload<>(&QTimer::start));
    ConnectAnalysis();
}

void CMainFrame::FollowDocumentFile(const QString& path, LineEnd lineEnd) {
    m_journal->SetDocumentPath(path, lineEnd == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    RefreshOutline();
}

void CMainFrame::RefreshOutline() {
    m_outlineTimer->stop();
    const ProgramOutline outline = ProgramOutline::FromSource(m_view->EditorText().toStdString());
    CLeftTreeView::Group uses{QStringLiteral("USE files"), {}}, procedures{QStringLiteral("Procedures"), {}},
        declarations{QStringLiteral("Declarations"), {}}, labels{QStringLiteral("Labels"), {}};
    for (const OutlineItem& item : outline.items) {
        CLeftTreeView::Group& group = item.kind == OutlineKind::UseFile       ? uses
                                      : item.kind == OutlineKind::Procedure   ? procedures
                                      : item.kind == OutlineKind::Declaration ? declarations
                                                                              : labels;
        group.entries.push_back({QString::fromStdString(OutlineItemText(item)), item.line});
    }
    m_tree->ShowOutline({uses, procedures, declarations, labels});
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(m_doc->DisplayName() + QStringLiteral("[*] - ") + IdeWindowText::kAppTitle);
    setWindowModified(m_doc->IsModified());
}

// The file's encoding and line ends, and whether it is open read-only.
void CMainFrame::ShowFileFormat() {
    if (!m_formatLabel) return;
    QString text = m_doc->EncodingName() + QStringLiteral("  ") + m_doc->LineBreakName();
    if (m_doc->IsReadOnly()) text += QStringLiteral("  ") + IdeWindowText::kReadOnly;
    m_formatLabel->setText(text);
}

// The first failure of a run of them is a box (the unsaved text is then only in the editor); later ones stay in
// the status bar until a journal write succeeds again.
void CMainFrame::ShowJournalFailure(const QString& reason) {
    const QString text = IdeWindowText::kJournalFailed.arg(reason);
    statusBar()->showMessage(text);
    if (m_journalFailing) return;
    m_journalFailing = true;
    m_dialogs->ShowMessageBox(this, text);
}

void CMainFrame::ShowCaret(int line, int column) {
    m_caretLabel->setText(IdeWindowText::kLineColumn.arg(line).arg(column));
}

// A lock key whose state cannot be read shows its indicator greyed, as when it is off.
void CMainFrame::ShowLockKeys() {
    const LockKey keys[] = {LockKey::Caps, LockKey::Num, LockKey::Scroll};
    for (int i = 0; i < 3; ++i) m_lockLabels[i]->setEnabled(ReadLockKey(keys[i]).value_or(false));
}

// Findings in a library file name that file; only lines of the document itself can be shown in the editor.
void CMainFrame::ShowTreeLine(const QString& file, int line) {
    if (!file.isEmpty() && file != m_doc->SourcePath()) return;
    m_view->SelectLine(line);
}

// F6 and Shift+F6 walk the panes in the splitters' order: tree, editor, message list.
void CMainFrame::SwitchPane(int step) {
    QWidget* panes[] = {m_tree, m_view, m_info};
    int current = 0;
    for (int i = 0; i < 3; ++i)
        if (panes[i]->hasFocus()) current = i;
    panes[(current + step + 3) % 3]->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::OnLook(int look) {
    if (!ApplicationLook::IsLook(look)) look = ApplicationLook::kDefault;
    m_dockMode = ApplicationLook::DockModeOf(look);
    m_currentLook = look;
    ApplicationLook::Apply(look);
    setDockOptions(m_dockMode == ApplicationLook::kDockSmart
                       ? QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks
                       : QMainWindow::DockOptions());
    if (QAction* item = Action(IdeCommand::Id(look))) item->setChecked(true);
    update();
    m_settings.WriteLook(look);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!MaybeSave()) {
        event->ignore();
        return;
    }
    EndEmbeddedRun(true);
    m_debugger->Kill();
    m_settings.WriteGeometry(saveGeometry());
    m_journal->Discard();
    event->accept();
}
