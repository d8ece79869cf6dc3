/*
 * Pixels live in one zeroed block, and a second array points at the start of each row. Colours
 * pass through PackColour on the way in and UnpackColour on the way out, while the raw accessors
 * move stored values and do the bounds checks. Copy picks one of two routes: a keyed copy between
 * equal depths, or a block copy that can convert depths. An empty picture has zero sizes and no
 * arrays, so the drawing methods leave it alone.
 */
#include "runner/Picture.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

uint32_t Red(uint32_t colour) { return (colour >> 16) & 0xFF; }
uint32_t Green(uint32_t colour) { return (colour >> 8) & 0xFF; }
uint32_t Blue(uint32_t colour) { return colour & 0xFF; }
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// Widens a field of `width` bits to 8 bits so that its largest value becomes 255.
uint32_t Widen(uint32_t field, int width) { return (field << (8 - width)) | (field >> (2 * width - 8)); }

bool KnownDepth(int32_t bits) { return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

// Rows are rounded up to 4 bytes: 3 pixels of 24 bits take 9 bytes and occupy 12. The side limits
// are tested before multiplying, which keeps the product below 2^32 even at 32 bits per pixel.
std::size_t Picture::PixelBytes(int32_t width, int32_t height, int32_t bits) {
    if (!KnownDepth(bits) || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return 0;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * BytesPerPixel(bits);
    const std::size_t stride = (rowBytes + 3) & ~std::size_t(3);
    const std::size_t total = stride * static_cast<std::size_t>(height);
    return total > kMaxBytes ? 0 : total;
}

// The old content goes first, so each failure leaves the picture empty. Both arrays are held in
// locals until both exist; the members therefore never describe a half-made picture.
int Picture::Create(int32_t width, int32_t height, int32_t bits) {
    DestroyContent();
    if (!KnownDepth(bits)) return kBadDepth;
    const std::size_t total = PixelBytes(width, height, bits);
    if (total == 0) return kBadSize;
    // Exact, since PixelBytes returned stride times height.
    const std::size_t stride = total / static_cast<std::size_t>(height);

    // The trailing parentheses zero the bytes, which makes the picture black.
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[total]());
    std::unique_ptr<uint8_t*[]> rows(new (std::nothrow) uint8_t*[static_cast<std::size_t>(height)]);
    if (!pixels || !rows) return kNoMemory;
    for (int32_t y = 0; y < height; ++y) rows[y] = pixels.get() + stride * static_cast<std::size_t>(y);

    m_pixels = std::move(pixels);
    m_rows = std::move(rows);
    m_width = width;
    m_height = height;
    m_bits = bits;
    m_stride = static_cast<int32_t>(stride);
    return kOk;
}

void Picture::DestroyContent() {
    m_pixels.reset();
    m_rows.reset();
    m_width = m_height = m_bits = m_stride = 0;
}

// Low bits that do not fit are cut off, not rounded: 0xFF8040 becomes 0xFC08 at 16 bits and 0x7E08
// at 15.
uint32_t Picture::PackColour(uint32_t colour, int32_t bits) {
    const uint32_t r = Red(colour), g = Green(colour), b = Blue(colour);
    switch (bits) {
    case 8: return (r + g + b) / 3;   // a grey level: no service makes 8-bit pictures
    case 15: return ((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3);
    case 16: return ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3);
    default: return colour & 0xFFFFFF;   // stored as the bytes B, G, R (and 0)
    }
}

// Not the inverse of PackColour at 15 and 16 bits, because fields are left unscaled: 0xFC08 at 16
// bits gives 0x1F2008, that is red 31, green 32, blue 8.
uint32_t Picture::UnpackColour(uint32_t pixel, int32_t bits) {
    switch (bits) {
    case 8: return Rgb(pixel & 0xFF, pixel & 0xFF, pixel & 0xFF);
    case 15: return Rgb((pixel >> 10) & 0x1F, (pixel >> 5) & 0x1F, pixel & 0x1F);
    case 16: return Rgb((pixel >> 11) & 0x1F, (pixel >> 5) & 0x3F, pixel & 0x1F);
    default: return pixel & 0xFFFFFF;
    }
}

// Scales the fields, so the result can be packed again at another depth: 0xFC08 at 16 bits gives
// 0xFF8242.
uint32_t Picture::TrueColour(uint32_t pixel, int32_t bits) {
    switch (bits) {
    case 15: return Rgb(Widen((pixel >> 10) & 0x1F, 5), Widen((pixel >> 5) & 0x1F, 5), Widen(pixel & 0x1F, 5));
    case 16: return Rgb(Widen((pixel >> 11) & 0x1F, 5), Widen((pixel >> 5) & 0x3F, 6), Widen(pixel & 0x1F, 5));
    default: return UnpackColour(pixel, bits);
    }
}

uint32_t Picture::RawPixel(int32_t x, int32_t y) const {
    if (Empty() || !Contains(x, y)) return 0;
    const uint8_t* p = At(x, y);
    uint32_t value = 0;
    // The lowest byte is stored first, so reading runs from the last byte down; SetRawPixel writes
    // in the same order.
    for (int32_t i = BytesPerPixel() - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

void Picture::SetRawPixel(int32_t x, int32_t y, uint32_t value) {
    if (Empty() || !Contains(x, y)) return;
    uint8_t* p = At(x, y);
    for (int32_t i = 0; i < BytesPerPixel(); ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void Picture::SetPixel(int32_t x, int32_t y, uint32_t colour) { SetRawPixel(x, y, PackColour(colour, m_bits)); }

uint32_t Picture::GetPixel(int32_t x, int32_t y) const {
    if (Empty() || !Contains(x, y)) return 0;
    return UnpackColour(RawPixel(x, y), m_bits);
}

// Only the top row is packed pixel by pixel; the others are copied from it without their padding.
// On an empty picture both loops run zero times.
void Picture::Fill(uint32_t colour) {
    const uint32_t value = PackColour(colour, m_bits);
    for (int32_t x = 0; x < m_width; ++x) SetRawPixel(x, 0, value);
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * BytesPerPixel();
    for (int32_t y = 1; y < m_height; ++y) std::memcpy(m_rows[y], m_rows[0], rowBytes);
}

void Picture::Copy(int32_t x, int32_t y, const Picture& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                   int32_t key) {
    if (Empty() || source.Empty()) return;
    // A copy within one picture reads from a snapshot, so that rows already written are never read again.
    Picture snapshot;
    const Picture* from = &source;
    if (&source == this) {
        // The same size and depth give the same stride, so one memcpy moves all rows. If memory
        // runs out, the picture stays as it was.
        if (snapshot.Create(m_width, m_height, m_bits) != kOk) return;
        std::memcpy(snapshot.m_pixels.get(), m_pixels.get(), static_cast<std::size_t>(m_stride) * m_height);
        from = &snapshot;
    }
    // With differing depths the key is ignored, since raw values would not be comparable.
    if (key < 0 || from->m_bits != m_bits)
        BlockCopy(x, y, *from, sx, sy, w, h);
    else
        KeyedCopy(x, y, *from, sx, sy, w, h, static_cast<uint32_t>(key));
}

// The window system's block copy: every pixel whose source and destination both lie inside their pictures is
// copied, converted through its colour when the depths differ. A rectangle with no width or height copies nothing.
void Picture::BlockCopy(int32_t x, int32_t y, const Picture& source, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return;
    // i and j are offsets within the rectangle, limited by both pictures at once. With x = -5, w =
    // 20, sx = 0, a source 100 wide and a destination 10 wide, i runs from 5 to 14 and fills
    // columns 0 to 9. Without overlap the start is not below the end and nothing is copied.
    const int64_t i0 = std::max<int64_t>({0, -int64_t(sx), -int64_t(x)});
    const int64_t i1 = std::min<int64_t>({w, int64_t(source.m_width) - sx, int64_t(m_width) - x});
    const int64_t j0 = std::max<int64_t>({0, -int64_t(sy), -int64_t(y)});
    const int64_t j1 = std::min<int64_t>({h, int64_t(source.m_height) - sy, int64_t(m_height) - y});
    for (int64_t j = j0; j < j1; ++j) {
        for (int64_t i = i0; i < i1; ++i) {
            const uint32_t raw = source.RawPixel(int32_t(sx + i), int32_t(sy + j));
            // Equal depths copy the raw value, which also keeps bits that PackColour would clear,
            // such as the fourth byte of a 32-bit pixel.
            const uint32_t value = source.m_bits == m_bits ? raw : PackColour(TrueColour(raw, source.m_bits), m_bits);
            SetRawPixel(int32_t(x + i), int32_t(y + j), value);
        }
    }
}

// Uses this picture's depth for a source pixel, which holds because Copy comes here only when both
// depths are equal.
bool Picture::KeyMatches(uint32_t raw, uint32_t key) const {
    switch (m_bits) {
    case 8: return raw == (key & 0xFF);
    case 15:
    case 16: return raw == (key & 0xFFFF);
    default: return raw == key;   // a 24-bit pixel is a 24-bit number, so a key above 0xFFFFFF never matches
    }
}

// The copy by hand: clip the rectangle to the source, then to the destination, and write every source pixel whose
// raw stored value differs from the key. Arithmetic is done in 64 bits so that no coordinate can overflow.
void Picture::KeyedCopy(int32_t x, int32_t y, const Picture& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                        uint32_t key) {
    // Unlike BlockCopy, a negative size is accepted and selects the pixels before the start: sx =
    // 10 with w = -4 covers columns 6 to 9, written unmirrored from x onwards.
    int64_t left = sx, right = int64_t(sx) + w, top = sy, bottom = int64_t(sy) + h;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (left == right || top == bottom) return;
    if (right <= 0 || bottom <= 0 || left >= source.m_width || top >= source.m_height) return;

    int64_t dx = x, dy = y;
    // What is cut from the source's left moves the destination by as much: sx = -3 and x = 5
    // become left 0 and dx 8.
    if (left < 0) { dx -= left; left = 0; }
    if (top < 0) { dy -= top; top = 0; }
    right = std::min<int64_t>(right, source.m_width);
    bottom = std::min<int64_t>(bottom, source.m_height);

    int64_t width = right - left, height = bottom - top;
    if (dx >= m_width || dy >= m_height || dx + width <= 0 || dy + height <= 0) return;
    // The reverse shift: dx = -2 with width 10 skips two source columns and leaves 8. The test
    // above ensures that something remains.
    if (dx < 0) { left -= dx; width += dx; dx = 0; }
    if (dy < 0) { top -= dy; height += dy; dy = 0; }
    width = std::min<int64_t>(width, m_width - dx);
    height = std::min<int64_t>(height, m_height - dy);

    for (int64_t j = 0; j < height; ++j) {
        for (int64_t i = 0; i < width; ++i) {
            const uint32_t raw = source.RawPixel(int32_t(left + i), int32_t(top + j));
            if (!KeyMatches(raw, key)) SetRawPixel(int32_t(dx + i), int32_t(dy + j), raw);
        }
    }
}
