/*
 * Puts the length header before a message body and writes buffers to a descriptor, blocking until
 * everything is out or a write fails.
 */
#include "protocol/FramedOutput.h"

#include <cerrno>

#include <unistd.h>

std::string FrameMessage(const std::string& body) {
    // size() counts bytes, not characters.
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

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
