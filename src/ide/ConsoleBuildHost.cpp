/*
 * Carries build output to stdio handles, flushing after each message line and each stream write;
 * the first failure on the message stream is remembered and silences later lines.
 */
#include "ide/ConsoleBuildHost.h"

#include <cerrno>

void CConsoleBuildHost::PrintLine(const std::string& text) {
    if (m_outputError != 0) return;  // the output is gone; the build goes on without it
    // A failing stdio call need not set errno, so it is cleared first and EIO stands in when it
    // stays 0; a failure thus never leaves m_outputError at 0.
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), m_out) == text.size() && std::fputc('\n', m_out) != EOF;
    if (std::fflush(m_out) != 0 || !written) m_outputError = errno != 0 ? errno : EIO;
}

void CConsoleBuildHost::ReportWaiting(const std::string& path, long holder) {
    if (holder > 0)
        std::fprintf(stderr, "kestrel: waiting for %s, which another build (process %ld) holds\n", path.c_str(), holder);
    else
        std::fprintf(stderr, "kestrel: waiting for %s, which another build holds\n", path.c_str());
}

int CStdioWriteStream::DoWrite(const void* buffer, int length) {
    if (length <= 0) return 0;
    int written = static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(length), m_file));
    std::fflush(m_file);
    return written;
}

int CStdioWriteStream::DoPutC(int c) {
    int result = std::fputc(c, m_file);
    std::fflush(m_file);
    return result == EOF ? -1 : result;
}
