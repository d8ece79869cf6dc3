/*
 * Takes one JSON-RPC message at a time, checks its envelope and routes it as a request, which gets
 * a response, or as a notification, which changes state silently. Open, change and close keep a
 * map of documents by URI; an edit only marks the analysis stale and sets a time for its
 * diagnostics. The analysis is redone when a request or a due publication next needs it, and both
 * share the result. The caller has to call PublishDue for diagnostics to go out, and can use
 * NextDue to learn how long it may wait. All output goes through Send, where a failed write ends
 * the session.
 */
#include "lsp/LspServer.h"

#include <nlohmann/json.hpp>

#include "lsp/LspFeatures.h"
#include "lsp/LspRequestError.h"
#include "lsp/LspSemanticTokens.h"
#include "lsp/LspText.h"

using nlohmann::json;

namespace {

// JSON-RPC and protocol error codes.
constexpr int kParseError = -32700, kInvalidRequest = -32600, kMethodNotFound = -32601, kInvalidParams = -32602,
              kServerNotInitialized = -32002;

// A request the server refuses (unknown method, a document that is not open); caught in HandleMessage.
struct ParamsError {
    int code;
    std::string message;
};

// Change kind 2 announces incremental edits, the ranged form that Change applies, and saves come
// without text because didSave reads only the URI. A client that cannot prepare a rename gets a
// plain true instead of the options object.
json Capabilities(bool prepareRename) {
    return json{{"positionEncoding", "utf-16"},
                {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
                {"hoverProvider", true},
                {"definitionProvider", true},
                {"referencesProvider", true},
                {"documentSymbolProvider", true},
                {"completionProvider", {{"resolveProvider", false}}},
                {"signatureHelpProvider", {{"triggerCharacters", {"(", ","}}}},
                {"renameProvider", prepareRename ? json{{"prepareProvider", true}} : json(true)},
                {"documentFormattingProvider", true},
                {"semanticTokensProvider", {{"legend", SemanticTokensLegend()}, {"full", true}}}};
}

}  // namespace

void CLspServer::HandleMessage(const std::string& body, Clock::time_point now) {
    // With exceptions turned off, the parser returns a discarded value for bad JSON. No id can be
    // read from it, so the error carries a null id.
    json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) {
        RespondError(nullptr, kParseError, "the message is not JSON");
        return;
    }
    // Request returns its result before Respond sends it, so a feature that throws leaves no
    // half-made answer and the client gets just the error. A notification with bad params has no
    // id and is dropped without a reply.
    try {
        Dispatch(message, now);
    } catch (const ParamsError& error) {
        RespondError(message.contains("id") ? message["id"] : json(nullptr), error.code, error.message);
    } catch (const LspRequestError& error) {
        RespondError(message.contains("id") ? message["id"] : json(nullptr), error.code, error.message);
    } catch (const json::exception& error) {
        // A field of the wrong type or missing: the params do not fit the method.
        if (message.is_object() && message.contains("id") && message.contains("method"))
            RespondError(message["id"], kInvalidParams, error.what());
    }
}

// The body was never read, so there is no id to echo and the response carries null.
void CLspServer::HandleUnreadableMessage() { RespondError(nullptr, kParseError, "the message header has no usable Content-Length"); }

// The checks run from the envelope inwards: version, method, id, then the life cycle.
// Notifications branch off before the life cycle checks because they have their own in
// Notification, where exit must get through in any state.
void CLspServer::Dispatch(const json& message, Clock::time_point now) {
    if (!message.is_object() || message.value("jsonrpc", "") != "2.0") {
        RespondError(message.is_object() && message.contains("id") ? message["id"] : json(nullptr), kInvalidRequest,
                     "not a JSON-RPC 2.0 message");
        return;
    }
    bool hasId = message.contains("id");
    if (!message.contains("method")) return;  // a response to a request of ours: none are sent
    const json& method = message["method"];
    // An id that is present must be a string or an integer, so an explicit null or a fraction such
    // as 1.5 is refused rather than taken for a notification.
    if (!method.is_string() || (hasId && !message["id"].is_string() && !message["id"].is_number_integer())) {
        RespondError(hasId ? message["id"] : json(nullptr), kInvalidRequest, "bad method or id");
        return;
    }
    json params = message.value("params", json::object());
    if (!hasId) {
        Notification(method.get<std::string>(), params, now);
        return;
    }
    std::string name = method.get<std::string>();
    if (!m_initialized && name != "initialize") {
        RespondError(message["id"], kServerNotInitialized, "the server is not initialized");
        return;
    }
    if (m_shutdown) {
        RespondError(message["id"], kInvalidRequest, "the server is shutting down");
        return;
    }
    Respond(message["id"], Request(name, params));
}

