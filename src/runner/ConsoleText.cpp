#include "runner/ConsoleText.h"

#include <algorithm>

#include "util/Utf8.h"

std::size_t ConsoleText::Column() const {
    const std::size_t lineFeed = text_.rfind('\n');
    const std::size_t lineStart = lineFeed == std::string::npos ? 0 : lineFeed + 1;
    return std::size_t(std::count_if(text_.begin() + std::ptrdiff_t(lineStart), text_.end(),
                                     [](char c) { return !IsUtf8Continuation(static_cast<unsigned char>(c)); }));
}

std::size_t ConsoleText::Write(std::string_view bytes) {
    std::size_t changedFrom = text_.size();
    for (char c : bytes) Apply(c, changedFrom);
    return changedFrom;
}

void ConsoleText::Apply(char c, std::size_t& changedFrom) {
    switch (c) {
    case '\b':
        if (!text_.empty() && text_.back() != '\n') {
            text_.pop_back();
            changedFrom = std::min(changedFrom, text_.size());
        }
        break;
    case '\t': {
        const std::size_t column = Column();
        const std::size_t stop = kTabWidth * ((column + 1) / kTabWidth + 1);
        text_.append(stop - column, ' ');
        break;
    }
    case '\n':
    case '\r':
        text_ += "\r\n";
        break;
    default:
        text_ += c;
    }
}
