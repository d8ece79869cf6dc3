#pragma once
// A board in process: the loader's link and the firmware's debug stub over the embedded machine, on a thread of
// their own at one end of a socket pair; the other end is a LinkTransport for the host's side. So the debugger's
// engine drives the stub exactly as it drives a board over a serial port, without an emulator.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "embedded/link/LinkHost.h"

namespace debugtest {

class InProcessBoard {
public:
    InProcessBoard();
    // Ends the firmware's thread (its link closes).
    ~InProcessBoard();
    InProcessBoard(const InProcessBoard&) = delete;
    InProcessBoard& operator=(const InProcessBoard&) = delete;

    LinkTransport Transport();

private:
    void Firmware();

    int m_host = -1, m_device = -1;
    std::atomic<bool> m_closing{false};
    std::vector<std::uint8_t> m_store;
    std::vector<std::uint8_t> m_memory;
    std::thread m_thread;
};

}  // namespace debugtest
