// The Debug menu and toolbar, the breakpoints and the stop shown in the editor, and the debugger's panes (Variables,
// Watch, Call Stack, Breakpoints, History). The program runs under a debug adapter in a process of its own
// (CDebugController): on the desktop machine in the runner's window as Run would show it, on the embedded machine
// with its output in the device console.
#include <utility>

#include <QAction>
#include <QCursor>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

#include "ide/debugger/DebugAdapterTable.h"
#include "ide/qt/DebugBreakpointsPane.h"
#include "ide/qt/DebugCallStackPane.h"
#include "ide/qt/DebugController.h"
#include "ide/qt/DebugHistoryPane.h"
#include "ide/qt/DebugVariablesPane.h"
#include "ide/qt/DebugWatchPane.h"
#include "ide/qt/DeviceConsole.h"
#include "ide/qt/IdeDialogs.h"
#include "ide/qt/IdeWindowTexts.h"
#include "ide/qt/InfoView.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/KestrelView.h"
#include "ide/qt/MainFrame.h"
#include "ide/qt/editor/DocumentJournal.h"

namespace {

using namespace IdeCommand;

QString IconOfDebugCommand(Id id) {
    switch (id) {
    case DebugStart: return QStringLiteral(":/icons/debug-start.svg");
    case DebugEmbeddedStart: return QStringLiteral(":/icons/debug-embedded.svg");
    case DebugStop: return QStringLiteral(":/icons/debug-stop.svg");
    case DebugPause: return QStringLiteral(":/icons/debug-pause.svg");
    case DebugToggleBreakpoint: return QStringLiteral(":/icons/debug-breakpoint.svg");
    case DebugStepOver: return QStringLiteral(":/icons/debug-step-over.svg");
    case DebugStepInto: return QStringLiteral(":/icons/debug-step-into.svg");
    case DebugStepOut: return QStringLiteral(":/icons/debug-step-out.svg");
    case DebugStepBack: return QStringLiteral(":/icons/debug-step-back.svg");
    case DebugReverseContinue: return QStringLiteral(":/icons/debug-reverse.svg");
    default: return QString();
    }
}

constexpr Id kDebugCommands[] = {DebugStart,      DebugEmbeddedStart,   DebugStop,        DebugPause,
                                 DebugToggleBreakpoint, DebugStepOver, DebugStepInto,    DebugStepOut,
                                 DebugRunToCursor, DebugSetNextStatement, DebugStepBack,  DebugReverseContinue};

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The name (with its type suffix) that the column `column` (1-based) of `text` stands in, or an empty text.
QString NameAt(const QString& text, int column) {
    const auto isNamePart = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    int at = column - 1;
    if (at < 0 || at >= text.size() || !isNamePart(text[at])) return QString();
    int start = at, end = at;
    while (start > 0 && isNamePart(text[start - 1])) --start;
    while (end < text.size() && isNamePart(text[end])) ++end;
    if (end < text.size() && QStringLiteral("$!%").contains(text[end])) ++end;
    if (!text[start].isLetter()) return QString();
    return text.mid(start, end - start);
}

} // namespace

void CMainFrame::CreateDebugger() {
    m_debugger = new CDebugController(this);
    for (Id id : kDebugCommands)
        if (const QString icon = IconOfDebugCommand(id); !icon.isEmpty()) Action(id)->setIcon(QIcon(icon));
    CreateDebugPanes();
    m_debugToolbar = new QToolBar(IdeWindowText::kDebugToolbarTitle, this);
    m_debugToolbar->setObjectName("DebugToolbar");
    m_debugToolbar->setIconSize(QSize(20, 20));
    for (Id id : {DebugStart, DebugEmbeddedStart, DebugPause, DebugStop, DebugToggleBreakpoint, DebugStepOver,
                  DebugStepInto, DebugStepOut, DebugStepBack, DebugReverseContinue})
        m_debugToolbar->addAction(Action(id));
}

