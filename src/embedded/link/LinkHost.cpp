/*
 * Drives a board from the host: greets it, uploads an image, reads it back, and serves a running
 * program's output and input. LinkHostHello must succeed first, because upload and read back rely
 * on the sizes it stores in h.info. Most requests go through Request, which gives each a new seq
 * and resends it until the matching reply arrives, while NextFrame passes program output to the
 * caller along the way. After LinkHostRun, LinkHostConsole takes over and answers the board's
 * input requests until the program is done.
 */
#include "embedded/link/LinkHost.h"

#include <string.h>

#include "embedded/link/Crc32.h"
#include "embedded/link/LinkBytes.h"
#include "embedded/link/LinkProtocol.h"
#include "vm/InstructionSet.h"

using namespace devlink;

namespace {

using Wait = LinkWait;

// False means that the payload was too long to encode or that the transport failed to write;
// callers here treat both as a closed link.
bool SendFrame(LinkHost& h, uint8_t type, uint8_t seq, const uint8_t* payload, uint32_t length) {
    const uint32_t size = EncodeLinkFrame(type, seq, payload, length, h.frame, sizeof h.frame);
    return size && h.transport.write(h.transport.context, h.frame, size);
}

// Waits for the next whole frame; a run's output is handed on as it comes and never ends the wait.
Wait NextFrame(LinkHost& h, uint32_t timeoutMs, LinkFrame* frame) {
    const uint32_t start = h.transport.milliseconds(h.transport.context);
    for (;;) {
        // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
        // 0x10 is 32 ms. Measuring from one start also means that output frames don't extend the
        // wait.
        const uint32_t waited = h.transport.milliseconds(h.transport.context) - start;
        if (waited >= timeoutMs) return Wait::kTimeout;
        uint8_t byte;
        const int got = h.transport.read(h.transport.context, &byte, timeoutMs - waited);
        if (got < 0) return Wait::kClosed;
        // Nothing was read; the loop goes round to measure the time again and decide whether to
        // give up.
        if (got == 0) continue;
        const LinkFeed feed = LinkDecoderFeed(h.decoder, byte);
        if (feed == LinkFeed::kDamaged) return Wait::kDamaged;
        if (feed != LinkFeed::kFrame) continue;
        *frame = LinkDecoderFrame(h.decoder);
        if (frame->type != kOutput) return Wait::kFrame;
        if (h.output) h.output(h.outputContext, frame->payload, frame->length);
    }
}

// Keeps the reason and its detail in h for the caller to report; a version mismatch gets a result
// of its own.
LinkResult Refused(LinkHost& h, const LinkFrame& reply) {
    if (reply.length < kRefusedBytes) return LinkResult::kBadReply;
    h.refusal = reply.payload[0];
    h.refusalDetail = GetU32(reply.payload + 1);
    return h.refusal == kVersionMismatch ? LinkResult::kVersionMismatch : LinkResult::kRefused;
}

// Sends a request until its reply (same seq) comes: a timeout, a Nak or a damaged frame sends it again.
LinkResult Request(LinkHost& h, uint8_t type, const uint8_t* payload, uint32_t length, LinkFrame* reply,
                   uint32_t attempts = link_config::kAttempts, uint32_t timeoutMs = link_config::kReplyTimeoutMs) {
    // The seq is chosen once for all attempts, so a late reply to the first attempt still
    // completes the request after a resend.
    h.seq = uint8_t(h.seq + 1);
    for (uint32_t attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0) ++h.resends;
        if (!SendFrame(h, type, h.seq, payload, length)) return LinkResult::kClosed;
        for (;;) {
            const Wait wait = NextFrame(h, timeoutMs, reply);
            if (wait == Wait::kClosed) return LinkResult::kClosed;
            // Nak is tested before the seq because the device sends it with seq 0, which would
            // otherwise be skipped as a stale reply.
            if (wait != Wait::kFrame || reply->type == kNak) break;
            if (reply->seq != h.seq) continue;  // the late answer to an earlier attempt
            return reply->type == kRefused ? Refused(h, *reply) : LinkResult::kOk;
        }
    }
    return LinkResult::kNoAnswer;
}

// For requests answered by a bare Ack. The value is copied out here because the reply's payload
// lies in the decoder and is overwritten by later bytes; a null value means the caller doesn't
// need it.
LinkResult ExpectAck(LinkHost& h, uint8_t type, const uint8_t* payload, uint32_t length, uint32_t* value) {
    LinkFrame reply;
    const LinkResult result = Request(h, type, payload, length, &reply);
    if (result != LinkResult::kOk) return result;
    if (reply.type != kAck || reply.length != 4) return LinkResult::kBadReply;
    if (value) *value = GetU32(reply.payload);
    return LinkResult::kOk;
}

