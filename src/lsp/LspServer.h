#pragma once
// CLspServer: the language server's protocol state: the life cycle (initialize, shutdown, exit), the open
// documents and their edits, the diagnostics published after a pause in typing, and the requests about symbols.
// It is fed whole messages and writes whole messages through `Writer`; the transport (LspStdio) and the clock
// are the caller's, so tests drive it directly. No exception leaves it: a message it cannot take gets an error
// response (when it has an id) and the server goes on.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "ide/KitFolders.h"
#include "lsp/LspDocument.h"

class CLspServer {
public:
    using Clock = std::chrono::steady_clock;
    // Sends one message body; false when the client can no longer be reached.
    using Writer = std::function<bool(const std::string& body)>;
    // The pause after a change before the document is analysed and its diagnostics published.
    static constexpr std::chrono::milliseconds kDiagnosticsPause{250};

    CLspServer(KitFolders folders, Writer writer) : m_folders(std::move(folders)), m_writer(std::move(writer)) {}

    void HandleMessage(const std::string& body, Clock::time_point now);
    // A message whose header could not be read: answered as a parse error.
    void HandleUnreadableMessage();
    // Publishes the diagnostics whose pause is over.
    void PublishDue(Clock::time_point now);
    // When PublishDue next has work, if ever.
    std::optional<Clock::time_point> NextDue() const;

    // After the exit notification, or once the client cannot be written to.
    bool Finished() const { return m_finished; }
    // 0 after shutdown then exit, 1 otherwise.
    int ExitCode() const { return m_shutdown ? 0 : 1; }

private:
    void Dispatch(const nlohmann::json& message, Clock::time_point now);
    nlohmann::json Request(const std::string& method, const nlohmann::json& params);
    // Completion, signature help, rename and formatting (LspEditorRequests.cpp); nothing for another method.
    std::optional<nlohmann::json> EditorRequest(const std::string& method, const nlohmann::json& params);
    void Notification(const std::string& method, const nlohmann::json& params, Clock::time_point now);
    void Open(const nlohmann::json& params, Clock::time_point now);
    void Change(const nlohmann::json& params, Clock::time_point now);
    void Close(const nlohmann::json& params);
    LspDocument& Analysed(const nlohmann::json& params);
    void Publish(LspDocument& document);
    void Respond(const nlohmann::json& id, const nlohmann::json& result);
    void RespondError(const nlohmann::json& id, int code, const std::string& message);
    void Send(const nlohmann::json& message);

    KitFolders m_folders;
    Writer m_writer;
    std::map<std::string, LspDocument> m_documents;  // by URI
    bool m_initialized = false;
    bool m_shutdown = false;
    bool m_finished = false;
    bool m_prepareRename = false;  // the client can ask whether a place can be renamed
};
