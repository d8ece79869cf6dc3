/*
 * Serves debugging over stdio through a factory that makes embedded machines.
 */
#include "dap/DapAdapters.h"
#include "dap/DapStdio.h"
#include "dap/EmbeddedDapMachine.h"

int RunEmbeddedDebugAdapter() {
    return ServeDebugAdapterOnStdio([](DapOutput output) { return std::make_unique<CEmbeddedDapMachine>(std::move(output)); });
}
