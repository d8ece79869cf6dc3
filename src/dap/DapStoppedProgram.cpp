// Looking at a stopped program: its call stack, the scopes and variables of a frame, the registers, watch
// expressions, and changes to values. References to scopes and arrays hold for one stop.
#include "dap/DapSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "debug/DebugValue.h"
#include "vm/InstructionSet.h"

namespace {

// The most elements one response carries; a client reaches the rest of a larger array by asking
// with a higher `start`.
constexpr std::int64_t kMaxElementsShown = 1000;

// "A(1, 2)" for an element of a two-dimensional array (row-major, as the compiler lays them out).
std::string ElementName(const DebugVariable& variable, std::uint32_t element) {
    std::vector<std::uint32_t> indexes(variable.sizes.size());
    // Works back from the last dimension, which varies fastest. With sizes 3 and 4, element 6
    // gives 6 % 4 = 2, then 6 / 4 = 1 and 1 % 3 = 1, hence "A(1, 2)".
    for (std::size_t d = variable.sizes.size(); d-- > 0;) {
        // A size of 0 counts as 1, which keeps the remainder and the division below defined.
        const std::uint32_t size = variable.sizes[d] == 0 ? 1 : variable.sizes[d];
        indexes[d] = element % size;
        element /= size;
    }
    std::string name = variable.name + "(";
    for (std::size_t d = 0; d < indexes.size(); ++d) name += (d ? ", " : "") + std::to_string(indexes[d]);
    return name + ")";
}

// The indexes written in "A(1, 2)"; false when the text holds none.
bool IndexesOf(const std::string& name, std::vector<std::int32_t>& indexes) {
    std::size_t open = name.find('(');
    if (open == std::string::npos) return false;
    // Ends at the closing bracket or at the end of the text, so "A(1, 2" gives 1 and 2 as well. In
    // "A(x)" strtol consumes nothing, which is the failure tested below.
    for (const char* at = name.c_str() + open + 1; *at && *at != ')';) {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 10);
        if (end == at) return false;
        indexes.push_back(static_cast<std::int32_t>(value));
        at = end;
        while (*at == ',' || *at == ' ') ++at;
    }
    return !indexes.empty();
}

// The same 32 bits in two readings: 0xffffffff is shown as "0xffffffff (-1)".
std::string RegisterText(std::uint32_t value) {
    char text[40];
    std::snprintf(text, sizeof text, "0x%08x (%d)", value, static_cast<std::int32_t>(value));
    return text;
}

}  // namespace

// Frame ids are the index in m_frames plus 1, as StackTrace hands them out, and 0 means the
// innermost frame. With three frames, id 3 is m_frames[2] and id 4 is invalid. Callers must look
// at `valid`, because an invalid id still returns the innermost frame if there is one; null means
// that the stack is empty.
const DebugFrame* CDapSession::FrameOf(const Json& arguments, bool& valid) {
    const std::int64_t id = NumberField(arguments, "frameId");
    valid = id >= 0 && id <= static_cast<std::int64_t>(m_frames.size());
    if (!valid || id == 0) return m_frames.empty() ? nullptr : &m_frames.front();
    return &m_frames[static_cast<std::size_t>(id - 1)];
}

// A reference is the index in m_containers plus 1, since 0 tells the client that there is nothing
// to expand. The same kind, frame and variable get their earlier number back, so a client that
// asks again during one stop does not make the list grow.
std::int64_t CDapSession::Reference(Container container) {
    for (std::size_t i = 0; i < m_containers.size(); ++i)
        if (m_containers[i].kind == container.kind && m_containers[i].frame == container.frame &&
            m_containers[i].place.variable == container.place.variable)
            return static_cast<std::int64_t>(i) + 1;
    m_containers.push_back(container);
    return static_cast<std::int64_t>(m_containers.size());
}

void CDapSession::StackTrace(const Json& request) {
    if (!RequireStopped(request)) return;
    Json frames = Json::array();
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        // The innermost frame stands where the engine stopped (a failing instruction, not the one after it).
        const std::uint32_t address = i == 0 ? m_stop.address : m_frames[i].address;
        Json frame = {{"id", i + 1}, {"name", m_frames[i].name}, {"line", 0}, {"column", 0}};
        if (const DebugStatement* s = m_engine->Info().StatementAt(address)) {
            frame["source"] = SourceOf(s->file);
            frame["line"] = s->line;
            frame["column"] = s->column > 0 ? s->column : 1;
        }
        char place[24];
        // Hexadecimal with a trailing h: address 419 becomes "1a3h".
        std::snprintf(place, sizeof place, "%xh", address);
        frame["instructionPointerReference"] = place;
        frames.push_back(frame);
    }
    m_channel.Respond(request, {{"stackFrames", frames}, {"totalFrames", frames.size()}});
}

