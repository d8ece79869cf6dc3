/*
 * Gives the debugger's tests one way to build a BASIC program, load it on a chosen machine and put
 * its stops into words. A test writes its source into a scratch folder, builds an image there and
 * loads it; loading starts the machine first and then attaches the debug information and an
 * engine, because the information is checked against the memory the machine really holds. The
 * desktop and embedded machines share one scripted world for input, clock and printed text, while
 * the board is reached over its link. Each program object owns its machine's session and ends it
 * when destroyed.
 */
#include "DebugSession.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "InProcessBoard.h"
#include "debug/DesktopTarget.h"
#include "debug/DeviceTarget.h"
#include "debug/EmbeddedTarget.h"
#include "embedded/EmbeddedHost.h"
#include "embedded/EmbeddedMachine.h"
#include "ide/BuildPipeline.h"
#include "ide/ConsoleBuildHost.h"
#include "ide/KitFolders.h"
#include "vm/ProgramImage.h"
#include "vm/ServiceNumbers.h"
#include "vm/VirtualMachine.h"

namespace debugtest {

namespace fs = std::filesystem;

const char* MachineName(Machine machine) {
    // Indexed by the value of the enumeration, so the names must keep the order Desktop, Embedded,
    // Board, and a new machine needs its name here.
    static const char* const kNames[] = {"desktop", "embedded", "board"};
    return kNames[static_cast<int>(machine)];
}

Scratch::Scratch(const std::string& tag) {
    // The process number keeps test processes running side by side apart. Two objects with the
    // same tag in one process would share a folder, and the second would empty it.
    m_path = (fs::temp_directory_path() / ("kestrel-debug-" + tag + "-" + std::to_string(getpid()))).string();
    // Clears what an earlier process with the same number may have left.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

Scratch::~Scratch() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the process.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

// Read as binary, so images come through byte for byte. A file that cannot be opened gives an
// empty text, not an error.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the function returns.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string BuildBasic(const std::string& source, const std::string& tempFolder, std::string& messages) {
    KitFolders folders;
    folders.stdlibFolder = std::string(KESTREL_LIB_FOLDER) + "/stdlib";
    folders.functionFolder = std::string(KESTREL_LIB_FOLDER) + "/function";
    folders.tempFolder = tempFolder;
    // The build host prints to a C stream; a temporary file catches its lines so that they can be
    // handed back.
    std::FILE* out = std::tmpfile();
    CConsoleBuildHost host(out);
    host.m_sourcePath = source;
    CBuildPipeline pipeline(folders, host);
    const bool written = pipeline.Compile(host);
    // The position after the last write is the length of the output. It has to be taken before the
    // rewind, which sets it to 0.
    messages.assign(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    messages.resize(std::fread(messages.data(), 1, messages.size(), out));
    std::fclose(out);
    // Cuts four characters, so `source` must end in a three-letter extension: dir/t.bas gives
    // dir/t.bin.
    return written ? source.substr(0, source.size() - 4) + ".bin" : std::string();
}

// Needs a working Target() and a program that is loaded but has not run yet: the whole memory is
// read back and compared with the debug information, and a program that had already written to its
// variables would no longer match.
void LoadedProgram::Attach(const std::string& image) {
    std::vector<std::uint8_t> memory(Target().MemorySize());
    Target().ReadMemory(0, memory.data(), static_cast<std::uint32_t>(memory.size()));
    // Missing, malformed and stale information end alike, with an empty table. The engine then
    // still works, but stops have no statement and are described by address.
    if (!m_info.Read(CDebugInfo::PathBeside(image)) || !m_info.Matches(memory.data(), static_cast<std::uint32_t>(memory.size())))
        m_info = CDebugInfo();
    // File names are stored relative to the folder of the debug information, which lies beside the
    // image, so that folder completes them.
    m_info.RootFiles(fs::path(image).parent_path().string() + "/");
    m_engine = std::make_unique<CDebugEngine>(Target(), m_info);
}

namespace {

// Cuts a line that is too long and always ends it with a zero: 10 characters into a buffer of 8
// copy 7. A capacity of 0 would wrap around in the subtraction, so both callers check for it
// first.
void CopyLine(const std::string& line, char* buffer, std::size_t capacity) {
    const std::size_t n = std::min(line.size(), capacity - 1);
    std::memcpy(buffer, line.data(), n);
    buffer[n] = '\0';
}

// The desktop machine reading its console lines and its clock from the test's script instead of the process's
// stdin and clock, and printing into the script.
class ScriptedMachine : public VirtualMachine {
public:
    explicit ScriptedMachine(ScriptedInput& input) : m_input(input) {}

    int32_t InputHook(int32_t service) override {
        // Just the clock is scripted, giving 7, 14, 21 and so on, so runs are repeatable; other
        // services go to the real machine.
        return service == services::InClock ? static_cast<int32_t>(m_input.Tick()) : VirtualMachine::InputHook(service);
    }
    void OutputHook(int32_t port, int32_t value) override {
        std::string_view text;
        switch (port) {
        case services::OutPrintIntLine: m_input.printed += std::to_string(value) + "\n"; break;
        case services::OutPrintInt: m_input.printed += std::to_string(value); break;
        case services::OutPrintTextLine: case services::OutPrintText:
            // A reference that does not resolve prints nothing, not even the line break.
            if (ResolveString(value, text)) m_input.printed += std::string(text) + (port == services::OutPrintTextLine ? "\n" : "");
            break;
        case services::OutPrintChar: m_input.printed += static_cast<char>(value & 0xFF); break;
        default: VirtualMachine::OutputHook(port, value); break;
        }
    }

protected:
    void ReadConsoleLine(char* buffer, std::int32_t size) override {
        if (size > 0) CopyLine(m_input.Next(), buffer, static_cast<std::size_t>(size));
    }

private:
    ScriptedInput& m_input;
};

class DesktopProgram : public LoadedProgram {
public:
    bool Load(const std::string& image) {
        ProgramImage file;
        // The image is handed to the machine only after it was read successfully; the order of the
        // condition ensures it.
        if (ReadImageFile(image, file) != ImageStatus::Ok ||
            m_machine.Load(file.size, file.memory.data(), file.registers) != 0)
            return false;
        Attach(image);
        return true;
    }
    DebugTarget& Target() override { return m_target; }

private:
    ScriptedMachine m_machine{m_input};
    // Declared after the machine it refers to, so it is built later and destroyed earlier.
    DesktopTarget m_target{m_machine};
};

class EmbeddedProgram : public LoadedProgram {
public:
    ~EmbeddedProgram() override {
        // The embedded machine's state is static and outlives this object. It must let go of
        // m_host and m_memory before they are destroyed, or the next program would start with
        // dangling pointers.
        EmbeddedMachine::SetOutputList(nullptr);
        EmbeddedMachine::ReleaseMemory();
    }
    bool Load(const std::string& image) {
        const std::string bytes = ReadText(image);
        const auto* file = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const std::int64_t size = EmbeddedMachine::ImageMemorySize(file, static_cast<std::uint32_t>(bytes.size()));
        // Also catches negative results, before the size is converted to an unsigned one.
        if (size < 2) return false;
        m_memory.assign(static_cast<std::size_t>(size), 0);
        // Output list, strings and stop state belong to the process, not to this object, so a
        // previous program's leftovers are replaced here around the load.
        EmbeddedMachine::SetOutputList(&m_host);
        EmbeddedMachine::ResetStrings();
        if (EmbeddedMachine::Load(file, static_cast<std::uint32_t>(bytes.size()), m_memory.data(),
                                  static_cast<std::uint32_t>(size)) != 0)
            return false;
        EmbeddedMachine::ClearStop();
        m_target = std::make_unique<EmbeddedTarget>(reinterpret_cast<const std::uint32_t*>(bytes.data()));
        Attach(image);
        return true;
    }
    DebugTarget& Target() override { return *m_target; }

private:
    static void ReadLine(void* context, char* buffer, std::uint32_t capacity) {
        if (capacity > 0) CopyLine(static_cast<ScriptedInput*>(context)->Next(), buffer, capacity);
    }
    std::vector<std::uint8_t> m_memory;
    std::unique_ptr<EmbeddedTarget> m_target;
    static ScriptedInput& World(void* context) { return *static_cast<ScriptedInput*>(context); }
    // The context is the scripted input, which the plain function pointers need because they
    // cannot capture anything. The first printer adds a line break, the second does not.
    EmbeddedHost m_host{&m_input,
                        [](void* c, const char* text, std::uint32_t n) { World(c).printed += std::string(text, n) + "\n"; },
                        [](void* c, const char* text, std::uint32_t n) { World(c).printed += std::string(text, n); },
                        &EmbeddedProgram::ReadLine, [](void* c) -> std::uint32_t { return World(c).Tick(); }, nullptr};
};

// Uploaded to the in-process board and started under its debug stub, as `kestrel --device-dap` does.
class BoardProgram : public LoadedProgram {
public:
    ~BoardProgram() override {
        // A target exists only once debugging has started; a load that failed before that sends no
        // stop. The board and the link are still alive here, as members go after this body.
        if (m_target) LinkHostStop(m_host);
    }
    bool Load(const std::string& image) {
        const std::string bytes = ReadText(image);
        m_image.assign(bytes.begin(), bytes.end());
        LinkHostInit(m_host, m_board.Transport());
        LinkDebugStatus start{};
        if (LinkHostHello(m_host) != LinkResult::kOk ||
            LinkHostUpload(m_host, m_image.data(), std::uint32_t(m_image.size()), nullptr, nullptr) != LinkResult::kOk ||
            LinkHostDebugStart(m_host, &start) != LinkResult::kOk)
            return false;
        // The script is not connected to the board: a program that asks for a line is told that
        // its input has ended.
        m_target = std::make_unique<DeviceTarget>(m_host, m_image, start, [](std::string&, bool) {
            return DeviceTarget::Line::Ended;
        });
        Attach(image);
        return true;
    }
    DebugTarget& Target() override { return *m_target; }

private:
    InProcessBoard m_board;
    LinkHost m_host{};
    std::vector<std::uint8_t> m_image;
    std::unique_ptr<DeviceTarget> m_target;
};

}  // namespace

std::unique_ptr<LoadedProgram> LoadProgram(Machine machine, const std::string& image) {
    if (machine == Machine::Board) {
        auto program = std::make_unique<BoardProgram>();
        // On failure the object is destroyed on return, and its destructor undoes what the load
        // had already set up.
        if (program->Load(image)) return program;
        return nullptr;
    }
    if (machine == Machine::Desktop) {
        auto program = std::make_unique<DesktopProgram>();
        if (program->Load(image)) return program;
        return nullptr;
    }
    auto program = std::make_unique<EmbeddedProgram>();
    if (program->Load(image)) return program;
    return nullptr;
}

std::string DescribeStop(const CDebugEngine& engine, const StopEvent& event, const std::string& mainFile) {
    // Comes first, so a final stop reads "end" whatever its reason.
    if (event.Terminal()) return "end";
    // Exceptions alone get a prefix; a stop at a breakpoint reads like one after a step. Error 5
    // inside a statement of a library gives for example "error 5 NUMBERS.BAS:3:1+".
    std::string prefix = event.reason == StopReason::Exception ? "error " + std::to_string(event.errorCode) + " " : "";
    if (event.statement == nullptr) {
        char text[32];
        std::snprintf(text, sizeof text, "%xh", event.address);
        return prefix + text;
    }
    // Compared without its folder, so `mainFile` must be a bare file name.
    const std::string file = fs::path(engine.Info().FileName(event.statement->file)).filename().string();
    std::string place = std::to_string(event.statement->line) + ":" + std::to_string(event.statement->column);
    if (event.address != event.statement->address) place += "+";  // inside the statement, not at its start
    return prefix + (file == mainFile ? place : file + ":" + place);
}

}  // namespace debugtest
