#pragma once
// The desktop machine as a debug target: a VirtualMachine (or the runner's TerminalMachine) seen through
// its public state. Steps are the plain Step(), full-speed runs the fast engine (Execute), so a debugged
// program runs on the very code it runs on without the debugger.
#include "debug/DebugTarget.h"

class VirtualMachine;

class DesktopTarget : public DebugTarget {
public:
    explicit DesktopTarget(VirtualMachine& machine) : m_machine(machine) {}

    std::uint32_t Register(int index) const override;
    void SetRegister(int index, std::uint32_t value) override;
    std::uint32_t InitialRegister(int index) const override;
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
    std::uint32_t ErrorAddress() const override;

private:
    VirtualMachine& m_machine;
};
