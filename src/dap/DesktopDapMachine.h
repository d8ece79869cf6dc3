#pragma once
// The desktop machine under a debug client (`gantry --dap`): the runner's TerminalMachine, in the runner's
// window when one can be opened (the program keeps its console, pictures, chart and keys there) or, when the
// launch asks for the console or no window can be had, with the debug client's console: output as output events,
// INPUT from the session's lines, pictures, keys and the chart as the console runner has them (drawn nowhere,
// every key up).
#include <chrono>
#include <functional>
#include <memory>

#include "asm/Assembler.h"
#include "dap/DapConsole.h"
#include "dap/DapMachine.h"
#include "dap/DapWindow.h"
#include "debug/DesktopTarget.h"
#include "runner/RunTimeErrors.h"
#include "runner/StdioConsole.h"
#include "runner/TerminalMachine.h"

class CDesktopDapMachine : public DapMachine {
public:
    CDesktopDapMachine(DapOutput output, DapWindowOpener openWindow);
    ~CDesktopDapMachine() override;

    bool Load(const std::string& path, bool console, std::string& error) override;
    DebugTarget& Target() override { return *m_target; }
    const CDebugInfo& Info() const override { return m_info; }
    CDapInputQueue& Input() override { return m_input; }
    std::string ErrorText() override { return m_lines.Describe(*m_active); }
    void Idle() override;

private:
    // Full-speed runs may have a waiting read interrupted by a pause: the read is taken back, so the run stops
    // at its instruction, which reads again when the program goes on. In the window, the window's events are
    // handled between slices of the run, as the runner's own run does.
    class PausableTarget : public DesktopTarget {
    public:
        PausableTarget(TerminalMachine& machine, CDapConsole& console, CDesktopDapMachine& owner)
            : DesktopTarget(machine), m_machine(machine), m_console(console), m_owner(owner) {}
        void Run(std::uint64_t maxSteps) override;
        void RunOne() override;

    private:
        template <typename Execute>
        void RunInterruptible(Execute execute);
        TerminalMachine& m_machine;
        CDapConsole& m_console;
        CDesktopDapMachine& m_owner;
    };

    void PumpNowAndThen();

    DapWindowOpener m_openWindow;
    DapWindow m_window;
    CDapInputQueue m_input;
    CDapConsole m_console;
    CDapConsole m_diagnostics;
    // The console runner's host: nothing is shown and every key reads as up; it never reads the final key here.
    StdioHost m_host{nullptr};
    TerminalMachine m_machine;
    TerminalMachine* m_active = &m_machine;
    CAssembler m_assembler;
    CDebugInfo m_info;
    std::unique_ptr<PausableTarget> m_target;
    CRunTimeLines m_lines;
    std::chrono::steady_clock::time_point m_lastPump;
};
