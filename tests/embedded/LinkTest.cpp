// The device link: the host's and the device's state machines talking in process through a loop that
// can damage, drop and delay frames, and a hostile peer on either side.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "embedded/link/Crc32.h"
#include "embedded/link/LinkBytes.h"
#include "embedded/link/LinkDevice.h"
#include "embedded/link/LinkHost.h"
#include "embedded/link/LinkProtocol.h"

namespace {

// A RAM store of 2 KiB with room for N up to 1 KiB.
struct RamStore {
    // One array serves as both the pending and the stored image, so an upload in progress
    // overwrites the image kept before it.
    uint8_t bytes[2048] = {};
    uint32_t storedSize = 0;
    // The store carries this object's own address as its context, so a copied RamStore would still
    // work on the original's bytes. The limits are 2048 bytes for the image file and 1024 for its
    // memory.
    LinkImageStore store{this, sizeof bytes, 1024, 0, "test board", Begin, Write, Pending, Commit, Stored};

    static RamStore& Of(void* c) { return *static_cast<RamStore*>(c); }
    // Forgets the stored image at once, because the coming writes land on the same bytes. Until
    // Commit sets a size again, Stored reports no image.
    static bool Begin(void* c, uint32_t) { return Of(c).storedSize = 0, true; }
    // Copies without a range check of its own: the device has to refuse chunks beyond the
    // announced size before it calls this.
    static bool Write(void* c, uint32_t offset, const uint8_t* data, uint32_t length) {
        std::memcpy(Of(c).bytes + offset, data, length);
        return true;
    }
    static const uint8_t* Pending(void* c) { return Of(c).bytes; }
    // The bytes already lie in place, so recording the size is all it takes to turn the pending
    // image into the stored one. The last argument is ignored.
    static bool Commit(void* c, uint32_t size, uint32_t) { return Of(c).storedSize = size, true; }
    // A size of zero stands for "no image" and gives a null pointer, which is how the device comes
    // to answer kNoImage to a read or a run.
    static const uint8_t* Stored(void* c, uint32_t* size) {
        *size = Of(c).storedSize;
        return Of(c).storedSize ? Of(c).bytes : nullptr;
    }
};

// The host and the device joined by two byte queues and a clock that moves only while the host waits.
// A filter sees every frame the host sends and may change or drop it.
struct Loop {
    RamStore ram;
    LinkDevice device{};
    LinkHost host{};
    std::deque<uint8_t> toDevice, toHost;
    // Advanced by HostRead when a wait runs out, so timeouts and resends cost no real time and
    // come out the same on each run.
    uint32_t now = 0;
    std::function<bool(std::vector<uint8_t>&)> filter;  // false: the frame is lost
    std::function<bool(const std::vector<uint8_t>&)> replyFilter;  // the same for the device's frames
    uint8_t lastSentType = 0;                                        // of the host's last frame
    std::function<void(LinkEvent)> onEvent;               // what the firmware would do with an event
    std::vector<LinkEvent> events;

