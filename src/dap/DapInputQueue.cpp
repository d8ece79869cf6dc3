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

bool CDapInputQueue::Take(std::string& line) {
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return m_ended || !m_lines.empty(); });
    if (m_lines.empty()) return false;
    line = std::move(m_lines.front());
    m_lines.pop_front();
    return true;
}

bool CDapInputQueue::Ended() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ended && m_lines.empty();
}
