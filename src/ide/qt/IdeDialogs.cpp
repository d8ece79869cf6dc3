/*
 * Answers the window's questions with Qt's static, modal dialog functions, each of which returns
 * only when the user has finished. The answers are reduced to the interface's own types, so
 * callers see no Qt button codes.
 */
#include "ide/qt/IdeDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "ide/qt/IdeWindowTexts.h"

void CWidgetDialogs::ShowMessageBox(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, IdeWindowText::kAppTitle, text, QMessageBox::Ok);
}

CIdeDialogs::SaveChoice CWidgetDialogs::AskSaveChanges(QWidget* parent, const QString& documentName) {
    // The last argument makes Save the button that Enter presses.
    const auto answer = QMessageBox::question(parent, IdeWindowText::kAppTitle,
                                              IdeWindowText::kSaveChangesTo.arg(documentName),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    if (answer == QMessageBox::Save) return SaveChoice::Save;
    // Anything but Save or Discard counts as Cancel, including closing the box with Escape, so a
    // document is dropped only on an explicit Discard.
    return answer == QMessageBox::Discard ? SaveChoice::Discard : SaveChoice::Cancel;
}

bool CWidgetDialogs::AskRestoreJournal(QWidget* parent, const QString& documentName) {
    // Only Yes gives true; closing the box counts as No.
    return QMessageBox::question(parent, IdeWindowText::kAppTitle, IdeWindowText::kRestoreJournal.arg(documentName),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

// Open and save dialogs show all files: the document type has no filter and no default extension.
QString CWidgetDialogs::AskOpenPath(QWidget* parent) {
    // The empty directory argument lets Qt start in the working directory. Cancelling returns a
    // null string, which callers can test with isEmpty.
    return QFileDialog::getOpenFileName(parent, IdeWindowText::kOpenCaption, QString(), IdeWindowText::kAllFiles);
}

// The suggestion sets the starting folder and, if it names a file, the file name already filled
// in.
QString CWidgetDialogs::AskSavePath(QWidget* parent, const QString& suggestion) {
    return QFileDialog::getSaveFileName(parent, IdeWindowText::kSaveAsCaption, suggestion, IdeWindowText::kAllFiles);
}
