// The execution history on both machines: every state a step back shows is the one the program had there going
// forward (registers, memory, strings, call stack, variables), stepping forward again arrives at the same
// states without running anything twice (input is read once), the trace names the variable each statement
// wrote, and the history keeps the newest 10,000 statements.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "DebugSession.h"
#include "debug/DebugValue.h"
#include "vm/InstructionSet.h"

namespace {

using namespace debugtest;
namespace fs = std::filesystem;

constexpr Machine kMachines[] = {Machine::Desktop, Machine::Embedded};

// Everything a user can look at in a stopped program, and the machine's whole state beneath it.
struct Picture {
    std::string stop, stack, variables;
    std::uint32_t registers[8] = {};
    std::vector<std::uint8_t> memory;
    std::vector<std::pair<std::int32_t, std::string>> strings;

    bool operator==(const Picture& other) const {
        return stop == other.stop && stack == other.stack && variables == other.variables &&
               std::equal(registers, registers + 8, other.registers) && memory == other.memory &&
               strings == other.strings;
    }
};

std::ostream& operator<<(std::ostream& out, const Picture& p) {
    return out << p.stop << " [" << p.stack << "] " << p.variables << " rp=" << p.registers[0] << " rs=" << p.registers[2];
}

Picture Take(CDebugEngine& engine, const StopEvent& event, const std::string& mainFile) {
    Picture p;
    p.stop = DescribeStop(engine, event, mainFile);
    const std::vector<DebugFrame> frames = engine.CallStack();
    for (const DebugFrame& frame : frames) p.stack += frame.name + "@" + std::to_string(frame.address) + " ";
    FrameVariables variables = engine.VariablesOf(frames.empty() ? nullptr : &frames.front());
    for (const auto& places : {variables.Locals(), variables.Globals()})
        for (const VariablePlace& place : places) p.variables += DescribeVariable(variables, place) + "; ";
    DebugTarget& target = engine.Target();
    for (int i = 0; i < 8; ++i) p.registers[i] = target.Register(i);
    p.memory.resize(target.MemorySize());
    target.ReadMemory(0, p.memory.data(), static_cast<std::uint32_t>(p.memory.size()));
    target.VisitStrings([&](std::int32_t reference, std::string_view text) { p.strings.emplace_back(reference, text); });
    return p;
}

// A program of the step table or written here, built and loaded on one machine.
class Loaded {
public:
    Loaded(Machine machine, const std::string& name, const std::string& text)
        : m_scratch("history-" + fs::path(name).stem().string() + "-" + MachineName(machine)), m_name(name) {
        WriteText(m_scratch / name, text);
        std::string messages;
        const std::string image = BuildBasic(m_scratch / name, m_scratch.Path(), messages);
        EXPECT_FALSE(image.empty()) << messages;
        if (!image.empty()) m_program = LoadProgram(machine, image);
    }
    bool Ok() const { return m_program != nullptr; }
    CDebugEngine& Engine() { return m_program->Engine(); }
    ScriptedInput& Input() { return m_program->Input(); }
    Picture Take(const StopEvent& event) { return ::Take(Engine(), event, m_name); }
    std::string Value(const std::string& expression) {
        DebugValue value;
        std::string error;
        return Engine().Evaluate(nullptr, expression, value, error) ? FormatValue(value) : error;
    }

private:
    Scratch m_scratch;
    std::string m_name;
    std::unique_ptr<LoadedProgram> m_program;
};

// S sums I from 1 to 10, line 3 adding.
const char* const kSumLoop = "S = 0\nFOR I = 1 TO 10\n  S = S + I\nNEXT I\nPRINT S\n";

bool BreakAt(CDebugEngine& engine, const std::string& file, std::int32_t line, const std::string& condition = "") {
    BreakpointRequest request;
    request.file = file;
    request.line = line;
    request.condition = condition;
    return engine.Breakpoints().Add(request).verified;
}

std::vector<std::string> StepPrograms() {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(KESTREL_STEPS_FOLDER))
        if (entry.path().extension() == ".bas") paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Where a step back from seen[from] arrives: the newest earlier point whose stack is no deeper (a call in
// between is gone back over whole), else the oldest.
std::size_t StepBackFrom(const std::vector<Picture>& seen, std::size_t from) {
    for (std::size_t at = from; at-- > 0;)
        if (seen[at].registers[isa::RS] >= seen[from].registers[isa::RS]) return at;
    return 0;
}

// Each program of the step table, stepped into from the start to its end: every step back (which goes back over
// a call whole, as a step over goes forward) shows the picture seen at that point going forward, and stepping
// forward again gives them all once more, down to the end.
TEST(ExecutionHistory, StepsBackThroughTheStatesSeenGoingForward) {
    for (const std::string& path : StepPrograms()) {
        for (Machine machine : kMachines) {
            const std::string name = fs::path(path).filename().string();
            SCOPED_TRACE(name + " on the " + MachineName(machine) + " machine");
            Loaded program(machine, name, ReadText(path));
            ASSERT_TRUE(program.Ok());
            CDebugEngine& engine = program.Engine();
            std::vector<Picture> seen{program.Take(engine.Start(true))};
            for (int i = 0; i < 400 && seen.back().stop != "end"; ++i) seen.push_back(program.Take(engine.StepIn()));
            ASSERT_EQ(seen.back().stop, "end");
            ASSERT_EQ(engine.History().Size(), seen.size() - 1);
            for (std::size_t at = seen.size() - 1; at > 0;) {
                at = StepBackFrom(seen, at);
                ASSERT_EQ(program.Take(engine.StepBack()), seen[at]) << "back to step " << at;
                EXPECT_EQ(engine.History().Position(), at);
            }
            EXPECT_EQ(program.Take(engine.StepBack()), seen.front()) << "the oldest stays";
            for (std::size_t at = 1; at < seen.size(); ++at)
                ASSERT_EQ(program.Take(engine.StepIn()), seen[at]) << "forward again to step " << at;
            EXPECT_FALSE(engine.InPast());
        }
    }
}

// Step over and step out in the past stop where they stopped going forward.
TEST(ExecutionHistory, StepOverAndOutForwardThroughThePastAsLive) {
    const std::string path = std::string(KESTREL_STEPS_FOLDER) + "/procedures.bas";
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        std::vector<std::string> overs;
        {
            Loaded live(machine, "procedures.bas", ReadText(path));
            ASSERT_TRUE(live.Ok());
            overs.push_back(live.Take(live.Engine().Start(true)).stop);
            while (overs.back() != "end") overs.push_back(live.Take(live.Engine().StepOver()).stop);
        }
        Loaded program(machine, "procedures.bas", ReadText(path));
        ASSERT_TRUE(program.Ok());
        CDebugEngine& engine = program.Engine();
        engine.Start(true);
        while (!engine.StepIn().Terminal()) {
        }
        while (engine.History().Position() > 0) engine.StepBack();
        std::vector<std::string> replayed{program.Take(engine.StepBack()).stop};
        while (replayed.back() != "end") replayed.push_back(program.Take(engine.StepOver()).stop);
        EXPECT_EQ(replayed, overs);

        // In TWICE at line 3 and back out of it: the stop of a live step out, 13:1.
        while (engine.History().Position() > 0) engine.StepBack();
        EXPECT_EQ(program.Take(engine.StepIn()).stop, "12:1");
        EXPECT_EQ(program.Take(engine.StepIn()).stop, "3:3");
        EXPECT_EQ(program.Take(engine.StepOut()).stop, "13:1");
        EXPECT_EQ(program.Value("B"), "7");
    }
}

// INPUT is read once: stepping back over it and forward again gives the line read the first time, and a
// continue from the past goes back to the live end before it runs on.
TEST(ExecutionHistory, InputReadOnceAndContinueFromThePastRunsOnFromTheLiveEnd) {
    const std::string text = "INPUT A\nB = A * 2\nINPUT C\nPRINT A + B + C\n";
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "input.bas", text);
        ASSERT_TRUE(program.Ok());
        program.Input().lines = {"21", "5"};
        CDebugEngine& engine = program.Engine();
        EXPECT_EQ(program.Take(engine.Start(true)).stop, "1:1");
        EXPECT_EQ(program.Take(engine.StepIn()).stop, "2:1");
        EXPECT_EQ(program.Take(engine.StepIn()).stop, "3:1");
        EXPECT_EQ(program.Input().reads, 1u);
        engine.StepBack();
        EXPECT_EQ(program.Take(engine.StepBack()).stop, "1:1");
        EXPECT_EQ(program.Value("A"), "0");
        EXPECT_EQ(program.Take(engine.StepIn()).stop, "2:1");
        EXPECT_EQ(program.Value("A"), "21");
        EXPECT_TRUE(engine.InPast());
        EXPECT_TRUE(engine.Continue().Terminal());
        EXPECT_EQ(program.Input().reads, 2u);
        EXPECT_EQ(program.Value("C"), "5");
    }
}

