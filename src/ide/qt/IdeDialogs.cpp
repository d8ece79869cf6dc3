/*
 * Puts the window's questions to the user with Qt's modal boxes and file dialogs, and turns the
 * button pressed into the plain answer the interface promises. Each call blocks until the user has
 * answered and keeps no state. Closing a box or pressing Escape gives the answer that leaves
 * things as they are: Cancel, No or Keep Mine.
 */
#include "ide/qt/IdeDialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "ide/qt/IdeSettings.h"
#include "ide/qt/IdeWindowTexts.h"

void CWidgetDialogs::ShowMessageBox(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, IdeWindowText::kAppTitle, text, QMessageBox::Ok);
}

CIdeDialogs::SaveChoice CWidgetDialogs::AskSaveChanges(QWidget* parent, const QString& documentName) {
    const auto answer = QMessageBox::question(parent, IdeWindowText::kAppTitle,
                                              IdeWindowText::kSaveChangesTo.arg(documentName),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    if (answer == QMessageBox::Save) return SaveChoice::Save;
    // Whatever is neither Save nor Discard becomes Cancel, so a box closed without a choice does
    // not drop the document.
    return answer == QMessageBox::Discard ? SaveChoice::Discard : SaveChoice::Cancel;
}

bool CWidgetDialogs::AskRestoreJournal(QWidget* parent, const QString& documentName, const QString& replacing) {
    // Both names go into one arg call, which replaces the markers in a single pass: a document
    // named `a%2` keeps its `%2` instead of having the second name put there.
    const QString question = replacing.isEmpty() ? IdeWindowText::kRestoreJournal.arg(documentName)
                                                 : IdeWindowText::kRestoreJournalOver.arg(documentName, replacing);
    return QMessageBox::question(parent, IdeWindowText::kAppTitle, question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

CIdeDialogs::DiskChoice CWidgetDialogs::AskReloadChangedFile(QWidget* parent, const QString& documentName) {
    QMessageBox box(QMessageBox::Question, IdeWindowText::kAppTitle, IdeWindowText::kFileChangedOnDisk.arg(documentName),
                    QMessageBox::NoButton, parent);
    QPushButton* reload = box.addButton(QStringLiteral("Reload"), QMessageBox::AcceptRole);
    // As the only button with the reject role, it is also what Escape or closing the box presses.
    QPushButton* keep = box.addButton(QStringLiteral("Keep Mine"), QMessageBox::RejectRole);
    // Enter keeps the editor's text; reloading takes a deliberate choice.
    box.setDefaultButton(keep);
    box.exec();
    return box.clickedButton() == reload ? DiskChoice::Reload : DiskChoice::KeepMine;
}

bool CWidgetDialogs::AskOverwriteChangedFile(QWidget* parent, const QString& documentName) {
    // Cancel is the default here, so a hasty Enter does not write over the other program's change.
    return QMessageBox::warning(parent, IdeWindowText::kAppTitle, IdeWindowText::kOverwriteChangedFile.arg(documentName),
                                QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
}

// Cancel is the default, so the encoding changes only when the user picks Yes.
bool CWidgetDialogs::AskSaveAsUtf8(QWidget* parent, const QString& question) {
    return QMessageBox::question(parent, IdeWindowText::kAppTitle, question, QMessageBox::Yes | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Yes;
}

bool CWidgetDialogs::AskCompileFirst(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, IdeWindowText::kAppTitle, text, QMessageBox::Cancel, parent);
    QPushButton* compile = box.addButton(IdeWindowText::kCompileButton, QMessageBox::AcceptRole);
    box.setDefaultButton(compile);
    box.exec();
    // The added button has no standard code to compare, so the pointer of the clicked button is
    // tested, while the box that owns it still exists.
    return box.clickedButton() == compile;
}

QString CWidgetDialogs::AskNewName(QWidget* parent, const QString& current) {
    bool ok = false;
    const QString name = QInputDialog::getText(parent, IdeWindowText::kRenameCaption, IdeWindowText::kRenamePrompt.arg(current),
                                               QLineEdit::Normal, current, &ok);
    // Cancelling and accepting an empty name look the same to the caller: both give an empty text.
    return ok ? name : QString();
}

// BASIC sources first; every file can still be chosen. The dialogs open in the folder last used.
QString CWidgetDialogs::AskOpenPath(QWidget* parent) {
    // Qt separates the filters by two semicolons and selects the first one at the start.
    const QString filters = IdeWindowText::kBasicFiles + QStringLiteral(";;") + IdeWindowText::kAllFiles;
    return QFileDialog::getOpenFileName(parent, IdeWindowText::kOpenCaption, CIdeSettings().ReadLastFolder(), filters);
}

QString CWidgetDialogs::AskSavePath(QWidget* parent, const QString& suggestion) {
    const QString filters = IdeWindowText::kBasicFiles + QStringLiteral(";;") + IdeWindowText::kAllFiles;
    // `suggestion` sets both the folder and the file name offered. The dialog itself asks before
    // an existing file is taken, as Qt does unless told otherwise.
    return QFileDialog::getSaveFileName(parent, IdeWindowText::kSaveAsCaption, suggestion, filters);
}

bool CWidgetDialogs::AskRestartDebugging(QWidget* parent, const QString& question) {
    // Yes is the default, so Enter restarts, while Escape counts as No.
    return QMessageBox::question(parent, IdeWindowText::kAppTitle, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}
