#pragma once
// Writing a user's file so that a failure at any moment (a full disk, a kill, a power cut) leaves either the old
// file or the new one, whole, and says why.
//
// The bytes go to a temporary file beside the target; only when every write, the flush and fsync succeeded does it
// take the target's place, with the target's mode and (where the process may set it) owner. A file with other hard
// links is written in place instead, once the temporary copy is safe, so that every name sees the new text; should
// that in-place write fail, the temporary copy is kept and named. A link to the file is followed: the file it names
// is written and the link stays.
#include <string>
#include <sys/types.h>

struct SafeWriteOptions {
    // The mode of a file that did not exist yet, before the umask (0666 gives what every editor gives).
    mode_t newFileMode = 0666;
    // When set, the file gets exactly this mode whether it existed or not (a private journal: 0600).
    bool forceMode = false;
    mode_t forcedMode = 0600;
};

struct SafeWriteResult {
    bool ok = false;
    std::string reason;   // why it failed, in the system's words ("No space left on device")
    std::string keptCopy; // after a failed in-place write: the temporary file that holds the new bytes
};

SafeWriteResult WriteFileSafely(const std::string& path, const std::string& bytes, const SafeWriteOptions& options = {});
