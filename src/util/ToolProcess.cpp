/*
 * Keeps a tool's standard descriptors, temporary files and output in order. Descriptors must be
 * filled before the tool opens any file; the output check belongs after the last print, since it
 * flushes stdout.
 */
#include "util/ToolProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "util/AtomicFile.h"

namespace {

extern "C" void RemoveTemporariesAndDie(int signal) {
    RemovePendingTemporaries();
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one stays pending and takes the
    // default action on return.
    raise(signal);
}

}  // namespace

void PrepareToolProcess() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // open gives the lowest free number, normally fd itself, which must then stay open.
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

void RemoveTemporariesOnSignals() {
    struct sigaction action = {};
    action.sa_handler = RemoveTemporariesAndDie;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int WriteFailure(std::FILE* file) {
    errno = 0;
    bool flagged = std::ferror(file) != 0;
    // An earlier write may have set the flag while this flush succeeds; errno is then still 0 and
    // EIO stands in.
    if (std::fflush(file) != 0 || flagged) return errno != 0 ? errno : EIO;
    return 0;
}

void ReportOutputFailure(const char* tool, int error) {
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", tool, std::strerror(error));
}

bool StandardOutputWritten(const char* tool) {
    int error = WriteFailure(stdout);
    if (error == 0) return true;
    ReportOutputFailure(tool, error);
    return false;
}
