// The firmware's debug stub answering requests no well-behaved host sends: each gets its refusal, the stub's
// memory and the machine's stay untouched (the suite runs under the address sanitizer), and the session goes on.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessBoard.h"
#include "embedded/link/LinkBytes.h"
#include "embedded/link/LinkHostDebug.h"
#include "vm/InstructionSet.h"

namespace {

using debugtest::InProcessBoard;

// OUT 1 of 7, EXIT; 64 bytes of stack.
std::vector<std::uint8_t> SmallImage() {
    std::vector<std::uint8_t> code;
    std::uint8_t bytes[isa::kMaxInstructionLength];
    // EncodeTwo fills the buffer and returns the length; both happen before insert copies the
    // range, as its arguments are evaluated first.
    code.insert(code.end(), bytes, bytes + isa::EncodeTwo(bytes, isa::ClassOut, 0, isa::Imm(1), isa::Imm(7), 0));
    code.push_back(isa::kOpExit);
    // Code takes the first d bytes of memory and 74 more follow. The two registers set below, d +
    // 2 and d + 66, enclose the 64 bytes of stack.
    const std::uint32_t d = std::uint32_t(code.size()), size = d + 74;
    const std::uint32_t registers[8] = {0, 0, d + 66, d + 2, 0, 0, 0, 0};
    // The header is 36 bytes: eight registers of 4 bytes, then the memory size at offset 32. Code
    // begins at file offset 36, which is address 0 in memory.
    std::vector<std::uint8_t> file(36 + size, 0);
    for (int i = 0; i < 8; ++i) isa::WriteU32(&file[4 * i], registers[i]);
    isa::WriteU32(&file[32], size);
    std::copy(code.begin(), code.end(), file.begin() + 36);
    return file;
}

std::vector<std::uint8_t> U32s(std::initializer_list<std::uint32_t> values) {
    std::vector<std::uint8_t> out(4 * values.size());
    std::size_t i = 0;
    for (std::uint32_t v : values) PutU32(out.data() + 4 * i++, v);
    return out;
}

struct Connected {
    InProcessBoard board;
    LinkHost host{};
    std::vector<std::uint8_t> image = SmallImage();
    // Leaves the board with the program uploaded but not yet under debug, so a test can also try
    // requests before the start. The checks are not fatal ones because those cannot be used in a
    // constructor.
    Connected() {
        LinkHostInit(host, board.Transport());
        EXPECT_EQ(LinkHostHello(host), LinkResult::kOk);
        EXPECT_EQ(LinkHostUpload(host, image.data(), std::uint32_t(image.size()), nullptr, nullptr), LinkResult::kOk);
    }
    ~Connected() { LinkHostStop(host); }
    // The refusal a request got, or 0 when it was answered.
    std::uint8_t RefusalOf(std::uint8_t type, const std::vector<std::uint8_t>& payload) {
        LinkFrame reply;
        const LinkResult result = LinkHostRequest(host, type, payload.data(), std::uint32_t(payload.size()), &reply);
        // Anything else, such as a lost reply, fails the test here; the 0 returned afterwards then
        // does not mean an answer.
        EXPECT_TRUE(result == LinkResult::kOk || result == LinkResult::kRefused) << int(result);
        return result == LinkResult::kRefused ? host.refusal : 0;
    }
};

}  // namespace

