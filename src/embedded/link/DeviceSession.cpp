/*
 * Runs one errand as a blocking call while other threads feed it through state guarded by m_lock:
 * queued lines, an end-of-input flag and a stop flag. Serve opens the port, connects and uploads
 * an image if given; RunAndServe then handles frames until the board reports Done or the link
 * fails. Events are called without the lock held, so a handler may itself call ProvideLine or
 * RequestStop. Nothing here clears the flags once they are set.
 */
#include "embedded/link/DeviceSession.h"

#include <chrono>

#include "embedded/link/DevicePort.h"
#include "embedded/link/LinkProtocol.h"
#include "embedded/link/LinkResultText.h"

namespace {

constexpr std::uint32_t kLookMs = 100;  // how often a waiting console looks for a stop

}  // namespace

void CDeviceSession::ProvideLine(std::string line) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_lines.push_back(std::move(line));
    m_changed.notify_all();
}

void CDeviceSession::EndInput() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_inputEnded = true;
    m_changed.notify_all();
}

// Only raises the flag: the serving thread sends the Stop itself, so the link is used from one
// thread. The notify wakes a NextLine that is waiting for input.
void CDeviceSession::RequestStop() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_stopRequested = true;
    m_changed.notify_all();
}

bool CDeviceSession::StopRequested() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stopRequested;
}

int CDeviceSession::NextLine(std::string& line) {
    std::unique_lock<std::mutex> lock(m_lock);
    // A stop wins over queued lines, and queued lines win over the end of input: after
    // ProvideLine("a") and EndInput, the first call returns 1 with "a" and the next returns 0.
    m_changed.wait(lock, [this] { return !m_lines.empty() || m_inputEnded || m_stopRequested; });
    if (m_stopRequested) return -1;
    if (m_lines.empty()) return 0;
    line = std::move(m_lines.front());
    m_lines.pop_front();
    return 1;
}

// A board that keeps its program runs it at power-on, and one left under a debugger waits for it: a Stop
// ends either, and the board then listens.
bool CDeviceSession::Connect(LinkHost& host, const std::string& port, std::string& error) {
    LinkResult result = LinkHostHello(host);
    if (result == LinkResult::kRefused && host.refusal == devlink::kBusy) {
        if (m_events.note) m_events.note("board: stopping the program it runs");
        result = LinkHostStop(host);
        if (result == LinkResult::kOk) result = LinkHostHello(host);
    }
    if (result != LinkResult::kOk) {
        error = port + ": " + LinkResultText(host, result);
        return false;
    }
    if (m_events.note) m_events.note("board: " + LinkDeviceText(host.info));
    return true;
}

CDeviceSession::Outcome CDeviceSession::Serve(const std::string& port, const std::vector<std::uint8_t>& image, bool run) {
    DevicePort device;
    std::string error;
    if (!device.Open(port, &error)) return {false, error};
    LinkHost host{};
    LinkHostInit(host, device.Transport());
    // The link's callbacks here are captureless lambdas that get the session back through their
    // context pointer.
    host.outputContext = this;
    host.output = [](void* context, const std::uint8_t* bytes, std::uint32_t length) {
        auto& session = *static_cast<CDeviceSession*>(context);
        if (session.m_events.output) session.m_events.output(std::string(reinterpret_cast<const char*>(bytes), length));
    };
    if (!Connect(host, port, error)) return {false, error};
    // With an empty image the upload is skipped and the stored program runs whatever `run` says,
    // since `run` is looked at only inside this block.
    if (!image.empty()) {
        const LinkResult result = LinkHostUpload(
            host, image.data(), std::uint32_t(image.size()),
            [](void* context, std::uint32_t done, std::uint32_t total) {
                auto& session = *static_cast<CDeviceSession*>(context);
                if (session.m_events.progress) session.m_events.progress(done, total);
            },
            this);
        if (result != LinkResult::kOk) return {false, LinkResultText(host, result)};
        std::string text = "uploaded " + std::to_string(image.size()) + " bytes";
        if (host.resends) text += ", " + std::to_string(host.resends) + " frames sent again";
        if (m_events.note) m_events.note(text);
        if (!run) return {true, text};
    }
    return RunAndServe(host);
}

// The console of a run, as LinkHostConsole serves it, looking for a stop between frames.
CDeviceSession::Outcome CDeviceSession::RunAndServe(LinkHost& host) {
    LinkResult result = LinkHostRun(host);
    if (result != LinkResult::kOk) return {false, LinkResultText(host, result)};
    bool stopSent = false;
    std::string answer;  // the last InputWanted's answer, sent again when the board asks again
    // -1 equals no frame's sequence number, so the first request is treated as new.
    int answeredSeq = -1;
    for (;;) {
        // Sent once, under a fresh sequence number. The loop then goes on until the board's Done
        // arrives, so output sent before the program stops is still delivered.
        if (!stopSent && StopRequested()) {
            stopSent = true;
            host.seq = std::uint8_t(host.seq + 1);
            if (!LinkHostSend(host, devlink::kStop, host.seq, nullptr, 0)) return {false, "the link to the board was closed"};
        }
        LinkFrame frame;
        const LinkWait wait = LinkHostNextFrame(host, kLookMs, &frame);
        if (wait == LinkWait::kClosed) return {false, "the link to the board was closed"};
        // A damaged frame is counted and the run goes on; a timeout also returns to the top, where
        // a stop request is noticed after about kLookMs at most on a quiet link.
        if (wait == LinkWait::kDamaged) ++host.damagedOutput;
        if (wait != LinkWait::kFrame) continue;
        if (frame.type == devlink::kDone && frame.length == 1) {
            const std::uint8_t status = frame.payload[0];
            // A stopped run is a success here, unlike a failed one, because it ended as requested.
            if (status == devlink::kRunStopped) return {true, "the program was stopped"};
            return {status == devlink::kRunExit, status == devlink::kRunExit ? "the program ended" : "the program failed"};
        }
        if (frame.type != devlink::kInputWanted) continue;
        // A repeated number means the board asks again for the same line. If request 7 was
        // answered with "abc" and 7 comes again, "abc" is resent without raising inputWanted or
        // taking another line from the queue.
        if (answeredSeq != frame.seq) {
            if (m_events.inputWanted) m_events.inputWanted();
            std::string line;
            const int got = NextLine(line);
            if (got < 0) continue;  // stopping: the Stop goes out at the top
            // The payload starts with a flag byte: 0 and then the line, or kInputEnd alone. "hi"
            // goes out as three bytes, 0 'h' 'i'.
            answer.assign(1, char(got > 0 ? 0 : devlink::kInputEnd));
            // One byte less than the payload limit, to leave room for the flag.
            if (got > 0) answer += line.substr(0, link_config::kMaxPayload - 1);
            answeredSeq = frame.seq;
        }
        if (!LinkHostSend(host, devlink::kInput, frame.seq, reinterpret_cast<const std::uint8_t*>(answer.data()),
                          std::uint32_t(answer.size())))
            return {false, "the link to the board was closed"};
    }
}