// The panes dock at the right; each can be moved, floated or closed, and comes back from Debug > Windows.
void CMainFrame::CreateDebugPanes() {
    m_variablesPane = new CDebugVariablesPane(*m_debugger, this);
    m_watchPane = new CDebugWatchPane(*m_debugger, this);
    m_callStackPane = new CDebugCallStackPane(this);
    m_breakpointsPane = new CDebugBreakpointsPane(m_debugger->Breakpoints(), this);
    m_historyPane = new CDebugHistoryPane(this);
    const struct {
        QWidget* pane;
        const QString& title;
        const char* name;
    } panes[] = {
        {m_variablesPane, IdeWindowText::kVariablesPane, "VariablesDock"},
        {m_watchPane, IdeWindowText::kWatchPane, "WatchDock"},
        {m_callStackPane, IdeWindowText::kCallStackPane, "CallStackDock"},
        {m_breakpointsPane, IdeWindowText::kBreakpointsPane, "BreakpointsDock"},
        {m_historyPane, IdeWindowText::kHistoryPane, "HistoryDock"},
    };
    for (const auto& entry : panes) {
        auto* dock = new QDockWidget(entry.title, this);
        dock->setObjectName(QString::fromLatin1(entry.name));
        dock->setWidget(entry.pane);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->hide();
        m_debugDocks << dock;
    }
    // Variables above Watch; Call Stack, Breakpoints and History share the lower place as tabs.
    tabifyDockWidget(m_debugDocks[2], m_debugDocks[3]);
    tabifyDockWidget(m_debugDocks[3], m_debugDocks[4]);
    splitDockWidget(m_debugDocks[0], m_debugDocks[1], Qt::Vertical);
    resizeDocks({m_debugDocks[0]}, {330}, Qt::Horizontal);
}

QMenu* CMainFrame::CreateDebugMenu() {
    auto* menu = new QMenu(IdeWindowText::kDebugMenu, this);
    for (Id id : kDebugCommands) {
        if (id == DebugToggleBreakpoint || id == DebugStepOver || id == DebugRunToCursor || id == DebugStepBack)
            menu->addSeparator();
        menu->addAction(Action(id));
    }
    menu->addSeparator();
    QMenu* windows = menu->addMenu(IdeWindowText::kDebugPanesMenu);
    for (QDockWidget* dock : m_debugDocks) windows->addAction(dock->toggleViewAction());
    return menu;
}

// Beside the standard toolbar, after it.
void CMainFrame::CreateDebugToolbar() { addToolBar(Qt::TopToolBarArea, m_debugToolbar); }

void CMainFrame::ConnectDebugActions() {
    connect(Action(DebugStart), &QAction::triggered, this, [this] {
        if (m_debugger->Client().CurrentState() == CDebugClient::State::Stopped) m_debugger->Client().Continue();
        else OnDebugStart(DebugOn::Desktop);
    });
    connect(Action(DebugEmbeddedStart), &QAction::triggered, this, [this] { OnDebugStart(DebugOn::Embedded); });
    connect(Action(DebugStop), &QAction::triggered, this, [this] { m_debugger->Stop(); });
    connect(Action(DebugPause), &QAction::triggered, this, [this] { m_debugger->Client().Pause(); });
    connect(Action(DebugStepOver), &QAction::triggered, this, [this] { m_debugger->Client().Next(); });
    connect(Action(DebugStepInto), &QAction::triggered, this, [this] { m_debugger->Client().StepIn(); });
    connect(Action(DebugStepOut), &QAction::triggered, this, [this] { m_debugger->Client().StepOut(); });
    connect(Action(DebugStepBack), &QAction::triggered, this, [this] { m_debugger->Client().StepBack(); });
    connect(Action(DebugReverseContinue), &QAction::triggered, this,
            [this] { m_debugger->Client().ReverseContinue(); });
    connect(Action(DebugToggleBreakpoint), &QAction::triggered, this, [this] { ToggleBreakpoint(m_view->CurrentLine()); });
    connect(Action(DebugRunToCursor), &QAction::triggered, this,
            [this] { m_debugger->Client().RunTo(m_doc->m_sourcePath, m_view->CurrentLine()); });
    connect(Action(DebugSetNextStatement), &QAction::triggered, this,
            [this] { m_debugger->Client().JumpTo(m_doc->m_sourcePath, m_view->CurrentLine()); });
}

