#include "embedded/EmbeddedLineMap.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "asm/LineMap.h"
#include "vm/InstructionSet.h"

// The map belongs to the memory image as the file holds it (after the registers and the size word), so the file is
// read again: the run may have changed the memory it was loaded into.
std::string EmbeddedPlaceOf(const std::string& imagePath, std::uint32_t address) {
    CLineMap map;
    if (!map.Read(CLineMap::PathBeside(imagePath))) return {};
    std::ifstream file(imagePath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() <= isa::kImageHeaderBytes) return {};
    const auto* memory = reinterpret_cast<const std::uint8_t*>(bytes.data()) + isa::kImageHeaderBytes;
    if (!map.Matches(memory, std::uint32_t(bytes.size() - isa::kImageHeaderBytes))) return {};
    const CLineMap::Place place = map.PlaceOf(address);
    return place.file.empty() ? std::string() : place.file + ":" + std::to_string(place.line);
}
