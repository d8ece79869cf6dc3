/*
 * Drives a CDebugEngine from typed lines: Run prompts, reads and trims a line, and Command picks
 * the action from its first word. Actions that move the program hand the engine's StopEvent to
 * Execute and Show, which print it and set m_ended once the program is over, and that flag ends
 * the loop. Actions that look at the program fetch the call stack and variables from the engine
 * anew each time, so no frame outlives its command. What does last between commands is m_repeat
 * for blank lines and the m_sources cache of source text.
 */
#include "debug/ConsoleDebugger.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace {

// For " \tstep\n" first is 2 and last is 5, so four characters are kept. Run relies on this to
// drop the newline fgets leaves in the buffer.
std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The command word and the rest of the line.
void SplitCommand(const std::string& line, std::string& word, std::string& rest) {
    // Without a blank, find gives npos and substr(0, npos) is the whole line, so "step" becomes
    // the word with an empty rest. "print  A + 1" gives "print" and "A + 1".
    std::size_t blank = line.find(' ');
    word = line.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : Trim(line.substr(blank + 1));
}

constexpr std::size_t kMaxCommandLength = 4096;

}  // namespace

CConsoleDebugger::CConsoleDebugger(CDebugEngine& engine, std::FILE* commands, std::FILE* out)
    : m_engine(engine), m_commands(commands), m_out(out) {
    // The engine prints logpoints and failed breakpoint conditions through this function. It
    // captures this, so the object must stay alive and in place for as long as the engine may run.
    m_engine.SetOutput([this](const std::string& text) { Say(text); });
}

void CConsoleDebugger::Say(const std::string& text) {
    std::fputs(text.c_str(), m_out);
    std::fputc('\n', m_out);
    // Flushed line by line, so a message is visible before the program runs on or the next read
    // waits.
    std::fflush(m_out);
}

bool CConsoleDebugger::Run() {
    // A program that ends before its first statement sets m_ended here, and the loop below then
    // shows no prompt.
    Execute(m_engine.Start(true));
    char buffer[kMaxCommandLength];
    while (!m_ended) {
        std::fputs("(debug) ", m_out);
        std::fflush(m_out);
        if (std::fgets(buffer, sizeof buffer, m_commands) == nullptr) {
            // A Ctrl+C at the prompt leaves the read (the host does not restart it): a fresh prompt.
            if (std::ferror(m_commands) && errno == EINTR) {
                // The error flag stays set until it is cleared; left on, it would make ferror true
                // at a later end of input as well.
                std::clearerr(m_commands);
                std::fputc('\n', m_out);
                continue;
            }
            Say("end of commands: the program is ended");
            return false;
        }
        std::string line = Trim(buffer);
        // line is a copy, so Command can clear m_repeat while it still works on the repeated word.
        // With nothing to repeat, the next check just prompts again.
        if (line.empty()) line = m_repeat;
        if (line.empty()) continue;
        if (!Command(line)) return false;
    }
    return true;
}

const std::string& CConsoleDebugger::SourceLine(const std::string& file, std::int32_t line) {
    // The result is a reference, so the answer for a line that does not exist needs an object that
    // outlives the call.
    static const std::string kNone;
    auto found = m_sources.find(file);
    // A file is read once, at the first stop in it. One that cannot be opened is kept as an empty
    // list and is not tried again. Later insertions into the map do not move its elements, so a
    // returned reference stays valid.
    if (found == m_sources.end()) {
        std::vector<std::string> lines;
        std::ifstream in(file, std::ios::binary);
        for (std::string text; lines.size() < (1u << 24) && std::getline(in, text);) {
            // The file is opened in binary mode, so a CRLF line still carries its '\r' after
            // getline.
            if (!text.empty() && text.back() == '\r') text.pop_back();
            lines.push_back(text);
        }
        found = m_sources.emplace(file, std::move(lines)).first;
    }
    if (line < 1 || static_cast<std::size_t>(line) > found->second.size()) return kNone;
    return found->second[static_cast<std::size_t>(line) - 1];
}

