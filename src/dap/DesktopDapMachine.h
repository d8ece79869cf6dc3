#pragma once
// The desktop machine under a debug client (`gantry --dap`): the runner's TerminalMachine with the debug
// client's console: output as output events, INPUT from the session's lines, pictures, keys and the chart as the
// console runner has them (drawn nowhere, every key up).
#include <memory>

#include "asm/Assembler.h"
#include "dap/DapConsole.h"
#include "dap/DapMachine.h"
#include "debug/DesktopTarget.h"
#include "runner/RunTimeErrors.h"
#include "runner/TerminalHost.h"
#include "runner/TerminalMachine.h"

class CDesktopDapMachine : public DapMachine {
public:
    explicit CDesktopDapMachine(DapOutput output);
    ~CDesktopDapMachine() override;

    bool Load(const std::string& path, std::string& error) override;
    DebugTarget& Target() override { return m_target; }
    const CDebugInfo& Info() const override { return m_info; }
    CDapInputQueue& Input() override { return m_input; }
    std::string ErrorText() override { return m_lines.Describe(m_machine); }

private:
    // A host with no window: nothing is shown, every key reads as up; typing arrives through the input lines.
    class Host : public TerminalHost {
    public:
        bool PumpEvent() override { return true; }
        void ConsoleChanged(std::size_t) override {}
        void ShowPicture(const Picture&) override {}
        void RedrawConsole() override {}
        ClientArea ClientSize() const override { return {544, 375}; }
        void DrawChart(const ChartGeometry&) override {}
        int32_t KeyState(uint8_t) const override { return 0; }
    };

    // Full-speed runs may have a waiting read interrupted by a pause: the read is taken back, so the run stops
    // at its instruction, which reads again when the program goes on.
    class PausableTarget : public DesktopTarget {
    public:
        PausableTarget(TerminalMachine& machine, CDapConsole& console)
            : DesktopTarget(machine), m_machine(machine), m_console(console) {}
        void Run(std::uint64_t maxSteps) override;

    private:
        TerminalMachine& m_machine;
        CDapConsole& m_console;
    };

    CDapInputQueue m_input;
    CDapConsole m_console;
    CDapConsole m_diagnostics;
    Host m_host;
    TerminalMachine m_machine;
    CAssembler m_assembler;
    CDebugInfo m_info;
    PausableTarget m_target;
    CRunTimeLines m_lines;
};
