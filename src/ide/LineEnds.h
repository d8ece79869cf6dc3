#pragma once
// A source file keeps the line ends it came with. The editor works with bare line feeds; saving writes the file's own
// ends back, so a file written on either system round-trips byte for byte. A new file gets line feeds.
#include <string>

enum class LineEnd { Lf, CrLf };

// The line end of a file's text: CR LF when its first line feed follows a carriage return, else LF (also for a text
// without any line feed).
LineEnd DetectLineEnd(const std::string& bytes);

// The text as the editor holds it: every CR LF pair becomes one line feed; a lone carriage return stays.
std::string ToEditorText(const std::string& bytes);

// The editor's text with `end` at the end of each line; nothing is added after the last line.
std::string ToFileText(const std::string& text, LineEnd end);
