// The device link's messages: what each frame type means and how its payload is laid out.
//
// Frame (LinkFrame.h):  A5 5A | type | seq | length (u16) | check | payload (length bytes) | CRC-32 (u32)
// check is the low byte of the CRC-32 of type, seq and length, XOR 0x5A; the CRC-32 covers type,
// seq, length, check and payload; every number is little-endian.
//
// The host asks, the device answers each request with a frame of the same seq; a request without
// its answer is sent again (the device's answers are the same when a request comes twice).
//
//   host -> device                               device -> host
//   Hello  link u16, format u16                  HelloReply  link u16, format u16, store u32,
//                                                  memory u32, flags u8, stored size u32,
//                                                  stored CRC u32, firmware version u32,
//                                                  board name (rest)
//                                                or Refused VersionMismatch (the device's versions)
//   Begin  size u32, CRC u32                     Ack 0, or Refused TooLarge / BadRequest
//   Chunk  offset u32, bytes (CRC in the frame)  Ack offset + bytes, or Refused BadOffset
//   End                                          Ack size, or Refused ImageCrc / StoreFailed
//   Read   offset u32, length u16                Data offset u32, bytes; or Refused NoImage / BadOffset
//   Run                                          Ack, then Output frames, InputWanted, and Done
//   Stop                                         Ack (the run then ends with Done Stopped)
//   Input  flags u8 (1: end of input), bytes     (answers an InputWanted of the same seq)
//
// The debugger's requests (link version 2), served by the firmware's debug stub:
//   DebugStart                                   Status: the stored image loaded and stopped before its
//                                                  first instruction; or Refused NoImage / BadImage
//   DebugStatus                                  Status
//   DebugRead  address u32, length u16           Data address u32, bytes; or Refused BadOffset
//   DebugWrite address u32, bytes                Ack address; or Refused BadOffset
//   DebugRegister index u8, value u32            Ack index
//   DebugString reference i32                    Data slot i32 (-1: a text in memory), the text;
//                                                  or Refused BadOffset (it names no text)
//   DebugSetString reference i32, bytes          Ack; or Refused BadOffset
//   DebugBreakpoints address u32 x n (n <= 16)   Ack n; or Refused TooLarge (detail: 16)
//   DebugGo  steps u32 (0: no limit)             Ack, then Output and InputWanted while the program
//                                                  runs, then Stopped (a Status) with the Go's seq
//   DebugPause                                   Ack; a Go under way ends with Stopped
//   Stop                                         Ack, then Done Stopped: the debugging ends
// A Go stops at a breakpoint's address (never before its first instruction), after its steps, at a
// pause and at the program's end. A Go that comes again with the seq of the last one is answered
// again (Ack, and its Stopped once it has stopped) and runs nothing more.
// Status: state u8, why u8, registers 8 x u32 (rp, rf, rs, rb, r0-r3), error code i32, the address of
// the failing instruction u32, a count u8 and that many (up to 8) bytes of memory at rp.
//
// A frame that arrives damaged is answered with Nak (no seq is trusted); the host sends again.
// The hello's layout and the Refused reply never change, so any two versions can tell each
// other apart.
#pragma once

#include <stdint.h>

namespace devlink {

enum Type : uint8_t {
    kHello = 0x01,
    kBegin = 0x02,
    kChunk = 0x03,
    kEnd = 0x04,
    kRun = 0x05,
    kStop = 0x06,
    kRead = 0x07,
    kInput = 0x08,
    kDebugStart = 0x09,
    kDebugStatus = 0x0A,
    kDebugRead = 0x0B,
    kDebugWrite = 0x0C,
    kDebugRegister = 0x0D,
    kDebugString = 0x0E,
    kDebugSetString = 0x0F,
    kDebugBreakpoints = 0x10,
    kDebugGo = 0x11,
    kDebugPause = 0x12,
    kHelloReply = 0x81,
    kAck = 0x82,
    kRefused = 0x83,
    kData = 0x84,
    kOutput = 0x85,
    kInputWanted = 0x86,
    kDone = 0x87,
    kNak = 0x88,
    kStatus = 0x89,
    kStopped = 0x8A,
};

inline constexpr bool IsDebugRequest(uint8_t type) { return type >= kDebugStart && type <= kDebugPause; }

// Why the device refused a request: the first payload byte of Refused, then a u32 detail.
enum Refusal : uint8_t {
    kVersionMismatch = 1,  // detail: the device's link version << 16 | image format version
    kTooLarge = 2,         // detail: the device's store capacity in bytes
    kBadOffset = 3,        // detail: the bytes received so far
    kImageCrc = 4,         // detail: the CRC of the bytes received
    kNoImage = 5,
    kBusy = 6,             // a request that a running program does not allow
    kBadRequest = 7,       // a payload of the wrong length, an unknown type
    kStoreFailed = 8,      // the flash did not keep what was written
    kBadImage = 9,         // the stored image is no program the machine loads
    kNotDebugging = 10,    // a debug request while no program is under the debugger
};

// HelloReply flags.
inline constexpr uint8_t kFlagKeptInFlash = 1;  // uploads survive a reset (two slots in flash)

// Done's status.
enum RunStatus : uint8_t { kRunExit = 0, kRunFailed = 1, kRunStopped = 2 };

inline constexpr uint8_t kInputEnd = 1;

// A Status's state: whether the program can go on, and if not why.
enum DebugState : uint8_t { kDebugCanRun = 0, kDebugExited = 1, kDebugRunError = 2, kDebugEnded = 3 };
// Why it stopped last.
enum DebugWhy : uint8_t { kWhyEntry = 0, kWhyBreakpoint = 1, kWhySteps = 2, kWhyPause = 3, kWhyEnd = 4 };
inline constexpr uint32_t kStatusCodeBytes = 8;
inline constexpr uint32_t kStatusBytes = 2 + 32 + 4 + 4 + 1 + kStatusCodeBytes;

// Payload sizes of the fixed messages.
inline constexpr uint32_t kHelloBytes = 4;
inline constexpr uint32_t kHelloReplyFixedBytes = 25;
inline constexpr uint32_t kBeginBytes = 8;
inline constexpr uint32_t kReadBytes = 6;
inline constexpr uint32_t kRefusedBytes = 5;
inline constexpr uint32_t kDebugReadBytes = 6;

}  // namespace devlink