void ReadInfo(LinkDeviceInfo& info, const LinkFrame& reply) {
    const uint8_t* p = reply.payload;
    info.linkVersion = GetU16(p);
    info.formatVersion = GetU16(p + 2);
    info.capacity = GetU32(p + 4);
    info.memoryCapacity = GetU32(p + 8);
    info.flags = p[12];
    info.storedSize = GetU32(p + 13);
    info.storedCrc = GetU32(p + 17);
    info.firmwareVersion = GetU32(p + 21);
    uint32_t n = 0;
    // Stops one short of the array's end to leave room for the terminator, so a longer name is
    // cut.
    for (uint32_t i = kHelloReplyFixedBytes; i < reply.length && n + 1 < sizeof info.boardName; ++i)
        info.boardName[n++] = char(reply.payload[i]);
    info.boardName[n] = 0;
}

// The memory size N an image asks for, or 0 when it is no image the machine would load.
uint32_t ImageMemory(const uint8_t* image, uint32_t size) {
    if (size < isa::kImageHeaderBytes) return 0;
    const uint32_t n = GetU32(image + isa::kImageRegisterBytes);
    // The file must be exactly header plus N bytes: with the 36-byte header, a file of 1060 bytes
    // has to state N = 1024.
    return uint64_t(n) + isa::kImageHeaderBytes == size ? n : 0;
}

// Sends one chunk at a time, each acknowledged before the next, so the device never sees a gap. An
// image of 500 bytes goes as 240, 240 and 20, and progress is called with 240, 480 and 500.
LinkResult SendChunks(LinkHost& h, const uint8_t* image, uint32_t size,
                      void (*progress)(void*, uint32_t, uint32_t), void* context) {
    uint8_t payload[4 + link_config::kChunkBytes];
    for (uint32_t offset = 0; offset < size;) {
        const uint32_t n = size - offset < link_config::kChunkBytes ? size - offset : link_config::kChunkBytes;
        PutU32(payload, offset);
        memcpy(payload + 4, image + offset, n);
        uint32_t acknowledged = 0;
        const LinkResult result = ExpectAck(h, kChunk, payload, 4 + n, &acknowledged);
        if (result != LinkResult::kOk) return result;
        // The device acknowledges the end of the chunk it wrote, so any other value means the two
        // sides disagree about the position.
        if (acknowledged != offset + n) return LinkResult::kBadReply;
        offset += n;
        if (progress) progress(context, offset, size);
    }
    return LinkResult::kOk;
}

}  // namespace

void LinkHostInit(LinkHost& host, const LinkTransport& transport) {
    host = LinkHost{};
    host.transport = transport;
    LinkDecoderReset(host.decoder);
}

// Repeated until answered: the board may still be starting, and what reached it before its UART
// was set up is lost. The hello's two versions always come first, whatever the version.
LinkResult LinkHostHello(LinkHost& h) {
    uint8_t payload[kHelloBytes];
    PutU16(payload, link_config::kLinkVersion);
    PutU16(payload + 2, link_config::kImageFormatVersion);
    LinkFrame reply;
    // 15000 / 250 gives 60 attempts.
    const uint32_t attempts = link_config::kHelloWaitMs / link_config::kHelloIntervalMs;
    const LinkResult result = Request(h, kHello, payload, sizeof payload, &reply, attempts, link_config::kHelloIntervalMs);
    if (result != LinkResult::kOk) return result;
    if (reply.type != kHelloReply || reply.length < kHelloReplyFixedBytes) return LinkResult::kBadReply;
    ReadInfo(h.info, reply);
    return LinkResult::kOk;
}

LinkResult LinkHostUpload(LinkHost& h, const uint8_t* image, uint32_t size,
                          void (*progress)(void* context, uint32_t done, uint32_t total), void* context) {
    const uint32_t memory = ImageMemory(image, size);
    // Before a successful hello the capacity is 0, so every size is refused here. An empty image
    // gets the same result, without troubling the board.
    if (size == 0 || size > h.info.capacity || memory > h.info.memoryCapacity) return LinkResult::kTooLarge;
    uint8_t begin[kBeginBytes];
    PutU32(begin, size);
    PutU32(begin + 4, Crc32(image, size));
    LinkResult result = ExpectAck(h, kBegin, begin, sizeof begin, nullptr);
    if (result == LinkResult::kOk) result = SendChunks(h, image, size, progress, context);
    if (result == LinkResult::kOk) result = ExpectAck(h, kEnd, nullptr, 0, nullptr);
    if (result == LinkResult::kOk) {
        // Only a confirmed End changes what the board stores, so the hello's values are replaced
        // here and a read back can follow without another hello.
        h.info.storedSize = size;
        h.info.storedCrc = GetU32(begin + 4);
    }
    return result;
}

