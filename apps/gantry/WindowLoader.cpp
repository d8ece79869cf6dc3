#include "WindowLoader.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The folder the running executable lies in, without a trailing '/'; empty when the system does not say.
std::string ExecutableFolder() {
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<size_t>(length));
    return path.substr(0, path.rfind('/'));
}

// KESTREL_WINDOW_MODULE is the module's path relative to gantry's folder, the same in the build tree and in an
// installed kit (bin/gantry, lib/kestrel/gantry-window.so).
std::string WindowModulePath() {
    const std::string folder = ExecutableFolder();
    return folder.empty() ? std::string() : folder + "/" KESTREL_WINDOW_MODULE;
}

void ReportUnusable(const char* reason) {
    std::fprintf(stderr, "gantry: the window cannot be used: %s\n", reason != nullptr ? reason : "unknown error");
}

}  // namespace

bool DisplayNamed() { return Named("QT_QPA_PLATFORM") || Named("DISPLAY") || Named("WAYLAND_DISPLAY"); }

bool LoadWindowModule(WindowModule& module) {
    const std::string path = WindowModulePath();
    if (path.empty() || access(path.c_str(), F_OK) != 0)
        return false;
    // Never closed: the toolkit it brings in cannot be unloaded cleanly, and the process ends soon after anyway.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        ReportUnusable(dlerror());
        return false;
    }
    module.available = reinterpret_cast<GantryWindowAvailable*>(dlsym(handle, kWindowAvailableEntry));
    if (module.available != nullptr)
        module.run = reinterpret_cast<GantryRunInWindow*>(dlsym(handle, kRunInWindowEntry));
    if (module.run == nullptr) {
        ReportUnusable(dlerror());
        module = {};
        return false;
    }
    module.openDebug = reinterpret_cast<GantryOpenDebugWindow*>(dlsym(handle, kOpenDebugWindowEntry));
    return true;
}
