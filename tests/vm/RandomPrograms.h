// Random VAsm programs for the differential tests: mostly the forms and idioms compiled code uses, with a
// share of odd ones (stores into the program's own code, loads into rs and rp, own stacks, sub-word types,
// errors, services). The same seed gives the same program.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "MachineFixture.h"

namespace random_programs {

using namespace isa;

// ---- random programs ----------------------------------------------------------------------------------

class Random {
public:
    explicit Random(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }
    bool OneIn(uint32_t n) { return Below(n) == 0; }

private:
    uint32_t m_state;
};

// Writes a random program of `count` instructions, mostly in the forms and idioms compiled code uses, with
// a share of odd ones: stores into the program's own code, loads into rs and rp, sub-word types, errors.
class ProgramGenerator {
public:
    static constexpr uint32_t kStack = 256;

    // Which IN services the programs call: any of 0-13, or only those that mean the same on both machines
    // (the conversions, the constant and the mathematics; the string services resolve references by each
    // machine's own rules).
    enum class Services { All, Shared };

    explicit ProgramGenerator(uint32_t seed, Services services = Services::All) : m_random(seed), m_services(services) {}

    std::vector<uint8_t> Generate(int count, uint32_t registers[kRegisterCount]) {
        // A first pass lays the instructions out; jump targets then point at instruction starts.
        for (int pass = 0; pass < 2; ++pass) {
            Random saved = m_random;
            m_code = Code();
            m_starts.clear();
            for (int i = 0; i < count; ++i) {
                m_starts.push_back(m_code.Here());
                Emit();
            }
            m_code.Exit();
            if (pass == 0) {
                m_layout = m_starts;
                m_codeSize = m_code.Here();
                m_random = saved;
            }
        }
        const uint32_t d = m_code.Here() + 16;  // a few data words behind the code
        std::vector<uint8_t> image(m_code.bytes);
        image.resize(d + kStack + kMemoryPadding);
        const uint32_t init[kRegisterCount] = {0, 0, d + kStack + kStackTopOffset, d + kStackBaseOffset, 0, 0, 0, 0};
        std::copy(init, init + kRegisterCount, registers);
        m_size = uint32_t(image.size());
        return image;
    }

private:
    // Service `drawn` (0-13), or under Services::Shared the one it stands for among the shared ones.
    uint32_t InService(uint32_t drawn) const {
        static constexpr uint32_t kShared[] = {0, 1, 14, 16, 17, 18, 19, 20, 21};
        return m_services == Services::All ? drawn : kShared[drawn % std::size(kShared)];
    }
    Register GeneralRegister() { return Register(R0 + m_random.Below(4)); }
    Register AnyRegister() { return m_random.OneIn(8) ? Register(m_random.Below(4)) : GeneralRegister(); }
    // An address in the code, the data words, the stack or just past the end of memory.
    uint32_t Address() {
        const uint32_t span = m_codeSize + 16 + kStack + kMemoryPadding + 8;
        return m_random.OneIn(3) ? m_codeSize + m_random.Below(16) : m_random.Below(span);
    }
    // Draws the same random numbers in both passes, so that the second pass lays out what the first did.
    uint32_t Target() {
        const uint32_t pick = m_random.Next();
        const bool wild = m_random.OneIn(20), backward = m_random.OneIn(6);
        if (m_layout.empty() || wild) return pick % (m_codeSize + 40);
        // Mostly forward, so that most programs end.
        const size_t from = backward ? 0 : std::min(m_starts.size() + 1, m_layout.size() - 1);
        return m_layout[from + pick % uint32_t(m_layout.size() - from)];
    }
    Operand Source() {
        switch (m_random.Below(5)) {
        case 0: return Reg(AnyRegister());
        case 1: return AtReg(GeneralRegister());
        case 2: return At(Address());
        default: return Imm(m_random.OneIn(4) ? m_random.Next() : m_random.Below(40) - 8);
        }
    }
    Operand Destination() {
        switch (m_random.Below(4)) {
        case 0: return AtReg(GeneralRegister());
        case 1: return At(Address());
        default: return Reg(m_random.OneIn(10) ? Register(m_random.Below(4)) : GeneralRegister());
        }
    }
    unsigned Type() { return m_random.OneIn(4) ? m_random.Below(6) : unsigned(m_random.OneIn(2) ? Int : Dword); }

