/*
 * Lets a host debug the embedded machine over the device link. DebugStubSession loads the image,
 * reports the entry state and then serves debug requests until a stop is requested. Serve sends
 * each request to a handler, which answers with data, an acknowledgement, a status or a refusal. A
 * go request runs the machine in Execute, which polls the link between steps so that a pause can
 * get through. Breakpoints, the last step and the stop reason live in g_stub, the machine's own
 * state in g_embeddedState; both are global, so only one session can exist at a time.
 */
#include "embedded/link/DebugStub.h"

#include "embedded/EmbeddedMachine.h"
#include "embedded/EmbeddedState.h"
#include "embedded/link/LinkBytes.h"
#include "embedded/link/LinkProtocol.h"

using namespace devlink;

namespace {

// Only the first breakpointCount entries of `breakpoints` are valid. `why` holds the reason for
// the latest halt and goes out with each status.
struct Stub {
    uint32_t breakpoints[link_config::kStubBreakpoints];
    uint32_t breakpointCount;
    uint32_t lastStep;  // where the last step began: a run-time error names that instruction
    uint8_t why;
    bool takeBack;      // a pause reached the step's line input
};
Stub g_stub;

// Register 0 holds the address of the next instruction. It is returned by reference so that
// Execute can set it back.
uint32_t& Rp() { return g_embeddedState.registers[0]; }

// The sum is made in 64 bits so that an address near 4 GiB cannot wrap into range. A count of 0
// passes even at the very end of memory.
bool Inside(uint32_t address, uint32_t count) {
    return g_embeddedState.memory != nullptr && uint64_t(address) + count <= g_embeddedState.memorySize;
}

bool CanRun(const DebugStubIo& io) {
    return !EmbeddedMachine::Stopped() && !io.inputEnded(io.context) && !io.stopRequested(io.context);
}

// The machine's own stop comes first: a program that failed or exited is reported as such even if
// its input has also ended.
uint8_t State(const DebugStubIo& io) {
    if (EmbeddedMachine::Stopped()) return EmbeddedMachine::Failed() ? kDebugRunError : kDebugExited;
    return CanRun(io) ? kDebugCanRun : kDebugEnded;
}

// Layout: state at 0, reason at 1, eight registers from 2, error code at 34, last step at 38,
// number of code bytes at 42, and the code bytes from 43.
void SendStatus(LinkDevice& d, const DebugStubIo& io, uint8_t type, uint8_t seq) {
    uint8_t payload[kStatusBytes];
    payload[0] = State(io);
    payload[1] = g_stub.why;
    for (uint32_t i = 0; i < 8; ++i) PutU32(payload + 2 + 4 * i, g_embeddedState.registers[i]);
    PutU32(payload + 34, uint32_t(EmbeddedMachine::ErrorCode()));
    PutU32(payload + 38, g_stub.lastStep);
    // Copies the code at the next instruction, fewer bytes where memory ends and none if the
    // address lies outside. The count is stored after the loop, once it is known.
    uint8_t count = 0;
    for (; count < kStatusCodeBytes && Inside(Rp() + count, 1); ++count)
        payload[43 + count] = g_embeddedState.memory[Rp() + count];
    payload[42] = count;
    LinkDeviceSend(d, type, seq, payload, 43u + count);
}

bool AtBreakpoint(uint32_t address) {
    for (uint32_t i = 0; i < g_stub.breakpointCount; ++i)
        if (g_stub.breakpoints[i] == address) return true;
    return false;
}

// Steps until a breakpoint's address (after the first step), `steps` steps (0: no limit), a pause or the end.
void Execute(LinkDevice& d, const DebugStubIo& io, uint32_t steps) {
    d.executing = true;
    // This reason stands if the loop ends because CanRun turned false; each break sets its own.
    g_stub.why = kWhyEnd;
    for (uint32_t done = 0; CanRun(io); ++done) {
        // Skipping the test before the first step lets a run that starts on a breakpoint get away
        // from it. It comes before the step limit, so a single step that lands on a breakpoint
        // reports the breakpoint.
        if (done > 0 && AtBreakpoint(Rp())) {
            g_stub.why = kWhyBreakpoint;
            break;
        }
        if (steps != 0 && done >= steps) {
            g_stub.why = kWhySteps;
            break;
        }
        if (io.poll(io.context) == LinkEvent::kPause) {
            g_stub.why = kWhyPause;
            break;
        }
        g_stub.lastStep = Rp();
        // Cleared before each step, so that only a call to DebugStubTakeBackStep made during this
        // step counts.
        g_stub.takeBack = false;
        EmbeddedMachine::Step();
        // The address goes back to the start of the step, so the next go runs the same instruction
        // again.
        if (g_stub.takeBack) {
            Rp() = g_stub.lastStep;
            g_stub.why = kWhyPause;
            break;
        }
    }
    d.executing = false;
}

void Read(LinkDevice& d, const LinkFrame& f) {
    if (f.length != kDebugReadBytes) return LinkDeviceRefuse(d, f.seq, kBadRequest, 0);
    const uint32_t address = GetU32(f.payload);
    const uint32_t length = GetU16(f.payload + 4);
    // The refusal carries the memory size, which tells the host the valid range. The reply puts 4
    // address bytes before the data, so kDebugReadMax must stay at least 4 below kMaxPayload.
    if (length > link_config::kDebugReadMax || !Inside(address, length))
        return LinkDeviceRefuse(d, f.seq, kBadOffset, g_embeddedState.memorySize);
    uint8_t payload[link_config::kMaxPayload];
    PutU32(payload, address);
    for (uint32_t i = 0; i < length; ++i) payload[4 + i] = g_embeddedState.memory[address + i];
    LinkDeviceSend(d, kData, f.seq, payload, 4 + length);
}

void Write(LinkDevice& d, const LinkFrame& f) {
    if (f.length < 4) return LinkDeviceRefuse(d, f.seq, kBadRequest, 0);
    const uint32_t address = GetU32(f.payload);
    const uint32_t length = f.length - 4u;
    if (!Inside(address, length)) return LinkDeviceRefuse(d, f.seq, kBadOffset, g_embeddedState.memorySize);
    for (uint32_t i = 0; i < length; ++i) g_embeddedState.memory[address + i] = f.payload[4 + i];
    LinkDeviceAck(d, f.seq, address);
}

// The payload is a register number from 0 to 7 and a 32-bit value. Setting register 0 changes
// where the next go starts.
void SetRegister(LinkDevice& d, const LinkFrame& f) {
    if (f.length != 5 || f.payload[0] >= 8) return LinkDeviceRefuse(d, f.seq, kBadRequest, 0);
    g_embeddedState.registers[f.payload[0]] = GetU32(f.payload + 1);
    LinkDeviceAck(d, f.seq, f.payload[0]);
}

// References as the machine reads them: > 0 a text in memory (up to its NUL), 0 to -63 a slot in use.
void ReadString(LinkDevice& d, const LinkFrame& f) {
    if (f.length != 4) return LinkDeviceRefuse(d, f.seq, kBadRequest, 0);
    const int32_t reference = int32_t(GetU32(f.payload));
    const char* text = nullptr;
    uint32_t room = link_config::kMaxPayload - 4;
    int32_t slot = -1;
    if (reference > 0 && Inside(uint32_t(reference), 1)) {
        text = reinterpret_cast<const char*>(g_embeddedState.memory + reference);
        // A text in memory may lack a NUL before the end of memory, so the copy is also limited to
        // the bytes that are left.
        if (g_embeddedState.memorySize - uint32_t(reference) < room) room = g_embeddedState.memorySize - uint32_t(reference);
    } else if (reference <= 0 && g_embeddedState.strings.InUse(uint32_t(-int64_t(reference)))) {
        slot = -reference;
        text = g_embeddedState.strings.Text(uint32_t(slot));
    }
    if (!text) return LinkDeviceRefuse(d, f.seq, kBadOffset, 0);
    uint8_t payload[link_config::kMaxPayload];
    // For a text in memory the slot is still -1 and goes out as 0xFFFFFFFF.
    PutU32(payload, uint32_t(slot));
    uint32_t n = 0;
    while (n < room && text[n]) payload[4 + n] = uint8_t(text[n]), ++n;
    LinkDeviceSend(d, kData, f.seq, payload, 4 + n);
}

void WriteString(LinkDevice& d, const LinkFrame& f) {
    if (f.length < 4) return LinkDeviceRefuse(d, f.seq, kBadRequest, 0);
    const int32_t reference = int32_t(GetU32(f.payload));
    const uint32_t slot = uint32_t(-int64_t(reference));
    if (reference > 0 || !g_embeddedState.strings.InUse(slot)) return LinkDeviceRefuse(d, f.seq, kBadOffset, 0);
    g_embeddedState.strings.Assign(slot, reinterpret_cast<const char*>(f.payload + 4), f.length - 4u);
    LinkDeviceAck(d, f.seq, 0);
}

// The request replaces the whole list: 12 bytes set three breakpoints and an empty payload clears
// them all. A refused request leaves the old list in place.
void SetBreakpoints(LinkDevice& d, const LinkFrame& f) {
    const uint32_t count = f.length / 4u;
    if (f.length % 4 != 0) return LinkDeviceRefuse(d, f.seq, kBadRequest, 0);
    if (count > link_config::kStubBreakpoints) return LinkDeviceRefuse(d, f.seq, kTooLarge, link_config::kStubBreakpoints);
    for (uint32_t i = 0; i < count; ++i) g_stub.breakpoints[i] = GetU32(f.payload + 4 * i);
    g_stub.breakpointCount = count;
    LinkDeviceAck(d, f.seq, count);
}

void Serve(LinkDevice& d, const DebugStubIo& io) {
    const LinkFrame f = d.request;
    switch (f.type) {
    case kDebugStart:
    case kDebugStatus: return SendStatus(d, io, kStatus, f.seq);
    case kDebugRead: return Read(d, f);
    case kDebugWrite: return Write(d, f);
    case kDebugRegister: return SetRegister(d, f);
    case kDebugString: return ReadString(d, f);
    case kDebugSetString: return WriteString(d, f);
    case kDebugBreakpoints: return SetBreakpoints(d, f);
    case kDebugGo: {
        const uint8_t seq = f.seq;  // the request's bytes live in the decoder, which the run feeds
        // A repeated go does not run the program a second time; it is answered with the current
        // status. The step limit is read from the payload before the run starts to feed the
        // decoder.
        if (!d.repeatedGo) Execute(d, io, GetU32(f.payload));
        return SendStatus(d, io, kStopped, seq);
    }
    default: return LinkDeviceRefuse(d, f.seq, kBadRequest, 0);
    }
}

// Input that ended while the program could still run counts as a failure, not as a requested stop.
uint8_t DoneStatus(const DebugStubIo& io) {
    if (EmbeddedMachine::Stopped()) return EmbeddedMachine::Failed() ? kRunFailed : kRunExit;
    return io.inputEnded(io.context) ? kRunFailed : kRunStopped;
}

}  // namespace

void DebugStubSession(LinkDevice& d, const DebugStubIo& io, const uint8_t* image, uint32_t size, uint8_t* memory,
                      uint32_t capacity) {
    const uint8_t seq = d.request.seq;
    // A refused image returns before g_stub or the device's flags are touched.
    if (!image || EmbeddedMachine::Load(image, size, memory, capacity) != 0) return LinkDeviceRefuse(d, seq, kBadImage, 0);
    EmbeddedMachine::ClearStop();
    // Drops the breakpoints and the last step of an earlier session.
    g_stub = Stub{};
    g_stub.why = kWhyEntry;
    d.running = true;
    d.debugging = true;
    SendStatus(d, io, kStatus, seq);
    // The loop goes on after the program has ended, so the host can still read its memory,
    // registers and strings.
    while (!io.stopRequested(io.context))
        if (io.poll(io.context) == LinkEvent::kDebug) Serve(d, io);
    d.debugging = false;
    LinkDeviceDone(d, DoneStatus(io));
    d.running = false;
}

// Only sets a flag; Execute acts on it once the step has returned. A call outside a step has no
// effect, since the flag is cleared before the next one.
void DebugStubTakeBackStep() { g_stub.takeBack = true; }
