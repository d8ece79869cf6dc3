/*
 * Debugs a program image on a board reached over a link. Load checks the image, connects, uploads
 * it, starts debugging on the board and only then creates the target, so Target may be used only
 * once Load has returned true. Program output comes back through a callback set in Connect, and
 * input lines go from m_input to the target through TakeLine. Idle and ErrorText read the target's
 * state, and both cope with there being none.
 */
#include "dap/DeviceDapMachine.h"

#include <fstream>
#include <iterator>

#include "asm/Assembler.h"
#include "debug/ProgramDebugInfo.h"
#include "embedded/EmbeddedMachine.h"
#include "embedded/EmbeddedRunError.h"
#include "embedded/link/LinkProtocol.h"
#include "embedded/link/LinkResultText.h"
#include "vm/InstructionSet.h"

namespace {

bool ReadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Translates the queue's answer into the target's own terms; Ended leaves the switch and shares
// the final return.
DeviceTarget::Line TakeLine(CDapInputQueue& input, std::string& line, bool interruptible) {
    switch (input.Take(line, interruptible)) {
    case CDapInputQueue::Taken::Line: return DeviceTarget::Line::Read;
    case CDapInputQueue::Taken::Interrupted: return DeviceTarget::Line::Interrupted;
    case CDapInputQueue::Taken::Ended: break;
    }
    return DeviceTarget::Line::Ended;
}

}  // namespace

CDeviceDapMachine::CDeviceDapMachine(std::string port, DapOutput output)
    : m_port(std::move(port)), m_output(std::move(output)) {}

CDeviceDapMachine::~CDeviceDapMachine() {
    // Stop is sent only if debugging began, and not once the target has recorded a link error. A
    // Load that failed earlier leaves m_debugging false.
    if (m_debugging && (!m_target || m_target->LinkError().empty())) LinkHostStop(m_host);
}

bool CDeviceDapMachine::Connect(std::string& error) {
    if (!m_device.Open(m_port, &error)) return false;
    LinkHostInit(m_host, m_device.Transport());
    m_host.outputContext = this;
    // The lambda captures nothing, so that it converts to a plain function pointer; the machine
    // arrives through outputContext instead. The bytes are copied by length, with no ending zero
    // expected.
    m_host.output = [](void* context, const std::uint8_t* bytes, std::uint32_t length) {
        static_cast<CDeviceDapMachine*>(context)->m_output("stdout", std::string(reinterpret_cast<const char*>(bytes), length));
    };
    LinkResult result = LinkHostHello(m_host);
    // A board that keeps its program runs it at power-on, and one left by a debugger that went away still holds
    // its program: a Stop ends either, and the board then listens.
    if (result == LinkResult::kRefused && m_host.refusal == devlink::kBusy) {
        m_output("console", "board: stopping the program it runs\n");
        result = LinkHostStop(m_host);
        // The second hello takes the place of the refused one, and its result decides. If the Stop
        // itself fails, that failure is what gets reported.
        if (result == LinkResult::kOk) result = LinkHostHello(m_host);
    }
    if (result != LinkResult::kOk) error = LinkResultText(m_host, result);
    else m_output("console", "board: " + LinkDeviceText(m_host.info) + "\n");
    return result == LinkResult::kOk;
}

bool CDeviceDapMachine::Load(const std::string& path, bool, std::string& error) {
    m_path = path;
    const std::int64_t memory = ReadImageFile(path, m_image)
                                    ? EmbeddedMachine::ImageMemorySize(m_image.data(), std::uint32_t(m_image.size()))
                                    : -1;
    // An unreadable file gives -1 and so fails here as well, before the port is opened or the
    // board disturbed.
    if (memory < 2) {
        error = std::string(EmbeddedMachine::kLoadFailedText) + " (" + path + ": a board runs program images)";
        return false;
    }
    if (!Connect(error)) return false;
    LinkResult result = LinkHostUpload(m_host, m_image.data(), std::uint32_t(m_image.size()), nullptr, nullptr);
    LinkDebugStatus start{};
    // Each step runs only if the one before it succeeded, so the error text describes the first
    // failure.
    if (result == LinkResult::kOk) result = LinkHostDebugStart(m_host, &start);
    if (result != LinkResult::kOk) {
        error = LinkResultText(m_host, result);
        return false;
    }
    m_output("console", "uploaded " + std::to_string(m_image.size()) + " bytes\n");
    // From here on the destructor owes the board a Stop.
    m_debugging = true;
    m_target = std::make_unique<DeviceTarget>(m_host, m_image, start, [this](std::string& line, bool interruptible) {
        return TakeLine(m_input, line, interruptible);
    });
    CAssembler none;
    m_info = ProgramDebugInfo(path, true, none, m_image.data() + isa::kImageHeaderBytes, std::uint32_t(memory));
    return true;
}

void CDeviceDapMachine::Idle() {
    if (!m_target) return;
    // The flags make each message appear once, however often Idle is called.
    if (!m_toldLinkError && !m_target->LinkError().empty()) {
        m_toldLinkError = true;
        m_output("stderr", "the board: " + m_target->LinkError() + "\n");
    }
    if (!m_toldDropped && m_target->DroppedBreakpoints()) {
        m_toldDropped = true;
        m_output("console", "the board holds " + std::to_string(link_config::kStubBreakpoints) +
                                " breakpoints: the others were left out of the run\n");
    }
}

std::string CDeviceDapMachine::ErrorText() {
    // Without a target, or in any state but a run error, the text is empty; otherwise the error
    // code and rp are read through the target.
    if (!m_target || m_target->State() != TargetState::RunError) return {};
    return EmbeddedRunTimeErrorLineAt(m_path, m_target->ErrorCode(), m_target->Register(isa::RP));
}