// Reverse continue goes back through the continues (filled in on the way) to the stops of a breakpoint, its
// condition holding there, and to the oldest statement when there is none.
TEST(ExecutionHistory, ReverseContinueFindsTheEarlierBreakpointStops) {
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "loop.bas", kSumLoop);
        ASSERT_TRUE(program.Ok());
        CDebugEngine& engine = program.Engine();
        engine.Start(true);
        ASSERT_TRUE(BreakAt(engine, "loop.bas", 3, "I MOD 2 = 1"));
        for (int turn : {1, 3, 5}) {
            EXPECT_EQ(engine.Continue().reason, StopReason::Breakpoint);
            EXPECT_EQ(program.Value("I"), std::to_string(turn));
        }
        EXPECT_EQ(engine.History().Size(), 3u) << "three continues, not filled in until wanted";
        EXPECT_EQ(program.Value("S"), "10");
        EXPECT_EQ(engine.ReverseContinue().reason, StopReason::Breakpoint);
        EXPECT_EQ(program.Value("I") + " " + program.Value("S"), "3 3");
        EXPECT_EQ(engine.ReverseContinue().reason, StopReason::Breakpoint);
        EXPECT_EQ(program.Value("I"), "1");
        const StopEvent oldest = engine.ReverseContinue();
        EXPECT_EQ(oldest.reason, StopReason::Step);
        EXPECT_EQ(program.Take(oldest).stop, "1:1");
        EXPECT_EQ(engine.Continue().reason, StopReason::Breakpoint);
        EXPECT_EQ(program.Value("I"), "7");
    }
}

