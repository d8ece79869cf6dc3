#pragma once
// The two debug adapters' entry points, each serving one session on stdin and stdout:
//   gantry --dap               the desktop machine (the runner's)
//   kestrel --embedded-dap     the embedded machine
// Both build a BASIC source with the `kestrel` beside them before launching it.
#include "dap/DapWindow.h"

// `openWindow` opens the runner's window, where the program runs unless the launch asks for the console.
int RunDesktopDebugAdapter(const DapWindowOpener& openWindow);
int RunEmbeddedDebugAdapter();
