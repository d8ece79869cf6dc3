// The IDE's main window, driven offscreen: its commands, panes, document, build and run.
#include <QAction>
#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QElapsedTimer>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTranslator>
#include <QToolBar>
#include <QTreeWidget>

#include "IdeTestSupport.h"
#include "embedded/EmbeddedRun.h"
#include "embedded/qt/EmbeddedRunController.h"
#include "ide/IdeTexts.h"
#include "ide/SystemTextTranslation.h"
#include "ide/qt/AboutBox.h"
#include "ide/qt/IdeTranslation.h"
#include "ide/qt/ApplicationLook.h"
#include "ide/qt/DeviceConsole.h"
#include <QLineEdit>
#include "ide/qt/EditorPrinting.h"
#include "ide/qt/IdeWindowTexts.h"
#include "ide/qt/InfoView.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/KestrelView.h"
#include "ide/qt/LeftTreeView.h"
#include "ide/qt/editor/EditorColours.h"

using namespace IdeCommand;

namespace {

// Drives the real main window through its commands and checks what a user would see: the message
// list, the tree, the editor's marks, the dialogs asked and the files in the kit folder. A window
// test makes a scratch kit, then the scripted dialogs, then a frame over both, so the frame is
// destroyed before what it uses. Commands go in through the window's actions or key events,
// answers are queued before the command that asks, and runs report back through signals or
// polling. The settings folder, application palette and chosen language belong to the process, so
// what one test leaves in them reaches the next.
const QString kCompileFirst = QString::fromUtf8(IdeText::kCompileFirst);

// The visible items of a menu: their texts, "-" for a separator.
QStringList MenuItems(QMenu* menu) {
    // Hidden actions are left out, so a comparison shows the menu as the user sees it. The "Recent
    // File" placeholder, for example, drops out of the list once there are real recent files.
    QStringList items;
    for (QAction* action : menu->actions())
        if (action->isVisible()) items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

// Titles are compared with their ampersand, so "De&vice" matches and "Device" does not. An unknown
// title gives null, and the callers use the result without a check, so the title passed must exist
// in the menu bar.
QMenu* TopMenu(CMainFrame& frame, const QString& title) {
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == title) return action->menu();
    return nullptr;
}

// Opens `source` as prog.bas in the kit and builds it, so Embedded Run has an image.
void CompileProgram(CMainFrame& frame, const ScratchKit& kit, const QByteArray& source) {
    // A QVERIFY that fails in this helper returns from the helper only: the test is recorded as
    // failed, but its caller carries on with the next statement.
    WriteFileBytes(kit.File("prog.bas"), source);
    QVERIFY(frame.OpenFile(kit.File("prog.bas")));
    frame.Action(Compile)->trigger();
    // The document's image path is the sign of a good build here, so a source that does not
    // compile is reported at this point and not later as a run that did not start.
    QVERIFY(!frame.Doc().m_imagePath.empty());
}

// A program that never ends by itself, after one line of output.
const QByteArray kEndlessProgram = "PRINT \"looping\"\nI = 0\nWHILE I = 0\n  I = I * 2\nWEND\n";

// The milliseconds differ from run to run, so only the fixed head and the " ms" at the end are
// compared. The head is the system's Chinese text, so this holds only while the process shows
// Chinese.
bool IsTimeBox(const QString& call) {
    return call.startsWith("box: " + QString::fromUtf8("本次运行耗时")) && call.endsWith(" ms");
}

// Keeps the order of the shortcuts, so the first key listed in a row must also be the action's
// first. The default toString form is Qt's portable one, which gives "Ctrl+Shift+Z" or "Del"
// whatever the platform or language.
QStringList ShortcutTexts(QAction* action) {
    QStringList keys;
    for (const QKeySequence& key : action->shortcuts()) keys << key.toString();
    return keys;
}

} // namespace

// Qt Test runs these slots in the order they are declared, in one process with one settings
// folder. MenusAndToolbar relies on that: it expects the disabled "Recent File" placeholder, which
// the window hides once files have been opened, so it stands before the tests that open any. Keep
// this in mind when moving a slot.
class MainFrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A slot whose name ends in _data is not a test of its own. It fills the rows for the slot of
    // the same name without the suffix, which then runs once for each row.
    void Commands_data();
    void Commands();
    void MenusAndToolbar();
    void DownloadHasNoEffect();
    void RunBeforeAGoodCompileIsRefused_data();
    void RunBeforeAGoodCompileIsRefused();
    void CompileListsTheBuildNewestFirst();
    void RunStartsTheRunnerOnTheImage();
    void RunNeverStartsAnotherProgram_data();
    void RunNeverStartsAnotherProgram();
    void RunAfterTheOfferedCompileStartsThisText();
    void EmbeddedRunWithoutImageAsksForACompile();
    void EmbeddedRunListsTheOutputNewestFirstThenTheTime();
    void EmbeddedStopEndsAnEndlessRun();
    void AnEmbeddedFloodStaysBoundedAndStopsAtOnce();
    void TheDeviceConsoleShowsLinesAndTakesInput();
    void CompileOrCloseDuringAnEmbeddedRunEndsItFirst_data();
    void CompileOrCloseDuringAnEmbeddedRunEndsItFirst();
    void NewDocumentMustBeSavedBeforeCompile();
    void ResizeImposesProportionsAfterADrag();
    void LookIsRememberedAcrossStarts();
    void UnreadableSettingsGiveDefaults();
    void SaveWritesTheTextWithTheFileLineEnds_data();
    void SaveWritesTheTextWithTheFileLineEnds();
    void OpenFailureLeavesTheDocument();
    void SaveFailureLeavesDocumentAndFile();
    void OpeningASecondFileReplacesTheText();
    void ClosingAModifiedDocumentAsks_data();
    void ClosingAModifiedDocumentAsks();
    void RecentFilesKeepFourNewestFirst();
    void DiagnosticClickSelectsItsLine();
    void OutlineFollowsTheTextAndLeadsToItsLines();
    void FailedCompileShowsItsFindingInTheTree();
    void PanesSwitchWithF6();
    void TheAboutBoxOpensTheGuide();
    void TheMessageListShowsFindingsAndCopies();
    void RunTimeErrorsAreMarkedOnTheirLine_data();
    void RunTimeErrorsAreMarkedOnTheirLine();
    void EmbeddedDifferencesAreWarningsOnTheirLine();
    void FindingsAreMarkedWhileTyping();
    void NamesLeadToTheirDefinitionsAndComplete();
    void SaveAsProposesUntitledInTheLastFolder();
    void LongTreeItemsAreElidedWithTheirTextInATooltip();
    void MessagesFollowTheChosenLanguage();
    void EverySystemTextHasItsEnglish();
    void StartsWithTheEditorFocused();
    void MutedTextReadsInEveryLook();
    void ARememberedWindowLargerThanTheScreenIsFitted();
    void PrintsToPdf();
    void StatusBarShowsReadyLocksAndCaret();
};

