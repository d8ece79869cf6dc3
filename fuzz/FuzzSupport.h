// What every fuzz target shares: a stream that swallows everything, a window that is never there, a machine set up
// to run one hostile program for a bounded number of steps, and the global streams kept quiet.
//
// An endless loop is a valid program, so the bound on steps lives here and never in the machine.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "runner/ConsoleStream.h"
#include "runner/TerminalHost.h"
#include "runner/TerminalMachine.h"
#include "util/GlobalStreams.h"
#include "util/Stream.h"

namespace fuzz {

// Steps a program may take before the harness stops it; enough for loops, pictures and strings to do real work.
constexpr int kMaxSteps = 20000;
// A single step may copy a string of hundreds of megabytes (a string appended to itself doubles per step), so the
// run also stops once it has taken this long; the clock is read every kClockEvery steps.
constexpr auto kMaxRunTime = std::chrono::milliseconds(300);
constexpr int kClockEvery = 64;

// Writes vanish, reads find nothing.
class NullStream : public CStream {
protected:
    int DoEof() override { return 1; }
    int DoRead(void*, int) override { return 0; }
    int DoWrite(const void*, int length) override { return length; }
    int DoSeek(long, int) override { return 0; }
    long DoTell() override { return 0; }
    int DoPutC(int c) override { return c; }
    int DoGetC() override { return -1; }
};

// A window with nothing to show. Every pump types the next character of a short answer ("42" and Enter), so a
// program reading a line always gets one; keys alternate between up and down.
class NullHost : public TerminalHost {
public:
    explicit NullHost(ConsoleStream* console) : m_console(console) {}

    bool PumpEvent() override {
        static constexpr char kAnswer[] = "42\r";
        if (!m_console) return false;
        m_console->Ring().Put(static_cast<uint8_t>(kAnswer[m_next++ % (sizeof kAnswer - 1)]));
        return true;
    }
    void ConsoleChanged(std::size_t) override {}
    void ShowPicture(const Picture&) override {}
    void RedrawConsole() override {}
    ClientArea ClientSize() const override { return {544, 375}; }
    void DrawChart(const ChartGeometry&) override {}
    int32_t KeyState(uint8_t virtualKey) const override { return virtualKey & 1; }

private:
    ConsoleStream* m_console;
    std::size_t m_next = 0;
};

// A tick counter that moves the same way on every run, so that a run is reproducible.
inline uint64_t SteadyTicks() {
    static uint64_t ticks = 0;
    return ticks += 4099;
}

// The global output streams go nowhere while a target runs: no terminal floods, no file grows.
inline void QuietGlobalStreams() {
    static NullStream sink;
    g_consoleOut.SetRedirect(&sink);
    g_diagOut.SetRedirect(&sink);
    g_spareOut.SetRedirect(&sink);
}

// The runner's machine with its console and a window that is never there.
struct RunnerRig {
    ConsoleStream console;
    NullHost host{&console};
    TerminalMachine machine{host, console};

    RunnerRig() {
        console.SetHost(&host);
        machine.SetTickSource(&SteadyTicks);
    }

    // The loaded program from its initial registers, stopped after kMaxSteps or kMaxRunTime if it has not ended.
    void RunBounded() {
        machine.Reset();
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < kMaxSteps && machine.StopCode() == 0; ++step) {
            machine.Step();
            if (step % kClockEvery == 0 && std::chrono::steady_clock::now() - start > kMaxRunTime) break;
        }
    }
};

// A scratch file of this process holding the bytes under test, for entries that take a path; its path.
inline std::string WriteScratchFile(const char* name, const uint8_t* data, std::size_t size) {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/kestrel-fuzz-" +
                       std::to_string(static_cast<long>(getpid())) + "-" + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

}  // namespace fuzz
