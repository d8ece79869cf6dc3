// gantry's side of the window: whether one is wanted and can be had, and the module that shows it.
#pragma once

#include "WindowModule.h"

// The window module's entry points, once loaded.
struct WindowModule {
    GantryWindowAvailable* available = nullptr;
    GantryRunInWindow* run = nullptr;
    GantryOpenDebugWindow* openDebug = nullptr;  // null for a module without it
};

// True when the environment names a display (QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY). Without one no
// window can be shown and the module is not even loaded.
bool DisplayNamed();

// Loads the window module from the kit's module folder beside gantry's own folder (found through /proc/self/exe,
// never through PATH or the current directory). False when the kit has no module (a build without Qt); false with
// one line on stderr when the module is there but cannot be loaded. A loaded module stays loaded.
bool LoadWindowModule(WindowModule& module);