// command -> menu text, keys, status-bar prompt, tooltip
void MainFrameTest::Commands_data() {
    // The command travels through the table as an int, which a test column can hold without
    // registering a type, and the test turns it back with Id(id).
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("tooltip");
    // Takes plain literals so that a row stays on one or two lines; streaming a const char* into
    // test data stores a QString, which is what the text columns expect. An empty key list states
    // that the action has no shortcut at all.
    auto row = [](const char* name, int id, const char* text, QStringList keys, const char* prompt, const char* tip) {
        QTest::newRow(name) << id << text << keys << prompt << tip;
    };
    row("New", FileNew, "&New", {"Ctrl+N"}, "Create a new document", "New");
    row("Open", FileOpen, "&Open...", {"Ctrl+O"}, "Open an existing document", "Open");
    row("Save", FileSave, "&Save", {"Ctrl+S"}, "Save the active document", "Save");
    row("Save As", FileSaveAs, "Save &As...", {}, "Save the active document with a new name", "Save As");
    row("Print", FilePrint, "&Print...", {"Ctrl+P"}, "Print the active document", "Print");
    row("Print Preview", FilePrintPreview, "Print Pre&view", {}, "Display full pages", "Print Preview");
    row("Print Setup", FilePrintSetup, "P&rint Setup...", {}, "Change the printer and printing options", "Print Setup");
    row("Exit", AppExit, "E&xit", {}, "Quit the application; prompts to save documents", "Exit");
    row("Undo", EditUndo, "&Undo", {"Ctrl+Z", "Alt+Backspace"}, "Undo the last action", "Undo");
    row("Cut", EditCut, "Cu&t", {"Ctrl+X", "Shift+Del"}, "Cut the selection and put it on the Clipboard", "Cut");
    row("Copy", EditCopy, "&Copy", {"Ctrl+C", "Ctrl+Ins"}, "Copy the selection and put it on the Clipboard", "Copy");
    row("Paste", EditPaste, "&Paste", {"Ctrl+V", "Shift+Ins"}, "Insert Clipboard contents", "Paste");
    row("Redo", EditRedo, "&Redo", {"Ctrl+Y", "Ctrl+Shift+Z"}, "Redo the action undone last", "Redo");
    row("Select All", EditSelectAll, "Select &All", {"Ctrl+A"}, "Select the whole text", "Select All");
    row("Toggle Comment", EditToggleComment, "Toggle &Comment", {"Ctrl+/"},
        "Comment the selected lines out, or back in", "Toggle Comment");
    row("Go to Definition", EditGoToDefinition, "Go to &Definition", {"F12"},
        "Go to where the name under the caret is defined", "Go to Definition");
    row("Rename", EditRename, "Re&name...", {"F2"}, "Rename the variable, procedure or label under the caret everywhere",
        "Rename");
    row("Find References", EditFindReferences, "Find Re&ferences", {"Shift+F12"},
        "List every place that names the name under the caret", "Find References");
    row("Complete Word", EditComplete, "Complete &Word", {"Ctrl+Space"},
        "Offer the names and words that complete the one typed", "Complete Word");
    row("Zoom In", ViewZoomIn, "Zoom &In", {"Ctrl++", "Ctrl+="}, "Make the text larger", "Zoom In");
    row("Zoom Out", ViewZoomOut, "Zoom &Out", {"Ctrl+-"}, "Make the text smaller", "Zoom Out");
    row("Reset Zoom", ViewZoomReset, "&Reset Zoom", {"Ctrl+0"}, "Show the text at its normal size", "Reset Zoom");
    row("Next Pane", NextPane, "Next Pane", {"F6"}, "Switch to the next window pane", "Next Pane");
    row("Previous Pane", PreviousPane, "Previous Pane", {"Shift+F6"}, "Switch back to the previous window pane",
        "Previous Pane");
    row("Toolbar", ViewToolbar, "Standard Toolbar", {}, "Show or hide the toolbar", "Toggle ToolBar");
    row("Status Bar", ViewStatusBar, "&Status Bar", {}, "Show or hide the status bar", "Toggle StatusBar");
    row("Office 2000", LookOffice2000, "Office &2000", {}, "Activate Office 2000 application look", "Office 2000 Look");
    row("Office XP", LookOfficeXp, "Office &XP", {}, "Activate Office XP application look", "Office XP Look");
    row("Office 2003", LookOffice2003, "Office 200&3", {}, "Activate Office 2003 application look", "Office 2003 Look");
    row("Windows XP", LookWindowsXp, "&Windows XP", {}, "Activate Windows XP application look", "Windows XP Look");
    row("VS 2005", LookVs2005, "Visual Studio.NET 200&5", {}, "Activate Visual Studio.NET 2005 application look",
        "VS.NET 2005 Look");
    row("About", AppAbout, "&About Kestrel...", {}, "Display program information, version number and copyright",
        "About");
    row("Compile", Compile, "Compile", {"F7", "Ctrl+B"}, "Compile the active document", "Compile");
    row("Run", Run, "Run", {"Ctrl+F5"}, "Run the active document", "Run");
    row("Embedded Run", EmbeddedRun, "Embedded Run", {"Ctrl+Shift+F5"}, "Embedded Run the file", "Embedded Run");
    row("Stop", EmbeddedStop, "Stop", {"Esc"}, "Stop the embedded run", "Stop");
    row("Download", Download, "Download", {}, "Download the file", "Download (has no effect in this kit)");
    // A second action with the same text and prompt as Download but another tooltip. Its row needs
    // a name of its own so that a failure report tells the two apart.
    row("Download unused", DownloadUnused, "Download", {}, "Download the file", "Download");
}

// Makes a new window for every row, so the states checked are those right after start and no
// command has influenced another. QTEST compares a value with the current row's column of the
// given name.
void MainFrameTest::Commands() {
    QFETCH(int, id);
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QAction* action = frame->Action(Id(id));
    QVERIFY(action);
    QTEST(action->text(), "text");
    QTEST(ShortcutTexts(action), "keys");
    QTEST(action->statusTip(), "prompt");
    QTEST(action->toolTip(), "tooltip");
    // Three commands start disabled: both Downloads, and Stop because nothing runs yet. The rest
    // must be enabled even with an empty document, so for EditUndo the right side is true although
    // there is nothing to undo.
    QCOMPARE(action->isEnabled(), id != DownloadUnused && id != Download && id != EmbeddedStop);
    // The keys a debugger takes are left free.
    for (const char* key : {"F5", "F9", "F10", "F11"})
        QVERIFY2(!action->shortcuts().contains(QKeySequence(key)), key);
}

// Compares whole menus in order, separators included, so adding, moving or hiding an entry has to
// be repeated here. The positions used below to reach submenus depend on the same order.
void MainFrameTest::MenusAndToolbar() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QStringList titles;
    for (QAction* menu : frame->menuBar()->actions()) titles << menu->text();
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Build", "&Debug", "De&vice", "&Help"}));
    QCOMPARE(MenuItems(TopMenu(*frame, "De&vice")),
             QStringList({"&Board", "-", "&Upload", "Upload and &Run", "S&top", "-", "&Debug on the Board"}));
    // "&Board" is the first entry of the Device menu, hence index 0. If another entry were put
    // before it, menu() could be null here.
    QCOMPARE(MenuItems(TopMenu(*frame, "De&vice")->actions().at(0)->menu()),
             QStringList({"Emulated micro:bit (nRF51, Cortex-M0)", "Emulated LM3S6965 evaluation board (Cortex-M3)",
                          "Emulated MPS2 AN385 (Cortex-M3)", "Emulated Netduino Plus 2 (Cortex-M4)", "-",
                          "Serial or TCP &Port..."}));
    QCOMPARE(MenuItems(TopMenu(*frame, "&Debug")),
             QStringList({"&Start Debugging / Continue", "Debug on &Embedded Machine", "Stop &Debugging", "&Pause", "-",
                          "Toggle &Breakpoint", "-", "Step &Over", "Step &Into", "Step O&ut", "-", "Run to &Cursor",
                          "Set &Next Statement", "-", "Step Bac&k", "&Reverse Continue", "-", "&Windows"}));
    QCOMPARE(MenuItems(TopMenu(*frame, "&Edit")),
             QStringList({"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "Select &All", "-", "Toggle &Comment",
                          "Complete &Word", "Go to &Definition", "Find Re&ferences", "Re&name...", "-",
                          "&Find...", "R&eplace...", "Find &Next", "Find &Previous", "&Go To Line..."}));
    QCOMPARE(MenuItems(TopMenu(*frame, "&Build")), QStringList({"Compile", "Run", "Embedded Run", "Stop"}));
    QCOMPARE(MenuItems(TopMenu(*frame, "&File")),
             QStringList({"&New", "&Open...", "&Save", "Save &As...", "-", "&Print...", "Print Pre&view",
                          "P&rint Setup...", "-", "Recent File", "-", "E&xit"}));
    // With no file opened yet the placeholder is shown but greyed.
    QVERIFY(!frame->Action(FileRecent)->isEnabled());
    QCOMPARE(MenuItems(TopMenu(*frame, "&View")), QStringList({"&Toolbars", "&Status Bar", "&Application Look", "&Language", "-", "Zoom &In",
                                                            "Zoom &Out", "&Reset Zoom"}));
    // Index 2 is "&Application Look", after "&Toolbars" and "&Status Bar" in the list just
    // compared.
    QMenu* looks = TopMenu(*frame, "&View")->actions().at(2)->menu();
    QCOMPARE(MenuItems(looks), QStringList({"Office &2000", "Office &XP", "Office 200&3", "Visual Studio.NET 200&5",
                                            "&Windows XP"}));
    QStringList buttons;
    for (QAction* action : frame->Toolbar().actions()) {
        buttons << (action->isSeparator() ? QStringLiteral("-") : action->toolTip());
        // Separators have no icon, so only real buttons are held to having one.
        QVERIFY(action->isSeparator() || !action->icon().isNull());
    }
    QCOMPARE(buttons, QStringList({"New", "Open", "Save", "-", "Compile", "Run", "Embedded Run", "Stop", "-",
                                   "Download (has no effect in this kit)",
                                   "Print", "About"}));
    QCOMPARE(frame->Toolbar().windowTitle(), QStringLiteral("Standard"));
    // The toolbar's context menu and the Toolbars submenu both toggle the toolbar.
    std::unique_ptr<QMenu> popup(frame->createPopupMenu());
    // createPopupMenu hands the menu over to its caller, which is why a unique_ptr holds it. It
    // lists both toolbars of the window, not only the standard one.
    QCOMPARE(MenuItems(popup.get()), QStringList({"Standard Toolbar", "Debug"}));
    // Both bars are visible at start, so one trigger hides them. isHidden asks about the widget's
    // own state, so the answer does not depend on whether its parent is on screen.
    frame->Action(ViewToolbar)->trigger();
    QVERIFY(frame->Toolbar().isHidden());
    frame->Action(ViewStatusBar)->trigger();
    QVERIFY(frame->statusBar()->isHidden());
    // The toolbar icons are vectors: they draw sharp at twice the size.
    const QPixmap big = frame->Action(Compile)->icon().pixmap(QSize(48, 48));
    // A QIcon made from bitmaps gives back a pixmap no larger than its largest bitmap, so getting
    // the full 48 by 48 shows that the icon can be scaled up.
    QCOMPARE(big.size(), QSize(48, 48));
}

void MainFrameTest::DownloadHasNoEffect() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(frame->OpenFile(kit.CopyExample("hello.bas")));
    // The edit makes the document modified. If Download saved or compiled on the way, the check of
    // IsModified below or the empty message list would show it.
    frame->View().insertPlainText("' edit\n");
    frame->Action(Download)->trigger();
    frame->Action(DownloadUnused)->trigger();
    QVERIFY(dialogs.calls.isEmpty());
    QVERIFY(frame->Info().Lines().isEmpty());
    QVERIFY(frame->Doc().IsModified());
    // A wait of 0 looks for the runner's record once and does not wait for it to appear.
    QVERIFY(kit.RunnerArguments(0).isEmpty());
}

