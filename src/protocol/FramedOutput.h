#pragma once
// The sending half of the Content-Length framing: a body with its header, written whole to a descriptor.
#include <string>

// "Content-Length: N\r\n\r\n" and the body.
std::string FrameMessage(const std::string& body);
// The whole buffer, through short writes and interruptions; false once the descriptor refuses.
bool WriteAll(int fd, const std::string& bytes);
