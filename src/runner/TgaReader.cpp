// Reading Truevision TGA files into a Picture: true-colour images, uncompressed (type 2) or run-length encoded
// (type 10), 24 or 32 bits per pixel, no identifier and no colour map.
//
// The 18-byte header:
//   0 identifier length (0)   1 colour map type (0)   2 image type (2 or 10)   3-7 colour map description (0, 0, 0 ...)
//   8-11 origin (ignored)     12-13 width   14-15 height (little-endian)   16 bits per pixel   17 descriptor
// Pixels are stored as blue, green, red (and a fourth byte at 32 bits), in rows from the bottom up unless descriptor
// bit 5 is set. A packet byte h of a run-length encoded image is followed by one pixel repeated h - 127 times when
// h >= 128, else by h + 1 literal pixels.
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "runner/Picture.h"

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr uint8_t kUncompressed = 2;
constexpr uint8_t kRunLength = 10;
constexpr uint8_t kTopDown = 0x20;
constexpr int kFailed = -1;

uint32_t Word16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }

// The bytes of a file, read from the front; every read is checked against the end.
class ByteReader {
public:
    ByteReader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::size_t Left() const { return m_size - m_at; }
    const uint8_t* Take(std::size_t n) {
        if (Left() < n) return nullptr;
        const uint8_t* p = m_data + m_at;
        m_at += n;
        return p;
    }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Writes decoded pixels in file order: row by row from the first row stored, each row left to right.
class PixelSink {
public:
    PixelSink(Picture& picture, std::size_t bytesPerPixel)
        : m_picture(picture), m_bytes(bytesPerPixel),
          m_total(std::size_t(picture.Width()) * std::size_t(picture.Height())) {}
    std::size_t Left() const { return m_total - m_done; }
    void Put(const uint8_t* pixel) {
        const int32_t y = int32_t(m_done / std::size_t(m_picture.Width()));
        const std::size_t x = m_done % std::size_t(m_picture.Width());
        std::memcpy(m_picture.Row(y) + x * m_bytes, pixel, m_bytes);
        ++m_done;
    }

private:
    Picture& m_picture;
    std::size_t m_bytes;
    std::size_t m_total;
    std::size_t m_done = 0;
};

bool ReadUncompressed(ByteReader& in, PixelSink& out, std::size_t bytesPerPixel) {
    while (out.Left() > 0) {
        const uint8_t* pixel = in.Take(bytesPerPixel);
        if (!pixel) return false;
        out.Put(pixel);
    }
    return true;
}

// A packet that would produce more pixels than the picture has fails the load before anything is written past it.
bool ReadRunLength(ByteReader& in, PixelSink& out, std::size_t bytesPerPixel) {
    while (out.Left() > 0) {
        const uint8_t* packet = in.Take(1);
        if (!packet) return false;
        const bool repeated = *packet >= 128;
        const std::size_t count = repeated ? std::size_t(*packet) - 127 : std::size_t(*packet) + 1;
        if (count > out.Left()) return false;
        const uint8_t* pixel = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            if (!repeated || i == 0) pixel = in.Take(bytesPerPixel);
            if (!pixel) return false;
            out.Put(pixel);
        }
    }
    return true;
}

// The fewest bytes that can still hold `pixels` pixels, so that a short file fails before anything is allocated.
std::size_t LeastBytesFor(std::size_t pixels, std::size_t bytesPerPixel, bool runLength) {
    if (!runLength) return pixels * bytesPerPixel;
    return (pixels + 127) / 128 * (1 + bytesPerPixel);
}

void TurnUpsideDown(Picture& picture) {
    const std::size_t rowBytes = std::size_t(picture.Stride());
    std::vector<uint8_t> spare(rowBytes);
    for (int32_t top = 0, bottom = picture.Height() - 1; top < bottom; ++top, --bottom) {
        std::memcpy(spare.data(), picture.Row(top), rowBytes);
        std::memcpy(picture.Row(top), picture.Row(bottom), rowBytes);
        std::memcpy(picture.Row(bottom), spare.data(), rowBytes);
    }
}

}  // namespace

int Picture::LoadFromMemory(const uint8_t* data, std::size_t size) {
    DestroyContent();
    ByteReader in(data, size);
    const uint8_t* header = in.Take(kHeaderSize);
    if (!header) return kFailed;
    const uint8_t type = header[2];
    const uint8_t expected[6] = {0, 0, type, 0, 0, 0};
    if ((type != kUncompressed && type != kRunLength) || std::memcmp(header, expected, 6) != 0) return kFailed;

    const int32_t width = int32_t(Word16(header + 12));
    const int32_t height = int32_t(Word16(header + 14));
    const int32_t bits = header[16];
    const uint8_t descriptor = header[17];
    if (width == 0 || height == 0 || (bits != 24 && bits != 32)) return kFailed;
    const std::size_t bytesPerPixel = std::size_t(bits) / 8;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    if (in.Left() < LeastBytesFor(pixels, bytesPerPixel, type == kRunLength)) return kFailed;

    if (Create(width, height, bits) != kOk) return kFailed;
    PixelSink out(*this, bytesPerPixel);
    const bool read = type == kRunLength ? ReadRunLength(in, out, bytesPerPixel)
                                         : ReadUncompressed(in, out, bytesPerPixel);
    if (!read) {
        DestroyContent();
        return kFailed;
    }
    if (!(descriptor & kTopDown)) TurnUpsideDown(*this);
    return kOk;
}

int Picture::Load(const char* path) {
    DestroyContent();
    if (!path) return kFailed;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return kFailed;
    // No picture that can be accepted needs more bytes than this, even stored as literal run-length packets.
    const std::size_t limit = kHeaderSize + kMaxBytes + kMaxBytes / 64 + 1024;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    std::size_t got = 0;
    while (bytes.size() < limit && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return LoadFromMemory(bytes.data(), bytes.size());
}
