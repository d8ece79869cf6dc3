/*
 * Turns a serial device or a TCP connection into one file descriptor behind the callbacks of a
 * LinkTransport. Open chooses the kind by the tcp: prefix and has to succeed before the callbacks
 * can move bytes. Transport hands out `this` as their context, so the port must stay alive and in
 * place as long as the link is used. Input is read in blocks and given out one byte at a time.
 */
#include "embedded/link/DevicePort.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kConnectTries = 50;  // 100 ms apart

// Returns a connected descriptor, -1 when no address accepted (worth another try), or -2 when the
// name lookup failed, which ConnectTcp does not retry.
int ConnectOnce(const std::string& host, const std::string& port, std::string* error) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        *error = "cannot resolve " + host + ": " + gai_strerror(rc);
        return -2;
    }
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            *error = std::strerror(errno);
            // The error text is taken before this close, which may change errno.
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

int ConnectTcp(const std::string& address, std::string* error) {
    // The last colon separates the port, so an IPv6 address keeps its own: "::1:5555" gives host
    // "::1" and port "5555".
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == address.size()) {
        *error = "a TCP port is tcp:HOST:PORT";
        return -1;
    }
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        const int fd = ConnectOnce(address.substr(0, colon), address.substr(colon + 1), error);
        if (fd >= 0 || fd == -2) return fd < 0 ? -1 : fd;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
}

// A board's UART: raw bytes, 8 data bits, no parity, 115200 baud.
int OpenSerial(const std::string& path, std::string* error) {
    // O_NOCTTY keeps the device from becoming the process's controlling terminal.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return *error = std::strerror(errno), -1;
    termios mode{};
    if (tcgetattr(fd, &mode) == 0) {
        cfmakeraw(&mode);
        cfsetispeed(&mode, B115200);
        cfsetospeed(&mode, B115200);
        // CLOCAL ignores the modem control lines, which a bare UART may not drive; CREAD turns the
        // receiver on.
        mode.c_cflag |= CLOCAL | CREAD;
        tcsetattr(fd, TCSANOW, &mode);
    }
    return fd;
}

}  // namespace

DevicePort::~DevicePort() {
    if (m_fd >= 0) close(m_fd);
}

bool DevicePort::Open(const std::string& port, std::string* error) {
    m_fd = port.rfind("tcp:", 0) == 0 ? ConnectTcp(port.substr(4), error) : OpenSerial(port, error);
    if (m_fd < 0) *error = "cannot open " + port + ": " + *error;
    return m_fd >= 0;
}

LinkTransport DevicePort::Transport() { return LinkTransport{this, Write, Read, Milliseconds}; }

bool DevicePort::Write(void* context, const uint8_t* bytes, uint32_t length) {
    const int fd = static_cast<DevicePort*>(context)->m_fd;
    while (length > 0) {
        // MSG_NOSIGNAL makes a closed TCP peer an error return instead of a SIGPIPE. A serial
        // device is no socket, so send fails with ENOTSOCK and write takes over.
        const ssize_t n = ::send(fd, bytes, length, MSG_NOSIGNAL);
        const ssize_t written = n >= 0 || errno != ENOTSOCK ? n : ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= uint32_t(written);
    }
    return true;
}

int DevicePort::Read(void* context, uint8_t* byte, uint32_t timeoutMs) {
    DevicePort& p = *static_cast<DevicePort*>(context);
    // Polls only when the buffer is used up; bytes already held are returned without waiting.
    if (p.m_next == p.m_have) {
        pollfd wait{p.m_fd, POLLIN, 0};
        // A timeout too large for int becomes -1, which poll takes as no limit.
        const int timeout = timeoutMs > 0x7FFFFFFFu ? -1 : int(timeoutMs);
        const int ready = poll(&wait, 1, timeout);
        // Returns 1 for a byte, 0 for none yet, -1 for a closed or failed link. An interrupted
        // wait counts as none yet, possibly before the timeout has passed.
        if (ready < 0) return errno == EINTR ? 0 : -1;
        if (ready == 0) return 0;
        const ssize_t n = ::read(p.m_fd, p.m_buffer, sizeof p.m_buffer);
        if (n < 0 && errno == EINTR) return 0;
        if (n <= 0) return -1;
        p.m_have = uint32_t(n);
        p.m_next = 0;
    }
    *byte = p.m_buffer[p.m_next++];
    return 1;
}

uint32_t DevicePort::Milliseconds(void*) {
    using namespace std::chrono;
    // The cast wraps after about 49.7 days; unsigned differences between two readings stay right
    // across one wrap.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
