// The step of the machine, written once: what every instruction does, which checks it makes and which
// error it reports. The desktop machine (VirtualMachine::Step, the fast engine's reference and fallback)
// and the embedded machine (EmbeddedMachine::Step, freestanding) both build their step from it.
//
// Each machine keeps its own state, strings, services and hooks and hands them in as `Core`, a small type
// the step calls (all of it inlined):
//
//   uint32_t* Registers();  uint32_t Size();  const uint8_t* Memory();  StackFloor& Stack();
//   uint32_t Read(uint32_t address, unsigned width);   memory, bounded as ReadBounded is
//   void Write(uint32_t address, uint32_t value, unsigned width);
//   void Error(int32_t code);                           reports a run-time error (the step goes on)
//   int32_t Input(int32_t service);  void Output(int32_t port, int32_t value);   IN and OUT
//   void ClearStop();  void Exit();
#pragma once

#include <stdint.h>
#include <string.h>

#include "vm/InstructionSemantics.h"
#include "vm/InstructionSet.h"

namespace isa {

template <typename Core>
class InterpreterStep {
public:
    // Executes the instruction at rp. Each class returns how far rp advances when the instruction did not
    // write rp itself (an instruction that writes rp's own value is advanced past).
    static void Step(Core m) {
        uint32_t* const r = m.Registers();
        const uint32_t p = r[RP];
        m.ClearStop();
        if (p >= m.Size()) {  // nothing to fetch: the program ran off its memory
            m.Error(ErrFetch);
            return;
        }
        // The instruction's bytes, read in place; near the end of memory through a zero-padded copy.
        uint8_t padded[kMaxInstructionLength];
        const uint8_t* code = m.Memory() + p;
        if (m.Size() - p < kMaxInstructionLength) {
            memset(padded, 0, sizeof padded);
            memcpy(padded, code, m.Size() - p);
            code = padded;
        }
        const unsigned advance = Execute(m, code, p);
        if (r[RP] == p) r[RP] = p + advance;
    }

    // The rest of CALL once its return address is stored. The target is read only now: a push that lands
    // on the CALL's own bytes changes where it goes.
    static unsigned JumpAfterCallPush(Core m, const uint8_t* code) {
        uint32_t* const r = m.Registers();
        if (!IsTarget(r[RS], m.Size())) return Fail(m, ErrCall, 5);
        r[RP] = ReadOperand(m, OneOperandMode(OpLow(code[0])), code + 1, 4);
        return IsTarget(r[RP], m.Size()) ? 0 : Fail(m, ErrCall, 5);
    }

private:
    static unsigned Execute(Core m, const uint8_t* code, uint32_t p) {
        switch (ClassOf(code[0])) {
        case ClassNoop: return 1;
        case ClassLd: return ExecLd(m, code);
        case ClassPush: return code[0] == kOpPushAll ? ExecPushAll(m) : ExecPush(m, code);
        case ClassPop: return code[0] == kOpPopAll ? ExecPopAll(m) : ExecPop(m, code);
        case ClassIn: return ExecIn(m, code);
        case ClassOut: return ExecOut(m, code);
        case ClassJmp: return ExecJmp(m, code);
        case ClassJpc: return ExecJpc(m, code);
        case ClassCall: return ExecCall(m, code, p);
        case ClassRet: return ExecRet(m);
        case ClassCmp: return ExecCmp(m, code);
        case ClassCal: return ExecCal(m, code);
        case ClassExit: m.Exit(); return 1;
        default: return 0;  // classes C-E do nothing and do not advance
        }
    }

    static unsigned Fail(Core m, int32_t code, unsigned advance) {
        m.Error(code);
        return advance;
    }

    // ---- operands: register fields use the low three bits of their first byte, so a hostile index
    // can never leave the register file ----

    static uint32_t ReadOperand(Core m, unsigned mode, const uint8_t* field, unsigned width) {
        const uint32_t* r = m.Registers();
        switch (mode) {
        case ModeRegister: return r[field[0] & 7] & WidthMask(width);
        case ModeIndirect: return m.Read(r[field[0] & 7], width);
        case ModeImmediate: return ReadU32(field) & WidthMask(width);
        default: return m.Read(ReadU32(field), width);
        }
    }

    // A sub-word store into a register keeps its upper bytes; a store into rs is a load of rs (the floor's
    // rule). Mode 2 is refused by every caller before it gets here.
    static void StoreOperand(Core m, unsigned mode, const uint8_t* field, unsigned width, uint32_t value) {
        uint32_t* r = m.Registers();
        switch (mode) {
        case ModeRegister: {
            const unsigned index = field[0] & 7;
            r[index] = MergeInto(r[index], value, width);
            if (index == RS) m.Stack().NoteLoad(r[RS]);
            break;
        }
        case ModeIndirect: m.Write(r[field[0] & 7], value, width); break;
        default: m.Write(ReadU32(field), value, width); break;
        }
    }

    // One push of the stack machinery; false (with `error` reported) when rs is no slot or below the floor.
    static bool Push(Core m, uint32_t value, int32_t error) {
        uint32_t& rs = m.Registers()[RS];
        if (!IsSlot(rs, m.Size()) || !m.Stack().AllowsPush(rs)) {
            m.Error(error);
            return false;
        }
        m.Write(rs, value, 4);
        rs -= 4;
        return true;
    }

    // ---- the classes ----

    static unsigned ExecLd(Core m, const uint8_t* code) {
        const unsigned dst = FirstMode(code[1]);
        if (dst == ModeImmediate) return Fail(m, ErrImmediateDest, 10);
        const unsigned width = TypeWidth(OpLow(code[0]));
        StoreOperand(m, dst, code + 2, width, ReadOperand(m, SecondMode(code[1]), code + 6, width));
        return 10;
    }

