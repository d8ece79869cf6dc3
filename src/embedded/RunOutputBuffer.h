// RunOutputBuffer: what a run on a worker thread hands to the thread that shows it, bounded.
//
// The program's thread adds list lines and console text as fast as it makes them; the showing thread takes
// everything new a few dozen times a second. A program that prints forever therefore costs a bounded amount of
// memory (the newest kMaxLines lines and kMaxConsoleBytes of console text; what fell out is counted), and the
// showing thread does one piece of work per batch, not per line, so it stays free to take a Stop.
//
// Line input goes the other way: the program's thread waits in ReadLine until the user's line arrives through
// ProvideInput, or until Cancel (a stop) ends the wait with an empty line.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class RunOutputBuffer {
public:
    static constexpr std::size_t kMaxLines = 2000;
    static constexpr std::size_t kMaxConsoleBytes = 256 * 1024;

    struct Batch {
        std::vector<std::string> lines; // the list lines, oldest first
        std::size_t droppedLines = 0;   // lines that fell out before these because the buffer was full
        std::string console;            // console text in reading order
        bool consoleCut = false;        // console text fell out before this
        bool inputWanted = false;       // the program waits for a line
    };

    // The program's side.
    void AddLine(const std::string& text);
    void AddConsoleText(const std::string& text);
    // Waits for the user's line (without its line feed), or for Cancel: then the line is empty.
    std::string ReadLine();

    // The showing side: everything new since the last call.
    Batch Take();
    bool HasNews() const;
    // Hands the user's line to the waiting program; false when no program waits for one.
    bool ProvideInput(const std::string& line);
    // Ends a wait for input (and every later one) with an empty line.
    void Cancel();
    // Ready for a new run.
    void Reset();

private:
    void AppendConsole(const std::string& text);

    mutable std::mutex m_mutex;
    std::condition_variable m_inputArrived;
    std::deque<std::string> m_lines;
    std::size_t m_dropped = 0;
    std::string m_console;
    bool m_consoleCut = false;
    bool m_waiting = false;
    bool m_waitAnnounced = false;
    bool m_cancelled = false;
    std::optional<std::string> m_input;
};
