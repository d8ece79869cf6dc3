// A run that stops with a run-time error in the runner's window: the line the map names follows the machine's own
// report in the console, and the entry gives 1, also when the window is closed instead of a final key.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "WindowTestSupport.h"
#include "asm/Assembler.h"
#include "asm/LineMap.h"
#include "runner/RunnerEntry.h"
#include "runner/qt/ConsoleView.h"
#include "runner/qt/WindowSession.h"
#include "util/MemoryStream.h"
#include "vm/VirtualMachine.h"

namespace fs = std::filesystem;

class WindowRunErrorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void RunTimeErrorNamesItsLine();
    void ClosingAfterTheErrorKeepsItsExitStatus();
};

void WindowRunErrorTest::RunTimeErrorNamesItsLine() {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const fs::path folder = fs::temp_directory_path() / ("kestrel-window-error-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string text = "OUT 0,7\nCAL int DIV r0,0\nEXIT\n";  // the CAL at 0ah
    std::ofstream(folder / "prog.cod", std::ios::binary) << text;
    VirtualMachine assembled;
    CMemoryStream source;
    source.Write(text.data(), static_cast<int>(text.size()));
    // Writing leaves the stream's position at its end, so it goes back to the start before the
    // assembler reads the text.
    source.Seek(0, 0);
    QCOMPARE(CAssembler().Assemble(assembled, source), 0);
    CLineMap map;
    map.SetImage(assembled.Memory(), assembled.Size());
    map.AddRange(0, map.FileNumber("prog.bas"), 1);
    map.AddRange(10, 1, 2);
    QVERIFY(map.Write((folder / "prog.map").string()));

    CWindowSession session;
    session.Window().show();
    // RunnerEntry does not return until the final key is taken, and keys typed ahead of that wait
    // are dropped. The timer therefore keeps typing every 200 ms instead of once.
    QTimer typist;  // the final key
    QObject::connect(&typist, &QTimer::timeout, [&] { QTest::keyClicks(&session.Window(), "x"); });
    typist.start(200);
    // The entry gets only the path of prog.cod, so the map has to lie beside it as prog.map.
    QCOMPARE(RunnerEntry(session.Machine(), session, (folder / "prog.cod").string()), kExitRunError);
    session.Window().FlushConsole();
    const QString shown = session.Window().Console().toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("[Vm Error]: 1 at RP=ah\n\nprog.bas:2: run-time error 1: division by zero\n")),
             qPrintable(shown));
    fs::remove_all(folder);
}

// Once the program has ended, closing the window asks nothing and does not end the process with 0: the entry goes
// on and reports the error's exit status.
void WindowRunErrorTest::ClosingAfterTheErrorKeepsItsExitStatus() {
    const fs::path folder = fs::temp_directory_path() / ("kestrel-window-close-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "div.cod", std::ios::binary) << "OUT 0,7\nCAL int DIV r0,0\nEXIT\n";

    CWindowSession session;
    int asked = 0;
    bool exited = false;
    session.Window().SetCloseQuestion(std::make_unique<FakeCloseQuestion>(true, &asked));
    session.Window().SetExitAction([&](int) { exited = true; });
    session.Window().show();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (session.Window().EndedNoteShown())
            session.Window().close();
    });
    closer.start(20);
    QCOMPARE(RunnerEntry(session.Machine(), session, (folder / "div.cod").string()), kExitRunError);
    QCOMPARE(asked, 0);
    QVERIFY(!exited);
    QVERIFY(!session.Window().isVisible());
    fs::remove_all(folder);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowRunErrorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowRunErrorTest.moc"
