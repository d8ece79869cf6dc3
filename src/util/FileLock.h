#pragma once
// CFileLock: an exclusive lock (flock) on a working file that several builds share, held from Acquire until the
// object is destroyed or Release is called. Builds that lock the same file take turns; threads of one process do
// too, since each lock opens the file anew.
#include <string>

class CFileLock {
public:
    CFileLock() = default;
    ~CFileLock() { Release(); }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Opens `path` (creating an empty file when there is none) and waits for the lock. A symbolic link at `path`
    // is removed and replaced by a file of its own, so nothing written to the path afterwards goes through a link.
    // False (errno set) when the file cannot be opened or locked.
    bool Acquire(const std::string& path);
    void Release();
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