void MainFrameTest::RunBeforeAGoodCompileIsRefused_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("command");
    // An empty source stands for a window in which nothing was opened or compiled; the test skips
    // that part for this row. The other two rows use an unclosed bracket as a sure compile error.
    QTest::newRow("right after start") << QString() << int(Run);
    QTest::newRow("after a failed compile") << QStringLiteral("PRINT (1 +\n") << int(Run);
    QTest::newRow("embedded, after a failed compile") << QStringLiteral("PRINT (1 +\n") << int(EmbeddedRun);
}

void MainFrameTest::RunBeforeAGoodCompileIsRefused() {
    QFETCH(QString, source);
    QFETCH(int, command);
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    if (!source.isEmpty()) {
        WriteFileBytes(kit.File("bad.bas"), source.toUtf8());
        QVERIFY(frame->OpenFile(kit.File("bad.bas")));
        frame->Action(Compile)->trigger();
        // The list is newest first, so the first system line is the last thing the build said.
        // Checking it makes sure that the refusal below follows a build that really failed.
        QCOMPARE(frame->Info().SystemLines().first(), QString::fromUtf8(IdeText::kCompileFailed));
    }
    frame->Action(Id(command))->trigger();
    // No compile answer is queued, so the scripted dialog says No and the command must end there.
    // The exact list also shows that the question was asked once and that no other box followed.
    QCOMPARE(dialogs.calls, QStringList({"compile? " + kCompileFirst}));
    // A runner started by mistake would be a separate process and would record its arguments a
    // little later, so the test gives it 300 ms before it accepts that nothing ran.
    QVERIFY(kit.RunnerArguments(300).isEmpty());
    QVERIFY(!frame->EmbeddedRunner().Running());
}

void MainFrameTest::CompileListsTheBuildNewestFirst() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    // This line must be gone after the build. The comparison below is with the whole list, so a
    // build that only added to the old rows would fail.
    frame->Info().AddMessage("an old line");
    const QString source = kit.CopyExample("primes.bas");
    // The path is queued before the command because the open dialog is answered while trigger()
    // runs.
    dialogs.paths.push_back(source);
    frame->Action(FileOpen)->trigger();
    frame->Action(Compile)->trigger();
    const QString image = kit.File("primes.bin");
    // Read from the bottom up, this is the order of the build: compile started, compiled, linked,
    // image written. The image takes the source's name, so primes.bas gives primes.bin in the same
    // folder.
    QCOMPARE(frame->Info().SystemLines(),
             QStringList({QString::fromUtf8(IdeText::kImageWrittenHead) + image + IdeText::kImageWrittenTail,
                          QString::fromUtf8(IdeText::kLinkOk), QString::fromUtf8(IdeText::kCompileOk),
                          QString::fromUtf8(IdeText::kStartCompile) + source}));
    QVERIFY(QFile::exists(image));
    QCOMPARE(frame->Doc().m_vasmPath, kit.File("tmp.cod").toStdString());
    QCOMPARE(dialogs.calls, QStringList({"open?"}));
}

// Run starts the document's own image, with its line map beside it.
void MainFrameTest::RunStartsTheRunnerOnTheImage() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("prog.bas"), "PRINT \"hi\"\n");
    QVERIFY(frame->OpenFile(kit.File("prog.bas")));
    frame->Action(Compile)->trigger();
    frame->Action(Run)->trigger();
    // One argument, blanks and all: the folder of the kit is "kit folder".
    QCOMPARE(kit.RunnerArguments(), QStringList({kit.File("prog.bin")}));
    // The line map is not passed to the runner: the one argument is the image. The map has to lie
    // beside it under the same base name.
    QVERIFY(QFile::exists(kit.File("prog.map")));
    QVERIFY(dialogs.calls.isEmpty());
}

// Never the wrong program: not one built later in the folder, not the old one after New or Open, not an image
// older than an edit. Each case is refused with the offer to compile; accepting compiles and runs this text.
void MainFrameTest::RunNeverStartsAnotherProgram_data() {
    QTest::addColumn<QString>("after");
    QTest::newRow("another build in the folder") << "other build";
    QTest::newRow("an edit") << "edit";
    QTest::newRow("File New") << "new";
    QTest::newRow("opening another file") << "open";
    QTest::newRow("a build whose assembler failed") << "bad asm";
}

void MainFrameTest::RunNeverStartsAnotherProgram() {
    QFETCH(QString, after);
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("guess.bas"), "PRINT \"guess\"\n");
    WriteFileBytes(kit.File("words.bas"), "PRINT \"words\"\n");
    QVERIFY(frame->OpenFile(kit.File("guess.bas")));
    frame->Action(Compile)->trigger();
    // Establishes the starting point: right now Run would be allowed. Without this check the
    // refusal below could come from a first build that failed and would prove nothing about the
    // step in between.
    QVERIFY(frame->Doc().HasCurrentBuild());
    if (after == "other build") {
        // As `kestrel --build guess.bas` from a terminal would: the image is another one now.
        QTest::qWait(20);
        // One byte more is enough to make the file differ from the image this document built, and
        // the pause before it gives the file a later time as well.
        WriteFileBytes(kit.File("guess.bin"), ReadFileBytes(kit.File("guess.bin")) + "x");
    } else if (after == "edit") {
        frame->View().insertPlainText("PRINT 2\n");
    } else if (after == "new") {
        frame->Action(FileNew)->trigger();
    } else if (after == "open") {
        QVERIFY(frame->OpenFile(kit.File("words.bas")));
    } else {
        // The text goes in at the top of the file. The BASIC around it is sound and the nonsense
        // instruction is left for the assembler, so this build fails in a later stage than a
        // syntax error would.
        frame->View().insertPlainText("VASM(\"BOGUS r0\")\n");
        frame->Action(Compile)->trigger();
    }
    // Drops whatever the step above may have asked, so that the comparison after Run sees only
    // what Run itself asks.
    dialogs.calls.clear();
    frame->Action(Run)->trigger();
    QCOMPARE(dialogs.calls, QStringList({"compile? " + kCompileFirst}));
    QVERIFY(kit.RunnerArguments(300).isEmpty());
}

// The file is opened but not compiled, so Run has to ask. The queued Yes must lead through the
// compile and on to the runner from a single trigger, which is why Run is not triggered a second
// time and why the call list holds just the question.
void MainFrameTest::RunAfterTheOfferedCompileStartsThisText() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("guess.bas"), "PRINT \"guess\"\n");
    QVERIFY(frame->OpenFile(kit.File("guess.bas")));
    dialogs.compileAnswers.push_back(true);
    frame->Action(Run)->trigger();
    QCOMPARE(dialogs.calls, QStringList({"compile? " + kCompileFirst}));
    QCOMPARE(kit.RunnerArguments(), QStringList({kit.File("guess.bin")}));
}

// Nothing is opened or built here. Embedded Run puts the same question as Run and, with no answer
// queued, goes no further.
void MainFrameTest::EmbeddedRunWithoutImageAsksForACompile() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    frame->Action(EmbeddedRun)->trigger();
    QCOMPARE(dialogs.calls, QStringList({"compile? " + kCompileFirst}));
}

void MainFrameTest::EmbeddedRunListsTheOutputNewestFirstThenTheTime() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    CompileProgram(*frame, kit, "PRINT \"one\"\nPRINT \"two\"; 3\n");
    // The spy is connected before the run starts, so a program that finishes very quickly cannot
    // send Finished unnoticed. The other embedded tests keep the same order.
    QSignalSpy finished(&frame->EmbeddedRunner(), &CEmbeddedRunController::Finished);
    frame->Action(EmbeddedRun)->trigger();
    // Checked straight after the trigger, without letting events run, so Stop must be available
    // from the moment the command returns.
    QVERIFY(frame->Action(EmbeddedStop)->isEnabled());
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toInt(), int(EmbeddedRunOutcome::Exited));
    // The build's lines are gone; the run's stand newest first.
    // PRINT adds its items, then a line holding the line end (the list item keeps its "\n").
    QCOMPARE(frame->Info().Lines(), QStringList({"\n", "3", "two", "\n", "one"}));
    // The time box is the only dialog of the whole test, so neither the compile nor the run asked
    // anything else.
    QCOMPARE(dialogs.calls.size(), 1);
    QVERIFY2(IsTimeBox(dialogs.calls.first()), qPrintable(dialogs.calls.first()));
    QVERIFY(!frame->Action(EmbeddedStop)->isEnabled());
}