    static unsigned ExecPush(Core m, const uint8_t* code) {
        Push(m, ReadOperand(m, OneOperandMode(OpLow(code[0])), code + 1, 4), ErrStackSlot);
        return 5;
    }

    static unsigned ExecPop(Core m, const uint8_t* code) {
        uint32_t& rs = m.Registers()[RS];
        rs += 4;
        const unsigned mode = OneOperandMode(OpLow(code[0]));
        if (!IsSlot(rs, m.Size())) return Fail(m, ErrStackSlot, 5);
        if (mode == ModeImmediate) return Fail(m, ErrImmediateDest, 5);  // nowhere to store
        StoreOperand(m, mode, code + 1, 4, m.Read(rs, 4));
        return 5;
    }

    // Pushes rp, rf, rs, rb, r0..r3; the value pushed for rs is its value at that moment.
    static unsigned ExecPushAll(Core m) {
        for (int i = 0; i < kRegisterCount; ++i)
            if (!Push(m, m.Registers()[i], ErrStackSlot)) break;
        return kAllLength;
    }

    // Pops r3 first and rp last; rp's slot is discarded so that execution goes on after the POP ALL.
    static unsigned ExecPopAll(Core m) {
        uint32_t* r = m.Registers();
        for (int i = kRegisterCount - 1; i >= 0; --i) {
            r[RS] += 4;
            if (!IsSlot(r[RS], m.Size())) return Fail(m, ErrStackSlot, kAllLength);
            if (i != RP) r[i] = m.Read(r[RS], 4);
            if (i == RS) m.Stack().NoteLoad(r[RS]);
        }
        return kAllLength;
    }

    static unsigned ExecIn(Core m, const uint8_t* code) {
        const unsigned dst = FirstMode(code[1]);
        if (dst == ModeImmediate) return Fail(m, ErrImmediateDest, 10);
        const int32_t result = m.Input(int32_t(ReadOperand(m, SecondMode(code[1]), code + 6, 4)));
        StoreOperand(m, dst, code + 2, 4, uint32_t(result));
        return 10;
    }

    static unsigned ExecOut(Core m, const uint8_t* code) {
        const uint32_t port = ReadOperand(m, FirstMode(code[1]), code + 2, 4);
        const uint32_t value = ReadOperand(m, SecondMode(code[1]), code + 6, 4);
        m.Output(int32_t(port), int32_t(value));
        return 10;
    }

    static unsigned ExecJmp(Core m, const uint8_t* code) {
        uint32_t* r = m.Registers();
        r[RP] = ReadOperand(m, OneOperandMode(OpLow(code[0])), code + 1, 4);
        return IsTarget(r[RP], m.Size()) ? 0 : Fail(m, ErrJumpTarget, 5);
    }

    // Taken or not, rp must be a valid target afterwards.
    static unsigned ExecJpc(Core m, const uint8_t* code) {
        uint32_t* r = m.Registers();
        const bool taken = ConditionHolds(r[RF], OpLow(code[0]));
        if (taken) r[RP] = ReadOperand(m, OneOperandMode(code[1]), code + 2, 4);
        if (!IsTarget(r[RP], m.Size())) m.Error(ErrJumpTarget);
        return taken ? 0 : 6;
    }

    // Pushes the return address p + 5, then jumps. The first failing check ends the instruction.
    static unsigned ExecCall(Core m, const uint8_t* code, uint32_t p) {
        if (!Push(m, p + 5, ErrCall)) return 5;
        return JumpAfterCallPush(m, code);
    }

    static unsigned ExecRet(Core m) {
        uint32_t* r = m.Registers();
        r[RS] += 4;
        if (!IsSlot(r[RS], m.Size())) return Fail(m, ErrRetSlot, 5);
        r[RP] = m.Read(r[RS], 4);
        return IsTarget(r[RP], m.Size()) ? 0 : Fail(m, ErrRetAddress, 5);
    }

    static unsigned ExecCmp(Core m, const uint8_t* code) {
        const unsigned type = OpLow(code[0]);
        const unsigned width = TypeWidth(type);
        const uint32_t a = ReadOperand(m, FirstMode(code[1]), code + 2, width);
        const uint32_t b = ReadOperand(m, SecondMode(code[1]), code + 6, width);
        uint32_t* r = m.Registers();
        r[RF] = WithCompare(r[RF], CompareByType(type, a, b));
        return 10;
    }

    // dst := dst op src by type; into rs under the floor's rule.
    static unsigned ExecCal(Core m, const uint8_t* code) {
        const unsigned dstMode = FirstMode(code[1]);
        if (dstMode == ModeImmediate) return Fail(m, ErrCalImmediateDest, 10);
        const unsigned type = OpLow(code[0]);
        const unsigned width = TypeWidth(type);
        const uint32_t a = ReadOperand(m, dstMode, code + 2, width);
        const uint32_t b = ReadOperand(m, SecondMode(code[1]), code + 6, width);
        const CalResult result = Calculate(type, OperationOf(code[1]), a, b);
        if (result.kind == CalResult::Nothing) return 10;
        if (result.kind == CalResult::Refused) return Fail(m, int32_t(result.value), 10);
        if (dstMode == ModeRegister && (code[2] & 7) == RS) {
            uint32_t& rs = m.Registers()[RS];
            const uint32_t newRs = MergeInto(rs, result.value, width);
            if (m.Stack().ArithmeticOverflows(rs, newRs)) return Fail(m, ErrStackSlot, 10);
            rs = newRs;
            return 10;
        }
        StoreOperand(m, dstMode, code + 2, width, result.value);
        return 10;
    }
};

}  // namespace isa