    // Both state machines get this object's address as their context, so a Loop must stay where it
    // was built and not be copied.
    Loop() {
        LinkDeviceInit(device, &ram.store, this, DeviceSend);
        LinkHostInit(host, LinkTransport{this, HostWrite, HostRead, Clock});
    }
    static Loop& Of(void* c) { return *static_cast<Loop*>(c); }
    // A reply that the filter drops vanishes silently: the device goes on as if it had been
    // delivered, and the host finds out by its timeout.
    static void DeviceSend(void* c, const uint8_t* bytes, uint32_t length) {
        if (Of(c).replyFilter && !Of(c).replyFilter(std::vector<uint8_t>(bytes, bytes + length))) return;
        Of(c).toHost.insert(Of(c).toHost.end(), bytes, bytes + length);
    }
    // The filter works on a copy, so damage reaches the device but not the host's own buffer, from
    // which a resend may come. The result is true even for a lost frame, as on a real wire.
    static bool HostWrite(void* c, const uint8_t* bytes, uint32_t length) {
        std::vector<uint8_t> frame(bytes, bytes + length);
        // The type is the third byte, after the two sync bytes 0xA5 0x5A. It is noted before the
        // filter runs, so a frame that gets lost counts as sent too.
        if (length > 2) Of(c).lastSentType = bytes[2];
        if (!Of(c).filter || Of(c).filter(frame)) Of(c).toDevice.insert(Of(c).toDevice.end(), frame.begin(), frame.end());
        return true;
    }
    // Drives the whole exchange on one thread: while nothing waits for the host, the device is fed
    // byte by byte until it replies or its queue runs dry. If there is still nothing, the read
    // times out.
    static int HostRead(void* c, uint8_t* byte, uint32_t timeoutMs) {
        Loop& l = Of(c);
        while (l.toHost.empty() && !l.toDevice.empty()) l.FeedDevice();
        // The clock jumps by the full timeout and the comma expression returns 0, meaning no byte
        // came.
        if (l.toHost.empty()) return l.now += timeoutMs, 0;
        *byte = l.toHost.front();
        l.toHost.pop_front();
        return 1;
    }
    static uint32_t Clock(void* c) { return Of(c).now; }
    // Passes one byte to the device. The event is recorded before onEvent runs, and whatever
    // onEvent sends goes into toHost, where the HostRead in progress picks it up.
    void FeedDevice() {
        const uint8_t byte = toDevice.front();
        toDevice.pop_front();
        const LinkEvent event = LinkDeviceFeed(device, byte);
        if (event == LinkEvent::kNone) return;
        events.push_back(event);
        if (onEvent) onEvent(event);
    }
};

// A program with a single output and an exit. The tests vary the stack to steer the image: 900
// gives one of several chunks, 1100 one that needs more memory than the store's 1024.
std::vector<uint8_t> ProgramImage(uint32_t stack) {
    ImageBuilder b;
    b.Out(1, isa::Imm(7));
    b.Exit();
    return b.Image(stack);
}

// Reserves room for payload and overhead, then shrinks to the size the encoder returns. An encoder
// that refuses returns 0, which would leave an empty frame.
std::vector<uint8_t> Frame(uint8_t type, uint8_t seq, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out(payload.size() + link_config::kFrameOverhead);
    out.resize(EncodeLinkFrame(type, seq, payload.data(), uint32_t(payload.size()), out.data(), uint32_t(out.size())));
    return out;
}

// The device's replies to raw frames, decoded.
std::vector<std::pair<uint8_t, std::vector<uint8_t>>> Replies(Loop& l, const std::vector<uint8_t>& bytes) {
    // Goes straight into the device, past toDevice, filter and the event list, so onEvent does not
    // run for these frames. The replies still pass through replyFilter.
    for (uint8_t b : bytes) LinkDeviceFeed(l.device, b);
    LinkDecoder d;
    LinkDecoderReset(d);
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> out;
    // Anything already queued for the host would be decoded here as well, so callers start with
    // toHost drained.
    for (uint8_t b : l.toHost) {
        if (LinkDecoderFeed(d, b) != LinkFeed::kFrame) continue;
        LinkFrame f = LinkDecoderFrame(d);
        // The payload is copied out before the decoder is fed again, since the frame holds just a
        // pointer to it.
        out.emplace_back(f.type, std::vector<uint8_t>(f.payload, f.payload + f.length));
    }
    // Emptied so that the next call returns its own replies alone, and the host does not read
    // answers to requests it did not send.
    l.toHost.clear();
    return out;
}

// The size check guards the index, as a filter may be handed something shorter than a header.
bool IsType(const std::vector<uint8_t>& frame, uint8_t type) { return frame.size() > 2 && frame[2] == type; }

}  // namespace

TEST(Crc32, KnownValues) {
    // The digits 1 to 9 are the customary check input for CRC-32, and 0xCBF43926 is the published
    // result.
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc32(digits, 9), 0xCBF43926u);
    EXPECT_EQ(Crc32(digits, 0), 0u);
    // A finished CRC can be carried on: four digits and then the other five must give the same
    // value as all nine at once.
    EXPECT_EQ(Crc32Update(Crc32(digits, 4), digits + 4, 5), 0xCBF43926u);
}

