// The host's side of the link: hello, upload, read back, run, stop and the console of a run, each a
// blocking call over a byte transport the caller supplies (a serial port, a TCP socket, a test's
// loop to an in-process device). Heap-free like the device's side, so the two are tested together.
#pragma once

#include <stdint.h>

#include "embedded/link/LinkConfig.h"
#include "embedded/link/LinkFrame.h"

struct LinkTransport {
    void* context;
    // Sends all bytes; false when the link is gone.
    bool (*write)(void* context, const uint8_t* bytes, uint32_t length);
    // Waits at most timeoutMs for one byte: 1 read, 0 none came, -1 the link is gone.
    int (*read)(void* context, uint8_t* byte, uint32_t timeoutMs);
    uint32_t (*milliseconds)(void* context);
};

// What the device told in its hello reply.
struct LinkDeviceInfo {
    uint32_t linkVersion;
    uint32_t formatVersion;
    uint32_t firmwareVersion;
    uint32_t capacity;        // the largest image file it keeps
    uint32_t memoryCapacity;  // the largest memory size N it runs
    uint8_t flags;
    uint32_t storedSize;      // 0: no image stored
    uint32_t storedCrc;
    char boardName[33];
};

enum class LinkResult : uint8_t {
    kOk,
    kNoAnswer,        // no reply after every attempt
    kClosed,          // the transport failed
    kVersionMismatch, // the device speaks another link or image format version
    kTooLarge,        // the image does not fit the board (found before anything was sent)
    kRefused,         // the device refused (refusal and refusalDetail say why)
    kBadReply,        // a reply that does not fit its request
};

struct LinkHost {
    LinkTransport transport;
    LinkDecoder decoder;
    uint8_t frame[link_config::kMaxFrameBytes];
    uint8_t seq;
    LinkDeviceInfo info;
    uint8_t refusal;          // devlink::Refusal of the last kRefused / kVersionMismatch
    uint32_t refusalDetail;
    uint32_t resends;         // requests sent again (damaged or lost frames)
    uint32_t damagedOutput;   // output frames that arrived damaged (output is not sent again)
    // Where a run's output goes while any call waits.
    void* outputContext;
    void (*output)(void* context, const uint8_t* bytes, uint32_t length);
};

void LinkHostInit(LinkHost& host, const LinkTransport& transport);

LinkResult LinkHostHello(LinkHost& host);
// Refuses an image that does not fit before it sends a byte; progress (may be null) after each chunk.
LinkResult LinkHostUpload(LinkHost& host, const uint8_t* image, uint32_t size,
                          void (*progress)(void* context, uint32_t done, uint32_t total), void* context);
// Reads the stored image into out (room for `capacity` bytes); its size in *size.
LinkResult LinkHostReadBack(LinkHost& host, uint8_t* out, uint32_t capacity, uint32_t* size);
LinkResult LinkHostRun(LinkHost& host);
LinkResult LinkHostStop(LinkHost& host);

// Serves a run until its Done: output to host.output, a line of input from readLine whenever the
// device asks (readLine answers false at the end of input). *status: devlink::RunStatus.
LinkResult LinkHostConsole(LinkHost& host, bool (*readLine)(void* context, uint8_t* line, uint32_t capacity,
                                                            uint32_t* length),
                           void* context, uint8_t* status);

// The pieces the debugger's requests are built of (LinkHostDebug.cpp).
enum class LinkWait : uint8_t { kFrame, kTimeout, kDamaged, kClosed };
bool LinkHostSend(LinkHost& host, uint8_t type, uint8_t seq, const uint8_t* payload, uint32_t length);
// Waits for the next frame that is not output (output goes to host.output as it comes).
LinkWait LinkHostNextFrame(LinkHost& host, uint32_t timeoutMs, LinkFrame* frame);
// Sends a request (a new seq) until its reply comes; a Refused reply answers kRefused or kVersionMismatch.
LinkResult LinkHostRequest(LinkHost& host, uint8_t type, const uint8_t* payload, uint32_t length, LinkFrame* reply);
