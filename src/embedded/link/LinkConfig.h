// Every size of the device link (the upload protocol between the kit and a board), with its RAM cost.
// The firmware and the host both build from these numbers; change a size here and nowhere else.
#pragma once

#include <stdint.h>

namespace link_config {

// The versions a hello carries. The link version names this protocol's messages; the image format
// version names the program image file (32 register bytes, the size N, N memory bytes). Either one
// differing between host and firmware refuses the session.
inline constexpr uint16_t kLinkVersion = 2;  // 2: the debugger's requests
inline constexpr uint16_t kImageFormatVersion = 1;
// The firmware's own version, major << 16 | minor, told in the hello's reply.
inline constexpr uint32_t kFirmwareVersion = 1u << 16 | 1;

// The largest payload of one frame; a chunk carries 4 offset bytes and up to kChunkBytes of image.
inline constexpr uint32_t kMaxPayload = 256;
inline constexpr uint32_t kChunkBytes = 240;  // a multiple of 4: flash is written in words

// A frame: 2 sync bytes, type, sequence, 2 length bytes, a header check byte, the payload, 4 CRC bytes.
inline constexpr uint32_t kFrameOverhead = 11;
inline constexpr uint32_t kMaxFrameBytes = kMaxPayload + kFrameOverhead;

// Device RAM: the frame decoder's buffer (kMaxPayload + 9)                     RAM: 265 bytes
//             the reply being encoded (kMaxFrameBytes)                           RAM: 267 bytes
//             the device's session state (store sizes, counters)                RAM: about 32 bytes

// The debug stub: breakpoints it holds (RAM: 4 bytes each), and the largest piece of memory one
// DebugRead answers.
inline constexpr uint32_t kStubBreakpoints = 16;
inline constexpr uint32_t kDebugReadMax = kMaxPayload - 4;

// The host's patience: a request is sent again after kReplyTimeoutMs without its reply, at most
// kAttempts times; a hello is repeated every kHelloIntervalMs for at most kHelloWaitMs (the board
// may still be starting, and bytes it received before its UART was set up are lost).
inline constexpr uint32_t kReplyTimeoutMs = 1000;
inline constexpr uint32_t kAttempts = 8;
inline constexpr uint32_t kHelloIntervalMs = 250;
inline constexpr uint32_t kHelloWaitMs = 15000;

// A device that asked for a line of input asks again after this long without an answer.
inline constexpr uint32_t kInputRepeatMs = 2000;

}  // namespace link_config
