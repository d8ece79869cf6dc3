#pragma once
// Edits of whole lines that the editor applies to the lines of a selection: indenting and unindenting a block, and
// turning lines into BASIC comments and back. Plain text in, plain text out; the editor makes each one undo step.
#include <string>
#include <vector>

// The text of the line before the caret's new line that a new line starts with: its leading blanks and tabs.
std::string LeadingIndent(const std::string& line);

// Each line with `indent` put in front (empty lines stay empty).
std::vector<std::string> IndentLines(const std::vector<std::string>& lines, const std::string& indent);

// Each line with one step of indentation taken off its front: a tab, or up to `width` blanks.
std::vector<std::string> UnindentLines(const std::vector<std::string>& lines, int width);

// Comments the lines out with "' " after their indentation, or, when every line that is not blank already is a
// comment, takes that comment mark (and one blank after it) off again. Blank lines stay as they are.
std::vector<std::string> ToggleComment(const std::vector<std::string>& lines);
