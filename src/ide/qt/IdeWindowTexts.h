/*
 * Holds the fixed wording of the window, its dialogs, panes and menus as shared constants, so that
 * code such as CKestrelDoc and CInfoView only fills in the gaps. Each text is an inline const
 * QString, one object for the whole program however many sources include it. The %1, %2 markers
 * are filled with QString::arg, so their numbers are a contract with the callers: renumbering one
 * here changes which argument lands there. Being constants, they do not change when
 * UseUserLanguage switches the catalog.
 */
#pragma once
// The English resource texts of the IDE's window (title, About box, questions); the IDE's own Chinese messages are
// in ide/IdeTexts.h.
#include <QString>

namespace IdeWindowText {

inline const QString kAppTitle = QStringLiteral("Kestrel");
// CKestrelDoc::DisplayName returns this while the document has no path, so it also turns up inside
// messages where a file name would stand.
inline const QString kUntitled = QStringLiteral("Untitled");
inline const QString kNewFileName = QStringLiteral("untitled.bas");
inline const QString kReady = QStringLiteral("Ready");
inline const QString kToolbarTitle = QStringLiteral("Standard");
// Written as a Qt file filter: the pattern in the parentheses does the selecting, the words before
// it are only for the reader.
inline const QString kAllFiles = QStringLiteral("All Files (*)");
inline const QString kBasicFiles = QStringLiteral("BASIC files (*.bas)");
inline const QString kOpenCaption = QStringLiteral("Open");
inline const QString kSaveAsCaption = QStringLiteral("Save As");
inline const QString kSaveChangesTo = QStringLiteral("Save changes to %1?");
inline const QString kRestoreJournal =
    QStringLiteral("Kestrel was closed while %1 had unsaved changes.\nRestore the unsaved text?");
// The two answers lead to different states in CheckFileOnDisk: reloading decodes the bytes on disk
// afresh, while keeping marks the text modified and records the disk state as seen, so the next
// save does not ask again about the same change.
inline const QString kFileChangedOnDisk =
    QStringLiteral("%1 was changed on disk by another program.\nReload it (the editor's text is dropped), or keep the "
                   "editor's text?");
// MayWriteOver asks only when the target is the document's own path and its earlier state on disk
// is known; saving under another path does not get this question.
inline const QString kOverwriteChangedFile =
    QStringLiteral("%1 was changed on disk by another program since it was loaded.\nWrite the editor's text over "
                   "those changes?");
// Sent as a notice, without a question. The document forgets its disk state at the same time, so a
// further check of the missing file does not repeat it.
inline const QString kFileGone = QStringLiteral("%1 was deleted or renamed on disk; its text stays in the editor.");
// Filled in two steps by EncodeEditorText: the line number takes %1, then one call with two
// arguments gives %2 the encoding's name and %3 the file name. Agreeing converts the document's
// codec, so later saves are UTF-8 as well.
inline const QString kCannotEncode =
    QStringLiteral("Line %1 holds characters that %2 cannot hold.\nSave %3 as UTF-8 from now on?");
inline const QString kOpenedReadOnly = QStringLiteral("%1 is open read-only: %2.");
// Path, then reason; SaveDocument puts it on the line below its general failure text.
inline const QString kWriteFailedDetail = QStringLiteral("%1: %2");
// Added to the failure message only when the write reports a kept copy.
inline const QString kNewTextKeptIn = QStringLiteral("The new text is kept in %1.");
inline const QString kCompileButton = QStringLiteral("Compile");
inline const QString kRunnerDidNotStart = QStringLiteral("The runner could not be started: %1");
// CInfoView's last row, with its running total of lines left out. The leading character is not
// ASCII, so this source has to be read as UTF-8.
inline const QString kLinesNotShown = QStringLiteral("… %1 lines not shown");
inline const QString kConsoleInputHint = QStringLiteral("Input for the program: type a line, Enter sends it");
inline const QString kConsoleTitle = QStringLiteral("Device console");
// Ends in its own line break, unlike kLinesNotShown, which is a list row; text put after it starts
// on a new line.
inline const QString kConsoleOlderCut = QStringLiteral("… (older output not shown)\n");
// %2 and %4 take the plural ending, empty for a count of one: 1 and 3 give "1 error, 3 warnings",
// 0 and 1 give "0 errors, 1 warning".
inline const QString kFindingCount = QStringLiteral("%1 error%2, %3 warning%4");
// The & marks the next letter as the keyboard mnemonic. Entries of one menu need different
// letters, here C and A.
inline const QString kCopyRows = QStringLiteral("&Copy");
inline const QString kCopyAllRows = QStringLiteral("Copy &All");
// Build, Debug and Device take B, D and V; Device marks its third letter because Debug already has
// D.
inline const QString kBuildMenu = QStringLiteral("&Build");
inline const QString kLanguageMenu = QStringLiteral("&Language");
// Stands for no stored choice. IdeLanguage then tries KESTREL_LANG before it asks the system's
// locale.
inline const QString kLanguageSystem = QStringLiteral("As the &System");
inline const QString kLanguageEnglish = QStringLiteral("&English");
inline const QString kLanguageChinese = QStringLiteral("中文 (&Chinese)");
inline const QString kRenameCaption = QStringLiteral("Rename");
inline const QString kRenamePrompt = QStringLiteral("New name for %1:");
inline const QString kRenameRefused = QStringLiteral("%1 is no name a program can use (a letter first, then letters, digits or _, and no keyword)");
// The name comes first here and the count second; kReferenceCount below has them the other way
// round, so the two cannot share one argument order.
inline const QString kRenamedIn = QStringLiteral("%1 renamed in %2 places");
inline const QString kReferenceCount = QStringLiteral("%1 places name %2");
inline const QString kNoDefinition = QStringLiteral("No name with a definition under the caret");
inline const QString kReadOnly = QStringLiteral("Read-only");
inline const QString kJournalFailed =
    QStringLiteral("The unsaved text could not be kept in the journal (%1); save the file to keep it.");
inline const QString kJournalMovedAside = QStringLiteral("A journal of unsaved text could not be read; it was moved to %1.");
// RestoreUnsavedText bears out the words in parentheses: it replaces the editor's text and marks
// it modified, but writes nothing to disk until the next save.
inline const QString kRestoreJournalOver =
    QStringLiteral("Kestrel was closed while %1 had unsaved changes.\nRestore the unsaved text? It takes the place "
                   "of %2 in the editor (the file on disk stays as it is).");
inline const QString kLineColumn = QStringLiteral("Ln %1, Col %2");
inline const QString kEmbeddedRunActive = QStringLiteral("An embedded run is active: stop it first (Esc)");

// The debugger.
inline const QString kDebugMenu = QStringLiteral("&Debug");
inline const QString kDebugToolbarTitle = QStringLiteral("Debug");
inline const QString kDebugPanesMenu = QStringLiteral("&Windows");
inline const QString kVariablesPane = QStringLiteral("Variables");
inline const QString kWatchPane = QStringLiteral("Watch");
inline const QString kCallStackPane = QStringLiteral("Call Stack");
inline const QString kBreakpointsPane = QStringLiteral("Breakpoints");
inline const QString kHistoryPane = QStringLiteral("History");
inline const QString kNameColumn = QStringLiteral("Name");
inline const QString kValueColumn = QStringLiteral("Value");
inline const QString kTypeColumn = QStringLiteral("Type");
inline const QString kExpressionColumn = QStringLiteral("Expression");
inline const QString kProcedureColumn = QStringLiteral("Procedure");
inline const QString kPlaceColumn = QStringLiteral("Place");
inline const QString kConditionColumn = QStringLiteral("Condition");
inline const QString kHitCountColumn = QStringLiteral("Hit Count");
inline const QString kLogMessageColumn = QStringLiteral("Log Message");
inline const QString kStatementColumn = QStringLiteral("Statement");
inline const QString kWrittenColumn = QStringLiteral("Variable Written");
inline const QString kBreakWhenChanged = QStringLiteral("&Break When Value Changes");
inline const QString kAddWatch = QStringLiteral("(type an expression to watch)");
inline const QString kHistoryLiveEnd = QStringLiteral("(now: the statement about to run)");
inline const QString kRanAtFullSpeed = QStringLiteral("(and on at full speed)");
inline const QString kNoHistory = QStringLiteral("This machine's debugger keeps no history.");
inline const QString kAdapterDidNotStart = QStringLiteral("The debugger could not be started: %1: %2");
inline const QString kAdapterEndedEarly = QStringLiteral("%1 ended before the program was started");
inline const QString kDebugRefused = QStringLiteral("Debugger: %1");
inline const QString kDebugRunning = QStringLiteral("Running under the debugger");
// Three gaps: the reason, the file and the line, as in "Stopped (step) at a.bas:12".
inline const QString kDebugStoppedAt = QStringLiteral("Stopped (%1) at %2:%3");
inline const QString kDebugException = QStringLiteral("Run-time error at line %1: %2");
inline const QString kDebugEnded = QStringLiteral("The debugged program ended (exit code %1)");
inline const QString kDebugActive = QStringLiteral("A program is being debugged: stop it first (Shift+F5)");
inline const QString kRestartAfterEdit =
    QStringLiteral("The source was changed while the program is stopped.\nRebuild it and start debugging again?");
inline const QString kPlaceOfLine = QStringLiteral("%1:%2");
inline const QString kBreakpointNeedsFile = QStringLiteral("Save the document first: breakpoints belong to a file");
inline const QString kBreakpointMoved = QStringLiteral("%1:%2 (set on line %3)");

// The Device menu: a board on a port, or one emulated by QEMU with the kit's loader firmware.
inline const QString kDeviceMenu = QStringLiteral("De&vice");
inline const QString kBoardMenu = QStringLiteral("&Board");
inline const QString kEmulatedBoard = QStringLiteral("Emulated %1");
inline const QString kBoardPortCaption = QStringLiteral("Board Port");
// Names both accepted forms, a device path and a TCP address, because one input field takes
// either.
inline const QString kBoardPortPrompt = QStringLiteral("Serial device (/dev/ttyACM0) or tcp:HOST:PORT:");
inline const QString kNoBoardPort = QStringLiteral("No board port is chosen (Device > Board)");
inline const QString kNoBoardFirmware = QStringLiteral("The kit has no loader firmware for %1 (build the kit with the ARM toolchain)");
inline const QString kNoQemu = QStringLiteral("qemu-system-arm could not be started (is QEMU installed?)");
inline const QString kDeviceBusy = QStringLiteral("The board is busy with the last upload or run: stop it first");
inline const QString kImageUnreadable = QStringLiteral("Cannot read %1");
inline const QString kDeviceUploading = QStringLiteral("Uploading to %1");
inline const QString kDeviceResult = QStringLiteral("Board: %1");

// The About box.
inline const QString kAboutCaption = QStringLiteral("About Kestrel");
inline const QString kAboutVersion = QStringLiteral("Kestrel Version 1.0");
inline const QString kAboutNotice = QStringLiteral("A BASIC development kit: editor, compiler, assembler and runner.");
inline const QString kAboutPurpose = QStringLiteral("BASIC IDE，used for windows and embedded device run！");
inline const QString kAboutContact =
    QStringLiteral("Questions and reports: the issue tracker of the kit's repository.");
inline const QString kUserGuideLink = QStringLiteral("Kestrel user guide");
inline const QString kGuideUnreadable = QStringLiteral("The user guide cannot be opened: %1 cannot be read.");

} // namespace IdeWindowText
