#include "WindowMain.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>

#include "runner/RunnerEntry.h"
#include "runner/qt/WindowSession.h"

namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool WindowAvailable() {
    if (!Named("QT_QPA_PLATFORM") && !Named("DISPLAY") && !Named("WAYLAND_DISPLAY"))
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The child's complaints about a missing display are not the user's business.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDERR_FILENO);
        int argc = 1;
        char name[] = "gantry";
        char* argv[] = {name, nullptr};
        QApplication probe(argc, argv);
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int RunInWindow(const char* programName, const std::string& commandLine) {
    // The toolkit sees no arguments of ours: the whole argument text is the program's path.
    int argc = 1;
    std::string name = programName;
    char* argv[] = {name.data(), nullptr};
    QApplication application(argc, argv);
    CWindowSession session;
    session.Window().show();
    return RunnerEntry(session.Machine(), session, commandLine);
}
