#pragma once
// The program's variables as the debugger sees them at a stop: found by the names the program wrote, read and
// written in the machine's memory (a string variable holds a reference whose text the machine keeps).
//
// A name is looked up as the compiler resolves it: a global of that name wins, else the parameters, the
// result and the locals of the frame's procedure. "I%" finds the integer I; a name matches whatever its case.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "debug/CallStack.h"
#include "debug/DebugInfo.h"
#include "debug/DebugTarget.h"
#include "debug/DebugValue.h"
#include "debug/ExpressionEvaluator.h"

struct VariablePlace {
    const DebugVariable* variable = nullptr;
    std::uint32_t base = 0;  // the address of its first element
};

class FrameVariables : public VariableSource {
public:
    FrameVariables(DebugTarget& target, const CDebugInfo& info, const DebugFrame* frame)
        : m_target(target), m_info(info), m_frame(frame) {}

    bool Find(std::string_view name, VariablePlace& place) const;
    // The element's value (0 for a scalar); false when it lies outside memory.
    bool Read(const VariablePlace& place, std::uint32_t element, DebugValue& value) const;
    // Sets an element from the user's text: a number for a number, a text for a string; false with a message.
    bool Write(const VariablePlace& place, std::uint32_t element, std::string_view text, std::string& error);
    // Element number of `indexes` (row-major, as the compiler lays arrays out); false when outside.
    static bool ElementOf(const DebugVariable& variable, const std::vector<std::int32_t>& indexes, std::uint32_t& element);

    bool Value(std::string_view name, const std::vector<std::int32_t>& indexes, DebugValue& value,
               std::string& error) const override;

    // The frame's parameters, result and locals, and the globals, each with where it lies.
    std::vector<VariablePlace> Locals() const;
    std::vector<VariablePlace> Globals() const;

private:
    DebugTarget& m_target;
    const CDebugInfo& m_info;
    const DebugFrame* m_frame;
};

// "NAME = VALUE", an array as its elements: A(0) = 1, A(1) = 2 ... (at most `limit` of them).
std::string DescribeVariable(const FrameVariables& variables, const VariablePlace& place, std::uint32_t limit = 20);