// A run-time error's stop can be stepped back from; going forward again comes back to the error.
TEST(ExecutionHistory, StepsBackFromARunTimeErrorAndForwardToItAgain) {
    const std::string text = "A = 6\nB = 3\nB = B - 3\nC = A / B\nPRINT C\n";
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "fail.bas", text);
        ASSERT_TRUE(program.Ok());
        CDebugEngine& engine = program.Engine();
        engine.Start(true);
        EXPECT_EQ(program.Take(engine.RunTo("fail.bas", 4)).stop, "4:1");
        const StopEvent error = engine.StepIn();
        ASSERT_EQ(error.reason, StopReason::Exception);
        EXPECT_EQ(program.Take(engine.StepBack()).stop, "4:1");
        EXPECT_EQ(program.Value("A") + " " + program.Value("B"), "6 0");
        EXPECT_EQ(program.Take(engine.StepBack()).stop, "3:1") << "the run to is filled in";
        EXPECT_EQ(program.Value("B"), "3");
        EXPECT_EQ(program.Take(engine.StepIn()).stop, "4:1");
        EXPECT_EQ(program.Value("B"), "0");
        EXPECT_EQ(engine.StepIn().reason, StopReason::Exception);
        EXPECT_FALSE(engine.InPast());
    }
}

// A run-time error at the end of a full-speed run: the run is filled in up to the failing statement, and the
// error's stop (its address, its code) is there again at the live end.
TEST(ExecutionHistory, FillsInARunEndedByARunTimeError) {
    const std::string text = "A = 6\nFOR B = 3 TO 0 STEP -1\n  C = A / B\nNEXT B\nPRINT C\n";
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "fails.bas", text);
        ASSERT_TRUE(program.Ok());
        CDebugEngine& engine = program.Engine();
        engine.Start(true);
        const StopEvent error = engine.Continue();
        ASSERT_EQ(error.reason, StopReason::Exception);
        const std::string where = program.Take(error).stop;
        // The loop's test is line 2's statement: B has its new value there.
        const std::vector<std::string> back = {"3:3 0 6", "2:1 0 6", "3:3 1 3", "2:1 1 3"};
        for (const std::string& expected : back) {
            const std::string stop = program.Take(engine.StepBack()).stop;
            EXPECT_EQ(stop + " " + program.Value("B") + " " + program.Value("C"), expected);
        }
        const StopEvent again = engine.Continue();
        EXPECT_EQ(again.reason, StopReason::Exception);
        EXPECT_EQ(again.errorCode, error.errorCode);
        EXPECT_EQ(again.address, error.address);
        EXPECT_EQ(program.Take(again).stop, where);
    }
}

