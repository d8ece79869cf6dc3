/*
 * Builds tmp.a from a BASIC source, in a file or in a string, with one loop that sorts each piece
 * into comment, USE line or plain text. The line map is told of each piece after it has been
 * handled, and the line for a USE finding is read back from it, so the order of these calls
 * matters. When no USE line turns up, the loop's output gives way to the source's own bytes and
 * the map is rebuilt to fit. A failure ends the gathering at once and travels up as false.
 */
#include "ide/UseGatherer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "ide/BuildDiagnostics.h"
#include "ide/File.h"
#include "ide/IdeTexts.h"
#include "ide/SourceLineReader.h"
#include "ide/TextFormat.h"
#include "util/TextLimits.h"
#include "util/Utf8.h"

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Upper case for the ASCII letters only, whatever the locale, so other bytes of a line pass through unchanged.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Why a file cannot be read, in the system's words.
std::string WhyUnreadable(const std::string& path) {
    // Relies on errno as the failed read left it, so it has to be called before anything else can
    // change it.
    if (errno == EFBIG) return "it is larger than " + std::to_string(kMaxProgramTextSize >> 20) + " MiB";
    std::error_code error;
    // Asked before fopen, since on Linux opening a directory for reading can succeed and the
    // answer would be "read error".
    if (std::filesystem::is_directory(path, error)) return std::strerror(EISDIR);
    // Cleared so that a failure which sets no errno falls back to ENOENT below.
    errno = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        return "read error";
    }
    return std::strerror(errno != 0 ? errno : ENOENT);
}

} // namespace

// `first` ends at the first character that is not white space, where InsertLibrary starts looking
// for quotes. In a blank piece it equals the size, and the piece is Plain.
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

bool CUseGatherer::Gather(const std::string& sourcePath, const std::string& tmpAPath, int tmpAFd) {
    Start(sourcePath);
    m_tmpAPath = tmpAPath;
    m_tmpAFd = tmpAFd;
    // A null m_memory is what sends Append to the file.
    m_memory = nullptr;
    CSourceLineReader source;
    if (!source.Open(sourcePath)) {
        // Worked out before the message box, which may change errno.
        const std::string why = WhyUnreadable(sourcePath);
        m_host.ShowMessageBox(IdeText::kOpenSourceFailed);
        Refuse(BuildError::SourceUnreadable, why, 0);
        return false;
    }
    return GatherLines(source, nullptr);
}

bool CUseGatherer::GatherText(const std::string& sourcePath, std::string_view sourceBytes, std::string& tmpA) {
    Start(sourcePath);
    m_tmpAPath.clear();
    m_tmpAFd = -1;
    tmpA.clear();
    m_memory = &tmpA;
    if (sourceBytes.size() > kMaxProgramTextSize) {
        // Set by hand so that WhyUnreadable gives the same words as for a file that is too large.
        errno = EFBIG;
        Refuse(BuildError::SourceUnreadable, WhyUnreadable(sourcePath), 0);
        return false;
    }
    CSourceLineReader source;
    source.OpenText(sourceBytes);
    return GatherLines(source, &sourceBytes);
}

// Drops the map and findings of an earlier run, so one gatherer can be used again; the two callers
// set the destination themselves.
void CUseGatherer::Start(const std::string& sourcePath) {
    m_sourcePath = sourcePath;
    m_lineNumber = 0;
    m_lines.Clear();
    m_diagnostics.clear();
}

bool CUseGatherer::GatherLines(CSourceLineReader& source, const std::string_view* sourceBytes) {
    CFile tmpA;
    bool sawUse = false;
    std::string piece;
    while (source.Next(piece)) {
        // Counts pieces, not true lines: a line of 300 characters adds two. Message-list lines use
        // this number, while findings use m_useLine.
        ++m_lineNumber;
        // A byte-order mark before the first line is no part of it (a USE line stays a USE line).
        if (m_lineNumber == 1) piece.erase(0, Utf8ByteOrderMarkLength(piece));
        size_t first;
        LineKind kind = Classify(piece, first);
        if (kind == LineKind::Comment) {
            m_lines.Skipped(m_sourcePath, piece);
            continue;
        }
        if (kind == LineKind::Use) {
            sawUse = true;
            // Read before Skipped is told of this piece, which would move the map on to the
            // following line.
            m_useLine = m_lines.CurrentLine(m_sourcePath);
            if (!InsertLibrary(piece, first, tmpA)) return false;
            m_lines.Skipped(m_sourcePath, piece);
            continue;
        }
        if (!Append(tmpA, piece)) return false;
        m_lines.Copied(m_sourcePath, piece);
    }
    // The file is closed before CopySourceExactly opens it again, and a failed close counts as a
    // failed write. It may never have been opened, as when every line is a comment.
    if (m_memory == nullptr && tmpA.IsOpen() && !tmpA.Close()) return TmpAWriteFailed();
    if (sawUse) return true;
    if (sourceBytes == nullptr) return CopySourceExactly(m_sourcePath);
    *m_memory = *sourceBytes;
    // The loop recorded comments as left out and CR LF as LF, which no longer fits the exact
    // bytes.
    m_lines.Clear();
    m_lines.Copied(m_sourcePath, *sourceBytes);
    return true;
}