void MainFrameTest::EmbeddedStopEndsAnEndlessRun() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    CompileProgram(*frame, kit, kEndlessProgram);
    QSignalSpy finished(&frame->EmbeddedRunner(), &CEmbeddedRunController::Finished);
    frame->Action(EmbeddedRun)->trigger();
    QTRY_VERIFY(frame->Info().Lines().contains("looping"));
    // A wait that is expected to time out: for 300 ms after the first output no Finished may
    // arrive, which shows that the program is still running when the second run is tried.
    QVERIFY(!finished.wait(300));
    // A second run is refused without a box while the machine is busy, and the list keeps the first run's lines.
    frame->Action(EmbeddedRun)->trigger();
    // The refusal goes to the status bar. A box here would also add to dialogs.calls and spoil the
    // count of one time box further down.
    QCOMPARE(frame->statusBar()->currentMessage(), IdeWindowText::kEmbeddedRunActive);
    QVERIFY(dialogs.calls.isEmpty());
    QVERIFY(frame->Info().Lines().contains("looping"));
    // Esc stops it wherever the focus is; the time box still follows.
    QApplication::setActiveWindow(frame.get());
    frame->View().setFocus();
    // The key is sent to the window and not to the editor that has the focus, so the shortcut and
    // not the editor's own key handling has to stop the run.
    QTest::keyClick(frame.get(), Qt::Key_Escape);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toInt(), int(EmbeddedRunOutcome::Stopped));
    QCOMPARE(dialogs.calls.size(), 1);
    QVERIFY2(IsTimeBox(dialogs.calls.first()), qPrintable(dialogs.calls.first()));
    QVERIFY(!frame->Action(EmbeddedStop)->isEnabled());
    // Asks the machine itself and not the window's controller, so a run that went on behind a
    // controller already marked as stopped would be caught.
    QVERIFY(!EmbeddedRunActive());
}

// The address sanitizer keeps freed memory aside (256 MB by default) to catch late uses; with a small quarantine the
// flood test's resident size shows what the IDE itself holds.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

namespace {

// Takes the resident size from a line such as "VmRSS:   12345 kB": mid(6) drops the label,
// trimming removes the blanks, and the first field is 12345. Where the file or line is absent the
// result is 0, so before and after are both 0 and the growth limit in the flood test holds without
// measuring anything.
qint64 ResidentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

} // namespace

// A program that prints as fast as it can: the list shows its newest lines live with a count of the rest, the
// memory stays bounded, and Stop ends it at once. The figures are printed; the limits only catch a runaway.
void MainFrameTest::AnEmbeddedFloodStaysBoundedAndStopsAtOnce() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    CompileProgram(*frame, kit, "WHILE 1 = 1 : I = I + 1 : PRINT I : WEND\n");
    QSignalSpy finished(&frame->EmbeddedRunner(), &CEmbeddedRunController::Finished);
    // Measured after the compile and before the run, so the growth counts the flood's output and
    // not what the compiler and the window took.
    const qint64 before = ResidentKiB();
    frame->Action(EmbeddedRun)->trigger();
    QTRY_VERIFY(frame->Info().count() > 100); // shown while it runs
    // Lets the flood go on for two seconds with the event loop running, so the list keeps taking
    // in output as it would in use.
    QTest::qWait(2000);
    const qint64 grown = ResidentKiB() - before;
    // The one row above the limit is the line that counts what is not shown; it stands last, below
    // the oldest row kept.
    QVERIFY(frame->Info().count() <= CInfoView::kMaxRunRows + 1);
    QTRY_VERIFY(frame->Info().Lines().last().endsWith(" lines not shown"));
    QElapsedTimer stopping;
    stopping.start();
    // The clock starts just before the key is sent and ends when Finished arrives, so it includes
    // the time the window needs to get round to Esc while output is pouring in.
    QTest::keyClick(frame.get(), Qt::Key_Escape);
    QVERIFY(finished.wait(10000));
    const qint64 stopMs = stopping.elapsed();
    std::printf("flood: memory grew by %lld KiB in 2 s; Stop took %lld ms\n", grown, stopMs);
    // 100 * 1024 KiB is 100 MiB. The limit is far above what a bounded list should need, so that a
    // slow or busy machine does not fail the test.
    QVERIFY2(grown < 100 * 1024, qPrintable(QString::number(grown)));
    QVERIFY2(stopMs < 2000, qPrintable(QString::number(stopMs)));
    QCOMPARE(finished.first().first().toInt(), int(EmbeddedRunOutcome::Stopped));
}

void MainFrameTest::TheDeviceConsoleShowsLinesAndTakesInput() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    CompileProgram(*frame, kit, "PRINT \"name\"; 1\nINPUT A$\nPRINT \"got \"; A$\n");
    QSignalSpy finished(&frame->EmbeddedRunner(), &CEmbeddedRunController::Finished);
    frame->Action(EmbeddedRun)->trigger();
    // INPUT stops the program until a line arrives, so the test polls for that state. Keys sent
    // earlier could reach the console before it takes input.
    QTRY_VERIFY(frame->Console().WaitsForInput());
    // The test sets no focus itself: the console must move it to its input line when the program
    // asks.
    QCOMPARE(QApplication::focusWidget(), &frame->Console().Input());
    QTest::keyClicks(&frame->Console().Input(), "hello");
    QTest::keyClick(&frame->Console().Input(), Qt::Key_Return);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toInt(), int(EmbeddedRunOutcome::Exited));
    // PRINT "name"; 1 gives "name1", INPUT gives "?" with the typed "hello" echoed after it, and
    // the last PRINT gives "got hello". Unlike the message list, the console reads oldest first
    // and joins the items of a PRINT into one line.
    QCOMPARE(frame->Console().OutputText(), QString("name1\n?hello\ngot hello\n"));
    QVERIFY(!frame->Console().WaitsForInput());
    // The message list keeps the machine's own rows.
    QCOMPARE(frame->Info().Lines(), QStringList({"\n", "hello", "got ", "?", "\n", "1", "name"}));
}

// Compile stops the run, shows its time and then lists the build; closing stops it and drops its last output.
void MainFrameTest::CompileOrCloseDuringAnEmbeddedRunEndsItFirst_data() {
    QTest::addColumn<bool>("compile");
    QTest::newRow("compile") << true;
    QTest::newRow("close") << false;
}

void MainFrameTest::CompileOrCloseDuringAnEmbeddedRunEndsItFirst() {
    QFETCH(bool, compile);
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    CompileProgram(*frame, kit, kEndlessProgram);
    frame->Action(EmbeddedRun)->trigger();
    QTRY_VERIFY(frame->Info().Lines().contains("looping"));
    if (compile) {
        frame->Action(Compile)->trigger();
        // There is no wait between the Compile command and these checks, so the run must have
        // ended, shown its time and made way for the build before trigger() returns.
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY2(IsTimeBox(dialogs.calls.first()), qPrintable(dialogs.calls.first()));
        QCOMPARE(frame->Info().SystemLines().first(), QString::fromUtf8(IdeText::kImageWrittenHead) +
                                                     kit.File("prog.bin") + IdeText::kImageWrittenTail);
    } else {
        QVERIFY(frame->close());
        // Gives signals still queued from the machine's thread the time to arrive. A late one
        // could raise the time box after the window was closed, which the next check would see.
        QTest::qWait(100);
        QVERIFY(dialogs.calls.isEmpty());
    }
    QVERIFY(!frame->EmbeddedRunner().Running());
    QVERIFY(!frame->Action(EmbeddedStop)->isEnabled());
    // The machine is shared by the whole process, so a run left behind here would make the
    // following embedded tests be refused.
    QVERIFY(!EmbeddedRunActive());
}

// Opening a file first means there is a text and a path to get rid of, so the test also shows that
// New clears both and does not merely start from an empty window.
void MainFrameTest::NewDocumentMustBeSavedBeforeCompile() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(frame->OpenFile(kit.CopyExample("hello.bas")));
    frame->Action(FileNew)->trigger();
    QCOMPARE(frame->View().EditorText(), QString());
    QVERIFY(frame->Doc().m_sourcePath.empty());
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as it was set,
    // whether or not the document is modified.
    QCOMPARE(frame->windowTitle(), QStringLiteral("Untitled[*] - Kestrel"));
    frame->Action(Compile)->trigger();
    QCOMPARE(dialogs.calls, QStringList({"box: " + QString::fromUtf8(IdeText::kSaveFirst)}));
}

// The upper row has 7/10 of the height and the tree a fifth of the width (within a pixel of rounding).
static void VerifyProportions(CMainFrame& frame) {
    // sizes() leaves the splitter's handle out, so the two entries add up to the space there is to
    // divide. With a height of 500 the upper row must be 349 to 351, and with a width of 640 the
    // tree must be 127 to 129.
    const QList<int> rows = frame.OuterSplitter().sizes();
    const QList<int> columns = frame.InnerSplitter().sizes();
    const int height = rows[0] + rows[1], width = columns[0] + columns[1];
    QVERIFY2(qAbs(rows[0] - height * 7 / 10) <= 1, qPrintable(QString("rows %1 of %2").arg(rows[0]).arg(height)));
    QVERIFY2(qAbs(columns[0] - width / 5) <= 1, qPrintable(QString("tree %1 of %2").arg(columns[0]).arg(width)));
}

void MainFrameTest::ResizeImposesProportionsAfterADrag() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs); // sized before it was first shown, as at start
    // The layout follows from events that are still queued after the window is shown or resized;
    // the short wait lets them run before the splitters are measured.
    QTest::qWait(20);
    VerifyProportions(*frame);
    for (QSize size : {QSize(1000, 700), QSize(640, 480)}) {
        // 50 to 400 is nearly the reverse of the 7 to 3 wanted, and 400 to 50 likewise for the
        // tree, so sizes that pass after the resize cannot be left over from the drag.
        frame->OuterSplitter().setSizes({50, 400}); // the user drags both bars
        frame->InnerSplitter().setSizes({400, 50});
        frame->resize(size);
        QTest::qWait(20);
        VerifyProportions(*frame);
    }
}

