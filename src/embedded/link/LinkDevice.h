// The device's side of the link: fed the bytes its UART receives, it answers the host's requests
// (hello, upload, read back) by itself and tells its caller what concerns the program (run, stop,
// a line of input). Static storage only: one LinkDevice lives in the firmware's state.
#pragma once

#include <stdint.h>

#include "embedded/link/LinkConfig.h"
#include "embedded/link/LinkFrame.h"
#include "embedded/link/LinkImageStore.h"

struct LinkDevice {
    const LinkImageStore* store;
    void* sendContext;
    void (*send)(void* context, const uint8_t* bytes, uint32_t length);
    LinkDecoder decoder;
    uint8_t reply[link_config::kMaxFrameBytes];
    uint32_t uploadSize;   // of the upload begun, 0 when none
    uint32_t uploadCrc;
    uint32_t received;     // bytes of it received in order
    uint32_t committed;    // the size End last made the stored image (its Ack may be lost and End sent again)
    bool running;          // a program runs: uploads are refused, Stop and Input are passed on
    bool debugging;        // it runs under the debugger: the debug stub serves the debug requests
    bool executing;        // a DebugGo is under way: Pause is passed on, other debug requests are Busy
    bool repeatedGo;       // the DebugGo passed on came again with the seq of the last one
    bool goSeen;           // a DebugGo came since DebugStart (goSeq is valid)
    uint8_t goSeq;         // the seq of the last DebugGo
    LinkFrame request;     // the debug request of the last kDebug or kDebugStart, valid until the next byte
    uint8_t inputSeq;      // the seq of the last InputWanted
    // The last Input frame, valid until the next byte is fed.
    const uint8_t* input;
    uint32_t inputLength;
    uint8_t inputFlags;
};

enum class LinkEvent : uint8_t {
    kNone,
    kHello,
    kRun,
    kStop,
    kInput,
    kDebugStart,  // the host's debugger wants the stored image loaded and stopped (request holds it)
    kDebug,       // a debug request for the stub (request holds it)
    kPause,       // the host paused a DebugGo under way (acknowledged already)
};

void LinkDeviceInit(LinkDevice& device, const LinkImageStore* store, void* sendContext,
                    void (*send)(void* context, const uint8_t* bytes, uint32_t length));
// Takes one received byte; answers what the link answers by itself.
LinkEvent LinkDeviceFeed(LinkDevice& device, uint8_t byte);

// What a run sends: its output (cut into frames), a request for a line, its end.
void LinkDeviceOutput(LinkDevice& device, const char* text, uint32_t length);
// `again`: the same request once more (its answer may have been lost).
void LinkDeviceWantInput(LinkDevice& device, bool again);
void LinkDeviceDone(LinkDevice& device, uint8_t status);

// Replies of the debug stub to the request it serves.
void LinkDeviceSend(LinkDevice& device, uint8_t type, uint8_t seq, const uint8_t* payload, uint32_t length);
void LinkDeviceAck(LinkDevice& device, uint8_t seq, uint32_t value);
void LinkDeviceRefuse(LinkDevice& device, uint8_t seq, uint8_t why, uint32_t detail);