TEST(LinkFrame, RoundTripFindsFramesAmidGarbage) {
    // The payload contains the sync pair 0xA5 0x5A itself, which must not make the decoder start a
    // new frame in the middle of this one.
    const std::vector<uint8_t> payload = {0xA5, 0x5A, 0xA5, 1, 2, 3};
    // Garbage with a doubled first sync byte and then a wrong second one, so the decoder has to
    // drop a false start before it finds the real frame.
    std::vector<uint8_t> stream = {0x00, 0xA5, 0xA5, 0x13};
    for (uint32_t length : {0u, 6u}) {
        std::vector<uint8_t> f = Frame(devlink::kChunk, uint8_t(length), std::vector<uint8_t>(payload.begin(), payload.begin() + length));
        stream.insert(stream.end(), f.begin(), f.end());
    }
    LinkDecoder d;
    LinkDecoderReset(d);
    std::vector<uint32_t> lengths;
    for (uint8_t b : stream)
        if (LinkDecoderFeed(d, b) == LinkFeed::kFrame) lengths.push_back(LinkDecoderFrame(d).length);
    EXPECT_EQ(lengths, (std::vector<uint32_t>{0, 6}));
}

TEST(LinkFrame, DamageAndImpossibleLengthsAreReported) {
    std::vector<uint8_t> good = Frame(devlink::kRun, 1, {9, 9});
    std::vector<uint8_t> flipped = good;
    // Six header bytes come first (sync, type, sequence, two of length), so index 7 is the second
    // payload byte: 0x09 becomes 0x49 and the CRC no longer matches.
    flipped[7] ^= 0x40;
    // The length is little-endian, 0x0101. No such payload follows, so the damage has to be
    // reported from the length alone rather than after waiting for 257 bytes.
    std::vector<uint8_t> tooLong = {0xA5, 0x5A, devlink::kChunk, 0, 0x01, 0x01, 0};  // 257 bytes
    uint8_t big[link_config::kMaxPayload + 1] = {};
    uint8_t out[link_config::kMaxFrameBytes + 8];
    // The output buffer has room to spare, so the payload being one byte over the maximum is the
    // reason for the 0.
    EXPECT_EQ(EncodeLinkFrame(devlink::kChunk, 0, big, sizeof big, out, sizeof out), 0u);
    // Here the payload is fine but the room is not: four bytes plus the frame overhead need more
    // than 13.
    EXPECT_EQ(EncodeLinkFrame(devlink::kChunk, 0, big, 4, out, 13), 0u);
    for (const auto& bytes : {flipped, tooLong}) {
        LinkDecoder d;
        LinkDecoderReset(d);
        int damaged = 0;
        for (uint8_t b : bytes) damaged += LinkDecoderFeed(d, b) == LinkFeed::kDamaged;
        EXPECT_EQ(damaged, 1);
        // The decoder hunts again at once: a good frame right after is read.
        int frames = 0;
        for (uint8_t b : good) frames += LinkDecoderFeed(d, b) == LinkFeed::kFrame;
        EXPECT_EQ(frames, 1);
    }
}

TEST(Link, HelloUploadReadBackAndRun) {
    Loop l;
    ASSERT_EQ(LinkHostHello(l.host), LinkResult::kOk);
    EXPECT_STREQ(l.host.info.boardName, "test board");
    EXPECT_EQ(l.host.info.capacity, 2048u);
    EXPECT_EQ(l.host.info.storedSize, 0u);
    const std::vector<uint8_t> image = ProgramImage(900);  // several chunks
    std::vector<uint32_t> progress;
    // It captures nothing, so it can be passed as a plain function pointer; the vector travels as
    // the context.
    auto note = [](void* c, uint32_t done, uint32_t) { static_cast<std::vector<uint32_t>*>(c)->push_back(done); };
    ASSERT_EQ(LinkHostUpload(l.host, image.data(), uint32_t(image.size()), note, &progress), LinkResult::kOk);
    EXPECT_EQ(progress.back(), image.size());
    // The division rounds up, so a last, partly filled chunk counts too: one progress call per
    // chunk.
    EXPECT_EQ(progress.size(), (image.size() + link_config::kChunkBytes - 1) / link_config::kChunkBytes);
    EXPECT_EQ(l.host.resends, 0u);
    std::vector<uint8_t> back(4096);
    uint32_t size = 0;
    ASSERT_EQ(LinkHostReadBack(l.host, back.data(), uint32_t(back.size()), &size), LinkResult::kOk);
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + size), image);
    ASSERT_EQ(LinkHostRun(l.host), LinkResult::kOk);
    EXPECT_EQ(l.events.back(), LinkEvent::kRun);
    // A second hello finds the image stored.
    ASSERT_EQ(LinkHostHello(l.host), LinkResult::kOk);
    EXPECT_EQ(l.host.info.storedSize, image.size());
    EXPECT_EQ(l.host.info.storedCrc, Crc32(image.data(), uint32_t(image.size())));
}

