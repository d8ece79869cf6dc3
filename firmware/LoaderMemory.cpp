// The arena a program runs in and, where uploads go to RAM, the uploaded image (sizes in FirmwareConfig.h).
#include "LoaderMemory.h"

uint8_t g_programMemory[firmware_config::kProgramMemoryBytes];
uint8_t g_imageBuffer[firmware_config::kKeptInFlash ? 4 : firmware_config::kImageStoreBytes];
