// Arbitrary bytes through the console: the text model as a program's output reaches it, the line editor as typed
// characters reach it through the ring, and the console host's line reader over a file. Each is checked against
// what its readers rely on, not just for crashes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "runner/CharRing.h"
#include "runner/ConsoleStream.h"
#include "runner/ConsoleText.h"
#include "runner/StdioConsole.h"
#include "runner/TerminalHost.h"

namespace {

#define CHECK(condition) \
    do {                 \
        if (!(condition)) __builtin_trap(); \
    } while (0)

// Writes in chunks; the text before the position a write reports must be the text that was there before it.
void FuzzConsoleText(FuzzedDataProvider& in) {
    ConsoleText text;
    while (in.remaining_bytes() > 0) {
        const std::string chunk = in.ConsumeRandomLengthString(64);
        const std::string before = text.Text();
        const std::size_t from = text.Write(chunk);
        CHECK(from <= before.size() && from <= text.End());
        CHECK(text.Text().compare(0, from, before, 0, from) == 0);
        const std::size_t lineFeed = text.Text().rfind('\n');
        CHECK(text.Column() == (lineFeed == std::string::npos ? text.End() : text.End() - lineFeed - 1));
        if (text.End() > (1 << 20)) break;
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

// Lines read from typed characters: never more than the buffer allows, always NUL-terminated, no code above 127.
void FuzzLineEditor(FuzzedDataProvider& in) {
    const int32_t size = in.ConsumeIntegralInRange<int32_t>(-1, 300);
    const std::string ahead = in.ConsumeRandomLengthString(2048);  // typed before anyone reads
    ConsoleStream console;
    TypingHost host(console, in.ConsumeRemainingBytesAsString());
    console.SetHost(&host);
    for (char c : ahead) console.Ring().Put(static_cast<uint8_t>(c));

    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 1) + 16, '\x7f');
    for (int round = 0; round < 4096; ++round) {
        const int32_t kept = console.ReadLine(size > 0 ? buffer.data() : nullptr, size);
        if (size <= 0) {
            CHECK(kept == 0);
        } else {
            CHECK(kept >= 0 && kept <= size - 1 && buffer[static_cast<std::size_t>(kept)] == '\0');
            for (int32_t i = 0; i < kept; ++i) CHECK(static_cast<unsigned char>(buffer[i]) < 128);
            for (std::size_t i = static_cast<std::size_t>(size); i < buffer.size(); ++i) CHECK(buffer[i] == '\x7f');
        }
        if (console.Ring().IsEmpty() && !host.PumpEvent()) break;
    }
    console.WaitKey();
}

// The ring against a queue: first in, first out, at most kSize - 1 held.
void FuzzRing(FuzzedDataProvider& in) {
    CharRing ring;
    std::deque<uint8_t> model;
    while (in.remaining_bytes() > 0) {
        const uint8_t op = in.ConsumeIntegral<uint8_t>();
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

// The console host's reader over a file of the bytes: the same promises as the window's line editor.
void FuzzStdioLines(FuzzedDataProvider& in) {
    const int size = in.ConsumeIntegralInRange<int>(0, 300);
    std::string bytes = in.ConsumeRemainingBytesAsString();
    if (bytes.empty()) bytes.push_back('\n');
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!file) return;
    StdioConsole console(file, nullptr);
    std::vector<char> buffer(static_cast<std::size_t>(size) + 16, '\x7f');
    for (std::size_t round = 0; round <= bytes.size() && !std::feof(file); ++round) {
        const int kept = console.ReadLine(buffer.data(), size);
        if (size == 0) {
            CHECK(kept == 0);
            break;
        }
        CHECK(kept >= 0 && kept <= size - 1 && buffer[static_cast<std::size_t>(kept)] == '\0');
        for (std::size_t i = static_cast<std::size_t>(size); i < buffer.size(); ++i) CHECK(buffer[i] == '\x7f');
    }
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegral<uint8_t>() % 4) {
    case 0: FuzzConsoleText(in); break;
    case 1: FuzzLineEditor(in); break;
    case 2: FuzzRing(in); break;
    default: FuzzStdioLines(in); break;
    }
    return 0;
}
