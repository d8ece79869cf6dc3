// kestrel --upload PORT IMAGE [--run] and kestrel --device-console PORT: the device link on a
// terminal. Progress and errors on stderr, the program's output on stdout, its input from stdin.
#pragma once

// Uploads IMAGE to the board on PORT; with `run`, runs it and is its console until it ends. Exit
// status: 0 after an upload (and a run that ended with EXIT), 1 otherwise.
int DeviceUpload(const char* port, const char* imagePath, bool run);
// Runs the stored program and is its console.
int DeviceConsole(const char* port);
