// Embedded Run on a terminal (`kestrel --embedded-run IMG`): list lines and message-box texts on
// standard output, each followed by a line feed, in the order they come; OUT 0 straight to standard
// output; OUT 10-12 read standard input. Standard output is flushed after every write so the order
// holds when it is a pipe.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <utility>

#include "embedded/EmbeddedRun.h"

class ConsoleEmbeddedOutput : public EmbeddedOutputList {
public:
    // `imagePath` names the program in the warnings about the machine's differences (its map gives the line).
    ConsoleEmbeddedOutput(FILE* out, FILE* in, std::string imagePath = {})
        : m_out(out), m_in(in), m_imagePath(std::move(imagePath)) {}

    void AddLine(std::string_view text) override;
    void ShowMessage(std::string_view text) override;
    void WriteConsole(std::string_view text) override;
    std::string ReadLine() override;
    // A warning on stderr: "prog.bas:7: warning: text cut to 63 bytes on the embedded machine".
    void NoteDifference(uint32_t kind, int32_t detail, uint32_t address) override;

    // Set by the second read that found the input at its end.
    bool InputEnded() const { return m_inputEnded; }
    // The errno of the first write to the output that failed (a full disk, a closed pipe), or 0.
    int OutputError() const { return m_outputError; }
    // The run's stop request: the input has ended, or the output can take nothing more.
    const std::atomic<bool>& StopRequest() const { return m_stop; }

private:
    void Write(std::string_view text);

    FILE* m_out;
    FILE* m_in;
    std::string m_imagePath;
    int m_readsAtEnd = 0;  // reads that found no byte left to read
    bool m_inputEnded = false;
    int m_outputError = 0;
    std::atomic<bool> m_stop{false};
};

// Runs the image and answers the exit status: 0 after EXIT, 1 after a run error, a read after the end of
// input or when the image cannot be read.
int EmbeddedRunOnConsole(const std::string& imagePath);
