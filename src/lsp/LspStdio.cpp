#include "lsp/LspStdio.h"

#include <cerrno>
#include <string>

#include <poll.h>
#include <unistd.h>

#include "lsp/LspMessageReader.h"
#include "lsp/LspServer.h"

namespace {

// The whole buffer, through short writes and interruptions; false once the descriptor refuses.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

int PollTimeout(const CLspServer& server) {
    std::optional<CLspServer::Clock::time_point> due = server.NextDue();
    if (!due) return -1;
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*due - CLspServer::Clock::now()).count();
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
        if (server.Finished()) return;
    }
}

}  // namespace

int RunLanguageServer(int input, int output, const KitFolders& folders) {
    CLspServer server(folders, [output](const std::string& body) {
        return WriteAll(output, "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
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
        server.PublishDue(CLspServer::Clock::now());
    }
    return server.ExitCode();
}