void CMainFrame::ConnectDebugger() {
    ConnectDebugActions();
    connect(m_debugger, &CDebugController::StateChanged, this, &CMainFrame::ShowDebugState);
    connect(m_debugger, &CDebugController::Stopped, this, &CMainFrame::ShowDebugStop);
    connect(m_debugger, &CDebugController::Output, this, &CMainFrame::ShowDebugOutput);
    connect(m_debugger, &CDebugController::BreakpointsChanged, this, [this] {
        ShowDebugMarks();
        m_breakpointsPane->ShowBreakpoints();
        m_variablesPane->ShowWatched();
    });
    connect(m_debugger, &CDebugController::HistoryChanged, this,
            [this] { m_historyPane->ShowHistory(m_debugger->Client().History()); });
    const auto refused = [this](const QString& message) {
        if (!message.isEmpty()) statusBar()->showMessage(IdeWindowText::kDebugRefused.arg(message), 8000);
    };
    connect(m_debugger, &CDebugController::Refused, this, refused);
    connect(m_variablesPane, &CDebugVariablesPane::Refused, this, refused);
    connect(m_variablesPane, &CDebugVariablesPane::ValueChanged, this, [this] {
        m_hoverValues.clear();
        const auto& frames = m_debugger->Client().Frames();
        if (m_debugFrame < int(frames.size())) m_watchPane->Refresh(frames[size_t(m_debugFrame)].id);
    });
    connect(m_callStackPane, &CDebugCallStackPane::FrameChosen, this, &CMainFrame::ShowDebugFrame);
    connect(m_breakpointsPane, &CDebugBreakpointsPane::Edited, this, [this](const QString& file) {
        m_debugger->Client().SendBreakpoints(file.toStdString());
        ShowDebugMarks();
    });
    connect(m_breakpointsPane, &CDebugBreakpointsPane::LineWanted, this, [this](const QString& file, int line) {
        if (IsDocumentFile(file.toStdString())) m_view->GoToLine(line);
    });
    connect(m_view, &CodeEditor::BreakpointClicked, this, &CMainFrame::ToggleBreakpoint);
    connect(m_console, &CDeviceConsole::LineEntered, this, &CMainFrame::SendDebugInput);
    connect(m_view->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { FollowEditWithBreakpoints(position, added); });
    connect(m_view->document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_stopRevision >= 0 && m_view->document()->revision() != m_stopRevision) {
            m_stopRevision = -1;
            QTimer::singleShot(0, this, &CMainFrame::OfferDebugRestart);
        }
    });
    ShowDebugState();
}

// F5 and the embedded start: the document's own image, built first when it is not current (as Run does).
void CMainFrame::OnDebugStart(DebugOn machine) {
    if (m_debugger->Active()) {
        statusBar()->showMessage(IdeWindowText::kDebugActive, 5000);
        return;
    }
    if (!EnsureCurrentBuild()) return;
    m_journal->WriteNow();
    if (!m_debugger->Start(machine, m_environment.kitFolder, QString::fromStdString(m_doc->m_imagePath))) return;
    m_console->Clear();
    for (QDockWidget* dock : m_debugDocks)
        if (dock != m_debugDocks[3] || !m_debugger->Breakpoints().Files().empty()) dock->show();
    m_debugDocks[2]->raise();
    ShowDebugMarks();
}

bool CMainFrame::IsDocumentFile(const std::string& path) const {
    if (path.empty() || m_doc->m_sourcePath.empty()) return false;
    if (path == m_doc->m_sourcePath) return true;
    const QString canonical = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(m_doc->SourcePath()).canonicalFilePath();
}

