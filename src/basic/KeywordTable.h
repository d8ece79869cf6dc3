#pragma once
// KeywordTable: the 26 reserved words of the BASIC dialect. A word's index is its meaning: the reader
// gives a keyword token the index as its value and the compiler tests keywords by index.

#include <array>
#include <cstdint>

enum Keyword : std::int32_t {
    KwGoto = 0, KwIf, KwThen, KwElse, KwDim, KwMod, KwNot, KwAnd, KwOr, KwEnd,
    KwVasm, KwPrint, KwInput, KwShared, KwSub, KwFunction, KwDeclare, KwCall, KwReturn, KwWhile,
    KwWend, KwGosub, KwInport, KwOutport, KwCfline, KwLoadptr
};

inline constexpr int kKeywordCount = 26;

// The words in index order, ended by a null entry.
extern const char* const kKeywordWords[kKeywordCount + 1];

// Statement words: not reserved, so a program may use any of them as a name. Each has its meaning only in its
// place in a statement (FOR at a statement's start followed by a name, TO after FOR's start value, NEXT closing
// a FOR, ...), in places where the word would otherwise be an error.
enum StatementWord : std::int32_t {
    SwFor = 0, SwTo, SwStep, SwNext, SwDo, SwLoop, SwUntil, SwExit, SwElseIf, SwSelect, SwCase, SwIs, SwRem,
    SwConst, SwData, SwRead, SwRestore
};

inline constexpr int kStatementWordCount = 17;

extern const char* const kStatementWords[kStatementWordCount];

// True when text (already upper case) is the statement word.
bool IsStatementWord(const char* text, int length, StatementWord word);

class KeywordTable {
public:
    // Copies the list of words.
    KeywordTable();

    // Index of the word equal to text (already upper case), or -1. The first match in index order wins.
    int Find(const char* text, int length) const;
    const char* Word(int index) const;
    int Count() const { return kKeywordCount; }

private:
    std::array<const char*, kKeywordCount + 1> m_words;
};
