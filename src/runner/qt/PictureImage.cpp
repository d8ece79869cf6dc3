/*
 * Picks the QImage format that matches the picture's bit depth, wrapping the pixels in place where
 * Qt knows the layout and rebuilding them row by row for 32 bits.
 */
#include "runner/qt/PictureImage.h"

#include "runner/Picture.h"

namespace {

// The stride is passed along because Qt would otherwise assume rows padded to four bytes.
QImage SharedImage(const Picture& picture, QImage::Format format) {
    return QImage(picture.Pixels(), picture.Width(), picture.Height(), picture.Stride(), format);
}

// 32-bit pixels keep a fourth byte that is not alpha: the copy makes every pixel opaque.
QImage OpaqueCopy(const Picture& picture) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    for (int32_t y = 0; y < picture.Height(); ++y) {
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const uint8_t* in = picture.Row(y);
        // Bytes 0x10, 0x20, 0x30 become 0xFF302010, whatever the fourth byte held.
        for (int32_t x = 0; x < picture.Width(); ++x, in += 4)
            out[x] = 0xFF000000u | (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | in[0];
    }
    return image;
}

}  // namespace

QImage ImageFromPicture(const Picture& picture) {
    if (picture.Empty())
        return QImage();
    switch (picture.Bits()) {
    case 8: return SharedImage(picture, QImage::Format_Grayscale8);
    case 15: return SharedImage(picture, QImage::Format_RGB555);
    case 16: return SharedImage(picture, QImage::Format_RGB16);
    case 24: return SharedImage(picture, QImage::Format_BGR888);
    case 32: return OpaqueCopy(picture);
    // An unlisted depth gives a null image, which the paint layer ignores.
    default: return QImage();
    }
}
