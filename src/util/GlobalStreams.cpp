#include "util/GlobalStreams.h"

// Defined together in one file so that they are constructed in this order and destroyed in reverse.
CFileStream g_consoleIn(nullptr, OpenRead);
CFileStream g_consoleOut(nullptr, OpenWrite);
CFileStream g_spareOut;
CFileStream g_diagOut;
