// Not a test: shows the IDE in one application look, for the pictures in docs/images (see
// docs/images/make-screenshots.sh). It runs until it is ended.
//   ide_screenshot LOOK FILE [SCENE]
// SCENE: "compile" (the default: FILE compiled), "console" (FILE compiled and running on the embedded machine,
// waiting in INPUT after a guess typed into the device console), "run-error" (FILE compiled and run on the
// embedded machine until its run-time error, which is marked), "typing" (FILE as the editor marks it before any
// Compile), "debug" and "debug-history" (FILE, primes.bas, debugged on the embedded machine and stopped at a
// breakpoint in its loop for the fourth time, with SIEVE() open in the Variables pane and two watches; the Call
// Stack in front, or two steps back in the past with the History pane in front), "board" (FILE uploaded to an
// emulated micro:bit and run there, its output in the device console, the Device menu open).
#include <cstdio>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "IdeTestSupport.h"
#include "ide/KitFolders.h"
#include "ide/qt/DebugController.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/DebugVariablesPane.h"
#include "ide/qt/DebugWatchPane.h"
#include "ide/qt/DeviceConsole.h"
#include "ide/qt/DeviceController.h"
#include "ide/qt/KestrelView.h"

namespace {

constexpr int kBreakpointLine = 16; // SIEVE(J) = 1, in the loop that crosses out the multiples of I
constexpr int kLogpointLine = 14;   // J = I * I: a logpoint says where each crossing out begins
constexpr int kStopsBeforeThePicture = 4;
constexpr int kStepsBack = 2;

// A logpoint, F9 on the line, the embedded start, F5 until the fourth stop; then SIEVE() opens and the watches are typed.
void ShowStoppedSession(CMainFrame& frame, bool history) {
    frame.View().GoToLine(kLogpointLine);
    frame.Action(IdeCommand::DebugToggleBreakpoint)->trigger();
    frame.Debugger().Breakpoints().Find(frame.Doc().m_sourcePath, kLogpointLine)->logMessage = "crossing out from {I * I}, step {I}";
    frame.View().GoToLine(kBreakpointLine);
    frame.Action(IdeCommand::DebugToggleBreakpoint)->trigger();
    frame.Action(IdeCommand::DebugEmbeddedStart)->trigger();
    auto stops = std::make_shared<int>(0);
    QObject::connect(&frame.Debugger(), &CDebugController::Stopped, &frame, [&frame, stops, history] {
        if (++*stops < kStopsBeforeThePicture) {
            frame.Debugger().Client().Continue();
            return;
        }
        // The history's picture is taken two statements back in the past.
        if (history && *stops < kStopsBeforeThePicture + kStepsBack) {
            frame.Debugger().Client().StepBack();
            return;
        }
        if (*stops > kStopsBeforeThePicture + (history ? kStepsBack : 0)) return;
        frame.findChild<QDockWidget*>(history ? "HistoryDock" : "CallStackDock")->raise();
        frame.WatchPane().AddExpression(QStringLiteral("I * I"));
        frame.WatchPane().AddExpression(QStringLiteral("SIEVE(J)"));
        auto* poll = new QTimer(&frame);
        QObject::connect(poll, &QTimer::timeout, &frame, [&frame, poll] {
            QTreeWidgetItem* sieve = frame.VariablesPane().Find(QStringLiteral("Globals"), QStringLiteral("SIEVE()"));
            if (!sieve) sieve = frame.VariablesPane().Find(QStringLiteral("Globals"), QStringLiteral("SIEVE"));
            if (!sieve) return;
            sieve->setExpanded(true);
            poll->stop();
        });
        poll->start(100);
    });
}

// Device > Board > emulated micro:bit, Upload and Run; once the run has ended the Device menu opens.
void ShowBoardRun(CMainFrame& frame) {
    frame.Device().ChooseEmulated(QStringLiteral("microbit"));
    frame.Action(IdeCommand::DeviceUploadRun)->trigger();
    QObject::connect(&frame.Device(), &CDeviceController::Finished, &frame, [&frame] {
        for (QAction* menu : frame.menuBar()->actions())
            if (menu->text() == QStringLiteral("De&vice")) frame.menuBar()->setActiveAction(menu);
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fputs("usage: ide_screenshot LOOK FILE [compile|console|run-error|typing|debug|debug-history|board]\n",
                   stderr);
        return 2;
    }
    const QString scene = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("compile");
    ScriptedDialogs dialogs;
    CIdeEnvironment environment{QString::fromStdString(KitFolders::ExecutableFolder()), &dialogs};
    CMainFrame frame(environment);
    frame.OnLook(QString::fromLocal8Bit(argv[1]).toInt());
    if (!frame.OpenFile(QString::fromLocal8Bit(argv[2]))) return 1;
    frame.move(0, 0);
    frame.resize(1100, 720);
    frame.show();
    // "typing": no Compile; what the editor marks by itself after a pause.
    if (scene != QStringLiteral("typing")) frame.OnCompile();
    frame.View().moveCursor(QTextCursor::Start);
    frame.View().GoToLine(12);
    if (scene == QStringLiteral("console")) {
        frame.OnEmbeddedRun();
        // One guess typed and sent, the next one being typed.
        QTimer::singleShot(1500, &frame, [&frame] {
            frame.Console().Input().setText(QStringLiteral("50"));
            Q_EMIT frame.Console().Input().returnPressed();
            QTimer::singleShot(700, &frame, [&frame] { frame.Console().Input().setText(QStringLiteral("75")); });
        });
    } else if (scene == QStringLiteral("run-error")) {
        frame.OnEmbeddedRun();
    } else if (scene == QStringLiteral("board")) {
        ShowBoardRun(frame);
    } else if (scene.startsWith(QStringLiteral("debug"))) {
        ShowStoppedSession(frame, scene == QStringLiteral("debug-history"));
    }
    return QApplication::exec();
}
