#pragma once
// Starts the IDE's window: `kestrel` with a new, empty document, `kestrel FILE` with FILE open. Returns the
// process's exit status.
int RunIdeWindow(int argc, char** argv);
