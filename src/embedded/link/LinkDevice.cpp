/*
 * Turns received bytes into frames and answers each frame according to the device's state.
 * LinkDeviceFeed runs the decoder and hands a complete frame to WhileRunning or WhileIdle, which
 * reply through Ack, Refuse or Send and return an event when the caller has something to do. An
 * upload must come as Begin, chunks without a gap, then End; uploadSize, received and committed
 * carry its progress from frame to frame. The caller sets running, debugging and executing, which
 * the code here only reads once LinkDeviceInit has cleared them.
 */
#include "embedded/link/LinkDevice.h"

#include "embedded/link/Crc32.h"
#include "embedded/link/LinkBytes.h"
#include "embedded/link/LinkProtocol.h"

using namespace devlink;

namespace {

// Each frame is built in d.reply over the one before, so the send hook must be done with the bytes
// when it returns. If the payload is too long to encode, size is 0 and nothing goes out.
void Send(LinkDevice& d, uint8_t type, uint8_t seq, const uint8_t* payload, uint32_t length) {
    const uint32_t size = EncodeLinkFrame(type, seq, payload, length, d.reply, sizeof d.reply);
    if (size) d.send(d.sendContext, d.reply, size);
}

void Ack(LinkDevice& d, uint8_t seq, uint32_t value) {
    uint8_t payload[4];
    PutU32(payload, value);
    Send(d, kAck, seq, payload, sizeof payload);
}

void Refuse(LinkDevice& d, uint8_t seq, uint8_t why, uint32_t detail) {
    uint8_t payload[kRefusedBytes];
    payload[0] = why;
    PutU32(payload + 1, detail);
    Send(d, kRefused, seq, payload, sizeof payload);
}

// Gives 0 when there is no image, whatever the store wrote into size.
uint32_t StoredSize(const LinkImageStore& store, const uint8_t** image) {
    uint32_t size = 0;
    *image = store.stored(store.context, &size);
    return *image ? size : 0;
}

// The reply carries both versions even when they differ: the host names them in its message.
LinkEvent Hello(LinkDevice& d, const LinkFrame& f) {
    if (f.length < kHelloBytes) return Refuse(d, f.seq, kBadRequest, 0), LinkEvent::kNone;
    if (GetU16(f.payload) != link_config::kLinkVersion || GetU16(f.payload + 2) != link_config::kImageFormatVersion) {
        // The detail packs the link version above the format version: 2 and 1 give 0x00020001.
        Refuse(d, f.seq, kVersionMismatch, uint32_t(link_config::kLinkVersion) << 16 | link_config::kImageFormatVersion);
        return LinkEvent::kNone;
    }
    const LinkImageStore& store = *d.store;
    const uint8_t* image;
    const uint32_t size = StoredSize(store, &image);
    uint8_t payload[kHelloReplyFixedBytes + 32];
    PutU16(payload, link_config::kLinkVersion);
    PutU16(payload + 2, link_config::kImageFormatVersion);
    PutU32(payload + 4, store.capacity);
    PutU32(payload + 8, store.memoryCapacity);
    payload[12] = store.flags;
    PutU32(payload + 13, size);
    // The host keeps this CRC and checks a later read back against it.
    PutU32(payload + 17, image ? Crc32(image, size) : 0);
    PutU32(payload + 21, link_config::kFirmwareVersion);
    uint32_t n = kHelloReplyFixedBytes;
    // The name follows the 25 fixed bytes without a terminator, since the frame's length tells
    // where it ends; a name longer than 32 characters is cut.
    for (const char* c = store.boardName; *c && n < sizeof payload; ++c) payload[n++] = uint8_t(*c);
    Send(d, kHelloReply, f.seq, payload, n);
    return LinkEvent::kHello;
}

void Begin(LinkDevice& d, const LinkFrame& f) {
    if (f.length != kBeginBytes) return Refuse(d, f.seq, kBadRequest, 0);
    const uint32_t size = GetU32(f.payload);
    // Size 0 has to be refused because uploadSize 0 means that no upload is under way.
    if (size == 0 || size > d.store->capacity) return Refuse(d, f.seq, kTooLarge, d.store->capacity);
    if (!d.store->begin(d.store->context, size)) return Refuse(d, f.seq, kStoreFailed, 0);
    d.uploadSize = size;
    d.uploadCrc = GetU32(f.payload + 4);
    // A Begin that comes again restarts the upload from its first byte.
    d.received = 0;
    d.committed = 0;
    Ack(d, f.seq, 0);
}

// A chunk may come again (its acknowledgement was lost) but never leave a gap.
void Chunk(LinkDevice& d, const LinkFrame& f) {
    if (f.length < 4 || d.uploadSize == 0) return Refuse(d, f.seq, kBadRequest, 0);
    const uint32_t offset = GetU32(f.payload);
    const uint32_t length = f.length - 4u;
    // Testing length first keeps uploadSize - length from wrapping below zero. With 500 bytes
    // announced and 480 received, the last chunk has offset 480 and length 20, and 480 > 500 - 20
    // is false, so it passes; offset 481 would be refused.
    if (offset > d.received || length > d.uploadSize || offset > d.uploadSize - length)
        return Refuse(d, f.seq, kBadOffset, d.received);
    if (!d.store->write(d.store->context, offset, f.payload + 4, length)) return Refuse(d, f.seq, kStoreFailed, 0);
    // A repeated chunk must not move the count back or add to it twice: after 480 bytes, the chunk
    // at 240 ends at 480 again and received stays.
    if (offset + length > d.received) d.received = offset + length;
    Ack(d, f.seq, offset + length);
}

// The image becomes the stored one only after its whole CRC matched what Begin announced.
void End(LinkDevice& d, const LinkFrame& f) {
    if (d.uploadSize == 0 && d.committed != 0) return Ack(d, f.seq, d.committed);  // the same End again
    if (d.uploadSize == 0 || d.received != d.uploadSize) return Refuse(d, f.seq, kBadOffset, d.received);
    // The CRC is taken over what the store holds, not over the frames, so a bad write is caught
    // too. On a mismatch commit is not called and the upload stays open.
    const uint32_t crc = Crc32(d.store->pending(d.store->context), d.uploadSize);
    if (crc != d.uploadCrc) return Refuse(d, f.seq, kImageCrc, crc);
    if (!d.store->commit(d.store->context, d.uploadSize, crc)) return Refuse(d, f.seq, kStoreFailed, 0);
    Ack(d, f.seq, d.uploadSize);
    // These two values let the first test of this function recognise a repeated End, which is then
    // acknowledged without a second commit.
    d.committed = d.uploadSize;
    d.uploadSize = 0;
}

void Read(LinkDevice& d, const LinkFrame& f) {
    if (f.length != kReadBytes) return Refuse(d, f.seq, kBadRequest, 0);
    const uint8_t* image;
    const uint32_t size = StoredSize(*d.store, &image);
    if (!image) return Refuse(d, f.seq, kNoImage, 0);
    const uint32_t offset = GetU32(f.payload);
    uint32_t length = GetU16(f.payload + 4);
    if (offset > size || length > link_config::kMaxPayload - 4) return Refuse(d, f.seq, kBadOffset, size);
    // The last piece is shortened to what remains: 240 bytes asked for at offset 480 of 500 give
    // 20. The offset test above keeps the subtraction from wrapping, and an offset equal to size
    // yields a reply with no image bytes.
    if (length > size - offset) length = size - offset;
    uint8_t payload[link_config::kMaxPayload];
    PutU32(payload, offset);
    for (uint32_t i = 0; i < length; ++i) payload[4 + i] = image[offset + i];
    Send(d, kData, f.seq, payload, 4 + length);
}

LinkEvent ForStub(LinkDevice& d, const LinkFrame& f) {
    // Copies the frame's fields but not its payload, which still lies in the decoder, so the
    // caller must serve the request before feeding another byte.
    d.request = f;
    return LinkEvent::kDebug;
}

// A Go whose Ack was lost comes again: it is acknowledged again and runs nothing more.
LinkEvent DebugRequest(LinkDevice& d, const LinkFrame& f) {
    const bool repeated = f.type == kDebugGo && d.goSeen && f.seq == d.goSeq;
    // Pause comes before the busy test because it is the one request meant to interrupt a Go; with
    // nothing executing it is acknowledged and has no effect.
    if (f.type == kDebugPause) return Ack(d, f.seq, 0), d.executing ? LinkEvent::kPause : LinkEvent::kNone;
    if (repeated && d.executing) return Ack(d, f.seq, 0), LinkEvent::kNone;
    if (d.executing) return Refuse(d, f.seq, kBusy, 0), LinkEvent::kNone;
    if (f.type != kDebugGo) return ForStub(d, f);
    if (f.length != 4) return Refuse(d, f.seq, kBadRequest, 0), LinkEvent::kNone;
    // The repeat arrived after execution had stopped, so it still goes to the stub, marked so that
    // the stub can tell it from a new Go.
    d.repeatedGo = repeated;
    d.goSeen = true;
    d.goSeq = f.seq;
    Ack(d, f.seq, 0);
    return ForStub(d, f);
}

LinkEvent WhileRunning(LinkDevice& d, const LinkFrame& f) {
    if (d.debugging && IsDebugRequest(f.type)) return DebugRequest(d, f);
    switch (f.type) {
    // The host repeats Run when its Ack was lost; returning no event keeps the program from being
    // started twice.
    case kRun: return Ack(d, f.seq, 0), LinkEvent::kNone;
    case kStop: return Ack(d, f.seq, 0), LinkEvent::kStop;
    case kInput:
        if (f.seq != d.inputSeq || f.length < 1) return LinkEvent::kNone;  // a stale answer
        d.inputFlags = f.payload[0];
        d.input = f.payload + 1;
        d.inputLength = f.length - 1u;
        return LinkEvent::kInput;
    default: return Refuse(d, f.seq, kBusy, 0), LinkEvent::kNone;
    }
}

LinkEvent WhileIdle(LinkDevice& d, const LinkFrame& f) {
    switch (f.type) {
    case kHello: return Hello(d, f);
    case kBegin: return Begin(d, f), LinkEvent::kNone;
    case kChunk: return Chunk(d, f), LinkEvent::kNone;
    case kEnd: return End(d, f), LinkEvent::kNone;
    case kRead: return Read(d, f), LinkEvent::kNone;
    // A Stop may arrive, or arrive again, after the program has ended; the Ack lets the host
    // finish its request.
    case kStop: return Ack(d, f.seq, 0), LinkEvent::kNone;
    case kInput: return LinkEvent::kNone;  // left over from a run that ended
    case kDebugStart:
        uint32_t stored;
        if (!d.store->stored(d.store->context, &stored)) return Refuse(d, f.seq, kNoImage, 0), LinkEvent::kNone;
        // Forgets the previous session's Go, whose seq could equal that of the first Go in this
        // one.
        d.goSeen = false;
        d.request = f;
        return LinkEvent::kDebugStart;
    case kRun:
        uint32_t size;
        if (!d.store->stored(d.store->context, &size)) return Refuse(d, f.seq, kNoImage, 0), LinkEvent::kNone;
        Ack(d, f.seq, 0);
        return LinkEvent::kRun;
    default: return Refuse(d, f.seq, IsDebugRequest(f.type) ? kNotDebugging : kBadRequest, 0), LinkEvent::kNone;
    }
}

}  // namespace

