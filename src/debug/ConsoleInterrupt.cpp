#include "debug/ConsoleInterrupt.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<CDebugEngine*> g_pausedEngine{nullptr};
std::atomic<bool> g_interrupted{false};
struct sigaction g_previous = {};

// The request is two atomic stores, as a handler may do.
void PauseOnInterrupt(int) {
    g_interrupted.store(true);
    if (CDebugEngine* engine = g_pausedEngine.load()) engine->RequestPause();
}

}  // namespace

CConsoleInterrupt::CConsoleInterrupt(CDebugEngine& engine) {
    g_pausedEngine.store(&engine);
    struct sigaction action = {};
    action.sa_handler = PauseOnInterrupt;
    action.sa_flags = 0;  // not SA_RESTART: the read it interrupts is left
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &g_previous);
}

CConsoleInterrupt::~CConsoleInterrupt() {
    sigaction(SIGINT, &g_previous, nullptr);
    g_pausedEngine.store(nullptr);
}

void CConsoleInterrupt::BeforeRead() { g_interrupted.store(false); }

bool CConsoleInterrupt::TakeInterruptedRead(std::FILE* file) {
    if (!std::ferror(file) || !g_interrupted.exchange(false)) return false;
    std::clearerr(file);
    return true;
}
