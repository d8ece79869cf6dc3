/*
 * Puts the machine's differences into English warnings: one function turns a kind and its detail
 * into the text, the other sets the BASIC place before it.
 */
#include "embedded/EmbeddedDifferenceText.h"

#include "embedded/EmbeddedConfig.h"
#include "embedded/EmbeddedDifference.h"
#include "embedded/EmbeddedLineMap.h"
#include "vm/ServiceNumbers.h"

namespace {

// What a missing service is for, by its number.
const char* ServiceGroup(std::int32_t service) {
    using namespace services;
    if (service == OutKeyState) return "key states";
    if (service == OutChartPoint) return "the chart";
    // Every number but the two tested above ends here, so another group of services needs its own
    // test.
    return "pictures";
}

} // namespace

std::string EmbeddedDifferenceText(std::uint32_t kind, std::int32_t detail) {
    using namespace embedded_difference;
    // One byte of a slot holds the terminator, so 64 - 1 gives the 63 of the message.
    const std::string slotBytes = std::to_string(embedded_config::kSlotBytes - 1);
    switch (kind) {
    case TextCut: return "text cut to " + slotBytes + " bytes on the embedded machine";
    case SlotsReused:
        return "more than " + std::to_string(embedded_config::kSlotCount - 1) + " texts alive: slot 1 reused";
    case NoRandom: return "RND has no random source on the embedded machine (returns its argument)";
    case NoService:
        return "service " + std::to_string(detail) + " (" + ServiceGroup(detail) + ") is not on the embedded machine";
    default: return "the embedded machine differs here";
    }
}

std::string EmbeddedDifferenceLine(const std::string& imagePath, std::uint32_t kind, std::int32_t detail,
                                   std::uint32_t address) {
    // Opens files beside the program on each call, tolerable because the machine reports a kind
    // once per run.
    const std::string place = EmbeddedPlaceOf(imagePath, address);
    return (place.empty() ? imagePath : place) + ": warning: " + EmbeddedDifferenceText(kind, detail);
}