json CLspServer::Request(const std::string& method, const json& params) {
    if (method == "initialize") {
        if (m_initialized) throw ParamsError{kInvalidRequest, "initialize was sent twice"};
        m_initialized = true;
        // Rename options with prepareProvider may only go to a client that announced prepareSupport.
        const json rename = params.value("capabilities", json::object()).value("textDocument", json::object()).value("rename", json::object());
        // Each missing level of the capabilities falls back to an empty object, so a client that
        // says nothing about rename counts as lacking prepare support.
        m_prepareRename = rename.is_object() && rename.value("prepareSupport", false);
        return json{{"capabilities", Capabilities(m_prepareRename)}, {"serverInfo", {{"name", "kestrel"}, {"version", "1.0"}}}};
    }
    if (method == "shutdown") {
        m_shutdown = true;
        return nullptr;
    }
    if (method == "textDocument/hover") {
        // Analysed has to come before the symbol lookup: it brings the analysis up to date with
        // the text that the position refers to.
        LspDocument& document = Analysed(params);
        return HoverResult(document, SymbolAtPosition(document, params.at("position")));
    }
    if (method == "textDocument/definition") {
        LspDocument& document = Analysed(params);
        return DefinitionResult(document, SymbolAtPosition(document, params.at("position")));
    }
    if (method == "textDocument/references") {
        LspDocument& document = Analysed(params);
        bool declaration = params.contains("context") && params["context"].value("includeDeclaration", false);
        return ReferencesResult(document, SymbolAtPosition(document, params.at("position")), declaration);
    }
    if (method == "textDocument/documentSymbol") return DocumentSymbolsResult(Analysed(params));
    // An empty optional means the method is not an editor request. A JSON null inside the optional
    // is still an answer and is sent as the result.
    if (std::optional<json> answer = EditorRequest(method, params)) return *answer;
    throw ParamsError{kMethodNotFound, "unknown method " + method};
}

// Notifications are never answered; those before initialize (but exit) are dropped, as the protocol asks.
void CLspServer::Notification(const std::string& method, const json& params, Clock::time_point now) {
    if (method == "exit") {
        m_finished = true;
        return;
    }
    if (!m_initialized || m_shutdown) return;
    if (method == "textDocument/didOpen") Open(params, now);
    else if (method == "textDocument/didChange") Change(params, now);
    else if (method == "textDocument/didClose") Close(params);
    else if (method == "textDocument/didSave") {
        auto found = m_documents.find(params.at("textDocument").at("uri").get<std::string>());
        // Saving skips what is left of the typing pause, and makes the diagnostics due again even
        // if they were already published.
        if (found != m_documents.end()) found->second.diagnosticsDue = now;
    }
}

void CLspServer::Open(const json& params, Clock::time_point now) {
    const json& item = params.at("textDocument");
    LspDocument document;
    document.uri = item.at("uri").get<std::string>();
    document.path = PathOfUri(document.uri);
    document.text = item.at("text").get<std::string>();
    document.version = item.value("version", 0LL);
    document.diagnosticsDue = now;
    // Opening a URI that is already in the map replaces its text, version and analysis as a whole.
    m_documents[document.uri] = std::move(document);
}

