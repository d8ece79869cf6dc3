/*
 * Keeps the window's fixed wording as shared QString constants; being inline, each is one object
 * for the whole program. Texts with %1 or %2 are patterns that a caller fills through
 * QString::arg, so the placeholders must survive any rewording.
 */
#pragma once
// The English resource texts of the IDE's window (title, About box, questions); the IDE's own Chinese messages are
// in ide/IdeTexts.h.
#include <QString>

namespace IdeWindowText {

inline const QString kAppTitle = QStringLiteral("Kestrel");
// CKestrelDoc::DisplayName returns this while the source path is empty, which makes the title
// "Untitled[*] - Kestrel".
inline const QString kUntitled = QStringLiteral("Untitled");
inline const QString kNewFileName = QStringLiteral("Kestr");
inline const QString kReady = QStringLiteral("Ready");
inline const QString kToolbarTitle = QStringLiteral("Standard");
inline const QString kAllFiles = QStringLiteral("All Files (*)");
inline const QString kOpenCaption = QStringLiteral("Open");
inline const QString kSaveAsCaption = QStringLiteral("Save As");
inline const QString kSaveChangesTo = QStringLiteral("Save changes to %1?");
inline const QString kRestoreJournal =
    QStringLiteral("Kestrel was closed while %1 had unsaved changes.\nRestore the unsaved text?");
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

} // namespace IdeWindowText
