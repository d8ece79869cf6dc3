/*
 * Wraps bodies in the envelopes of responses and events, all of which end in Send, the one place
 * that numbers a message and hands it to the writer.
 */
#include "dap/DapChannel.h"

void CDapChannel::Send(Json message) {
    // Held across m_write too, so messages leave in the order of their numbers; m_write must not
    // send through this channel, as the mutex is not recursive.
    std::lock_guard<std::mutex> hold(m_lock);
    message["seq"] = m_sequence++;
    m_write(DumpJson(message));
}

void CDapChannel::Respond(const Json& request, Json body) {
    Send({{"type", "response"}, {"request_seq", NumberField(request, "seq")}, {"success", true},
          {"command", TextField(request, "command")}, {"body", std::move(body)}});
}

// The message is also the error's format, so a client shows it as it is (no {placeholders} in it).
void CDapChannel::Fail(const Json& request, const std::string& message) {
    Send({{"type", "response"}, {"request_seq", NumberField(request, "seq")}, {"success", false},
          {"command", TextField(request, "command")}, {"message", message},
          {"body", {{"error", {{"id", 1}, {"format", message}, {"showUser", false}}}}}});
}

void CDapChannel::Event(const std::string& name, Json body) {
    Send({{"type", "event"}, {"event", name}, {"body", std::move(body)}});
}

void CDapChannel::Output(const std::string& category, const std::string& text) {
    Event("output", {{"category", category}, {"output", text}});
}
