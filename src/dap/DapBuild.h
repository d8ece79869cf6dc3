#pragma once
// A BASIC source launched under the debugger is built first, by the kit's own build (`kestrel --build`), so the
// image, its line map and its debug information are exactly those a build from the IDE writes.
#include <string>

// prog.bas -> prog.bin: the name without its last four characters, as the kit names images.
std::string ImageOfSource(const std::string& source);
// Runs `kestrel --build --quiet SOURCE`; true when the image was written. `messages` gets what the build said.
bool BuildSource(const std::string& kestrel, const std::string& source, std::string& messages);
// The folder of the running executable, ending in '/' (empty when it cannot be told).
std::string ExecutableFolder();
