// CDeviceSession: one errand to a board for a window that must not wait on it: open the port, greet the
// board (stopping a program it runs by itself), upload an image with its progress, run the stored program
// and be its console until the run ends or is stopped. Serve blocks; a window calls it on a thread of its
// own and talks to it from its own thread through ProvideLine and RequestStop. Toolkit-free: the IDE's
// Device menu (src/ide/qt/DeviceController) drives it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "embedded/link/LinkHost.h"

class CDeviceSession {
public:
    // Called on the thread that serves, as things happen.
    struct Events {
        std::function<void(const std::string& text)> note;    // "board: ...", "uploaded 120 bytes"
        std::function<void(std::uint32_t done, std::uint32_t total)> progress;
        std::function<void(const std::string& bytes)> output;  // the program's output as the board sends it
        std::function<void()> inputWanted;                     // the program waits for a line
    };
    struct Outcome {
        bool ok = false;
        std::string message;  // what happened, one line ("the program ended", or why it failed)
    };

    explicit CDeviceSession(Events events) : m_events(std::move(events)) {}

    // Uploads `image` when it is not empty, then with `run` runs the stored program and serves it.
    Outcome Serve(const std::string& port, const std::vector<std::uint8_t>& image, bool run);

    // From any thread: the line the program waits for (kept until it asks), the end of its input, a stop.
    void ProvideLine(std::string line);
    void EndInput();
    void RequestStop();

private:
    bool Connect(LinkHost& host, const std::string& port, std::string& error);
    Outcome RunAndServe(LinkHost& host);
    // The program's next line: 1 a line, 0 the end of input, -1 a stop came first.
    int NextLine(std::string& line);
    bool StopRequested();

    Events m_events;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::string> m_lines;
    bool m_inputEnded = false;
    bool m_stopRequested = false;
};
