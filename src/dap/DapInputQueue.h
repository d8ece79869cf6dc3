#pragma once
// The lines a debugged program reads with INPUT: given with the launch or typed into the client's debug
// console while the program runs. A read waits for a line until the session ends the input.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

class CDapInputQueue {
public:
    void Add(std::string line);
    // No line will come any more: a waiting read gives up.
    void End();
    // The next line without its line feed; false once the input has ended and no line is left.
    bool Take(std::string& line);
    bool Ended() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::string> m_lines;
    bool m_ended = false;
};
