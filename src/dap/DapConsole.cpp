/*
 * Turns the program's writes into output callbacks and its reads into takes from the input queue;
 * a read returns 0 whatever happened and leaves its outcome in flags.
 */
#include "dap/DapConsole.h"

#include "util/Utf8.h"

int CDapConsole::DoRead(void* buffer, int length) {
    if (length <= 0) return 0;
    std::string line;
    const CDapInputQueue::Taken taken = m_input ? m_input->Take(line, m_interruptible) : CDapInputQueue::Taken::Ended;
    // An interrupted read also counts as ended here; m_interrupted tells the two apart.
    m_inputEnded = taken != CDapInputQueue::Taken::Line;
    m_interrupted = taken == CDapInputQueue::Taken::Interrupted;
    if (taken == CDapInputQueue::Taken::Line) line += '\n';
    // One byte stays free for the NUL: with length 4, at most 3 bytes of "12345\n" are copied.
    const std::size_t kept = Utf8CutLength(line, std::size_t(length - 1));
    line.copy(static_cast<char*>(buffer), kept);
    static_cast<char*>(buffer)[kept] = 0;
    return 0;
}

int CDapConsole::DoWrite(const void* buffer, int length) {
    if (length > 0) m_output(m_category, std::string(static_cast<const char*>(buffer), std::size_t(length)));
    return 0;
}

int CDapConsole::DoPutC(int c) {
    char byte = char(c);
    DoWrite(&byte, 1);
    return c;
}