// Each change replaces a range (or, without one, the whole text); the positions are those of the text as the
// changes before it left it.
void CLspServer::Change(const json& params, Clock::time_point now) {
    auto found = m_documents.find(params.at("textDocument").at("uri").get<std::string>());
    if (found == m_documents.end()) return;
    LspDocument& document = found->second;
    // The offsets are worked out afresh in each round, since an earlier change may have moved
    // every later line. Positions arrive in UTF-16 units and are turned into byte offsets before
    // the text is cut.
    for (const json& change : params.at("contentChanges")) {
        std::string text = change.at("text").get<std::string>();
        if (!change.contains("range")) {
            document.text = std::move(text);
            continue;
        }
        const json& range = change["range"];
        std::size_t start = ByteOffset(document.text, range.at("start").at("line").get<int>(),
                                       range["start"].at("character").get<int>());
        std::size_t end = ByteOffset(document.text, range.at("end").at("line").get<int>(),
                                     range["end"].at("character").get<int>());
        if (end < start) std::swap(start, end);
        document.text.replace(start, end - start, text);
    }
    document.version = params["textDocument"].value("version", document.version);
    // The old analysis stays in place but is not used until Analysed or Publish has rebuilt it, so
    // a burst of edits costs no analysis in itself.
    document.analysed = false;
    // Every change restarts the pause: edits at 0 ms and 200 ms make the diagnostics due at 450
    // ms, not at 250 ms.
    document.diagnosticsDue = now + kDiagnosticsPause;
}

// A closed document's diagnostics are withdrawn.
void CLspServer::Close(const json& params) {
    auto found = m_documents.find(params.at("textDocument").at("uri").get<std::string>());
    if (found == m_documents.end()) return;
    // The empty list clears what the client shows. It is sent before the erase because it reads
    // the URI from the map entry.
    Send(json{{"jsonrpc", "2.0"},
              {"method", "textDocument/publishDiagnostics"},
              {"params", {{"uri", found->first}, {"diagnostics", json::array()}}}});
    m_documents.erase(found);
}

// The reference points into the document map, so it must not be kept past a close of that
// document. Requests that follow one another without an edit share one analysis.
LspDocument& CLspServer::Analysed(const json& params) {
    auto found = m_documents.find(params.at("textDocument").at("uri").get<std::string>());
    if (found == m_documents.end()) throw ParamsError{kInvalidParams, "the document is not open"};
    LspDocument& document = found->second;
    if (!document.analysed) {
        document.analysis = AnalyseDocument(document.path, document.text, m_folders);
        document.analysed = true;
    }
    return document;
}

void CLspServer::PublishDue(Clock::time_point now) {
    for (auto& [uri, document] : m_documents) {
        if (!document.diagnosticsDue || *document.diagnosticsDue > now) continue;
        // The due time is cleared before publishing; otherwise NextDue would keep returning a
        // moment already past.
        document.diagnosticsDue.reset();
        Publish(document);
    }
}

void CLspServer::Publish(LspDocument& document) {
    // A request during the pause may already have analysed this text, in which case that result is
    // published as it is.
    if (!document.analysed) {
        document.analysis = AnalyseDocument(document.path, document.text, m_folders);
        document.analysed = true;
    }
    Send(json{{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", DiagnosticsParams(document)}});
}

// Returns the earliest due time over the open documents, or nothing when none is waiting. The time
// may already be past, which means PublishDue has work now.
std::optional<CLspServer::Clock::time_point> CLspServer::NextDue() const {
    std::optional<Clock::time_point> next;
    for (const auto& [uri, document] : m_documents)
        if (document.diagnosticsDue && (!next || *document.diagnosticsDue < *next)) next = document.diagnosticsDue;
    return next;
}

void CLspServer::Respond(const json& id, const json& result) {
    Send(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
}

void CLspServer::RespondError(const json& id, int code, const std::string& message) {
    Send(json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

// Invalid UTF-8 in a document reaches the output only through messages; it is replaced rather than thrown.
void CLspServer::Send(const json& message) {
    // The strict default of dump would throw on invalid UTF-8. A failed write sets the same flag
    // as exit, but ExitCode still gives 1 unless shutdown came first.
    if (!m_writer(message.dump(-1, ' ', false, json::error_handler_t::replace))) m_finished = true;
}
