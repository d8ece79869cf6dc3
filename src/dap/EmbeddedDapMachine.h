#pragma once
// The embedded machine under a debug client (`kestrel --embedded-dap`): the firmware's machine run on the
// desktop, its output list and console as output events, its line input from the session's lines. The
// machine is one static state per process, as on the board; this adapter owns it for the session.
#include <memory>
#include <string>

#include "dap/DapMachine.h"
#include "debug/EmbeddedTarget.h"
#include "embedded/EmbeddedHost.h"

class CEmbeddedDapMachine : public DapMachine {
public:
    explicit CEmbeddedDapMachine(DapOutput output);
    ~CEmbeddedDapMachine() override;

    // The embedded machine has no window: `console` changes nothing.
    bool Load(const std::string& path, bool console, std::string& error) override;
    DebugTarget& Target() override { return *m_target; }
    const CDebugInfo& Info() const override { return m_info; }
    CDapInputQueue& Input() override { return m_input; }
    std::string ErrorText() override;

private:
    // Full-speed runs may have a waiting read interrupted by a pause: the step that read is taken back (rp to its
    // instruction, which reads again when the program goes on) and the run stops there.
    class PausableTarget : public EmbeddedTarget {
    public:
        PausableTarget(const std::uint32_t* registers, CEmbeddedDapMachine& owner)
            : EmbeddedTarget(registers), m_owner(owner) {}
        void StepInstruction() override;
        void Run(std::uint64_t maxSteps) override;
        void RunOne() override { Run(1); }

    private:
        CEmbeddedDapMachine& m_owner;
    };

    static void AddLine(void* context, const char* text, std::uint32_t length);
    static void WriteConsole(void* context, const char* text, std::uint32_t length);
    static void ReadLine(void* context, char* buffer, std::uint32_t capacity);
    static std::uint32_t Milliseconds(void* context);
    static void NoteDifference(void* context, std::uint32_t kind, std::int32_t detail, std::uint32_t address);

    DapOutput m_output;
    CDapInputQueue m_input;
    EmbeddedHost m_host{};
    std::unique_ptr<std::uint8_t[]> m_memory;
    std::unique_ptr<PausableTarget> m_target;
    bool m_interruptible = false;
    bool m_interrupted = false;
    CDebugInfo m_info;
    std::string m_path;
};
