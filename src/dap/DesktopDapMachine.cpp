#include "dap/DesktopDapMachine.h"

#include "debug/ProgramDebugInfo.h"
#include "runner/RunnerEntry.h"
#include "util/GlobalStreams.h"
#include "vm/InstructionSet.h"

namespace {

// As often as the runner's own run lets its window handle events.
constexpr std::chrono::milliseconds kPumpInterval(20);

}  // namespace

CDesktopDapMachine::CDesktopDapMachine(DapOutput output, DapWindowOpener openWindow)
    : m_openWindow(std::move(openWindow)), m_console(output, "stdout", &m_input),
      m_diagnostics(output, "stderr", nullptr), m_machine(m_host, m_console) {
    g_consoleOut.SetRedirect(&m_console);
    g_consoleIn.SetRedirect(&m_console);
    g_diagOut.SetRedirect(&m_diagnostics);
}

// The window gives the global streams back to the debug console as it closes.
CDesktopDapMachine::~CDesktopDapMachine() {
    if (m_window.close) m_window.close();
    g_consoleOut.SetRedirect(nullptr);
    g_consoleIn.SetRedirect(nullptr);
    g_diagOut.SetRedirect(nullptr);
}

// As the runner loads: the file's own name tells an image from VAsm text.
bool CDesktopDapMachine::Load(const std::string& path, bool console, std::string& error) {
    if (!console && m_openWindow && m_openWindow(m_window)) m_active = m_window.machine;
    const bool isImage = IsImagePath(path);
    if (m_assembler.Load(*m_active, path.c_str(), isImage ? 1 : 0) < 0) {
        error = std::string(isImage ? "" : m_assembler.Message()) + (isImage ? "" : "\n") + "load " + path + " failed";
        return false;
    }
    m_active->Reset();
    m_info = ProgramDebugInfo(path, isImage, m_assembler, m_active->Memory(), m_active->Size());
    m_lines.Load(path, *m_active);
    m_target = std::make_unique<PausableTarget>(*m_active, m_console, *this);
    return true;
}

void CDesktopDapMachine::Idle() {
    if (m_window.pump) m_window.pump();
}

void CDesktopDapMachine::PumpNowAndThen() {
    if (!m_window.pump) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastPump < kPumpInterval) return;
    m_lastPump = now;
    m_window.pump();
}

void CDesktopDapMachine::PausableTarget::Run(std::uint64_t maxSteps) {
    RunInterruptible([&] { DesktopTarget::Run(maxSteps); });
}

// One instruction as a run has it: the debugger runs a world-reading service so (its read may wait).
void CDesktopDapMachine::PausableTarget::RunOne() {
    RunInterruptible([&] { DesktopTarget::StepInstruction(); });
}

// The interrupted read stopped the run as the end of input does, with rp at its instruction.
template <typename Execute>
void CDesktopDapMachine::PausableTarget::RunInterruptible(Execute execute) {
    m_console.SetInterruptible(true);
    execute();
    m_console.SetInterruptible(false);
    m_owner.PumpNowAndThen();
    if (!m_console.TakeInterrupted()) return;
    m_machine.SetStopCode(0);
    SetRegister(isa::RP, m_machine.InputEndAddress());
}
