#pragma once
// The answers to the requests about a position or a whole document, as protocol JSON, from the document's
// analysis: hover, definition, references, document symbols, and the diagnostics to publish.
#include <nlohmann/json_fwd.hpp>

struct LspDocument;

// The symbol at a protocol position ({"line", "character"}), or -1.
int SymbolAtPosition(const LspDocument& document, const nlohmann::json& position);

nlohmann::json HoverResult(const LspDocument& document, int symbol);
nlohmann::json DefinitionResult(const LspDocument& document, int symbol);
nlohmann::json ReferencesResult(const LspDocument& document, int symbol, bool includeDeclaration);
nlohmann::json DocumentSymbolsResult(const LspDocument& document);
// The params of textDocument/publishDiagnostics for the document's findings.
nlohmann::json DiagnosticsParams(const LspDocument& document);
