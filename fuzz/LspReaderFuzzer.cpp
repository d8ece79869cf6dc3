// The language server's input: bytes cut into messages by CLspMessageReader (fed in pieces of every size the
// input's first byte picks), each message handed to the server, which must answer or drop it and never fail.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "lsp/LspMessageReader.h"
#include "lsp/LspServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t piece = 1 + data[0] % 64;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    KitFolders folders{"/nonexistent/stdlib", "/nonexistent/function", "/nonexistent"};
    std::size_t written = 0;
    fuzz::QuietGlobalStreams();
    CLspServer server(folders, [&written](const std::string& body) {
        written += body.size();
        return true;
    });
    CLspMessageReader reader;
    std::string body;
    for (std::size_t at = 0; at < input.size() && !server.Finished(); at += piece) {
        reader.Feed(input.substr(at, piece));
        for (;;) {
            CLspMessageReader::Status status = reader.Next(body);
            if (status == CLspMessageReader::Status::NeedMore) break;
            if (status == CLspMessageReader::Status::Message) {
                if (body.size() > CLspMessageReader::kMaxContentLength) __builtin_trap();
                server.HandleMessage(body, CLspServer::Clock::now());
            } else {
                server.HandleUnreadableMessage();
            }
        }
    }
    server.PublishDue(CLspServer::Clock::time_point::max());
    return 0;
}
