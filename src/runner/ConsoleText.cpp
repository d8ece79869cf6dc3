/*
 * Written bytes change one string in turn, and the lowest position touched is handed back so that
 * a mirror can refresh from there. Backspace removes a single byte, whereas Column counts whole
 * characters.
 */
#include "runner/ConsoleText.h"

#include <algorithm>

#include "util/Utf8.h"

std::size_t ConsoleText::Column() const {
    const std::size_t lineFeed = m_text.rfind('\n');
    const std::size_t lineStart = lineFeed == std::string::npos ? 0 : lineFeed + 1;
    return std::size_t(std::count_if(m_text.begin() + std::ptrdiff_t(lineStart), m_text.end(),
                                     [](char c) { return !IsUtf8Continuation(static_cast<unsigned char>(c)); }));
}

std::size_t ConsoleText::Write(std::string_view bytes) {
    std::size_t changedFrom = m_text.size();
    for (char c : bytes) Apply(c, changedFrom);
    return changedFrom;
}

void ConsoleText::Apply(char c, std::size_t& changedFrom) {
    switch (c) {
    case '\b':
        if (!m_text.empty() && m_text.back() != '\n') {
            m_text.pop_back();
            // The minimum survives later growth: on 5 bytes, writing x and two backspaces reports
            // 4, even if more text follows.
            changedFrom = std::min(changedFrom, m_text.size());
        }
        break;
    case '\t': {
        const std::size_t column = Column();
        // The stop lies beyond column + 1, so the subtraction below cannot wrap; column 9 gets 11
        // spaces.
        const std::size_t stop = kTabWidth * ((column + 1) / kTabWidth + 1);
        m_text.append(stop - column, ' ');
        break;
    }
    case '\n':
    case '\r':
        m_text += "\r\n";
        break;
    default:
        m_text += c;
    }
}
