/*
 * Turns the debugger's actions into link requests and checks what comes back. Requests with a
 * prompt answer go through LinkHostRequest, with StatusRequest and AckRequest wrapping it for the
 * two common replies. A Go's final answer comes only when the program stops, so LinkHostDebugGo
 * sends its frame itself and loops over the incoming ones, while AnswerInput serves the program's
 * reads and Attend sees to pauses and timeouts. A GoState on the stack holds what that loop must
 * remember; the sequence counter h.seq is shared with the other requests.
 */
#include "embedded/link/LinkHostDebug.h"

#include <string.h>

#include "embedded/link/LinkBytes.h"

using namespace devlink;

namespace {

// Unpacks the payload of a Status or a Stopped. The fixed part is 43 bytes, and its last byte,
// p[42], counts the code bytes that follow, so a count of 8 needs a length of exactly 51. The
// checks come before the first store, so a malformed frame leaves *status as it was.
bool ReadStatus(const LinkFrame& f, LinkDebugStatus* status) {
    if (f.length < kStatusBytes - kStatusCodeBytes) return false;
    const uint8_t* p = f.payload;
    const uint8_t count = p[42];
    if (count > kStatusCodeBytes || f.length != 43u + count) return false;
    status->state = p[0];
    status->why = p[1];
    for (uint32_t i = 0; i < 8; ++i) status->registers[i] = GetU32(p + 2 + 4 * i);
    status->errorCode = int32_t(GetU32(p + 34));
    status->errorAddress = GetU32(p + 38);
    status->codeCount = count;
    memcpy(status->code, p + 43, count);
    return true;
}

LinkResult StatusRequest(LinkHost& h, uint8_t type, LinkDebugStatus* status) {
    LinkFrame reply;
    const LinkResult result = LinkHostRequest(h, type, nullptr, 0, &reply);
    if (result != LinkResult::kOk) return result;
    return reply.type == kStatus && ReadStatus(reply, status) ? LinkResult::kOk : LinkResult::kBadReply;
}

LinkResult AckRequest(LinkHost& h, uint8_t type, const uint8_t* payload, uint32_t length) {
    LinkFrame reply;
    const LinkResult result = LinkHostRequest(h, type, payload, length, &reply);
    if (result != LinkResult::kOk) return result;
    return reply.type == kAck ? LinkResult::kOk : LinkResult::kBadReply;
}

}  // namespace

LinkResult LinkHostDebugStart(LinkHost& h, LinkDebugStatus* status) { return StatusRequest(h, kDebugStart, status); }
LinkResult LinkHostDebugStatus(LinkHost& h, LinkDebugStatus* status) { return StatusRequest(h, kDebugStatus, status); }

// A later piece that fails leaves the earlier ones in out. A count of 0 sends nothing and answers
// kOk. If kDebugReadMax were 200, 450 bytes would be asked for as 200, 200 and 50.
LinkResult LinkHostDebugRead(LinkHost& h, uint32_t address, uint8_t* out, uint32_t count) {
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = count - done < link_config::kDebugReadMax ? count - done : link_config::kDebugReadMax;
        uint8_t request[kDebugReadBytes];
        PutU32(request, address + done);
        PutU16(request + 4, n);
        LinkFrame reply;
        const LinkResult result = LinkHostRequest(h, kDebugRead, request, sizeof request, &reply);
        if (result != LinkResult::kOk) return result;
        // The echoed address ties the data to this piece, and the exact length keeps the copy
        // within what arrived and what out has left.
        if (reply.type != kData || reply.length != 4 + n || GetU32(reply.payload) != address + done) return LinkResult::kBadReply;
        memcpy(out + done, reply.payload + 4, n);
        done += n;
    }
    return LinkResult::kOk;
}

LinkResult LinkHostDebugWrite(LinkHost& h, uint32_t address, const uint8_t* bytes, uint32_t count) {
    uint8_t payload[link_config::kMaxPayload];
    for (uint32_t done = 0; done < count;) {
        // The same piece size as for reading; with the address in front, 4 + n bytes have to fit
        // in payload.
        const uint32_t n = count - done < link_config::kDebugReadMax ? count - done : link_config::kDebugReadMax;
        PutU32(payload, address + done);
        memcpy(payload + 4, bytes + done, n);
        const LinkResult result = AckRequest(h, kDebugWrite, payload, 4 + n);
        if (result != LinkResult::kOk) return result;
        done += n;
    }
    return LinkResult::kOk;
}