// A run at full speed is filled in statement by statement when stepped back into: for each program of the step
// table, a run to the line of its last statement steps back through the very pictures the step into saw.
TEST(ExecutionHistory, FullSpeedRunsStepBackThroughTheStatesOfEachStatement) {
    for (const std::string& path : StepPrograms()) {
        for (Machine machine : kMachines) {
            const std::string name = fs::path(path).filename().string();
            SCOPED_TRACE(name + " on the " + MachineName(machine) + " machine");
            std::vector<Picture> seen;
            {
                Loaded stepped(machine, name, ReadText(path));
                ASSERT_TRUE(stepped.Ok());
                seen.push_back(stepped.Take(stepped.Engine().Start(true)));
                for (int i = 0; i < 400 && seen.back().stop != "end"; ++i) seen.push_back(stepped.Take(stepped.Engine().StepIn()));
                ASSERT_EQ(seen.back().stop, "end");
            }
            // The first time the line of the last statement is reached.
            const std::string last = seen[seen.size() - 2].stop;
            const std::string line = last.substr(0, last.find(':') + 1);
            std::size_t goal = 0;
            while (seen[goal].stop.rfind(line, 0) != 0) ++goal;
            Loaded program(machine, name, ReadText(path));
            ASSERT_TRUE(program.Ok());
            CDebugEngine& engine = program.Engine();
            program.Engine().Start(true);
            ASSERT_EQ(program.Take(engine.RunTo(name, std::stoi(line))), seen[goal]);
            for (std::size_t at = goal; at > 0;) {
                at = StepBackFrom(seen, at);
                ASSERT_EQ(program.Take(engine.StepBack()), seen[at]) << "back to step " << at;
            }
            for (std::size_t at = 1; at <= goal; ++at)
                ASSERT_EQ(program.Take(engine.StepIn()), seen[at]) << "forward again to step " << at;
            EXPECT_FALSE(engine.InPast());
        }
    }
}

