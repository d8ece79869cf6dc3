// The board's image store for the link: RAM (RamImageStore.cpp) or two flash slots
// (boards/microbit/FlashImageStore.cpp over embedded/link/FlashSlotStore), chosen by the board's build.
#pragma once

#include "embedded/link/LinkImageStore.h"

extern const LinkImageStore g_imageStore;