// Each fault hits one frame of one kind once; the upload must still end with the same stored bytes.
TEST(Link, DamagedLostAndRepeatedFramesAreSentAgain) {
    struct Fault {
        const char* name;
        uint8_t type;
        int which;  // the n-th frame of that type
        enum { kFlip, kDrop, kTruncate, kDouble } how;
        uint32_t resends;  // a cut frame takes the start of the next one with it
    };
    // The cut chunk lacks its last 7 bytes, so the decoder fills them with the first 7 of the
    // resent copy. That spoils both, and the third copy gets through: 2 resends. A doubled chunk
    // must cost none.
    const Fault faults[] = {
        {"corrupted chunk", devlink::kChunk, 1, Fault::kFlip, 1},  {"dropped chunk", devlink::kChunk, 2, Fault::kDrop, 1},
        {"cut chunk", devlink::kChunk, 0, Fault::kTruncate, 2},    {"chunk twice", devlink::kChunk, 1, Fault::kDouble, 0},
        {"dropped begin", devlink::kBegin, 0, Fault::kDrop, 1},    {"corrupted end (length)", devlink::kEnd, 0, Fault::kFlip, 1},
        {"lost hello", devlink::kHello, 0, Fault::kDrop, 1},       {"corrupted read", devlink::kRead, 1, Fault::kFlip, 1},
    };
    const std::vector<uint8_t> image = ProgramImage(900);
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        Loop l;
        int seen = 0;
        l.filter = [&](std::vector<uint8_t>& frame) {
            // The counter moves for frames of the wanted type alone and starts at 0, so 1 means
            // the second such frame. Resent frames count as well, which is why the fault strikes
            // once and the repeat passes.
            if (!IsType(frame, fault.type) || seen++ != fault.which) return true;
            // Flips a bit in the middle of the frame. For an End, which has no payload, the middle
            // falls in the length field, as the table's name for that case says.
            if (fault.how == Fault::kFlip) frame[frame.size() / 2] ^= 0x01;
            if (fault.how == Fault::kTruncate) frame.resize(frame.size() - 7);
            if (fault.how == Fault::kDouble) frame.insert(frame.end(), frame.begin(), frame.end());
            return fault.how != Fault::kDrop;
        };
        ASSERT_EQ(LinkHostHello(l.host), LinkResult::kOk);
        ASSERT_EQ(LinkHostUpload(l.host, image.data(), uint32_t(image.size()), nullptr, nullptr), LinkResult::kOk);
        std::vector<uint8_t> back(4096);
        uint32_t size = 0;
        ASSERT_EQ(LinkHostReadBack(l.host, back.data(), uint32_t(back.size()), &size), LinkResult::kOk);
        EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + size), image);
        // The count runs on from the hello through the upload to the read back, so a fault in any
        // of the three shows up here.
        EXPECT_EQ(l.host.resends, fault.resends);
    }
}

// An acknowledgement lost on its way back: the host sends the request again, and it must mean the
// same to the device (a second End used to be refused, failing an upload that was stored).
TEST(Link, LostAcknowledgementsAreSurvived) {
    const std::vector<uint8_t> image = ProgramImage(900);
    for (const uint8_t type : {devlink::kBegin, devlink::kChunk, devlink::kEnd}) {
        SCOPED_TRACE(int(type));
        Loop l;
        bool dropped = false;
        // An Ack is told apart by the request it answers, hence the look at lastSentType. The
        // first match is dropped and later ones pass.
        l.replyFilter = [&](const std::vector<uint8_t>& reply) {
            if (dropped || l.lastSentType != type || !IsType(reply, devlink::kAck)) return true;
            return dropped = true, false;
        };
        ASSERT_EQ(LinkHostHello(l.host), LinkResult::kOk);
        ASSERT_EQ(LinkHostUpload(l.host, image.data(), uint32_t(image.size()), nullptr, nullptr), LinkResult::kOk);
        // Without this the test would also pass if no acknowledgement had matched and nothing had
        // been lost.
        EXPECT_TRUE(dropped);
        EXPECT_EQ(l.host.resends, 1u);
        std::vector<uint8_t> back(4096);
        uint32_t size = 0;
        ASSERT_EQ(LinkHostReadBack(l.host, back.data(), uint32_t(back.size()), &size), LinkResult::kOk);
        EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + size), image);
    }
}

