#include "embedded/ConsoleEmbeddedOutput.h"

#include "embedded/EmbeddedConfig.h"

void ConsoleEmbeddedOutput::Write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), m_out);
    std::fflush(m_out);
}

void ConsoleEmbeddedOutput::AddLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), m_out);
    Write("\n");
}

void ConsoleEmbeddedOutput::ShowMessage(std::string_view text) { AddLine(text); }

void ConsoleEmbeddedOutput::WriteConsole(std::string_view text) { Write(text); }

// The machine keeps 255 bytes of a line; more is read and dropped here, so a huge line costs nothing.
std::string ConsoleEmbeddedOutput::ReadLine() {
    std::string line;
    int c;
    while ((c = std::fgetc(m_in)) != EOF && c != '\n') {
        if (line.size() < embedded_config::kLineBytes - 1) line += char(c);
    }
    return line;
}

int EmbeddedRunOnConsole(const std::string& imagePath) {
    ConsoleEmbeddedOutput output(stdout, stdin);
    return RunEmbeddedImage(imagePath, output) == EmbeddedRunOutcome::Exited ? 0 : 1;
}
