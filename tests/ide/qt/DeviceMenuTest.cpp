// The Device menu offscreen against boards QEMU emulates with the kit's loader firmware, which the IDE starts
// itself: Upload and Run with the output and a typed line in the device console and the upload's progress, Stop of
// an endless loop and an upload after it on the same board, and the debugger on the board (F9, the board's start,
// the Variables pane, F10, Shift+F5, and a session after one whose adapter was killed). Skipped without QEMU or the firmware (the ARM toolchain).
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include "IdeTestSupport.h"
#include "ide/qt/DebugController.h"
#include "ide/qt/DebugVariablesPane.h"
#include "ide/qt/DeviceConsole.h"
#include "ide/qt/DeviceController.h"
#include "ide/qt/InfoView.h"
#include "ide/qt/KestrelView.h"

using namespace IdeCommand;

namespace {

// QEMU boots in a second; an ASan build on a busy machine is slow.
constexpr int kWaitMs = 90000;

// The scratch kit with the real kestrel (the board's debug adapter) and the loader firmware of `board` beside it.
bool UseRealKit(const ScratchKit& kit, const char* board) {
    const QString loader = QStringLiteral(KESTREL_LOADER_DIR "/%1/loader.elf").arg(QLatin1String(board));
    if (!QFile::exists(loader) || QStandardPaths::findExecutable(QStringLiteral("qemu-system-arm")).isEmpty())
        return false;
    for (const char* name : {"kestrel", "stdlib", "function"}) {
        QFile::remove(kit.File(name));
        if (!QFile::link(QStringLiteral(KESTREL_BIN_DIR "/") + name, kit.File(name))) return false;
    }
    const QString folder = kit.File(QStringLiteral("firmware/") + QLatin1String(board));
    return QDir().mkpath(folder) && QFile::link(loader, folder + "/loader.elf");
}

void ChooseBoard(CMainFrame& frame, const char* board) {
    for (QAction* item : frame.Action(DeviceUpload)->parent()->findChildren<QAction*>())
        if (item->data().toString() == QLatin1String(board)) item->trigger();
}

bool WaitForMessage(CMainFrame& frame, const QString& text) {
    return QTest::qWaitFor([&] { return frame.Info().Lines().join('\n').contains(text); }, kWaitMs);
}

} // namespace

class DeviceMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { UsePrivateSettingsAndState(); }
    void UploadAndRunShowsTheOutputAndTakesTypedInput();
    void StopEndsALoopAndTheBoardTakesTheNextUpload();
    void TheDebuggerStopsOnTheBoard();
};

void DeviceMenuTest::UploadAndRunShowsTheOutputAndTakesTypedInput() {
    ScratchKit kit;
    if (!UseRealKit(kit, "microbit")) QSKIP("no qemu-system-arm or no micro:bit loader firmware");
    ScriptedDialogs dialogs;
    dialogs.compileAnswers = {true};
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("twice.bas"), "INPUT N\nPRINT \"twice \"; N * 2\n");
    QVERIFY(frame->OpenFile(kit.File("twice.bas")));
    ChooseBoard(*frame, "microbit");
    QCOMPARE(frame->Device().EmulatedMachine(), QStringLiteral("microbit"));

    QSignalSpy progress(&frame->Device(), &CDeviceController::Progress);
    frame->Action(DeviceUploadRun)->trigger();
    QVERIFY(frame->UploadProgress().isVisible());
    QVERIFY(!frame->Action(DeviceUpload)->isEnabled());
    QVERIFY2(QTest::qWaitFor([&] { return frame->Console().WaitsForInput(); }, kWaitMs),
             qPrintable(frame->Info().Lines().join('\n')));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toInt(), progress.last().at(1).toInt());  // the last report is the whole image
    QVERIFY(!frame->UploadProgress().isVisible());
    QVERIFY(frame->Info().Lines().join('\n').contains("board: microbit"));

    QTest::keyClicks(&frame->Console().Input(), QStringLiteral("21"));
    QTest::keyClick(&frame->Console().Input(), Qt::Key_Return);
    QVERIFY2(WaitForMessage(*frame, "Board: the program ended"), qPrintable(frame->Info().Lines().join('\n')));
    // The output list's lines, as the board prints them: the text, then the number.
    QVERIFY2(frame->Console().OutputText().contains("twice \n42"), qPrintable(frame->Console().OutputText()));
    QVERIFY(frame->Action(DeviceUpload)->isEnabled());
    QVERIFY(!frame->Action(DeviceStop)->isEnabled());
}

