/*
 * Keeps a constant table of commands and three small lookups over it. A caller goes from an Id to
 * its row with Find and hands that row to PromptOf or TooltipOf, which cut the two halves out of
 * one string. Nothing here changes at run time, so no setup or order of calls is needed, and the
 * texts are views of string literals that live as long as the program. A new command takes an
 * enumerator with a number of its own and a row in kCommands; the Id is the only link between the
 * two.
 */
#pragma once
// The IDE's command vocabulary: each command's number, its menu or tooltip text, its keys and its status-bar prompt
// ("prompt\ntooltip"). The window builds its menus, toolbar and shortcuts from this one table; the numbers are the
// ones the settings and the look menu use.
#include <array>
#include <string_view>

namespace IdeCommand {

// An Id turns into a plain int without a cast, while a number from elsewhere needs a cast back and
// may then match no enumerator. No two enumerators share a number, which Find relies on because it
// stops at the first match. The numbers do not follow table order: LookWindowsXp is 32836 and
// LookVs2005 32837, yet kCommands lists LookVs2005 first.
enum Id : int {
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintDirect = 57608,
    FilePrintPreview = 57609,
    FileRecent = 57616,
    AppExit = 57665,
    EditCopy = 57634,
    EditCut = 57635,
    EditPaste = 57637,
    EditUndo = 57643,
    EditRedo = 57644,
    EditSelectAll = 57642,
    EditToggleComment = 32849,
    ViewZoomIn = 32850,
    ViewZoomOut = 32851,
    ViewZoomReset = 32852,
    EditGoToDefinition = 32853,
    EditComplete = 32854,
    EditRename = 32855,
    EditFindReferences = 32856,
    NextPane = 57680,
    PreviousPane = 57681,
    ToolbarsPlaceholder = 32771,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    LookOffice2000 = 32833,
    LookOfficeXp = 32834,
    LookOffice2003 = 32835,
    LookWindowsXp = 32836,
    LookVs2005 = 32837,
    AppAbout = 57664,
    Compile = 32843,
    Run = 32844,
    // Its row has the same menu text as Download's, so only the id tells the two apart.
    DownloadUnused = 32845,
    Download = 32846,
    EmbeddedRun = 32847,
    EmbeddedStop = 32848,
    DebugStart = 32860,
    DebugEmbeddedStart = 32861,
    DebugStop = 32862,
    DebugPause = 32863,
    DebugToggleBreakpoint = 32864,
    DebugStepOver = 32865,
    DebugStepInto = 32866,
    DebugStepOut = 32867,
    DebugRunToCursor = 32868,
    DebugSetNextStatement = 32869,
    DebugStepBack = 32870,
    DebugReverseContinue = 32871,
    DeviceUpload = 32872,
    DeviceUploadRun = 32873,
    DeviceStop = 32874,
    DeviceDebug = 32875,
    DevicePort = 32876,
};

// A row owns no text: its views must point at characters that outlive it, as the string literals
// in kCommands do.
struct Command {
    Id id;
    std::string_view text;   // menu text with its & mnemonic, or the toolbar's name for the command
    // Empty when the command has no shortcut, as for FileSaveAs. The separator is the semicolon
    // and the space together: "Ctrl++; Ctrl+=" gives Ctrl with the plus key, then Ctrl with the
    // equals key.
    std::string_view keys;   // Qt key sequences separated by "; ", the first one shown in the menu
    std::string_view prompt; // status-bar prompt, a line feed, the tooltip
};

// The array's length is deduced from the rows, which is why each one spells out Command: bare
// braces would give the deduction no type. As an inline variable the table is one object in the
// whole program, so a row has the same address in every source file. Within this header, row order
// matters only to Find's fallback, which returns the first row.
inline constexpr std::array kCommands{
    Command{FileNew, "&New", "Ctrl+N", "Create a new document\nNew"},
    Command{FileOpen, "&Open...", "Ctrl+O", "Open an existing document\nOpen"},
    Command{FileSave, "&Save", "Ctrl+S", "Save the active document\nSave"},
    Command{FileSaveAs, "Save &As...", "", "Save the active document with a new name\nSave As"},
    Command{FilePrint, "&Print...", "Ctrl+P", "Print the active document\nPrint"},
    Command{FilePrintDirect, "Print Direct", "", "Print the active document using current options\nQuick Print"},
    Command{FilePrintPreview, "Print Pre&view", "", "Display full pages\nPrint Preview"},
    Command{FilePrintSetup, "P&rint Setup...", "", "Change the printer and printing options\nPrint Setup"},
    Command{FileRecent, "Recent File", "", "Open this document"},
    Command{AppExit, "E&xit", "", "Quit the application; prompts to save documents\nExit"},
    Command{EditUndo, "&Undo", "Ctrl+Z; Alt+Backspace", "Undo the last action\nUndo"},
    Command{EditCut, "Cu&t", "Ctrl+X; Shift+Del", "Cut the selection and put it on the Clipboard\nCut"},
    Command{EditCopy, "&Copy", "Ctrl+C; Ctrl+Ins", "Copy the selection and put it on the Clipboard\nCopy"},
    Command{EditPaste, "&Paste", "Ctrl+V; Shift+Ins", "Insert Clipboard contents\nPaste"},
    Command{EditRedo, "&Redo", "Ctrl+Y; Ctrl+Shift+Z", "Redo the action undone last\nRedo"},
    Command{EditSelectAll, "Select &All", "Ctrl+A", "Select the whole text\nSelect All"},
    Command{EditToggleComment, "Toggle &Comment", "Ctrl+/", "Comment the selected lines out, or back in\nToggle Comment"},
    Command{EditGoToDefinition, "Go to &Definition", "F12", "Go to where the name under the caret is defined\nGo to Definition"},
    Command{EditRename, "Re&name...", "F2", "Rename the variable, procedure or label under the caret everywhere\nRename"},
    Command{EditFindReferences, "Find Re&ferences", "Shift+F12", "List every place that names the name under the caret\nFind References"},
    Command{EditComplete, "Complete &Word", "Ctrl+Space", "Offer the names and words that complete the one typed\nComplete Word"},
    Command{ViewZoomIn, "Zoom &In", "Ctrl++; Ctrl+=", "Make the text larger\nZoom In"},
    Command{ViewZoomOut, "Zoom &Out", "Ctrl+-", "Make the text smaller\nZoom Out"},
    Command{ViewZoomReset, "&Reset Zoom", "Ctrl+0", "Show the text at its normal size\nReset Zoom"},
    Command{NextPane, "Next Pane", "F6", "Switch to the next window pane\nNext Pane"},
    Command{PreviousPane, "Previous Pane", "Shift+F6", "Switch back to the previous window pane\nPrevious Pane"},
    Command{ViewToolbar, "Standard Toolbar", "", "Show or hide the toolbar\nToggle ToolBar"},
    Command{ViewStatusBar, "&Status Bar", "", "Show or hide the status bar\nToggle StatusBar"},
    Command{LookOffice2000, "Office &2000", "", "Activate Office 2000 application look\nOffice 2000 Look"},
    Command{LookOfficeXp, "Office &XP", "", "Activate Office XP application look\nOffice XP Look"},
    Command{LookOffice2003, "Office 200&3", "", "Activate Office 2003 application look\nOffice 2003 Look"},
    Command{LookVs2005, "Visual Studio.NET 200&5", "",
            "Activate Visual Studio.NET 2005 application look\nVS.NET 2005 Look"},
    Command{LookWindowsXp, "&Windows XP", "", "Activate Windows XP application look\nWindows XP Look"},
    Command{AppAbout, "&About Kestrel...", "",
            "Display program information, version number and copyright\nAbout"},
    Command{Compile, "Compile", "F7; Ctrl+B", "Compile the active document\nCompile"},
    Command{Run, "Run", "Ctrl+F5", "Run the active document\nRun"},
    Command{EmbeddedRun, "Embedded Run", "Ctrl+Shift+F5", "Embedded Run the file\nEmbedded Run"},
    Command{EmbeddedStop, "Stop", "Esc", "Stop the embedded run\nStop"},
    Command{Download, "Download", "", "Download the file\nDownload (has no effect in this kit)"},
    Command{DownloadUnused, "Download", "", "Download the file\nDownload"},
    Command{DebugStart, "&Start Debugging / Continue", "F5",
            "Debug the active document on the desktop machine, or go on from where it stopped\nStart / Continue"},
    Command{DebugEmbeddedStart, "Debug on &Embedded Machine", "Ctrl+Alt+F5",
            "Debug the active document on the embedded machine\nDebug on Embedded Machine"},
    Command{DebugStop, "Stop &Debugging", "Shift+F5", "End the program being debugged\nStop Debugging"},
    Command{DebugPause, "&Pause", "Ctrl+Alt+Pause", "Stop the running program where it is\nPause"},
    Command{DebugToggleBreakpoint, "Toggle &Breakpoint", "F9", "Set or remove a breakpoint on the caret's line\nToggle Breakpoint"},
    Command{DebugStepOver, "Step &Over", "F10", "Run the next statement, procedures called in it included\nStep Over"},
    Command{DebugStepInto, "Step &Into", "F11", "Run the next statement, into a procedure it calls\nStep Into"},
    Command{DebugStepOut, "Step O&ut", "Shift+F11", "Run until the procedure returns\nStep Out"},
    Command{DebugRunToCursor, "Run to &Cursor", "Ctrl+F10", "Run until the caret's line\nRun to Cursor"},
    Command{DebugSetNextStatement, "Set &Next Statement", "Ctrl+Shift+F10",
            "Make the caret's line the next to run (in the same procedure)\nSet Next Statement"},
    Command{DebugStepBack, "Step Bac&k", "Alt+F10", "Go back one statement in the history\nStep Back"},
    Command{DebugReverseContinue, "&Reverse Continue", "Alt+F5",
            "Go back through the history to the last breakpoint\nReverse Continue"},
    Command{DeviceUpload, "&Upload", "Ctrl+Alt+U", "Put the active document's program on the board\nUpload"},
    Command{DeviceUploadRun, "Upload and &Run", "Ctrl+Alt+R",
            "Put the program on the board and run it there, its output in the device console\nUpload and Run"},
    Command{DeviceStop, "S&top", "", "Stop the program running on the board\nStop on the Board"},
    Command{DeviceDebug, "&Debug on the Board", "Ctrl+Alt+D",
            "Upload the program and debug it on the board\nDebug on the Board"},
    Command{DevicePort, "Serial or TCP &Port...", "",
            "Use a board on a serial port (/dev/ttyACM0) or an emulator's TCP port\nBoard Port"},
};

// The entry of `id`; every Id has one.
constexpr const Command& Find(Id id) {
    // The ids are too sparse to serve as indexes, hence the walk. The loop variable must stay a
    // reference: the function returns it by reference, and a copy would be gone by then.
    for (const Command& command : kCommands)
        if (command.id == id) return command;
    // Reached when no row has the id; the caller gets FileNew's row, so one that must tell the
    // difference compares the returned id with the one it asked for.
    return kCommands.front();
}

// The status-bar prompt (before the line feed) and the tooltip (after it; the whole text when there is none).
constexpr std::string_view PromptOf(const Command& command) {
    // In FileNew's prompt the line feed is at index 21, so the 21 characters "Create a new
    // document" come back. With no line feed, find gives npos and substr stops at the end of the
    // text, so the whole prompt is returned. The view is not null-terminated at its end: data()
    // runs on into the tooltip, so use it together with its size.
    return command.prompt.substr(0, command.prompt.find('\n'));
}
constexpr std::string_view TooltipOf(const Command& command) {
    // Only the first line feed splits the text. For FileNew it is at 21, so the tooltip starts at
    // 22 and reads "New"; FileRecent has none, so its prompt and tooltip are both "Open this
    // document".
    const size_t lf = command.prompt.find('\n');
    return lf == std::string_view::npos ? command.prompt : command.prompt.substr(lf + 1);
}

} // namespace IdeCommand
