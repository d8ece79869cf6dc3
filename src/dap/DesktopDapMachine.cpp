#include "dap/DesktopDapMachine.h"

#include "debug/ProgramDebugInfo.h"
#include "runner/RunnerEntry.h"
#include "util/GlobalStreams.h"
#include "vm/InstructionSet.h"

CDesktopDapMachine::CDesktopDapMachine(DapOutput output)
    : m_console(output, "stdout", &m_input), m_diagnostics(output, "stderr", nullptr), m_machine(m_host, m_console),
      m_target(m_machine, m_console) {
    g_consoleOut.SetRedirect(&m_console);
    g_consoleIn.SetRedirect(&m_console);
    g_diagOut.SetRedirect(&m_diagnostics);
}

CDesktopDapMachine::~CDesktopDapMachine() {
    g_consoleOut.SetRedirect(nullptr);
    g_consoleIn.SetRedirect(nullptr);
    g_diagOut.SetRedirect(nullptr);
}

// As the runner loads: the file's own name tells an image from VAsm text.
bool CDesktopDapMachine::Load(const std::string& path, std::string& error) {
    const bool isImage = IsImagePath(path);
    if (m_assembler.Load(m_machine, path.c_str(), isImage ? 1 : 0) < 0) {
        error = std::string(isImage ? "" : m_assembler.Message()) + (isImage ? "" : "\n") + "load " + path + " failed";
        return false;
    }
    m_machine.Reset();
    m_info = ProgramDebugInfo(path, isImage, m_assembler, m_machine.Memory(), m_machine.Size());
    m_lines.Load(path, m_machine);
    return true;
}

// The interrupted read stopped the run as the end of input does, with rp at its instruction.
void CDesktopDapMachine::PausableTarget::Run(std::uint64_t maxSteps) {
    m_console.SetInterruptible(true);
    DesktopTarget::Run(maxSteps);
    m_console.SetInterruptible(false);
    if (!m_console.TakeInterrupted()) return;
    m_machine.SetStopCode(0);
    SetRegister(isa::RP, m_machine.InputEndAddress());
}
