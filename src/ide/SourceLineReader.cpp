/*
 * Loads a whole text into memory with each CR LF folded to LF, then hands it out piece by piece
 * from a moving position that both opening calls reset.
 */
#include "ide/SourceLineReader.h"

#include "ide/File.h"
#include "util/TextLimits.h"

bool CSourceLineReader::Open(const std::string& path) {
    std::string bytes;
    m_text.clear();
    m_pos = 0;
    if (!CFile::ReadAll(path, bytes, kMaxProgramTextSize)) return false;
    OpenText(bytes);
    return true;
}

void CSourceLineReader::OpenText(std::string_view bytes) {
    m_text.clear();
    m_pos = 0;
    m_text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only the CR of a pair goes; a lone CR stays, even as the last byte.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        m_text += bytes[i];
    }
}

bool CSourceLineReader::Next(std::string& piece) {
    if (m_pos >= m_text.size()) return false;
    size_t end = m_text.find('\n', m_pos);
    size_t length = end == std::string::npos ? m_text.size() - m_pos : end + 1 - m_pos;
    // A line of 300 characters and its LF comes out as 255, then 46.
    if (length > kPieceLength) length = kPieceLength;
    piece.assign(m_text, m_pos, length);
    m_pos += length;
    return true;
}
