#pragma once
// CFileStream: a CStream over a buffered stdio file, the process's console, or (mode 32) a file name that
// every write opens, appends to and closes again.
//
// A stream opened without the binary bit reads a CR LF pair as one line feed, so text written on either
// kind of system reads the same; text written is written unchanged.

#include <cstdint>
#include <cstdio>

#include "util/GrowArray.h"
#include "util/Stream.h"

// The mode argument of CFileStream::Open: one base mode, plus OpenBinary for modes 1 to 4.
enum OpenMode : int {
    OpenRead = 1,           // "rb" / "r"
    OpenWrite = 2,          // "wb" / "w": create or truncate
    OpenReadWrite = 3,      // "rb+" / "r+" when the file exists, else "wb+" / "w+"
    OpenAppend = 4,         // "ab+" / "a+"
    OpenBinary = 8,         // selects the binary texts above
    OpenAppendPerWrite = 32 // the name is kept; each write opens, appends and closes
};

class CFileStream : public CStream {
public:
    CFileStream();
    // Unopened, then Open(path, mode) with its result dropped.
    CFileStream(const char* path, int mode);
    ~CFileStream() override;

    // 1 if the file can be opened for binary reading (it is closed again at once), else 0.
    virtual int Exists(const char* path);
    // Closes, then opens. A null path makes a console stream (standard input and output). 0, or -1 when
    // no file could be opened (the stream is then unopened and keeps its mode field).
    virtual int Open(const char* path, int mode);
    // A stream over a duplicate of the open descriptor `fd`, from the file's start (OpenRead or OpenWrite, plus
    // OpenBinary); OpenWrite empties the file first. The file is never looked up by name. 0, or -1 (errno set).
    int OpenDescriptor(int fd, int mode);
    // Back to unopened (the mode field is kept); 0, or -1 when what was written did not all reach the file.
    virtual int Close();

    // True when the stream has a file, the console or a stored name.
    bool IsOpen() const;
    bool IsConsole() const { return m_console != 0; }

protected:
    int DoEof() override;
    int DoRead(void* buffer, int length) override;
    int DoWrite(const void* buffer, int length) override;
    int DoSeek(long offset, int whence) override;
    long DoTell() override;
    int DoPutC(int c) override;
    int DoGetC() override;

private:
    int StoreName(const char* path);
    int AppendToNamedFile(const void* buffer, int length);
    int ReadTextByte();
    void PrepareFor(int direction);
    bool NameStored() const;

    std::FILE* m_file = nullptr;
    std::int32_t m_console = 0;
    CGrowArray<char> m_name{1, false};
    bool m_binary = false;
    int m_lastDirection = 0;  // 1 read, 2 write: stdio needs a seek between the two on an update stream
};
