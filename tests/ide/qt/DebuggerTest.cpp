// The IDE's debugger driven by its keys, offscreen, against the kit's real debug adapters: `gantry --dap` for the
// desktop machine and `kestrel --embedded-dap` for the embedded one, on the same program and the same session.
#include <initializer_list>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <QTreeWidget>

#include "IdeTestSupport.h"
#include "ide/debugger/DebugAdapterTable.h"
#include "ide/qt/DebugBreakpointsPane.h"
#include "ide/qt/DebugCallStackPane.h"
#include "ide/qt/DebugController.h"
#include "ide/qt/DebugHistoryPane.h"
#include "ide/qt/DebugVariablesPane.h"
#include "ide/qt/DebugWatchPane.h"
#include "ide/qt/DeviceConsole.h"
#include "ide/qt/IdeWindowTexts.h"
#include "ide/qt/InfoView.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/KestrelView.h"

using namespace IdeCommand;

namespace {

// Adapters start, build nothing and answer at once, but an ASan build on a busy machine is slow.
constexpr int kWaitMs = 60000;

const QByteArray kProgram = "' debug.bas: a loop that calls a procedure.\n" // 1
                            "SUB SHOW(N%)\n"                               // 2
                            "  PRINT N%\n"                                 // 3
                            "END SUB\n"                                    // 4
                            "TOTAL = 0\n"                                  // 5
                            "I = 1\n"                                      // 6
                            "WHILE I <= 3\n"                               // 7
                            "  SHOW(I * 2)\n"                              // 8
                            "  TOTAL = TOTAL + I\n"                        // 9
                            "  I = I + 1\n"                                // 10
                            "WEND\n"                                       // 11
                            "PRINT \"total \"; TOTAL\n";                   // 12

// The scratch kit with the real runner and IDE beside it, so the adapters are the kit's own.
void UseRealAdapters(const ScratchKit& kit) {
    for (const char* name : {"gantry", "kestrel", "stdlib", "function"}) {
        QFile::remove(kit.File(name));
        QVERIFY(QFile::link(QStringLiteral(KESTREL_BIN_DIR "/") + name, kit.File(name)));
    }
}

CDebugClient::State StateOf(CMainFrame& frame) { return frame.Debugger().Client().CurrentState(); }

bool WaitForStop(CMainFrame& frame, int line) {
    return QTest::qWaitFor([&] { return StateOf(frame) == CDebugClient::State::Stopped && frame.View().StoppedLine() == line; },
                           kWaitMs);
}

// The value the Variables pane shows for a global, once its answer has come.
QString GlobalValue(CMainFrame& frame, const QString& name) {
    QTreeWidgetItem* item = nullptr;
    (void)QTest::qWaitFor([&] { return (item = frame.VariablesPane().Find(QStringLiteral("Globals"), name)) != nullptr; }, kWaitMs);
    return item ? item->text(CDebugVariablesPane::ValueColumn) : QString();
}

void Press(CMainFrame& frame, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&frame.View(), key, modifiers);
}

// `name` with `text` in the scratch kit, opened and compiled; false when it could not be opened.
bool OpenCompiled(CMainFrame& frame, const ScratchKit& kit, const QString& name, const QByteArray& text) {
    WriteFileBytes(kit.File(name), text);
    if (!frame.OpenFile(kit.File(name))) return false;
    frame.Action(Compile)->trigger();
    return true;
}

// F9 on each of the lines.
void ToggleBreakpoints(CMainFrame& frame, std::initializer_list<int> lines) {
    for (int line : lines) {
        frame.View().GoToLine(line);
        Press(frame, Qt::Key_F9);
    }
}

} // namespace

class DebuggerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { UsePrivateSettingsAndState(); }
    void BreakStepLookAndStop_data();
    void BreakStepLookAndStop();
    void RunToCursorSetNextWatchHoverAndChangeAValue();
    void ARunTimeErrorStopsAtItsStatementAndAnEditOffersARestart_data();
    void ARunTimeErrorStopsAtItsStatementAndAnEditOffersARestart();
    void ConditionsHitCountsAndDisabledBreakpoints();
    void PauseStopsAnEndlessLoop();
    void InputComesFromTheDeviceConsole();
    void AnAdapterThatCannotStartIsNamed();
    void TheDebugMenuHoldsItsCommandsWithTheirKeys();
    void AClickInTheGutterSetsAndRemovesABreakpoint();
};

