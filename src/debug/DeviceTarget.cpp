/*
 * Drives a program on a board by link requests and answers what it can from state kept here. The
 * constructor takes the first status and each successful run replaces it; registers, state and
 * error come from that copy, while memory is fetched in blocks that a run or a write discards. The
 * first link failure is remembered and makes State report the end, after which no run is started.
 * During a run the link asks for input and for pauses through two callbacks.
 */
#include "debug/DeviceTarget.h"

#include <algorithm>
#include <cstring>

#include "embedded/link/LinkResultText.h"
#include "vm/InstructionSet.h"

DeviceTarget::DeviceTarget(LinkHost& host, const std::vector<std::uint8_t>& image, const LinkDebugStatus& start,
                           ReadLine readLine)
    : m_host(host), m_readLine(std::move(readLine)), m_status(start) {
    // Eight registers, then the memory size. A shorter image leaves the size at 0, so a read or
    // write of one byte or more is refused.
    if (image.size() >= isa::kImageHeaderBytes) {
        for (int i = 0; i < 8; ++i) m_initial[i] = isa::ReadU32(image.data() + 4 * i);
        m_memorySize = isa::ReadU32(image.data() + isa::kImageRegisterBytes);
    }
}

// A failed request ends the target: nothing it says afterwards can be trusted.
bool DeviceTarget::Check(LinkResult result) const {
    if (result == LinkResult::kOk) return true;
    if (m_linkError.empty()) m_linkError = LinkResultText(m_host, result);
    return false;
}

TargetState DeviceTarget::State() const {
    // Tested first, since the last status may still say the program can run when the link has
    // failed.
    if (!m_linkError.empty()) return TargetState::Ended;
    switch (m_status.state) {
    case devlink::kDebugCanRun: return TargetState::Running;
    case devlink::kDebugExited: return TargetState::Exited;
    case devlink::kDebugRunError: return TargetState::RunError;
    default: return TargetState::Ended;
    }
}

void DeviceTarget::SetRegister(int index, std::uint32_t value) {
    // The copy changes only once the request has succeeded, so a failed one leaves Register as it
    // was.
    if (Check(LinkHostDebugSetRegister(m_host, std::uint8_t(index & 7), value))) m_status.registers[index & 7] = value;
}

const std::uint8_t* DeviceTarget::Block(std::uint32_t index) const {
    auto found = m_blocks.find(index);
    if (found != m_blocks.end()) return found->second.data();
    const std::uint32_t start = index * kBlock;
    // The last block may be short: with 300 bytes of memory, block 2 starts at 256 and gets 44.
    // ReadMemory has checked the range, so start lies below the memory size.
    std::vector<std::uint8_t> bytes(std::min<std::uint32_t>(kBlock, m_memorySize - start));
    if (!Check(LinkHostDebugRead(m_host, start, bytes.data(), std::uint32_t(bytes.size())))) return nullptr;
    return m_blocks.emplace(index, std::move(bytes)).first->second.data();
}

bool DeviceTarget::ReadMemory(std::uint32_t address, std::uint8_t* bytes, std::uint32_t count) const {
    if (std::uint64_t(address) + count > m_memorySize) return false;
    const std::uint32_t rp = m_status.registers[isa::RP];
    if (address >= rp && std::uint64_t(address) + count <= std::uint64_t(rp) + m_status.codeCount) {
        std::memcpy(bytes, m_status.code + (address - rp), count);
        return true;
    }
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t at = address + done;
        const std::uint8_t* block = Block(at / kBlock);
        if (!block) return false;
        // Goes no further than the end of this block: 20 bytes from address 120 take 8 from block
        // 0, then 12 from block 1.
        const std::uint32_t n = std::min(count - done, kBlock - at % kBlock);
        std::memcpy(bytes + done, block + at % kBlock, n);
        done += n;
    }
    return true;
}

