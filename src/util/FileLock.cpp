#include "util/FileLock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Opens the file itself, never what a link names; a link in the way is removed and the open tried again.
int OpenWithoutFollowing(const std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // O_NONBLOCK only kept a FIFO from blocking
            return fd;
        }
        if (errno != ELOOP) return fd;
        if (unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    }
    errno = ELOOP;
    return -1;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `path` still names the file open as fd: another build may have removed or replaced it while we waited.
bool StillNamedBy(int fd, const std::string& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(held, named);
}

// A plain file with no other name: writing into it changes nothing but the build's own file.
bool IsOwnFile(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

int LockWithFlags(int fd, int flags) {
    int result;
    do result = flock(fd, flags);
    while (result != 0 && errno == EINTR);
    return result;
}

// Tries for about a second without blocking, tells `notice` who holds the lock, then waits as long as it takes.
int LockExclusive(int fd, const CFileLock::WaitNotice& notice) {
    for (int tries = 0; tries < 20; ++tries) {
        if (LockWithFlags(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EWOULDBLOCK) return -1;
        usleep(50000);
    }
    if (notice) notice(FlockHolderOf(fd));
    return LockWithFlags(fd, LOCK_EX);
}

void CloseKeepingErrno(int fd) {
    int savedErrno = errno;
    close(fd);
    errno = savedErrno;
}

}  // namespace

bool CFileLock::Acquire(const std::string& path, const WaitNotice& notice) {
    Release();
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = OpenWithoutFollowing(path);
        if (fd < 0) return false;
        if (LockExclusive(fd, attempt == 0 ? notice : WaitNotice()) != 0) {
            CloseKeepingErrno(fd);
            return false;
        }
        if (!StillNamedBy(fd, path)) {
            close(fd);
            continue;
        }
        if (IsOwnFile(fd)) {
            m_fd = fd;
            return true;
        }
        // A hard link of some other file, or a device or FIFO: its name is taken away, not its content written.
        if (unlink(path.c_str()) != 0) {
            CloseKeepingErrno(fd);
            return false;
        }
        close(fd);
    }
    errno = EAGAIN;
    return false;
}

void CFileLock::Release() {
    if (m_fd < 0) return;
    close(m_fd);  // closing the last descriptor of the open file releases its lock
    m_fd = -1;
}

// /proc/locks lines read "1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF"; waiting requests carry "->" after the
// number and are skipped.
pid_t FlockHolderOf(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) return 0;
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks) return 0;
    pid_t holder = 0;
    char kind[16], mode[16];
    long pid;
    unsigned devMajor, devMinor;
    unsigned long long inode;
    char line[256];
    while (holder == 0 && std::fgets(line, sizeof line, locks)) {
        if (std::sscanf(line, "%*d: %15s %*s %15s %ld %x:%x:%llu", kind, mode, &pid, &devMajor, &devMinor, &inode) != 6)
            continue;
        if (inode == info.st_ino && devMajor == major(info.st_dev) && devMinor == minor(info.st_dev) &&
            std::string(kind) == "FLOCK" && pid != getpid())
            holder = static_cast<pid_t>(pid);
    }
    std::fclose(locks);
    return holder;
}
