#pragma once
// CFile: the plain file service the IDE's commands build on. Bytes are read and written untranslated; opening
// reports success or failure and nothing else, so every caller words its own message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class CFile {
public:
    enum OpenMode {
        ModeRead,          // an existing file, for reading
        ModeWriteExisting, // an existing file, for writing, without truncating it
        ModeCreate,        // create the file or truncate it, for writing
    };

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // True on success. An open file is closed first.
    bool Open(const std::string& path, OpenMode mode);
    // Opens a duplicate of the descriptor `fd` for reading and writing, without truncating it: the file a lock
    // holds is written without its name being looked up again. True on success.
    bool OpenDescriptor(int fd);
    // Closes the file; true when everything written reached it (false as well when no file was open).
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }

    // Whole reads and writes: each returns true only when all `count` bytes went through.
    bool Read(void* buffer, size_t count);
    bool Write(const void* buffer, size_t count);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Appending is a seek to the end of a file opened for writing; rewriting one starts at its start.
    bool SeekToEnd();
    bool SeekToStart();
    // The file's length in bytes, or -1 when it cannot be told.
    long long GetLength();
    // Cuts the file at the current position (used when rewriting a file from its start).
    bool TruncateHere();

    // The whole content of the file at `path` into `bytes`; false when it cannot be opened or read, or (errno
    // EFBIG) when it holds more than `maxSize` bytes.
    static bool ReadAll(const std::string& path, std::string& bytes, size_t maxSize = SIZE_MAX);

private:
    std::FILE* m_file = nullptr;
};
