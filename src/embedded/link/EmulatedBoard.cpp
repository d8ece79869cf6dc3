/*
 * Prepares what is needed to start an emulated board: the firmware's path, a free port and the
 * argument list. The functions share no state and launch nothing themselves.
 */
#include "embedded/link/EmulatedBoard.h"

#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

std::string FindLoaderFirmware(const std::string& kitFolder, const std::string& board) {
    namespace fs = std::filesystem;
    const fs::path kit(kitFolder);
    // The order is the priority: the first regular file found wins.
    for (const fs::path& candidate : {kit / "firmware" / board / "loader.elf",
                                      kit / ".." / "share" / "kestrel" / "firmware" / board / "loader.elf",
                                      kit / ".." / "loaders" / board / "loader.elf"}) {
        // With an error code, a path that cannot be examined counts as not found instead of
        // throwing.
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
    }
    return {};
}

std::vector<std::string> EmulatedBoardArguments(const std::string& board, const std::string& firmware, int port) {
    // Each argument is its own element, so a firmware path with spaces needs no quoting when
    // passed on as a list.
    return {"-M", board, "-display", "none", "-monitor", "none",
            "-serial", "tcp:127.0.0.1:" + std::to_string(port) + ",server=on,wait=on", "-kernel", firmware};
}

// Port 0 lets the system choose; the socket is closed again, so QEMU can take the port a moment later.
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // getsockname reads back the port the system chose; if either call fails, the result stays 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}
