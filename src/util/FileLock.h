#pragma once
// CFileLock: an exclusive lock (flock) on a working file that several builds share, held from Acquire until the
// object is destroyed or Release is called. Builds that lock the same file take turns; threads of one process do
// too, since each lock opens the file anew.
//
// The locked file is the build's own: whatever was at the path before (a symbolic link, a hard link of another
// file, a FIFO) is replaced by a fresh file, and the build writes through Descriptor(), never by name again, so
// nothing swapped in at the path while it runs is written to.
#include <functional>
#include <string>

#include <sys/types.h>

class CFileLock {
public:
    // Told once, after about a second of waiting, which process holds the lock (0 when that cannot be told).
    using WaitNotice = std::function<void(pid_t holder)>;

    CFileLock() = default;
    ~CFileLock() { Release(); }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Opens `path` (creating an empty file when there is none) and waits for the lock. A symbolic link, a file
    // with more than one name or anything but a plain file at `path` is removed and replaced by a file of its own.
    // False (errno set) when the file cannot be opened or locked.
    bool Acquire(const std::string& path, const WaitNotice& notice = {});
    void Release();
    bool Held() const { return m_fd >= 0; }
    // The locked file, open for reading and writing; -1 when no lock is held.
    int Descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};

// The process that holds a flock on the file open as `fd` (from /proc/locks), or 0 when none can be found.
pid_t FlockHolderOf(int fd);
