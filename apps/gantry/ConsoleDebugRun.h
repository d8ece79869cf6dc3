#pragma once
// `gantry --console --debug PATH`: the loaded program runs under the console debugger instead of straight on.
#include <string>

class CAssembler;
class VirtualMachine;

void RunUnderConsoleDebugger(VirtualMachine& machine, const CAssembler& assembler, const std::string& path, bool isImage);
