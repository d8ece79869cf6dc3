#pragma once
// CConsoleDebugger: the runner's short interactive debugger on a terminal (`gantry --console --debug PROG`),
// for a user without an editor. It reads commands from `commands` and writes what it has to say to `out`
// (the runner gives it stdin and stderr, so the program's own output on stdout stays exactly as without it):
//
//   break FILE:LINE [if CONDITION]   b     stop there (a line without code: the next one that has code)
//   delete N                               remove breakpoint N
//   run / continue                   c     run to the next breakpoint or the end
//   step                             s     into: the next statement, also inside a procedure
//   next                             n     over: the next statement of this procedure
//   finish                                 out: back into the caller
//   until FILE:LINE                        run to that line
//   back                                   one statement back in the execution history
//   history [N]                            the last N statements run (all kept), with the variable each wrote
//   print EXPRESSION                 p     a variable, an element or a BASIC expression
//   set NAME = VALUE                       change a variable
//   backtrace                        bt    the call stack, innermost first
//   locals / globals                       the variables of the innermost frame, of the program
//   registers                              the machine's registers
//   quit                             q     end the program and the session
//
// A blank line repeats the last step, next, finish or back. While a step back shows the past, step, next and
// finish go forward through the history and continue returns to where the program stands first. The session starts stopped at the first statement. The
// host may pause a run (Ctrl+C) through the engine's RequestPause.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "debug/DebugEngine.h"

class CConsoleDebugger {
public:
    CConsoleDebugger(CDebugEngine& engine, std::FILE* commands, std::FILE* out);

    // Runs the session until the program ends or the user quits; true when the program ran to its end.
    bool Run();

private:
    bool Command(const std::string& line);
    void Show(const StopEvent& event);
    void Break(const std::string& argument);
    void Print(const std::string& argument);
    void Set(const std::string& argument);
    void Backtrace();
    void Variables(bool locals);
    void Registers();
    void Back();
    void History(const std::string& argument);
    std::string Place(const DebugStatement* statement, std::uint32_t address) const;
    void Execute(StopEvent event);
    bool SplitPlace(const std::string& text, std::string& file, std::int32_t& line);
    const std::string& SourceLine(const std::string& file, std::int32_t line);
    void Say(const std::string& text);

    CDebugEngine& m_engine;
    std::FILE* m_commands;
    std::FILE* m_out;
    bool m_ended = false;
    std::string m_repeat;
    std::map<std::string, std::vector<std::string>> m_sources;
};
