#include "ide/SafeFileWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Reason(int error) { return std::strerror(error); }

// The file a path names once its links are followed; the path itself when it names nothing yet.
std::string ResolvedTarget(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every byte, through short writes and interrupted calls; false with errno set otherwise.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// A closed file descriptor, whatever happens on the way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    // close() reports a write error that an earlier write could not (NFS); false with errno set.
    bool Close() {
        if (m_fd < 0) return true;
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The temporary copy: written, flushed to the disk, with the mode and owner the target will keep.
SafeWriteResult WriteTemporary(const std::string& temporary, int fd, const std::string& bytes, mode_t mode,
                               const struct stat* existing) {
    Descriptor file(fd);
    SafeWriteResult result;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0 && ::fchmod(fd, mode) == 0;
    // A file owned by someone else stays theirs where this process may give it back (root may).
    if (ok && existing && (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid()))
        (void)!::fchown(fd, existing->st_uid, existing->st_gid);
    if (ok) ok = file.Close();
    if (!ok) {
        result.reason = Reason(errno);
        ::unlink(temporary.c_str());
        return result;
    }
    result.ok = true;
    return result;
}

// A file with other names: its own inode takes the new bytes, so every name sees them.
SafeWriteResult WriteInPlace(const std::string& target, const std::string& temporary, const std::string& bytes) {
    SafeWriteResult result;
    Descriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    bool ok = file.Get() >= 0 && WriteAll(file.Get(), bytes) && ::ftruncate(file.Get(), off_t(bytes.size())) == 0 &&
              ::fsync(file.Get()) == 0 && file.Close();
    if (!ok) {
        result.reason = Reason(errno);
        result.keptCopy = temporary;
        return result;
    }
    ::unlink(temporary.c_str());
    result.ok = true;
    return result;
}

// The new name must reach the disk too, or a power cut could bring the old file back.
void SyncFolder(const std::string& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) (void)::fsync(dir.Get());
}

} // namespace

SafeWriteResult WriteFileSafely(const std::string& path, const std::string& bytes, const SafeWriteOptions& options) {
    SafeWriteResult result;
    const std::string target = ResolvedTarget(path);
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        result.reason = S_ISDIR(info.st_mode) ? Reason(EISDIR) : "not a regular file";
        return result;
    }
    // A file the user may not write stays as it is, even where the folder would let it be replaced.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        result.reason = Reason(errno);
        return result;
    }
    const mode_t mode = options.forceMode ? options.forcedMode
                        : exists          ? (info.st_mode & 07777)
                                          : (options.newFileMode & ~CurrentUmask() & 0777);
    std::string temporary = FolderOf(target) + "/." + NameOf(target) + ".kestrel-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        result.reason = Reason(errno);
        return result;
    }
    result = WriteTemporary(temporary, fd, bytes, mode, exists ? &info : nullptr);
    if (!result.ok) return result;
    if (exists && info.st_nlink > 1) return WriteInPlace(target, temporary, bytes);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        result.ok = false;
        result.reason = Reason(errno);
        ::unlink(temporary.c_str());
        return result;
    }
    SyncFolder(FolderOf(target));
    return result;
}
