// An off-screen picture: pixels in rows, the top row first, each row padded to a multiple of 4 bytes.
//
// Depths of 8, 15, 16, 24 and 32 bits per pixel are held; every picture a program makes has 16 bits (red 0xF800,
// green 0x07E0, blue 0x001F). Colours are 0xRRGGBB values packed into a pixel on the way in and read back as the raw
// fields on the way out, so a white 16-bit pixel reads back as red 31, green 63, blue 31.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class Picture {
public:
    // Result codes of Create and Load.
    static constexpr int kOk = 0;
    static constexpr int kBadSize = -1;     // width or height not above 0, or beyond the limits below
    static constexpr int kBadDepth = -2;    // bits per pixel other than 8, 15, 16, 24, 32
    static constexpr int kNoMemory = -3;

    // A picture never holds more than this many bytes of pixels, nor more than this many pixels a side, so a hostile
    // width, height or file header cannot make the runner allocate absurd amounts.
    static constexpr int32_t kMaxSide = 32767;
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Releases any previous content and makes an all-black picture; kOk or a negative code (the picture is then empty).
    int Create(int32_t width, int32_t height, int32_t bits);
    // The bytes of pixels Create makes for a size (rows padded to 4 bytes); 0 for a size or depth it refuses.
    static std::size_t PixelBytes(int32_t width, int32_t height, int32_t bits);
    void DestroyContent();

    bool Empty() const { return m_pixels == nullptr; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t Bits() const { return m_bits; }
    int32_t Stride() const { return m_stride; }
    const uint8_t* Row(int32_t y) const { return m_rows[static_cast<std::size_t>(y)]; }
    uint8_t* Row(int32_t y) { return m_rows[static_cast<std::size_t>(y)]; }
    const uint8_t* Pixels() const { return m_pixels.get(); }

    void Fill(uint32_t colour);
    // Outside the picture, or on an empty picture, nothing happens.
    void SetPixel(int32_t x, int32_t y, uint32_t colour);
    // The colour read back; 0 outside the picture.
    uint32_t GetPixel(int32_t x, int32_t y) const;

    // The stored value of a pixel (up to 32 bits) and its direct store; 0 / nothing outside the picture.
    uint32_t RawPixel(int32_t x, int32_t y) const;
    void SetRawPixel(int32_t x, int32_t y, uint32_t value);

    // Copies the w x h rectangle at (sx, sy) of `source` to (x, y). A key >= 0 between pictures of the same depth
    // skips source pixels whose raw value equals the key; otherwise every pixel is copied, converted through colours.
    void Copy(int32_t x, int32_t y, const Picture& source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t key);

    // Reads a Truevision TGA file (uncompressed or run-length encoded true colour, 24 or 32 bits): kOk, or -1 with
    // the picture left empty.
    int Load(const char* path);
    int LoadFromMemory(const uint8_t* data, std::size_t size);

    // Colour packing as a pixel of `bits` bits stores it, and the colour a stored pixel reads back as.
    static uint32_t PackColour(uint32_t colour, int32_t bits);
    static uint32_t UnpackColour(uint32_t pixel, int32_t bits);
    // The colour a stored pixel shows, each field scaled to 8 bits (a 16-bit white is 0xFFFFFF): how the block copy
    // converts between depths.
    static uint32_t TrueColour(uint32_t pixel, int32_t bits);

private:
    int32_t BytesPerPixel() const { return BytesPerPixel(m_bits); }
    static int32_t BytesPerPixel(int32_t bits) { return bits == 15 ? 2 : bits / 8; }
    uint8_t* At(int32_t x, int32_t y) const { return m_rows[y] + static_cast<std::size_t>(x) * BytesPerPixel(); }
    void BlockCopy(int32_t x, int32_t y, const Picture& source, int32_t sx, int32_t sy, int32_t w, int32_t h);
    void KeyedCopy(int32_t x, int32_t y, const Picture& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                   uint32_t key);
    bool KeyMatches(uint32_t raw, uint32_t key) const;
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bits = 0;
    int32_t m_stride = 0;
    std::unique_ptr<uint8_t[]> m_pixels;
    std::unique_ptr<uint8_t*[]> m_rows;
};
