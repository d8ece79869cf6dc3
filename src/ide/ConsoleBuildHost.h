#pragma once
// The build's user interface on a terminal (`kestrel --build`): each message-list line and each message-box text is
// printed as one line in the user's language, in the order the build produces them (oldest first); clearing the
// list prints nothing. The source on disk is the document, so saving it writes nothing.
#include <cstdio>

#include "ide/BuildHost.h"
#include "ide/SystemTextTranslation.h"
#include "util/Stream.h"

class CConsoleBuildHost : public CBuildHost, public CBuildDocument {
public:
    explicit CConsoleBuildHost(std::FILE* out) : m_out(out) {}

    void ClearMessages() override {}
    void AddMessage(const std::string& line) override { PrintLine(ShowInUserLanguage(line)); }
    void ShowMessageBox(const std::string& text) override { PrintLine(ShowInUserLanguage(text)); }
    bool SaveDocument(const std::string&) override { return true; }
    void ReportWaiting(const std::string& path, long holder) override;

    // The errno of the first line that could not be written completely (the final flush included), or 0.
    int OutputError() const { return m_outputError; }

private:
    void PrintLine(const std::string& text);

    std::FILE* m_out;
    int m_outputError = 0;
};

// A write-only stream over a stdio handle; `kestrel --build` attaches the compiler's diagnostics to stderr with it.
class CStdioWriteStream : public CStream {
public:
    explicit CStdioWriteStream(std::FILE* file) : m_file(file) {}

protected:
    int DoEof() override { return 1; }
    int DoRead(void*, int) override { return 0; }
    int DoWrite(const void* buffer, int length) override;
    int DoSeek(long, int) override { return -1; }
    long DoTell() override { return -1; }
    int DoPutC(int c) override;
    int DoGetC() override { return -1; }

private:
    std::FILE* m_file;
};
