#pragma once
// textDocument/completion: the keywords and statement words, the variables, arrays, labels and procedures in
// scope at the position (a procedure's own locals and parameters inside it), and the procedures of the kit's
// libraries that the document has not brought in yet, each with its USE line as an additional edit.
#include <nlohmann/json_fwd.hpp>

#include "analysis/LibraryCatalog.h"

struct LspDocument;

nlohmann::json CompletionResult(const LspDocument& document, const nlohmann::json& position,
                                const std::vector<LibraryProcedure>& catalog);

// The procedure (a symbol index) whose body holds line `line` (from 0) of the document, or -1 in the main program.
int ProcedureAtLine(const LspDocument& document, int line);
