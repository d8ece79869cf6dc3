// One run of the runner in its window: the console stream, the window that hosts it and the machine, wired together.
//
// While a session lives, the global console and diagnostics streams write into its console and the global input
// stream reads from it; the previous targets come back when it ends. The session also serves the runner entry as
// its host: the final key is read from the window (which says so under the console), and closing the window at the
// end asks nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "runner/ConsoleStream.h"
#include "runner/RunnerEntry.h"
#include "runner/TerminalMachine.h"
#include "runner/qt/TerminalWindow.h"

class CStream;

class CWindowSession : public RunnerHost {
public:
    CWindowSession();
    ~CWindowSession() override;
    CWindowSession(const CWindowSession&) = delete;
    CWindowSession& operator=(const CWindowSession&) = delete;

    ConsoleStream& Console() { return m_console; }
    CTerminalWindow& Window() { return m_window; }
    TerminalMachine& Machine() { return m_machine; }

    // Assembles VAsm text into the machine; the assembler's result (0 on success, negative on failure).
    int Assemble(std::string_view text);

    // RunnerHost: the final key empties what was typed ahead and waits for one fresh key (or the window's closing);
    // closing asks nothing.
    void WaitFinalKey() override;
    void Close() override;
    // The window shows the line; stderr gets it too, for the IDE that started the run.
    void ReportRunTimeError(const std::string& line) override;

private:
    ConsoleStream m_console;
    CTerminalWindow m_window;
    TerminalMachine m_machine;
    CStream* m_savedOut;
    CStream* m_savedDiag;
    CStream* m_savedIn;
};
