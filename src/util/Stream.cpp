#include "util/Stream.h"

#include <cstring>

int CStream::Eof() { return m_redirect != nullptr ? m_redirect->Eof() : DoEof(); }

// A read or write of nothing (or into nowhere) moves no bytes in any stream, so it is answered here and no
// implementation ever sees a negative length or a null buffer.
int CStream::Read(void* buffer, int length) {
    if (buffer == nullptr || length <= 0) return 0;
    return m_redirect != nullptr ? m_redirect->Read(buffer, length) : DoRead(buffer, length);
}

int CStream::Write(const void* buffer, int length) {
    if (buffer == nullptr || length <= 0) return 0;
    return m_redirect != nullptr ? m_redirect->Write(buffer, length) : DoWrite(buffer, length);
}

int CStream::Seek(long offset, int whence) {
    return m_redirect != nullptr ? m_redirect->Seek(offset, whence) : DoSeek(offset, whence);
}

long CStream::Tell() { return m_redirect != nullptr ? m_redirect->Tell() : DoTell(); }

int CStream::GetC() { return m_redirect != nullptr ? m_redirect->GetC() : DoGetC(); }

int CStream::PutC(int c) { return m_redirect != nullptr ? m_redirect->PutC(c) : DoPutC(c); }

int CStream::SetRedirect(CStream* target) {
    for (CStream* s = target; s != nullptr; s = s->m_redirect) {
        if (s == this) return -1;
    }
    m_redirect = target;
    return 0;
}

CStream& CStream::WriteText(const char* text) {
    if (text != nullptr) Write(text, static_cast<int>(std::strlen(text)));
    return *this;
}
