// Embedded Run on the desktop: one program image file run on the static EmbeddedMachine.
//
// This is the whole run procedure, free of any toolkit: read the image, check its length, run the
// steps until EXIT, a run error or a stop request, free the memory, report the time. The IDE calls
// it on a worker thread with its message list behind an EmbeddedOutputList; `kestrel
// --embedded-run` calls it with standard output and input.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

// Where a run's output goes. Every call comes from the thread that runs the program.
class EmbeddedOutputList {
public:
    virtual ~EmbeddedOutputList() = default;
    // One line of the output list, in the order the program adds them (the list shows the newest on top).
    virtual void AddLine(std::string_view text) = 0;
    // A message box: the load failure text, or the run time at the end.
    virtual void ShowMessage(std::string_view text) = 0;
    // OUT 0: straight to the console, not into the list.
    virtual void WriteConsole(std::string_view text) = 0;
    // OUT 10-12: one line of input without its line feed; an empty text at the end of input. The
    // machine keeps at most 255 bytes of it.
    virtual std::string ReadLine() = 0;
    // The first time in the run the machine differs from the desktop one (embedded/EmbeddedDifference.h), with
    // the address of the instruction. Nothing by default.
    virtual void NoteDifference(uint32_t kind, int32_t detail, uint32_t address) {
        (void)kind, (void)detail, (void)address;
    }
};

enum class EmbeddedRunOutcome {
    Exited,      // the program ended with EXIT
    RunError,    // a run error ended it (its line is in the list)
    Stopped,     // the stop request ended it between two steps
    LoadFailed,  // the image could not be read or is not N + 36 bytes long; nothing ran
    Busy,        // another run is using the machine; nothing was done
};

// Runs the image file at `path`. Checks `stopRequest` (when given) before every step. The machine
// exists once per process: while one run is active every other call answers Busy at once.
EmbeddedRunOutcome RunEmbeddedImage(const std::string& path, EmbeddedOutputList& output,
                                    const std::atomic<bool>* stopRequest = nullptr);

// True while a run is using the machine.
bool EmbeddedRunActive();