void DebuggerTest::BreakStepLookAndStop_data() {
    QTest::addColumn<int>("start");
    QTest::newRow("desktop") << int(DebugStart);
    QTest::newRow("embedded") << int(DebugEmbeddedStart);
}

// F9 on a line in the loop, start (F5 or the embedded start): the program stops there with the arrow on the line
// and the Variables pane showing I; F11 goes into the procedure (two frames), Shift+F11 leaves it, F10 moves on a
// line, F5 comes round to the breakpoint with I one more, two steps back show I as it was, and Shift+F5 ends the
// session.
void DebuggerTest::BreakStepLookAndStop() {
    QFETCH(int, start);
    ScratchKit kit;
    UseRealAdapters(kit);
    ScriptedDialogs dialogs;
    dialogs.compileAnswers = {true};
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    WriteFileBytes(kit.File("debug.bas"), kProgram);
    QVERIFY(frame->OpenFile(kit.File("debug.bas")));

    frame->View().GoToLine(8);
    Press(*frame, Qt::Key_F9);
    QCOMPARE(frame->View().BreakpointMarks().size(), 1);
    QCOMPARE(frame->View().BreakpointMarks().first().line, 8);

    if (start == DebugStart) Press(*frame, Qt::Key_F5);
    else frame->Action(DebugEmbeddedStart)->trigger();
    QVERIFY2(dialogs.calls.filter("compile?").size() == 1, qPrintable(dialogs.calls.join(" | ")));
    QVERIFY2(WaitForStop(*frame, 8), qPrintable(frame->statusBar()->currentMessage()));
    QCOMPARE(frame->Debugger().Machine(), start == DebugStart ? DebugOn::Desktop : DebugOn::Embedded);
    QCOMPARE(GlobalValue(*frame, "I"), QStringLiteral("1"));
    QVERIFY(frame->findChild<QDockWidget*>("VariablesDock")->isVisible());

    Press(*frame, Qt::Key_F11);
    QVERIFY(WaitForStop(*frame, 3));
    QCOMPARE(frame->CallStackPane().topLevelItemCount(), 2);
    QCOMPARE(frame->CallStackPane().topLevelItem(0)->text(0), QStringLiteral("SHOW"));
    // The caller's frame: its line gets the arrow; back to the procedure's own.
    frame->CallStackPane().setCurrentItem(frame->CallStackPane().topLevelItem(1));
    QCOMPARE(frame->View().StoppedLine(), 8);
    frame->CallStackPane().setCurrentItem(frame->CallStackPane().topLevelItem(0));
    QCOMPARE(frame->View().StoppedLine(), 3);
    QVERIFY(QTest::qWaitFor([&] { return frame->VariablesPane().Find(QStringLiteral("Locals"), QStringLiteral("N%")) ||
                                         frame->VariablesPane().Find(QStringLiteral("Locals"), QStringLiteral("N")); }, kWaitMs));
    Press(*frame, Qt::Key_F11, Qt::ShiftModifier);
    QVERIFY(WaitForStop(*frame, 9));
    QCOMPARE(frame->CallStackPane().topLevelItemCount(), 1);
    Press(*frame, Qt::Key_F10);
    QVERIFY(WaitForStop(*frame, 10));
    Press(*frame, Qt::Key_F10);
    QVERIFY(WaitForStop(*frame, 7));
    Press(*frame, Qt::Key_F5);
    QVERIFY(WaitForStop(*frame, 8));
    QCOMPARE(GlobalValue(*frame, "I"), QStringLiteral("2"));
    if (start == DebugEmbeddedStart) QVERIFY2(frame->Console().OutputText().contains("2"), qPrintable(frame->Console().OutputText()));
    // Two steps back: before I = I + 1 of the first turn, with I as it was then; the History pane marks the place.
    QVERIFY(frame->Action(DebugStepBack)->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return frame->HistoryPane().MarkedRow() == frame->HistoryPane().topLevelItemCount() - 1; }, kWaitMs));
    const int liveRow = frame->HistoryPane().MarkedRow();
    Press(*frame, Qt::Key_F10, Qt::AltModifier);
    QVERIFY(WaitForStop(*frame, 7));
    Press(*frame, Qt::Key_F10, Qt::AltModifier);
    QVERIFY(WaitForStop(*frame, 10));
    QCOMPARE(GlobalValue(*frame, "I"), QStringLiteral("1"));
    QVERIFY(QTest::qWaitFor([&] { return frame->HistoryPane().MarkedRow() >= 0 && frame->HistoryPane().MarkedRow() < liveRow - 1; }, kWaitMs));
    QVERIFY(frame->HistoryPane().topLevelItem(frame->HistoryPane().MarkedRow())->text(1).endsWith(":10"));

    Press(*frame, Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(QTest::qWaitFor([&] { return StateOf(*frame) == CDebugClient::State::Ended; }, kWaitMs));
    QCOMPARE(frame->View().StoppedLine(), 0);
    QVERIFY(!frame->Action(DebugStepOver)->isEnabled());
    QVERIFY(frame->Action(DebugStart)->isEnabled());
    // The breakpoint stays for the next session.
    QCOMPARE(frame->View().BreakpointMarks().size(), 1);
}

