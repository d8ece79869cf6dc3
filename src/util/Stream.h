#pragma once
// CStream: a byte stream with an optional redirect target. When a target is set, every public operation
// is passed on to the target's public operation (so redirects chain); otherwise the stream's own
// implementation (the Do... operations) runs. A stream never owns its redirect target.

#include <cstdint>

class CStream {
public:
    CStream() = default;
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;
    virtual ~CStream() = default;

    virtual int Eof();                                 // nonzero at end of input
    virtual int Read(void* buffer, int length);        // bytes read
    virtual int Write(const void* buffer, int length); // bytes written
    virtual int Seek(long offset, int whence);         // 0 on success; whence 0 start, 1 current, 2 end
    virtual long Tell();                               // position, -1 if none
    virtual int GetC();                                // next byte, -1 at end
    virtual int PutC(int c);                           // the character, -1 on failure

    // Sets the target that every public operation is passed to; nullptr removes it. A target whose own
    // chain leads back to this stream would loop forever: it is refused (-1, redirect unchanged).
    int SetRedirect(CStream* target);
    CStream* GetRedirect() const { return m_redirect; }
    // Write(text, strlen(text)); returns the stream itself so calls chain. A null text writes nothing.
    CStream& WriteText(const char* text);

    // The mode field; its meaning belongs to the subclass (0 at construction).
    std::int32_t Mode() const { return m_mode; }

protected:
    virtual int DoEof() = 0;
    virtual int DoRead(void* buffer, int length) = 0;
    virtual int DoWrite(const void* buffer, int length) = 0;
    virtual int DoSeek(long offset, int whence) = 0;
    virtual long DoTell() = 0;
    virtual int DoPutC(int c) = 0;
    virtual int DoGetC() = 0;

    std::int32_t m_mode = 0;

private:
    CStream* m_redirect = nullptr;
};
