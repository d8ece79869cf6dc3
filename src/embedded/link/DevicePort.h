// The host's end of a device link: a serial device (/dev/ttyACM0, raw, 115200 baud) or an
// emulator's UART on TCP (tcp:HOST:PORT), as a LinkTransport (desktop only).
#pragma once

#include <string>

#include "embedded/link/LinkHost.h"

class DevicePort {
public:
    DevicePort() = default;
    DevicePort(const DevicePort&) = delete;
    DevicePort& operator=(const DevicePort&) = delete;
    ~DevicePort();

    // Opens PORT; a TCP port is tried for a few seconds (an emulator may still be starting).
    // False with the reason in *error.
    bool Open(const std::string& port, std::string* error);
    LinkTransport Transport();

private:
    static bool Write(void* context, const uint8_t* bytes, uint32_t length);
    static int Read(void* context, uint8_t* byte, uint32_t timeoutMs);
    static uint32_t Milliseconds(void* context);

    int m_fd = -1;
    uint8_t m_buffer[512];
    uint32_t m_have = 0;
    uint32_t m_next = 0;
};
