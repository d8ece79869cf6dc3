/*
 * Builds a BASIC source by running the kit's program as a child process, and works out the file
 * names around that. BuildSource gives the child a pipe for its output, drains it with ReadAll,
 * then takes the exit code from WaitFor. ImageOfSource works on the text of the path alone and
 * never looks at the disk.
 */
#include "dap/DapBuild.h"

#include <cerrno>
#include <climits>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::string ImageOfSource(const std::string& source) {
    const std::size_t slash = source.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = source.substr(nameStart);
    // "src/prog.bas" gives the folder "src/", the name "prog.bas" and the base "prog", hence
    // "src/prog.bin". A name without a dot is kept whole, and dots in folder names do not count.
    const std::string base = name.find('.') == std::string::npos || name.size() < 4 ? name : name.substr(0, name.size() - 4);
    return source.substr(0, nameStart) + base + ".bin";
}

namespace {

// Everything the child writes until it closes the pipe.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

int WaitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A child killed by a signal has no exit code and gives -1, which BuildSource counts as a
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The build's stdout and stderr both come back as messages; its stdin is closed, so it can never wait.
bool BuildSource(const std::string& kestrel, const std::string& source, std::string& messages) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", 0, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string program = kestrel, build = "--build", quiet = "--quiet", path = source;
    char* argv[] = {program.data(), build.data(), quiet.data(), path.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's writing end has to go before ReadAll: while it is open the pipe never reports
    // its end.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        messages = "cannot start " + kestrel + " to build " + source;
        return false;
    }
    // Read to the end before waiting: a child blocked on a full pipe would never exit.
    messages = ReadAll(pipeEnds[0]);
    close(pipeEnds[0]);
    return WaitFor(child) == 0;
}

std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    std::string text(path, static_cast<std::size_t>(length));
    return text.substr(0, text.find_last_of('/') + 1);
}
