// The IDE debugger's client against a scripted adapter: what it sends, and what it makes of the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ide/debugger/DebugAdapterTable.h"
#include "ide/debugger/DebugClient.h"
#include "protocol/FramedMessageReader.h"
#include "protocol/FramedOutput.h"

using Json = nlohmann::json;

namespace {

// Plays the adapter: keeps every request the client sent and answers them as a script says.
class ScriptedAdapter {
public:
    // The lambdas capture this, so a copied adapter would keep calling back into the one it was
    // copied from. The client is built before sent and reader, which the send callback uses, so
    // nothing may be sent until construction is over; the first request goes out on Start.
    ScriptedAdapter()
        : client(breakpoints, [this](const std::string& bytes) { Receive(bytes); },
                 {[this] { ++stateChanges; }, [this] { ++stops; },
                  [this](const std::string& category, const std::string& text) { output += category + ":" + text; },
                  [this] { ++breakpointChanges; }, [this] { ++historyChanges; },
                  [this](const std::string& message) { refusals.push_back(message); }}) {}

    // The commands sent since the last look, in order.
    std::vector<std::string> TakeCommands() {
        // Moves a cursor over sent instead of emptying it, so Last and Answer still find requests
        // that an earlier look has already reported.
        std::vector<std::string> commands;
        for (std::size_t i = looked; i < sent.size(); ++i) commands.push_back(sent[i]["command"]);
        looked = sent.size();
        return commands;
    }
    // Searches newest first, so a repeated command such as setBreakpoints gives its latest
    // request. The reference points into sent and is good only until the client sends again, as
    // the vector may then move its elements.
    const Json& Last(const std::string& command) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if ((*it)["command"] == command) return *it;
        // A command that was not sent gives a null value. Indexing a const null by key throws in
        // nlohmann::json, so a test that answers a request too early fails instead of passing by
        // luck.
        static const Json kNone;
        return kNone;
    }
    // Takes request_seq from the latest request of that command, which must already have gone out.
    // With two of the same kind open, the newer one is answered. The client handles the answer
    // inside this call, so follow-up requests are already in sent when it returns.
    void Answer(const std::string& command, const Json& body, bool success = true, const std::string& message = {}) {
        Json response = {{"seq", 0}, {"type", "response"}, {"request_seq", Last(command)["seq"]},
                         {"command", command}, {"success", success}, {"body", body}};
        // The field is left out when no reason is given, so a successful answer carries no empty
        // message.
        if (!message.empty()) response["message"] = message;
        client.Feed(FrameMessage(response.dump()));
    }
    void Event(const std::string& event, const Json& body = Json::object()) {
        client.Feed(FrameMessage(Json{{"seq", 0}, {"type", "event"}, {"event", event}, {"body", body}}.dump()));
    }
    // Through initialize, launch and the configuration, to a program that runs.
    void StartSession(const Json& capabilities = {{"supportsGotoTargetsRequest", true}}) {
        // The order is forced: launch goes out only once initialize is answered, and Answer needs
        // the request to exist. The last event makes the client send its breakpoints and
        // configurationDone. That configurationDone stays unanswered here, so the client says
        // Running while the run has not yet begun; the pause and input tests depend on this.
        client.Start({{"program", "/p/prog.bin"}});
        Answer("initialize", capabilities);
        Answer("launch", Json::object());
        Event("initialized");
    }
    // Plays a whole stop: the event makes the client ask for the call stack, and the one-frame
    // answer completes the stop. The client then asks for kestrelHistory, which is left open for
    // the test to answer or ignore.
    void StopAt(const std::string& reason, int line) {
        Event("stopped", {{"reason", reason}, {"threadId", 1}});
        Answer("stackTrace", {{"stackFrames", Json::array({{{"id", 1}, {"name", "main"}, {"line", line}, {"column", 1},
                                                            {"source", {{"path", "/p/prog.bas"}}}}})}});
    }