void DeviceMenuTest::StopEndsALoopAndTheBoardTakesTheNextUpload() {
    ScratchKit kit;
    if (!UseRealKit(kit, "lm3s6965evb")) QSKIP("no qemu-system-arm or no lm3s6965evb loader firmware");
    ScriptedDialogs dialogs;
    dialogs.compileAnswers = {true, true};
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("spin.bas"), "I = 0\nWHILE 1 = 1\n  I = I + 1\nWEND\n");
    QVERIFY(frame->OpenFile(kit.File("spin.bas")));
    ChooseBoard(*frame, "lm3s6965evb");
    frame->Action(DeviceUploadRun)->trigger();
    QVERIFY(WaitForMessage(*frame, "uploaded"));
    QVERIFY(frame->Action(DeviceStop)->isEnabled());
    frame->Action(DeviceStop)->trigger();
    QVERIFY2(WaitForMessage(*frame, "Board: the program was stopped"), qPrintable(frame->Info().Lines().join('\n')));

    // The emulated board stays up and listens again: an upload alone goes to it.
    frame->Action(DeviceUpload)->trigger();
    QVERIFY2(QTest::qWaitFor([&] { return frame->Info().Lines().filter("Board: uploaded").size() == 1; }, kWaitMs),
             qPrintable(frame->Info().Lines().join('\n')));
}

void DeviceMenuTest::TheDebuggerStopsOnTheBoard() {
    ScratchKit kit;
    if (!UseRealKit(kit, "lm3s6965evb")) QSKIP("no qemu-system-arm or no lm3s6965evb loader firmware");
    ScriptedDialogs dialogs;
    dialogs.compileAnswers = {true};
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    WriteFileBytes(kit.File("count.bas"), "T = 0\nI = 1\nWHILE I <= 3\n  T = T + I\n  I = I + 1\nWEND\nPRINT T\n");
    QVERIFY(frame->OpenFile(kit.File("count.bas")));
    ChooseBoard(*frame, "lm3s6965evb");
    frame->View().GoToLine(4);
    QTest::keyClick(&frame->View(), Qt::Key_F9);
    QCOMPARE(frame->View().BreakpointMarks().size(), 1);
    frame->Action(DeviceDebug)->trigger();
    const auto stoppedAt = [&](int line) {
        return QTest::qWaitFor([&] {
            return frame->Debugger().Client().CurrentState() == CDebugClient::State::Stopped && frame->View().StoppedLine() == line;
        }, kWaitMs);
    };
    QVERIFY2(stoppedAt(4), qPrintable(frame->Info().Lines().join('\n')));
    QCOMPARE(frame->Debugger().Machine(), DebugOn::Board);
    QVERIFY(!frame->Action(DeviceUploadRun)->isEnabled());  // the board is the debugger's now
    QTreeWidgetItem* item = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (item = frame->VariablesPane().Find(QStringLiteral("Globals"), "I")) != nullptr; }, kWaitMs));
    QCOMPARE(item->text(CDebugVariablesPane::ValueColumn), QStringLiteral("1"));
    QTest::keyClick(&frame->View(), Qt::Key_F10);
    QVERIFY(stoppedAt(5));
    QTest::keyClick(&frame->View(), Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(QTest::qWaitFor([&] { return frame->Debugger().Client().CurrentState() == CDebugClient::State::Ended; }, kWaitMs));

    // An adapter killed while its program is stopped leaves the board holding it; the next session takes it back.
    frame->Action(DeviceDebug)->trigger();
    QVERIFY(stoppedAt(4));
    frame->Debugger().Kill();
    frame->Action(DeviceDebug)->trigger();
    QVERIFY2(stoppedAt(4), qPrintable(frame->Info().Lines().join('\n')));
    QVERIFY(frame->Info().Lines().join('\n').contains("stopping the program it runs"));
}

QTEST_MAIN(DeviceMenuTest)
#include "DeviceMenuTest.moc"
