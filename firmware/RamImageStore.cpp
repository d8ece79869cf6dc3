// Uploads into RAM, for boards whose flash QEMU does not let the firmware write: the image lives
// until the next reset, and an upload begun forgets the image before it.
#include "FirmwareConfig.h"
#include "ImageStore.h"
#include "LoaderMemory.h"

namespace {

uint8_t* const g_image = g_imageBuffer;  // LoaderMemory.cpp
uint32_t g_storedSize;

bool Begin(void*, uint32_t) { return g_storedSize = 0, true; }

bool Write(void*, uint32_t offset, const uint8_t* data, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) g_image[offset + i] = data[i];
    return true;
}

const uint8_t* Pending(void*) { return g_image; }
bool Commit(void*, uint32_t size, uint32_t) { return g_storedSize = size, true; }

const uint8_t* Stored(void*, uint32_t* size) {
    *size = g_storedSize;
    return g_storedSize ? g_image : nullptr;
}

}  // namespace

const LinkImageStore g_imageStore{nullptr, firmware_config::kImageStoreBytes, firmware_config::kProgramMemoryBytes, 0,
                                  firmware_config::kBoardName, Begin, Write, Pending, Commit, Stored};
