#include "runner/ConsoleText.h"

#include <algorithm>

#include "util/Utf8.h"

// Counted as the view shows the line: one per well-formed character and one per ill-formed piece (its U+FFFD), so a
// stray continuation byte takes a column as it takes a place on the screen.
std::size_t ConsoleText::Column() const {
    const std::size_t lineFeed = m_text.rfind('\n');
    std::size_t characters = 0;
    for (std::size_t at = lineFeed == std::string::npos ? 0 : lineFeed + 1; at < m_text.size(); ++characters)
        at += DecodeUtf8(m_text, at).length;
    return characters;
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
