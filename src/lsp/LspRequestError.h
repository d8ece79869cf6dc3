#pragma once
// A request the server understood but answers with an error (its protocol code and message); thrown by the
// feature code, turned into the error response by CLspServer::HandleMessage.
#include <string>

struct LspRequestError {
    int code;
    std::string message;
};
