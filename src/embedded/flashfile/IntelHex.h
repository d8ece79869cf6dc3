#pragma once
// Intel HEX, the text format that drag-and-drop boards (DAPLink's MAINTENANCE and MICROBIT drives) and flash
// tools take: ":" records of up to 16 data bytes, each with its 16-bit address and a checksum (the two's
// complement of the sum of its bytes), an extended linear address record (type 04) wherever the upper 16 bits
// of the address change, and the end record ":00000001FF".
#include <string>
#include <string_view>
#include <vector>

#include "embedded/flashfile/FlashSegment.h"

// The text for the segments in their order, one record a line ("\n"); false with a message when a segment
// reaches past 4 GiB.
bool WriteIntelHex(const std::vector<FlashSegment>& segments, std::string& text, std::string& error);

// Reads data (00), end (01), extended segment (02) and linear (04) address records, and skips start addresses
// (03, 05); bytes at consecutive addresses join one segment. False with a message naming the line for a record
// that is malformed or whose checksum is wrong, for a missing end record, and for records after it.
bool ReadIntelHex(std::string_view text, std::vector<FlashSegment>& segments, std::string& error);
