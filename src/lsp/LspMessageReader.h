#pragma once
// The language server reads its messages with the protocol library's framing, shared with the debug adapters.
#include "protocol/FramedMessageReader.h"

using CLspMessageReader = CFramedMessageReader;
