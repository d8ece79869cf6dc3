#pragma once
// A debug adapter on two descriptors: the client's requests arrive on `input`, responses and events leave on
// `output`. The session (and with it the program) runs on the calling thread; a second thread reads the client,
// so that pause and terminate reach a program that runs, however long it runs.
#include <functional>
#include <memory>
#include <string>

#include "dap/DapMachine.h"

// Makes the machine, given where its output goes.
using DapMachineFactory = std::function<std::unique_ptr<DapMachine>(DapOutput output)>;

// Serves until the client disconnects or goes; the exit status for the adapter's process.
int RunDebugAdapter(int input, int output, const DapMachineFactory& makeMachine, const std::string& kestrel);

// Keeps the protocol's descriptor for the adapter alone: a copy of stdout is returned, and stdout itself then
// goes to stderr, so that nothing else the process prints can break a message. -1 when it cannot be done.
int TakeStdoutForProtocol();

// A whole adapter process on stdin and stdout, building BASIC with the `kestrel` beside the executable.
int ServeDebugAdapterOnStdio(const DapMachineFactory& makeMachine);
