/*
 * Builds a program and gathers what came out into a BuildRecord, which GoldenLine turns into one
 * line of digests to compare. One way in runs the whole build pipeline on a copy of the source in
 * a work folder; the other hands a text to the compiler through memory streams. Both redirect the
 * global g_diagOut while they run, so builds must not overlap in one process. The pipeline's
 * messages go to a host object that logs them in order.
 */
#include "GoldenBuild.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "Sha256.h"
#include "basic/BasicCompiler.h"
#include "ide/BuildPipeline.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"

namespace {

// A file that cannot be opened reads as empty, the same as an empty one, so the caller checks
// first whether there is a file. Binary mode keeps the bytes, and so the digests, exact.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A std::string must not be built from a null pointer, hence the test. The size is passed along,
// so zero bytes inside the content are kept.
std::string ContentOf(const CMemoryStream& stream) {
    return stream.Data() == nullptr ? std::string() : std::string(stream.Data(), stream.Size());
}

// The search goes on after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: it would match everywhere and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The message list and the document, as the IDE gives them to the build.
class RecordingHost : public CBuildHost, public CBuildDocument {
public:
    // Logged instead of emptying the log, so the lines before a clear, and the clear itself, count
    // in the comparison.
    void ClearMessages() override { m_lines += "(clear)\n"; }
    void AddMessage(const std::string& line) override { m_lines += line + "\n"; }
    void ShowMessageBox(const std::string& text) override { m_lines += "(box) " + text + "\n"; }
    bool SaveDocument(const std::string&) override { return true; }
    const std::string& Lines() const { return m_lines; }

private:
    std::string m_lines;
};

// g_diagOut sent to memory for the lifetime of the object.
class DiagnosticsCapture {
public:
    DiagnosticsCapture() : m_previous(g_diagOut.GetRedirect()) { g_diagOut.SetRedirect(&m_stream); }
    // Runs before m_stream is destroyed, so g_diagOut is not left pointing at a dead stream.
    // Restoring the earlier target lets captures nest.
    ~DiagnosticsCapture() { g_diagOut.SetRedirect(m_previous); }
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;
    std::string Text() const { return ContentOf(m_stream); }

private:
    CStream* m_previous;
    CMemoryStream m_stream;
};

}  // namespace

BuildRecord BuildWithPipeline(const std::filesystem::path& source, const std::filesystem::path& kitRoot,
                              const std::filesystem::path& work) {
    // The source must not lie inside `work`, or it would be deleted here before it is copied.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    const std::filesystem::path copy = work / source.filename();
    std::filesystem::copy_file(source, copy);
    KitFolders folders{(kitRoot / "lib" / "stdlib").string(), (kitRoot / "lib" / "function").string(), work.string()};
    RecordingHost host;
    host.m_sourcePath = copy.string();
    CBuildPipeline pipeline(folders, host);
    BuildRecord record;
    std::string compilerLines;
    {
        DiagnosticsCapture capture;
        record.written = pipeline.Compile(host);
        compilerLines = capture.Text();
    }
    // Depends on the file and not on the result, so a failed build that got as far as tmp.cod
    // still records it.
    if (std::filesystem::exists(work / "tmp.cod")) record.vasm = ReadFile(work / "tmp.cod");
    std::filesystem::path image = copy;
    image.replace_extension(".bin");
    if (record.written) record.image = ReadFile(image);
    // The folder's name would otherwise make the digest depend on where the test runs.
    record.messages = ReplaceAll(host.Lines() + "--\n" + compilerLines, work.string(), "$WORK");
    return record;
}

BuildRecord CompileText(const std::string& text) {
    CMemoryStream in, out;
    in.Write(text.data(), static_cast<int>(text.size()));
    // Back to the start, so that the compiler reads the text just written.
    in.Seek(0, 0);
    DiagnosticsCapture capture;
    BasicCompiler compiler;
    BuildRecord record;
    record.written = compiler.compile(&in, &out) == 1;
    record.vasm = ContentOf(out);
    record.messages = capture.Text();
    return record;
}

std::string GoldenLine(const BuildRecord& record) {
    // "0" means written, like an exit status. A missing image gives "-", while an empty tmp.cod
    // text is still hashed, so the line has four fields either way.
    return std::string(record.written ? "0" : "1") + " " + Sha256Hex(record.vasm) + " " +
           (record.image.empty() ? std::string("-") : Sha256Hex(record.image)) + " " + Sha256Hex(record.messages);
}
