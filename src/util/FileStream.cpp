#include "util/FileStream.h"

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
enum Direction { kNone = 0, kReading = 1, kWriting = 2 };

// fopen, but a directory is no file: POSIX lets a directory open for reading, and every read of it then
// fails, so a text read from it would look like an empty file that assembles or compiles "successfully".
std::FILE* OpenFile(const char* path, const char* how) {
    std::FILE* file = std::fopen(path, how);
    if (file == nullptr) return nullptr;
    struct stat info;
    if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
}  // namespace

CFileStream::CFileStream() = default;

CFileStream::CFileStream(const char* path, int mode) { Open(path, mode); }

CFileStream::~CFileStream() { Close(); }

int CFileStream::Exists(const char* path) {
    if (path == nullptr) return 0;
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) return 0;
    std::fclose(file);
    return 1;
}

int CFileStream::Open(const char* path, int mode) {
    Close();
    if (path == nullptr) {
        m_console = 1;
        m_mode = mode;
        return 0;
    }
    bool binary = (mode & OpenBinary) != 0;
    int base = mode & ~OpenBinary;
    const char* how = nullptr;
    switch (base) {
        case OpenRead: how = binary ? "rb" : "r"; break;
        case OpenWrite: how = binary ? "wb" : "w"; break;
        case OpenReadWrite:
            if (Exists(path)) how = binary ? "rb+" : "r+";
            else how = binary ? "wb+" : "w+";
            break;
        case OpenAppend: how = binary ? "ab+" : "a+"; break;
        case OpenAppendPerWrite:
            if (StoreName(path) < 0) return -1;
            m_mode = OpenAppendPerWrite;
            return 0;
        default: return -1;
    }
    m_file = OpenFile(path, how);
    if (m_file == nullptr) return -1;
    m_mode = base;
    m_binary = binary;
    m_lastDirection = kNone;
    return 0;
}

// A build writes its working files through the descriptor its lock opened, so a link put at the name meanwhile
// is never followed.
int CFileStream::OpenDescriptor(int fd, int mode) {
    Close();
    bool binary = (mode & OpenBinary) != 0;
    int base = mode & ~OpenBinary;
    if (base != OpenRead && base != OpenWrite) return -1;
    if (lseek(fd, 0, SEEK_SET) != 0 || (base == OpenWrite && ftruncate(fd, 0) != 0)) return -1;
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return -1;
    m_file = fdopen(copy, base == OpenRead ? "rb" : "wb");
    if (m_file == nullptr) {
        ::close(copy);
        return -1;
    }
    m_mode = base;
    m_binary = binary;
    m_lastDirection = kNone;
    return 0;
}

int CFileStream::Close() {
    int result = 0;
    if (m_file != nullptr) {
        bool failed = std::ferror(m_file) != 0;
        if (std::fclose(m_file) != 0 || failed) result = -1;
    }
    m_file = nullptr;
    m_console = 0;
    m_name.Reset();
    m_name.SetGrowable(false);
    m_binary = false;
    m_lastDirection = kNone;
    return result;
}

bool CFileStream::IsOpen() const { return m_file != nullptr || m_console != 0 || NameStored(); }

bool CFileStream::NameStored() const { return m_mode == OpenAppendPerWrite && m_name.Count() > 0; }

// Keeps the name NUL-terminated in the name array, which grows only while the name is stored. A name that
// could not be stored whole is dropped: appending to a cut name would write to some other file.
int CFileStream::StoreName(const char* path) {
    m_name.Reset();
    m_name.SetGrowable(true);
    std::int32_t errorsBefore = m_name.Errors();
    std::uint32_t length = static_cast<std::uint32_t>(std::strlen(path));
    for (std::uint32_t i = 0; i < length; ++i) m_name.At(i) = path[i];
    m_name.At(length) = '\0';
    m_name.SetGrowable(false);
    if (m_name.Errors() == errorsBefore) return 0;
    m_name.Reset();
    return -1;
}

// Each write reaches the disk at once: open the stored name (appending to an existing file, creating a
// missing one), write, close. Other programs can read the file between two writes.
int CFileStream::AppendToNamedFile(const void* buffer, int length) {
    const char* name = m_name.Data();
    std::FILE* file = std::fopen(name, "r+");
    if (file != nullptr) {
        if (std::fseek(file, 0, SEEK_END) != 0) {
            std::fclose(file);
            return 0;
        }
    } else {
        file = std::fopen(name, "w");
        if (file == nullptr) return 0;
    }
    std::size_t written = std::fwrite(buffer, 1, static_cast<std::size_t>(length), file);
    if (std::fclose(file) != 0) return 0;
    return static_cast<int>(written);
}

// stdio wants a positioning call between reading and writing on an update stream; one is made whenever
// the direction changes, so callers may mix GetC and PutC on a mode 3 or 4 stream freely.
void CFileStream::PrepareFor(int direction) {
    if (m_lastDirection != kNone && m_lastDirection != direction) std::fseek(m_file, 0, SEEK_CUR);
    m_lastDirection = direction;
}

// A text stream reads a CR LF pair as one line feed; a lone CR stays.
int CFileStream::ReadTextByte() {
    int c = std::fgetc(m_file);
    if (c != '\r') return c;
    int next = std::fgetc(m_file);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, m_file);
    return c;
}

int CFileStream::DoEof() {
    if (m_console != 0 || m_file == nullptr) return 1;
    return std::feof(m_file) != 0 ? 1 : 0;
}

int CFileStream::DoRead(void* buffer, int length) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    if (m_console != 0) {
        // Console input stops at its end instead of filling the rest with end markers.
        int count = 0;
        for (; count < length; ++count) {
            int c = GetC();
            if (c == EOF) break;
            bytes[count] = static_cast<unsigned char>(c);
        }
        return count;
    }
    if (m_file == nullptr) return 0;
    PrepareFor(kReading);
    if (m_binary) return static_cast<int>(std::fread(buffer, 1, static_cast<std::size_t>(length), m_file));
    int count = 0;
    for (; count < length; ++count) {
        int c = ReadTextByte();
        if (c == EOF) break;
        bytes[count] = static_cast<unsigned char>(c);
    }
    return count;
}

int CFileStream::DoWrite(const void* buffer, int length) {
    if (m_console != 0) return static_cast<int>(std::fwrite(buffer, 1, static_cast<std::size_t>(length), stdout));
    if (m_file != nullptr) {
        PrepareFor(kWriting);
        return static_cast<int>(std::fwrite(buffer, 1, static_cast<std::size_t>(length), m_file));
    }
    if (NameStored()) return AppendToNamedFile(buffer, length);
    return 0;
}

int CFileStream::DoSeek(long offset, int whence) {
    if (m_console != 0 || m_file == nullptr) return -1;
    m_lastDirection = kNone;
    return std::fseek(m_file, offset, whence);
}

long CFileStream::DoTell() {
    if (m_console != 0 || m_file == nullptr) return -1;
    return std::ftell(m_file);
}

int CFileStream::DoPutC(int c) {
    if (m_console != 0) return std::putchar(c);
    if (m_file != nullptr) {
        PrepareFor(kWriting);
        return std::fputc(c, m_file);
    }
    if (NameStored()) {
        unsigned char byte = static_cast<unsigned char>(c);
        return AppendToNamedFile(&byte, 1) == 1 ? byte : -1;
    }
    return -1;
}

int CFileStream::DoGetC() {
    if (m_console != 0) return std::getchar();
    if (m_file == nullptr) return -1;
    PrepareFor(kReading);
    return m_binary ? std::fgetc(m_file) : ReadTextByte();
}
