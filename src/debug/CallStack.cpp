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
            if (!ReadWord(m_target, rb + 8, returnAddress) || !ReadWord(m_target, rb + 4, callerRb) ||
                returnAddress < kCallLength || !CallerRbFits(returnAddress - kCallLength, callerRb, rb))
                break;
            low = rb + 12 + 4 * static_cast<std::uint32_t>(procedure->parameters.size());
            current = returnAddress - kCallLength;
            rb = callerRb;
        }
        return m_frames;
    }

private:
    // A caller's frame lies above its callee's; the main program's rb is the stack's floor, below them all.
    bool CallerRbFits(std::uint32_t callAddress, std::uint32_t callerRb, std::uint32_t rb) const {
        if (m_info.ProcedureAt(callAddress) == nullptr) return callerRb == m_target.InitialRegister(isa::RB);
        return callerRb > rb;
    }

    // A word is a subroutine's return when a CALL of a GOSUB target ends right before it; in a BASIC program that
    // CALL is also a statement's start (GOSUB is a statement of its own).
    const DebugLabel* SubroutineReturn(std::uint32_t word) const {
        const DebugLabel* label = CallTargetBefore(m_target, m_info, word);
        if (label == nullptr || m_info.Language() == CDebugInfo::Source::Vasm) return label;
        return m_info.IsStatementStart(word - kCallLength) ? label : nullptr;
    }

    // Whether code at `address` can be running inside the BASIC subroutine at `label`: from the label up to its
    // first RETURN statement.
    bool InsideSubroutine(const DebugLabel& label, std::uint32_t address) const {
        if (address < label.address) return false;
        for (const DebugStatement& s : m_info.Statements()) {
            if (s.address < label.address) continue;
            std::uint8_t opcode = 0;
            if (m_target.ReadMemory(s.address, &opcode, 1) && isa::ClassOf(opcode) == isa::ClassRet) return address <= s.address;
        }
        return true;
    }

    // The GOSUB frames inside [low, limit), innermost first, ending a frame at `current`; the GOSUB itself is the
    // next. A GOSUB runs at a statement's start, where compiled code holds nothing on the stack, so the returns
    // of a BASIC program lie side by side at the top of the frame's part: the walk takes the words from the top
    // down to the first that is no return, then, from the innermost out, keeps each whose subroutine holds the
    // code the frame below it stands at (a number an expression pushed that equals a return fails that).
    void ScanSubroutines(std::uint32_t low, std::uint32_t limit, std::uint32_t& current, const DebugProcedure* procedure,
                         std::uint32_t rb) {
        std::vector<std::uint32_t> slots;
        const bool vasm = m_info.Language() == CDebugInfo::Source::Vasm;
        for (std::uint32_t at = limit; at >= low + 4 && at - 4 >= low && slots.size() < kMaxFrames; at -= 4) {
            std::uint32_t word = 0;
            if (ReadWord(m_target, at - 4, word) && SubroutineReturn(word) != nullptr) slots.push_back(at - 4);
            else if (!vasm) break;
        }
        for (auto slot = slots.rbegin(); slot != slots.rend() && m_frames.size() < kMaxFrames; ++slot) {
            std::uint32_t word = 0;
            ReadWord(m_target, *slot, word);
            const DebugLabel& label = *SubroutineReturn(word);
            if (!vasm && !InsideSubroutine(label, current)) continue;
            m_frames.push_back(DebugFrame{DebugFrame::Kind::Gosub, label.name, current, procedure, rb, *slot});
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
