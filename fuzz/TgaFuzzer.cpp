// A hostile TGA file read by the picture reader, from memory and from a file; a picture that loads is then read
// at its corners and copied both ways with a 16-bit picture, as the picture services would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "runner/Picture.h"

namespace {

void Exercise(Picture& picture) {
    const int32_t w = picture.Width(), h = picture.Height();
    uint32_t sum = picture.GetPixel(0, 0) + picture.GetPixel(w - 1, h - 1) + picture.RawPixel(w - 1, 0);
    Picture canvas;
    if (canvas.Create(64, 48, 16) != Picture::kOk) return;
    canvas.Copy(-3, -2, picture, 0, 0, w, h, -1);
    canvas.Copy(5, 5, picture, w / 2, h / 2, 40, 40, 0);
    picture.Copy(1, 1, canvas, 0, 0, 64, 48, int32_t(sum & 0xFFFF));
    picture.SetPixel(w / 2, h / 2, sum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Picture fromMemory;
    if (fromMemory.LoadFromMemory(data, size) == Picture::kOk) {
        if (fromMemory.Empty() || fromMemory.Width() <= 0 || fromMemory.Height() <= 0) __builtin_trap();
        Exercise(fromMemory);
    } else if (!fromMemory.Empty()) {
        __builtin_trap();  // a refused file leaves no picture behind
    }

    // The file path must read exactly as the bytes do.
    static const std::string path = fuzz::WriteScratchFile("picture.tga", nullptr, 0);
    fuzz::WriteScratchFile("picture.tga", data, size);
    Picture fromFile;
    const int loaded = fromFile.Load(path.c_str());
    if ((loaded == Picture::kOk) != !fromMemory.Empty()) __builtin_trap();
    return 0;
}
