// The firmware: at reset, run the program image linked into flash on the embedded machine, with
// the output list on the UART (one line each, as `kestrel --embedded-run` prints it), then the run
// time, and end the run through semihosting (status 0 after EXIT, 1 after a run error or a read after
// the end of input).
#include <stdint.h>

#include "Board.h"
#include "embedded/EmbeddedConfig.h"
#include "embedded/EmbeddedMachine.h"

// The image, put into flash by the build (an object made of the .bin file's bytes).
extern "C" const uint8_t kestrel_image_start[];
extern "C" const uint8_t kestrel_image_end[];

extern uint8_t g_programMemory[embedded_config::kBoardMemoryBytes];  // ProgramMemory.cpp

namespace {

void AddLine(void*, const char* text, uint32_t length) {
    BoardWrite(text, length);
    BoardWrite("\n", 1);
}

void WriteConsole(void*, const char* text, uint32_t length) { BoardWrite(text, length); }
void ReadLine(void*, char* buffer, uint32_t capacity) { BoardReadLine(buffer, capacity); }
uint32_t Milliseconds(void*) { return BoardMilliseconds(); }

const EmbeddedHost g_uart{nullptr, AddLine, WriteConsole, ReadLine, Milliseconds, nullptr};

void WriteLine(const char* text, uint32_t length) { AddLine(nullptr, text, length); }

bool InputEnded(const void*) { return BoardInputEnded(); }

}  // namespace

int main() {
    BoardInit();
    EmbeddedMachine::SetOutputList(&g_uart);
    EmbeddedMachine::ResetStrings();
    const uint32_t length = uint32_t(kestrel_image_end - kestrel_image_start);
    if (EmbeddedMachine::Load(kestrel_image_start, length, g_programMemory, sizeof g_programMemory) != 0) {
        WriteLine(EmbeddedMachine::kLoadFailedText, sizeof EmbeddedMachine::kLoadFailedText - 1);
        BoardExit(false);
    }
    uint32_t elapsed = EmbeddedMachine::RunSteps(InputEnded, nullptr);
    EmbeddedMachine::ReleaseMemory();
    char text[64];
    WriteLine(text, EmbeddedMachine::FormatRunTime(text, int32_t(elapsed)));
    BoardExit(!EmbeddedMachine::Failed() && !BoardInputEnded());
}
