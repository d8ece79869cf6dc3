/*
 * Bytes from the client become framed messages on a reader thread, which offers each parsed one to
 * the session's Intercept and queues what that leaves for the calling thread. The two threads
 * share the session, the queue and a flag that ends the reader. Answers go the other way through a
 * channel whose callback frames a body and writes it to the output descriptor. On stdin and
 * stdout, the protocol's descriptor is set aside before the machine is made.
 */
#include "dap/DapStdio.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "dap/DapBuild.h"
#include "dap/DapSession.h"
#include "protocol/FramedMessageReader.h"
#include "protocol/FramedOutput.h"

namespace {

// What the reader hands to the session's thread: a message's body, an unreadable header, or the end.
struct Incoming {
    enum class Kind { Message, Unreadable, Closed } kind;
    std::string body;
};

class Inbox {
public:
    void Put(Incoming item) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_items.push_back(std::move(item));
        m_changed.notify_one();
    }
    // The next item, or none after `wait`.
    std::optional<Incoming> Take(std::chrono::milliseconds wait) {
        std::unique_lock<std::mutex> hold(m_lock);
        // The predicate is tested under the lock before any wait, so an item put earlier is taken
        // at once and a spurious wakeup is not mistaken for one.
        if (!m_changed.wait_for(hold, wait, [this] { return !m_items.empty(); })) return std::nullopt;
        Incoming item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Incoming> m_items;
};

constexpr int kPollMilliseconds = 20;

void Deliver(CFramedMessageReader& reader, CDapSession& session, Inbox& inbox) {
    std::string body;
    for (;;) {
        CFramedMessageReader::Status status = reader.Next(body);
        if (status == CFramedMessageReader::Status::NeedMore) return;
        if (status == CFramedMessageReader::Status::BadHeader) {
            inbox.Put({Incoming::Kind::Unreadable, {}});
            continue;
        }
        const Json message = Json::parse(body, nullptr, false);
        // Text that is not JSON comes back discarded instead of throwing, and is queued so that
        // HandleMessage meets it in its turn.
        if (!message.is_discarded() && session.Intercept(message)) continue;
        inbox.Put({Incoming::Kind::Message, std::move(body)});
    }
}

// The reader's thread: bytes into messages until the client closes its end or the session is over.
void ReadClient(int input, CDapSession& session, Inbox& inbox, const std::atomic<bool>& over) {
    CFramedMessageReader reader;
    char buffer[65536];
    while (!over) {
        session.KeepPausing();
        // The wait is bounded so that a silent client does not hold up the check of `over` or the
        // repeated pause.
        pollfd in{input, POLLIN, 0};
        const int ready = poll(&in, 1, kPollMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;
        // A failed poll counts as a failed read and ends the loop, as end of input (0) does.
        const ssize_t count = ready > 0 ? read(input, buffer, sizeof buffer) : -1;
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        reader.Feed(std::string_view(buffer, static_cast<std::size_t>(count)));
        Deliver(reader, session, inbox);
    }
    // Queued behind the messages already read, so they are handled before ClientGone unless one of
    // them finishes the session.
    inbox.Put({Incoming::Kind::Closed, {}});
}

}  // namespace

int RunDebugAdapter(int input, int output, const DapMachineFactory& makeMachine, const std::string& kestrel) {
    CDapChannel channel([output](const std::string& body) { return WriteAll(output, FrameMessage(body)); });
    std::unique_ptr<DapMachine> machine =
        makeMachine([&channel](const std::string& category, const std::string& text) { channel.Output(category, text); });
    CDapSession session(*machine, channel, kestrel);
    Inbox inbox;
    std::atomic<bool> over{false};
    std::thread reader(ReadClient, input, std::ref(session), std::ref(inbox), std::cref(over));
    while (!session.Finished()) {
        std::optional<Incoming> item = inbox.Take(std::chrono::milliseconds(kPollMilliseconds));
        if (!item) machine->Idle();
        else if (item->kind == Incoming::Kind::Closed) session.ClientGone();
        else if (item->kind == Incoming::Kind::Unreadable) session.HandleUnreadable();
        else session.HandleMessage(item->body);
    }
    // The reader borrows the session, the inbox and this flag, all locals here, so it must be
    // joined before they are destroyed.
    over = true;
    reader.join();
    return 0;
}

int TakeStdoutForProtocol() {
    // The copy gets descriptor 3 or higher, clear of the standard three, and is closed in programs
    // the process executes.
    const int protocol = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (protocol < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return -1;
    return protocol;
}

int ServeDebugAdapterOnStdio(const DapMachineFactory& makeMachine) {
    // A client that closes its end mid-message must not kill the adapter before the program is ended.
    std::signal(SIGPIPE, SIG_IGN);
    const int protocol = TakeStdoutForProtocol();
    if (protocol < 0) return 1;
    return RunDebugAdapter(STDIN_FILENO, protocol, makeMachine, ExecutableFolder() + "kestrel");
}
