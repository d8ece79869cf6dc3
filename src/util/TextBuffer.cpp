#include "util/TextBuffer.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "util/Allocator.h"

namespace {
// The size of the area Format writes into before assigning; longer output is cut.
constexpr int kFormatScratchSize = 1000;
}  // namespace

CTextBuffer::CTextBuffer() {
    // The first block is allocated at once; the one character of this length reads as NUL.
    SetLength(1);
}

CTextBuffer::CTextBuffer(const CTextBuffer& other) : CTextBuffer() { Assign(other.Text(), other.Length()); }

CTextBuffer::CTextBuffer(CTextBuffer&& other) noexcept
    : m_length(std::exchange(other.m_length, 0)),
      m_text(std::exchange(other.m_text, nullptr)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

CTextBuffer& CTextBuffer::operator=(const CTextBuffer& other) {
    if (this != &other) Assign(other.Text(), other.Length());
    return *this;
}

CTextBuffer& CTextBuffer::operator=(CTextBuffer&& other) noexcept {
    if (this != &other) {
        Storage{m_text, m_capacity}.Free();
        m_length = std::exchange(other.m_length, 0);
        m_text = std::exchange(other.m_text, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

CTextBuffer::~CTextBuffer() { Storage{m_text, m_capacity}.Free(); }

void CTextBuffer::Storage::Free() const { FreeSizedBytes(text, static_cast<std::size_t>(capacity)); }

// The block rule. Blocks needed for the new length count three spare bytes, blocks assumed held for the
// current length count none, so the storage is replaced whenever the two differ, in either direction. The
// old storage is handed back instead of freed so that a source inside it stays readable until copied.
int CTextBuffer::Resize(int n, Storage& old) {
    old = Storage{};
    if (n < 0) return -1;
    long long needed = (static_cast<long long>(n) + 66) / 64;
    long long assumed = (static_cast<long long>(m_length) + 63) / 64;
    if (needed == assumed) {
        m_length = n;
        return 0;
    }
    long long bytes = needed * m_unit;
    if (bytes > INT_MAX) return -1;
    // Not zero-filled: Assign and Append write every byte up to the new terminator themselves, and
    // SetLength fills the rest (zeroing a long text's storage first would double the cost of its copy).
    char* storage = static_cast<char*>(AllocUninitialisedBytes(static_cast<std::size_t>(bytes)));
    if (storage == nullptr) return -1;
    if (m_text != nullptr) {
        std::strncpy(storage, m_text, static_cast<std::size_t>(m_length < n ? m_length : n));
        storage[n] = '\0';
        old = Storage{m_text, m_capacity};
    }
    m_text = storage;
    m_capacity = static_cast<int>(bytes);
    m_length = n;
    return 0;
}

int CTextBuffer::SetLength(int n) {
    const char* before = m_text;
    const int oldLength = m_length;
    Storage old;
    int result = Resize(n, old);
    old.Free();
    if (result == 0 && m_text != before) {
        // New storage: the characters the old text did not reach read as NUL, as do the first
        // allocation's (its terminator included, which Resize writes only after a copy).
        const int copied = before == nullptr ? 0 : (oldLength < n ? oldLength : n);
        const int end = before == nullptr ? n + 1 : n;
        std::memset(m_text + copied, 0, static_cast<std::size_t>(end - copied));
    }
    return result;
}

int CTextBuffer::Assign(const char* source, int n) {
    if (n < 0 || (source == nullptr && n > 0)) return -1;
    Storage old;
    if (Resize(n, old) < 0) return -1;
    if (n > 0) std::memmove(m_text, source, static_cast<std::size_t>(n));
    m_text[n] = '\0';
    old.Free();
    return 0;
}

int CTextBuffer::Assign(const char* text) {
    if (text == nullptr) return -1;
    std::size_t n = std::strlen(text);
    return n > INT_MAX ? -1 : Assign(text, static_cast<int>(n));
}

int CTextBuffer::Append(const char* source, int n) {
    if (n < 0 || (source == nullptr && n > 0)) return -1;
    long long total = static_cast<long long>(m_length) + n;
    if (total > INT_MAX) return -1;
    int oldLength = m_length;
    Storage old;
    if (Resize(static_cast<int>(total), old) < 0) return -1;
    if (n > 0) std::memmove(m_text + oldLength, source, static_cast<std::size_t>(n));
    m_text[total] = '\0';
    old.Free();
    return 0;
}

int CTextBuffer::Append(const char* text) {
    if (text == nullptr) return -1;
    std::size_t n = std::strlen(text);
    return n > INT_MAX ? -1 : Append(text, static_cast<int>(n));
}

int CTextBuffer::Append(char c) { return Append(&c, 1); }

int CTextBuffer::Format(const char* format, ...) {
    if (format == nullptr) return -1;
    char scratch[kFormatScratchSize];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(scratch, sizeof scratch, format, args);
    va_end(args);
    if (written < 0) return -1;
    return Assign(scratch, static_cast<int>(std::strlen(scratch)));
}

char& CTextBuffer::operator[](int i) {
    if (m_text != nullptr && i >= 0 && i <= m_length) return m_text[i];
    m_fallback = 0;  // a write to the fallback is lost
    return m_fallback;
}

char CTextBuffer::operator[](int i) const {
    if (m_text != nullptr && i >= 0 && i <= m_length) return m_text[i];
    return 0;
}

const char* CTextBuffer::Text() const { return m_text != nullptr ? m_text : ""; }
