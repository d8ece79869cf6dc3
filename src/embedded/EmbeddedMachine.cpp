// The embedded machine's run: load, step, run-error report. The step itself is vm/InterpreterStep.h, shared with
// the desktop machine; this file hands it the machine's static state and services.
#include "embedded/EmbeddedMachine.h"

#include <string.h>

#include "embedded/EmbeddedNumberText.h"
#include "embedded/EmbeddedState.h"
#include "vm/InstructionSet.h"
#include "vm/InterpreterStep.h"

using namespace isa;

EmbeddedState g_embeddedState;

namespace {

constexpr EmbeddedState& s = g_embeddedState;

// The machine's state, memory and services, handed to the shared step (vm/InterpreterStep.h).
struct Core {
    uint32_t* Registers() { return s.registers; }
    uint32_t Size() const { return s.memorySize; }
    const uint8_t* Memory() const { return s.memory; }
    StackFloor& Stack() { return s.stack; }
    // Bounded byte by byte: what lies outside memory reads 0 and is not written.
    uint32_t Read(uint32_t address, unsigned width) const { return ReadBounded(s.memory, s.memorySize, address, width); }
    void Write(uint32_t address, uint32_t value, unsigned width) {
        WriteBounded(s.memory, s.memorySize, address, value, width);
    }
    // Reporting returns normally; the run ends because RunSteps looks at the stop flag before the
    // next step.
    void Error(int32_t code) { EmbeddedMachine::ReportError(code); }
    int32_t Input(int32_t service) { return EmbeddedInputService(service); }
    void Output(int32_t port, int32_t value) { EmbeddedOutputService(port, value); }
    // Leaves the failed mark alone, unlike EmbeddedMachine::ClearStop, which clears both.
    void ClearStop() { s.stopFlag = 0; }
    void Exit() { s.stopFlag = 1; }
};

// Copies the terminator too but leaves it out of the count, so a piece written at out + n
// overwrites it and the text stays NUL-ended.
uint32_t CopyText(char* out, const char* text) {
    uint32_t n = uint32_t(strlen(text));
    memcpy(out, text, n + 1);
    return n;
}

}  // namespace

// ---- the run's interface ----------------------------------------------------------------------

void EmbeddedMachine::SetOutputList(const EmbeddedHost* host) { s.outputList = host; }

void EmbeddedMachine::ResetStrings() {
    s.strings.Reset();
    s.errorCode = 0;
}

int64_t EmbeddedMachine::ImageMemorySize(const uint8_t* file, uint32_t length) {
    if (length < kImageHeaderBytes) return -1;
    uint32_t size = ReadU32(file + kImageRegisterBytes);
    // Added in 64 bits so that a huge size word cannot wrap: a 100-byte file passes only with a
    // size word of 64, as 64 + 36 = 100.
    return uint64_t(size) + kImageHeaderBytes == length ? int64_t(size) : -1;
}

int32_t EmbeddedMachine::Load(const uint8_t* file, uint32_t length, uint8_t* memory, uint32_t capacity) {
    int64_t size = ImageMemorySize(file, length);
    // The lower bound also catches the -1 of a malformed file. Both checks come before the first
    // write, so a refused image leaves the state untouched.
    if (size < 2 || size > int64_t(capacity)) return -1;
    for (int i = 0; i < kRegisterCount; ++i) s.registers[i] = ReadU32(file + 4 * i);
    memcpy(memory, file + kImageHeaderBytes, size_t(size));
    s.memory = memory;
    s.memorySize = uint32_t(size);
    // Needs the registers read above, since the floor comes from the initial rb and rs.
    s.stack = StackFloor::AtStart(s.registers[RB], s.registers[RS]);
    s.differencesNoted = 0;
    return 0;
}

// During a service rp still holds the address of the IN or OUT that asked for it.
void NoteEmbeddedDifference(uint32_t kind, int32_t detail) {
    // One bit per kind, so kind 2 tests and sets 4. A kind must stay below 32, or the shift is
    // undefined.
    const uint32_t bit = uint32_t(1) << kind;
    if (s.differencesNoted & bit) return;
    // Marked even when no host listens, so a host set later in the run does not hear of it.
    s.differencesNoted |= bit;
    const EmbeddedHost* host = s.outputList;
    if (host && host->noteDifference) host->noteDifference(host->context, kind, detail, s.registers[RP]);
}

void EmbeddedMachine::ReleaseMemory() {
    s.memory = nullptr;
    // With size 0 every address lies outside memory, so Core's bounded reads give 0 and never
    // touch the null pointer.
    s.memorySize = 0;
}

void EmbeddedMachine::ClearStop() {
    s.stopFlag = 0;
    s.failed = false;
}

bool EmbeddedMachine::Stopped() { return s.stopFlag != 0; }
bool EmbeddedMachine::Failed() { return s.failed; }

void EmbeddedMachine::ReportError(int32_t code) {
    static constexpr const char kPrefix[] = "运行错误，错误代码code=";
    s.errorCode = code;
    // Each piece starts on the terminator of the one before. For code 1004 in UTF-8, n grows from
    // 32 to 36 to 37: bytes, not characters.
    uint32_t n = CopyText(s.line, kPrefix);
    n += FormatInt(s.line + n, code);
    n += CopyText(s.line + n, "!");
    if (s.outputList) s.outputList->addLine(s.outputList->context, s.line, n);
    s.stopFlag = 1;
    s.failed = true;
}

// The longest result fits the 40 bytes asked for: 18 bytes of UTF-8 text, 11 for the number, 3 for
// the unit and a terminator make 33.
uint32_t EmbeddedMachine::FormatRunTime(char* out, int32_t milliseconds) {
    uint32_t n = CopyText(out, "本次运行耗时");
    n += FormatInt(out + n, milliseconds);
    return n + CopyText(out + n, " ms");
}

// A stop asked for by the caller leaves the stop flag clear, so Stopped() afterwards tells it from
// EXIT or a run error.
uint32_t EmbeddedMachine::RunSteps(bool (*stopRequested)(const void* context), const void* context) {
    const EmbeddedHost* host = s.outputList;
    const uint32_t start = host ? host->milliseconds(host->context) : 0;
    ClearStop();
    while (!Stopped() && !(stopRequested && stopRequested(context))) Step();
    // Unsigned subtraction survives one wrap of the clock: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    return host ? host->milliseconds(host->context) - start : 0;
}

// The mask keeps the index within the eight registers; 9 reads register 1.
uint32_t EmbeddedMachine::Register(unsigned index) { return s.registers[index & 7]; }
int32_t EmbeddedMachine::ErrorCode() { return s.errorCode; }
uint32_t EmbeddedMachine::StackFloor() { return s.stack.floor; }
const StringSlotTable& EmbeddedMachine::Strings() { return s.strings; }

// ---- the step ---------------------------------------------------------------------------------

void EmbeddedMachine::Step() {
    // Core has no data of its own, so a fresh one per step loses nothing: everything lasting is in
    // the static state.
    InterpreterStep<Core>::Step(Core{});
}