bool DeviceTarget::WriteMemory(std::uint32_t address, const std::uint8_t* bytes, std::uint32_t count) {
    if (std::uint64_t(address) + count > m_memorySize) return false;
    // Dropped before the request, so a write that fails halfway leaves no outdated blocks behind.
    m_blocks.clear();
    if (!Check(LinkHostDebugWrite(m_host, address, bytes, count))) return false;
    const std::uint32_t rp = m_status.registers[isa::RP];
    for (std::uint32_t i = 0; i < count; ++i)
        if (address + i >= rp && address + i - rp < m_status.codeCount) m_status.code[address + i - rp] = bytes[i];
    return true;
}

bool DeviceTarget::ReadString(std::int32_t reference, std::string& text, std::int32_t& slot) const {
    std::uint8_t bytes[link_config::kMaxPayload];
    std::uint32_t length = 0;
    slot = -1;
    const LinkResult result = LinkHostDebugString(m_host, reference, bytes, sizeof bytes, &length, &slot);
    // Kept away from Check, which would end the whole target over one bad reference.
    if (result == LinkResult::kRefused) return false;  // it names no text
    if (!Check(result)) return false;
    text.assign(reinterpret_cast<const char*>(bytes), length);
    return true;
}

bool DeviceTarget::WriteString(std::int32_t reference, std::string_view text) {
    const LinkResult result = LinkHostDebugSetString(m_host, reference, reinterpret_cast<const std::uint8_t*>(text.data()),
                                                     std::uint32_t(text.size()));
    return result != LinkResult::kRefused && Check(result);
}

void DeviceTarget::Go(std::uint32_t steps, bool interruptible) {
    if (State() != TargetState::Running) return;
    // The program may change memory as it runs, so blocks read before are no longer valid.
    m_blocks.clear();
    m_interruptible = interruptible;
    // The lambdas capture nothing so that they can serve as plain function pointers; the target
    // comes back through the context. The line callback answers -1 for a pause, 0 for the end of
    // input and 1 for a line, which is cut if longer than the capacity.
    LinkDebugRunIo io{this,
                      [](void* context, std::uint8_t* line, std::uint32_t capacity, std::uint32_t* length) {
                          DeviceTarget& target = *static_cast<DeviceTarget*>(context);
                          std::string text;
                          const Line got = target.m_readLine(text, target.m_interruptible);
                          if (got == Line::Interrupted) return -1;
                          if (got == Line::Ended) return 0;
                          *length = std::uint32_t(std::min<std::size_t>(text.size(), capacity));
                          std::memcpy(line, text.data(), *length);
                          return 1;
                      },
                      [](void* context) {
                          const DeviceTarget& target = *static_cast<DeviceTarget*>(context);
                          return target.m_pause != nullptr && target.m_pause->load();
                      }};
    LinkDebugStatus status{};
    if (Check(LinkHostDebugGo(m_host, steps, io, &status))) m_status = status;
    // Cleared on failure too: the flag belongs to RunToAny's caller and need not outlive that
    // call.
    m_pause = nullptr;
    m_interruptible = false;
}

void DeviceTarget::StepInstruction() { Go(1, false); }

// The engine's slices are a desktop's habit; on a board a slice is one request all the same.
void DeviceTarget::Run(std::uint64_t maxSteps) { Go(std::uint32_t(std::min<std::uint64_t>(maxSteps, UINT32_MAX)), false); }

void DeviceTarget::RunToAny(const std::vector<std::uint32_t>& addresses, const std::atomic<bool>& pause) {
    if (State() != TargetState::Running) return;
    // Addresses beyond the stub's limit are cut from the end of the list, and the mark for it
    // stays set in later runs.
    const std::uint32_t count = std::uint32_t(std::min<std::size_t>(addresses.size(), link_config::kStubBreakpoints));
    m_droppedBreakpoints = m_droppedBreakpoints || count < addresses.size();
    if (!Check(LinkHostDebugBreakpoints(m_host, addresses.data(), count))) return;
    // Set only after the breakpoints went through, because Go is what clears it again.
    m_pause = &pause;
    Go(0, true);
}