// What the world gave a full-speed run (the lines INPUT read, the clock) is given back when it is gone over again,
// and what it printed is not printed again; the trace lists its statements.
TEST(ExecutionHistory, AFullSpeedRunGoneOverAgainAsksAndPrintsNothingTwice) {
    const std::string text =
        "USE \"MATH.LIB\"\n"
        "INPUT A\n"
        "T = TIMER()\n"
        "PRINT \"once\"\n"
        "B = A + T\n"
        "INPUT C\n"
        "D = B + C\n"
        "PRINT D\n";
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "world.bas", text);
        ASSERT_TRUE(program.Ok());
        program.Input().lines = {"21", "5"};
        CDebugEngine& engine = program.Engine();
        engine.Start(true);
        EXPECT_EQ(program.Take(engine.RunTo("world.bas", 8)).stop, "8:1");
        const std::string clock = program.Value("T");
        EXPECT_EQ(program.Value("D"), std::to_string(21 + std::stoi(clock) + 5));
        engine.DetailHistory();
        std::vector<std::string> trace;
        for (std::size_t i = 0; i < engine.History().Size(); ++i) {
            const HistoryEntry& entry = engine.History().At(i);
            if (entry.statement != nullptr && entry.statement->file == 1)
                trace.push_back(std::to_string(entry.statement->line) + (entry.variable.empty() ? "" : " " + entry.variable));
        }
        // T is stored after TIMER returns, in the entry of the library's last statement.
        EXPECT_EQ(trace, (std::vector<std::string>{"2 A", "3", "4", "5 B", "6 C", "7 D"}));
        EXPECT_EQ(program.Take(engine.StepBack()).stop, "7:1");
        EXPECT_EQ(program.Take(engine.StepBack()).stop, "6:1");
        EXPECT_EQ(program.Value("B"), std::to_string(21 + std::stoi(clock)));
        EXPECT_EQ(program.Value("C"), "0");
        while (program.Take(engine.StepBack()).stop != "3:1") {
        }
        EXPECT_EQ(program.Value("A") + " " + program.Value("T"), "21 0");
        EXPECT_EQ(program.Take(engine.StepOver()).stop, "4:1");
        EXPECT_EQ(program.Value("T"), clock);
        EXPECT_TRUE(engine.Continue().Terminal());
        EXPECT_EQ(program.Input().reads, 2u);
        const std::string& printed = program.Input().printed;
        EXPECT_EQ(printed.find("once"), printed.rfind("once")) << printed;
        EXPECT_NE(printed.find(program.Value("D")), std::string::npos) << printed;
    }
}

// Continuing from breakpoint to breakpoint: a step back goes to the statement before the stop, not to where the
// continue began, and the listing fills in the newest 10,000 statements of a long run.
TEST(ExecutionHistory, ListingFillsInTheNewestTenThousandStatements) {
    const std::string text = "I = 0\nWHILE I < 20000\n  I = I + 1\nWEND\nPRINT I\n";
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "long.bas", text);
        ASSERT_TRUE(program.Ok());
        CDebugEngine& engine = program.Engine();
        engine.Start(true);
        EXPECT_EQ(program.Take(engine.RunTo("long.bas", 5)).stop, "5:1");
        engine.DetailHistory();
        const CExecutionHistory& history = engine.History();
        ASSERT_EQ(history.Size(), CExecutionHistory::kMaxEntries);
        EXPECT_FALSE(engine.InPast());
        for (std::size_t i = 0; i < history.Size(); ++i) ASSERT_FALSE(history.At(i).fast) << i;
        EXPECT_EQ(history.At(history.Size() - 1).statement->line, 2);
        EXPECT_EQ(history.At(history.Size() - 2).variable + " = " + history.At(history.Size() - 2).value, "I = 20000");
        // 1 + 2 x 20000 + 1 statements ran; the newest 10,000 are kept, from an I = I + 1 with I = 15000.
        const std::uint64_t oldest = history.At(0).index;
        EXPECT_EQ(history.Position(), oldest + CExecutionHistory::kMaxEntries);
        EXPECT_EQ(program.Take(engine.ReverseContinue()).stop, "3:3");
        EXPECT_EQ(program.Value("I"), "15000");
        EXPECT_EQ(history.Position(), oldest);
    }
}

