/*
 * Builds the error line from what the finished run left in the static machine: the code gives the
 * message and rp gives the place.
 */
#include "embedded/EmbeddedRunError.h"

#include "embedded/EmbeddedLineMap.h"
#include "embedded/EmbeddedMachine.h"
#include "vm/InstructionSet.h"
#include "vm/RunTimeErrorTable.h"

std::string EmbeddedRunTimeErrorLine(const std::string& imagePath) {
    if (!EmbeddedMachine::Failed()) return {};
    // The shared step leaves rp where the desktop machine records its error address.
    return EmbeddedRunTimeErrorLineAt(imagePath, EmbeddedMachine::ErrorCode(), EmbeddedMachine::Register(isa::RP));
}

std::string EmbeddedRunTimeErrorLineAt(const std::string& imagePath, int32_t code, uint32_t rp) {
    const std::string place = EmbeddedPlaceOf(imagePath, rp);
    // Without a known place the whole line is dropped; an unknown code still gets one, with the
    // fallback text.
    if (place.empty()) return {};
    const char* message = isa::RunTimeErrorText(code);
    return place + ": run-time error " + std::to_string(code) + ": " + (message ? message : isa::kUnknownErrorText);
}
