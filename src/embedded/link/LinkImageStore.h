// Where a device keeps the uploaded program image: a RAM buffer on most boards, two slots in flash
// where the board's flash can be written. The device's state machine reaches it only through these
// hooks; both kinds are memory-mapped, so a stored image is read in place.
#pragma once

#include <stdint.h>

struct LinkImageStore {
    void* context;
    uint32_t capacity;        // the largest image file it keeps, in bytes
    uint32_t memoryCapacity;  // the largest memory size N the board can run
    uint8_t flags;            // devlink::kFlagKeptInFlash where images survive a reset
    const char* boardName;
    // Makes room for an image of `size` bytes (a flash store erases its free slot). False: cannot.
    bool (*begin)(void* context, uint32_t size);
    // Writes bytes of the image being uploaded at `offset` (within the size given to begin).
    bool (*write)(void* context, uint32_t offset, const uint8_t* data, uint32_t length);
    // The image being uploaded, as written so far.
    const uint8_t* (*pending)(void* context);
    // Makes the verified pending image the stored one; until then the old one stays.
    bool (*commit)(void* context, uint32_t size, uint32_t crc);
    // The stored image and its size, or nullptr when there is none.
    const uint8_t* (*stored)(void* context, uint32_t* size);
};