TEST(Link, BytesLostBeforeTheBoardListensAreSurvived) {
    Loop l;
    int hellos = 0;
    // The increment is reached for hello frames alone: the first five are lost and the sixth gets
    // through.
    l.filter = [&](std::vector<uint8_t>& frame) { return !IsType(frame, devlink::kHello) || ++hellos > 5; };
    // The noise ends in the first sync byte, so the host's decoder is already halfway into a false
    // start when the real reply begins.
    l.toHost = {0x00, 0xFF, 0xA5};  // noise of a board starting up
    ASSERT_EQ(LinkHostHello(l.host), LinkResult::kOk);
    EXPECT_EQ(hellos, 6);
}

TEST(Link, ImagesThatDoNotFitAreRefusedBeforeAnythingIsSent) {
    Loop l;
    ASSERT_EQ(LinkHostHello(l.host), LinkResult::kOk);
    int sent = 0;
    // Set after the hello, so it counts upload frames alone. The host has to decide from the
    // limits it learned in that hello.
    l.filter = [&](std::vector<uint8_t>&) { return ++sent, true; };
    const std::vector<uint8_t> memoryTooLarge = ProgramImage(1100);  // fits the store, not the memory
    // The two images break different limits: this one the 1024 bytes of memory, the next, with
    // 3000 bytes, the 2048 of the store.
    const std::vector<uint8_t> fileTooLarge(3000, 0);
    for (const auto& image : {memoryTooLarge, fileTooLarge})
        EXPECT_EQ(LinkHostUpload(l.host, image.data(), uint32_t(image.size()), nullptr, nullptr), LinkResult::kTooLarge);
    EXPECT_EQ(sent, 0);
}

TEST(Link, AVersionMismatchIsRefusedWithBothVersions) {
    Loop l;
    const uint8_t ahead = uint8_t(link_config::kLinkVersion + 1);
    auto replies = Replies(l, Frame(devlink::kHello, 3, {ahead, 0, 1, 0}));  // a link version ahead, image format 1
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].first, devlink::kRefused);
    EXPECT_EQ(replies[0].second[0], devlink::kVersionMismatch);
    // After the reason byte comes a 32-bit detail with the device's link version in the upper half
    // and its image format version in the lower.
    EXPECT_EQ(GetU32(replies[0].second.data() + 1), uint32_t(link_config::kLinkVersion) << 16 | link_config::kImageFormatVersion);
    // The host side: a device that refuses.
    l.filter = [](std::vector<uint8_t>& frame) {
        // Swaps in a hello for link version 1 and image format 9. It keeps the sequence number,
        // frame[3], so that the refusal still matches the host's request.
        if (IsType(frame, devlink::kHello)) frame = Frame(devlink::kHello, frame[3], {1, 0, 9, 0});
        return true;
    };
    EXPECT_EQ(LinkHostHello(l.host), LinkResult::kVersionMismatch);
    EXPECT_EQ(l.host.refusalDetail >> 16, link_config::kLinkVersion);
}

