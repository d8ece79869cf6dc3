#pragma once
// CTextBuffer: the kit's string type. NUL-terminated text held in whole 64-byte blocks.

#include <cstdint>

class CTextBuffer {
public:
    CTextBuffer();
    CTextBuffer(const CTextBuffer& other);
    CTextBuffer(CTextBuffer&& other) noexcept;
    CTextBuffer& operator=(const CTextBuffer& other);
    CTextBuffer& operator=(CTextBuffer&& other) noexcept;
    virtual ~CTextBuffer();

    // Sets the length to n by the block rule; 0, or -1 when storage cannot be had (buffer unchanged).
    // When the storage is kept nothing is written into it, so no terminator is added.
    int SetLength(int n);
    // The text becomes the n bytes at source followed by a NUL; 0 or -1. The source may lie in this buffer.
    int Assign(const char* source, int n);
    int Assign(const char* text);  // the whole NUL-terminated text
    // The n bytes at source are added after the text, followed by a NUL; 0 or -1. The source may lie in
    // this buffer (appending a text to itself).
    int Append(const char* source, int n);
    int Append(const char* text);  // the whole NUL-terminated text
    int Append(char c);            // one character
    // printf-style formatting into a 1000-byte scratch area, then Assign. Output longer than 999
    // characters is cut after the 999th. 0, or -1 when storage cannot be had (buffer unchanged).
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Safe index: for 0 <= i <= Length() the character at i (at Length() the terminator), otherwise the
    // fallback character, whose writes are lost.
    char& operator[](int i);
    char operator[](int i) const;

    // The text for library calls: the storage, or "" before the first allocation.
    const char* Text() const;
    int Length() const { return m_length; }
    int Unit() const { return m_unit; }
    // Bytes of storage held (a whole number of units); 0 before the first allocation.
    int Capacity() const { return m_capacity; }

private:
    // A block of storage and its size, as it was allocated.
    struct Storage {
        char* text = nullptr;
        int capacity = 0;
        void Free() const;
    };
    int Resize(int n, Storage& old);

    std::int32_t m_length = 0;
    std::int32_t m_unit = 64;
    char* m_text = nullptr;
    char m_fallback = 0;
    std::int32_t m_capacity = 0;
};