LinkResult LinkHostDebugSetRegister(LinkHost& h, uint8_t index, uint32_t value) {
    uint8_t payload[5] = {index};
    PutU32(payload + 1, value);
    return AckRequest(h, kDebugRegister, payload, sizeof payload);
}

LinkResult LinkHostDebugString(LinkHost& h, int32_t reference, uint8_t* text, uint32_t capacity, uint32_t* length,
                               int32_t* slot) {
    uint8_t payload[4];
    PutU32(payload, uint32_t(reference));
    LinkFrame reply;
    const LinkResult result = LinkHostRequest(h, kDebugString, payload, sizeof payload, &reply);
    if (result != LinkResult::kOk) return result;
    if (reply.type != kData || reply.length < 4) return LinkResult::kBadReply;
    *slot = int32_t(GetU32(reply.payload));
    *length = reply.length - 4u < capacity ? reply.length - 4u : capacity;
    // A reply of 14 bytes carries 10 of text; with a capacity of 8, *length is 8 and the rest is
    // dropped. A reply of just 4 bytes is an empty text.
    memcpy(text, reply.payload + 4, *length);
    return LinkResult::kOk;
}

LinkResult LinkHostDebugSetString(LinkHost& h, int32_t reference, const uint8_t* text, uint32_t length) {
    uint8_t payload[link_config::kMaxPayload];
    // The reference takes the first 4 bytes of the single frame, so a longer text is cut to what
    // is left.
    if (length > link_config::kMaxPayload - 4) length = link_config::kMaxPayload - 4;
    PutU32(payload, uint32_t(reference));
    memcpy(payload + 4, text, length);
    return AckRequest(h, kDebugSetString, payload, 4 + length);
}

// Too long a list is turned down here, before anything is sent. An empty one is sent with no
// payload and so clears the stub's breakpoints.
LinkResult LinkHostDebugBreakpoints(LinkHost& h, const uint32_t* addresses, uint32_t count) {
    if (count > link_config::kStubBreakpoints) return LinkResult::kTooLarge;
    uint8_t payload[4 * link_config::kStubBreakpoints];
    for (uint32_t i = 0; i < count; ++i) PutU32(payload + 4 * i, addresses[i]);
    return AckRequest(h, kDebugBreakpoints, payload, 4 * count);
}

