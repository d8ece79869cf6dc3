/*
 * Finds the program's variables by name, reads and writes their elements in the target's memory,
 * and describes them as text. Find turns a name into a place, which is the variable with its base
 * address; Read and Write add four bytes per element to that base. A local's base is computed from
 * the frame, so its place holds only for that frame. Value chains Find, ElementOf and Read for the
 * expression evaluator, while Locals and Globals build the same kind of places for whole lists.
 */
#include "debug/Variables.h"

#include <cctype>
#include <cstring>

#include "vm/InstructionSet.h"

namespace {

// Equal names whatever their case; an integer's "%" may be written or left out.
bool SameName(std::string_view written, std::string_view asked) {
    // Asked "n%" against written "N" is cut to "n" and matches. If the written name ends in "%"
    // too, nothing is cut and the marks are compared like other characters.
    if (!asked.empty() && asked.back() == '%' && (written.empty() || written.back() != '%')) asked.remove_suffix(1);
    if (written.size() != asked.size()) return false;
    // The casts matter: toupper is undefined for a negative char, which a byte above 127 can be.
    for (std::size_t i = 0; i < written.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(written[i])) != std::toupper(static_cast<unsigned char>(asked[i])))
            return false;
    return true;
}

const DebugVariable* FindIn(const std::vector<DebugVariable>& list, std::string_view name) {
    for (const DebugVariable& v : list)
        if (SameName(v.name, name)) return &v;
    return nullptr;
}

}  // namespace

bool FrameVariables::Find(std::string_view name, VariablePlace& place) const {
    // Globals are searched first, so a global wins over a parameter or local of the same name.
    // Without a frame, or in a frame without a procedure, only globals are found.
    if (const DebugVariable* global = FindIn(m_info.Globals(), name)) {
        place = VariablePlace{global, static_cast<std::uint32_t>(global->location)};
        return true;
    }
    const DebugProcedure* procedure = m_frame ? m_frame->procedure : nullptr;
    if (procedure == nullptr) return false;
    for (const auto* list : {&procedure->parameters, &procedure->result, &procedure->locals}) {
        if (const DebugVariable* v = FindIn(*list, name)) {
            // The sum is unsigned and wraps, so a negative location works as an offset below the
            // frame base: base 1000 and location -8 give 992.
            place = VariablePlace{v, static_cast<std::uint32_t>(m_frame->frameBase + static_cast<std::uint32_t>(v->location))};
            return true;
        }
    }
    return false;
}

bool FrameVariables::Read(const VariablePlace& place, std::uint32_t element, DebugValue& value) const {
    if (place.variable == nullptr || element >= place.variable->count) return false;
    std::uint8_t bytes[4];
    // Every element takes one 32-bit word, whatever its type: element 3 of an array at 200 is read
    // from 212.
    if (!m_target.ReadMemory(place.base + 4 * element, bytes, 4)) return false;
    const std::uint32_t word = isa::ReadU32(bytes);
    switch (place.variable->type) {
    case DebugType::Int: value = DebugValue::Int(static_cast<std::int32_t>(word)); return true;
    case DebugType::Float: {
        float f;
        // Copies the bits as they are; a cast would convert the integer's value instead.
        std::memcpy(&f, &word, sizeof f);
        value = DebugValue::Float(f);
        return true;
    }
    case DebugType::String: {
        std::string text;
        std::int32_t slot = -1;
        // A word that refers to no readable string still counts as read: the value is then an
        // empty text, and Read returns true.
        if (!m_target.ReadString(static_cast<std::int32_t>(word), text, slot)) text.clear();
        value = DebugValue::Text(std::move(text));
        value.slot = slot;
        return true;
    }
    }
    return false;
}

