#pragma once
// The four process-wide streams, constructed before main and destroyed at exit in this order.
//   g_consoleIn   console input (opened on standard input); nothing in the kit reads it directly
//   g_consoleOut  program output of the machine's print services (opened on standard output)
//   g_spareOut    unopened and unused
//   g_diagOut     diagnostics: run-time errors, load failures, compiler messages. Unopened: what is
//                 written to it is swallowed unless a host redirects it somewhere visible.

#include "util/FileStream.h"

extern CFileStream g_consoleIn;
extern CFileStream g_consoleOut;
extern CFileStream g_spareOut;
extern CFileStream g_diagOut;
