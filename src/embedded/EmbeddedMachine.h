// EmbeddedMachine: the virtual machine written in the manner of device firmware.
//
// It runs the same program images and instruction set as the desktop machine, with the same
// checks and error codes, but keeps every piece of its state in one statically allocated place
// (one machine per process), holds its strings in a fixed StringSlotTable of 64 slots of 64
// bytes, reports by result codes, and reaches the outside world only through an EmbeddedHost:
// output lines go to an output list, OUT 0 and line input to a console, time to a clock.
//
// A run, as every host does it:
//
//   EmbeddedMachine::SetOutputList(&host);
//   EmbeddedMachine::ResetStrings();
//   if (EmbeddedMachine::Load(file, length, memory, capacity) != 0) -> "读入BIN文件失败!...ERROR!"
//   elapsed = EmbeddedMachine::RunSteps(nullptr, nullptr);   // or a loop of Step() with other work
//   EmbeddedMachine::ReleaseMemory(); FormatRunTime(text, elapsed);
//
// The functions are not thread-safe: at most one run may use the machine at a time.
#pragma once

#include <stdint.h>

#include "embedded/EmbeddedHost.h"
#include "embedded/StringSlotTable.h"

class EmbeddedMachine {
public:
    // The system's texts, UTF-8.
    static constexpr const char kLoadFailedText[] = "读入BIN文件失败!...ERROR!";
    static constexpr const char kCompileFirstText[] = "请先编译源文件!";

    // Where output lines, OUT 0 and input go; nullptr sends output nowhere and reads empty lines.
    static void SetOutputList(const EmbeddedHost* host);

    // Frees every string, clears the error code and reserves slot 0 again.
    static void ResetStrings();

    // The memory size N of a program image file of `length` bytes, or -1 when the file is not
    // exactly N + 36 bytes long.
    static int64_t ImageMemorySize(const uint8_t* file, uint32_t length);
    // Takes the registers from the file and copies its N memory bytes into `memory` (room for
    // `capacity` bytes), which the machine then uses until ReleaseMemory. The bottom of the stack
    // area (the initial rb) becomes the stack floor. Returns 0, or -1 when the file is not N + 36
    // bytes long, N is below 2 or N exceeds the capacity; nothing is loaded then.
    static int32_t Load(const uint8_t* file, uint32_t length, uint8_t* memory, uint32_t capacity);
    // Forgets the memory (its owner frees it); a step without memory reports error 1004.
    static void ReleaseMemory();

    // Executes the instruction at rp.
    static void Step();
    // Clears the stop flag and steps until EXIT or a run error, or until `stopRequested` (when given)
    // answers true before a step. Returns the milliseconds the steps took, by the host's clock.
    static uint32_t RunSteps(bool (*stopRequested)(const void* context), const void* context);
    static void ClearStop();
    // Set after EXIT or a run error.
    static bool Stopped();
    // True when the last stop came from a run error.
    static bool Failed();

    // Stores the code, adds "运行错误，错误代码code=<code>!" to the output list and stops the run.
    static void ReportError(int32_t code);

    // "本次运行耗时<ms> ms" into out (at least 40 bytes); returns its length.
    static uint32_t FormatRunTime(char* out, int32_t milliseconds);

    // For hosts and tests: the machine's state after a run.
    static uint32_t Register(unsigned index);
    static int32_t ErrorCode();
    static uint32_t StackFloor();
    static const StringSlotTable& Strings();
};