// On the embedded machine, whose output the device console shows: a breakpoint on a line without code stands on
// the next one with code; Ctrl+F10 runs to the caret's line, Ctrl+Shift+F10 goes back to run a statement again,
// a watch and the hover show values, and a value changed in the Variables pane changes what the program prints.
void DebuggerTest::RunToCursorSetNextWatchHoverAndChangeAValue() {
    ScratchKit kit;
    UseRealAdapters(kit);
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QVERIFY(OpenCompiled(*frame, kit, QStringLiteral("debug.bas"), kProgram));
    ToggleBreakpoints(*frame, {9, 11});
    frame->Action(DebugEmbeddedStart)->trigger();
    QVERIFY(WaitForStop(*frame, 9));
    QCOMPARE(frame->BreakpointsPane().topLevelItem(1)->text(CDebugBreakpointsPane::PlaceColumn),
             QStringLiteral("debug.bas:12 (set on line 11)"));
    QCOMPARE(frame->View().BreakpointMarks().last().line, 12);
    QVERIFY(frame->Console().OutputText().startsWith("2"));

    frame->WatchPane().AddExpression(QStringLiteral("I * 10"));
    QVERIFY(QTest::qWaitFor([&] { return frame->WatchPane().topLevelItem(0)->text(1) == QStringLiteral("10"); }, kWaitMs));

    frame->View().GoToLine(10);
    Press(*frame, Qt::Key_F10, Qt::ControlModifier);
    QVERIFY(WaitForStop(*frame, 10));
    frame->View().GoToLine(9);
    Press(*frame, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(WaitForStop(*frame, 9));
    QCOMPARE(GlobalValue(*frame, "TOTAL"), QStringLiteral("1"));

    // The pointer on TOTAL: the first look asks the adapter, a later one shows the value.
    const QTextBlock line = frame->View().document()->findBlockByNumber(8);
    QTextCursor onTotal(line);
    onTotal.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    const QPoint at = frame->View().cursorRect(onTotal).center();
    QVERIFY(QTest::qWaitFor([&] {
        QHelpEvent help(QEvent::ToolTip, at, frame->View().viewport()->mapToGlobal(at));
        QApplication::sendEvent(frame->View().viewport(), &help);
        return QToolTip::text().contains(QStringLiteral("TOTAL = 1"));
    }, kWaitMs));

    QTreeWidgetItem* i = frame->VariablesPane().Find(QStringLiteral("Globals"), QStringLiteral("I"));
    QVERIFY(i);
    i->setText(CDebugVariablesPane::ValueColumn, QStringLiteral("3"));
    QVERIFY2(QTest::qWaitFor([&] { return frame->WatchPane().topLevelItem(0)->text(1) == QStringLiteral("30"); }, kWaitMs), qPrintable(frame->statusBar()->currentMessage()));
    Press(*frame, Qt::Key_F5);
    QVERIFY(WaitForStop(*frame, 12));
    Press(*frame, Qt::Key_F5);
    QVERIFY(QTest::qWaitFor([&] { return StateOf(*frame) == CDebugClient::State::Ended; }, kWaitMs));
    // The embedded machine writes each PRINT item as a line of its own.
    QVERIFY2(frame->Console().OutputText().contains(QRegularExpression("total\\s+4\\b")), qPrintable(frame->Console().OutputText()));
}

void DebuggerTest::ARunTimeErrorStopsAtItsStatementAndAnEditOffersARestart_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("restart");
    QTest::newRow("desktop, restart declined") << int(DebugStart) << false;
    QTest::newRow("embedded, restart taken") << int(DebugEmbeddedStart) << true;
}

