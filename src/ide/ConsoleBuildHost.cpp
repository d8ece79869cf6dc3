/*
 * Sends build messages and compiler diagnostics to stdio handles, flushing after each write so
 * that a reader sees them as they come.
 */
#include "ide/ConsoleBuildHost.h"

void CConsoleBuildHost::PrintLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}

int CStdioWriteStream::DoWrite(const void* buffer, int length) {
    // A negative length would turn into a huge size_t below.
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
