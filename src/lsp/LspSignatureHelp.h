#pragma once
// textDocument/signatureHelp: inside the parentheses of a procedure call, the procedure's header with the
// parameter the caret is at. The call is read from the line's text up to the caret, so it works on a line the
// compiler would still reject.
#include <nlohmann/json_fwd.hpp>

#include "analysis/LibraryCatalog.h"

struct LspDocument;

nlohmann::json SignatureHelpResult(const LspDocument& document, const nlohmann::json& position,
                                   const std::vector<LibraryProcedure>& catalog);
