#pragma once
// The embedded machine as a debug target, on the desktop. The machine's core knows nothing of the debugger
// (the firmware stays as small as it was); this target reads and writes the machine's one static state from
// outside, and remembers where each step began so that a run-time error names its instruction.
#include <cstdint>

#include "debug/DebugTarget.h"

class EmbeddedTarget : public DebugTarget {
public:
    // `initialRegisters`: the image's eight registers (the machine keeps no copy of them).
    explicit EmbeddedTarget(const std::uint32_t* initialRegisters);

    std::uint32_t Register(int index) const override;
    void SetRegister(int index, std::uint32_t value) override;
    std::uint32_t InitialRegister(int index) const override { return m_initial[index & 7]; }
    std::uint32_t MemorySize() const override;
    bool ReadMemory(std::uint32_t address, std::uint8_t* bytes, std::uint32_t count) const override;
    bool WriteMemory(std::uint32_t address, const std::uint8_t* bytes, std::uint32_t count) override;
    bool ReadString(std::int32_t reference, std::string& text, std::int32_t& slot) const override;
    bool WriteString(std::int32_t reference, std::string_view text) override;
    const std::uint8_t* MemoryView() const override;
    void VisitStrings(const std::function<void(std::int32_t, std::string_view)>& visit) const override;
    bool RestoreString(std::int32_t reference, bool live, std::string_view text) override;
    void StepInstruction() override;
    void Run(std::uint64_t maxSteps) override;
    TargetState State() const override;
    Stop SavedStop() const override;
    bool SetStop(const Stop& stop) override;
    std::int32_t ErrorCode() const override;
    std::uint32_t ErrorAddress() const override { return m_lastStep; }

protected:
    // Runs like Run, and also ends before the next step once `*interrupted` is true (null: never).
    void RunSlice(std::uint64_t maxSteps, const bool* interrupted);

private:
    std::uint32_t m_initial[8] = {};
    std::uint32_t m_lastStep = 0;
};