// Lines typed or deleted above a breakpoint move it with its line. A change at the very start of a line moves that
// line too; a whole new text (a file opened or reloaded) moves nothing.
void CMainFrame::FollowEditWithBreakpoints(int position, int added) {
    QTextDocument* text = m_view->document();
    const int count = text->blockCount();
    const int delta = count - std::exchange(m_debugBlockCount, count);
    if (delta == 0 || added >= text->characterCount() - 1) return;
    const QTextBlock block = text->findBlock(position);
    const int first = block.blockNumber() + (position == block.position() ? 1 : 2);
    m_debugger->Breakpoints().FollowLines(m_doc->m_sourcePath, first, delta);
    m_breakpointsPane->ShowBreakpoints();
    ShowDebugMarks();
}

// Breakpoints belong to a file: an untitled text is saved first.
void CMainFrame::ToggleBreakpoint(int line) {
    if (line < 1) return;
    if (m_doc->m_sourcePath.empty()) {
        statusBar()->showMessage(IdeWindowText::kBreakpointNeedsFile, 5000);
        return;
    }
    m_debugger->Breakpoints().Toggle(m_doc->m_sourcePath, line);
    m_debugger->Client().SendBreakpoints(m_doc->m_sourcePath);
    m_breakpointsPane->ShowBreakpoints();
    ShowDebugMarks();
}

// Which commands have something to do: a program stopped can step, one running can be paused, and the
// history's commands need an adapter that keeps one.
void CMainFrame::ShowDebugState() {
    const CDebugClient& client = m_debugger->Client();
    const CDebugClient::State state = client.CurrentState();
    const bool stopped = state == CDebugClient::State::Stopped;
    const bool active = m_debugger->Active();
    Action(DebugStart)->setEnabled(!active || stopped);
    Action(DebugEmbeddedStart)->setEnabled(!active);
    Action(DebugStop)->setEnabled(active);
    Action(DebugPause)->setEnabled(state == CDebugClient::State::Running);
    for (Id id : {DebugStepOver, DebugStepInto, DebugStepOut, DebugRunToCursor}) Action(id)->setEnabled(stopped);
    Action(DebugSetNextStatement)->setEnabled(stopped && client.Capabilities().gotoTargets);
    for (Id id : {DebugStepBack, DebugReverseContinue}) Action(id)->setEnabled(stopped && client.Capabilities().stepBack);
    if (!stopped) {
        m_stopRevision = -1;
        m_hoverValues.clear();
    }
    // The embedded machine and a board read INPUT from the device console; the desktop's runner has its window.
    const bool embedded = m_debugger->Machine() != DebugOn::Desktop;
    if (state == CDebugClient::State::Running) statusBar()->showMessage(IdeWindowText::kDebugRunning);
    if (active && embedded) m_console->AllowInput();
    if (state == CDebugClient::State::Ended) {
        m_variablesPane->Forget();
        m_callStackPane->ShowFrames({});
        m_watchPane->Refresh(0);
        m_breakpointsPane->ShowBreakpoints();
        statusBar()->showMessage(IdeWindowText::kDebugEnded.arg(client.ExitCode()), 8000);
        if (embedded) m_console->EndInput();
    }
    ShowDebugMarks();
}

void CMainFrame::ShowDebugStop() {
    const CDebugClient& client = m_debugger->Client();
    m_hoverValues.clear();
    m_stopRevision = m_view->document()->revision();
    m_callStackPane->ShowFrames(client.Frames());
    ShowDebugFrame(0);
    const DebugStopInfo& stop = client.LastStop();
    const int line = client.Frames().empty() ? 0 : client.Frames().front().line;
    if (stop.reason == "exception") {
        const QString text = IdeWindowText::kDebugException.arg(line).arg(FromUtf8(stop.text.empty() ? stop.description : stop.text));
        m_info->AddFindingRow(text, QString(), line);
        statusBar()->showMessage(text);
    } else if (!client.Frames().empty()) {
        const QString file = QFileInfo(FromUtf8(client.Frames().front().file)).fileName();
        statusBar()->showMessage(IdeWindowText::kDebugStoppedAt.arg(FromUtf8(stop.reason), file).arg(line));
    }
    m_debugDocks[0]->raise();
    activateWindow();
}