// Bytes for the end of tmp.a: the file, or the text in memory.
bool CUseGatherer::Append(CFile& tmpA, std::string_view bytes) {
    if (m_memory != nullptr) {
        m_memory->append(bytes);
        return true;
    }
    // The file is opened only when the first bytes arrive.
    if (!OpenTmpAForAppend(tmpA)) return false;
    if (!tmpA.Write(bytes.data(), bytes.size())) return TmpAWriteFailed();
    return true;
}

// USE "NAME": the library's bytes and CR LF take the place of the line.
bool CUseGatherer::InsertLibrary(const std::string& piece, size_t first, CFile& tmpA) {
    std::string line;
    // Upper case keeps the length, so `first` still fits. From USE "math.bas" the quotes are found
    // at 4 and 13, and the name is MATH.BAS.
    for (char c : piece) line += Upper(c);
    size_t open = line.find('"', first);
    size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    if (close == std::string::npos) {
        m_host.AddMessage(FormatText(IdeText::kSyntaxErrorInLine, m_lineNumber));
        Refuse(BuildError::UseSyntax, {}, m_useLine);
        return false;
    }
    std::string path;
    // LibraryPathFor has already reported its own refusal.
    if (!LibraryPathFor(line.substr(open + 1, close - open - 1), path)) return false;
    std::string bytes;
    if (!CFile::ReadAll(path, bytes, kMaxProgramTextSize)) {
        bool tooLarge = errno == EFBIG;
        m_host.AddMessage(FormatText(IdeText::kLibraryMissing, m_lineNumber, path.c_str()));
        if (tooLarge)
            Refuse(BuildError::SourceUnreadable, path + ": " + WhyUnreadable(path), m_useLine);
        else
            Refuse(BuildError::LibraryMissing, path, m_useLine);
        return false;
    }
    // A library's byte-order mark could otherwise land in the middle of tmp.a.
    bytes.erase(0, Utf8ByteOrderMarkLength(bytes));
    // The CR LF ends a last line that has no end of its own, so the next source line cannot run on
    // from it.
    if (!Append(tmpA, bytes) || !Append(tmpA, "\r\n")) return false;
    m_lines.Copied(path, bytes);
    m_lines.Inserted("\r\n");
    return true;
}

// ".BAS" is tested first, so X.BAS.LIB is a function file.
bool CUseGatherer::LibraryPathFor(std::string name, std::string& path) {
    // The extension counts too: 19 bytes pass, 20 are refused. The name arrives in upper case, so
    // testing for capitals is enough.
    if (name.size() > kMaxUseName) {
        m_host.AddMessage(FormatText(IdeText::kUseNameTooLong, m_lineNumber));
        Refuse(BuildError::UseNameTooLong, name, m_useLine);
        return false;
    }
    if (name.find(".BAS") != std::string::npos)
        path = m_folders.functionFolder + "/" + name;
    else if (name.find(".LIB") != std::string::npos)
        path = m_folders.stdlibFolder + "/" + name;
    else {
        m_host.AddMessage(FormatText(IdeText::kSyntaxErrorInLine, m_lineNumber));
        Refuse(BuildError::UseSyntax, name, m_useLine);
        return false;
    }
    return true;
}

bool CUseGatherer::OpenTmpA(CFile& tmpA) {
    return m_tmpAFd >= 0 ? tmpA.OpenDescriptor(m_tmpAFd) : tmpA.Open(m_tmpAPath, CFile::ModeWriteExisting);
}

bool CUseGatherer::OpenTmpAForAppend(CFile& tmpA) {
    // Once open, the position is already at the end after the last write.
    if (tmpA.IsOpen()) return true;
    if (OpenTmpA(tmpA) && tmpA.SeekToEnd()) return true;
    return TmpAWriteFailed();
}

// The message box the build always showed, and a finding that names the file and the system's reason.
bool CUseGatherer::TmpAWriteFailed() {
    // Taken before the message box, which may change errno; EIO stands in when no reason was left.
    std::string reason = std::strerror(errno != 0 ? errno : EIO);
    m_host.ShowMessageBox(IdeText::kOpenTempFailed);
    Refuse(BuildError::OutputUnwritable, m_tmpAPath, 0, reason);
    return false;
}

// Without any USE line tmp.a is the source itself, comment lines and carriage returns included.
bool CUseGatherer::CopySourceExactly(const std::string& sourcePath) {
    // Read anew, because the reader's text has lost the CR of each pair.
    std::string bytes;
    if (!CFile::ReadAll(sourcePath, bytes, kMaxProgramTextSize)) {
        m_host.ShowMessageBox(IdeText::kOpenSourceFailed);
        return false;
    }
    CFile tmpA;
    // The loop may already have written lines here, so the copy starts at the front, and
    // truncating after the write ends the file at the copy's last byte.
    if (!OpenTmpA(tmpA) || !tmpA.SeekToStart() || !tmpA.Write(bytes) || !tmpA.TruncateHere() || !tmpA.Close())
        return TmpAWriteFailed();
    m_lines.Clear();
    m_lines.Copied(sourcePath, bytes);
    return true;
}

void CUseGatherer::Refuse(BuildError error, const std::string& subject, std::int32_t line, const std::string& detail) {
    SourcePlace place{line > 0 ? m_sourcePath : std::string(), line};
    m_diagnostics.push_back(MakeDiagnostic(DiagnosticSeverity::Error, place, m_sourcePath,
                                           static_cast<std::int32_t>(error), BuildErrorMessage(error, subject, detail)));
}
