#pragma once
// A word the user probably meant: the keyword or statement word nearest to a misspelt one, for messages that
// teach ("unknown statement PRIMT; did you mean PRINT?").
#include <string>

// The keyword or statement word within one edit (two for words of five letters or more: a letter changed, added,
// dropped, or two neighbours swapped) of `word`, compared without case; empty when none is that near, when the
// word is one already, or when it is no word.
std::string NearestKeyword(const std::string& word);