// A run too long to be gone over from its start is gone over from a checkpoint taken while it ran: the newest
// 10,000 statements are listed all the same.
TEST(ExecutionHistory, ALongRunIsFilledInFromACheckpoint) {
    const std::string text = "I = 0\nWHILE I < 600000\n  I = I + 1\nWEND\nPRINT I\n";
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "longer.bas", text);
        ASSERT_TRUE(program.Ok());
        CDebugEngine& engine = program.Engine();
        engine.SetReplayLimit(std::uint64_t{2} << 20);
        engine.Start(true);
        EXPECT_EQ(program.Take(engine.RunTo("longer.bas", 5)).stop, "5:1");
        engine.DetailHistory();
        const CExecutionHistory& history = engine.History();
        ASSERT_EQ(history.Size(), CExecutionHistory::kMaxEntries);
        for (std::size_t i = 0; i < history.Size(); ++i) ASSERT_FALSE(history.At(i).fast) << i;
        EXPECT_EQ(program.Take(engine.ReverseContinue()).stop, "3:3");
        EXPECT_EQ(program.Value("I"), "595000");
    }
}

// A value the user sets at the stop of a full-speed run: the run is filled in before the value joins its last
// statement, and the next run, which starts from the value, can be filled in too.
TEST(ExecutionHistory, AValueSetAtAStopLeavesTheRunsAroundItToBeFilledIn) {
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "set.bas", kSumLoop);
        ASSERT_TRUE(program.Ok());
        CDebugEngine& engine = program.Engine();
        engine.Start(true);
        ASSERT_TRUE(BreakAt(engine, "set.bas", 3));
        engine.Continue();
        engine.Continue();
        EXPECT_EQ(program.Value("I") + " " + program.Value("S"), "2 1");
        FrameVariables variables = engine.VariablesOf(nullptr);
        VariablePlace place;
        std::string error;
        ASSERT_TRUE(variables.Find("S", place));
        ASSERT_TRUE(variables.Write(place, 0, "100", error)) << error;
        engine.NoteUserChange();
        const std::string before = program.Take(engine.StepBack()).stop;
        EXPECT_NE(before, "3:3") << "the run is filled in";
        EXPECT_EQ(program.Value("S"), "1");
        EXPECT_EQ(program.Take(engine.StepIn()).stop, "3:3");
        EXPECT_EQ(program.Value("S"), "100");
        EXPECT_EQ(engine.Continue().reason, StopReason::Breakpoint);
        EXPECT_EQ(program.Value("I") + " " + program.Value("S"), "3 102");
        EXPECT_EQ(program.Take(engine.StepBack()).stop, before);
        EXPECT_EQ(program.Value("S"), "102");
    }
}

// A run paused in the middle of a statement: its last entry ends there, and a step back and forward again come
// back to exactly the paused state.
TEST(ExecutionHistory, FillsInARunPausedInTheMiddleOfAStatement) {
    const std::string text = "I = 0\nWHILE I >= 0\n  I = I + 1\nWEND\n";
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "endless.bas", text);
        ASSERT_TRUE(program.Ok());
        CDebugEngine& engine = program.Engine();
        engine.Start(true);
        std::thread pause([&engine] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            engine.RequestPause();
        });
        const StopEvent paused = engine.Continue();
        pause.join();
        ASSERT_EQ(paused.reason, StopReason::Pause);
        const Picture there = program.Take(paused);
        const StopEvent back = engine.StepBack();
        EXPECT_TRUE(engine.Info().IsStatementStart(back.address));
        EXPECT_GE(engine.History().Size(), 2u) << "filled in";
        EXPECT_EQ(program.Take(engine.StepIn()), there);
        EXPECT_FALSE(engine.InPast());
    }
}

