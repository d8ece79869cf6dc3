#pragma once
// The two debug adapters' entry points, each serving one session on stdin and stdout:
//   gantry --dap               the desktop machine (the runner's)
//   kestrel --embedded-dap     the embedded machine
//   kestrel --device-dap PORT  a board running the loader firmware, on a serial port or tcp:HOST:PORT
// Both build a BASIC source with the `kestrel` beside them before launching it.
#include <string>

#include "dap/DapWindow.h"

// `openWindow` opens the runner's window, where the program runs unless the launch asks for the console.
int RunDesktopDebugAdapter(const DapWindowOpener& openWindow);
int RunEmbeddedDebugAdapter();
int RunDeviceDebugAdapter(const std::string& port);