// Requests with a good CRC but a bad payload: every one gets a refusal, none touches the store.
TEST(Link, MalformedRequestsAreRefused) {
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> before;  // frames sent first
        std::vector<uint8_t> request;
        uint8_t why;
    };
    // A Begin holds the image size and then its CRC-32, both 32 bits and little-endian: here 16
    // bytes and a CRC of 0.
    std::vector<uint8_t> begin16 = {16, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> chunkAt8 = {8, 0, 0, 0, 1, 2};
    // Offset 12 plus 5 bytes ends at 17, one past the 16 announced.
    std::vector<uint8_t> chunkPast = {12, 0, 0, 0, 1, 2, 3, 4, 5};
    // Begin beyond the store announces 0x10000, or 65536 bytes, against 2048. The huge offset
    // 0xFFFFFFFF plus its one byte wraps to 0 in 32 bits, so a check that merely adds the two
    // would let it through.
    const std::vector<Case> cases = {
        {"short hello", {}, Frame(devlink::kHello, 1, {1}), devlink::kBadRequest},
        {"short begin", {}, Frame(devlink::kBegin, 1, {1, 2, 3}), devlink::kBadRequest},
        {"begin beyond the store", {}, Frame(devlink::kBegin, 1, {0, 0, 1, 0, 0, 0, 0, 0}), devlink::kTooLarge},
        {"empty begin", {}, Frame(devlink::kBegin, 1, {0, 0, 0, 0, 0, 0, 0, 0}), devlink::kTooLarge},
        {"chunk without begin", {}, Frame(devlink::kChunk, 1, {0, 0, 0, 0, 1}), devlink::kBadRequest},
        {"chunk leaving a gap", {Frame(devlink::kBegin, 1, begin16)}, Frame(devlink::kChunk, 2, chunkAt8), devlink::kBadOffset},
        {"chunk past the end", {Frame(devlink::kBegin, 1, begin16)}, Frame(devlink::kChunk, 2, chunkPast), devlink::kBadOffset},
        {"huge chunk offset", {Frame(devlink::kBegin, 1, begin16)}, Frame(devlink::kChunk, 2, {0xFF, 0xFF, 0xFF, 0xFF, 1}), devlink::kBadOffset},
        {"end too early", {Frame(devlink::kBegin, 1, begin16)}, Frame(devlink::kEnd, 2, {}), devlink::kBadOffset},
        {"end with a bad crc", {Frame(devlink::kBegin, 1, {4, 0, 0, 0, 0, 0, 0, 0}), Frame(devlink::kChunk, 2, {0, 0, 0, 0, 1, 2, 3, 4})},
         Frame(devlink::kEnd, 3, {}), devlink::kImageCrc},
        {"read without an image", {}, Frame(devlink::kRead, 1, {0, 0, 0, 0, 16, 0}), devlink::kNoImage},
        {"run without an image", {}, Frame(devlink::kRun, 1, {}), devlink::kNoImage},
        {"unknown type", {}, Frame(0x42, 1, {}), devlink::kBadRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop l;
        // The replies to the preparing frames are thrown away, so the count below is of the answer
        // to the request itself.
        for (const auto& f : c.before) Replies(l, f);
        auto replies = Replies(l, c.request);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].first, devlink::kRefused);
        EXPECT_EQ(replies[0].second.at(0), c.why);
        EXPECT_EQ(l.ram.storedSize, 0u);
    }
}

TEST(Link, ReadBackRefusesOffsetsPastTheImageAndClipsTheLast) {
    Loop l;
    const std::vector<uint8_t> image = ProgramImage(8);
    ASSERT_EQ(LinkHostHello(l.host), LinkResult::kOk);
    ASSERT_EQ(LinkHostUpload(l.host, image.data(), uint32_t(image.size()), nullptr, nullptr), LinkResult::kOk);
    std::vector<uint8_t> past = {0, 0, 0, 0, 4, 0};
    // A Read names a 32-bit offset and a 16-bit length. This offset lies one byte beyond the
    // image's end.
    PutU32(past.data(), uint32_t(image.size()) + 1);
    auto replies = Replies(l, Frame(devlink::kRead, 9, past));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].first, devlink::kRefused);
    // Asks for 0xF0, or 240 bytes, from offset 2, which is more than the image still has.
    replies = Replies(l, Frame(devlink::kRead, 9, {2, 0, 0, 0, 0xF0, 0}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].first, devlink::kData);
    // The reply is four leading bytes and then what remains of the image after skipping 2, not the
    // 240 asked for.
    EXPECT_EQ(replies[0].second.size(), 4 + image.size() - 2);
}