void MainFrameTest::LookIsRememberedAcrossStarts() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    {
        // The first window lives in a block of its own so that it is gone before the second is
        // made, as between two starts. The look chosen last, Visual Studio 2005, is the one that
        // has to come back.
        auto frame = MakeFrame(kit, dialogs);
        frame->Action(LookOffice2003)->trigger();
        QCOMPARE(frame->CurrentLook(), int(LookOffice2003));
        QCOMPARE(frame->DockMode(), ApplicationLook::kDockSmart);
        frame->Action(LookOffice2000)->trigger();
        QCOMPARE(frame->DockMode(), ApplicationLook::kDockPlain);
        frame->Action(LookVs2005)->trigger();
        // The dark look is dark.
        QVERIFY(QApplication::palette().color(QPalette::Base).lightness() < 64);
    }
    auto again = MakeFrame(kit, dialogs);
    QCOMPARE(again->CurrentLook(), int(LookVs2005));
    QVERIFY(again->Action(LookVs2005)->isChecked());
    // The looks exclude one another: restoring one must not leave another ticked beside it.
    QVERIFY(!again->Action(LookOfficeXp)->isChecked());
}

void MainFrameTest::UnreadableSettingsGiveDefaults() {
    const QString file = qEnvironmentVariable("XDG_CONFIG_HOME") + "/BCGP AppWizard-Generated Applications/Kestrel.conf";
    // Other tests share this settings file, so its bytes are kept and written back at the end,
    // once the window that read the damaged file is gone.
    const QByteArray kept = ReadFileBytes(file);
    static const char junk[] = "\xff\xfe[Settings\x00\x01ApplicationLook=banana\n";
    // The junk holds a zero byte, so a length taken with strlen would stop after 11 bytes, at
    // "[Settings". sizeof takes in the whole array, and the 1 taken off is the literal's closing
    // zero.
    WriteFileBytes(file, QByteArray(junk, sizeof junk - 1));
    ScratchKit kit;
    ScriptedDialogs dialogs;
    {
        auto frame = MakeFrame(kit, dialogs);
        QCOMPARE(frame->CurrentLook(), ApplicationLook::kDefault);
        QVERIFY(frame->RecentFiles().isEmpty());
    }
    WriteFileBytes(file, kept);
}

void MainFrameTest::SaveWritesTheTextWithTheFileLineEnds_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("LF") << QByteArray("A = 1\nPRINT A\n") << QByteArray("' top\nA = 1\nPRINT A\n");
    // The text has no line end after its last line, and none may be added. The inserted line must
    // get CR LF although it is typed with a bare "\n".
    QTest::newRow("CR LF") << QByteArray("A = 1\r\nPRINT A") << QByteArray("' top\r\nA = 1\r\nPRINT A");
    // QTextDocument's toPlainText turns a no-break space into an ordinary blank. A save built on
    // it alone would change the bytes between the quotes, and this row would fail.
    QTest::newRow("no-break space and CJK") << QByteArray("PRINT \"\xc2\xa0\xe4\xbd\xa0\"\n")
                                            << QByteArray("' top\nPRINT \"\xc2\xa0\xe4\xbd\xa0\"\n");
}

void MainFrameTest::SaveWritesTheTextWithTheFileLineEnds() {
    QFETCH(QByteArray, before);
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.File("prog.bas");
    WriteFileBytes(path, before);
    QVERIFY(frame->OpenFile(path));
    frame->View().moveCursor(QTextCursor::Start);
    frame->View().insertPlainText("' top\n");
    // Confirms that the insertion reached both document and window, so that the save has something
    // to write and the unmodified state checked after it means something.
    QVERIFY(frame->isWindowModified());
    frame->Action(FileSave)->trigger();
    QTEST(ReadFileBytes(path), "after");
    QVERIFY(!frame->Doc().IsModified());
    QVERIFY(dialogs.calls.isEmpty());
}

void MainFrameTest::OpenFailureLeavesTheDocument() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.CopyExample("hello.bas");
    QVERIFY(frame->OpenFile(path));
    const QString text = frame->View().EditorText();
    // A folder with a .bas name: the path exists, but it cannot be read as a file.
    QDir().mkpath(kit.File("folder.bas"));
    QFile huge(kit.File("huge.bas"));
    // resize() sets the length without the test writing any data, so a file one byte over the
    // limit costs next to nothing to make. It is the smallest size that has to be refused.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(CKestrelDoc::kMaxDocumentBytes + 1));
    huge.close();
    for (const char* name : {"missing.bas", "folder.bas", "huge.bas"}) {
        dialogs.calls.clear();
        dialogs.paths.push_back(kit.File(name));
        frame->Action(FileOpen)->trigger();
        QCOMPARE(dialogs.calls, QStringList({"open?", "box: " + QString::fromUtf8(IdeText::kOpenDocumentFailed)}));
        // Both the text and the path are checked, because a half-done open could leave the old
        // text under the new name, and the next save would then overwrite the wrong file.
        QCOMPARE(frame->View().EditorText(), text);
        QCOMPARE(frame->Doc().SourcePath(), path);
    }
}

void MainFrameTest::SaveFailureLeavesDocumentAndFile() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.CopyExample("hello.bas");
    const QByteArray original = ReadFileBytes(path);
    QVERIFY(frame->OpenFile(path));
    frame->View().insertPlainText("' more\n");
    // A folder in the way of the file, and a folder that does not exist.
    QDir().mkpath(kit.File("taken.bas"));
    for (const QString& target : {kit.File("taken.bas"), kit.File("no such folder/prog.bas")}) {
        dialogs.calls.clear();
        dialogs.paths.push_back(target);
        frame->Action(FileSaveAs)->trigger();
        // The box names the file and the reason after the system's own text.
        QVERIFY(dialogs.calls.last().startsWith("box: " + QString::fromUtf8(IdeText::kCreateDocumentFailed) + "\n" + target + ": "));
        QCOMPARE(frame->Doc().SourcePath(), path);
        // The document must stay modified after a failed save. If it were marked as saved, closing
        // would not ask and the edit would be lost.
        QVERIFY(frame->Doc().IsModified());
    }
    QCOMPARE(ReadFileBytes(path), original);
    // A save that replaces its target by renaming must not remove or replace the folder that is in
    // its way.
    QVERIFY(QFileInfo(kit.File("taken.bas")).isDir());
    // No temporary file is left behind by the failed saves.
    QCOMPARE(QDir(kit.Folder()).entryList({"*.bas*"}, QDir::Files), QStringList({"hello.bas"}));
}

void MainFrameTest::OpeningASecondFileReplacesTheText() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(frame->OpenFile(kit.CopyExample("primes.bas")));
    const QString second = kit.CopyExample("hello.bas");
    QVERIFY(frame->OpenFile(second));
    // Compares with the bytes on disk, so anything left over from the longer first program would
    // show.
    QCOMPARE(frame->View().EditorText().toUtf8(), ReadFileBytes(second));
    QCOMPARE(frame->windowTitle(), QStringLiteral("hello.bas[*] - Kestrel"));
    // The file opens at its top, ready for typing.
    QCOMPARE(frame->View().textCursor().position(), 0);
    QCOMPARE(frame->View().verticalScrollBar()->value(), 0);
}

void MainFrameTest::ClosingAModifiedDocumentAsks_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save") << int(CIdeDialogs::SaveChoice::Save) << true << true;
    QTest::newRow("discard") << int(CIdeDialogs::SaveChoice::Discard) << true << false;
    QTest::newRow("cancel") << int(CIdeDialogs::SaveChoice::Cancel) << false << false;
}

void MainFrameTest::ClosingAModifiedDocumentAsks() {
    QFETCH(int, choice);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.CopyExample("hello.bas");
    QVERIFY(frame->OpenFile(path));
    frame->View().insertPlainText("' more\n");
    // Queued before Exit, which asks while it closes. With the queue empty the answer would be
    // Cancel, which is just what the third row has to state by itself.
    dialogs.saveChoices.push_back(CIdeDialogs::SaveChoice(choice));
    frame->Action(AppExit)->trigger();
    QCOMPARE(dialogs.calls, QStringList({"save? hello.bas"}));
    QCOMPARE(frame->isVisible(), !closes);
    // The line was inserted at the caret, which stands at the top after opening, so the start of
    // the file tells whether it was saved. Both Discard and Cancel must leave the file as it was;
    // they differ in whether the window closes.
    QCOMPARE(ReadFileBytes(path).startsWith("' more\n"), saved);
}

void MainFrameTest::RecentFilesKeepFourNewestFirst() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    QStringList opened;
    {
        auto frame = MakeFrame(kit, dialogs);
        for (const char* name : {"hello.bas", "primes.bas", "strings.bas", "factorial.bas", "guess.bas"}) {
            // Prepending keeps the expected list newest first: guess, factorial, strings, primes,
            // hello. The first four are expected back and hello.bas, opened first, falls out.
            opened.prepend(kit.CopyExample(name));
            QVERIFY(frame->OpenFile(opened.first()));
        }
        QVERIFY(!frame->Action(FileRecent)->isVisible());
    }
    auto again = MakeFrame(kit, dialogs);
    QCOMPARE(again->RecentFiles(), opened.mid(0, 4));
    QStringList items = MenuItems(TopMenu(*again, "&File"));
    // Nine entries stand before the list in the File menu: New, Open, Save, Save As, a separator,
    // three print commands and another separator. The files therefore begin at index 9, where the
    // placeholder stood.
    QCOMPARE(items.mid(9, 4), QStringList({"&1 " + opened[0], "&2 " + opened[1], "&3 " + opened[2],
                                           "&4 " + opened[3]}));
}

