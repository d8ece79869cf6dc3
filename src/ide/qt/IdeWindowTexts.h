#pragma once
// The English resource texts of the IDE's window (title, About box, questions); the IDE's own Chinese messages are
// in ide/IdeTexts.h.
#include <QString>

namespace IdeWindowText {

inline const QString kAppTitle = QStringLiteral("Kestrel");
inline const QString kUntitled = QStringLiteral("Untitled");
inline const QString kNewFileName = QStringLiteral("untitled.bas");
inline const QString kReady = QStringLiteral("Ready");
inline const QString kToolbarTitle = QStringLiteral("Standard");
inline const QString kAllFiles = QStringLiteral("All Files (*)");
inline const QString kBasicFiles = QStringLiteral("BASIC files (*.bas)");
inline const QString kOpenCaption = QStringLiteral("Open");
inline const QString kSaveAsCaption = QStringLiteral("Save As");
inline const QString kSaveChangesTo = QStringLiteral("Save changes to %1?");
inline const QString kRestoreJournal =
    QStringLiteral("Kestrel was closed while %1 had unsaved changes.\nRestore the unsaved text?");
inline const QString kFileChangedOnDisk =
    QStringLiteral("%1 was changed on disk by another program.\nReload it (the editor's text is dropped), or keep the "
                   "editor's text?");
inline const QString kOverwriteChangedFile =
    QStringLiteral("%1 was changed on disk by another program since it was loaded.\nWrite the editor's text over "
                   "those changes?");
inline const QString kFileGone = QStringLiteral("%1 was deleted or renamed on disk; its text stays in the editor.");
inline const QString kCannotEncode =
    QStringLiteral("Line %1 holds characters that %2 cannot hold.\nSave %3 as UTF-8 from now on?");
inline const QString kOpenedReadOnly = QStringLiteral("%1 is open read-only: %2.");
inline const QString kWriteFailedDetail = QStringLiteral("%1: %2");
inline const QString kNewTextKeptIn = QStringLiteral("The new text is kept in %1.");
inline const QString kCompileButton = QStringLiteral("Compile");
inline const QString kRunnerDidNotStart = QStringLiteral("The runner could not be started: %1");
inline const QString kLinesNotShown = QStringLiteral("… %1 lines not shown");
inline const QString kConsoleInputHint = QStringLiteral("Input for the program: type a line, Enter sends it");
inline const QString kConsoleTitle = QStringLiteral("Device console");
inline const QString kConsoleOlderCut = QStringLiteral("… (older output not shown)\n");
inline const QString kFindingCount = QStringLiteral("%1 error%2, %3 warning%4");
inline const QString kCopyRows = QStringLiteral("&Copy");
inline const QString kCopyAllRows = QStringLiteral("Copy &All");
inline const QString kBuildMenu = QStringLiteral("&Build");
inline const QString kLanguageMenu = QStringLiteral("&Language");
inline const QString kLanguageSystem = QStringLiteral("As the &System");
inline const QString kLanguageEnglish = QStringLiteral("&English");
inline const QString kLanguageChinese = QStringLiteral("中文 (&Chinese)");
inline const QString kRenameCaption = QStringLiteral("Rename");
inline const QString kRenamePrompt = QStringLiteral("New name for %1:");
inline const QString kRenameRefused = QStringLiteral("%1 is no name a program can use (a letter first, then letters, digits or _, and no keyword)");
inline const QString kRenamedIn = QStringLiteral("%1 renamed in %2 places");
inline const QString kReferenceCount = QStringLiteral("%1 places name %2");
inline const QString kNoDefinition = QStringLiteral("No name with a definition under the caret");
inline const QString kReadOnly = QStringLiteral("Read-only");
inline const QString kJournalFailed =
    QStringLiteral("The unsaved text could not be kept in the journal (%1); save the file to keep it.");
inline const QString kJournalMovedAside = QStringLiteral("A journal of unsaved text could not be read; it was moved to %1.");
inline const QString kRestoreJournalOver =
    QStringLiteral("Kestrel was closed while %1 had unsaved changes.\nRestore the unsaved text? It takes the place "
                   "of %2 in the editor (the file on disk stays as it is).");
inline const QString kLineColumn = QStringLiteral("Ln %1, Col %2");
inline const QString kEmbeddedRunActive = QStringLiteral("An embedded run is active: stop it first (Esc)");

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
