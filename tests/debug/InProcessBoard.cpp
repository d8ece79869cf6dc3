/*
 * Plays a board on a thread of its own, joined to the host by a socket pair. The constructor opens
 * the pair and starts Firmware, which feeds incoming bytes to the link until a debug start
 * arrives, then hands control to the stub's session and afterwards goes back to feeding. One
 * Device on that thread's stack is the context of the callbacks, and its two flags carry a stop or
 * a lost link from them to the loops. The host's side touches nothing but its own end of the pair,
 * so the two threads share no lock.
 */
#include "InProcessBoard.h"

#include <chrono>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "embedded/EmbeddedMachine.h"
#include "embedded/link/DebugStub.h"
#include "embedded/link/LinkDevice.h"

namespace debugtest {

namespace {

constexpr std::uint32_t kStoreBytes = 1u << 20;

// Counts from the first call, which fixes `start`. The 32-bit result wraps after about 49.7 days;
// unsigned differences stay right across the wrap.
std::uint32_t Milliseconds(void*) {
    static const auto start = std::chrono::steady_clock::now();
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// One byte within `timeoutMs`: 1, 0 none, -1 the other end closed.
int ReadByte(int fd, std::uint8_t* byte, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    // A hang-up also wakes poll, though POLLIN alone is asked for; read then gives 0, which
    // becomes -1. A negative descriptor is ignored by poll, so a board without sockets reads as
    // silent.
    if (poll(&p, 1, timeoutMs) <= 0) return 0;
    return read(fd, byte, 1) == 1 ? 1 : -1;
}

// The RAM image store of the boards without writable flash.
struct Store {
    std::vector<std::uint8_t>* bytes;
    // 0 means that no image is kept.
    std::uint32_t stored = 0;
};

struct Device {
    int fd = -1;
    LinkDevice link{};
    Store store;
    LinkImageStore imageStore{};
    bool stopRequested = false;
    bool gone = false;
};

void Send(void* context, const std::uint8_t* bytes, std::uint32_t length) {
    Device& d = *static_cast<Device*>(context);
    while (length > 0 && !d.gone) {
        // The socket may take part of the bytes: of 100 with 60 taken, the loop sends the other
        // 40. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would kill
        // the test process.
        const ssize_t n = send(d.fd, bytes, length, MSG_NOSIGNAL);
        if (n <= 0) d.gone = true;
        else bytes += n, length -= std::uint32_t(n);
    }
}

LinkEvent Poll(void* context) {
    Device& d = *static_cast<Device*>(context);
    std::uint8_t byte;
    const int got = ReadByte(d.fd, &byte, 0);
    // Both flags are needed: stopRequested reports the loss to the session, gone then ends
    // Firmware's loop.
    if (got < 0) d.gone = d.stopRequested = true;
    if (got <= 0) return LinkEvent::kNone;
    const LinkEvent event = LinkDeviceFeed(d.link, byte);
    if (event == LinkEvent::kStop) d.stopRequested = true;
    return event;
}

bool StopRequested(void* context) { return static_cast<Device*>(context)->stopRequested; }
bool InputEnded(void*) { return false; }

}  // namespace

InProcessBoard::InProcessBoard() : m_store(kStoreBytes), m_memory(kStoreBytes) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
    m_host = fds[0];
    m_device = fds[1];
    // Started last, since the thread uses the descriptors and both buffers at once.
    m_thread = std::thread([this] { Firmware(); });
}

InProcessBoard::~InProcessBoard() {
    // The order matters: shutdown wakes the thread with an end of stream, and the descriptors are
    // closed after the join so that it never uses a closed or reused number.
    if (m_host >= 0) shutdown(m_host, SHUT_RDWR);
    if (m_thread.joinable()) m_thread.join();
    if (m_host >= 0) close(m_host);
    if (m_device >= 0) close(m_device);
}

// The loader's main loop with the debug stub (output and input go nowhere: the machine has no output list).
void InProcessBoard::Firmware() {
    Device d;
    d.fd = m_device;
    d.store.bytes = &m_store;
    d.imageStore = LinkImageStore{
        &d.store, kStoreBytes, kStoreBytes, 0, "in-process board",
        [](void* c, std::uint32_t) { return static_cast<Store*>(c)->stored = 0, true; },
        [](void* c, std::uint32_t offset, const std::uint8_t* data, std::uint32_t length) {
            std::copy(data, data + length, static_cast<Store*>(c)->bytes->begin() + offset);
            return true;
        },
        [](void* c) -> const std::uint8_t* { return static_cast<Store*>(c)->bytes->data(); },
        [](void* c, std::uint32_t size, std::uint32_t) { return static_cast<Store*>(c)->stored = size, true; },
        [](void* c, std::uint32_t* size) -> const std::uint8_t* {
            *size = static_cast<Store*>(c)->stored;
            // A size of 0, as after the begin callback, gives null, so an upload broken off midway
            // is not offered as an image.
            return *size ? static_cast<Store*>(c)->bytes->data() : nullptr;
        }};
    LinkDeviceInit(d.link, &d.imageStore, &d, Send);
    const DebugStubIo io{&d, Poll, StopRequested, InputEnded};
    while (!d.gone) {
        std::uint8_t byte;
        const int got = ReadByte(m_device, &byte, 20);
        if (got < 0) break;
        // The short circuit keeps an unset `byte` from being fed after a timeout.
        if (got == 0 || LinkDeviceFeed(d.link, byte) != LinkEvent::kDebugStart) continue;
        // A stop left from the previous session would otherwise still be reported to this one.
        d.stopRequested = false;
        EmbeddedMachine::SetOutputList(nullptr);
        EmbeddedMachine::ResetStrings();
        std::uint32_t size = 0;
        const std::uint8_t* image = d.imageStore.stored(d.imageStore.context, &size);
        DebugStubSession(d.link, io, image, size, m_memory.data(), std::uint32_t(m_memory.size()));
        EmbeddedMachine::ReleaseMemory();
    }
}

LinkTransport InProcessBoard::Transport() {
    // The transport holds a plain pointer to the board, which must outlive it.
    return LinkTransport{this,
                         [](void* c, const std::uint8_t* bytes, std::uint32_t length) {
                             const int fd = static_cast<InProcessBoard*>(c)->m_host;
                             while (length > 0) {
                                 const ssize_t n = send(fd, bytes, length, MSG_NOSIGNAL);
                                 if (n <= 0) return false;
                                 bytes += n, length -= std::uint32_t(n);
                             }
                             return true;
                         },
                         [](void* c, std::uint8_t* byte, std::uint32_t timeoutMs) {
                             return ReadByte(static_cast<InProcessBoard*>(c)->m_host, byte, int(timeoutMs));
                         },
                         Milliseconds};
}

}  // namespace debugtest
