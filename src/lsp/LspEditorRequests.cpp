// The requests that help with writing: completion, signature help, rename, formatting and the colours. Each reads the
// document's analysis; the library catalog is read from the kit's folders at each request (a few small files),
// so a library edited meanwhile is offered as it now is.
#include <nlohmann/json.hpp>

#include "lsp/LspCompletion.h"
#include "lsp/LspFeatures.h"
#include "lsp/LspFormatting.h"
#include "lsp/LspRename.h"
#include "lsp/LspSemanticTokens.h"
#include "lsp/LspRequestError.h"
#include "lsp/LspServer.h"
#include "lsp/LspSignatureHelp.h"

using nlohmann::json;

namespace {

// The protocol's code for a request that was understood but cannot be carried out.
constexpr int kRequestFailed = -32803;

}  // namespace

std::optional<json> CLspServer::EditorRequest(const std::string& method, const json& params) {
    if (method == "textDocument/completion")
        return CompletionResult(Analysed(params), params.at("position"), ReadLibraryCatalog(m_folders));
    if (method == "textDocument/signatureHelp")
        return SignatureHelpResult(Analysed(params), params.at("position"), ReadLibraryCatalog(m_folders));
    if (method == "textDocument/semanticTokens/full") return SemanticTokensResult(Analysed(params));
    if (method == "textDocument/formatting")
        return FormattingResult(Analysed(params), params.value("options", json::object()));
    if (method != "textDocument/rename" && method != "textDocument/prepareRename") return std::nullopt;
    LspDocument& document = Analysed(params);
    int symbol = SymbolAtPosition(document, params.at("position"));
    try {
        if (method == "textDocument/prepareRename") return PrepareRenameResult(document, symbol);
        return RenameResult(document, symbol, params.at("newName").get<std::string>());
    } catch (const RenameRefusal& refusal) {
        throw LspRequestError{kRequestFailed, refusal.message};
    }
}
