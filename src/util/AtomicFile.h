#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a fresh temporary file beside
// the target (NAME.tmpPID-N), which is renamed over the target only once everything reached it. A reader (or a
// later run) sees the old file or the new one, never a mixture; a failed or killed write leaves the old file as it
// was. Only a plain file (or a link, or nothing) is replaced so: a device or FIFO at the name is written into,
// since replacing it would take the system's /dev/null or a reader's pipe away.
#include <cstddef>
#include <string>

// Writes `size` bytes to `path` as described above; true when the new file is in place. On failure the
// temporary file is removed, the target is untouched and errno tells why. A symbolic link at `path` is replaced
// by the new file (the file it pointed to is left alone); an existing file's permission bits are kept. A folder
// or a block device at `path` is refused (EISDIR, ENOTBLK). Temporaries of this pattern left beside `path` by a
// process that is gone (killed mid-write) are removed first.
bool WriteFileAtomically(const std::string& path, const void* bytes, std::size_t size);

// Removes the temporary files of the writes in progress. Safe in a signal handler: a tool stopped by a signal
// calls it so that the signal leaves nothing behind.
void RemovePendingTemporaries();
