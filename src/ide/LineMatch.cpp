#include "ide/LineMatch.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Beyond this many differing lines the exact match costs more than it is worth.
constexpr int kMaxEditDistance = 1000;

// Each distinct line text becomes a small number, so the comparisons below compare integers.
struct NumberedTexts {
    std::vector<int> before, after;
};

NumberedTexts Number(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::unordered_map<std::string, int> numbers;
    NumberedTexts texts;
    auto number = [&](const std::string& line) {
        return numbers.emplace(line, int(numbers.size())).first->second;
    };
    for (const std::string& line : before) texts.before.push_back(number(line));
    for (const std::string& line : after) texts.after.push_back(number(line));
    return texts;
}

// From the end (n, m) back to (0, 0): each diagonal step is a line both texts share.
template <typename OnShared>
void WalkBack(const std::vector<std::vector<int>>& trace, int n, int m, OnShared onShared) {
    int x = n, y = m;
    for (int d = int(trace.size()) - 1; d > 0; --d) {
        const std::vector<int>& prev = trace[size_t(d - 1)];
        auto prevX = [&](int k) { return prev[size_t(k + d - 1)]; };
        const int k = x - y;
        const int prevK = (k == -d || (k != d && prevX(k - 1) < prevX(k + 1))) ? k + 1 : k - 1;
        const int startX = prevX(prevK), startY = startX - prevK;
        // The snake after the edit, then the edit itself (a line of one text only).
        const int snakeX = prevK == k + 1 ? startX : startX + 1;
        const int snakeY = snakeX - k;
        while (x > snakeX && y > snakeY) onShared(--x, --y);
        x = startX;
        y = startY;
    }
    while (x > 0 && y > 0) onShared(--x, --y);
}

// Myers' O(ND) shortest edit script on the middle part of the texts, [a0, a1) against [b0, b1). Returns false when
// the texts differ by more than kMaxEditDistance lines. trace[d] keeps the furthest x of every diagonal k in
// -d..d after d edits (index k + d), which is all the walk back needs.
bool MatchMiddle(const std::vector<int>& a, int a0, int a1, const std::vector<int>& b, int b0, int b1,
                 std::vector<int>& match) {
    const int n = a1 - a0, m = b1 - b0, max = std::min(n + m, kMaxEditDistance);
    auto same = [&](int x, int y) { return a[size_t(a0 + x)] == b[size_t(b0 + y)]; };
    std::vector<std::vector<int>> trace;
    for (int d = 0; d <= max; ++d) {
        const std::vector<int>* prev = d > 0 ? &trace.back() : nullptr;
        auto prevX = [&](int k) { return (*prev)[size_t(k + d - 1)]; };
        std::vector<int> v(size_t(2 * d + 1));
        for (int k = -d; k <= d; k += 2) {
            int x = d == 0 ? 0 : (k == -d || (k != d && prevX(k - 1) < prevX(k + 1))) ? prevX(k + 1) : prevX(k - 1) + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) ++x, ++y;
            v[size_t(k + d)] = x;
            if (x >= n && y >= m) {
                trace.push_back(std::move(v));
                WalkBack(trace, n, m, [&](int xi, int yi) { match[size_t(b0 + yi)] = a0 + xi; });
                return true;
            }
        }
        trace.push_back(std::move(v));
    }
    return false;
}

// In order, each line of `after` takes the next equal line of `before` still unused.
void MatchGreedily(const std::vector<int>& a, int a0, int a1, const std::vector<int>& b, int b0, int b1,
                   std::vector<int>& match) {
    std::unordered_map<int, std::vector<int>> positions;
    for (int i = a1 - 1; i >= a0; --i) positions[a[size_t(i)]].push_back(i);
    int last = a0 - 1;
    for (int j = b0; j < b1; ++j) {
        std::vector<int>& candidates = positions[b[size_t(j)]];
        while (!candidates.empty() && candidates.back() <= last) candidates.pop_back();
        if (candidates.empty()) continue;
        last = candidates.back();
        candidates.pop_back();
        match[size_t(j)] = last;
    }
}

} // namespace

std::vector<int> MatchUnchangedLines(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    const NumberedTexts texts = Number(before, after);
    const std::vector<int>& a = texts.before;
    const std::vector<int>& b = texts.after;
    std::vector<int> match(b.size(), -1);
    // An edit touches a few lines: the common head and tail are matched without searching.
    int head = 0;
    while (head < int(a.size()) && head < int(b.size()) && a[size_t(head)] == b[size_t(head)]) match[size_t(head)] = head, ++head;
    int tailA = int(a.size()), tailB = int(b.size());
    while (tailA > head && tailB > head && a[size_t(tailA - 1)] == b[size_t(tailB - 1)]) {
        --tailA, --tailB;
        match[size_t(tailB)] = tailA;
    }
    if (head < tailA && head < tailB && !MatchMiddle(a, head, tailA, b, head, tailB, match))
        MatchGreedily(a, head, tailA, b, head, tailB, match);
    return match;
}
