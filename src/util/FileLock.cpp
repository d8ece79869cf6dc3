#include "util/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens the file itself, never what a link names; a link in the way is removed and the open tried again.
int OpenWithoutFollowing(const std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != ELOOP) return fd;
        if (unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    }
    errno = ELOOP;
    return -1;
}

// True when `path` still names the file open as fd: another build may have removed or replaced it while we waited.
bool StillNamedBy(int fd, const std::string& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

int LockExclusive(int fd) {
    int result;
    do result = flock(fd, LOCK_EX);
    while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

bool CFileLock::Acquire(const std::string& path) {
    Release();
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = OpenWithoutFollowing(path);
        if (fd < 0) return false;
        if (LockExclusive(fd) != 0) {
            int savedErrno = errno;
            close(fd);
            errno = savedErrno;
            return false;
        }
        if (StillNamedBy(fd, path)) {
            m_fd = fd;
            return true;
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
