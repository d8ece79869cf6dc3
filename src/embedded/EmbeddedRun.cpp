/*
 * Runs one image on the process-wide machine and carries its output to the caller's list.
 * RunEmbeddedImage claims the busy flag, hands the machine a table of plain functions with the
 * list as their context, loads the image into memory it owns and then steps it. The small
 * functions cast that context back to the list and forward the call. Whether the image loads or
 * not, the machine is detached from the table before the closing message is shown.
 */
#include "embedded/EmbeddedRun.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <new>

#include "embedded/EmbeddedConfig.h"
#include "embedded/EmbeddedMachine.h"

namespace {

std::atomic<bool> g_runActive{false};

// IN 15 and the run time count from here: static initialisation, as the process starts.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

uint32_t ProcessMilliseconds(void*) {
    auto elapsed = std::chrono::steady_clock::now() - g_processStart;
    // Narrowing to 32 bits keeps the count modulo 2^32, so it starts again from 0 after about 49.7
    // days.
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

EmbeddedOutputList& ListOf(void* context) { return *static_cast<EmbeddedOutputList*>(context); }

void AddLine(void* context, const char* text, uint32_t length) { ListOf(context).AddLine({text, length}); }
void WriteConsole(void* context, const char* text, uint32_t length) { ListOf(context).WriteConsole({text, length}); }

void ReadLine(void* context, char* buffer, uint32_t capacity) {
    std::string line = ListOf(context).ReadLine();
    // One byte stays free for the NUL, so capacity must be at least 1: with 256, a line of 300
    // bytes keeps its first 255.
    size_t n = std::min<size_t>(line.size(), capacity - 1);
    line.copy(buffer, n);
    buffer[n] = 0;
}

void NoteDifference(void* context, uint32_t kind, int32_t detail, uint32_t address) {
    ListOf(context).NoteDifference(kind, detail, address);
}

// A null context means the caller gave no flag, so nothing is ever requested. Relaxed order is
// enough because no other data is read on the strength of the flag.
bool StopRequested(const void* context) {
    return context && static_cast<const std::atomic<bool>*>(context)->load(std::memory_order_relaxed);
}

// Marks the machine busy for the life of one run.
class RunGuard {
public:
    RunGuard() : m_owned(!g_runActive.exchange(true)) {}
    ~RunGuard() {
        // A guard that lost the exchange must leave the flag set, since it belongs to the run
        // still going.
        if (m_owned) g_runActive = false;
    }
    bool Owned() const { return m_owned; }

private:
    bool m_owned;
};

// The whole file, or nothing when it cannot be read or is larger than any image the machine takes.
struct FileBytes {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t length = 0;
};

bool ReadWholeFile(const std::string& path, FileBytes& file) {
    constexpr long kMaxFileBytes = long(embedded_config::kDesktopMaxMemoryBytes) + 36;
    std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!stream || std::fseek(stream.get(), 0, SEEK_END) != 0) return false;
    long length = std::ftell(stream.get());
    if (length < 0 || length > kMaxFileBytes || std::fseek(stream.get(), 0, SEEK_SET) != 0) return false;
    file.bytes.reset(new (std::nothrow) uint8_t[size_t(length) + 1]);
    file.length = uint32_t(length);
    return file.bytes && std::fread(file.bytes.get(), 1, size_t(length), stream.get()) == size_t(length);
}

// The image's memory, copied out of the file so the file's bytes can go before the run starts.
std::unique_ptr<uint8_t[]> LoadImage(const FileBytes& file) {
    int64_t size = EmbeddedMachine::ImageMemorySize(file.bytes.get(), file.length);
    if (size < 2) return nullptr;
    std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[size_t(size)]);
    if (!memory || EmbeddedMachine::Load(file.bytes.get(), file.length, memory.get(), uint32_t(size)) != 0) return nullptr;
    return memory;
}

}  // namespace

bool EmbeddedRunActive() { return g_runActive; }

EmbeddedRunOutcome RunEmbeddedImage(const std::string& path, EmbeddedOutputList& output,
                                    const std::atomic<bool>* stopRequest) {
    // Declared first and so destroyed last: the flag clears only after the image memory and the
    // host table are gone.
    RunGuard guard;
    if (!guard.Owned()) return EmbeddedRunOutcome::Busy;

    const EmbeddedHost host{&output, AddLine, WriteConsole, ReadLine, ProcessMilliseconds, NoteDifference};
    EmbeddedMachine::SetOutputList(&host);
    EmbeddedMachine::ResetStrings();
    std::unique_ptr<uint8_t[]> memory;
    {
        FileBytes file;
        if (ReadWholeFile(path, file)) memory = LoadImage(file);
    }
    if (!memory) {
        EmbeddedMachine::SetOutputList(nullptr);
        output.ShowMessage(EmbeddedMachine::kLoadFailedText);
        return EmbeddedRunOutcome::LoadFailed;
    }

    const uint32_t elapsed = EmbeddedMachine::RunSteps(StopRequested, stopRequest);
    // EXIT and run errors set the machine's stop flag, so a machine not stopped here was ended by
    // the request.
    const bool stopped = !EmbeddedMachine::Stopped();
    EmbeddedMachine::ReleaseMemory();
    EmbeddedMachine::SetOutputList(nullptr);

    char text[64];
    uint32_t n = EmbeddedMachine::FormatRunTime(text, int32_t(elapsed));
    output.ShowMessage(std::string_view(text, n));
    if (stopped) return EmbeddedRunOutcome::Stopped;
    return EmbeddedMachine::Failed() ? EmbeddedRunOutcome::RunError : EmbeddedRunOutcome::Exited;
}
