#pragma once
// Shared pieces of the IDE tests: a user interface that records every call, a scratch folder, file helpers.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ide/BuildHost.h"
#include "ide/KitFolders.h"

namespace idetest {

namespace fs = std::filesystem;

// Records the calls in order: "clear", "line: TEXT", "box: TEXT", "save: PATH".
class RecordingHost : public CBuildHost, public CBuildDocument {
public:
    void ClearMessages() override { calls.push_back("clear"); }
    void AddMessage(const std::string& line) override { calls.push_back("line: " + line); }
    void ShowMessageBox(const std::string& text) override { calls.push_back("box: " + text); }
    bool SaveDocument(const std::string& path) override {
        calls.push_back("save: " + path);
        return true;
    }
    std::vector<std::string> calls;
};

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag) {
        path = (fs::temp_directory_path() / ("kestrel-ide-" + tag + "-" + std::to_string(getpid()))).string();
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The fixture library folders, with tmp.a in `tempFolder`.
inline KitFolders FixtureFolders(const std::string& tempFolder) {
    KitFolders k;
    k.stdlibFolder = std::string(KESTREL_TEST_DATA) + "/stdlib";
    k.functionFolder = std::string(KESTREL_TEST_DATA) + "/function";
    k.tempFolder = tempFolder;
    return k;
}

} // namespace idetest
