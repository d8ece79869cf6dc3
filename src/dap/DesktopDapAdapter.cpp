#include "dap/DapAdapters.h"
#include "dap/DapStdio.h"
#include "dap/DesktopDapMachine.h"

int RunDesktopDebugAdapter() {
    return ServeDebugAdapterOnStdio([](DapOutput output) { return std::make_unique<CDesktopDapMachine>(std::move(output)); });
}
