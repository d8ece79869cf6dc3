// The link's framing: a frame encoded into a buffer, and a decoder fed one received byte at a time
// that hunts for the sync bytes, so that garbage, bytes lost while a board was starting and
// damaged frames cost only the frames they touch.
#pragma once

#include <stdint.h>

#include "embedded/link/LinkConfig.h"

struct LinkFrame {
    uint8_t type;
    uint8_t seq;
    uint16_t length;
    const uint8_t* payload;  // inside the decoder (or the caller's buffer); valid until the next byte
};

// Writes one frame into out (room for `capacity` bytes); returns its size, or 0 when the payload
// is longer than link_config::kMaxPayload or the frame does not fit.
uint32_t EncodeLinkFrame(uint8_t type, uint8_t seq, const uint8_t* payload, uint32_t length, uint8_t* out,
                         uint32_t capacity);

enum class LinkFeed : uint8_t {
    kNothing,   // inside a frame, or between frames
    kFrame,     // a whole frame with a good CRC: read it with LinkDecoderFrame
    kDamaged,   // a frame's CRC did not match, or its length was impossible
};

struct LinkDecoder {
    uint8_t bytes[link_config::kMaxPayload + 9];  // type, seq, length, header check, payload, CRC
    uint32_t count;    // bytes of the current frame kept, sync bytes not counted
    uint32_t needed;   // bytes the current frame has in all (known once its length is in)
    uint8_t syncSeen;  // 0, 1 or 2 sync bytes matched
};

void LinkDecoderReset(LinkDecoder& decoder);
LinkFeed LinkDecoderFeed(LinkDecoder& decoder, uint8_t byte);
// The frame the last kFrame completed.
LinkFrame LinkDecoderFrame(const LinkDecoder& decoder);