// Parses the text as the variable's type and stores it. The element and the text are checked
// before the target is touched, so a refused value changes nothing. The returns use the comma
// operator: they set the message, then give false.
bool FrameVariables::Write(const VariablePlace& place, std::uint32_t element, std::string_view text, std::string& error) {
    DebugValue value;
    if (place.variable == nullptr || element >= place.variable->count) return error = "no such element", false;
    if (!ParseValue(place.variable->type, text, value)) return error = "not a value of that type: " + std::string(text), false;
    const std::uint32_t address = place.base + 4 * element;
    // The variable's own word is not replaced; the new text goes into the string that this word
    // already refers to, so there must be one.
    if (value.type == DebugType::String) {
        std::uint8_t bytes[4];
        if (!m_target.ReadMemory(address, bytes, 4) ||
            !m_target.WriteString(static_cast<std::int32_t>(isa::ReadU32(bytes)), value.text))
            return error = "the variable holds no string that can be changed", false;
        return true;
    }
    // An integer's word is its value; for a float it is overwritten by the bits of `real`.
    std::uint32_t word = static_cast<std::uint32_t>(value.integer);
    if (value.type == DebugType::Float) std::memcpy(&word, &value.real, sizeof word);
    std::uint8_t bytes[4];
    isa::WriteU32(bytes, word);
    if (!m_target.WriteMemory(address, bytes, 4)) return error = "the variable lies outside memory", false;
    return true;
}

bool FrameVariables::ElementOf(const DebugVariable& variable, const std::vector<std::int32_t>& indexes,
                               std::uint32_t& element) {
    // A variable without dimensions takes no indexes and gets element 0. An array asked for
    // without indexes fails here, which Value reports with a message of its own.
    if (indexes.size() != variable.sizes.size()) return false;
    std::uint64_t position = 0;
    for (std::size_t d = 0; d < indexes.size(); ++d) {
        if (indexes[d] < 0 || static_cast<std::uint32_t>(indexes[d]) >= variable.sizes[d]) return false;
        // The last index runs fastest. With sizes 3 and 4, indexes (2, 1) give 0 * 3 + 2 = 2, then
        // 2 * 4 + 1 = 9.
        position = position * variable.sizes[d] + static_cast<std::uint32_t>(indexes[d]);
    }
    element = static_cast<std::uint32_t>(position);
    return true;
}

bool FrameVariables::Value(std::string_view name, const std::vector<std::int32_t>& indexes, DebugValue& value,
                           std::string& error) const {
    VariablePlace place;
    if (!Find(name, place)) return error = "no variable " + std::string(name), false;
    std::uint32_t element = 0;
    if (!ElementOf(*place.variable, indexes, element))
        return error = (indexes.empty() ? "an array needs its indexes: " : "index outside the array: ") + std::string(name), false;
    if (!Read(place, element, value)) return error = "cannot read " + std::string(name), false;
    return true;
}

std::vector<VariablePlace> FrameVariables::Locals() const {
    std::vector<VariablePlace> places;
    const DebugProcedure* procedure = m_frame ? m_frame->procedure : nullptr;
    if (procedure == nullptr) return places;
    // Lists parameters, then the result, then locals. The places point into the debug
    // information's own lists, so they must not outlive it.
    for (const auto* list : {&procedure->parameters, &procedure->result, &procedure->locals})
        for (const DebugVariable& v : *list)
            places.push_back(VariablePlace{&v, m_frame->frameBase + static_cast<std::uint32_t>(v.location)});
    return places;
}

std::vector<VariablePlace> FrameVariables::Globals() const {
    std::vector<VariablePlace> places;
    for (const DebugVariable& v : m_info.Globals()) places.push_back(VariablePlace{&v, static_cast<std::uint32_t>(v.location)});
    return places;
}

// `place` must hold a variable, as it is used without a test. An element that cannot be read shows
// as "?" and the rest still follow. Ten integers with limit 3 give a text like "A(10 elements) =
// 1, 2, 3, ...".
std::string DescribeVariable(const FrameVariables& variables, const VariablePlace& place, std::uint32_t limit) {
    const DebugVariable& v = *place.variable;
    DebugValue value;
    if (!v.IsArray()) return v.name + " = " + (variables.Read(place, 0, value) ? FormatValue(value) : "?");
    std::string text = v.name + "(" + std::to_string(v.count) + " elements) =";
    for (std::uint32_t i = 0; i < v.count && i < limit; ++i)
        text += (i ? ", " : " ") + (variables.Read(place, i, value) ? FormatValue(value) : "?");
    if (v.count > limit) text += ", ...";
    return text;
}