void MainFrameTest::DiagnosticClickSelectsItsLine() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.CopyExample("primes.bas");
    QVERIFY(frame->OpenFile(path));
    // The findings are made by hand and handed to the tree, so the test needs no failing build and
    // can name a file that is not open.
    Diagnostic here{DiagnosticSeverity::Error, path.toStdString(), 4, 0, 1, "a finding"};
    Diagnostic elsewhere{DiagnosticSeverity::Error, "/kit/stdlib/STRING.LIB", 2, 0, 1, "in a library"};
    frame->Tree().ShowDiagnostics({here, elsewhere});
    QTreeWidgetItem* build = frame->Tree().topLevelItem(0);
    QCOMPARE(build->childCount(), 2);
    QVERIFY(build->child(0)->text(0).contains("line 4"));
    frame->Tree().setCurrentItem(build->child(0));
    // Emitting the signal stands in for a mouse click and does not depend on where the item is
    // drawn or whether it is scrolled into view.
    Q_EMIT frame->Tree().itemClicked(build->child(0), 0);
    QCOMPARE(frame->View().textCursor().selectedText(), QStringLiteral("N = 100"));
    // A line of another file leaves the editor where it was.
    Q_EMIT frame->Tree().itemClicked(build->child(1), 0);
    QCOMPARE(frame->View().textCursor().selectedText(), QStringLiteral("N = 100"));
}

// A failed build puts its finding above the outline and marks the line; a click shows the line.
void MainFrameTest::FailedCompileShowsItsFindingInTheTree() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("bad.bas"), "PRINT 1\nPRINT (1 +\nPRINT 2\n");
    QVERIFY(frame->OpenFile(kit.File("bad.bas")));
    frame->Action(Compile)->trigger();
    // While there are findings "Build" is the first top-level item and the outline comes below it;
    // without any, the outline is first, as the end of this test checks.
    QTreeWidgetItem* build = frame->Tree().topLevelItem(0);
    QCOMPARE(build->text(0), QStringLiteral("Build"));
    QVERIFY2(build->child(0)->text(0).contains("line 2"), qPrintable(build->child(0)->text(0)));
    QCOMPARE(frame->View().Marks().size(), 1);
    Q_EMIT frame->Tree().itemClicked(build->child(0), 0);
    QCOMPARE(frame->View().textCursor().selectedText(), QStringLiteral("PRINT (1 +"));
    // A good build leaves no findings behind.
    WriteFileBytes(kit.File("bad.bas"), "PRINT 1\n");
    // The file is rewritten on disk and opened again, so the document is unmodified and the window
    // has no reason to ask about saving.
    QVERIFY(frame->OpenFile(kit.File("bad.bas")));
    frame->Action(Compile)->trigger();
    QCOMPARE(frame->Tree().topLevelItem(0)->text(0), QStringLiteral("Outline"));
    QVERIFY(frame->View().Marks().isEmpty());
}

// The outline groups' entries as "group/entry", in the tree's order.
static QStringList OutlineEntries(CLeftTreeView& tree) {
    QStringList entries;
    // Goes exactly three levels down: top item, group, entry. A group without entries adds
    // nothing, and so does a top item whose children have no children of their own.
    for (int top = 0; top < tree.topLevelItemCount(); ++top) {
        QTreeWidgetItem* root = tree.topLevelItem(top);
        for (int g = 0; g < root->childCount(); ++g)
            for (int e = 0; e < root->child(g)->childCount(); ++e)
                entries << root->child(g)->text(0) + "/" + root->child(g)->child(e)->text(0);
    }
    return entries;
}

void MainFrameTest::OutlineFollowsTheTextAndLeadsToItsLines() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("outline.bas"), "USE \"string.lib\"\nSUB Show(A%, T$)\n  PRINT T$\nEND SUB\nAgain:\n");
    QVERIFY(frame->OpenFile(kit.File("outline.bas")));
    QCOMPARE(OutlineEntries(frame->Tree()), QStringList({"USE files/USE \"string.lib\"", "Procedures/SUB Show(A%, T$)",
                                                         "Labels/Again:"}));
    // Typing updates the outline after a pause.
    frame->View().moveCursor(QTextCursor::End);
    frame->View().insertPlainText("FUNCTION Twice%(N%)\nEND FUNCTION\n");
    // The outline is refreshed by a timer and not by the insertion, so the test polls. The ":
    // integer" is not in the text; the outline adds the type of the function's result.
    QTRY_VERIFY(OutlineEntries(frame->Tree()).contains("Procedures/FUNCTION Twice%(N%) : integer"));
    // Index 1 is "Procedures", after "USE files". Show is declared above Twice% and therefore
    // stays the group's first entry after the refresh.
    QTreeWidgetItem* procedures = frame->Tree().topLevelItem(0)->child(1);
    Q_EMIT frame->Tree().itemClicked(procedures->child(0), 0);
    QCOMPARE(frame->View().textCursor().selectedText(), QStringLiteral("SUB Show(A%, T$)"));
}

void MainFrameTest::PanesSwitchWithF6() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    // A widget has the focus only while its window is active, so without this the hasFocus checks
    // below could fail whatever F6 does.
    QApplication::setActiveWindow(frame.get());
    frame->View().setFocus();
    QTest::keyClick(frame.get(), Qt::Key_F6);
    QVERIFY(frame->Info().hasFocus());
    QTest::keyClick(frame.get(), Qt::Key_F6);
    QVERIFY(frame->Tree().hasFocus());
    // The cycle runs editor, message list, tree. Going back from the tree must lead to the list
    // again and not on to the editor.
    QTest::keyClick(frame.get(), Qt::Key_F6, Qt::ShiftModifier);
    QVERIFY(frame->Info().hasFocus());
}

// A run that stops with a run-time error marks its line in the editor and lists it with the findings, on both
// machines; the desktop runner's line comes from its standard error (a stand-in runner prints it here).
void MainFrameTest::RunTimeErrorsAreMarkedOnTheirLine_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("desktop") << int(Run);
    QTest::newRow("embedded") << int(EmbeddedRun);
}

void MainFrameTest::RunTimeErrorsAreMarkedOnTheirLine() {
    QFETCH(int, command);
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("gantry"), "#!/bin/sh\necho 'div.bas:4: run-time error 1: division by zero' >&2\n");
    CompileProgram(*frame, kit, "A = 1\nB = 0\nPRINT \"x\"\nC = A / B\nPRINT C\n");
    // CompileProgram uses the name prog.bas, so the source is renamed to div.bas and a copy is put
    // back under the old name, where the open document still expects its file.
    QVERIFY(QFile::rename(kit.File("prog.bas"), kit.File("div.bas")) && QFile::copy(kit.File("div.bas"), kit.File("prog.bas")));
    // The stand-in names div.bas: build that file so the report is this document's.
    QVERIFY(frame->OpenFile(kit.File("div.bas")));
    frame->Action(Compile)->trigger();
    frame->Action(Id(command))->trigger();
    const QString expected = "div.bas:4: run-time error 1: division by zero";
    // value(0) gives an empty string while the list is empty, so polling is possible before the
    // first row has arrived; indexing would fail then. Both rows of the test expect the same text
    // from two different machines.
    QTRY_COMPARE_WITH_TIMEOUT(frame->Info().Lines().value(0), expected, 10000);
    QCOMPARE(frame->View().Marks().size(), 1);
    QCOMPARE(frame->View().Marks().first().line, 4);
    // Besides the mark, the caret moves to the failing line without a click.
    QCOMPARE(frame->View().CurrentLine(), 4);
    QVERIFY(!frame->Tree().findItems("run-time error 1: division by zero", Qt::MatchContains | Qt::MatchRecursive).isEmpty());
    // The next build's findings replace it.
    frame->Action(Compile)->trigger();
    QVERIFY(frame->View().Marks().isEmpty());
}

// What the embedded machine does differently (here: a text cut to 63 bytes) is a warning on its line; the run's
// own rows stay as they are.
void MainFrameTest::EmbeddedDifferencesAreWarningsOnTheirLine() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    CompileProgram(*frame, kit, "PRINT 1\nA$ = \"" + QByteArray(70, 'x') + "\"\nPRINT A$\n");
    QSignalSpy finished(&frame->EmbeddedRunner(), &CEmbeddedRunController::Finished);
    frame->Action(EmbeddedRun)->trigger();
    QVERIFY(finished.wait(10000));
    QCOMPARE(frame->Info().Lines().value(0), QString("prog.bas:2: warning: text cut to 63 bytes on the embedded machine"));
    // SystemLines leaves the warning's row out, so its first two rows are the newest output of the
    // run: the line end and, before it, the 63 characters that were kept.
    QCOMPARE(frame->Info().SystemLines().mid(0, 2), QStringList({"\n", QString(63, 'x')}));
    QCOMPARE(frame->View().Marks().size(), 1);
    QCOMPARE(frame->View().Marks().first().line, 2);
    QCOMPARE(frame->View().Marks().first().severity, DiagnosticSeverity::Warning);
}

