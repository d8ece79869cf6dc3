/*
 * Derives a build's file names from the source path by string operations alone, without touching
 * the disk; only '/' separates folders.
 */
#include "ide/BuildPaths.h"

namespace {

// UTF-8 continuation bytes have 10 as their top two bits.
bool IsUtf8ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string FolderOfPath(const std::string& path) {
    size_t slash = path.rfind('/');
    // A file directly under the root gives an empty folder, so appending "/tmp.cod" still yields a
    // path in the root.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string FileNameOfPath(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Names are UTF-8: the four characters dropped are counted by their lead bytes, so a character is never cut in two.
std::string BaseNameOf(const std::string& fileName) {
    if (fileName.find('.') == std::string::npos) return fileName;
    size_t end = fileName.size();
    // For "é.bc", five bytes long, the fourth step lands on the second byte of é and backs up to
    // 0, giving an empty name.
    for (int dropped = 0; dropped < 4 && end > 0; ++dropped) {
        --end;
        while (end > 0 && IsUtf8ContinuationByte(fileName[end])) --end;
    }
    return fileName.substr(0, end);
}

BuildPaths BuildPaths::For(const std::string& sourcePath, const std::string& tempFolder) {
    BuildPaths p;
    p.sourceFolder = FolderOfPath(sourcePath);
    p.baseName = BaseNameOf(FileNameOfPath(sourcePath));
    p.tmpA = tempFolder + "/tmp.a";
    p.tmpCod = p.sourceFolder + "/tmp.cod";
    p.image = p.sourceFolder + "/" + p.baseName + ".bin";
    return p;
}