// A run that cannot be gone over again (here: longer than the replay may take) stays one entry: a step back from
// its stop goes to where it began, and the program is where it was.
TEST(ExecutionHistory, ARunTooLongToGoOverAgainStaysOneEntry) {
    const std::string text = "S = 0\nFOR I = 1 TO 1000\n  S = S + I\nNEXT I\nPRINT S\n";
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "toolong.bas", text);
        ASSERT_TRUE(program.Ok());
        CDebugEngine& engine = program.Engine();
        engine.SetReplayLimit(500);
        engine.Start(true);
        const Picture stop = program.Take(engine.RunTo("toolong.bas", 5));
        EXPECT_EQ(program.Value("S"), "500500");
        engine.DetailHistory();
        EXPECT_FALSE(engine.InPast()) << "a listing leaves the program where it stands";
        EXPECT_EQ(program.Value("S"), "500500");
        const HistoryEntry run = engine.History().At(engine.History().Size() - 1);
        EXPECT_TRUE(run.fast);
        EXPECT_EQ(engine.StepBack().address, run.address);
        EXPECT_EQ(program.Value("S"), "0");
        EXPECT_EQ(program.Take(engine.StepIn()), stop);
    }
}

// The trace: each statement with the variable it wrote and its new value, in the frame it ran in.
TEST(ExecutionHistory, TraceNamesTheVariableEachStatementWrote) {
    const std::string text =
        "FUNCTION HALF!(X!)\n"
        "  T! = X! / 2\n"
        "  HALF! = T!\n"
        "END FUNCTION\n"
        "DIM C(2, 3)\n"
        "N = 7\n"
        "S$ = \"ab\"\n"
        "S$ = S$ + \"c\"\n"
        "C(1, 2) = N\n"
        "H! = HALF!(3.0)\n"
        "PRINT N\n";
    const std::vector<std::string> expected = {
        "6 N = 7", "7 S$ = \"ab\"", "8 S$ = \"abc\"", "9 C(1, 2) = 7", "10", "2 T! = 1.5", "3 HALF! = 1.5", "11"};
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "trace.bas", text);
        ASSERT_TRUE(program.Ok());
        CDebugEngine& engine = program.Engine();
        engine.Start(true);
        while (!engine.StepIn().Terminal()) {
        }
        std::vector<std::string> trace;
        const CExecutionHistory& history = engine.History();
        for (std::size_t i = 0; i < history.Size(); ++i) {
            const HistoryEntry& entry = history.At(i);
            EXPECT_EQ(entry.index, i);
            std::string line = entry.statement ? std::to_string(entry.statement->line) : "?";
            if (!entry.variable.empty()) line += " " + entry.variable + " = " + entry.value;
            trace.push_back(line);
        }
        EXPECT_EQ(trace, expected);
    }
}

// The newest 10,000 statements are kept, the oldest dropped; going back to the oldest shows its state.
TEST(ExecutionHistory, KeepsTheNewestTenThousandStatements) {
    const std::string text = "I = 0\nWHILE I < 100000\n  I = I + 1\nWEND\n";
    for (Machine machine : kMachines) {
        SCOPED_TRACE(MachineName(machine));
        Loaded program(machine, "bound.bas", text);
        ASSERT_TRUE(program.Ok());
        CDebugEngine& engine = program.Engine();
        engine.Start(true);
        const std::size_t steps = CExecutionHistory::kMaxEntries + 1001;
        for (std::size_t i = 0; i < steps; ++i) engine.StepIn();
        const CExecutionHistory& history = engine.History();
        ASSERT_EQ(history.Size(), CExecutionHistory::kMaxEntries);
        EXPECT_EQ(history.At(0).index, 1001u);
        EXPECT_EQ(history.Position(), steps);
        EXPECT_LT(history.Bytes(), std::size_t{4} << 20);
        while (history.Position() > 1001) engine.StepBack();
        // Statement 1001 is a WHILE test: I = 0 and the first test are statements 0 and 1, then two a turn.
        EXPECT_EQ(program.Value("I"), "500");
        EXPECT_EQ(program.Take(engine.StepBack()).stop, program.Take(engine.StepBack()).stop);
        EXPECT_EQ(history.Position(), 1001u);
        engine.StepIn();
        EXPECT_EQ(program.Value("I"), "500");
    }
}

}  // namespace