// After a pause in typing the editor marks what a Compile would report, with the message on the text's tooltip,
// and writes no file for it.
void MainFrameTest::FindingsAreMarkedWhileTyping() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("prog.bas"), "PRINT 1\n");
    QVERIFY(frame->OpenFile(kit.File("prog.bas")));
    frame->View().moveCursor(QTextCursor::End);
    frame->View().insertPlainText("PRINT (1 +\n");
    QTRY_COMPARE_WITH_TIMEOUT(frame->View().Marks().size(), 1, 5000);
    // Copies the mark. The view's list changes with the next analysis, so a reference into it
    // would not be good to hold.
    const LineMark mark = frame->View().Marks().first();
    QCOMPARE(mark.line, 2);
    QCOMPARE(mark.severity, DiagnosticSeverity::Error);
    QVERIFY(mark.column > 0);
    QVERIFY(frame->View().MarksText(2).contains("missing"));
    // Neither an image nor the assembler's text may appear: the check while typing must stay apart
    // from a real build, whose files would otherwise be overwritten behind the user's back.
    QVERIFY(!QFile::exists(kit.File("prog.bin")) && !QFile::exists(kit.File("tmp.cod")));
    QCOMPARE(ReadFileBytes(kit.File("prog.bas")), QByteArray("PRINT 1\n"));
    // Mended, the mark goes.
    frame->View().undo();
    QTRY_COMPARE_WITH_TIMEOUT(frame->View().Marks().size(), 0, 5000);
}

// F12 on a use goes to where the name is declared, the text's tooltip tells what a name is, Ctrl+Space completes a name.
void MainFrameTest::NamesLeadToTheirDefinitionsAndComplete() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("prog.bas"), "TOTAL = 0\nFUNCTION TWICE(N)\n  TWICE = N * 2\nEND FUNCTION\nTOTAL = TWICE(3)\nPRINT TOT");
    QVERIFY(frame->OpenFile(kit.File("prog.bas")));
    frame->View().GoToLine(5);
    QTextCursor cursor = frame->View().textCursor();
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 9); // inside TWICE
    frame->View().setTextCursor(cursor);
    frame->Action(EditGoToDefinition)->trigger();
    QCOMPARE(frame->View().CurrentLine(), 2);
    QCOMPARE(frame->View().textCursor().selectedText(), QString("TWICE"));
    frame->View().GoToLine(1);
    frame->Action(EditGoToDefinition)->trigger(); // a definition itself: stays
    QCOMPARE(frame->View().CurrentLine(), 1);
    // Completion of the last line's TOT.
    frame->View().moveCursor(QTextCursor::End);
    frame->Action(EditComplete)->trigger();
    QCompleter* completer = frame->View().Completer();
    // Checked at once after the command: Ctrl+Space must bring the list up without a wait. The
    // list that opens by itself while typing is polled for further down instead.
    QVERIFY(completer && completer->popup()->isVisible());
    QCOMPARE(completer->currentCompletion(), QString("TOTAL"));
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QVERIFY(frame->View().EditorText().endsWith("PRINT TOTAL"));
    // Typed: a call's signature after "(", and completions after three letters.
    frame->View().moveCursor(QTextCursor::End);
    QTest::keyClick(&frame->View(), Qt::Key_Return);
    QTest::keyClicks(&frame->View(), "X = TWICE(");
    // N and TWICE carry no type sign, and the signature gives the result as integer.
    QCOMPARE(frame->LastSignature(), QString("FUNCTION TWICE(N) : integer"));
    QTest::keyClicks(&frame->View(), "TOT");
    QTRY_VERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->currentCompletion(), QString("TOTAL"));
    completer->popup()->hide();
    // Sets a known text again, because the completions typed above left half a call at the end
    // that would change the references and what is renamed.
    frame->View().setPlainText("TOTAL = 0\nFUNCTION TWICE(N)\n  TWICE = N * 2\nEND FUNCTION\nTOTAL = TWICE(3)\nPRINT TOTAL");
    // Shift+F12 lists the places that name TWICE.
    QTextCursor use(frame->View().document()->findBlockByNumber(4));
    use.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 10);
    frame->View().setTextCursor(use);
    frame->Action(EditFindReferences)->trigger();
    QCOMPARE(frame->Info().Lines().mid(0, 4), QStringList({"3 places name TWICE", "prog.bas:2:10: TWICE",
                                                           "prog.bas:3:3: TWICE", "prog.bas:5:9: TWICE"}));
    // Ctrl+click on a use of TWICE goes to its definition.
    frame->View().GoToLine(1);
    QTest::mouseClick(frame->View().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      frame->View().cursorRect(use).center());
    QCOMPARE(frame->View().CurrentLine(), 2);
    QCOMPARE(frame->View().textCursor().selectedText(), QString("TWICE"));
    // F2 on TOTAL renames every use, not TOT's and not TWICE's N; one undo takes it back.
    frame->View().GoToLine(1);
    dialogs.names.push_back("SUM");
    frame->Action(EditRename)->trigger();
    // The whole text is compared, so a change inside TWICE or to its N would show as well as a
    // missed TOTAL.
    QCOMPARE(frame->View().EditorText(),
             QString("SUM = 0\nFUNCTION TWICE(N)\n  TWICE = N * 2\nEND FUNCTION\nSUM = TWICE(3)\nPRINT SUM"));
    frame->View().undo();
    QVERIFY(frame->View().EditorText().startsWith("TOTAL = 0"));
    // A name the compiler would not take is refused.
    dialogs.names.push_back("PRINT");
    frame->Action(EditRename)->trigger();
    // PRINT is a keyword of the language. The box is the last call because the question for the
    // new name comes before it.
    QVERIFY(dialogs.calls.last().startsWith("box: PRINT is no name"));
}

void MainFrameTest::SaveAsProposesUntitledInTheLastFolder() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(frame->OpenFile(kit.CopyExample("hello.bas")));
    // New takes the document's path away, yet the suggestion below must still be in the folder of
    // the file opened before. No path is queued, so the dialog is cancelled and nothing is
    // written.
    frame->Action(FileNew)->trigger();
    frame->Action(FileSaveAs)->trigger();
    QCOMPARE(dialogs.calls, QStringList({"save as? " + kit.File("untitled.bas")}));
}

void MainFrameTest::LongTreeItemsAreElidedWithTheirTextInATooltip() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QString parameters;
    // Builds "PARAMETER0%, PARAMETER1%, ..." up to PARAMETER19%, far wider than the tree. The
    // separator is left out before the first name only.
    for (int i = 0; i < 20; ++i) parameters += QString(i ? ", " : "") + "PARAMETER" + QString::number(i) + "%";
    frame->View().setPlainText("SUB Show(" + parameters + ")\nEND SUB\n");
    // Refreshes the outline directly, so the test does not have to wait for the pause after
    // typing.
    frame->RefreshOutline();
    // findItems may return an empty list; value(0) then gives null, which the next check reports
    // and which an index would not survive.
    QTreeWidgetItem* item = frame->Tree().findItems("PARAMETER19", Qt::MatchContains | Qt::MatchRecursive).value(0);
    QVERIFY(item);
    QVERIFY(item->toolTip(0).startsWith(item->text(0)));
    QCOMPARE(frame->Tree().textElideMode(), Qt::ElideRight);
    QVERIFY(frame->Tree().horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff);
    // The item's rectangle must end within the visible width. A row as wide as its text would run
    // out of view, and with the scroll bar off its end could not be reached.
    const int width = frame->Tree().visualItemRect(item).width();
    QVERIFY2(width <= frame->Tree().viewport()->width(), qPrintable(QString::number(width)));
}

// After a build the list also has a row per finding (a click shows its line) and their count on top; the system's
// own rows stay as they were. Rows are copied with Ctrl+C.
void MainFrameTest::TheMessageListShowsFindingsAndCopies() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    WriteFileBytes(kit.File("prog.bas"), "PRINT 1\nPRINT 2\nPRINT (1 +\n");
    QVERIFY(frame->OpenFile(kit.File("prog.bas")));
    frame->Action(Compile)->trigger();
    const QStringList rows = frame->Info().Lines();
    // Two rows more than the system's own: the count on top and one finding. The same source with
    // two errors would make it three.
    QCOMPARE(rows.size(), frame->Info().SystemLines().size() + 2);
    QCOMPARE(rows[0], QString("1 error, 0 warnings"));
    QVERIFY2(rows[1].startsWith("prog.bas:3:") && rows[1].contains(": error: "), qPrintable(rows[1]));
    frame->View().GoToLine(1);
    Q_EMIT frame->Info().itemClicked(frame->Info().item(1));
    QCOMPARE(frame->View().CurrentLine(), 3);
    // Rows 0 and 1 are selected together to show that the copy takes in several rows, joined by
    // line ends from top to bottom.
    frame->Info().item(0)->setSelected(true);
    frame->Info().item(1)->setSelected(true);
    frame->Info().setFocus();
    QTest::keySequence(&frame->Info(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), rows[0] + "\n" + rows[1]);
    // A good build counts none.
    WriteFileBytes(kit.File("good.bas"), "PRINT 1\n");
    QVERIFY(frame->OpenFile(kit.File("good.bas")));
    frame->Action(Compile)->trigger();
    QCOMPARE(frame->Info().Lines().first(), QString("0 errors, 0 warnings"));
}

