#pragma once
// CMemoryStream: a CStream over a growable byte array with one read/write position.
//
// A Write ends the content where the write ends (writing inside the content drops what followed it);
// a PutC overwrites in place and never truncates. Seeks are not bounds-checked: a read from outside the
// content gives nothing, and a write past the end fills the gap with zero bytes.

#include <cstdint>

#include "util/GrowArray.h"
#include "util/Stream.h"

class CMemoryStream : public CStream {
public:
    CMemoryStream() = default;

    // The content written so far (not NUL-terminated) and its size.
    const char* Data() const { return m_content.Data(); }
    std::uint32_t Size() const { return m_content.Count(); }
    std::int32_t Position() const { return m_position; }
    std::int32_t Errors() const { return m_content.Errors(); }

protected:
    int DoEof() override;
    int DoRead(void* buffer, int length) override;
    int DoWrite(const void* buffer, int length) override;
    int DoSeek(long offset, int whence) override;
    long DoTell() override;
    int DoPutC(int c) override;
    int DoGetC() override;

private:
    std::int32_t m_position = 0;
    CGrowArray<char> m_content{1, true};
};
