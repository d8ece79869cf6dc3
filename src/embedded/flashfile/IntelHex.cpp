/*
 * Converts between flash segments and Intel HEX text. The writer cuts each segment into records of
 * at most 16 bytes and puts an address record in front whenever the upper half of the address
 * changes. The reader goes line by line, checks a record completely before using it, keeps the
 * current base address between records and collects the data through AddBytes. On failure the
 * reader's segments hold what was read before the bad line.
 */
#include "embedded/flashfile/IntelHex.h"

#include <algorithm>

namespace {

enum RecordType : std::uint8_t { kData = 0, kEnd = 1, kSegmentAddress = 2, kStartSegment = 3, kLinearAddress = 4, kStartLinear = 5 };
constexpr std::size_t kRecordData = 16;

void AppendHexByte(std::string& text, std::uint8_t byte) {
    static const char kDigits[] = "0123456789ABCDEF";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
}

// The checksum makes all bytes of the record add up to 0 modulo 256. The address record for page 3
// has the bytes 02 00 00 04 00 03, whose sum is 9, so it ends in F7: ":020000040003F7".
void AppendRecord(std::string& text, RecordType type, std::uint16_t address, const std::uint8_t* data, std::size_t count) {
    std::uint8_t sum = std::uint8_t(count) + std::uint8_t(address >> 8) + std::uint8_t(address) + type;
    text += ':';
    AppendHexByte(text, std::uint8_t(count));
    AppendHexByte(text, std::uint8_t(address >> 8));
    AppendHexByte(text, std::uint8_t(address));
    AppendHexByte(text, type);
    for (std::size_t i = 0; i < count; ++i) {
        AppendHexByte(text, data[i]);
        sum = std::uint8_t(sum + data[i]);
    }
    AppendHexByte(text, std::uint8_t(-sum));
    text += '\n';
}

// Takes both letter cases; -1 marks any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Bytes at consecutive addresses join the last segment.
void AddBytes(std::vector<FlashSegment>& segments, std::uint32_t address, const std::uint8_t* data, std::size_t count) {
    // The end is computed in 64 bits, so a segment that ends at 4 GiB is not taken to continue at
    // address 0.
    if (segments.empty() || std::uint64_t(segments.back().address) + segments.back().bytes.size() != address)
        segments.push_back(FlashSegment{address, {}});
    segments.back().bytes.insert(segments.back().bytes.end(), data, data + count);
}

}  // namespace

bool WriteIntelHex(const std::vector<FlashSegment>& segments, std::string& text, std::string& error) {
    text.clear();
    // `upper` starts at 0, which is also a real page. This flag makes the first data record get
    // its address record even then.
    bool upperKnown = false;
    std::uint16_t upper = 0;
    for (const FlashSegment& segment : segments) {
        if (!FitsAddressSpace(segment)) {
            error = "the bytes reach past the 32-bit address space";
            return false;
        }
        std::size_t done = 0;
        // An empty segment writes no records at all.
        while (done < segment.bytes.size()) {
            const std::uint32_t address = segment.address + std::uint32_t(done);
            if (!upperKnown || address >> 16 != upper) {
                upper = std::uint16_t(address >> 16);
                upperKnown = true;
                const std::uint8_t bytes[2] = {std::uint8_t(upper >> 8), std::uint8_t(upper)};
                AppendRecord(text, kLinearAddress, 0, bytes, 2);
            }
            // A record stays inside its 64 KiB page: its address has 16 bits.
            const std::size_t room = 0x10000 - (address & 0xFFFF);
            // At address 0x1FFF8 there is room for 8 bytes, so a short record ends the page and
            // the next round writes an address record for page 2.
            const std::size_t count = std::min({kRecordData, room, segment.bytes.size() - done});
            AppendRecord(text, kData, std::uint16_t(address), segment.bytes.data() + done, count);
            done += count;
        }
    }
    AppendRecord(text, kEnd, 0, nullptr, 0);
    return true;
}

bool ReadIntelHex(std::string_view text, std::vector<FlashSegment>& segments, std::string& error) {
    segments.clear();
    std::uint32_t base = 0;
    bool ended = false;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a line break this goes one past the text's size, which ends the
        // loop.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (ended) {
            error = where + "a record after the end record";
            return false;
        }
        // The shortest record is ':' and five bytes (count, two of address, type, checksum), which
        // makes 11 characters. A whole number of digit pairs after the ':' gives an odd length, so
        // the loop below can read line[i + 1] without a further check.
        if (line[0] != ':' || line.size() < 11 || line.size() % 2 == 0) {
            error = where + "not a record (':' and an even number of hexadecimal digits, at least 10)";
            return false;
        }
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 1; i < line.size(); i += 2) {
            const int high = HexDigit(line[i]), low = HexDigit(line[i + 1]);
            if (high < 0 || low < 0) {
                error = where + "not a hexadecimal digit";
                return false;
            }
            bytes.push_back(std::uint8_t(high * 16 + low));
        }
        const std::size_t count = bytes[0];
        // The 5 bytes besides the data are the count, the address, the type and the checksum. Once
        // this holds, data[0] to data[count - 1] lie inside `bytes`.
        if (bytes.size() != count + 5) {
            error = where + "the record's length says " + std::to_string(count) + " data bytes";
            return false;
        }
        // The checksum byte is part of the sum, so an intact record gives 0.
        std::uint8_t sum = 0;
        for (std::uint8_t b : bytes) sum = std::uint8_t(sum + b);
        if (sum != 0) {
            error = where + "wrong checksum";
            return false;
        }
        const std::uint16_t offset = std::uint16_t(bytes[1] << 8 | bytes[2]);
        const std::uint8_t* data = bytes.data() + 4;
        switch (bytes[3]) {
        case kData:
            if (std::uint64_t(base) + offset + count > (std::uint64_t(1) << 32)) {
                error = where + "the bytes reach past the 32-bit address space";
                return false;
            }
            AddBytes(segments, base + offset, data, count);
            break;
        case kEnd:
            ended = true;
            break;
        case kSegmentAddress:
        case kLinearAddress:
            if (count != 2) {
                error = where + "an address record holds 2 bytes";
                return false;
            }
            // The base stays in force for the data records that follow, until the next address
            // record. The value 0x1000 means 0x10000000 in a linear record and 0x10000 in a
            // segment record.
            base = bytes[3] == kLinearAddress ? std::uint32_t(data[0] << 8 | data[1]) << 16
                                              : std::uint32_t(data[0] << 8 | data[1]) << 4;
            break;
        case kStartSegment:
        case kStartLinear:
            break;
        default:
            error = where + "unknown record type " + std::to_string(bytes[3]);
            return false;
        }
    }
    // Without this check a file cut off between two lines would pass as complete.
    if (!ended) {
        error = "no end record";
        return false;
    }
    return true;
}
