#include "ide/UseGatherer.h"

#include "ide/File.h"
#include "ide/IdeTexts.h"
#include "ide/SourceLineReader.h"
#include "ide/TextFormat.h"

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Upper case for the ASCII letters only, whatever the locale, so other bytes of a line pass through unchanged.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

CUseGatherer::LineKind CUseGatherer::Classify(const std::string& piece, size_t& first) {
    first = 0;
    while (first < piece.size() && IsWhite(piece[first])) ++first;
    if (first < piece.size() && piece[first] == '\'') return LineKind::Comment;
    // Only the three letters are tested, so a line that starts with "user" or "useful" is a USE line too.
    if (piece.size() - first >= 3 && Upper(piece[first]) == 'U' && Upper(piece[first + 1]) == 'S' &&
        Upper(piece[first + 2]) == 'E')
        return LineKind::Use;
    return LineKind::Plain;
}

bool CUseGatherer::Gather(const std::string& sourcePath, const std::string& tmpAPath) {
    m_tmpAPath = tmpAPath;
    m_lineNumber = 0;
    CSourceLineReader source;
    if (!source.Open(sourcePath)) {
        m_host.ShowMessageBox(IdeText::kOpenSourceFailed);
        return false;
    }
    CFile tmpA;
    bool sawUse = false;
    std::string piece;
    while (source.Next(piece)) {
        ++m_lineNumber;
        size_t first;
        LineKind kind = Classify(piece, first);
        if (kind == LineKind::Comment) continue;
        if (kind == LineKind::Use) {
            sawUse = true;
            if (!InsertLibrary(piece, first, tmpA)) return false;
            continue;
        }
        if (!OpenTmpAForAppend(tmpA)) return false;
        if (!tmpA.Write(piece)) {
            m_host.ShowMessageBox(IdeText::kOpenTempFailed);
            return false;
        }
    }
    if (tmpA.IsOpen() && !tmpA.Close()) {
        m_host.ShowMessageBox(IdeText::kOpenTempFailed);
        return false;
    }
    return sawUse || CopySourceExactly(sourcePath);
}

// USE "NAME": the library's bytes and CR LF take the place of the line.
bool CUseGatherer::InsertLibrary(const std::string& piece, size_t first, CFile& tmpA) {
    std::string line;
    for (char c : piece) line += Upper(c);
    size_t open = line.find('"', first);
    size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    if (close == std::string::npos) {
        m_host.AddMessage(FormatText(IdeText::kSyntaxErrorInLine, m_lineNumber));
        return false;
    }
    std::string path;
    if (!LibraryPathFor(line.substr(open + 1, close - open - 1), path)) return false;
    std::string bytes;
    if (!CFile::ReadAll(path, bytes)) {
        m_host.AddMessage(FormatText(IdeText::kLibraryMissing, m_lineNumber, path.c_str()));
        return false;
    }
    if (!OpenTmpAForAppend(tmpA)) return false;
    if (!tmpA.Write(bytes) || !tmpA.Write("\r\n", 2)) {
        m_host.ShowMessageBox(IdeText::kOpenTempFailed);
        return false;
    }
    return true;
}

// ".BAS" is tested first, so X.BAS.LIB is a function file.
bool CUseGatherer::LibraryPathFor(std::string name, std::string& path) {
    if (name.size() > kMaxUseName) {
        m_host.AddMessage(FormatText(IdeText::kUseNameTooLong, m_lineNumber));
        return false;
    }
    if (name.find(".BAS") != std::string::npos)
        path = m_folders.functionFolder + "/" + name;
    else if (name.find(".LIB") != std::string::npos)
        path = m_folders.stdlibFolder + "/" + name;
    else {
        m_host.AddMessage(FormatText(IdeText::kSyntaxErrorInLine, m_lineNumber));
        return false;
    }
    return true;
}

bool CUseGatherer::OpenTmpAForAppend(CFile& tmpA) {
    if (tmpA.IsOpen()) return true;
    if (tmpA.Open(m_tmpAPath, CFile::modeWriteExisting) && tmpA.SeekToEnd()) return true;
    m_host.ShowMessageBox(IdeText::kOpenTempFailed);
    return false;
}

// Without any USE line tmp.a is the source itself, comment lines and carriage returns included.
bool CUseGatherer::CopySourceExactly(const std::string& sourcePath) {
    std::string bytes;
    if (!CFile::ReadAll(sourcePath, bytes)) {
        m_host.ShowMessageBox(IdeText::kOpenSourceFailed);
        return false;
    }
    CFile tmpA;
    if (!tmpA.Open(m_tmpAPath, CFile::modeWriteExisting) || !tmpA.Write(bytes) || !tmpA.TruncateHere() ||
        !tmpA.Close()) {
        m_host.ShowMessageBox(IdeText::kOpenTempFailed);
        return false;
    }
    return true;
}
