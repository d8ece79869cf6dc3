#pragma once
// textDocument/formatting: the indentation of blocks. Each line's leading blanks become one indent per open
// block (IF ... THEN / ELSEIF / ELSE / END IF, WHILE / WEND, FOR / NEXT, DO / LOOP, SELECT CASE / CASE /
// END SELECT, SUB and FUNCTION / END); nothing else on a line is touched, and a blank line is left empty.
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct LspDocument;

// The indent level of each line of `text` (as SplitLines counts them). A closing word without its block is
// taken as written, never below level 0.
std::vector<int> BlockIndentLevels(std::string_view text);

// The TextEdits of the lines whose indentation changes; `options` is the request's FormattingOptions.
nlohmann::json FormattingResult(const LspDocument& document, const nlohmann::json& options);
