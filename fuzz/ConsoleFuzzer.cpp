// Arbitrary bytes through the console: the text model as a program's output reaches it, the line editor as typed
// characters reach it through the ring, and the console host's line reader over a file. Each is checked against
// what the console promises its readers (the window's view, the machine's line services), not just for crashes:
// columns count characters, an ill-formed piece of UTF-8 shows as one U+FFFD, a stored line holds whole characters
// only, and nothing is written beyond the text or the buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "runner/CharRing.h"
#include "runner/ConsoleStream.h"
#include "runner/ConsoleText.h"
#include "runner/StdioConsole.h"
#include "runner/TerminalHost.h"
#include "util/Utf8.h"

namespace {

#define CHECK(condition) \
    do {                 \
        if (!(condition)) __builtin_trap(); \
    } while (0)

// The UTF-8 form of a character, written out here rather than taken from the decoder it checks.
std::string EncodeUtf8(char32_t c) {
    std::string bytes;
    if (c < 0x80) {
        bytes += char(c);
    } else if (c < 0x800) {
        bytes += char(0xC0 | (c >> 6));
        bytes += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += char(0xE0 | (c >> 12));
        bytes += char(0x80 | ((c >> 6) & 0x3F));
        bytes += char(0x80 | (c & 0x3F));
    } else {
        bytes += char(0xF0 | (c >> 18));
        bytes += char(0x80 | ((c >> 12) & 0x3F));
        bytes += char(0x80 | ((c >> 6) & 0x3F));
        bytes += char(0x80 | (c & 0x3F));
    }
    return bytes;
}

// The places where the characters the view shows start, from byte `from` (a unit start) to the end; each unit is
// checked on the way: a well-formed one is a Unicode scalar value in its shortest form, an ill-formed one shows
// as U+FFFD.
std::vector<std::size_t> CheckedUnitStarts(std::string_view bytes, std::size_t from = 0) {
    std::vector<std::size_t> starts;
    for (std::size_t at = from; at < bytes.size();) {
        const Utf8Unit unit = DecodeUtf8(bytes, at);
        CHECK(unit.length >= 1 && unit.length <= 4 && at + unit.length <= bytes.size());
        if (unit.wellFormed) {
            CHECK(unit.character <= 0x10FFFF && (unit.character < 0xD800 || unit.character > 0xDFFF));
            CHECK(EncodeUtf8(unit.character) == bytes.substr(at, unit.length));
        } else {
            CHECK(unit.character == kReplacementCharacter);
            CHECK(!unit.truncated || at + unit.length == bytes.size());
        }
        starts.push_back(at);
        at += unit.length;
    }
    return starts;
}

bool AllWellFormed(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Unit unit = DecodeUtf8(bytes, at);
        if (!unit.wellFormed) return false;
        at += unit.length;
    }
    return true;
}

// Writes in chunks. The text before the position a write reports is the text that was there before it; the view
// decodes again from the restart point of that position and must find the characters before it unchanged; the
// column is the number of characters the view shows on the last line.
void FuzzConsoleText(fuzz::FuzzInput& in) {
    ConsoleText text;
    while (in.RemainingBytes() > 0) {
        const std::string chunk = in.RandomLengthText(64);
        const std::string before = text.Text();
        const std::size_t from = text.Write(chunk);
        const std::string& after = text.Text();
        CHECK(from <= before.size() && from <= text.End());
        CHECK(after.compare(0, from, before, 0, from) == 0);

        const std::size_t restart = Utf8RestartPoint(after, from);
        CHECK(restart <= from && from - restart <= 3);
        const std::vector<std::size_t> units = CheckedUnitStarts(after);
        std::vector<std::size_t> oldUnits;
        for (std::size_t at : CheckedUnitStarts(before)) {
            if (at < restart) oldUnits.push_back(at);
        }
        std::vector<std::size_t> newUnits;
        for (std::size_t at : units) {
            if (at < restart) newUnits.push_back(at);
        }
        CHECK(oldUnits == newUnits);
        CHECK(restart == after.size() || CheckedUnitStarts(after, restart).size() == units.size() - newUnits.size());

        const std::size_t lineFeed = after.rfind('\n');
        const std::size_t lineStart = lineFeed == std::string::npos ? 0 : lineFeed + 1;
        CHECK(text.Column() == CheckedUnitStarts(std::string_view(after).substr(lineStart)).size());
        if (text.End() > (1 << 16)) break;
    }
}

// A window whose pumps type the given characters one at a time, then report that nothing more can come.
class TypingHost : public TerminalHost {
public:
    TypingHost(ConsoleStream& console, std::string typing) : m_console(console), m_typing(std::move(typing)) {}
    bool PumpEvent() override {
        if (m_next >= m_typing.size()) return false;
        m_console.Ring().Put(static_cast<uint8_t>(m_typing[m_next++]));
        return true;
    }
    void ConsoleChanged(std::size_t from) override { CHECK(from <= m_console.Text().End()); }
    void ShowPicture(const Picture&) override {}
    void RedrawConsole() override {}
    ClientArea ClientSize() const override { return {544, 375}; }
    void DrawChart(const ChartGeometry&) override {}
    int32_t KeyState(uint8_t) const override { return 0; }

private:
    ConsoleStream& m_console;
    std::string m_typing;
    std::size_t m_next = 0;
};

