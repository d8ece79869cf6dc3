// Hostile bytes on a board's UART: whatever a host sends, the loader's side of the device link and its debug
// stub answer without touching memory they do not own. The input is the bytes the board receives (a first byte
// with its low bit set: records of type, seq, a length byte and the payload, each sent as a frame with good
// checks, so that mutations reach the requests behind the CRC); a small
// program is stored first, and the input's frames may greet, upload another, read it back, run it, or load it
// under the debug stub and read, write, set breakpoints, go and pause. The stub's session polls the same bytes;
// when they run out the host has gone and the session ends. Replies go nowhere.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "embedded/EmbeddedMachine.h"
#include "embedded/link/DebugStub.h"
#include "embedded/link/LinkDevice.h"
#include "embedded/link/LinkFrame.h"
#include "vm/InstructionSet.h"

namespace {

constexpr uint32_t kStoreBytes = 4096;
constexpr std::size_t kMaxInput = 1 << 16;

struct Input {
    const uint8_t* data;
    std::size_t size;
    std::size_t next = 0;
    bool gone = false;
};

struct Store {
    uint8_t bytes[kStoreBytes];
    uint32_t stored;
};

Store g_store;
uint8_t g_memory[kStoreBytes];
Input* g_input;
LinkDevice g_device;

// OUT 1, 7 then EXIT, with 64 bytes of stack: the image stored before the input arrives; its size.
uint32_t StoreSmallProgram() {
    uint8_t* file = g_store.bytes;
    uint8_t* code = file + isa::kImageHeaderBytes;
    uint32_t d = isa::EncodeTwo(code, isa::ClassOut, 0, isa::Imm(1), isa::Imm(7), 0);
    code[d++] = isa::kOpExit;
    const uint32_t n = d + 74;
    const uint32_t registers[8] = {0, 0, d + 66, d + 2, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) isa::WriteU32(file + 4 * i, registers[i]);
    isa::WriteU32(file + isa::kImageRegisterBytes, n);
    return isa::kImageHeaderBytes + n;
}

const LinkImageStore g_imageStore{
    &g_store, kStoreBytes, kStoreBytes, 0, "fuzz board",
    [](void*, uint32_t) { return g_store.stored = 0, true; },
    [](void*, uint32_t offset, const uint8_t* data, uint32_t length) {
        std::memcpy(g_store.bytes + offset, data, length);
        return true;
    },
    [](void*) -> const uint8_t* { return g_store.bytes; },
    [](void*, uint32_t size, uint32_t) { return g_store.stored = size, true; },
    [](void*, uint32_t* size) -> const uint8_t* {
        *size = g_store.stored;
        return g_store.stored ? g_store.bytes : nullptr;
    }};

void Discard(void*, const uint8_t*, uint32_t) {}

LinkEvent Poll(void*) {
    Input& in = *g_input;
    if (in.next >= in.size) return in.gone = true, LinkEvent::kNone;
    return LinkDeviceFeed(g_device, in.data[in.next++]);
}
bool Gone(void*) { return g_input->gone; }

const DebugStubIo g_io{nullptr, Poll, Gone, Gone};

// The records' frames, one after the other.
std::size_t EncodeRecords(const uint8_t* data, std::size_t size, uint8_t* out, std::size_t capacity) {
    std::size_t used = 0;
    for (std::size_t at = 0; at + 3 <= size;) {
        const uint8_t type = data[at], seq = data[at + 1];
        const std::size_t length = data[at + 2] < size - at - 3 ? data[at + 2] : size - at - 3;
        if (capacity - used < length + link_config::kFrameOverhead) break;
        used += EncodeLinkFrame(type, seq, data + at + 3, uint32_t(length), out + used, uint32_t(capacity - used));
        at += 3 + length;
    }
    return used;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0 || size > kMaxInput) return 0;
    static uint8_t frames[kMaxInput * 2];
    if (data[0] & 1) {
        size = EncodeRecords(data + 1, size - 1, frames, sizeof frames);
        data = frames;
    }
    Input input{data, size};
    g_input = &input;
    std::memset(&g_store, 0, sizeof g_store);
    g_store.stored = StoreSmallProgram();
    LinkDeviceInit(g_device, &g_imageStore, nullptr, Discard);
    EmbeddedMachine::SetOutputList(nullptr);
    while (!input.gone) {
        if (Poll(nullptr) != LinkEvent::kDebugStart) continue;
        EmbeddedMachine::ResetStrings();
        uint32_t stored = 0;
        const uint8_t* image = g_imageStore.stored(g_imageStore.context, &stored);
        DebugStubSession(g_device, g_io, image, stored, g_memory, sizeof g_memory);
        EmbeddedMachine::ReleaseMemory();
    }
    return 0;
}
