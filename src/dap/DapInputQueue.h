#pragma once
// The lines a debugged program reads with INPUT: given with the launch or typed into the client's debug
// console while the program runs. A read waits for a line until the session ends the input, or, when it is
// interruptible, until a pause interrupts the wait: the machine then takes the read back (its instruction runs
// again when the program goes on), so a program waiting for INPUT can be paused.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

class CDapInputQueue {
public:
    void Add(std::string line);
    // No line will come any more: a waiting read gives up.
    void End();
    // A pause: an interruptible read that waits, or comes, gives up until Resume.
    void Interrupt();
    void Resume();

    enum class Taken { Line, Ended, Interrupted };
    // The next line without its line feed.
    Taken Take(std::string& line, bool interruptible = false);
    bool Ended() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::string> m_lines;
    bool m_ended = false;
    bool m_interrupted = false;
};
