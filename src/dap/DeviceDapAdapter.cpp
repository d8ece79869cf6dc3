/*
 * Serves debugging over stdio through a factory that makes machines for one board port.
 */
#include "dap/DapAdapters.h"
#include "dap/DapStdio.h"
#include "dap/DeviceDapMachine.h"

int RunDeviceDebugAdapter(const std::string& port) {
    return ServeDebugAdapterOnStdio([port](DapOutput output) { return std::make_unique<CDeviceDapMachine>(port, std::move(output)); });
}
