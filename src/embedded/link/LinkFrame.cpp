#include "embedded/link/LinkFrame.h"

#include <string.h>

#include "embedded/link/Crc32.h"
#include "embedded/link/LinkBytes.h"

namespace {

constexpr uint8_t kSync0 = 0xA5;
constexpr uint8_t kSync1 = 0x5A;
constexpr uint32_t kHeaderBytes = 5;  // type, seq, length, header check
constexpr uint32_t kCrcBytes = 4;

// The second sync byte may itself be the first of a new pair: A5 A5 5A still syncs.
bool MatchSync(LinkDecoder& d, uint8_t byte) {
    if (d.syncSeen == 0) {
        d.syncSeen = byte == kSync0 ? 1 : 0;
    } else if (byte == kSync1) {
        d.syncSeen = 2;
    } else {
        d.syncSeen = byte == kSync0 ? 1 : 0;
    }
    return d.syncSeen == 2;
}

// A damaged length would make the decoder swallow the frames that follow it (sent again after a
// timeout) as its payload; the header's own check catches that at once.
uint8_t HeaderCheck(const uint8_t* header) { return uint8_t(Crc32(header, 4) ^ 0x5A); }

LinkFeed FinishFrame(LinkDecoder& d) {
    const uint32_t body = d.needed - kCrcBytes;
    const bool good = Crc32(d.bytes, body) == GetU32(d.bytes + body);
    d.syncSeen = 0;
    d.count = 0;
    return good ? LinkFeed::kFrame : LinkFeed::kDamaged;
}

}  // namespace

uint32_t EncodeLinkFrame(uint8_t type, uint8_t seq, const uint8_t* payload, uint32_t length, uint8_t* out,
                         uint32_t capacity) {
    const uint32_t size = length + link_config::kFrameOverhead;
    if (length > link_config::kMaxPayload || size > capacity) return 0;
    out[0] = kSync0;
    out[1] = kSync1;
    out[2] = type;
    out[3] = seq;
    PutU16(out + 4, length);
    out[6] = HeaderCheck(out + 2);
    if (length) memcpy(out + 7, payload, length);
    PutU32(out + 7 + length, Crc32(out + 2, kHeaderBytes + length));
    return size;
}

void LinkDecoderReset(LinkDecoder& decoder) {
    decoder.count = 0;
    decoder.needed = 0;
    decoder.syncSeen = 0;
}

LinkFeed LinkDecoderFeed(LinkDecoder& d, uint8_t byte) {
    if (d.syncSeen < 2) {
        if (MatchSync(d, byte)) d.count = 0;
        return LinkFeed::kNothing;
    }
    d.bytes[d.count++] = byte;
    if (d.count == kHeaderBytes) {
        const uint32_t length = GetU16(d.bytes + 2);
        if (length > link_config::kMaxPayload || d.bytes[4] != HeaderCheck(d.bytes)) {
            LinkDecoderReset(d);
            return LinkFeed::kDamaged;
        }
        d.needed = kHeaderBytes + length + kCrcBytes;
    }
    if (d.count >= kHeaderBytes && d.count == d.needed) return FinishFrame(d);
    return LinkFeed::kNothing;
}

LinkFrame LinkDecoderFrame(const LinkDecoder& d) {
    return LinkFrame{d.bytes[0], d.bytes[1], uint16_t(GetU16(d.bytes + 2)), d.bytes + kHeaderBytes};
}