// A frame of the call stack: its variables, its watches, its line in the editor.
void CMainFrame::ShowDebugFrame(int index) {
    const auto& frames = m_debugger->Client().Frames();
    if (index < 0 || index >= int(frames.size())) return;
    m_debugFrame = index;
    const DebugFrameRow& frame = frames[size_t(index)];
    m_variablesPane->ShowFrame(frame.id);
    m_watchPane->Refresh(frame.id);
    m_hoverValues.clear();
    if (IsDocumentFile(frame.file)) m_view->GoToLine(frame.line);
    ShowDebugMarks();
}

void CMainFrame::ShowDebugMarks() {
    const bool active = m_debugger->Active();
    QList<BreakpointMark> marks;
    for (const DebugBreakpoint& b : m_debugger->Breakpoints().Of(m_doc->m_sourcePath))
        marks.append({b.ShownLine(), b.enabled, !active || b.verified, !b.logMessage.empty()});
    int stoppedLine = 0;
    const auto& frames = m_debugger->Client().Frames();
    if (m_debugger->Client().CurrentState() == CDebugClient::State::Stopped && m_debugFrame < int(frames.size()) &&
        IsDocumentFile(frames[size_t(m_debugFrame)].file))
        stoppedLine = frames[size_t(m_debugFrame)].line;
    m_view->SetDebugMarks(marks, stoppedLine);
}

// The program's own output goes where an embedded run's goes; the adapter's notes (the build, logpoints) to the
// message list.
void CMainFrame::ShowDebugOutput(const QString& category, const QString& text) {
    if (category == QStringLiteral("stdout") || category == QStringLiteral("stderr")) {
        m_console->AppendOutput(text);
        return;
    }
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) m_info->AddMessage(line.toStdString());
}

// A line for the INPUT of a program on the embedded machine or a board: the adapter takes it while the program runs (a stopped program gets it
// when it goes on).
void CMainFrame::SendDebugInput(const QString& line) {
    if (!m_debugger->Active() || m_debugger->Machine() == DebugOn::Desktop) return;
    m_console->AllowInput();
    m_debugger->Client().SendInput(line.toStdString());
}

// Once per stop: the text the program runs is not the text in the editor any more.
void CMainFrame::OfferDebugRestart() {
    if (m_debugger->Client().CurrentState() != CDebugClient::State::Stopped) return;
    if (!m_dialogs->AskRestartDebugging(this, IdeWindowText::kRestartAfterEdit)) return;
    const DebugOn machine = m_debugger->Machine();
    m_debugger->Kill();
    OnCompile();
    if (m_doc->HasCurrentBuild()) OnDebugStart(machine);
}

// While the program is stopped, a name under the pointer shows its value: asked of the adapter the first time,
// shown when the answer comes, and known from then on until the program moves.
QString CMainFrame::DebugHoverText(int line, int column) {
    const CDebugClient& client = m_debugger->Client();
    if (client.CurrentState() != CDebugClient::State::Stopped || m_debugFrame >= int(client.Frames().size()))
        return QString();
    const QString name = NameAt(m_view->document()->findBlockByNumber(line - 1).text(), column);
    if (name.isEmpty()) return QString();
    if (const auto known = m_hoverValues.find(name.toUpper()); known != m_hoverValues.end()) return known.value();
    m_debugger->Client().Evaluate(
        name.toStdString(), client.Frames()[size_t(m_debugFrame)].id, "hover",
        [this, name](bool success, const nlohmann::json& body, const std::string&) {
            if (!success || !body.is_object() || !body.contains("result") || !body["result"].is_string()) return;
            const QString text = name + QStringLiteral(" = ") + FromUtf8(body["result"].get<std::string>());
            m_hoverValues.insert(name.toUpper(), text);
            if (m_view->viewport()->underMouse()) QToolTip::showText(QCursor::pos(), text, m_view->viewport());
        });
    return QString();
}
