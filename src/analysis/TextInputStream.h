#pragma once
// CTextInputStream: text in memory read the way the build reads its files through a text-mode CFileStream: a CR LF
// pair arrives as one line feed (a lone CR stays), every byte comes as 0..255, and the end is known only once a
// read has found it (as feof), so the compiler and the assembler see exactly what they see in a build.
#include <cstddef>
#include <string_view>

#include "util/Stream.h"

class CTextInputStream : public CStream {
public:
    // The text must outlive the stream.
    explicit CTextInputStream(std::string_view text) : m_text(text) {}

protected:
    int DoEof() override { return m_atEnd ? 1 : 0; }
    int DoRead(void* buffer, int length) override;
    int DoWrite(const void*, int) override { return 0; }
    int DoSeek(long offset, int whence) override;
    long DoTell() override { return static_cast<long>(m_pos); }
    int DoPutC(int) override { return -1; }
    int DoGetC() override;

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_atEnd = false;
};