namespace {

// A Go under way: sent again while its Ack is missing or a frame came damaged (the device answers a
// repeated Go without running again), a pause sent (and again) once asked for, the program's lines.
struct GoState {
    uint8_t seq;
    uint8_t payload[4];
    bool acknowledged = false;
    uint32_t sentAt = 0;
    uint32_t attempts = 1;
    bool pausing = false;
    uint32_t pauseSentAt = 0;
    // Set as soon as a line was asked for, even when readLine answered -1 and no Input went out.
    bool inputAnswered = false;
    uint8_t inputSeq = 0;
    uint8_t input[link_config::kMaxPayload];
    uint32_t inputLength = 0;
};

uint32_t Now(LinkHost& h) { return h.transport.milliseconds(h.transport.context); }

bool SendGo(LinkHost& h, GoState& go) {
    go.sentAt = Now(h);
    return LinkHostSend(h, kDebugGo, go.seq, go.payload, sizeof go.payload);
}

// A pause is not matched with its Ack: Attend repeats it until the Go ends, and pausing stays set
// for the rest of this Go.
bool SendPause(LinkHost& h, GoState& go) {
    go.pausing = true;
    go.pauseSentAt = Now(h);
    h.seq = uint8_t(h.seq + 1);
    // The counter wraps after 255, so many pauses could bring it back to the Go's seq. Skipping
    // that value keeps a pause's Ack from passing for the Go's.
    if (h.seq == go.seq) h.seq = uint8_t(h.seq + 1);
    return LinkHostSend(h, kDebugPause, h.seq, nullptr, 0);
}

// The answer to an InputWanted; the same answer again when the device asks with the same seq.
bool AnswerInput(LinkHost& h, GoState& go, uint8_t seq, const LinkDebugRunIo& io) {
    // A repeated seq means the answer may have been lost. Calling readLine again would use up a
    // second line for one INPUT, so the kept bytes go out again, or the pause if one is under way.
    if (go.inputAnswered && seq == go.inputSeq) return go.pausing ? SendPause(h, go) : LinkHostSend(h, kInput, seq, go.input, go.inputLength);
    go.inputAnswered = true;
    go.inputSeq = seq;
    uint32_t length = 0;
    const int got = io.readLine(io.context, go.input + 1, sizeof go.input - 1, &length);
    if (got < 0) return SendPause(h, go);
    // The flags byte comes first: the line "12" makes a payload of 3 bytes, 0 and the two
    // characters, and the end of input makes one of a single byte, kInputEnd.
    go.input[0] = got > 0 ? 0 : kInputEnd;
    go.inputLength = 1 + (got > 0 ? length : 0);
    return LinkHostSend(h, kInput, seq, go.input, go.inputLength);
}

// What the Go does next after a wait: true to go on waiting; false with *result set to end.
bool Attend(LinkHost& h, GoState& go, const LinkDebugRunIo& io, LinkResult* result) {
    const uint32_t now = Now(h);
    bool sent = true;
    if (!go.pausing && io.pauseWanted && io.pauseWanted(io.context)) sent = SendPause(h, go);
    else if (go.pausing && now - go.pauseSentAt >= link_config::kReplyTimeoutMs / 2) sent = SendPause(h, go);
    // Only a Go without its Ack can time out; once acknowledged, the program may run for as long
    // as it likes.
    if (sent && !go.acknowledged && now - go.sentAt >= link_config::kReplyTimeoutMs) {
        // attempts starts at 1 for the first send, so a kAttempts of 3 would allow three sends and
        // give up when the third goes unanswered. Sends after a damaged frame are not counted.
        if (go.attempts++ >= link_config::kAttempts) return *result = LinkResult::kNoAnswer, false;
        ++h.resends;
        sent = SendGo(h, go);
    }
    if (!sent) *result = LinkResult::kClosed;
    return sent;
}

}  // namespace

LinkResult LinkHostDebugGo(LinkHost& h, uint32_t steps, const LinkDebugRunIo& io, LinkDebugStatus* status) {
    GoState go;
    h.seq = uint8_t(h.seq + 1);
    go.seq = h.seq;
    PutU32(go.payload, steps);
    if (!SendGo(h, go)) return LinkResult::kClosed;
    for (;;) {
        LinkFrame f;
        // The short wait lets Attend run about every 50 ms while the program is silent, so a pause
        // is noticed soon.
        const LinkWait wait = LinkHostNextFrame(h, 50, &f);
        if (wait == LinkWait::kClosed) return LinkResult::kClosed;
        LinkResult result = LinkResult::kOk;
        // Sending again is harmless even after the Ack, because seq and payload are unchanged and
        // the device does not run the steps twice.
        if (wait == LinkWait::kDamaged || (wait == LinkWait::kFrame && f.type == kNak)) {
            ++h.resends;
            if (!SendGo(h, go)) return LinkResult::kClosed;  // the Stopped may be what was lost
        } else if (wait == LinkWait::kFrame && f.seq == go.seq && f.type == kStopped) {
            // Accepted even if no Ack was seen, since a Stopped with this seq proves that the Go
            // arrived.
            return ReadStatus(f, status) ? LinkResult::kOk : LinkResult::kBadReply;
        } else if (wait == LinkWait::kFrame && f.seq == go.seq && f.type == kRefused) {
            if (f.length < kRefusedBytes) return LinkResult::kBadReply;
            // This loop bypasses LinkHostRequest, so it records the refusal itself for the caller
            // to read from h.
            h.refusal = f.payload[0];
            h.refusalDetail = GetU32(f.payload + 1);
            return LinkResult::kRefused;
        } else if (wait == LinkWait::kFrame && f.seq == go.seq && f.type == kAck) {
            go.acknowledged = true;
        } else if (wait == LinkWait::kFrame && f.type == kInputWanted && !AnswerInput(h, go, f.seq, io)) {
            return LinkResult::kClosed;
        }
        if (!Attend(h, go, io, &result)) return result;
    }
}
