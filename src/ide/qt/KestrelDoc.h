#pragma once
// CKestrelDoc: the one document of the window. The editor view holds its text; the document keeps the three paths
// the build and run commands link through (source, image, VAsm), the line ends the file came with, and does New,
// Open and Save. Saving is atomic: the text goes to a temporary file beside the target, which replaces the target
// only once it is complete on disk, so a failed or interrupted save leaves the old file whole.
#include <QObject>
#include <QString>

#include "ide/BuildHost.h"
#include "ide/LineEnds.h"

class CIdeDialogs;
class CKestrelView;
class QWidget;

class CKestrelDoc : public QObject, public CBuildDocument {
    Q_OBJECT
public:
    // A larger file is no BASIC source: opening it fails instead of filling the memory with its text.
    static constexpr qint64 kMaxDocumentBytes = 64LL * 1024 * 1024;

    CKestrelDoc(CKestrelView& view, CIdeDialogs& dialogs, QWidget* dialogParent);

    // Empties the editor and forgets the source path.
    void NewDocument();
    // Makes the file's text the editor's; on failure (no such file, a folder, larger than kMaxDocumentBytes) shows
    // "打开文件失败！" and leaves everything as it was.
    bool OpenDocument(const QString& path);
    // Writes the editor's text with the document's line ends; on failure shows "创建文件失败！" and changes nothing.
    bool SaveDocument(const std::string& path) override;
    // Puts text back that was never saved (from the journal): it becomes the editor's text under `path` (empty:
    // untitled) with `lineEnd`, and the document counts as modified until it is saved. Undo takes it back out.
    void RestoreUnsavedText(const QString& path, LineEnd lineEnd, const QString& text);

    bool IsModified() const;
    void SetModified(bool modified);
    // The file name shown in the title bar and in questions ("Untitled" before the first save).
    QString DisplayName() const;
    QString SourcePath() const { return QString::fromStdString(m_sourcePath); }
    LineEnd FileLineEnd() const { return m_lineEnd; }

Q_SIGNALS:
    // The source path or the modified state changed.
    void TitleChanged();
    // New, Open, Save As or a restore gave the document another path (empty: untitled) or other line ends.
    void FileChanged(const QString& path, LineEnd lineEnd);

private:
    void SetFile(const std::string& path, LineEnd lineEnd);

    CKestrelView& m_view;
    CIdeDialogs& m_dialogs;
    QWidget* m_dialogParent;
    LineEnd m_lineEnd = LineEnd::Lf;
};