// The guide is an HTML page made by the build; the desktop opens it, or the IDE's own viewer does where nothing
// is set up for that, and a guide that is gone is said so.
// English for a locale that is not Chinese, Chinese when chosen; the choice is remembered across starts.
void MainFrameTest::MessagesFollowTheChosenLanguage() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    // The variable would decide the language before the locale is asked, so it has to be gone for
    // the test of the default. It is set again at the end.
    qunsetenv("KESTREL_LANG"); // the test machine's locale is not Chinese
    // Writes, opens and compiles the same bad program, so the three calls differ only in the
    // language in force and their first lines can be compared.
    auto compileBadProgram = [&](CMainFrame& frame) {
        WriteFileBytes(kit.File("bad.bas"), "PRINT (1 +\n");
        QVERIFY(frame.OpenFile(kit.File("bad.bas")));
        frame.Action(Compile)->trigger();
    };
    if (QLocale::system().name().startsWith("zh")) QSKIP("the test needs a locale that is not Chinese");
    {
        auto frame = MakeFrame(kit, dialogs);
        compileBadProgram(*frame);
        QCOMPARE(frame->Info().SystemLines(), QStringList({"Compile failed...Error!", "Compiling file " + kit.File("bad.bas")}));
        // Chosen while the window is open: the next build must already speak Chinese, without a
        // new start.
        frame->findChild<QAction*>("LanguageChinese")->trigger();
        compileBadProgram(*frame);
        QCOMPARE(frame->Info().SystemLines().first(), QString::fromUtf8(IdeText::kCompileFailed));
    }
    auto later = MakeFrame(kit, dialogs);
    QVERIFY(later->findChild<QAction*>("LanguageChinese")->isChecked());
    compileBadProgram(*later);
    QCOMPARE(later->Info().SystemLines().first(), QString::fromUtf8(IdeText::kCompileFailed));
    // Goes back to following the system, so that the remembered choice of Chinese does not stay in
    // the shared settings. The English text below shows that the change takes effect at once.
    later->findChild<QAction*>("LanguageSystem")->trigger();
    QCOMPARE(QString::fromStdString(ShowInUserLanguage(IdeText::kCompileFirst)), QString("Compile the source file first!"));
    // Puts both the variable and the language in force back to Chinese for the tests that follow
    // in this process.
    qputenv("KESTREL_LANG", "zh");
    UseUserLanguage(UserLanguage::Chinese);
}

// The translation that ships has every one of the system's texts (a new text without one would stay Chinese).
void MainFrameTest::EverySystemTextHasItsEnglish() {
    QTranslator english;
    // The translation is loaded from the program's own resources, so the test reads what is built
    // in and not a file that happens to lie beside it.
    QVERIFY(english.load(":/i18n/kestrel_en.qm"));
    for (const char* text : IdeText::kSystemTexts) {
        // A translator returns an empty string for a text it does not know, which is how a missing
        // translation is told apart; the application-wide lookup would return the source text
        // instead.
        const QString translated = english.translate("SystemText", text);
        QVERIFY2(!translated.isEmpty(), text);
        // The placeholders are filled in when a text is shown, so a translation with one too few
        // or too many would no longer match its values. The counts are compared, not the order.
        QCOMPARE(translated.count("%d"), QString::fromUtf8(text).count("%d"));
        QCOMPARE(translated.count("%s"), QString::fromUtf8(text).count("%s"));
    }
}

void MainFrameTest::TheAboutBoxOpensTheGuide() {
    const QString built = FindUserGuide(QCoreApplication::applicationDirPath());
    QVERIFY2(built.endsWith("/share/doc/kestrel/guide.html"), qPrintable(built));
    QList<QUrl> opened;
    // The function passed in takes the desktop's place and reports whether it could open the page.
    // On true the box must leave it at that; on false it must show its own viewer. Either way the
    // page asked for is the same and no problem is reported.
    for (bool desktopOpens : {true, false}) {
        CAboutBox box(built, nullptr, [&](const QUrl& url) {
            opened << url;
            return desktopOpens;
        });
        box.OpenGuide();
        QCOMPARE(opened.last(), QUrl::fromLocalFile(built));
        QCOMPARE(box.GuideViewer() != nullptr, !desktopOpens);
        if (box.GuideViewer()) {
            QVERIFY(box.GuideViewer()->isVisible());
            QVERIFY(box.GuideViewer()->findChild<QTextBrowser*>()->toPlainText().contains("Kestrel"));
        }
        QVERIFY(box.Problem().isEmpty());
    }
    // This opener claims success, so the message can only come from the box looking at the file
    // itself. A desktop may well accept an address and then show nothing.
    CAboutBox gone("/nonexistent/guide.html", nullptr, [](const QUrl&) { return true; });
    gone.OpenGuide();
    QCOMPARE(gone.Problem(), QString("The user guide cannot be opened: /nonexistent/guide.html cannot be read."));
}

// Comments and line numbers are muted, but never below a contrast of 4.5:1, in any look.
void MainFrameTest::MutedTextReadsInEveryLook() {
    // The looks are numbered without gaps from kFirst to kLast, so a new one inside that range is
    // covered here without a change.
    for (int look = ApplicationLook::kFirst; look <= ApplicationLook::kLast; ++look) {
        ApplicationLook::Apply(look);
        // The colours are derived from the palette that Apply has just set, so they have to be
        // fetched again for each look.
        const EditorColours colours = EditorColours::FromPalette(QApplication::palette());
        const QColor base = QApplication::palette().color(QPalette::Active, QPalette::Base);
        QVERIFY2(EditorColours::Contrast(colours.comment, base) >= EditorColours::kMinContrast, qPrintable(QString::number(look)));
        // Line numbers are measured against the gutter's own background, which may differ from
        // that of the text.
        QVERIFY2(EditorColours::Contrast(colours.gutterText, colours.gutterBackground) >= EditorColours::kMinContrast,
                 qPrintable(QString::number(look)));
    }
    // Checks the measure itself: black on white is the highest ratio there is, (1 + 0.05) / (0 +
    // 0.05) = 21. A faulty formula could otherwise let poor colours pass.
    QCOMPARE(qRound(EditorColours::Contrast(Qt::black, Qt::white)), 21);
}

void MainFrameTest::StartsWithTheEditorFocused() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QApplication::setActiveWindow(frame.get());
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QCOMPARE(QApplication::focusWidget(), &frame->View());
    // The keys go to whatever has the focus and not to the editor by name, so text arriving in the
    // editor proves that a user could start typing at once.
    QTest::keyClicks(QApplication::focusWidget(), "PRINT 1");
    QCOMPARE(frame->View().EditorText(), QString("PRINT 1"));
}

void MainFrameTest::ARememberedWindowLargerThanTheScreenIsFitted() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        auto frame = MakeFrame(kit, dialogs);
        // Twice the screen's size and moved off its corner, so both the size and the position have
        // to be corrected on the next start.
        frame->setGeometry(available.x() + 300, available.y() + 200, available.width() * 2, available.height() * 2);
        dialogs.saveChoices.push_back(CIdeDialogs::SaveChoice::Discard);
        QVERIFY(frame->close()); // remembers the window's place
    }
    // Made directly and not through MakeFrame, which gives the window a fixed size and would so
    // replace the remembered one that this test is about.
    CMainFrame fresh(CIdeEnvironment{kit.Folder(), &dialogs});
    // frameGeometry includes the title bar and borders, so these have to fit on the screen too,
    // not just the window's contents.
    QVERIFY2(available.contains(fresh.frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4").arg(fresh.x()).arg(fresh.y()).arg(fresh.width()).arg(fresh.height())));
}

void MainFrameTest::PrintsToPdf() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(frame->OpenFile(kit.CopyExample("primes.bas")));
    const QString pdf = kit.File("primes.pdf");
    // Sends the output to a file, so the test needs no printer. Both settings have to be made
    // before the command, which prints at once without asking.
    frame->Printing().Printer().setOutputFormat(QPrinter::PdfFormat);
    frame->Printing().Printer().setOutputFileName(pdf);
    frame->Action(FilePrintDirect)->trigger();
    // A PDF file starts with this mark, so an empty or missing file fails here.
    QVERIFY(ReadFileBytes(pdf).startsWith("%PDF"));
}

void MainFrameTest::StatusBarShowsReadyLocksAndCaret() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QStringList texts;
    for (QLabel* label : frame->statusBar()->findChildren<QLabel*>()) texts << label->text();
    QVERIFY(texts.contains("Ready"));
    for (const char* name : {"CAP", "NUM", "SCRL"}) QVERIFY(frame->statusBar()->findChild<QLabel*>(name));
    QVERIFY(frame->OpenFile(kit.CopyExample("primes.bas")));
    // The selection made by SelectLine is left by moving to the start of the line; one step right
    // then gives column 2, as the display counts lines and columns from 1.
    frame->View().SelectLine(3);
    frame->View().moveCursor(QTextCursor::StartOfBlock);
    frame->View().moveCursor(QTextCursor::Right);
    QCOMPARE(frame->statusBar()->findChild<QLabel*>("CaretLabel")->text(), QStringLiteral("Ln 3, Col 2"));
}

// qExec returns the number of failed tests, so the process ends with 0 only when none failed. The
// test object is made after the application and destroyed before it, as windows and palettes need
// a living QApplication.
int main(int argc, char** argv) {
    UsePrivateSettingsAndState();
    QApplication app(argc, argv);
    MainFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrameTest.moc"
