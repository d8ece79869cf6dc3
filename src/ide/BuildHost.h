#pragma once
// What the build pipeline needs of the IDE around it: a message list, a modal message box and the document. The IDE's
// window and the `kestrel --build` command line each supply their own, so both run the same build.
#include <string>

// The message list: the newest line is shown first; clearing removes every line.
class CMessageSink {
public:
    virtual ~CMessageSink() = default;
    virtual void ClearMessages() = 0;
    virtual void AddMessage(const std::string& line) = 0;
};

// A modal message box with an OK button only: it returns when the user has closed it.
class CMessageBoxService {
public:
    virtual ~CMessageBoxService() = default;
    virtual void ShowMessageBox(const std::string& text) = 0;
};

// The document as the build sees it: its three paths (empty when unset) and its save operation.
class CBuildDocument {
public:
    virtual ~CBuildDocument() = default;
    // Saves the document's text to `path`; the build ignores the result and goes on with what is on disk.
    virtual bool SaveDocument(const std::string& path) = 0;

    std::string m_sourcePath; // full path of the BASIC source; Compile refuses to run while it is empty
    std::string m_imagePath;  // the program image of the last build that got past the assembler
    std::string m_vasmPath;   // tmp.cod of the last build that compiled; empty after a failed compile
};

// The three together, as the Compile command uses them.
class CBuildHost : public CMessageSink, public CMessageBoxService {
public:
    // The build has waited a second for `path`, which another build (process `holder`, 0 when unknown) holds; it
    // goes on waiting. A host that has nowhere to say it leaves this as it is.
    virtual void ReportWaiting(const std::string& path, long holder) {
        (void)path;
        (void)holder;
    }
};