// A division by zero stops the program at its statement with the runner's message. An edit of the source then
// offers, once, to rebuild and start again: declined, the program stays stopped; taken, the edited program (its
// failing line now a comment) is built and runs to its end.
void DebuggerTest::ARunTimeErrorStopsAtItsStatementAndAnEditOffersARestart() {
    QFETCH(int, start);
    QFETCH(bool, restart);
    ScratchKit kit;
    UseRealAdapters(kit);
    ScriptedDialogs dialogs;
    dialogs.restartAnswers = {restart};
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QVERIFY(OpenCompiled(*frame, kit, QStringLiteral("fail.bas"),
                         "' fail.bas\nA = 0\nPRINT \"before\"\nB = 10 / A\nPRINT \"after\"\n"));
    QSignalSpy stops(&frame->Debugger(), &CDebugController::Stopped);
    frame->Action(Id(start))->trigger();
    QVERIFY(WaitForStop(*frame, 4));
    QCOMPARE(frame->Debugger().Client().LastStop().reason, std::string("exception"));
    QVERIFY2(frame->statusBar()->currentMessage().contains(QStringLiteral("division by zero")),
             qPrintable(frame->statusBar()->currentMessage()));

    QTest::keyClicks(&frame->View(), "' ");
    QVERIFY(QTest::qWaitFor([&] { return !dialogs.calls.filter("restart?").isEmpty(); }, kWaitMs));
    if (!restart) {
        QTest::keyClicks(&frame->View(), "x");
        QTest::qWait(50);
        QCOMPARE(dialogs.calls.filter("restart?").size(), 1);
        QCOMPARE(StateOf(*frame), CDebugClient::State::Stopped);
        Press(*frame, Qt::Key_F5, Qt::ShiftModifier);
    }
    QVERIFY(QTest::qWaitFor([&] { return StateOf(*frame) == CDebugClient::State::Ended; }, kWaitMs));
    if (restart) {
        QVERIFY(ReadFileBytes(kit.File("fail.bas")).contains("' B = 10 / A"));
        QVERIFY(frame->Doc().HasCurrentBuild());
        QCOMPARE(stops.size(), 1);
        QVERIFY2(frame->Console().OutputText().contains("after"), qPrintable(frame->Console().OutputText()));
    }
}

