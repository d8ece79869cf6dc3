#pragma once
// CDapChannel: what the adapter sends, numbered: responses to requests, events. Any thread may send (the
// program's output comes from the thread that runs it, an answer from the one that reads the client), so a
// message goes out whole and its sequence number is taken under one lock.
#include <functional>
#include <mutex>
#include <string>

#include "dap/DapJson.h"

class CDapChannel {
public:
    // `write` gets each message's JSON body; it frames and writes it.
    explicit CDapChannel(std::function<bool(const std::string&)> write) : m_write(std::move(write)) {}

    void Respond(const Json& request, Json body = Json::object());
    void Fail(const Json& request, const std::string& message);
    void Event(const std::string& name, Json body = Json::object());
    // An output event: category "stdout", "stderr" or "console".
    void Output(const std::string& category, const std::string& text);

private:
    void Send(Json message);

    std::function<bool(const std::string&)> m_write;
    std::mutex m_lock;
    std::int64_t m_sequence = 1;
};
