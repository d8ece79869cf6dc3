#pragma once
// `kestrel --embedded-run --debug IMG`: the image runs on the embedded machine under the console debugger, with
// the commands of `gantry --console --debug` on stdin and its answers on stderr; the output list's lines go to
// stdout as in a plain embedded run. Exit status: 0 after EXIT, 1 otherwise (a run-time error, the session
// quit or the image could not be loaded).
#include <string>

int EmbeddedDebugRunOnConsole(const std::string& imagePath);