// A hit count and a condition edited in the Breakpoints pane decide where the program stops, a log message makes
// a breakpoint print instead, a watched variable stops the program after it changed; unchecked, a breakpoint stops
// the program no more.
void DebuggerTest::ConditionsHitCountsAndDisabledBreakpoints() {
    ScratchKit kit;
    UseRealAdapters(kit);
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QVERIFY(OpenCompiled(*frame, kit, QStringLiteral("debug.bas"), kProgram));
    ToggleBreakpoints(*frame, {8, 9, 10});
    CDebugBreakpointsPane& pane = frame->BreakpointsPane();
    QCOMPARE(pane.topLevelItemCount(), 3);
    pane.topLevelItem(0)->setText(CDebugBreakpointsPane::HitCountColumn, QStringLiteral("2"));
    pane.topLevelItem(1)->setText(CDebugBreakpointsPane::ConditionColumn, QStringLiteral("I = 3"));
    pane.topLevelItem(2)->setText(CDebugBreakpointsPane::LogMessageColumn, QStringLiteral("I is {I}"));
    QVERIFY(frame->View().BreakpointMarks().at(2).logs);
    QVERIFY(!frame->View().BreakpointMarks().at(0).logs);
    frame->Action(DebugEmbeddedStart)->trigger();
    QVERIFY(WaitForStop(*frame, 8));
    QCOMPARE(GlobalValue(*frame, "I"), QStringLiteral("2"));
    // The logpoint printed instead of stopping, into the message list.
    QVERIFY2(frame->Info().Lines().contains(QStringLiteral("I is 1")), qPrintable(frame->Info().Lines().join(" | ")));
    // Watching TOTAL: the program stops after the statement that changed it, on the statement after it.
    (void)GlobalValue(*frame, "TOTAL");
    frame->VariablesPane().ToggleWatch(frame->VariablesPane().Find(QStringLiteral("Globals"), QStringLiteral("TOTAL")));
    QVERIFY(QTest::qWaitFor([&] { return frame->Debugger().Client().DataBreakpoints().size() == 1; }, kWaitMs));
    Press(*frame, Qt::Key_F5);
    QVERIFY(WaitForStop(*frame, 10));
    QCOMPARE(frame->Debugger().Client().LastStop().reason, std::string("data breakpoint"));
    QCOMPARE(GlobalValue(*frame, "TOTAL"), QStringLiteral("3"));
    QVERIFY(QTest::qWaitFor([&] {
        QTreeWidgetItem* total = frame->VariablesPane().Find(QStringLiteral("Globals"), QStringLiteral("TOTAL"));
        return total && !total->icon(0).isNull();
    }, kWaitMs));
    frame->VariablesPane().ToggleWatch(frame->VariablesPane().Find(QStringLiteral("Globals"), QStringLiteral("TOTAL")));
    QVERIFY(QTest::qWaitFor([&] { return frame->Debugger().Client().DataBreakpoints().empty(); }, kWaitMs));
    Press(*frame, Qt::Key_F5);
    QVERIFY(WaitForStop(*frame, 9));
    QCOMPARE(GlobalValue(*frame, "I"), QStringLiteral("3"));
    pane.topLevelItem(1)->setCheckState(CDebugBreakpointsPane::PlaceColumn, Qt::Unchecked);
    QCOMPARE(frame->View().BreakpointMarks().at(1).line, 9);
    QCOMPARE(frame->View().BreakpointMarks().at(1).enabled, false);
    Press(*frame, Qt::Key_F5);
    QVERIFY(QTest::qWaitFor([&] { return StateOf(*frame) == CDebugClient::State::Ended; }, kWaitMs));
    QVERIFY2(frame->Console().OutputText().contains(QRegularExpression("total\\s+6\\b")), qPrintable(frame->Console().OutputText()));
}

void DebuggerTest::PauseStopsAnEndlessLoop() {
    ScratchKit kit;
    UseRealAdapters(kit);
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(OpenCompiled(*frame, kit, QStringLiteral("loop.bas"),
                         "' loop.bas\nI = 0\nWHILE 1 = 1\n  I = I + 1\nWEND\n"));
    frame->Action(DebugEmbeddedStart)->trigger();
    QVERIFY(QTest::qWaitFor([&] { return frame->Action(DebugPause)->isEnabled(); }, kWaitMs));
    QVERIFY(!frame->Action(DebugStepOver)->isEnabled());
    frame->Action(DebugPause)->trigger();
    QVERIFY(QTest::qWaitFor([&] { return StateOf(*frame) == CDebugClient::State::Stopped; }, kWaitMs));
    QCOMPARE(frame->Debugger().Client().LastStop().reason, std::string("pause"));
    QVERIFY(frame->View().StoppedLine() == 3 || frame->View().StoppedLine() == 4);
    QVERIFY(GlobalValue(*frame, "I").toInt() > 0);
    frame->Action(DebugStop)->trigger();
    QVERIFY(QTest::qWaitFor([&] { return StateOf(*frame) == CDebugClient::State::Ended; }, kWaitMs));
}

// On the embedded machine INPUT reads what is typed into the device console, also a line typed while the program
// was stopped (it goes when the program goes on).
void DebuggerTest::InputComesFromTheDeviceConsole() {
    ScratchKit kit;
    UseRealAdapters(kit);
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(OpenCompiled(*frame, kit, QStringLiteral("ask.bas"),
                         "' ask.bas\nINPUT N\nPRINT \"got \"; N * 2\nINPUT M\nPRINT \"then \"; M\n"));
    frame->View().GoToLine(4);
    frame->Action(DebugToggleBreakpoint)->trigger();
    frame->Action(DebugEmbeddedStart)->trigger();
    QVERIFY(QTest::qWaitFor([&] { return frame->Console().WaitsForInput(); }, kWaitMs));
    QTest::keyClicks(&frame->Console().Input(), "21");
    QTest::keyClick(&frame->Console().Input(), Qt::Key_Return);
    QVERIFY2(WaitForStop(*frame, 4), qPrintable(frame->Console().OutputText()));
    QVERIFY2(frame->Console().OutputText().contains(QRegularExpression("got\\s+42")), qPrintable(frame->Console().OutputText()));
    QVERIFY(frame->Console().WaitsForInput());
    QTest::keyClicks(&frame->Console().Input(), "7");
    QTest::keyClick(&frame->Console().Input(), Qt::Key_Return);
    Press(*frame, Qt::Key_F5);
    QVERIFY(QTest::qWaitFor([&] { return StateOf(*frame) == CDebugClient::State::Ended; }, kWaitMs));
    QVERIFY2(frame->Console().OutputText().contains(QRegularExpression("then\\s+7")), qPrintable(frame->Console().OutputText()));
    QVERIFY(!frame->Console().WaitsForInput());
}

