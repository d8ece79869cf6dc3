// The console's text as the window shows it, and the rules by which written bytes change it:
//   backspace removes the last character unless it would cross a line feed (or there is none);
//   tab appends spaces up to column 10 * ((column + 1) / 10 + 1), so column 0 and 8 reach 10 but column 9 reaches 20;
//   line feed and carriage return each append the pair CR LF (a program's CR LF therefore breaks the line twice);
//   every other byte is appended unchanged.
// The window mirrors this text; nothing here knows about widgets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class ConsoleText {
public:
    static constexpr int kTabWidth = 10;

    // Applies the bytes in turn; returns the position from which the text changed (the old end, or less after a
    // backspace).
    std::size_t Write(std::string_view bytes);
    std::size_t Put(char c) { return Write(std::string_view(&c, 1)); }

    const std::string& Text() const { return m_text; }
    std::size_t End() const { return m_text.size(); }
    // The number of characters since the last line feed (or the start of the text) as the window shows them: the
    // text is UTF-8, a character of several bytes counts once and so does each ill-formed piece (shown as U+FFFD),
    // so tab stops line up under text with accents.
    std::size_t Column() const;

private:
    void Apply(char c, std::size_t& changedFrom);
    std::string m_text;
};