// Fetches the stored image piece by piece and then compares its CRC with the one known from the
// hello or the last upload. size stays 0 unless all pieces arrived; if only the CRC differs, it is
// set although the result is kBadReply.
LinkResult LinkHostReadBack(LinkHost& h, uint8_t* out, uint32_t capacity, uint32_t* size) {
    *size = 0;
    const uint32_t total = h.info.storedSize;
    // Reports the same refusal the device would give, without asking it.
    if (total == 0) return h.refusal = kNoImage, LinkResult::kRefused;
    if (total > capacity) return LinkResult::kTooLarge;
    for (uint32_t offset = 0; offset < total;) {
        uint8_t request[kReadBytes];
        PutU32(request, offset);
        PutU16(request + 4, link_config::kChunkBytes);
        LinkFrame reply;
        const LinkResult result = Request(h, kRead, request, sizeof request, &reply);
        if (result != LinkResult::kOk) return result;
        // A reply without image bytes must fail here, or offset would stop advancing and the loop
        // would not end.
        if (reply.type != kData || reply.length <= 4 || GetU32(reply.payload) != offset) return LinkResult::kBadReply;
        const uint32_t n = reply.length - 4u;
        // Keeps the copy within total, which was checked against the caller's capacity above.
        if (n > total - offset) return LinkResult::kBadReply;
        memcpy(out + offset, reply.payload + 4, n);
        offset += n;
    }
    *size = total;
    return Crc32(out, total) == h.info.storedCrc ? LinkResult::kOk : LinkResult::kBadReply;
}

// Sends once, with the caller's seq and no wait for a reply, unlike LinkHostRequest.
bool LinkHostSend(LinkHost& h, uint8_t type, uint8_t seq, const uint8_t* payload, uint32_t length) {
    return SendFrame(h, type, seq, payload, length);
}
LinkWait LinkHostNextFrame(LinkHost& h, uint32_t timeoutMs, LinkFrame* frame) { return NextFrame(h, timeoutMs, frame); }
LinkResult LinkHostRequest(LinkHost& h, uint8_t type, const uint8_t* payload, uint32_t length, LinkFrame* reply) {
    return Request(h, type, payload, length, reply);
}

LinkResult LinkHostRun(LinkHost& h) { return ExpectAck(h, kRun, nullptr, 0, nullptr); }
LinkResult LinkHostStop(LinkHost& h) { return ExpectAck(h, kStop, nullptr, 0, nullptr); }

namespace {

// Keeps the last answer whole, flag byte first and line after it, so that it can be sent again
// without reading another line.
struct PendingInput {
    bool answered = false;
    uint8_t seq = 0;
    uint8_t payload[1 + link_config::kMaxPayload - 1];
    uint32_t length = 0;
};

// The answer to an InputWanted: the next line, or the same one again when the device asks with the
// same seq (our answer was lost).
bool AnswerInput(LinkHost& h, uint8_t seq, PendingInput& input,
                 bool (*readLine)(void*, uint8_t*, uint32_t, uint32_t*), void* context) {
    // The answered flag is needed because seq starts at 0 and a first request with seq 0 would
    // otherwise look like a repeat.
    if (!input.answered || seq != input.seq) {
        uint32_t length = 0;
        // The line is read in place behind the flag byte, which leaves it at most 255 bytes.
        const bool more = readLine(context, input.payload + 1, sizeof input.payload - 1, &length);
        input.payload[0] = more ? 0 : kInputEnd;
        // At the end of input only the flag byte is sent, whatever length readLine reported.
        input.length = 1 + (more ? length : 0);
        input.seq = seq;
        input.answered = true;
    }
    return SendFrame(h, kInput, seq, input.payload, input.length);
}

}  // namespace

LinkResult LinkHostConsole(LinkHost& h, bool (*readLine)(void* context, uint8_t* line, uint32_t capacity,
                                                          uint32_t* length),
                           void* context, uint8_t* status) {
    PendingInput input;
    for (;;) {
        LinkFrame frame;
        // The program may run for any length of time, so the longest timeout is used, and if it
        // does expire the loop simply waits again.
        const Wait wait = NextFrame(h, 0xFFFFFFFFu, &frame);
        if (wait == Wait::kClosed) return LinkResult::kClosed;
        // Damaged frames are only counted, since the device does not repeat output; a damaged
        // input request is covered by the device asking again.
        if (wait == Wait::kDamaged) ++h.damagedOutput;
        if (wait != Wait::kFrame) continue;
        // status is written only on this path; when the link closes it keeps the caller's value.
        if (frame.type == kDone && frame.length == 1) return *status = frame.payload[0], LinkResult::kOk;
        if (frame.type == kInputWanted && !AnswerInput(h, frame.seq, input, readLine, context)) return LinkResult::kClosed;
    }
}
