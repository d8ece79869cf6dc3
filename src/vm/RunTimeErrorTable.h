// The run-time errors of both machines and of every service, defined once: code, name and message.
//
// The instructions raise 1, 2 and 1001-1010, the string services 103-107, READ's service 108 and 109, the runner's picture and print
// services 200-202 (the embedded machine has no pictures, so 200 and 201 never occur there). The machines
// report the code only ("[Vm Error]: 1 at RP=9bh", "运行错误，错误代码code=1!"); the message is what the runner
// and the IDE add beside the line a BASIC program stopped at. Constants only, so the freestanding
// embedded machine may include it too.
#pragma once

#include <stdint.h>

namespace isa {

// X-macro of every run-time error in code order: enumerator, code, message.
#define KESTREL_RUN_TIME_ERRORS(X)                                                        \
    X(ErrDivideByZero, 1, "division by zero")                                             \
    X(ErrFloatModulo, 2, "MOD of floating-point numbers is not supported")                \
    X(ErrTextNone, 103, "bad string reference")                                           \
    X(ErrNotHandle, 104, "the target of a string operation is not a string")              \
    X(ErrCopy, 105, "bad string reference in a string copy")                              \
    X(ErrAppend, 106, "bad string reference in a string append")                          \
    X(ErrLengthNone, 107, "bad string reference in a string length")                      \
    X(ErrNoDataLeft, 108, "READ found no DATA item left")                                 \
    X(ErrDataNotNumber, 109, "READ of a text DATA item into a number variable")           \
    X(ErrBadPicture, 200, "no picture has this number")                                   \
    X(ErrNoPicturePath, 201, "bad string reference for a picture file name")              \
    X(ErrPrintNone, 202, "bad string reference in PRINT")                                 \
    X(ErrImmediateDest, 1001, "a value was stored into a constant")                       \
    X(ErrStackSlot, 1002, "stack overflow")                                               \
    X(ErrJumpTarget, 1003, "jump outside the program")                                    \
    X(ErrFetch, 1004, "the program ran outside memory")                                   \
    X(ErrCall, 1005, "stack overflow (calls nested too deeply)")                          \
    X(ErrRetSlot, 1006, "RETURN without GOSUB (stack underflow)")                         \
    X(ErrRetAddress, 1007, "return to an address outside the program")                    \
    X(ErrCalImmediateDest, 1010, "a result was stored into a constant")

//   ErrDivideByZero      CAL DIV, MOD with a zero divisor (float: 0.0 or NaN)
//   ErrFloatModulo       CAL float MOD
//   ErrTextNone          a service's string reference resolves to none (IN 3, 11)
//   ErrNotHandle         IN 4, IN 10 into something that is no handle
//   ErrCopy .. ErrLengthNone   IN 5, IN 6, IN 7 with a reference that resolves to none
//   ErrNoDataLeft, ErrDataNotNumber   OUT 13, which a BASIC READ calls when it finds the end of its DATA items
//                        or a text for a number variable
//   ErrBadPicture, ErrNoPicturePath   the runner's picture services
//   ErrPrintNone         OUT 1, OUT 2 of a reference that resolves to none (desktop)
//   ErrImmediateDest     LD, IN, POP into an immediate
//   ErrStackSlot         PUSH, POP, PUSH ALL, POP ALL outside memory or below the stack floor; CAL on rs
//                        below the floor
//   ErrJumpTarget        JMP, JPC target outside memory
//   ErrFetch             the instruction at rp starts outside memory
//   ErrCall              CALL: stack slot or target outside memory, or slot below the floor
//   ErrRetSlot           RET: stack slot outside memory
//   ErrRetAddress        RET: return address outside memory
//   ErrCalImmediateDest  CAL into an immediate
#define KESTREL_ERROR_ENUMERATOR(name, code, message) name = code,
enum ErrorCode : int32_t { KESTREL_RUN_TIME_ERRORS(KESTREL_ERROR_ENUMERATOR) };
#undef KESTREL_ERROR_ENUMERATOR

// The codes that OUT 13 raises when it is handed one of them (any other value does nothing).
constexpr bool IsReadFault(int32_t code) { return code == ErrNoDataLeft || code == ErrDataNotNumber; }

// The other readings of two codes, which only the state at the stop tells apart: a 1002 that left rs just past
// the top of memory was a POP too many, a 1005 that still had its stack slot was a call to a bad target.
inline constexpr const char kStackUnderflowText[] = "stack underflow";
inline constexpr const char kCallTargetText[] = "call to an address outside the program";
// The message of a code that is not in the table.
inline constexpr const char kUnknownErrorText[] = "run-time error";

// The message of a run-time error, or nullptr for a code that is not in the table.
constexpr const char* RunTimeErrorText(int32_t code) {
    switch (code) {
#define KESTREL_ERROR_CASE(name, code, message) \
    case code: return message;
        KESTREL_RUN_TIME_ERRORS(KESTREL_ERROR_CASE)
#undef KESTREL_ERROR_CASE
    default: return nullptr;
    }
}

}  // namespace isa
