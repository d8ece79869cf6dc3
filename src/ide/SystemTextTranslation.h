#pragma once
// The system's own texts (ide/IdeTexts.h, and the embedded machine's lines) stay Chinese wherever they are made: the
// build, the machines and their tests see them as they are. Each host shows them in the user's language on the way
// out, through ShowInUserLanguage: a whole text, a text with a path after it, a format with its numbers and names
// filled in. The catalog comes from the host (the Qt translation, when the user's language is not Chinese); with
// none, every text is shown as it is.
#include <functional>
#include <string>
#include <string_view>

// The translation of one of the system's texts (a format keeps its %d and %s); empty when there is none.
using SystemTextCatalog = std::function<std::string(const char* source)>;

// An empty catalog shows every text as it is (the Chinese user's view).
void SetSystemTextCatalog(SystemTextCatalog catalog);

// `text` in the user's language: every system text found in it is replaced by its translation.
std::string ShowInUserLanguage(std::string_view text);

// The same only when the whole of `text` is one system text (a plain one, or a format with its values): for lines
// that mix the machine's own words with a program's output, whose text is the program's and stays as it is.
std::string ShowWholeLineInUserLanguage(std::string_view text);