    // The compiler's longer idioms, which the fast engine runs as one op each; now and then one is a little off.
    void EmitIdiom() {
        const unsigned type = m_random.OneIn(3) ? unsigned(Float) : unsigned(Int);
        switch (m_random.Below(5)) {
        case 0:  // PUSH x / PUSH y / POP r1 / POP r0 / CAL T op r0,r1, at times with an operand put aside first
            if (m_random.OneIn(3)) m_code.One(ClassPush, Source());
            m_code.One(ClassPush, Source()); m_code.One(ClassPush, Source());
            m_code.One(ClassPop, Reg(R1)); m_code.One(ClassPop, Reg(R0));
            m_code.Cal(type, m_random.Below(5), Reg(m_random.OneIn(8) ? R1 : R0), Reg(R1));
            if (m_random.OneIn(2)) EmitStore(R0);
            break;
        case 1:  // PUSH y / POP r1 / POP r0 / CAL T op r0,r1, often right after a CAL that made y
            if (m_random.OneIn(2)) m_code.Cal(type, m_random.Below(5), Reg(R0), Reg(R1));
            m_code.One(ClassPush, Source()); m_code.One(ClassPop, Reg(R1)); m_code.One(ClassPop, Reg(R0));
            if (m_random.OneIn(3)) {  // y turned from int to float first, as the compiler does
                m_code.Ld(Dword, Reg(R3), Reg(R1));
                m_code.In(Reg(R1), InService(m_random.OneIn(4) ? m_random.Below(14) : 1));
            }
            m_code.Cal(type, m_random.Below(5), Reg(R0), Reg(m_random.OneIn(8) ? R2 : R1));
            if (m_random.OneIn(2)) EmitStore(R0);
            break;
        case 2: {  // PUSH x / POP r3 / LD int r0,variable / LD int [r0],r3
            const uint32_t address = m_random.OneIn(4) ? m_random.Below(m_codeSize + 1) : Address();
            m_code.One(ClassPush, Source()); m_code.One(ClassPop, Reg(R3));
            m_code.Ld(Int, Reg(R0), Imm(address)); m_code.Ld(Int, AtReg(R0), Reg(m_random.OneIn(4) ? R0 : R3));
            break;
        }
        case 3: {  // a compare turned into 0 or 1, tested and branched on; often of two values pushed and popped
            const bool pair = m_random.OneIn(2);
            if (pair) {
                m_code.One(ClassPush, Source()); m_code.One(ClassPush, Source());
                m_code.One(ClassPop, Reg(R1)); m_code.One(ClassPop, Reg(R0));
            }
            const uint32_t at = m_code.Here();
            if (pair) m_code.Cmp(Type(), Reg(R0), Reg(m_random.OneIn(8) ? R2 : R1));
            else m_code.Cmp(Type(), Reg(GeneralRegister()), Source());
            m_code.Jpc(1 + m_random.Below(6), Imm(at + 26));
            m_code.One(ClassPush, Imm(m_random.OneIn(10) ? 2 : 1));
            m_code.One(ClassJmp, Imm(at + 31));
            m_code.One(ClassPush, Imm(0));
            m_code.One(ClassPop, Reg(R3));
            m_code.Cmp(Int, Reg(R3), Imm(0));
            m_code.Jpc(1 + m_random.Below(6), Imm(Target()));
            break;
        }
        default: {  // an array index clamped to its bounds, scaled and added to the array's address
            const uint32_t at = m_code.Here();
            const uint32_t bound = m_random.OneIn(6) ? m_random.Next() : 1 + m_random.Below(12);
            const Register index = m_random.OneIn(2) ? R3 : R1;
            m_code.Cmp(Dword, Reg(index), Imm(bound));
            m_code.Jpc(kFlagBelow, Imm(at + 26));
            m_code.Ld(Int, Reg(index), Imm(bound - 1));
            m_code.Ld(Int, Reg(R0), Imm(m_codeSize + m_random.Below(16)));
            m_code.Cal(Int, OpMul, Reg(index), Imm(4));
            m_code.Cal(Int, OpAdd, Reg(R0), Reg(index));
            if (m_random.OneIn(2)) m_code.Ld(Int, AtReg(R0), Reg(R2));
            else m_code.One(ClassPush, AtReg(R0));
            break;
        }
        }
    }

