/*
 * Looks up a word in one shared keyword table after upper-casing its ASCII letters, rejecting
 * lengths the eight-character buffer cannot hold.
 */
#include "ide/BasicLineScanner.h"

#include "basic/KeywordTable.h"

int KeywordIndexOf(const char* word, std::size_t length) {
    static const KeywordTable keywords;
    if (length == 0 || length > 8) return -1;
    char upper[8];
    for (std::size_t i = 0; i < length; ++i) {
        char c = word[i];
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return keywords.Find(upper, static_cast<int>(length));
}