// Lines read from typed characters: never more than the buffer allows, always NUL-terminated, made of whole
// well-formed characters (typed bytes that make none are ignored), nothing written past the buffer.
void FuzzLineEditor(fuzz::FuzzInput& in) {
    const int32_t size = in.IntegralInRange<int32_t>(-1, 300);
    const std::string ahead = in.RandomLengthText(2048);  // typed before anyone reads
    ConsoleStream console;
    TypingHost host(console, in.RemainingText());
    console.SetHost(&host);
    for (char c : ahead) console.Ring().Put(static_cast<uint8_t>(c));

    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 1) + 16, '\x7f');
    for (int round = 0; round < 4096; ++round) {
        const int32_t kept = console.ReadLine(size > 0 ? buffer.data() : nullptr, size);
        if (size <= 0) {
            CHECK(kept == 0);
        } else {
            CHECK(kept >= 0 && kept <= size - 1 && buffer[static_cast<std::size_t>(kept)] == '\0');
            CHECK(AllWellFormed(std::string_view(buffer.data(), static_cast<std::size_t>(kept))));
            for (std::size_t i = static_cast<std::size_t>(size); i < buffer.size(); ++i) CHECK(buffer[i] == '\x7f');
        }
        if (console.Ring().IsEmpty() && !host.PumpEvent()) break;
    }
    console.WaitKey();
    CheckedUnitStarts(console.Text().Text());
}

// The ring against a queue: first in, first out, at most kSize - 1 held.
void FuzzRing(fuzz::FuzzInput& in) {
    CharRing ring;
    std::deque<uint8_t> model;
    while (in.RemainingBytes() > 0) {
        const uint8_t op = in.Byte();
        const int count = op & 0x7F;
        for (int i = 0; i < count * 16; ++i) {
            if (op & 0x80) {
                uint8_t c = 0;
                const bool took = ring.Take(c);
                CHECK(took == !model.empty());
                if (took) {
                    CHECK(c == model.front());
                    model.pop_front();
                }
            } else {
                const uint8_t c = static_cast<uint8_t>(i);
                const bool put = ring.Put(c);
                CHECK(put == (model.size() < CharRing::kSize - 1));
                if (put) model.push_back(c);
            }
        }
        CHECK(ring.IsEmpty() == model.empty());
    }
}

// The next line of the input as the reader must hand it on: up to and including its line feed (or the end),
// a CR right before the line feed left out.
std::string NextExpectedLine(std::string_view bytes, std::size_t& at) {
    const std::size_t lineFeed = bytes.find('\n', at);
    const std::size_t end = lineFeed == std::string_view::npos ? bytes.size() : lineFeed + 1;
    std::string line(bytes.substr(at, end - at));
    at = end;
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.erase(line.size() - 2, 1);
    return line;
}

// A line cut to at most `limit` bytes: a prefix of the whole line, as long as it can be without cutting a
// well-formed character in two (an ill-formed piece may be cut anywhere).
void CheckCut(std::string_view whole, std::string_view kept, std::size_t limit) {
    CHECK(kept.size() <= limit && whole.substr(0, kept.size()) == kept);
    if (whole.size() <= limit) {
        CHECK(kept.size() == whole.size());
        return;
    }
    for (std::size_t at = 0; at < whole.size();) {
        const Utf8Unit unit = DecodeUtf8(whole, at);
        const bool cutInside = kept.size() > at && kept.size() < at + unit.length;
        CHECK(!(cutInside && unit.wellFormed));
        // A longer cut would have been allowed: at a unit's end within the limit, or inside an ill-formed unit.
        if (at + unit.length <= limit) CHECK(kept.size() >= at + unit.length);
        if (!unit.wellFormed && at < limit) CHECK(kept.size() >= std::min(limit, at + unit.length));
        at += unit.length;
    }
}

// The console host's reader over a file of the bytes: each line cut as the window's line editor cuts it; once the
// input is used up one read gives an empty text, the next one reports that the input ended.
void FuzzStdioLines(fuzz::FuzzInput& in) {
    const int size = in.IntegralInRange<int>(0, 300);
    std::string bytes = in.RemainingText();
    if (bytes.empty()) bytes.push_back('\n');
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!file) return;
    StdioConsole console(file, nullptr);
    std::vector<char> buffer(static_cast<std::size_t>(size) + 16, '\x7f');
    auto read = [&] {
        const int kept = console.ReadLine(buffer.data(), size);
        CHECK(kept >= 0 && (size == 0 || (kept <= size - 1 && buffer[static_cast<std::size_t>(kept)] == '\0')));
        for (std::size_t i = static_cast<std::size_t>(size); i < buffer.size(); ++i) CHECK(buffer[i] == '\x7f');
        return std::string(buffer.data(), static_cast<std::size_t>(kept));
    };
    if (size == 0) {
        CHECK(read().empty() && !console.InputEnded());
    } else {
        for (std::size_t at = 0; at < bytes.size();) {
            const std::string whole = NextExpectedLine(bytes, at);
            CheckCut(whole, read(), static_cast<std::size_t>(size - 1));
            CHECK(!console.InputEnded());
        }
        CHECK(read().empty() && !console.InputEnded());
        CHECK(read().empty() && console.InputEnded());
    }
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    switch (in.Byte() % 4) {
    case 0: FuzzConsoleText(in); break;
    case 1: FuzzLineEditor(in); break;
    case 2: FuzzRing(in); break;
    default: FuzzStdioLines(in); break;
    }
    return 0;
}