TEST(DeviceStub, RefusesMalformedRequestsAndGoesOn) {
    Connected c;
    // The debug requests are refused until a session was started, even one that merely asks for
    // the status.
    EXPECT_EQ(c.RefusalOf(devlink::kDebugStatus, {}), devlink::kNotDebugging);
    LinkDebugStatus status{};
    ASSERT_EQ(LinkHostDebugStart(c.host, &status), LinkResult::kOk);
    EXPECT_EQ(status.state, devlink::kDebugCanRun);
    EXPECT_EQ(status.why, devlink::kWhyEntry);

    // The size of the program's memory, which is also the first address outside it.
    const std::uint32_t n = std::uint32_t(c.image.size() - 36);
    std::vector<std::uint8_t> tooMany = U32s({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
    struct Case {
        const char* what;
        std::uint8_t type;
        std::vector<std::uint8_t> payload;
        std::uint8_t refusal;
    };
    // All rows run in one session, so each also shows that the refusal before it left the stub
    // answering. Several sit on the edge of the arithmetic: with the low byte first, the second
    // row reads 20h bytes from FFFFFFF0h, and that sum wraps to 10h in 32 bits; the write at n - 2
    // has 4 bytes, of which 2 fit; 80000000h is the one 32-bit integer whose negation does not
    // fit.
    const Case cases[] = {
        {"a read without its length", devlink::kDebugRead, U32s({0}), devlink::kBadRequest},
        {"a read past the end of memory", devlink::kDebugRead, {0xF0, 0xFF, 0xFF, 0xFF, 0x20, 0}, devlink::kBadOffset},
        {"a read longer than a frame", devlink::kDebugRead, {0, 0, 0, 0, 0x2C, 1}, devlink::kBadOffset},
        {"a write straddling the end", devlink::kDebugWrite, U32s({n - 2, 0}), devlink::kBadOffset},
        {"a write without an address", devlink::kDebugWrite, {1, 2}, devlink::kBadRequest},
        {"register 8", devlink::kDebugRegister, {8, 0, 0, 0, 0}, devlink::kBadRequest},
        {"the text of the lowest reference", devlink::kDebugString, U32s({0x80000000u}), devlink::kBadOffset},
        {"the text of a slot not in use", devlink::kDebugString, U32s({uint32_t(-5)}), devlink::kBadOffset},
        {"the text at the end of memory", devlink::kDebugString, U32s({n}), devlink::kBadOffset},
        {"a text written into memory", devlink::kDebugSetString, U32s({4, 0x41414141}), devlink::kBadOffset},
        {"17 breakpoints", devlink::kDebugBreakpoints, tooMany, devlink::kTooLarge},
        {"a breakpoint of 3 bytes", devlink::kDebugBreakpoints, {1, 2, 3}, devlink::kBadRequest},
        {"a go without its count", devlink::kDebugGo, {1}, devlink::kBadRequest},
        {"an upload while debugging", devlink::kBegin, U32s({8, 0}), devlink::kBusy},
    };
    for (const Case& row : cases) EXPECT_EQ(c.RefusalOf(row.type, row.payload), row.refusal) << row.what;

    // Nothing above changed the program: it still runs to its EXIT.
    const LinkDebugRunIo io{nullptr, nullptr, nullptr};
    // A count of 0 sets no limit, so the program runs until it exits; the test below passes 1 to
    // run a single instruction.
    ASSERT_EQ(LinkHostDebugGo(c.host, 0, io, &status), LinkResult::kOk);
    EXPECT_EQ(status.state, devlink::kDebugExited);
    // File size less header and the 74 bytes after the code leaves d, the address just behind
    // EXIT.
    EXPECT_EQ(status.registers[isa::RP], std::uint32_t(c.image.size() - 36 - 74));
}

// A Go whose Stopped was lost is sent again with the same seq: the stub answers it again and runs nothing more.
TEST(DeviceStub, ARepeatedGoRunsOnce) {
    Connected c;
    LinkDebugStatus status{};
    ASSERT_EQ(LinkHostDebugStart(c.host, &status), LinkResult::kOk);
    const LinkDebugRunIo io{nullptr, nullptr, nullptr};
    ASSERT_EQ(LinkHostDebugGo(c.host, 1, io, &status), LinkResult::kOk);
    const std::uint32_t after = status.registers[isa::RP];
    // Shows that the step moved at all; otherwise the comparison at the end would hold for a stub
    // that never runs anything.
    EXPECT_GT(after, 0u);
    // The same Go frame once more, by hand.
    std::uint8_t payload[4];
    PutU32(payload, 1);
    // Sent directly, because a normal request would not reuse the sequence number, and that number
    // is what marks the frame as a repetition.
    ASSERT_TRUE(LinkHostSend(c.host, devlink::kDebugGo, c.host.seq, payload, 4));
    int stopped = 0;
    // Reads until no further frame arrives in time, so a second answer would be counted too.
    for (LinkFrame f; LinkHostNextFrame(c.host, 500, &f) == LinkWait::kFrame;) stopped += f.type == devlink::kStopped;
    EXPECT_EQ(stopped, 1);
    ASSERT_EQ(LinkHostDebugStatus(c.host, &status), LinkResult::kOk);
    // After the first step the address is that of EXIT, d - 1. A second run would have executed
    // EXIT and moved it to d.
    EXPECT_EQ(status.registers[isa::RP], after);
}
