// The messages that carry a text to the outside diagnostics viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/ViewerSink.h"

namespace {

// Records what SendToViewer sends, in order, so the tests can compare whole messages: one per
// character with the code above its index, then the length, then an end message.
struct Recorder : ViewerSink {
    struct Message {
        uint32_t message, wParam;
        int32_t lParam;
        bool operator==(const Message&) const = default;
    };
    void Send(uint32_t message, uint32_t wParam, int32_t lParam) override { sent.push_back({message, wParam, lParam}); }
    std::vector<Message> sent;
};

TEST(ViewerSink, SendsEachCharacterThenTheLengthThenTheEnd) {
    Recorder viewer;
    SendToViewer(&viewer, "A%c", 0xE9);
    const std::vector<Recorder::Message> expected = {
        {0x401, 0x00410000, 0},
        {0x401, 0xFFE90001, 0},   // a code above 127 is sign-extended before the shift
        {0x401, 2, 0},
        {0x402, 0, 0},
    };
    EXPECT_EQ(viewer.sent, expected);
}

TEST(ViewerSink, CutsLongTextsAndToleratesNoViewer) {
    Recorder viewer;
    const std::string text(5000, 'x');
    SendToViewer(&viewer, "%s", text.c_str());
    // Of the 5000 characters 4095 are sent, followed by the length and the end; the length at
    // index 4095 is that of the cut text.
    ASSERT_EQ(viewer.sent.size(), 4095u + 2u);
    EXPECT_EQ(viewer.sent[4095].wParam, 4095u);
    SendToViewer(nullptr, "load file %s\r\n", "x.tga");
}

}  // namespace
