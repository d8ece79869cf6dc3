#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a fresh temporary file beside
// the target, which is renamed over the target only once everything reached it. A reader (or a later run) sees
// the old file or the new one, never a mixture; a failed or killed write leaves the old file as it was.
#include <cstddef>
#include <string>

// Writes `size` bytes to `path` as described above; true when the new file is in place. On failure the
// temporary file is removed, the target is untouched and errno tells why. A symbolic link at `path` is replaced
// by the new file (the file it pointed to is left alone); an existing file's permission bits are kept.
bool WriteFileAtomically(const std::string& path, const void* bytes, std::size_t size);
