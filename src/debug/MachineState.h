#pragma once
// MachineState: a whole copy of a debug target's state (its eight registers, its memory, its live dynamic
// strings), to tell whether the machine stands exactly there again and to put it back there.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "debug/DebugTarget.h"

class MachineState {
public:
    // Copies the target's state; a target whose memory is not in this process (MemoryView() null) gives none.
    static MachineState Take(const DebugTarget& target);

    bool Valid() const { return m_valid; }
    std::uint32_t Register(int index) const { return m_registers[index & 7]; }
    // The whole state equals the target's; `withRegisters` false compares the memory and the strings only.
    bool Matches(const DebugTarget& target, bool withRegisters = true) const;
    // Writes the state into the target: the registers, the bytes that differ, the strings that differ.
    void PutBack(DebugTarget& target) const;
    // Changes one byte of the copy (the debugger's trap bytes are taken out of it so).
    void SetByte(std::uint32_t address, std::uint8_t value) {
        if (address < m_memory.size()) m_memory[address] = value;
    }

private:
    bool RegistersMatch(const DebugTarget& target) const;
    bool StringsMatch(const DebugTarget& target) const;

    bool m_valid = false;
    std::uint32_t m_registers[8] = {};
    std::vector<std::uint8_t> m_memory;
    std::vector<std::optional<std::string>> m_strings;  // by slot (-reference)
};
