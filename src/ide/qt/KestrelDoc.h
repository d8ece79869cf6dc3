#pragma once
// CKestrelDoc: the one document of the window. The editor view holds its text; the document keeps the three paths
// the build and run commands link through (source, image, VAsm), and does New, Open and Save.
//
// A file is the user's: saving writes back every line they did not change as the bytes it was loaded from (its
// encoding, its own line end, a byte-order mark), encodes only what they typed, and goes through a temporary file
// that replaces the old one only once it is whole on disk (ide/SafeFileWrite.h). The document watches its file:
// a change made by another program is offered for reloading, and a save that would write over such a change asks
// first. A failed save says why, with the path, and leaves the document modified.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "ide/BuildHost.h"
#include "ide/LineEnds.h"
#include "ide/qt/DiskFileState.h"
#include "ide/qt/SourceFileCodec.h"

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
    // Makes the file's text the editor's, the caret at its start; on failure (no such file, a folder, larger than
    // kMaxDocumentBytes) shows "打开文件失败！" and leaves everything as it was. A file that cannot be written back
    // unchanged (binary, UTF-16) opens read-only, and a box says why.
    bool OpenDocument(const QString& path);
    // Writes the editor's text; on failure shows "创建文件失败！" with the path and the reason and changes nothing.
    bool SaveDocument(const std::string& path) override;
    // Puts text back that was never saved (from the journal): it becomes the editor's text under `path` (empty:
    // untitled) with `lineEnd`, and the document counts as modified until it is saved. Undo takes it back out.
    void RestoreUnsavedText(const QString& path, LineEnd lineEnd, const QString& text);

    bool IsModified() const;
    void SetModified(bool modified);
    // The file name shown in the title bar and in questions ("Untitled" before the first save).
    QString DisplayName() const;
    QString SourcePath() const { return QString::fromStdString(m_sourcePath); }
    LineEnd FileLineEnd() const;
    // How the file is written: "UTF-8", "GB18030", ... and "LF", "CRLF", "CR" or "Mixed".
    QString EncodingName() const { return m_codec.EncodingName(); }
    QString LineBreakName() const { return m_codec.LineBreakName(); }
    bool IsReadOnly() const { return m_codec.IsReadOnly(); }

    // The text in the editor has no build (a Compile starts, or another text came).
    void ForgetBuild();
    // Remembers the text a Compile just built and the image it wrote; the build is current until either changes.
    void RecordBuild();
    // True when the document has an image of its own (NAME.bin) built from the text now in the editor, and that
    // image is still the one the build wrote.
    bool HasCurrentBuild() const;

    // Looks at the file on disk now, as a change notice does (tests call it instead of waiting for the notice).
    void CheckFileOnDisk();

Q_SIGNALS:
    // The source path or the modified state changed.
    void TitleChanged();
    // New, Open, Save As or a restore gave the document another path (empty: untitled) or other line ends.
    void FileChanged(const QString& path, LineEnd lineEnd);
    // The encoding or the line ends shown in the status bar changed.
    void FormatChanged();
    // A short notice for the status bar.
    void Notice(const QString& text);

private:
    void SetFile(const std::string& path, LineEnd lineEnd);
    void Load(const std::string& bytes, const QString& path);
    std::optional<std::string> EncodeEditorText(const QString& target);
    bool MayWriteOver(const QString& target);
    void Watch(const QString& path);
    QByteArray TextHash() const;

    CKestrelView& m_view;
    CIdeDialogs& m_dialogs;
    QWidget* m_dialogParent;
    LineEnd m_lineEnd = LineEnd::Lf;
    SourceFileCodec m_codec;
    DiskFileState m_disk;
    QFileSystemWatcher m_watcher;
    QTimer m_diskCheck;
    bool m_checkingDisk = false;
    QByteArray m_builtTextHash;
    DiskFileState m_builtImage;
};
