/*
 * Moves text between the editor view and files, and tells the window when the path, line ends or
 * modified state change. Opening converts the file's bytes to editor text and remembers their line
 * ends; saving applies those line ends again. New, Open, Save and restore first settle the text
 * and the modified flag, then end in SetFile, which emits the signals.
 */
#include "ide/qt/KestrelDoc.h"

#include <QFileInfo>
#include <QSaveFile>

#include "ide/File.h"
#include "ide/IdeTexts.h"
#include "ide/qt/IdeDialogs.h"
#include "ide/qt/IdeWindowTexts.h"
#include "ide/qt/KestrelView.h"

namespace {

// Writes `bytes` to `path` through a temporary file that is renamed over the target once flushed.
bool WriteFileAtomically(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write counts as failure; cancelling makes QSaveFile drop the temporary file and
    // leave the target alone.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

CKestrelDoc::CKestrelDoc(CKestrelView& view, CIdeDialogs& dialogs, QWidget* dialogParent)
    : m_view(view), m_dialogs(dialogs), m_dialogParent(dialogParent) {
    connect(m_view.document(), &QTextDocument::modificationChanged, this, &CKestrelDoc::TitleChanged);
}

void CKestrelDoc::NewDocument() {
    m_view.clear();
    SetModified(false);
    SetFile(std::string(), LineEnd::Lf);
}

bool CKestrelDoc::OpenDocument(const QString& path) {
    std::string bytes;
    // The size is checked before reading, so a huge file is never loaded. A missing file has size
    // 0 and is left for ReadAll to refuse.
    if (QFileInfo(path).size() > kMaxDocumentBytes || !CFile::ReadAll(path.toStdString(), bytes)) {
        m_dialogs.ShowMessageBox(m_dialogParent, QString::fromUtf8(IdeText::kOpenDocumentFailed));
        return false;
    }
    m_view.setFocus(Qt::OtherFocusReason);
    m_view.setPlainText(QString::fromStdString(ToEditorText(bytes)));
    m_view.moveCursor(QTextCursor::End);
    m_view.ensureCursorVisible();
    SetModified(false);
    // Line ends are detected in the raw bytes, not in the text converted for the editor.
    SetFile(QFileInfo(path).absoluteFilePath().toStdString(), DetectLineEnd(bytes));
    return true;
}

bool CKestrelDoc::SaveDocument(const std::string& path) {
    const std::string bytes = ToFileText(m_view.EditorText().toStdString(), m_lineEnd);
    const QString target = QString::fromStdString(path);
    if (!WriteFileAtomically(target, bytes)) {
        m_dialogs.ShowMessageBox(m_dialogParent, QString::fromUtf8(IdeText::kCreateDocumentFailed));
        return false;
    }
    SetModified(false);
    SetFile(QFileInfo(target).absoluteFilePath().toStdString(), m_lineEnd);
    return true;
}

void CKestrelDoc::RestoreUnsavedText(const QString& path, LineEnd lineEnd, const QString& text) {
    // Replacing the text through a cursor is an ordinary edit, so it stays in the undo history,
    // which setPlainText would clear.
    QTextCursor cursor(m_view.document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    m_view.setTextCursor(cursor);
    SetModified(true);
    SetFile(path.toStdString(), lineEnd);
}

void CKestrelDoc::SetFile(const std::string& path, LineEnd lineEnd) {
    // Saving again under the same path and line ends emits only TitleChanged. The members are set
    // before either signal, so a slot that asks for SourcePath or DisplayName gets the new values.
    const bool changed = path != m_sourcePath || lineEnd != m_lineEnd;
    m_sourcePath = path;
    m_lineEnd = lineEnd;
    if (changed) Q_EMIT FileChanged(QString::fromStdString(path), lineEnd);
    Q_EMIT TitleChanged();
}

bool CKestrelDoc::IsModified() const { return m_view.document()->isModified(); }

void CKestrelDoc::SetModified(bool modified) { m_view.document()->setModified(modified); }

QString CKestrelDoc::DisplayName() const {
    return m_sourcePath.empty() ? IdeWindowText::kUntitled : QFileInfo(SourcePath()).fileName();
}
