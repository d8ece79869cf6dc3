#pragma once
// textDocument/semanticTokens/full: the colours of a document from its analysis. Names are coloured by what they
// are (a variable, a procedure, a parameter, a label), the rest by the editor's line scanner, which reads as the
// compiler does (keywords, strings, numbers, comments). The legend goes out with the capabilities.
#include <nlohmann/json_fwd.hpp>

struct LspDocument;

// {"tokenTypes": [...], "tokenModifiers": [...]}
nlohmann::json SemanticTokensLegend();

// {"data": [...]}: five numbers a token, each place relative to the token before it, as the protocol asks.
nlohmann::json SemanticTokensResult(const LspDocument& document);