    // Must stay declared before client, which is constructed with it: members are built in the
    // order of declaration and destroyed in reverse. Tests change this list directly, and the
    // client sends what it then holds.
    CDebugBreakpointList breakpoints;
    CDebugClient client;
    std::vector<Json> sent;
    // Index in sent of the first request that TakeCommands has not yet reported.
    std::size_t looked = 0;
    int stateChanges = 0, stops = 0, breakpointChanges = 0, historyChanges = 0;
    std::string output;
    // Reasons the client passed on for the user, in order. A test that expects silence checks that
    // this is empty.
    std::vector<std::string> refusals;

private:
    // One call may bring part of a message or several, so the reader collects the bytes and the
    // loop takes out each complete message. Json::parse throws on bad text, so a malformed request
    // from the client fails the test.
    void Receive(const std::string& bytes) {
        reader.Feed(bytes);
        std::string body;
        while (reader.Next(body) == CFramedMessageReader::Status::Message) sent.push_back(Json::parse(body));
    }
    CFramedMessageReader reader;
};

using Commands = std::vector<std::string>;

} // namespace

// Each request is released by the answer or event before it, so the commands are checked step by
// step and not once at the end.
TEST(DebugClient, StartsTheSessionAndPlacesTheBreakpointsBeforeTheProgramRuns) {
    ScriptedAdapter adapter;
    adapter.breakpoints.Toggle("/p/prog.bas", 4);
    adapter.breakpoints.Toggle("/p/prog.bas", 9);
    adapter.client.Start({{"program", "/p/prog.bin"}, {"stopOnEntry", false}});
    EXPECT_EQ(adapter.client.CurrentState(), CDebugClient::State::Starting);
    // Launch is held back until the adapter has answered initialize with its capabilities.
    EXPECT_EQ(adapter.TakeCommands(), Commands{"initialize"});
    adapter.Answer("initialize", {{"supportsStepBack", false}, {"supportsGotoTargetsRequest", true}});
    EXPECT_EQ(adapter.TakeCommands(), Commands{"launch"});
    EXPECT_EQ(adapter.Last("launch")["arguments"]["program"], "/p/prog.bin");
    adapter.Answer("launch", Json::object());
    adapter.Event("initialized");
    EXPECT_EQ(adapter.TakeCommands(), (Commands{"setBreakpoints", "setExceptionBreakpoints", "configurationDone"}));
    // The state changes when configurationDone is sent; it has not been answered at this point.
    EXPECT_EQ(adapter.client.CurrentState(), CDebugClient::State::Running);
    EXPECT_TRUE(adapter.client.Capabilities().gotoTargets);
    EXPECT_FALSE(adapter.client.Capabilities().stepBack);

    // Line 4 has no code: the adapter moves it to 5; line 9 is refused.
    const Json& wanted = adapter.Last("setBreakpoints")["arguments"];
    EXPECT_EQ(wanted["source"]["path"], "/p/prog.bas");
    EXPECT_EQ(wanted["breakpoints"], Json::parse(R"([{"line":4},{"line":9}])"));
    adapter.Answer("setBreakpoints", {{"breakpoints", Json::parse(R"([{"verified":true,"line":5,"message":"moved"},
                                                                       {"verified":false,"message":"no code"}])")}});
    const std::vector<DebugBreakpoint>& placed = adapter.breakpoints.Of("/p/prog.bas");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE(placed[0].verified);
    EXPECT_EQ(placed[0].ShownLine(), 5);
    EXPECT_FALSE(placed[1].verified);
    EXPECT_EQ(placed[1].message, "no code");
    // One answer gives one notification, although it changed two breakpoints.
    EXPECT_EQ(adapter.breakpointChanges, 1);
    // F9 on the line the moved mark stands on takes it away.
    EXPECT_FALSE(adapter.breakpoints.Toggle("/p/prog.bas", 5));
    // The mark set on 4 but shown on 5 is gone, and the one on 9 is left. Had Toggle compared only
    // the line first set, it would have added a third breakpoint on 5.
    EXPECT_EQ(adapter.breakpoints.Of("/p/prog.bas").size(), 1u);
}

// The stop is announced only after the stack has arrived, so a listener can read Frames at once;
// the history follows as a separate request.
TEST(DebugClient, AStopBringsItsCallStackThenTheHistoryOrItsAbsence) {
    ScriptedAdapter adapter;
    adapter.StartSession();
    adapter.TakeCommands();
    // The text field is separate from the reason, and both must still be there after the stack has
    // been fetched.
    adapter.Event("stopped", {{"reason", "exception"}, {"text", "division by zero"}, {"threadId", 1}});
    EXPECT_EQ(adapter.TakeCommands(), Commands{"stackTrace"});
    EXPECT_EQ(adapter.stops, 0); // not before the call stack is known
    adapter.Answer("stackTrace", Json::parse(R"({"stackFrames":[
        {"id":1,"name":"F","line":12,"column":3,"source":{"path":"/p/prog.bas"}},
        {"id":2,"name":"main","line":4,"column":1,"source":{"path":"/p/prog.bas"}}]})"));
    EXPECT_EQ(adapter.client.CurrentState(), CDebugClient::State::Stopped);
    EXPECT_EQ(adapter.stops, 1);
    ASSERT_EQ(adapter.client.Frames().size(), 2u);
    EXPECT_EQ(adapter.client.Frames()[0].name, "F");
    EXPECT_EQ(adapter.client.Frames()[0].line, 12);
    EXPECT_EQ(adapter.client.Frames()[1].file, "/p/prog.bas");
    EXPECT_EQ(adapter.client.LastStop().reason, "exception");
    EXPECT_EQ(adapter.client.LastStop().text, "division by zero");

    // An adapter without a history refuses the request: no history, and nothing else changes.
    EXPECT_EQ(adapter.TakeCommands(), Commands{"kestrelHistory"});
    // Unlike a refused step, this failure is kept out of refusals: lacking a history is normal for
    // an adapter, and the user would otherwise get a message at each stop.
    adapter.Answer("kestrelHistory", Json::object(), false, "unknown command kestrelHistory");
    EXPECT_FALSE(adapter.client.History().available);
    EXPECT_EQ(adapter.client.CurrentState(), CDebugClient::State::Stopped);
    EXPECT_TRUE(adapter.refusals.empty());

    adapter.client.Continue();
    // The continue request was not answered before this stop, and the client accepts the stop all
    // the same.
    adapter.StopAt("breakpoint", 7);
    // The entries range from well formed to broken. The number 5 is read as the text "5", while a
    // file given as 7 becomes empty and "yes" does not count as true. The broken third entry still
    // keeps its place, since position is an index into this list and dropping entries would shift
    // it.
    adapter.Answer("kestrelHistory", Json::parse(R"({"entries":[
        {"index":0,"file":"/p/prog.bas","line":3,"column":1,"variable":"I","value":"2"},
        {"index":1,"file":"/p/prog.bas","line":7,"column":1,"value":5,"fast":true},
        {"index":"x","file":7,"line":-1,"fast":"yes"}],"position":1})"));
    const DebugHistoryView& history = adapter.client.History();
    ASSERT_TRUE(history.available);
    ASSERT_EQ(history.entries.size(), 3u);
    EXPECT_EQ(history.entries[0].variable, "I");
    EXPECT_EQ(history.entries[1].value, "5");
    EXPECT_EQ(history.entries[2].file, ""); // a field of the wrong kind reads as empty
    EXPECT_EQ(std::vector<bool>({history.entries[0].fast, history.entries[1].fast, history.entries[2].fast}),
              std::vector<bool>({false, true, false}));
    EXPECT_EQ(history.position, 1);
}