void CDapSession::Scopes(const Json& request) {
    if (!RequireStopped(request)) return;
    bool valid = false;
    const DebugFrame* frame = FrameOf(Field(request, "arguments"), valid);
    if (!valid || frame == nullptr) {
        m_channel.Fail(request, "no such frame");
        return;
    }
    // FrameOf returns a pointer into m_frames, so the difference is the index that the locals'
    // container keeps.
    const std::size_t index = static_cast<std::size_t>(frame - m_frames.data());
    const char* localsName = frame->procedure ? "Locals" : "Locals (main program)";
    // Globals and registers are the same whichever frame is asked about, so they are filed under
    // frame 0 and share one reference across frames.
    m_channel.Respond(request, {{"scopes", Json::array({
        {{"name", localsName}, {"presentationHint", "locals"}, {"expensive", false},
         {"variablesReference", Reference({Container::Kind::Locals, index, {}})}},
        {{"name", "Globals"}, {"expensive", false}, {"variablesReference", Reference({Container::Kind::Globals, 0, {}})}},
        {{"name", "Registers"}, {"presentationHint", "registers"}, {"expensive", false},
         {"variablesReference", Reference({Container::Kind::Registers, 0, {}})}},
    })}});
}

// A scalar is read at once, while an array shows only its dimensions, such as "array(3, 4)", and a
// reference with which Variables fetches the elements later. A place that cannot be read still
// gets an entry, so one bad address does not cost the client the rest of the list.
Json CDapSession::Describe(const FrameVariables& variables, const VariablePlace& place, std::size_t frame) {
    const DebugVariable& variable = *place.variable;
    Json answer = {{"name", variable.name}, {"type", DebugTypeName(variable.type)}, {"evaluateName", variable.name},
                   {"variablesReference", 0}};
    if (variable.IsArray()) {
        std::string dimensions;
        for (std::uint32_t size : variable.sizes) dimensions += (dimensions.empty() ? "" : ", ") + std::to_string(size);
        answer["value"] = "array(" + dimensions + ")";
        answer["variablesReference"] = Reference({Container::Kind::Array, frame, place});
        answer["indexedVariables"] = variable.count;
        return answer;
    }
    DebugValue value;
    answer["value"] = variables.Read(place, 0, value) ? FormatValue(value) : "(outside memory)";
    return answer;
}

Json CDapSession::ArrayElements(const Container& container, const Json& arguments) {
    FrameVariables variables = m_engine->VariablesOf(m_frames.empty() ? nullptr : &m_frames[container.frame]);
    const DebugVariable& variable = *container.place.variable;
    // Clamped first, so that no sum below can overflow whatever the client asks for.
    const std::int64_t total = variable.count;
    const std::int64_t start = std::clamp<std::int64_t>(NumberField(arguments, "start"), 0, total);
    std::int64_t count = NumberField(arguments, "count", kMaxElementsShown);
    // A count of zero, below zero or above the limit means the limit. With 2500 elements, start
    // 2000 and count 0, the loop lists elements 2000 to 2499.
    if (count <= 0 || count > kMaxElementsShown) count = kMaxElementsShown;
    Json elements = Json::array();
    for (std::int64_t i = start; i < std::min(total, start + count); ++i) {
        DebugValue value;
        const std::string name = ElementName(variable, static_cast<std::uint32_t>(i));
        const bool read = variables.Read(container.place, static_cast<std::uint32_t>(i), value);
        elements.push_back({{"name", name}, {"value", read ? FormatValue(value) : "(outside memory)"},
                            {"evaluateName", name}, {"variablesReference", 0}});
    }
    return elements;
}

// The names listed here are the ones SetRegister compares with when the client sends one back.
Json CDapSession::Registers() {
    Json registers = Json::array();
    for (int i = 0; i < isa::kRegisterCount; ++i)
        registers.push_back({{"name", isa::kRegisterNames[i]}, {"value", RegisterText(m_engine->Target().Register(i))},
                             {"variablesReference", 0}});
    return registers;
}

void CDapSession::Variables(const Json& request) {
    const Json& arguments = Field(request, "arguments");
    const std::int64_t reference = NumberField(arguments, "variablesReference");
    if (!RequireStopped(request)) return;
    if (reference < 1 || reference > static_cast<std::int64_t>(m_containers.size())) {
        m_channel.Fail(request, "no such variables reference (they hold until the program runs on)");
        return;
    }
    // Copied, not referred to: Describe can append to m_containers through Reference, and the
    // vector may then move its contents.
    const Container container = m_containers[static_cast<std::size_t>(reference - 1)];
    Json list = Json::array();
    if (container.kind == Container::Kind::Registers) list = Registers();
    else if (container.kind == Container::Kind::Array) list = ArrayElements(container, arguments);
    else {
        FrameVariables variables = m_engine->VariablesOf(m_frames.empty() ? nullptr : &m_frames[container.frame]);
        const bool locals = container.kind == Container::Kind::Locals;
        for (const VariablePlace& place : locals ? variables.Locals() : variables.Globals())
            list.push_back(Describe(variables, place, container.frame));
    }
    m_channel.Respond(request, {{"variables", list}});
}

