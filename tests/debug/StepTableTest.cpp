// The table of stepping: each program under steps/ carries its debugger sessions in comment lines, every
// command with the stop (or the answer) it must give, and is run on both machines:
//
//   ' debug: entry 13:1          a fresh run, stopped on entry at line 13, column 1
//   ' debug: break 12 -> 13      a breakpoint on line 12, placed on line 13 (without "->": on the line itself)
//   ' debug: continue 15:3       continue / in / over / out: the stop, LINE:COLUMN in the program,
//   ' debug: over NUMBERS.BAS:10:3  FILE:LINE:COLUMN in a library, "end" when the program has ended
//   ' debug: until 18 18:1       run to line 18
//   ' debug: stack SHOW main     the call stack's frames, innermost first
//   ' debug: print I = 2         a BASIC expression and its value
//   ' debug: clear               delete every breakpoint
//
// A stop inside a statement (not at its start) shows as LINE:COLUMN+, so a step that ends mid-statement fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "DebugSession.h"
#include "debug/DebugValue.h"

namespace {

using namespace debugtest;
namespace fs = std::filesystem;

constexpr std::string_view kMarker = "' debug: ";

struct Command {
    std::string word, argument;  // "over", "15:15"
};

std::vector<std::string> ScriptLines(const std::string& source) {
    std::vector<std::string> lines;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);) {
        std::size_t at = line.find(kMarker);
        if (at != std::string::npos) lines.push_back(line.substr(at + kMarker.size()));
    }
    return lines;
}

class Session {
public:
    Session(Machine machine, std::string image, std::string mainFile)
        : m_machine(machine), m_image(std::move(image)), m_mainFile(std::move(mainFile)) {}

    // What the command answered, written as its script line would be.
    std::string Run(const std::string& line) {
        std::istringstream words(line);
        std::string word, rest;
        words >> word;
        std::getline(words, rest);
        rest = rest.empty() ? rest : rest.substr(1);
        if (word == "entry") return Entry(rest);
        if (!m_program) return line + " (no run: start with entry)";
        CDebugEngine& engine = m_program->Engine();
        if (word == "continue") return Stop(word, engine.Continue(), rest);
        if (word == "in") return Stop(word, engine.StepIn(), rest);
        if (word == "over") return Stop(word, engine.StepOver(), rest);
        if (word == "out") return Stop(word, engine.StepOut(), rest);
        if (word == "until") return Until(rest);
        if (word == "break") return Break(rest);
        if (word == "clear") return Clear();
        if (word == "stack") return Stack();
        if (word == "print") return Print(rest);
        return "unknown command " + word;
    }

private:
    std::string Entry(const std::string&) {
        m_program.reset();
        m_program = LoadProgram(m_machine, m_image);
        if (!m_program) return "entry: the image does not load";
        return "entry " + DescribeStop(m_program->Engine(), m_program->Engine().Start(true), m_mainFile);
    }
    std::string Stop(const std::string& word, const StopEvent& event, const std::string&) {
        return word + " " + DescribeStop(m_program->Engine(), event, m_mainFile);
    }
    std::string Until(const std::string& argument) {
        const std::int32_t line = std::stoi(argument);
        const StopEvent event = m_program->Engine().RunTo(m_mainFile, line);
        return "until " + std::to_string(line) + " " + DescribeStop(m_program->Engine(), event, m_mainFile);
    }
    std::string Break(const std::string& argument) {
        BreakpointRequest request;
        std::string place = argument.substr(0, argument.find(" ->"));
        if (std::size_t condition = place.find(" if "); condition != std::string::npos) {
            request.condition = place.substr(condition + 4);
            place.resize(condition);
        }
        std::size_t colon = place.find(':');
        request.file = colon == std::string::npos ? m_mainFile : place.substr(0, colon);
        request.line = std::stoi(colon == std::string::npos ? place : place.substr(colon + 1));
        const Breakpoint& b = m_program->Engine().Breakpoints().Add(request);
        std::string text = "break " + argument.substr(0, argument.find(" ->"));
        if (!b.verified) return text + " -> none";
        return b.line == request.line ? text : text + " -> " + std::to_string(b.line);
    }
    std::string Clear() {
        std::vector<int> ids;
        for (const Breakpoint& b : m_program->Engine().Breakpoints().All()) ids.push_back(b.id);
        for (int id : ids) m_program->Engine().Breakpoints().Remove(id);
        return "clear";
    }
    std::string Stack() {
        std::string text = "stack";
        for (const DebugFrame& frame : m_program->Engine().CallStack()) text += " " + frame.name;
        return text;
    }
    std::string Print(const std::string& argument) {
        const std::string expression = argument.substr(0, argument.rfind(" = "));
        DebugValue value;
        std::string error;
        if (!m_program->Engine().Evaluate(nullptr, expression, value, error)) return "print " + expression + ": " + error;
        return "print " + expression + " = " + FormatValue(value);
    }

    Machine m_machine;
    std::string m_image, m_mainFile;
    std::unique_ptr<LoadedProgram> m_program;
};

struct StepCase {
    std::string program;  // a file of steps/
    Machine machine;
};

class StepTable : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTable, StopsWhereTheScriptSays) {
    const StepCase& c = GetParam();
    Scratch scratch(fs::path(c.program).stem().string() + "-" + MachineName(c.machine));
    const std::string name = fs::path(c.program).filename().string();
    const std::string text = ReadText(c.program);
    WriteText(scratch / name, text);
    std::string messages;
    const std::string image = BuildBasic(scratch / name, scratch.Path(), messages);
    ASSERT_FALSE(image.empty()) << messages;
    const std::vector<std::string> script = ScriptLines(text);
    ASSERT_FALSE(script.empty()) << name << " has no ' debug: lines";
    Session session(c.machine, image, name);
    std::string expected, actual;
    for (const std::string& line : script) {
        expected += line + "\n";
        actual += session.Run(line) + "\n";
    }
    EXPECT_EQ(actual, expected) << name << " on the " << MachineName(c.machine) << " machine";
}

std::vector<StepCase> AllCases() {
    std::vector<std::string> programs;
    for (const auto& entry : fs::directory_iterator(KESTREL_STEPS_FOLDER))
        if (entry.path().extension() == ".bas") programs.push_back(entry.path().string());
    std::sort(programs.begin(), programs.end());
    std::vector<StepCase> cases;
    for (const std::string& program : programs)
        for (Machine machine : {Machine::Desktop, Machine::Embedded, Machine::Board}) cases.push_back(StepCase{program, machine});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<StepCase>& info) {
    std::string name = fs::path(info.param.program).stem().string() + "_" + MachineName(info.param.machine);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Programs, StepTable, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
