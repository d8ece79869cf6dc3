#pragma once
// textDocument/rename and prepareRename of a variable, array, procedure or label: every place of the open
// document that names it, the type mark left as written. A symbol defined in a library cannot be renamed from
// here (only the open document is edited), nor can a name become a reserved word or a shape the compiler would
// not read; both are refused with RenameRefusal.
#include <string>

#include <nlohmann/json_fwd.hpp>

struct LspDocument;

struct RenameRefusal {
    std::string message;
};

// The range of the name at the position and its text, or null where nothing can be renamed.
nlohmann::json PrepareRenameResult(const LspDocument& document, int symbol);
// A WorkspaceEdit with the document's edits.
nlohmann::json RenameResult(const LspDocument& document, int symbol, const std::string& newName);
