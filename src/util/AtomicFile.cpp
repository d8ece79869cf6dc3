#include "util/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name beside the target that no other writer (thread or process) picks at the same time.
std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// Created like any new file (mode 0666 less the umask), so the image gets the permissions fopen would give it.
int CreateTemporary(const std::string& path, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryNameFor(path);
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A file being replaced keeps its permission bits (a user who made an image read-only for others keeps that).
void KeepPermissionsOf(const std::string& path, int fd) {
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) fchmod(fd, info.st_mode & 07777);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* bytes, std::size_t size) {
    std::string temporary;
    int fd = CreateTemporary(path, temporary);
    if (fd < 0) return false;
    KeepPermissionsOf(path, fd);
    bool ok = WriteAll(fd, static_cast<const char*>(bytes), size);
    int savedErrno = errno;
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    if (ok) savedErrno = errno;
    unlink(temporary.c_str());
    errno = savedErrno;
    return false;
}