void CConsoleDebugger::Show(const StopEvent& event) {
    if (event.reason == StopReason::Exited || event.reason == StopReason::Ended) {
        Say(event.reason == StopReason::Exited ? "the program has ended" : "the run was ended");
        // Run tests this flag before its next prompt. An exception does not set it, so variables
        // and the call stack can still be looked at afterwards.
        m_ended = true;
        return;
    }
    std::string text = "stopped (" + std::string(StopReasonName(event.reason));
    if (event.reason == StopReason::Breakpoint) text += " " + std::to_string(event.breakpointId);
    if (event.reason == StopReason::Exception) text += ": run-time error " + std::to_string(event.errorCode);
    text += ")";
    // Code that belongs to no statement has no file or line to show, so the address stands in: 255
    // is printed as "ffh".
    if (event.statement == nullptr) {
        char address[32];
        std::snprintf(address, sizeof address, " at %xh", event.address);
        Say(text + address);
        return;
    }
    const std::string& file = m_engine.Info().FileName(event.statement->file);
    text += " at " + file + ":" + std::to_string(event.statement->line);
    if (event.statement->column > 0) text += ":" + std::to_string(event.statement->column);
    Say(text);
    const std::string& source = SourceLine(file, event.statement->line);
    if (!source.empty()) Say("  " + std::to_string(event.statement->line) + "  " + source);
    if (m_engine.InPast()) {
        const CExecutionHistory& history = m_engine.History();
        // The newest entry itself counts as one back: with newest index 9, position 9 gives 1 and
        // position 7 gives 3. Size() - 1 needs at least one entry, which holds only while InPast
        // does.
        const std::uint64_t back = history.At(history.Size() - 1).index + 1 - history.Position();
        Say("  (from the history, " + std::to_string(back) + (back == 1 ? " statement" : " statements") +
            " back: step, next and finish go forward, continue returns to where the program stands)");
    }
}

void CConsoleDebugger::Execute(StopEvent event) {
    Show(event);
    // After a run-time error the program cannot go on: what is left is looking at it.
    if (event.reason == StopReason::Exception) Say("the program stopped with a run-time error; 'quit' ends it");
}

bool CConsoleDebugger::Command(const std::string& line) {
    std::string word, rest;
    SplitCommand(line, word, rest);
    // Cleared before anything is chosen, so a blank line after print, or after an unknown command,
    // repeats nothing. Only the stepping words below set it again, without any argument.
    m_repeat.clear();
    const bool stepping = word == "s" || word == "step" || word == "n" || word == "next" || word == "finish" || word == "back";
    if (stepping) m_repeat = word;
    // The only way to return false; a mistyped command or a bad argument prints a message and the
    // session goes on.
    if (word == "q" || word == "quit") return false;
    if (word == "b" || word == "break") Break(rest);
    else if (word == "delete") Say(m_engine.Breakpoints().Remove(std::atoi(rest.c_str())) ? "deleted" : "no such breakpoint");
    else if (word == "c" || word == "continue" || word == "run") Execute(m_engine.Continue());
    else if (word == "s" || word == "step") Execute(m_engine.StepIn());
    else if (word == "n" || word == "next") Execute(m_engine.StepOver());
    else if (word == "finish") Execute(m_engine.StepOut());
    else if (word == "back") Back();
    else if (word == "history") History(rest);
    else if (word == "until") {
        std::string file;
        std::int32_t target = 0;
        if (SplitPlace(rest, file, target)) Execute(m_engine.RunTo(file, target));
    } else if (word == "p" || word == "print") Print(rest);
    else if (word == "set") Set(rest);
    else if (word == "bt" || word == "backtrace") Backtrace();
    else if (word == "locals") Variables(true);
    else if (word == "registers") Registers();
    else if (word == "globals") Variables(false);
    else if (word == "help") Say("commands: break FILE:LINE [if COND], delete N, continue, step, next, finish, until FILE:LINE, "
                                 "back, history [N], print EXPR, set NAME = VALUE, backtrace, locals, globals, registers, quit; "
                                 "Ctrl+C pauses a run "
                                 "(docs/debugging.md)");
    else Say("unknown command: " + word + " (help lists them)");
    return true;
}

