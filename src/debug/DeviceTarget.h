#pragma once
// A program on a board as a debug target: every read, write and run is a request to the firmware's debug
// stub over the device link (embedded/link/LinkHostDebug.h). The stub holds the breakpoints, so a run to
// them is one request however long it runs, and a stop reports the registers with a few bytes of code, so
// the engine's look at where it stopped costs no further round trip. Memory read while stopped is kept in
// blocks until the program runs again or is written.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "debug/DebugTarget.h"
#include "embedded/link/LinkHostDebug.h"

class DeviceTarget : public DebugTarget {
public:
    // The program's input: a line, the end of input, or (only when `interruptible`) a pause that came first.
    enum class Line { Read, Ended, Interrupted };
    using ReadLine = std::function<Line(std::string& line, bool interruptible)>;

    // `host` has started the debugging (LinkHostDebugStart gave `start`); `image`: the image file on the board.
    // The program's output reaches host.output; its input comes from `readLine`.
    DeviceTarget(LinkHost& host, const std::vector<std::uint8_t>& image, const LinkDebugStatus& start, ReadLine readLine);

    std::uint32_t Register(int index) const override { return m_status.registers[index & 7]; }
    void SetRegister(int index, std::uint32_t value) override;
    std::uint32_t InitialRegister(int index) const override { return m_initial[index & 7]; }
    std::uint32_t MemorySize() const override { return m_memorySize; }
    bool ReadMemory(std::uint32_t address, std::uint8_t* bytes, std::uint32_t count) const override;
    bool WriteMemory(std::uint32_t address, const std::uint8_t* bytes, std::uint32_t count) override;
    bool ReadString(std::int32_t reference, std::string& text, std::int32_t& slot) const override;
    bool WriteString(std::int32_t reference, std::string_view text) override;
    void StepInstruction() override;
    void Run(std::uint64_t maxSteps) override;
    bool HoldsBreakpoints() const override { return true; }
    void RunToAny(const std::vector<std::uint32_t>& addresses, const std::atomic<bool>& pause) override;
    TargetState State() const override;
    std::int32_t ErrorCode() const override { return m_status.errorCode; }
    std::uint32_t ErrorAddress() const override { return m_status.errorAddress; }

    // What went wrong on the link, empty while it works; a target whose link failed has ended.
    const std::string& LinkError() const { return m_linkError; }
    // Breakpoints beyond what the stub holds are left out of runs; true once that happened.
    bool DroppedBreakpoints() const { return m_droppedBreakpoints; }

private:
    static constexpr std::uint32_t kBlock = 128;
    bool Check(LinkResult result) const;
    void Go(std::uint32_t steps, bool interruptible);
    const std::uint8_t* Block(std::uint32_t index) const;

    LinkHost& m_host;
    ReadLine m_readLine;
    std::uint32_t m_initial[8] = {};
    std::uint32_t m_memorySize = 0;
    LinkDebugStatus m_status{};
    mutable std::map<std::uint32_t, std::vector<std::uint8_t>> m_blocks;  // memory read since the last run
    mutable std::string m_linkError;
    const std::atomic<bool>* m_pause = nullptr;
    bool m_interruptible = false;
    bool m_droppedBreakpoints = false;
};
