#pragma once
// Interrupting a run from outside: SIGINT and SIGTERM only raise a flag, and the run loop ends the run at its
// next event pump, so the host can flush what the program printed and exit with 128 + the signal's number
// (130, 143) instead of dying with its output still in a buffer.
//
// The console host installs the handlers; a host that does not keeps the signals' default actions.

// Installs the handlers for SIGINT and SIGTERM. A blocking read of input is interrupted by them (no restart),
// so a program waiting for a line ends as well.
void InstallRunInterruptHandlers();

// The signal that asked the run to end, or 0.
int RunInterruptSignal();

// The program's output cannot be written (a full disk, a closed pipe): the run ends at its next pump as after a
// signal, and the host reports `error` (an errno) and fails. The first failure is kept.
void InterruptRunForOutputFailure(int error);
int RunOutputFailure();

// True when a signal or an output failure asked the run to end.
bool RunInterrupted();

// Clears the request (tests, and a host that runs more than once).
void ClearRunInterrupt();
