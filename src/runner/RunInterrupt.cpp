#include "runner/RunInterrupt.h"

#include <csignal>

namespace {

// Written by the handler, read by the run loop: a lock-free atomic is all a handler may touch.
volatile std::sig_atomic_t g_interruptSignal = 0;

volatile std::sig_atomic_t g_outputFailure = 0;

extern "C" void RecordInterrupt(int signal) { g_interruptSignal = signal; }

}  // namespace

void InstallRunInterruptHandlers() {
    struct sigaction action = {};
    action.sa_handler = RecordInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a read waiting for input returns and the run goes on to its pump
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int RunInterruptSignal() { return g_interruptSignal; }

void InterruptRunForOutputFailure(int error) {
    if (g_outputFailure == 0) g_outputFailure = error != 0 ? error : 5;  // EIO when the reason is unknown
}

int RunOutputFailure() { return g_outputFailure; }

bool RunInterrupted() { return g_interruptSignal != 0 || g_outputFailure != 0; }

void ClearRunInterrupt() {
    g_interruptSignal = 0;
    g_outputFailure = 0;
}
