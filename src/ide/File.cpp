#include "ide/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::~CFile() { Close(); }

bool CFile::Open(const std::string& path, OpenMode mode) {
    Close();
    const char* text = mode == ModeRead ? "rb" : mode == ModeWriteExisting ? "r+b" : "wb";
    m_file = std::fopen(path.c_str(), text);
    // A folder opens for reading on this system but is no file to read or write.
    struct stat info;
    if (m_file && (fstat(fileno(m_file), &info) != 0 || S_ISDIR(info.st_mode))) Close();
    return m_file != nullptr;
}

bool CFile::OpenDescriptor(int fd) {
    Close();
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return false;
    m_file = fdopen(copy, "r+b");
    if (!m_file) ::close(copy);
    return m_file != nullptr;
}

bool CFile::Close() {
    if (!m_file) return false;
    // fclose writes out what is still buffered and fails when that write fails.
    bool ok = !std::ferror(m_file);
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    return ok;
}

bool CFile::Read(void* buffer, size_t count) {
    return m_file && std::fread(buffer, 1, count, m_file) == count;
}

bool CFile::Write(const void* buffer, size_t count) {
    if (!m_file) return false;
    return count == 0 || std::fwrite(buffer, 1, count, m_file) == count;
}

bool CFile::SeekToEnd() { return m_file && std::fseek(m_file, 0, SEEK_END) == 0; }

bool CFile::SeekToStart() { return m_file && std::fseek(m_file, 0, SEEK_SET) == 0; }

long long CFile::GetLength() {
    if (!m_file) return -1;
    long here = std::ftell(m_file);
    if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(m_file);
    std::fseek(m_file, here, SEEK_SET);
    return end;
}

bool CFile::TruncateHere() {
    if (!m_file || std::fflush(m_file) != 0) return false;
    long here = std::ftell(m_file);
    return here >= 0 && ftruncate(fileno(m_file), here) == 0;
}

bool CFile::ReadAll(const std::string& path, std::string& bytes, size_t maxSize) {
    CFile file;
    if (!file.Open(path, ModeRead)) return false;
    // Read in blocks until the end rather than trusting a length told up front (pipes, growing files).
    bytes.clear();
    char block[65536];
    for (;;) {
        size_t got = std::fread(block, 1, sizeof block, file.m_file);
        bytes.append(block, got);
        if (bytes.size() > maxSize) {
            errno = EFBIG;
            return false;
        }
        if (got < sizeof block) break;
    }
    return !std::ferror(file.m_file);
}
