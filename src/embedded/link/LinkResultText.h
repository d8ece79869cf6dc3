// The host's words for the link's results, for a terminal or a message list (desktop only).
#pragma once

#include <string>

#include "embedded/link/LinkHost.h"

// One line, without its line feed: "no answer from the board", "the board refused: ...".
std::string LinkResultText(const LinkHost& host, LinkResult result);
// "lm3s6965evb, firmware 1.0, link 1, image format 1, 24576 bytes for a program (in RAM)"
std::string LinkDeviceText(const LinkDeviceInfo& info);