    // PUSH result / POP r3 / LD int r0,variable / LD int [r0],r3: a result stored into a variable; at times
    // followed by a JMP, as the last statement of a loop's body is, and at times stored into that JMP.
    void EmitStore(Register result) {
        const uint32_t at = m_code.Here();
        const bool jumps = m_random.OneIn(3);
        uint32_t address = m_random.OneIn(4) ? m_random.Below(m_codeSize + 1) : Address();
        if (jumps && m_random.OneIn(4)) address = at + 28 + m_random.Below(6);
        m_code.One(ClassPush, Reg(result)); m_code.One(ClassPop, Reg(R3));
        m_code.Ld(Int, Reg(R0), Imm(address)); m_code.Ld(Int, AtReg(R0), Reg(R3));
        if (jumps) m_code.One(ClassJmp, Imm(Target()));
    }

    void Emit() {
        if (m_random.OneIn(5)) return EmitIdiom();
        switch (m_random.Below(16)) {
        case 0: m_code.One(ClassPush, Source()); m_code.One(ClassPop, Reg(GeneralRegister())); break;
        case 1:
            m_code.One(ClassPush, Source()); m_code.One(ClassPush, Source());
            m_code.One(ClassPop, Reg(GeneralRegister())); m_code.One(ClassPop, Reg(GeneralRegister()));
            break;
        case 2: m_code.Cmp(Type(), Reg(GeneralRegister()), Source()); m_code.Jpc(1 + m_random.Below(6), Imm(Target())); break;
        case 3: {
            const uint32_t address = m_random.OneIn(3) ? m_random.Below(m_codeSize + 1) : Address();
            m_code.Ld(Int, Reg(R0), Imm(address));
            m_code.Ld(Int, AtReg(R0), Reg(GeneralRegister()));
            break;
        }
        case 4: m_code.Ld(Type(), Destination(), Source()); break;
        case 5: m_code.Cal(Type(), m_random.Below(6), Destination(), Source()); break;
        case 6: m_code.One(ClassPush, Source()); break;
        case 7: m_code.One(ClassPop, m_random.OneIn(6) ? Destination() : Reg(GeneralRegister())); break;
        case 8: m_code.One(m_random.OneIn(3) ? ClassCall : ClassJmp, m_random.OneIn(8) ? Source() : Imm(Target())); break;
        case 9: m_code.Bare(m_random.OneIn(2) ? kOpRet : (m_random.OneIn(2) ? kOpPushAll : kOpPopAll)); break;
        case 10: m_code.Cal(Int, m_random.Below(2), Reg(RS), Imm(m_random.OneIn(2) ? -16 : 8)); break;
        case 11: m_code.Ld(Int, Reg(m_random.OneIn(2) ? RS : RB), m_random.OneIn(2) ? Reg(RB) : Imm(Address())); break;
        case 12: m_code.In(m_random.OneIn(5) ? Destination() : Reg(R3), InService(m_random.Below(14))); break;
        case 13: m_code.Out(m_random.OneIn(2) ? 3 : 4, Source()); break;
        case 14: m_code.Cal(Float, m_random.Below(5), Reg(GeneralRegister()), Reg(GeneralRegister())); break;
        default: m_code.Cmp(Type(), Reg(GeneralRegister()), Source()); break;
        }
    }

    Random m_random;
    Services m_services;
    Code m_code;
    std::vector<uint32_t> m_starts, m_layout;
    uint32_t m_codeSize = 0;
    uint32_t m_size = 0;
};

// The random program of `seed`, 12 to 51 instructions long, and its initial registers: the programs every
// differential test runs.
inline std::vector<uint8_t> RandomProgram(uint32_t seed, uint32_t registers[kRegisterCount],
                                          ProgramGenerator::Services services = ProgramGenerator::Services::All) {
    return ProgramGenerator(seed, services).Generate(12 + int(seed % 40), registers);
}

}  // namespace random_programs
