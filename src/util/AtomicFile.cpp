#include "util/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporaries being written, by name, where a signal handler can find them. A slot is Free, Filling (its
// name being copied in) or Ready; the handler touches Ready slots only.
constexpr int kPendingSlots = 8;
constexpr std::size_t kPendingNameSize = 4096;
enum SlotState : int { Free, Filling, Ready };
std::atomic<int> g_slotState[kPendingSlots];
char g_slotName[kPendingSlots][kPendingNameSize];

int RememberPending(const std::string& name) {
    if (name.size() >= kPendingNameSize) return -1;
    for (int slot = 0; slot < kPendingSlots; ++slot) {
        int expected = Free;
        if (!g_slotState[slot].compare_exchange_strong(expected, Filling)) continue;
        std::memcpy(g_slotName[slot], name.c_str(), name.size() + 1);
        g_slotState[slot].store(Ready);
        return slot;
    }
    return -1;
}

void ForgetPending(int slot) {
    if (slot >= 0) g_slotState[slot].store(Free);
}

std::string TemporaryPrefixFor(const std::string& path) { return path + ".tmp"; }

// A name beside the target that no other writer (thread or process) picks at the same time.
std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return TemporaryPrefixFor(path) + std::to_string(getpid()) + "-" + std::to_string(counter++);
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
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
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

// "PID-N" with PID a process that no longer runs: the leftover of a write that was killed.
bool IsLeftoverSuffix(const std::string& suffix) {
    std::size_t dash = suffix.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == suffix.size()) return false;
    if (suffix.find_first_not_of("0123456789-") != std::string::npos || suffix.find('-', dash + 1) != std::string::npos)
        return false;
    long pid = std::strtol(suffix.c_str(), nullptr, 10);
    return pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveStaleTemporaries(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    std::string prefix = TemporaryPrefixFor(slash == std::string::npos ? path : path.substr(slash + 1));
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    int savedErrno = errno;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0 || !IsLeftoverSuffix(name.substr(prefix.size()))) continue;
        std::string leftover = folder + "/" + name;
        struct stat info;
        if (lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(leftover.c_str());
    }
    closedir(dir);
    errno = savedErrno;
}

// A character device or FIFO is written into as it is; a folder or block device is no place for the bytes.
bool WriteIntoSpecialFile(const std::string& path, const struct stat& info, const void* bytes, std::size_t size) {
    if (S_ISDIR(info.st_mode) || S_ISBLK(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : ENOTBLK;
        return false;
    }
    // O_NONBLOCK: a FIFO nobody reads fails at once (ENXIO) instead of waiting for a reader.
    int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bool ok = WriteAll(fd, static_cast<const char*>(bytes), size);
    int savedErrno = errno;
    ok = close(fd) == 0 && ok;
    if (!ok) errno = savedErrno;
    return ok;
}

bool ReplaceWithNewFile(const std::string& path, const void* bytes, std::size_t size) {
    RemoveStaleTemporaries(path);
    std::string temporary;
    int fd = CreateTemporary(path, temporary);
    if (fd < 0) return false;
    int slot = RememberPending(temporary);
    KeepPermissionsOf(path, fd);
    bool ok = WriteAll(fd, static_cast<const char*>(bytes), size);
    int savedErrno = errno;
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) {
        ForgetPending(slot);
        return true;
    }
    if (ok) savedErrno = errno;
    unlink(temporary.c_str());
    ForgetPending(slot);
    errno = savedErrno;
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* bytes, std::size_t size) {
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        return WriteIntoSpecialFile(path, info, bytes, size);
    return ReplaceWithNewFile(path, bytes, size);
}

void RemovePendingTemporaries() {
    for (int slot = 0; slot < kPendingSlots; ++slot)
        if (g_slotState[slot].load() == Ready) unlink(g_slotName[slot]);
}
