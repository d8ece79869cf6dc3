// The debug adapters' input: bytes cut into messages by CFramedMessageReader (fed in pieces of every size the
// input's first byte picks), each message first offered to the reader thread's Intercept and then handled by a
// session, which must answer every request, never fail and never wait. The machine refuses every program, so a
// launch ends in its error response and nothing runs; a session that touched the machine anyway would trap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "dap/DapSession.h"
#include "protocol/FramedMessageReader.h"

namespace {

class RefusingMachine : public DapMachine {
public:
    bool Load(const std::string&, bool, std::string& error) override {
        error = "refused";
        return false;
    }
    DebugTarget& Target() override { __builtin_trap(); }
    const CDebugInfo& Info() const override { __builtin_trap(); }
    CDapInputQueue& Input() override { return m_input; }
    std::string ErrorText() override { return {}; }

private:
    CDapInputQueue m_input;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t piece = 1 + data[0] % 64;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::QuietGlobalStreams();
    std::size_t answers = 0;
    CDapChannel channel([&answers](const std::string&) { return ++answers != 0; });
    RefusingMachine machine;
    CDapSession session(machine, channel, "/nonexistent/kestrel");
    CFramedMessageReader reader;
    std::string body;
    for (std::size_t at = 0; at < input.size() && !session.Finished(); at += piece) {
        reader.Feed(input.substr(at, piece));
        for (CFramedMessageReader::Status status; (status = reader.Next(body)) != CFramedMessageReader::Status::NeedMore;) {
            const std::size_t before = answers;
            if (status == CFramedMessageReader::Status::BadHeader) {
                session.HandleUnreadable();
            } else {
                const Json message = Json::parse(body, nullptr, false);
                if (!message.is_discarded() && session.Intercept(message)) continue;
                session.HandleMessage(body);
            }
            // Every message gets its answer (a response, perhaps with events).
            if (answers == before) __builtin_trap();
            if (session.Finished()) break;
        }
    }
    return 0;
}