// Each command while stopped: what goes out, and in what state the client waits.
TEST(DebugClient, CommandsWhileStoppedAndWhileRunning) {
    // An empty sent list means that the command must be swallowed in silence. Such rows skip the
    // checks on the running state further down.
    const struct {
        const char* name;
        void (CDebugClient::*command)();
        bool stepBack; // the adapter offers it
        Commands sent;
    } cases[] = {
        {"continue", &CDebugClient::Continue, false, {"continue"}},
        {"next", &CDebugClient::Next, false, {"next"}},
        {"stepIn", &CDebugClient::StepIn, false, {"stepIn"}},
        {"stepOut", &CDebugClient::StepOut, false, {"stepOut"}},
        {"stepBack offered", &CDebugClient::StepBack, true, {"stepBack"}},
        {"stepBack not offered", &CDebugClient::StepBack, false, {}},
        {"reverseContinue", &CDebugClient::ReverseContinue, true, {"reverseContinue"}},
        {"pause while stopped", &CDebugClient::Pause, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAdapter adapter;
        // A fresh adapter for each row keeps one command's state out of the next. The single
        // capability supportsStepBack is switched on for both the stepBack and the reverseContinue
        // row.
        adapter.StartSession({{"supportsStepBack", c.stepBack}});
        adapter.StopAt("step", 3);
        adapter.TakeCommands();
        (adapter.client.*c.command)();
        EXPECT_EQ(adapter.TakeCommands(), c.sent);
        if (!c.sent.empty()) {
            // No answer has been fed, so the client turns to Running as soon as the command is
            // sent. That is what holds back the second command below.
            EXPECT_EQ(adapter.client.CurrentState(), CDebugClient::State::Running);
            // The thread number is the one named by the stopped event.
            EXPECT_EQ(adapter.Last(c.sent[0])["arguments"]["threadId"], 1);
            // A second command before the stop is not sent: the program is running.
            adapter.client.Next();
            EXPECT_EQ(adapter.TakeCommands(), Commands{});
        }
    }
}

// A pause asked for before the adapter answered the command that runs the program goes out after that answer: an
// adapter looks for a pause only in a run that has begun.
TEST(DebugClient, APauseWaitsForTheRunToBegin) {
    // StartSession leaves configurationDone open, which is the very gap this test needs: the state
    // is Running but the run is not confirmed.
    ScriptedAdapter adapter;
    adapter.StartSession();
    adapter.TakeCommands();
    adapter.client.Pause();
    EXPECT_EQ(adapter.TakeCommands(), Commands{});
    // The answer itself releases the remembered pause; Pause is not called again.
    adapter.Answer("configurationDone", Json::object());
    EXPECT_EQ(adapter.TakeCommands(), Commands{"pause"});
    adapter.StopAt("pause", 4);
    adapter.TakeCommands();
    adapter.client.Continue();
    // Here the answer comes before Pause, so the pause goes out directly. Together the two halves
    // show that the wait depends on the open request and not on the Running state.
    adapter.Answer("continue", Json::object());
    adapter.client.Pause();
    EXPECT_EQ(adapter.TakeCommands(), (Commands{"continue", "pause"}));
}

// A variable's watch is asked for by its place, set with every other one, and taken away by asking again.
TEST(DebugClient, DataBreakpointsAreNamedByTheAdapterAndSentTogether) {
    // Watching takes two requests: dataBreakpointInfo turns a name into the adapter's dataId, and
    // setDataBreakpoints then sends the whole set.
    ScriptedAdapter adapter;
    adapter.StartSession();
    adapter.StopAt("step", 3);
    adapter.TakeCommands();
    for (const char* name : {"TOTAL", "A(2)"}) {
        adapter.client.ToggleDataBreakpoint(7, name);
        EXPECT_EQ(adapter.Last("dataBreakpointInfo")["arguments"], (Json{{"variablesReference", 7}, {"name", name}}));
        adapter.Answer("dataBreakpointInfo", {{"dataId", std::string("id-") + name}, {"description", "changes"}});
        // The request being answered was sent while the info answer above was handled. On the
        // second pass it holds both ids, because each request replaces the set instead of adding
        // to it.
        adapter.Answer("setDataBreakpoints", Json::object());
    }
    EXPECT_EQ(adapter.Last("setDataBreakpoints")["arguments"]["breakpoints"],
              Json::parse(R"js([{"dataId":"id-TOTAL","accessType":"write"},{"dataId":"id-A(2)","accessType":"write"}])js"));
    // The client lists watches by the names asked for, not by the adapter's ids.
    EXPECT_EQ(adapter.client.DataBreakpoints(), (std::vector<std::string>{"TOTAL", "A(2)"}));
    adapter.client.ToggleDataBreakpoint(7, "TOTAL");
    // Removing also asks for the id first. As id-TOTAL is already in the set it is taken out, and
    // the request that follows carries just id-A(2).
    adapter.Answer("dataBreakpointInfo", {{"dataId", "id-TOTAL"}});
    EXPECT_EQ(adapter.Last("setDataBreakpoints")["arguments"]["breakpoints"],
              Json::parse(R"js([{"dataId":"id-A(2)","accessType":"write"}])js"));
    // A register or a whole array cannot be watched: the adapter says so and nothing is set.
    adapter.TakeCommands();
    adapter.client.ToggleDataBreakpoint(9, "A");
    // The answer is successful but its dataId is null, and that is how the refusal is told. The
    // description then serves as the reason shown to the user, and no setDataBreakpoints follows.
    adapter.Answer("dataBreakpointInfo", {{"dataId", nullptr}, {"description", "only a variable or an array's element can be watched"}});
    EXPECT_EQ(adapter.TakeCommands(), Commands{"dataBreakpointInfo"});
    EXPECT_EQ(adapter.refusals, std::vector<std::string>{"only a variable or an array's element can be watched"});
}

// A line for INPUT goes as the adapter reads it, while the program runs; typed earlier, it waits for the run.
TEST(DebugClient, InputGoesWhileTheProgramRuns) {
    // As with a pause, input is tied to the answer of the command that starts the run, so both
    // starts are covered: configurationDone and continue.
    ScriptedAdapter adapter;
    adapter.StartSession();
    adapter.TakeCommands();
    adapter.client.SendInput("early");
    EXPECT_EQ(adapter.TakeCommands(), Commands{});
    adapter.Answer("configurationDone", Json::object());
    EXPECT_EQ(adapter.TakeCommands(), Commands{"evaluate"});
    EXPECT_EQ(adapter.Last("evaluate")["arguments"], (Json{{"expression", "early"}, {"context", "repl"}}));
    adapter.StopAt("breakpoint", 3);
    adapter.TakeCommands();
    // Typed at a stop, the line is kept and not dropped. It goes out once continue is answered,
    // which is why evaluate comes second in the list below.
    adapter.client.SendInput("while stopped");
    EXPECT_EQ(adapter.TakeCommands(), Commands{});
    adapter.client.Continue();
    adapter.Answer("continue", Json::object());
    EXPECT_EQ(adapter.TakeCommands(), (Commands{"continue", "evaluate"}));
    EXPECT_EQ(adapter.Last("evaluate")["arguments"]["expression"], "while stopped");
    // The run is already confirmed, so this line has nothing to wait for.
    adapter.client.SendInput("now");
    EXPECT_EQ(adapter.TakeCommands(), Commands{"evaluate"});
}

// Sending a step puts the client in Running at once, so a refusal has to bring the state back.
// Otherwise it would wait for a stop that does not come, and further steps would be held back.
TEST(DebugClient, ARefusedStepLeavesTheProgramStoppedAndSaysWhy) {
    ScriptedAdapter adapter;
    adapter.StartSession();
    adapter.StopAt("step", 3);
    adapter.client.StepOut();
    adapter.Answer("stepOut", Json::object(), false, "not in a procedure");
    EXPECT_EQ(adapter.client.CurrentState(), CDebugClient::State::Stopped);
    EXPECT_EQ(adapter.refusals, std::vector<std::string>{"not in a procedure"});
}

// The DAP setBreakpoints request replaces all the breakpoints of a file, so the extra line must
// travel with the user's own, and a second request without it takes it away again.
TEST(DebugClient, RunToCursorPlacesAnExtraBreakpointForOneRunOnly) {
    ScriptedAdapter adapter;
    adapter.breakpoints.Toggle("/p/prog.bas", 20);
    adapter.StartSession();
    adapter.StopAt("breakpoint", 20);
    adapter.TakeCommands();
    adapter.client.RunTo("/p/prog.bas", 8);
    EXPECT_EQ(adapter.TakeCommands(), (Commands{"setBreakpoints", "continue"}));
    // The cursor's line is added after the user's breakpoints and not sorted among them, which
    // keeps the answer's positions in step with the list.
    EXPECT_EQ(adapter.Last("setBreakpoints")["arguments"]["breakpoints"], Json::parse(R"([{"line":20},{"line":8}])"));
    adapter.StopAt("breakpoint", 8);
    // The extra breakpoint is withdrawn as soon as the stop is reported, even before the call
    // stack is asked for.
    EXPECT_EQ(adapter.TakeCommands(), (Commands{"setBreakpoints", "stackTrace", "kestrelHistory"}));
    EXPECT_EQ(adapter.Last("setBreakpoints")["arguments"]["breakpoints"], Json::parse(R"([{"line":20}])"));
}

// A jump takes two steps because goto accepts a target's id and not a line.
TEST(DebugClient, SetNextStatementAsksForTheTargetThenJumps) {
    ScriptedAdapter adapter;
    adapter.StartSession();
    adapter.StopAt("step", 3);
    adapter.TakeCommands();
    adapter.client.JumpTo("/p/prog.bas", 9);
    EXPECT_EQ(adapter.TakeCommands(), Commands{"gotoTargets"});
    EXPECT_EQ(adapter.Last("gotoTargets")["arguments"]["line"], 9);
    adapter.Answer("gotoTargets", Json::parse(R"({"targets":[{"id":77,"label":"line 9","line":9}]})"));
    EXPECT_EQ(adapter.TakeCommands(), Commands{"goto"});
    EXPECT_EQ(adapter.Last("goto")["arguments"]["targetId"], 77);

    // The jump ends in a stop of its own, so the stack is fetched again and the client is ready
    // for the next command.
    adapter.StopAt("goto", 9);
    adapter.TakeCommands();
    adapter.client.JumpTo("/p/prog.bas", 40);
    adapter.Answer("gotoTargets", Json::object(), false, "line 40 is in another procedure");
    // A refused target ends the jump here: no goto is sent, and the program stays where it
    // stopped.
    EXPECT_EQ(adapter.TakeCommands(), Commands{"gotoTargets"});
    EXPECT_EQ(adapter.refusals, std::vector<std::string>{"line 40 is in another procedure"});
    EXPECT_EQ(adapter.client.CurrentState(), CDebugClient::State::Stopped);
}

// A failed launch is reported and then closed in order: the client sends disconnect by itself, and
// the state is checked once that has been answered.
TEST(DebugClient, ALaunchThatFailsEndsTheSessionWithTheAdaptersReason) {
    ScriptedAdapter adapter;
    adapter.client.Start({{"program", "/p/missing.bin"}});
    adapter.Answer("initialize", Json::object());
    adapter.Answer("launch", Json::object(), false, "cannot read /p/missing.bin");
    EXPECT_EQ(adapter.refusals, std::vector<std::string>{"cannot read /p/missing.bin"});
    EXPECT_EQ(adapter.TakeCommands(), (Commands{"initialize", "launch", "disconnect"}));
    adapter.Answer("disconnect", Json::object());
    EXPECT_EQ(adapter.client.CurrentState(), CDebugClient::State::Ended);
}

TEST(DebugClient, OutputEventsAndTheEndOfTheProgram) {
    ScriptedAdapter adapter;
    adapter.breakpoints.Toggle("/p/prog.bas", 2);
    adapter.StartSession();
    // Marks the breakpoint as verified first, so that the later check shows the end of the session
    // clearing it.
    adapter.Answer("setBreakpoints", {{"breakpoints", Json::parse(R"([{"verified":true,"line":2}])")}});
    adapter.Event("output", {{"category", "stdout"}, {"output", "25 primes\n"}});
    EXPECT_EQ(adapter.output, "stdout:25 primes\n");
    // The exit code comes with exited and the end is told by terminated; the code must still be
    // readable after the session has ended.
    adapter.Event("exited", {{"exitCode", 3}});
    adapter.Event("terminated");
    EXPECT_EQ(adapter.client.CurrentState(), CDebugClient::State::Ended);
    EXPECT_EQ(adapter.client.ExitCode(), 3);
    // Placements belong to the session; the breakpoints themselves stay for the next one.
    ASSERT_EQ(adapter.breakpoints.Of("/p/prog.bas").size(), 1u);
    EXPECT_FALSE(adapter.breakpoints.Of("/p/prog.bas")[0].verified);
    // Nothing goes out after the end.
    adapter.TakeCommands();
    // Both calls are made on an ended session. Even Stop must not send a disconnect, as there is
    // no session left to close.
    adapter.client.Continue();
    adapter.client.Stop();
    EXPECT_EQ(adapter.TakeCommands(), Commands{});
}

// Whatever the adapter writes, the client reads on: cut messages, bad headers, broken JSON, answers to nothing.
TEST(DebugClient, ReadsOnPastBrokenOrStrangeMessages) {
    ScriptedAdapter adapter;
    adapter.client.Start({{"program", "/p/prog.bin"}});
    // The number 1 must match the client's first request, initialize. It is written out here
    // because the reply is mixed into a raw byte stream and does not go through Answer.
    const std::string reply =
        FrameMessage(R"({"type":"response","request_seq":1,"command":"initialize","success":true,"body":{}})");
    // In order: a header whose length is no number, a body that is not JSON, an answer to a
    // request that was not made, a stop whose body is a string, a message that is an array, and an
    // event whose name is a number.
    const std::string noise = "Content-Length: x\r\n\r\n" + FrameMessage("{not json") +
                              FrameMessage(R"({"type":"response","request_seq":99,"success":true})") +
                              FrameMessage(R"({"type":"event","event":"stopped","body":"strange"})") +
                              FrameMessage(R"([1,2,3])") + FrameMessage(R"({"type":"event","event":7})");
    const std::string all = noise + reply;
    // Pieces of five bytes split headers, blank lines and bodies alike, so the client has to join
    // them itself. The valid reply comes last and gets through only if the reading recovers after
    // each bad message.
    for (std::size_t i = 0; i < all.size(); i += 5) adapter.client.Feed(std::string_view(all).substr(i, 5));
    // The initialize answer came through and launch went out; the odd stop asked for a stack with thread 1.
    const Commands commands = adapter.TakeCommands();
    // Searched for instead of compared with the whole list, because the odd stop also put a
    // stackTrace among the commands.
    EXPECT_NE(std::find(commands.begin(), commands.end(), "launch"), commands.end());
    EXPECT_EQ(adapter.Last("stackTrace")["arguments"]["threadId"], 1);
}

// Covers an adapter that goes away without a terminated event, with requests still open.
TEST(DebugClient, TheProcessGoneEndsTheSessionAndDropsWhatWasAsked) {
    ScriptedAdapter adapter;
    adapter.StartSession();
    adapter.StopAt("step", 3);
    int answered = 0;
    // The lambda counts its calls through a reference to answered, so even a late failure answer
    // would show. The count must stay 0: open requests are dropped without running their
    // callbacks.
    adapter.client.Evaluate("I", 1, "hover", [&answered](bool, const Json&, const std::string&) { ++answered; });
    EXPECT_GT(adapter.client.PendingRequests(), 0u);
    adapter.client.TransportClosed();
    EXPECT_EQ(adapter.client.CurrentState(), CDebugClient::State::Ended);
    EXPECT_EQ(adapter.client.PendingRequests(), 0u);
    EXPECT_TRUE(adapter.client.Frames().empty());
    EXPECT_EQ(answered, 0);
}

// Toggle returns true when it adds a breakpoint and false when it removes one. The list is kept in
// line order: 9 is set before 3 here, yet 3 comes out first below.
TEST(DebugBreakpointList, WhatIsSentForAFile) {
    CDebugBreakpointList list;
    EXPECT_TRUE(list.Toggle("a.bas", 9));
    EXPECT_TRUE(list.Toggle("a.bas", 3));
    EXPECT_TRUE(list.Toggle("b.bas", 1));
    // Points at the list's own entry, so the changes below take effect there. It is not used after
    // a later Toggle, which may move or remove entries.
    DebugBreakpoint* third = list.Find("a.bas", 9);
    ASSERT_NE(third, nullptr);
    third->condition = "I > 10 AND S$ = \"x\"";
    third->hitCondition = ">= 2";
    list.Find("a.bas", 3)->logMessage = "I is {I}";
    EXPECT_EQ(list.SetBreakpointsArguments("a.bas")["breakpoints"],
              Json::parse(R"([{"line":3,"logMessage":"I is {I}"},
                              {"line":9,"condition":"I > 10 AND S$ = \"x\"","hitCondition":">= 2"}])"));
    // A disabled one is not sent, and its place in the answer is not taken.
    list.Find("a.bas", 3)->enabled = false;
    EXPECT_EQ(list.SetBreakpointsArguments("a.bas", 9)["breakpoints"].size(), 1u);
    list.ApplyResponse("a.bas", {{"breakpoints", Json::parse(R"([{"verified":true,"line":10}])")}});
    EXPECT_FALSE(list.Of("a.bas")[0].verified);
    EXPECT_EQ(list.Of("a.bas")[1].ShownLine(), 10);
    EXPECT_EQ(list.Files(), (std::vector<std::string>{"a.bas", "b.bas"}));
    EXPECT_FALSE(list.Toggle("b.bas", 1));
    // A file leaves the list with its last breakpoint.
    EXPECT_EQ(list.Files(), std::vector<std::string>{"a.bas"});
    // A file without breakpoints gives an empty array and not a missing field, since in DAP an
    // empty list is what clears a file.
    EXPECT_EQ(list.SetBreakpointsArguments("none.bas")["breakpoints"], Json::array());
}

// Lines added or removed in the text take the breakpoints below them along.
TEST(DebugBreakpointList, BreakpointsFollowTheirLinesThroughEdits) {
    const struct {
        const char* edit;
        int first, delta;
        std::vector<int> lines; // where the breakpoints set on 3, 5 and 9 stand (the one on 3 was moved to 4)
    } cases[] = {
        {"two lines added after line 4", 5, 2, {4, 7, 11}},
        {"a line added before line 3", 3, 1, {4, 6, 10}},
        {"lines added below the last", 10, 4, {4, 5, 9}},
        {"lines 5 and 6 removed", 5, -2, {4, 7}},
        {"line 4 removed", 4, -1, {4, 4, 8}},
        {"every line removed", 1, -20, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        CDebugBreakpointList list;
        for (int line : {3, 5, 9}) list.Toggle("a.bas", line);
        list.ApplyResponse("a.bas", {{"breakpoints", Json::parse(R"([{"verified":true,"line":4},{"verified":true,"line":5},{"verified":true,"line":9}])")}});
        list.FollowLines("a.bas", c.first, c.delta);
        // An edit in another file must leave these breakpoints alone.
        list.FollowLines("other.bas", 1, 5);
        std::vector<int> lines;
        for (const DebugBreakpoint& b : list.Of("a.bas")) lines.push_back(b.ShownLine());
        EXPECT_EQ(lines, c.lines);
    }
}

// The result is checked with ASSERT_TRUE before each use, because it can be empty and reading it
// then would be undefined.
TEST(DebugAdapterTable, EachMachineHasItsAdapterFromTheKitFolder) {
    const auto desktop = AdapterLaunchFor(DebugOn::Desktop, "/kit", "/p/prog.bin");
    ASSERT_TRUE(desktop);
    EXPECT_EQ(desktop->program, "/kit/gantry");
    EXPECT_EQ(desktop->arguments, std::vector<std::string>{"--dap"});
    // The program to debug travels in the launch request and not on the adapter's command line,
    // which holds just the mode switch here.
    EXPECT_EQ(desktop->launch["program"], "/p/prog.bin");
    const auto embedded = AdapterLaunchFor(DebugOn::Embedded, "/kit", "/p/prog.bin");
    ASSERT_TRUE(embedded);
    EXPECT_EQ(embedded->program, "/kit/kestrel");
    EXPECT_EQ(embedded->arguments, std::vector<std::string>{"--embedded-dap"});
    // The board uses the same executable as the embedded case but another switch, and the fourth
    // argument, which says how to reach the device, follows that switch as an argument of its own.
    const auto board = AdapterLaunchFor(DebugOn::Board, "/kit", "/p/prog.bin", "tcp:127.0.0.1:4444");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->program, "/kit/kestrel");
    EXPECT_EQ(board->arguments, (std::vector<std::string>{"--device-dap", "tcp:127.0.0.1:4444"}));
}