// The scratch kit's runner is a stand-in that ends at once, and it has no `kestrel`: neither start hangs, and the
// status bar tells what went wrong.
void DebuggerTest::AnAdapterThatCannotStartIsNamed() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    WriteFileBytes(kit.File("debug.bas"), kProgram);
    QVERIFY(frame->OpenFile(kit.File("debug.bas")));
    QFile::link(QStringLiteral(KESTREL_BIN_DIR "/stdlib"), kit.File("stdlib"));
    frame->Action(Compile)->trigger();
    frame->Action(DebugEmbeddedStart)->trigger();
    QVERIFY2(frame->statusBar()->currentMessage().contains(kit.File("kestrel")), qPrintable(frame->statusBar()->currentMessage()));
    QVERIFY(!frame->Debugger().Active());
    Press(*frame, Qt::Key_F5);
    QVERIFY(QTest::qWaitFor([&] { return StateOf(*frame) == CDebugClient::State::Ended; }, kWaitMs));
    QVERIFY(frame->Action(DebugStart)->isEnabled());
    QVERIFY(!frame->Action(DebugStop)->isEnabled());
    QVERIFY2(frame->statusBar()->currentMessage().contains(kit.File("gantry")), qPrintable(frame->statusBar()->currentMessage()));
}

void DebuggerTest::TheDebugMenuHoldsItsCommandsWithTheirKeys() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const struct {
        Id id;
        const char* key;
        bool enabledWhenIdle;
    } commands[] = {
        {DebugStart, "F5", true},           {DebugStop, "Shift+F5", false},
        {DebugToggleBreakpoint, "F9", true}, {DebugStepOver, "F10", false},
        {DebugStepInto, "F11", false},       {DebugStepOut, "Shift+F11", false},
        {DebugRunToCursor, "Ctrl+F10", false}, {DebugSetNextStatement, "Ctrl+Shift+F10", false},
        {DebugStepBack, "Alt+F10", false},   {DebugReverseContinue, "Alt+F5", false},
        {DebugEmbeddedStart, "Ctrl+Alt+F5", true},
    };
    for (const auto& command : commands) {
        QAction* action = frame->Action(command.id);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(command.key)));
        QCOMPARE(action->isEnabled(), command.enabledWhenIdle);
        QVERIFY2(!action->icon().isNull() || command.id == DebugRunToCursor || command.id == DebugSetNextStatement,
                 command.key);
    }
}

void DebuggerTest::AClickInTheGutterSetsAndRemovesABreakpoint() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    Q_EMIT frame->View().BreakpointClicked(1); // an untitled text has no file to hold it
    QCOMPARE(frame->View().BreakpointMarks().size(), 0);
    QCOMPARE(frame->statusBar()->currentMessage(), IdeWindowText::kBreakpointNeedsFile);
    WriteFileBytes(kit.File("debug.bas"), kProgram);
    QVERIFY(frame->OpenFile(kit.File("debug.bas")));
    QSignalSpy clicked(&frame->View(), &CodeEditor::BreakpointClicked);
    Q_EMIT frame->View().BreakpointClicked(6);
    QCOMPARE(frame->View().BreakpointMarks().size(), 1);
    QCOMPARE(frame->BreakpointsPane().topLevelItemCount(), 1);
    QCOMPARE(frame->BreakpointsPane().topLevelItem(0)->text(CDebugBreakpointsPane::PlaceColumn), QStringLiteral("debug.bas:6"));
    Q_EMIT frame->View().BreakpointClicked(6);
    QCOMPARE(frame->View().BreakpointMarks().size(), 0);
    QCOMPARE(frame->BreakpointsPane().topLevelItemCount(), 0);
}

QTEST_MAIN(DebuggerTest)
#include "DebuggerTest.moc"