bool CConsoleDebugger::SplitPlace(const std::string& text, std::string& file, std::int32_t& line) {
    // The last colon is the separator, so a path may hold others: "C:\a.bas:12" gives "C:\a.bas"
    // and 12.
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        Say("give the place as FILE:LINE");
        return false;
    }
    file = text.substr(0, colon);
    // atoi gives 0 for text that is no number, and the test for a positive line then turns it
    // down. By then file and line are already written, so a caller must not use them after false.
    line = std::atoi(text.c_str() + colon + 1);
    if (line > 0) return true;
    Say("give the place as FILE:LINE");
    return false;
}

void CConsoleDebugger::Break(const std::string& argument) {
    BreakpointRequest request;
    std::string place = argument;
    // "main.bas:12 if X > 3" splits into the place "main.bas:12" and the condition "X > 3"; the 4
    // below is the length of " if ".
    std::size_t condition = argument.find(" if ");
    if (condition != std::string::npos) {
        place = Trim(argument.substr(0, condition));
        request.condition = Trim(argument.substr(condition + 4));
    }
    // Checked before Add, so a malformed place leaves the breakpoint table unchanged.
    if (!SplitPlace(place, request.file, request.line)) return;
    const Breakpoint& b = m_engine.Breakpoints().Add(request);
    if (!b.verified) {
        Say("breakpoint " + std::to_string(b.id) + " not placed: " + b.message);
        return;
    }
    // Prints the line from the table, not the one typed, since the two differ when the breakpoint
    // was moved to a line with code.
    Say("breakpoint " + std::to_string(b.id) + " at " + request.file + ":" + std::to_string(b.line) +
        (b.message.empty() ? "" : " (" + b.message + ")"));
}

void CConsoleDebugger::Print(const std::string& argument) {
    std::vector<DebugFrame> frames = m_engine.CallStack();
    // The pointer leads into frames, which therefore has to stay unchanged until the command is
    // done. With no frame, nullptr is passed.
    FrameVariables variables = m_engine.VariablesOf(frames.empty() ? nullptr : &frames.front());
    VariablePlace place;
    // A whole array is described here; whatever Find does not resolve to an array goes on to
    // Evaluate as an expression.
    if (variables.Find(argument, place) && place.variable->IsArray()) {
        Say(DescribeVariable(variables, place));
        return;
    }
    DebugValue value;
    std::string error;
    if (!m_engine.Evaluate(frames.empty() ? nullptr : &frames.front(), argument, value, error)) Say("cannot print: " + error);
    else Say(argument + " = " + FormatValue(value));
}

void CConsoleDebugger::Set(const std::string& argument) {
    // The first '=' splits name from value, so the value text may contain more of them.
    std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        Say("give it as set NAME = VALUE");
        return;
    }
    const std::string name = Trim(argument.substr(0, equals));
    // Refused before anything is looked up or written: what the machine holds now is a past state,
    // and continue goes back to the live one.
    if (m_engine.InPast()) {
        Say("cannot set " + name + ": this is an earlier state from the history; continue comes back to where the program stands");
        return;
    }
    std::vector<DebugFrame> frames = m_engine.CallStack();
    FrameVariables variables = m_engine.VariablesOf(frames.empty() ? nullptr : &frames.front());
    VariablePlace place;
    std::string error;
    if (!variables.Find(name, place) || place.variable->IsArray()) Say("no variable " + name + " to set");
    else if (!variables.Write(place, 0, argument.substr(equals + 1), error)) Say("cannot set " + name + ": " + error);
    else {
        // Reached only after a successful Write, so a refused value tells the engine nothing.
        m_engine.NoteUserChange();
        Say(DescribeVariable(variables, place));
    }
}

