/*
 * Runs the stdio adapter with a factory that makes a desktop machine given the window opener.
 */
#include "dap/DapAdapters.h"
#include "dap/DapStdio.h"
#include "dap/DesktopDapMachine.h"

int RunDesktopDebugAdapter(const DapWindowOpener& openWindow) {
    return ServeDebugAdapterOnStdio([&openWindow](DapOutput output) {
        return std::make_unique<CDesktopDapMachine>(std::move(output), openWindow);
    });
}
