#pragma once
// DapMachine: what a debug adapter needs of the machine it debugs. Each machine's adapter implements it (the
// desktop machine in the runner, the embedded machine); the session itself knows neither.
#include <functional>
#include <string>

#include "dap/DapInputQueue.h"
#include "debug/DebugInfo.h"
#include "debug/DebugTarget.h"

// Where the program's output goes: a category ("stdout", "stderr", "console") and the text.
using DapOutput = std::function<void(const std::string& category, const std::string& text)>;

class DapMachine {
public:
    virtual ~DapMachine() = default;
    // Loads the program (an image, or VAsm text where the machine takes it); false with a message. `console`:
    // the launch asks for the debug console even where the machine could show a window.
    virtual bool Load(const std::string& path, bool console, std::string& error) = 0;
    // Called while the session waits for the client: a window handles its events here.
    virtual void Idle() {}
    // After a Load that succeeded.
    virtual DebugTarget& Target() = 0;
    virtual const CDebugInfo& Info() const = 0;
    // The program's INPUT lines.
    virtual CDapInputQueue& Input() = 0;
    // What the machine says of the run-time error the program stopped with ("prog.bas:9: run-time error 1:
    // division by zero"), empty when it knows nothing more than the code.
    virtual std::string ErrorText() = 0;
    // Whether the engine keeps an execution history here (stepBack, reverseContinue): a machine in this process
    // does; a board, whose memory lies at the other end of a link, does not.
    virtual bool KeepsHistory() const { return true; }
};
