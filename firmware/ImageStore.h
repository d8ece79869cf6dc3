// The board's image store for the link: RAM (RamImageStore.cpp) or two flash slots
// (boards/microbit/FlashImageStore.cpp), chosen by the board's build.
#pragma once

#include "embedded/link/LinkImageStore.h"

extern const LinkImageStore g_imageStore;
