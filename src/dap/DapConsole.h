#pragma once
// CDapConsole: the desktop machine's console while a client debugs it. What the program writes becomes output
// events of one category; a line it reads comes from the session's input lines (given with the launch, or
// typed into the client's debug console), waiting for one while there is none.
#include <utility>

#include "dap/DapInputQueue.h"
#include "dap/DapMachine.h"
#include "util/Stream.h"

class CDapConsole : public CStream {
public:
    // `input` may be null for a console that is only written (the diagnostics).
    CDapConsole(DapOutput output, std::string category, CDapInputQueue* input)
        : m_output(std::move(output)), m_category(std::move(category)), m_input(input) {}

    // While the machine runs at full speed a pause may interrupt a read (see CDapInputQueue).
    void SetInterruptible(bool interruptible) { m_interruptible = interruptible; }
    // True once after a read that a pause interrupted: the machine's run stopped there as at the end of input.
    bool TakeInterrupted() { return std::exchange(m_interrupted, false); }

protected:
    int DoEof() override { return m_inputEnded ? 1 : 0; }
    // One line with its line feed, at most length - 1 bytes, NUL-ended (as the runner's console reads).
    int DoRead(void* buffer, int length) override;
    int DoWrite(const void* buffer, int length) override;
    int DoSeek(long offset, int whence) override { return int(offset + whence); }
    long DoTell() override { return 0; }
    int DoPutC(int c) override;
    int DoGetC() override { return -1; }

private:
    DapOutput m_output;
    std::string m_category;
    CDapInputQueue* m_input;
    bool m_inputEnded = false;
    bool m_interruptible = false;
    bool m_interrupted = false;
};
