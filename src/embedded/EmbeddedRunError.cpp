#include "embedded/EmbeddedRunError.h"

#include "embedded/EmbeddedLineMap.h"
#include "embedded/EmbeddedMachine.h"
#include "vm/InstructionSet.h"
#include "vm/RunTimeErrorTable.h"

std::string EmbeddedRunTimeErrorLine(const std::string& imagePath) {
    if (!EmbeddedMachine::Failed()) return {};
    // The shared step leaves rp where the desktop machine records its error address.
    const std::string place = EmbeddedPlaceOf(imagePath, EmbeddedMachine::Register(isa::RP));
    if (place.empty()) return {};
    const int32_t code = EmbeddedMachine::ErrorCode();
    const char* message = isa::RunTimeErrorText(code);
    return place + ": run-time error " + std::to_string(code) + ": " + (message ? message : isa::kUnknownErrorText);
}
