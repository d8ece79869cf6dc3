/*
 * Hands lines from the threads that add them to a waiting read, with one mutex over all the state
 * and one condition variable that Add, End and Interrupt signal.
 */
#include "dap/DapInputQueue.h"

void CDapInputQueue::Add(std::string line) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_lines.push_back(std::move(line));
    m_changed.notify_all();
}

void CDapInputQueue::End() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_ended = true;
    m_changed.notify_all();
}

void CDapInputQueue::Interrupt() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_interrupted = true;
    m_changed.notify_all();
}

void CDapInputQueue::Resume() {
    std::lock_guard<std::mutex> hold(m_lock);
    // Nothing is signalled, since clearing the flag can end no wait.
    m_interrupted = false;
}

// A line that is there is taken even when a pause came: the read was not waiting.
CDapInputQueue::Taken CDapInputQueue::Take(std::string& line, bool interruptible) {
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [&] { return m_ended || !m_lines.empty() || (interruptible && m_interrupted); });
    // Lines still queued after End are handed out first; with none left, the end outranks an
    // interrupt.
    if (m_lines.empty()) return m_ended ? Taken::Ended : Taken::Interrupted;
    line = std::move(m_lines.front());
    m_lines.pop_front();
    return Taken::Line;
}

bool CDapInputQueue::Ended() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ended && m_lines.empty();
}