void LinkDeviceInit(LinkDevice& device, const LinkImageStore* store, void* sendContext,
                    void (*send)(void* context, const uint8_t* bytes, uint32_t length)) {
    device = LinkDevice{};
    device.store = store;
    device.sendContext = sendContext;
    device.send = send;
    LinkDecoderReset(device.decoder);
}

LinkEvent LinkDeviceFeed(LinkDevice& d, uint8_t byte) {
    const LinkFeed feed = LinkDecoderFeed(d.decoder, byte);
    // The damaged frame's own seq can't be relied on, so the Nak carries 0 and the host acts on it
    // without comparing seqs.
    if (feed == LinkFeed::kDamaged) Send(d, kNak, 0, nullptr, 0);
    if (feed != LinkFeed::kFrame) return LinkEvent::kNone;
    const LinkFrame frame = LinkDecoderFrame(d.decoder);
    return d.running ? WhileRunning(d, frame) : WhileIdle(d, frame);
}

// Output has seq 0 and no acknowledgement, so a lost piece is not sent again. 600 bytes go out as
// frames of 256, 256 and 88; length 0 sends nothing.
void LinkDeviceOutput(LinkDevice& d, const char* text, uint32_t length) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    while (length > 0) {
        const uint32_t n = length < link_config::kMaxPayload ? length : link_config::kMaxPayload;
        Send(d, kOutput, 0, bytes, n);
        bytes += n;
        length -= n;
    }
}

void LinkDeviceWantInput(LinkDevice& d, bool again) {
    // A new request takes a new seq, wrapping from 255 to 0, while a repeat keeps the old one so
    // that the host sends the same line again instead of reading another.
    if (!again) d.inputSeq = uint8_t(d.inputSeq + 1);
    Send(d, kInputWanted, d.inputSeq, nullptr, 0);
}

void LinkDeviceDone(LinkDevice& d, uint8_t status) { Send(d, kDone, 0, &status, 1); }

void LinkDeviceSend(LinkDevice& d, uint8_t type, uint8_t seq, const uint8_t* payload, uint32_t length) {
    Send(d, type, seq, payload, length);
}
void LinkDeviceAck(LinkDevice& d, uint8_t seq, uint32_t value) { Ack(d, seq, value); }
void LinkDeviceRefuse(LinkDevice& d, uint8_t seq, uint8_t why, uint32_t detail) { Refuse(d, seq, why, detail); }
