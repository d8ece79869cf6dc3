// The words the desktop hosts use for the embedded machine's differences (embedded/EmbeddedDifference.h):
//
//   prog.bas:7: warning: text cut to 63 bytes on the embedded machine
#pragma once

#include <cstdint>
#include <string>

// The warning's text, without the place.
std::string EmbeddedDifferenceText(std::uint32_t kind, std::int32_t detail);

// "PLACE: warning: TEXT" with the BASIC line of `address` from the map beside the image, else the image's path.
std::string EmbeddedDifferenceLine(const std::string& imagePath, std::uint32_t kind, std::int32_t detail,
                                   std::uint32_t address);
