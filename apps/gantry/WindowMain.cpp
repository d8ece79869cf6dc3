// The window module: the runner's Qt window glue behind the two entry points of WindowModule.h. It carries no copy
// of the runner's logic; its references to the runner bind to the code in gantry, which exports its symbols.
#include "WindowModule.h"

#include <cerrno>
#include <string>
#include <type_traits>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>

#include "runner/RunnerEntry.h"
#include "runner/qt/WindowSession.h"

namespace {

// A toolkit that cannot reach its display ends the process that tried, so the probe runs in a child process.
bool WindowSystemAnswers() {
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

}  // namespace

extern "C" __attribute__((visibility("default"))) int gantry_window_available() {
    return WindowSystemAnswers() ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) int gantry_run_in_window(const char* programName,
                                                                          const char* commandLine) {
    // The toolkit sees no arguments of ours: the whole argument text is the program's path.
    int argc = 1;
    std::string name = programName;
    char* argv[] = {name.data(), nullptr};
    QApplication application(argc, argv);
    CWindowSession session;
    session.Window().show();
    return RunnerEntry(session.Machine(), session, commandLine);
}

namespace {

// The toolkit and the window of a debugged run, kept until the adapter closes them. The toolkit keeps a reference
// to the argument count, so it lives here too.
struct DebugWindowState {
    explicit DebugWindowState(const char* programName) : name(programName) {}
    int argc = 1;
    std::string name;
    char* argv[2] = {name.data(), nullptr};
    QApplication application{argc, argv};
    CWindowSession session;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int gantry_open_debug_window(const char* programName,
                                                                              GantryDebugWindow* window) {
    auto* state = new DebugWindowState(programName);
    state->session.Window().show();
    window->machine = &state->session.Machine();
    window->window = state;
    window->pump = [](void*) { QCoreApplication::processEvents(); };
    window->close = [](void* opened) { delete static_cast<DebugWindowState*>(opened); };
    return 0;
}

// The entry points have exactly the types gantry looks them up with.
static_assert(std::is_same_v<decltype(gantry_window_available), GantryWindowAvailable>);
static_assert(std::is_same_v<decltype(gantry_run_in_window), GantryRunInWindow>);
static_assert(std::is_same_v<decltype(gantry_open_debug_window), GantryOpenDebugWindow>);
