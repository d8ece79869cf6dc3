#pragma once
// `kestrel --lsp`: the language server on a pair of descriptors (stdin and stdout). It reads whatever arrives,
// waits no longer than the next diagnostics are due, and ends after the exit notification, at the end of its
// input (a client that went away) or when its output can no longer be written. Returns the exit status.
#include "ide/KitFolders.h"

int RunLanguageServer(int input, int output, const KitFolders& folders);
