/*
 * Suggests a keyword for a misspelt word by measuring its edit distance to each entry of the
 * keyword and statement tables. NearestKeyword rejects what is no word, then keeps the closest
 * candidate within the allowed distance; an exact hit ends the search with no suggestion.
 */
#include "ide/NearestWord.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "basic/KeywordTable.h"

namespace {

std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Edits between two words, a swap of neighbours counting as one (optimal string alignment).
size_t Distance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i letters of `a` and the first j of `b`; row and
    // column 0 are pure deletions and insertions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // PRITN is one edit from PRINT through this swap, where two changed letters would cost
            // 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

bool IsWord(const std::string& text) {
    // The length limit also bounds the table that Distance fills for each candidate.
    return !text.empty() && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

} // namespace

std::string NearestKeyword(const std::string& word) {
    if (!IsWord(word)) return {};
    const std::string upper = Upper(word);
    const size_t allowed = upper.size() >= 5 ? 2 : 1;
    std::string nearest;
    // One more than allowed, so the first candidate taken is already within the limit. On a tie
    // the earlier candidate stays.
    size_t best = allowed + 1;
    auto consider = [&](const char* candidate) {
        const size_t distance = Distance(upper, candidate);
        if (distance == 0) best = 0, nearest.clear();
        if (best == 0 || distance >= best) return;
        best = distance;
        nearest = candidate;
    };
    for (int i = 0; kKeywordWords[i] && best > 0; ++i) consider(kKeywordWords[i]);
    for (const char* statementWord : kStatementWords)
        if (best > 0) consider(statementWord);
    return best == 0 ? std::string() : nearest;
}