// False for an unknown name as well as for text that is not wholly a number; in both cases no
// register has been touched.
bool CDapSession::SetRegister(const std::string& name, const std::string& value, Json& result) {
    for (int i = 0; i < isa::kRegisterCount; ++i) {
        if (name != isa::kRegisterNames[i]) continue;
        char* end = nullptr;
        // Base 0 lets the prefix decide, so 42, 0x2a and 052 all mean 42.
        const long long number = std::strtoll(value.c_str(), &end, 0);
        // The first test catches text without a number, the second anything left after it, as in
        // "42x".
        if (end == value.c_str() || *end != 0) return false;
        // The low 32 bits are kept, so -1 is stored as 0xffffffff.
        m_engine->Target().SetRegister(i, static_cast<std::uint32_t>(number));
        // Read back from the target, so the client sees what the register now holds.
        result = {{"value", RegisterText(m_engine->Target().Register(i))}};
        return true;
    }
    return false;
}

void CDapSession::SetVariable(const Json& request) {
    const Json& arguments = Field(request, "arguments");
    const std::int64_t reference = NumberField(arguments, "variablesReference");
    if (!RequireStopped(request)) return;
    // Tested before anything is looked up, so registers and variables alike are refused while the
    // program shows its past.
    if (m_engine->InPast()) {
        m_channel.Fail(request, kInThePast);
        return;
    }
    if (reference < 1 || reference > static_cast<std::int64_t>(m_containers.size())) {
        m_channel.Fail(request, "no such variables reference");
        return;
    }
    const Container container = m_containers[static_cast<std::size_t>(reference - 1)];
    const std::string name = TextField(arguments, "name"), text = TextField(arguments, "value");
    Json result;
    if (container.kind == Container::Kind::Registers) {
        if (!SetRegister(name, text, result)) {
            m_channel.Fail(request, "give a register a number (42, 0x2a)");
            return;
        }
        m_engine->NoteUserChange();
        m_channel.Respond(request, result);
        return;
    }
    FrameVariables variables = m_engine->VariablesOf(m_frames.empty() ? nullptr : &m_frames[container.frame]);
    VariablePlace place = container.place;
    std::uint32_t element = 0;
    std::vector<std::int32_t> indexes;
    // This text stands when the lookup fails, since Write, which is given `error` too, is then not
    // called.
    std::string error = "no variable " + name + " here";
    // An array's children are named by ElementName, so the indexes are parsed back out of the
    // name, while the array itself comes from the container. In a scope the name must be that of a
    // scalar, and `element` stays 0.
    const bool found = container.kind == Container::Kind::Array
                           ? IndexesOf(name, indexes) && FrameVariables::ElementOf(*place.variable, indexes, element)
                           : variables.Find(name, place) && !place.variable->IsArray();
    DebugValue value;
    // The order matters: Write needs the place found first, and the Read after it fetches the
    // stored value, which is what the answer shows instead of the text typed.
    if (!found || !variables.Write(place, element, text, error) || !variables.Read(place, element, value)) {
        m_channel.Fail(request, "cannot set " + name + ": " + error);
        return;
    }
    // Reached only once the write has succeeded, so a refused change is not noted.
    m_engine->NoteUserChange();
    m_channel.Respond(request, {{"value", FormatValue(value)}});
}

void CDapSession::Evaluate(const Json& request) {
    const Json& arguments = Field(request, "arguments");
    if (!RequireStopped(request)) return;
    bool valid = false;
    const DebugFrame* frame = FrameOf(arguments, valid);
    const std::string expression = TextField(arguments, "expression");
    FrameVariables variables = m_engine->VariablesOf(frame);
    VariablePlace place;
    // A bare array name has no single value, so it is answered as Variables would show it, with a
    // reference to expand. Other expressions go to the engine.
    if (valid && variables.Find(expression, place) && place.variable->IsArray()) {
        Json described = Describe(variables, place, frame ? static_cast<std::size_t>(frame - m_frames.data()) : 0);
        m_channel.Respond(request, {{"result", described["value"]}, {"variablesReference", described["variablesReference"]},
                                    {"indexedVariables", place.variable->count}});
        return;
    }
    DebugValue value;
    // Kept for an invalid frame id, where the test below stops before the engine is asked.
    std::string error = "no such frame";
    if (!valid || !m_engine->Evaluate(frame, expression, value, error)) {
        m_channel.Fail(request, error);
        return;
    }
    m_channel.Respond(request, {{"result", FormatValue(value)}, {"type", DebugTypeName(value.type)}, {"variablesReference", 0}});
}
