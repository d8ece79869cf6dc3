#include "debug/CallStack.h"

#include <algorithm>

#include "vm/InstructionSet.h"

namespace {

constexpr std::size_t kMaxFrames = 100000;
constexpr std::uint32_t kCallLength = 5;

bool ReadWord(const DebugTarget& target, std::uint32_t address, std::uint32_t& value) {
    std::uint8_t bytes[4];
    if (!target.ReadMemory(address, bytes, 4)) return false;
    value = isa::ReadU32(bytes);
    return true;
}

// The lowest address of a procedure's own variables: the result at rb, the locals below it.
std::uint32_t VariablesBottom(const DebugProcedure& procedure, std::uint32_t rb) {
    std::int64_t lowest = 0;
    for (const DebugVariable& v : procedure.locals) lowest = std::min(lowest, v.location);
    return lowest < 0 && static_cast<std::uint64_t>(-lowest) > rb ? 0 : static_cast<std::uint32_t>(rb + lowest);
}

class Walker {
public:
    Walker(const DebugTarget& target, const CDebugInfo& info) : m_target(target), m_info(info) {}

    std::vector<DebugFrame> Walk() {
        std::uint32_t current = m_target.Register(isa::RP);
        std::uint32_t rb = m_target.Register(isa::RB);
        std::uint32_t low = m_target.Register(isa::RS) + 4;
        while (m_frames.size() < kMaxFrames) {
            const DebugProcedure* procedure = m_info.ProcedureAt(current);
            std::uint32_t limit = procedure ? VariablesBottom(*procedure, rb) : m_target.InitialRegister(isa::RS) + 4;
            ScanSubroutines(low, limit, current, procedure, rb);
            DebugFrame frame{procedure ? DebugFrame::Kind::Procedure : DebugFrame::Kind::Main,
                             procedure ? procedure->name : "main", current, procedure, rb, 0};
            if (!procedure) {
                m_frames.push_back(frame);
                break;
            }
            std::uint32_t returnAddress = 0, callerRb = 0;
            frame.returnSlot = rb + 8;
            m_frames.push_back(frame);
            if (!ReadWord(m_target, rb + 8, returnAddress) || !ReadWord(m_target, rb + 4, callerRb) || callerRb <= rb ||
                returnAddress < kCallLength)
                break;
            low = rb + 12 + 4 * static_cast<std::uint32_t>(procedure->parameters.size());
            current = returnAddress - kCallLength;
            rb = callerRb;
        }
        return m_frames;
    }

private:
    // Each subroutine return inside [low, limit) ends a GOSUB frame at `current`; the GOSUB itself is the next.
    void ScanSubroutines(std::uint32_t low, std::uint32_t limit, std::uint32_t& current, const DebugProcedure* procedure,
                         std::uint32_t rb) {
        for (std::uint32_t at = low; at < limit && at >= low && m_frames.size() < kMaxFrames; at += 4) {
            std::uint32_t word = 0;
            if (!ReadWord(m_target, at, word)) break;
            const DebugLabel* label = CallTargetBefore(m_target, m_info, word);
            if (label == nullptr) continue;
            m_frames.push_back(DebugFrame{DebugFrame::Kind::Gosub, label->name, current, procedure, rb, at});
            current = word - kCallLength;
        }
    }

    const DebugTarget& m_target;
    const CDebugInfo& m_info;
    std::vector<DebugFrame> m_frames;
};

}  // namespace

const DebugLabel* CallTargetBefore(const DebugTarget& target, const CDebugInfo& info, std::uint32_t returnAddress) {
    std::uint8_t code[kCallLength];
    if (returnAddress < kCallLength || !target.ReadMemory(returnAddress - kCallLength, code, kCallLength)) return nullptr;
    if (isa::ClassOf(code[0]) != isa::ClassCall || isa::OneOperandMode(isa::OpLow(code[0])) != isa::ModeImmediate)
        return nullptr;
    const std::uint32_t callee = isa::ReadU32(code + 1);
    const bool anyLabel = info.Language() == CDebugInfo::Source::Vasm;
    for (const DebugLabel& label : info.Labels())
        if (label.address == callee && (label.gosub || anyLabel)) return &label;
    return nullptr;
}

std::vector<DebugFrame> WalkCallStack(const DebugTarget& target, const CDebugInfo& info) {
    return Walker(target, info).Walk();
}
