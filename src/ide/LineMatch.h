#pragma once
// Which lines of an edited text are lines of the text as it was loaded, unchanged. Saving writes those back as the
// bytes they came from; only the lines the user typed or changed are encoded anew.
#include <string>
#include <vector>

// For each line of `after`, the index of the line of `before` it is an unchanged copy of, or -1 for a line that is
// new or changed. The matched indexes rise, and they form a longest common subsequence of the two texts whenever
// the texts differ in at most a thousand lines (beyond that, a greedy match in order is taken instead, which
// is never wrong, only sometimes shorter).
std::vector<int> MatchUnchangedLines(const std::vector<std::string>& before, const std::vector<std::string>& after);
