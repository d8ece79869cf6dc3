/*
 * Sorts IN and OUT instructions by how far they reach, and keeps and gives back what a call did.
 * ReadServiceCall must decode before the instruction runs, because the number and the destination
 * may come from registers that the call changes; TakeServiceResult then reads the machine after
 * it, and ApplyServiceResult writes the same values back. FindWorldServiceSites uses the same
 * decoding over the program's statements to list where the world is read.
 */
#include "debug/ServiceCalls.h"

#include <algorithm>

#include "vm/InstructionSet.h"
#include "vm/ServiceNumbers.h"

namespace {

std::uint32_t ReadWord(const DebugTarget& target, std::uint32_t address) {
    std::uint8_t bytes[4] = {};
    target.ReadMemory(address, bytes, 4);
    return isa::ReadU32(bytes);
}

// An operand's value as the machine's step reads it: register fields use the low three bits of their first byte.
std::uint32_t OperandValue(const DebugTarget& target, const isa::Operand& operand) {
    switch (operand.mode) {
    case isa::ModeRegister: return target.Register(operand.field & 7);
    case isa::ModeIndirect: return ReadWord(target, target.Register(operand.field & 7));
    case isa::ModeImmediate: return operand.field;
    default: return ReadWord(target, operand.field);
    }
}

}  // namespace

// A number not listed counts as Machine, which a replay runs for real. A new service that prints
// or reads the world therefore has to be added to the lists here, or a replay would print or ask
// again.
ServiceReach ReachOf(bool in, std::int32_t number) {
    using namespace services;
    if (in) return number == InClock ? ServiceReach::World : ServiceReach::Machine;
    switch (number) {
    case OutPrintIntLine: case OutPrintTextLine: case OutPrintText: case OutPrintInt: case OutPrintChar:
    case OutPrintFloat: case OutFreePicture: case OutCopyPicture: case OutShowPicture: case OutSetPixel:
    case OutFillPicture: case OutRedrawConsole: case OutChartPoint:
        return ServiceReach::Output;
    case OutReadInt: case OutReadLine: case OutReadFloat: case OutNewPicture: case OutLoadPicture:
    case OutGetPixel: case OutRandom: case OutKeyState:
        return ServiceReach::World;
    default: return ServiceReach::Machine;
    }
}

bool ReadServiceCall(const DebugTarget& target, std::uint32_t address, ServiceCall& call) {
    std::uint8_t bytes[isa::kMaxInstructionLength];
    // The opcode byte is read alone first, as it decides the instruction's length; reading the
    // longest length at once could fail for a short instruction at the end of memory.
    if (!target.ReadMemory(address, bytes, 1)) return false;
    const isa::OpClass cls = isa::ClassOf(bytes[0]);
    if (cls != isa::ClassIn && cls != isa::ClassOut) return false;
    const unsigned length = isa::InstructionLength(bytes[0]);
    if (!target.ReadMemory(address, bytes, length)) return false;
    const isa::Decoded decoded = isa::Decode(bytes, length);
    call = ServiceCall{};
    call.in = cls == isa::ClassIn;
    call.length = length;
    // IN names its destination first and the service second; OUT has the number as its first
    // operand.
    const isa::Operand& number = call.in ? decoded.b : decoded.a;
    call.number = static_cast<std::int32_t>(OperandValue(target, number));
    call.fixedNumber = number.mode == isa::ModeImmediate;
    call.reach = ReachOf(call.in, call.number);
    call.stringB = static_cast<std::int32_t>(target.Register(isa::R3));
    // A register destination needs no note of its own, since TakeServiceResult keeps all eight
    // registers.
    if (call.in && (decoded.a.mode == isa::ModeIndirect || decoded.a.mode == isa::ModeDirect)) {
        call.memoryDestination = true;
        call.destinationAddress =
            decoded.a.mode == isa::ModeIndirect ? target.Register(decoded.a.field & 7) : decoded.a.field;
    }
    return true;
}

ServiceResult TakeServiceResult(const DebugTarget& target, std::uint32_t address, const ServiceCall& call) {
    ServiceResult result;
    result.address = address;
    for (int i = 0; i < 8; ++i) result.registers[i] = target.Register(i);
    if (call.memoryDestination)
        result.wroteMemory = target.ReadMemory(call.destinationAddress, result.memory, 4);
    result.memoryAddress = call.destinationAddress;
    // `stringB` was read before the call, so it still names the string to be filled even if r3 has
    // changed since. Only negative values are taken as string references here.
    if (!call.in && call.number == services::OutReadLine && call.stringB < 0) {
        std::int32_t slot = 0;
        result.wroteString = target.ReadString(call.stringB, result.text, slot);
        result.reference = call.stringB;
    }
    return result;
}

void ApplyServiceResult(DebugTarget& target, const ServiceResult& result) {
    if (result.wroteMemory) target.WriteMemory(result.memoryAddress, result.memory, 4);
    if (result.wroteString) target.RestoreString(result.reference, true, result.text);
    for (int i = 0; i < 8; ++i) target.SetRegister(i, result.registers[i]);
}

std::vector<std::uint32_t> FindWorldServiceSites(const DebugTarget& target, const CDebugInfo& info) {
    std::vector<std::uint32_t> sites;
    const std::vector<DebugStatement>& statements = info.Statements();
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const std::uint32_t start = statements[i].address;
        // Held in 64 bits so that UINT64_MAX can mean "no known end", a value no 32-bit address
        // can equal.
        std::uint64_t limit = i + 1 < statements.size() ? statements[i + 1].address : UINT64_MAX;
        // The next statement may lie beyond this procedure. For a statement at 100, the next at
        // 140 and a procedure end of 120, decoding stops at 120.
        if (const DebugProcedure* procedure = info.ProcedureAt(start))
            limit = std::min<std::uint64_t>(limit, procedure->end);
        if (limit == UINT64_MAX) continue;
        std::vector<std::uint32_t> found;
        std::uint64_t at = start;
        while (at < limit) {
            std::uint8_t opcode = 0;
            if (!target.ReadMemory(static_cast<std::uint32_t>(at), &opcode, 1)) break;
            ServiceCall call;
            // A number taken from a register or memory is passed over: its value now says nothing
            // about its value when the program gets there.
            if (ReadServiceCall(target, static_cast<std::uint32_t>(at), call) && call.fixedNumber &&
                call.reach == ServiceReach::World)
                found.push_back(static_cast<std::uint32_t>(at));
            at += isa::InstructionLength(opcode);
        }
        // Sites count only if decoding lands exactly on the limit. From 100 with limit 112, steps
        // to 106 and 112 keep them; steps to 106 and 113 drop them all, as does a failed read.
        if (at == limit) sites.insert(sites.end(), found.begin(), found.end());
    }
    return sites;
}
