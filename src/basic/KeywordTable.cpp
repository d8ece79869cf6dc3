/*
 * Holds the reserved words and the statement words, and matches text against them by length and
 * bytes. Find searches a table's own copy of the reserved words, while IsStatementWord tests one
 * given statement word.
 */
#include "basic/KeywordTable.h"

#include <cstring>

// The order must follow the Keyword enum, since the position found is used as the keyword's value.
const char* const kKeywordWords[kKeywordCount + 1] = {
    "GOTO", "IF",    "THEN",   "ELSE",     "DIM",     "MOD",    "NOT",    "AND",    "OR",
    "END",  "VASM",  "PRINT",  "INPUT",    "SHARED",  "SUB",    "FUNCTION", "DECLARE", "CALL",
    "RETURN", "WHILE", "WEND", "GOSUB",    "INPORT",  "OUTPORT", "CFLINE", "LOADPTR", nullptr};

// Indexed by StatementWord, so both orders must match; there is no null at the end.
const char* const kStatementWords[kStatementWordCount] = {"FOR",    "TO",   "STEP",   "NEXT", "DO",
                                                          "LOOP",   "UNTIL", "EXIT",  "ELSEIF", "SELECT",
                                                          "CASE",   "IS",   "REM",  "CONST",
                                                          "DATA",   "READ", "RESTORE"};

bool IsStatementWord(const char* text, int length, StatementWord word) {
    const char* w = kStatementWords[word];
    // Comparing lengths first keeps memcmp inside both texts and rejects mere prefixes, such as TO
    // against TOTAL.
    return std::strlen(w) == static_cast<std::size_t>(length) && std::memcmp(w, text, length) == 0;
}

KeywordTable::KeywordTable() {
    // The bound includes the closing null, which ends the loop in Find.
    for (int i = 0; i <= kKeywordCount; ++i) m_words[i] = kKeywordWords[i];
}

int KeywordTable::Find(const char* text, int length) const {
    // Every word is at most 8 letters: longer identifiers are never keywords.
    if (length < 2 || length > 8) return -1;
    for (int i = 0; m_words[i] != nullptr; ++i) {
        const char* w = m_words[i];
        if (w[0] == text[0] && std::strlen(w) == static_cast<std::size_t>(length) && std::memcmp(w, text, length) == 0)
            return i;
    }
    return -1;
}

const char* KeywordTable::Word(int index) const {
    if (index < 0 || index >= kKeywordCount) return "";
    return m_words[index];
}
