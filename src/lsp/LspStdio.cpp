/*
 * Runs the language server's single-threaded loop: it polls the input until bytes arrive or
 * diagnostics fall due, feeds them to the reader, and passes complete messages to the server.
 * Replies leave through the callback given to the server, which frames and writes them
 * synchronously.
 */
#include "lsp/LspStdio.h"

#include <cerrno>
#include <string>

#include <poll.h>
#include <unistd.h>

#include "lsp/LspMessageReader.h"
#include "lsp/LspServer.h"
#include "protocol/FramedOutput.h"

namespace {

int PollTimeout(const CLspServer& server) {
    std::optional<CLspServer::Clock::time_point> due = server.NextDue();
    if (!due) return -1;
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*due - CLspServer::Clock::now()).count();
    // The cast drops the fraction of a millisecond, so one is added: 4.7 ms left waits 5, not 4,
    // and the loop does not wake just before the due time.
    return wait < 0 ? 0 : static_cast<int>(wait) + 1;
}

// Every complete message in the reader, in order.
void HandleMessages(CLspMessageReader& reader, CLspServer& server) {
    std::string body;
    for (;;) {
        CLspMessageReader::Status status = reader.Next(body);
        if (status == CLspMessageReader::Status::NeedMore) return;
        if (status == CLspMessageReader::Status::BadHeader) server.HandleUnreadableMessage();
        else server.HandleMessage(body, CLspServer::Clock::now());
        // Messages already buffered behind the one that finished the server are not handled.
        if (server.Finished()) return;
    }
}

}  // namespace

int RunLanguageServer(int input, int output, const KitFolders& folders) {
    CLspServer server(folders, [output](const std::string& body) {
        return WriteAll(output, FrameMessage(body));
    });
    CLspMessageReader reader;
    char buffer[65536];
    while (!server.Finished()) {
        pollfd in{input, POLLIN, 0};
        int ready = poll(&in, 1, PollTimeout(server));
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            ssize_t count = read(input, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;  // the client has gone
            reader.Feed(std::string_view(buffer, static_cast<std::size_t>(count)));
            HandleMessages(reader, server);
        }
        // Also reached after a timeout or an interrupted poll, so due diagnostics need no new
        // input.
        server.PublishDue(CLspServer::Clock::now());
    }
    return server.ExitCode();
}
