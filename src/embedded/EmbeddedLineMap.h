// The BASIC line of an address of an embedded run, from the line map a build wrote beside the image (asm/LineMap.h).
// The embedded machine knows nothing of maps; its desktop hosts look the line up once a run has ended.
#pragma once

#include <cstdint>
#include <string>

// "FILE:LINE" for `address` of the program image at `imagePath`, when the map beside it was made for this very
// image and knows a line there; empty otherwise.
std::string EmbeddedPlaceOf(const std::string& imagePath, std::uint32_t address);
