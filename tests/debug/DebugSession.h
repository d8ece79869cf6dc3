#pragma once
// Shared pieces of the debugger's tests: a BASIC program built through the IDE's pipeline into a scratch
// folder, loaded with its debug information onto either machine, and an engine over it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "debug/DebugEngine.h"
#include "debug/DebugInfo.h"
#include "debug/DebugTarget.h"

namespace debugtest {

// Board: the embedded machine behind the firmware's debug stub, reached over the device link (InProcessBoard).
enum class Machine { Desktop, Embedded, Board };
const char* MachineName(Machine machine);

// A fresh folder under the system's temporary folder, removed with the object.
class Scratch {
public:
    explicit Scratch(const std::string& tag);
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

// Builds `source` (a .bas path) with the kit's own libraries; the image's path, or "" with the build's lines in
// `messages` when it failed.
std::string BuildBasic(const std::string& source, const std::string& tempFolder, std::string& messages);

// The world of a program in a test: the lines its INPUT reads, in order (then empty lines), and how many it
// asked for; a clock that moves on by 7 ms at every look; and what it printed.
struct ScriptedInput {
    std::vector<std::string> lines;
    std::size_t reads = 0;
    std::uint32_t clock = 0;
    std::string printed;
    std::string Next() { return reads < lines.size() ? lines[reads++] : (++reads, std::string()); }
    std::uint32_t Tick() { return clock += 7; }
};

// One program loaded on one machine, with the debug information beside its image and an engine over both.
class LoadedProgram {
public:
    virtual ~LoadedProgram() = default;
    virtual DebugTarget& Target() = 0;
    CDebugInfo& Info() { return m_info; }
    CDebugEngine& Engine() { return *m_engine; }
    ScriptedInput& Input() { return m_input; }

protected:
    void Attach(const std::string& image);
    ScriptedInput m_input;
    CDebugInfo m_info;
    std::unique_ptr<CDebugEngine> m_engine;
};

// Null when the image cannot be loaded. The embedded machine exists once per process: one program at a time.
std::unique_ptr<LoadedProgram> LoadProgram(Machine machine, const std::string& image);

// "LINE:COLUMN" for a statement of `mainFile`, "NAME:LINE:COLUMN" for one of another file, "end" when the
// program can run no further, "ADDRESSh" without a statement; a breakpoint or exception stop says so before.
std::string DescribeStop(const CDebugEngine& engine, const StopEvent& event, const std::string& mainFile);

}  // namespace debugtest
