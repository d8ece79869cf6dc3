/*
 * Passes output and input between two threads, with one mutex over all the shared state. The
 * program's thread appends output and blocks in ReadLine; the showing thread empties lines and
 * console text with Take, learns there that a line is wanted and answers with ProvideInput. A
 * cancel stays in force until Reset.
 */
#include "embedded/RunOutputBuffer.h"

void RunOutputBuffer::AddLine(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(text);
    if (m_lines.size() > kMaxLines) {
        m_lines.pop_front();
        ++m_dropped;
    }
    AppendConsole(text);
}

void RunOutputBuffer::AddConsoleText(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AppendConsole(text);
}

// Beyond the bound the oldest text goes, from a line start where there is one, so the newest output stays whole.
void RunOutputBuffer::AppendConsole(const std::string& text) {
    m_console += text;
    if (m_console.size() <= kMaxConsoleBytes) return;
    // Ten bytes over the bound give a cut of 10; with the next line feed at 14, the kept text
    // starts at 15. A line feed that is the very last byte is passed over, as cutting after it
    // would leave nothing.
    std::size_t cut = m_console.size() - kMaxConsoleBytes;
    const std::size_t lineStart = m_console.find('\n', cut);
    if (lineStart != std::string::npos && lineStart + 1 < m_console.size()) cut = lineStart + 1;
    m_console.erase(0, cut);
    m_consoleCut = true;
}

std::string RunOutputBuffer::ReadLine() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting = true;
    m_waitAnnounced = false;
    // The condition is tested before sleeping, so a Cancel that came first returns at once, and a
    // wake without cause sleeps again.
    m_inputArrived.wait(lock, [this] { return m_input.has_value() || m_cancelled; });
    m_waiting = false;
    std::string line = m_input.value_or(std::string());
    m_input.reset();
    return line;
}

RunOutputBuffer::Batch RunOutputBuffer::Take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Batch batch;
    batch.lines.assign(std::make_move_iterator(m_lines.begin()), std::make_move_iterator(m_lines.end()));
    m_lines.clear();
    batch.droppedLines = m_dropped;
    m_dropped = 0;
    batch.console.swap(m_console);
    batch.consoleCut = m_consoleCut;
    m_consoleCut = false;
    // A wait is announced once, with the output that came before it.
    batch.inputWanted = m_waiting && !m_waitAnnounced;
    if (batch.inputWanted) m_waitAnnounced = true;
    return batch;
}

bool RunOutputBuffer::HasNews() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_lines.empty() || m_dropped || !m_console.empty() || (m_waiting && !m_waitAnnounced);
}

bool RunOutputBuffer::ProvideInput(const std::string& line) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A second line is refused until ReadLine has taken the first, so none is overwritten.
        if (!m_waiting || m_input) return false;
        m_input = line;
    }
    m_inputArrived.notify_all();
    return true;
}

void RunOutputBuffer::Cancel() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
    }
    m_inputArrived.notify_all();
}

void RunOutputBuffer::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
    m_dropped = 0;
    m_console.clear();
    m_consoleCut = false;
    m_waiting = m_waitAnnounced = m_cancelled = false;
    m_input.reset();
}
