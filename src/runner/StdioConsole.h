// The console host of the runner: the process's standard streams stand in for the window.
//
// StdioConsole is the stream the global streams are redirected to: writes go byte for byte to its
// output file; a read takes one line of its input file, cut as the window's line editor cuts it.
// StdioHost is the rest of the window, with nothing to show: events never arrive, pictures, redraws
// and the chart draw nothing, and every key reads as up. A run interrupted by a signal (RunInterrupt.h) reads
// no more input and skips the final key.
#pragma once

#include <cstdio>

#include "runner/RunnerEntry.h"
#include "runner/TerminalHost.h"
#include "util/Stream.h"

class StdioConsole : public CStream {
public:
    // Either file may be null (a write-only or read-only console). `flushFirst`, when given, is flushed
    // before every write, so that diagnostics on stderr keep their place after program output.
    StdioConsole(FILE* input, FILE* output, FILE* flushFirst = nullptr)
        : m_input(input), m_output(output), m_flushFirst(flushFirst) {}

    // One line into a buffer of `size` bytes: the characters up to and including the line feed, at
    // most size - 1 of them, then a NUL; the rest of a longer line is read and dropped. A CR right
    // before the line feed is dropped. At the end of input the text is what was read, possibly
    // empty. Returns the number of characters kept.
    int ReadLine(char* buffer, int size);
    // True once a second read found the input at its end (the first gets an empty text): a program
    // reading in a loop would otherwise spin forever on a closed input, so the run ends there.
    bool InputEnded() const { return m_readsAtEnd >= 2; }

protected:
    // What the machine asks after a line read: nonzero when the run must end for lack of input.
    int DoEof() override { return InputEnded() ? 1 : 0; }
    int DoRead(void* buffer, int length) override;
    int DoWrite(const void* buffer, int length) override;
    int DoSeek(long offset, int whence) override { return int(offset + whence); }
    long DoTell() override { return 0; }
    int DoPutC(int c) override;
    int DoGetC() override;

private:
    FILE* m_input;
    FILE* m_output;
    FILE* m_flushFirst;
    int m_readsAtEnd = 0;  // reads that found no byte left to read
};

class StdioHost : public TerminalHost, public RunnerHost {
public:
    // `input` is where the final key is read from; the key is waited for only when it is a terminal.
    explicit StdioHost(FILE* input = stdin);

    // No events arrive here. When stdout is not a terminal (a pipe, a file) it is flushed at every pump, so what
    // a long run printed is out within one pump interval and survives the run being killed.
    bool PumpEvent() override;
    void ConsoleChanged(std::size_t) override {}
    void ShowPicture(const Picture&) override {}
    void RedrawConsole() override {}
    ClientArea ClientSize() const override { return {544, 375}; }
    void DrawChart(const ChartGeometry&) override {}
    int32_t KeyState(uint8_t) const override { return 0; }

    void WaitFinalKey() override;
    void Close() override;

private:
    FILE* m_input;
    bool m_flushAtPump;
};