TEST(Link, HostilePeersNeitherCrashNorHang) {
    // The fixed seed makes a failing round come out the same when the test is run again.
    std::mt19937 random(19);
    for (int round = 0; round < 200; ++round) {
        Loop l;
        std::vector<uint8_t> noise(1 + random() % 600);
        for (uint8_t& b : noise) b = uint8_t(random());
        // Odd rounds begin with the sync pair, so the noise is read as a header; otherwise the
        // device would spend most of it hunting for a frame.
        if (round % 2) noise.insert(noise.begin(), {0xA5, 0x5A});
        Replies(l, noise);  // the device: only refusals and Naks, nothing stored out of bounds
        EXPECT_EQ(l.ram.storedSize, 0u);
        // The host: a peer that answers garbage gives up after its attempts.
        l.filter = [&](std::vector<uint8_t>&) {
            for (int i = 0; i < 40; ++i) l.toHost.push_back(uint8_t(random()));
            return false;
        };
        const LinkResult result = LinkHostHello(l.host);
        EXPECT_NE(result, LinkResult::kOk);
    }
}

// A run as the firmware serves it: output, a line asked for (its first answer lost), the end.
TEST(Link, ConsoleCarriesOutputInputAndTheEnd) {
    Loop l;
    std::string typed;
    int inputs = 0;
    // Plays the firmware: the link reports events, and running the program, printing and asking
    // for input are done here.
    l.onEvent = [&](LinkEvent event) {
        if (event == LinkEvent::kRun) {
            // The link leaves this flag to the firmware. Nothing in this test clears it, and the
            // busy check at the end rests on that.
            l.device.running = true;
            LinkDeviceOutput(l.device, "hello\n", 6);
            LinkDeviceWantInput(l.device, false);
        } else if (event == LinkEvent::kInput && ++inputs == 1) {
            // The line is copied out here, before asking again, as the next input arrives in the
            // same buffer.
            typed.assign(reinterpret_cast<const char*>(l.device.input), l.device.inputLength);
            LinkDeviceWantInput(l.device, false);
        } else if (event == LinkEvent::kInput) {
            // The second answer carries no line but the end-of-input flag, because readLine
            // returned false.
            EXPECT_EQ(l.device.inputFlags, devlink::kInputEnd);
            // 600 bytes are more than one frame can carry, so the output must be split up and
            // arrive joined in order.
            std::string big(600, 'x');
            LinkDeviceOutput(l.device, big.data(), uint32_t(big.size()));
            LinkDeviceDone(l.device, devlink::kRunFailed);
        }
    };
    ASSERT_EQ(LinkHostHello(l.host), LinkResult::kOk);
    const std::vector<uint8_t> image = ProgramImage(8);
    ASSERT_EQ(LinkHostUpload(l.host, image.data(), uint32_t(image.size()), nullptr, nullptr), LinkResult::kOk);
    std::string output;
    // The output handler must be in place before LinkHostRun: the device already queues "hello\n"
    // while the host is still inside that call.
    l.host.outputContext = &output;
    l.host.output = [](void* c, const uint8_t* bytes, uint32_t n) { static_cast<std::string*>(c)->append((const char*)bytes, n); };
    ASSERT_EQ(LinkHostRun(l.host), LinkResult::kOk);
    int lines = 0;
    auto readLine = [](void* c, uint8_t* line, uint32_t capacity, uint32_t* length) {
        // The first call supplies "abc" and the second returns false, the end of input. That makes
        // two calls, which the lines check below confirms.
        if ((*static_cast<int*>(c))++ > 0) return false;
        *length = std::min<uint32_t>(capacity, 3);
        std::memcpy(line, "abc", *length);
        return true;
    };
    // Starts at a value the program does not report, so the check shows that the console really
    // wrote the status.
    uint8_t status = 0xFF;
    ASSERT_EQ(LinkHostConsole(l.host, readLine, &lines, &status), LinkResult::kOk);
    EXPECT_EQ(status, devlink::kRunFailed);
    EXPECT_EQ(typed, "abc");
    EXPECT_EQ(output, "hello\n" + std::string(600, 'x'));
    EXPECT_EQ(lines, 2);
    // While a program runs, uploads are refused.
    auto busy = Replies(l, Frame(devlink::kBegin, 1, {4, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_EQ(busy[0].second[0], devlink::kBusy);
}