void CConsoleDebugger::Backtrace() {
    std::vector<DebugFrame> frames = m_engine.CallStack();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // An address outside any statement gives nullptr, and the frame is still listed, with "?"
        // as its place.
        const DebugStatement* s = m_engine.StatementAt(frames[i].address);
        std::string place = s ? m_engine.Info().FileName(s->file) + ":" + std::to_string(s->line) : "?";
        const char* kind = frames[i].kind == DebugFrame::Kind::Gosub ? " (GOSUB)" : "";
        Say("#" + std::to_string(i) + " " + frames[i].name + kind + " at " + place);
    }
}

void CConsoleDebugger::Variables(bool locals) {
    std::vector<DebugFrame> frames = m_engine.CallStack();
    FrameVariables variables = m_engine.VariablesOf(frames.empty() ? nullptr : &frames.front());
    std::vector<VariablePlace> places = locals ? variables.Locals() : variables.Globals();
    if (places.empty()) Say(locals ? "no locals here" : "no globals");
    for (const VariablePlace& place : places) Say(DescribeVariable(variables, place));
}

// The machine's eight registers as the instruction set numbers them, in hexadecimal.
void CConsoleDebugger::Registers() {
    static const char* const kNames[] = {"rp", "rf", "rs", "rb", "r0", "r1", "r2", "r3"};
    std::string text;
    for (int i = 0; i < 8; ++i) {
        // The longest field is a blank, a two-letter name, '=' and eight digits: 12 characters and
        // the terminator.
        char field[24];
        std::snprintf(field, sizeof field, "%s%s=%08x", i ? " " : "", kNames[i], m_engine.Target().Register(i));
        text += field;
    }
    Say(text);
}

// FILE:LINE[:COLUMN] of a statement, the address in hexadecimal without one.
std::string CConsoleDebugger::Place(const DebugStatement* statement, std::uint32_t address) const {
    if (statement == nullptr) {
        char text[24];
        std::snprintf(text, sizeof text, "%xh", address);
        return text;
    }
    std::string place = m_engine.Info().FileName(statement->file) + ":" + std::to_string(statement->line);
    if (statement->column > 0) place += ":" + std::to_string(statement->column);
    return place;
}

void CConsoleDebugger::Back() {
    if (!m_engine.History().Kept()) {
        Say("a program on a board keeps no execution history");
        return;
    }
    // StepBack reports a Step stop even when it could not move, so the event alone does not tell.
    // An unchanged Ahead() does.
    const std::size_t ahead = m_engine.History().Ahead();
    const StopEvent event = m_engine.StepBack();
    if (m_engine.History().Ahead() == ahead) {
        Say(m_engine.History().Size() == 0 ? "no statement has run yet" : "this is the oldest statement kept");
        return;
    }
    Execute(event);
}

// The newest N statements kept (all of them without N), oldest first; "->" marks the one shown now.
void CConsoleDebugger::History(const std::string& argument) {
    // Done before the entries are read, because the loop below prints their variable and value.
    m_engine.DetailHistory();
    const CExecutionHistory& history = m_engine.History();
    std::size_t count = history.Size();
    if (!argument.empty()) {
        char* end = nullptr;
        const long long wanted = std::strtoll(argument.c_str(), &end, 10);
        // Text left after the digits, as in "5x", is refused. So is a negative number, which the
        // cast below would make huge.
        if (*end != '\0' || wanted < 0) {
            Say("give the number of statements: history [N]");
            return;
        }
        // Capped at what is kept, so the start of the loop cannot fall below 0: 10 entries and N =
        // 3 print entries 7, 8 and 9, and N = 50 prints all 10.
        count = std::min<std::size_t>(count, static_cast<std::size_t>(wanted));
    }
    if (history.Size() == 0) Say("no statement has run yet");
    for (std::size_t i = history.Size() - count; i < history.Size(); ++i) {
        const HistoryEntry& entry = history.At(i);
        std::string line = (entry.index == history.Position() ? "-> #" : "   #") + std::to_string(entry.index) + " " +
                           Place(entry.statement, entry.address);
        if (!entry.variable.empty()) line += "  " + entry.variable + " = " + entry.value;
        if (entry.fast) line += "  (and on at full speed)";
        Say(line);
    }
}
