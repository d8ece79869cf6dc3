// The loader firmware: built once per board, it serves the device link on the UART (embedded/link):
// a host uploads a program image, reads it back, runs and stops it, and is the program's console.
// Where images are kept in flash, the kept program runs at power-on unless a hello comes first.
#include <stdint.h>

#include "Board.h"
#include "BoardUart.h"
#include "FirmwareConfig.h"
#include "ImageStore.h"
#include "LoaderMemory.h"
#include "embedded/EmbeddedMachine.h"
#include "embedded/link/DebugStub.h"
#include "embedded/link/LinkDevice.h"
#include "embedded/link/LinkProtocol.h"

namespace {

LinkDevice g_device;

struct RunState {
    bool stopRequested;
    bool inputEnded;
    uint32_t readsAtEnd;  // reads that found only the end of input; the second ends the run
};
RunState g_run;

void SendBytes(void*, const uint8_t* bytes, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) UartWrite(bytes[i]);
}

LinkEvent FeedWaiting() {
    uint8_t byte;
    return UartTryRead(&byte) ? LinkDeviceFeed(g_device, byte) : LinkEvent::kNone;
}

void AddLine(void*, const char* text, uint32_t length) {
    LinkDeviceOutput(g_device, text, length);
    LinkDeviceOutput(g_device, "\n", 1);
}

void WriteConsole(void*, const char* text, uint32_t length) { LinkDeviceOutput(g_device, text, length); }

void TakeInput(char* buffer, uint32_t capacity) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < g_device.inputLength && n + 1 < capacity; ++i) buffer[n++] = char(g_device.input[i]);
    if (capacity) buffer[n] = 0;
    if (!(g_device.inputFlags & devlink::kInputEnd)) return;
    g_run.inputEnded = true;
    if (n == 0) ++g_run.readsAtEnd;
}

// The same rule as the board's own line input: the end of input reads as one empty text, and a
// second read after it ends the run.
void ReadLine(void*, char* buffer, uint32_t capacity) {
    if (capacity) buffer[0] = 0;
    if (!g_run.inputEnded && !g_run.stopRequested) {
        LinkDeviceWantInput(g_device, false);
        uint32_t asked = BoardMilliseconds();
        for (;;) {
            const LinkEvent event = FeedWaiting();
            if (event == LinkEvent::kInput) return TakeInput(buffer, capacity);
            if (event == LinkEvent::kStop) return void(g_run.stopRequested = true);
#ifndef KESTREL_NO_DEBUG_STUB
            if (event == LinkEvent::kPause) return DebugStubTakeBackStep();
#endif
            if (BoardMilliseconds() - asked >= link_config::kInputRepeatMs) {
                LinkDeviceWantInput(g_device, true);
                asked = BoardMilliseconds();
            }
        }
    }
    if (g_run.inputEnded && g_run.readsAtEnd < 2) ++g_run.readsAtEnd;
}

uint32_t Milliseconds(void*) { return BoardMilliseconds(); }

const EmbeddedHost g_linkHost{nullptr, AddLine, WriteConsole, ReadLine, Milliseconds, nullptr};

// Asked before every step: what the host sent meanwhile is served, a Stop ends the run.
bool StopRequested(const void*) {
    if (FeedWaiting() == LinkEvent::kStop) g_run.stopRequested = true;
    return g_run.stopRequested || g_run.readsAtEnd >= 2;
}

uint8_t RunLoaded() {
    const uint32_t elapsed = EmbeddedMachine::RunSteps(StopRequested, nullptr);
    EmbeddedMachine::ReleaseMemory();
    char text[64];
    AddLine(nullptr, text, EmbeddedMachine::FormatRunTime(text, int32_t(elapsed)));
    if (g_run.stopRequested) return devlink::kRunStopped;
    return EmbeddedMachine::Failed() || g_run.readsAtEnd >= 2 ? devlink::kRunFailed : devlink::kRunExit;
}

// Runs the stored image as `kestrel --embedded-run` runs a file: its lines, then the time line.
void RunStored() {
    uint32_t size = 0;
    const uint8_t* image = g_imageStore.stored(g_imageStore.context, &size);
    g_run = RunState{};
    g_device.running = true;
    EmbeddedMachine::SetOutputList(&g_linkHost);
    EmbeddedMachine::ResetStrings();
    uint8_t status = devlink::kRunFailed;
    if (image && EmbeddedMachine::Load(image, size, g_programMemory, sizeof g_programMemory) == 0) {
        status = RunLoaded();
    } else {
        AddLine(nullptr, EmbeddedMachine::kLoadFailedText, sizeof EmbeddedMachine::kLoadFailedText - 1);
    }
    LinkDeviceDone(g_device, status);
    g_device.running = false;
}

#ifndef KESTREL_NO_DEBUG_STUB
LinkEvent PollForStub(void*) {
    const LinkEvent event = FeedWaiting();
    if (event == LinkEvent::kStop) g_run.stopRequested = true;
    return event;
}
bool StopRequestedForStub(void*) { return g_run.stopRequested; }
bool InputEndedForStub(void*) { return g_run.readsAtEnd >= 2; }

const DebugStubIo g_stubIo{nullptr, PollForStub, StopRequestedForStub, InputEndedForStub};

// The stored image under the host's debugger, with the same output and input as a run.
void DebugStored() {
    uint32_t size = 0;
    const uint8_t* image = g_imageStore.stored(g_imageStore.context, &size);
    g_run = RunState{};
    EmbeddedMachine::SetOutputList(&g_linkHost);
    EmbeddedMachine::ResetStrings();
    DebugStubSession(g_device, g_stubIo, image, size, g_programMemory, sizeof g_programMemory);
    EmbeddedMachine::ReleaseMemory();
}
#else
// A debug request is refused as one with no program under the debugger.
void DebugStored() { LinkDeviceRefuse(g_device, g_device.request.seq, devlink::kNotDebugging, 0); }
#endif

// The way out of a kept program that locks the board: a hello within the window keeps it from running.
bool HelloWithinBootWindow() {
    const uint32_t start = BoardMilliseconds();
    while (BoardMilliseconds() - start < firmware_config::kBootWindowMs)
        if (FeedWaiting() == LinkEvent::kHello) return true;
    return false;
}

}  // namespace

int main() {
    BoardInit();
    LinkDeviceInit(g_device, &g_imageStore, nullptr, SendBytes);
    uint32_t size;
    if (firmware_config::kKeptInFlash && g_imageStore.stored(g_imageStore.context, &size) && !HelloWithinBootWindow())
        RunStored();
    for (;;) {
        const LinkEvent event = FeedWaiting();
        if (event == LinkEvent::kRun) RunStored();
        if (event == LinkEvent::kDebugStart) DebugStored();
    }
}
