#include "ide/qt/KestrelDoc.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTextBlock>

#include "ide/File.h"
#include "ide/IdeTexts.h"
#include "ide/SafeFileWrite.h"
#include "ide/SystemTextTranslation.h"
#include "ide/qt/IdeDialogs.h"
#include "ide/qt/IdeWindowTexts.h"
#include "ide/qt/KestrelView.h"

namespace {

// A save writes a file in several steps; the notices of one change are looked at together.
constexpr int kDiskCheckDelayMs = 150;

QString AbsolutePath(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

} // namespace

CKestrelDoc::CKestrelDoc(CKestrelView& view, CIdeDialogs& dialogs, QWidget* dialogParent)
    : m_view(view), m_dialogs(dialogs), m_dialogParent(dialogParent) {
    connect(m_view.document(), &QTextDocument::modificationChanged, this, &CKestrelDoc::TitleChanged);
    m_diskCheck.setSingleShot(true);
    m_diskCheck.setInterval(kDiskCheckDelayMs);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_diskCheck, qOverload<>(&QTimer::start));
    connect(&m_diskCheck, &QTimer::timeout, this, &CKestrelDoc::CheckFileOnDisk);
}

void CKestrelDoc::NewDocument() {
    ForgetBuild();
    m_view.clear();
    m_view.setReadOnly(false);
    SetModified(false);
    m_codec = SourceFileCodec();
    m_disk = DiskFileState();
    Watch(QString());
    SetFile(std::string(), LineEnd::Lf);
    Q_EMIT FormatChanged();
}

bool CKestrelDoc::OpenDocument(const QString& path) {
    std::string bytes;
    if (QFileInfo(path).size() > kMaxDocumentBytes || !CFile::ReadAll(path.toStdString(), bytes)) {
        m_dialogs.ShowMessageBox(m_dialogParent, QString::fromStdString(ShowInUserLanguage(IdeText::kOpenDocumentFailed)));
        return false;
    }
    Load(bytes, AbsolutePath(path));
    m_view.setFocus(Qt::OtherFocusReason);
    if (m_codec.IsReadOnly())
        m_dialogs.ShowMessageBox(m_dialogParent,
                                 IdeWindowText::kOpenedReadOnly.arg(DisplayName(), m_codec.ReadOnlyReason()));
    return true;
}

// The file's bytes become the editor's text, the caret at the top.
void CKestrelDoc::Load(const std::string& bytes, const QString& path) {
    ForgetBuild();
    m_codec = SourceFileCodec::Decode(bytes);
    m_disk = DiskFileState::Of(path, bytes);
    m_view.setReadOnly(m_codec.IsReadOnly());
    m_view.SetTextFittingLayout(m_codec.EditorText(), m_codec.LongestLine());
    m_view.moveCursor(QTextCursor::Start);
    m_view.ensureCursorVisible();
    SetModified(false);
    Watch(path);
    SetFile(path.toStdString(), FileLineEnd());
    Q_EMIT FormatChanged();
}

bool CKestrelDoc::SaveDocument(const std::string& path) {
    const QString target = AbsolutePath(QString::fromStdString(path));
    const std::optional<std::string> bytes = EncodeEditorText(target);
    if (!bytes || !MayWriteOver(target)) return false;
    const SafeWriteResult written = WriteFileSafely(target.toStdString(), *bytes);
    if (!written.ok) {
        QString text = QString::fromStdString(ShowInUserLanguage(IdeText::kCreateDocumentFailed)) + QLatin1Char('\n') +
                       IdeWindowText::kWriteFailedDetail.arg(target, QString::fromStdString(written.reason));
        if (!written.keptCopy.empty())
            text += QLatin1Char('\n') + IdeWindowText::kNewTextKeptIn.arg(QString::fromStdString(written.keptCopy));
        m_dialogs.ShowMessageBox(m_dialogParent, text);
        return false;
    }
    // The file as written is what later saves compare with and keep unchanged lines from.
    m_codec = SourceFileCodec::DecodeAs(*bytes, m_codec.FileEncoding());
    m_disk = DiskFileState::Of(target, *bytes);
    SetModified(false);
    Watch(target);
    SetFile(target.toStdString(), FileLineEnd());
    Q_EMIT FormatChanged();
    return true;
}

// The bytes to write, or nothing when an edited line cannot be written in the file's encoding and the user did not
// agree to UTF-8.
std::optional<std::string> CKestrelDoc::EncodeEditorText(const QString& target) {
    const QStringList lines = m_view.EditorLines();
    int badLine = 0;
    std::optional<std::string> bytes = m_codec.Encode(lines, &badLine);
    if (bytes) return bytes;
    const QString question = IdeWindowText::kCannotEncode.arg(badLine).arg(m_codec.EncodingName(),
                                                                           QFileInfo(target).fileName());
    if (!m_dialogs.AskSaveAsUtf8(m_dialogParent, question)) return std::nullopt;
    m_codec.ConvertToUtf8();
    return m_codec.Encode(lines);
}

// Saving over the document's own file asks first when another program has changed it since it was loaded.
bool CKestrelDoc::MayWriteOver(const QString& target) {
    if (target != SourcePath() || !m_disk.IsKnown()) return true;
    if (m_disk.CompareWith(target) != DiskFileState::Comparison::Changed) return true;
    return m_dialogs.AskOverwriteChangedFile(m_dialogParent, DisplayName());
}

void CKestrelDoc::CheckFileOnDisk() {
    const QString path = SourcePath();
    if (path.isEmpty() || m_checkingDisk) return;
    m_checkingDisk = true;
    Watch(path); // a file replaced by a rename is a new file to the watcher
    switch (m_disk.CompareWith(path)) {
    case DiskFileState::Comparison::Same: break;
    case DiskFileState::Comparison::Missing:
        // Deleted or renamed: the text is only in the editor now, and a save writes it again.
        if (m_disk.IsKnown()) {
            m_disk = DiskFileState();
            SetModified(true);
            Q_EMIT Notice(IdeWindowText::kFileGone.arg(DisplayName()));
        }
        break;
    case DiskFileState::Comparison::Changed: {
        std::string bytes;
        const bool readable = CFile::ReadAll(path.toStdString(), bytes);
        if (readable && m_dialogs.AskReloadChangedFile(m_dialogParent, DisplayName()) == CIdeDialogs::DiskChoice::Reload) {
            Load(bytes, path);
        } else {
            // Keeping the editor's text: the change on disk has been seen, and the next save writes over it.
            m_disk = DiskFileState::Of(path, bytes);
            SetModified(true);
        }
        break;
    }
    }
    m_checkingDisk = false;
}

void CKestrelDoc::Watch(const QString& path) {
    const QStringList watched = m_watcher.files();
    if (!watched.isEmpty() && (watched.size() != 1 || watched.front() != path)) m_watcher.removePaths(watched);
    if (!path.isEmpty() && QFileInfo::exists(path) && !m_watcher.files().contains(path)) m_watcher.addPath(path);
}

void CKestrelDoc::RestoreUnsavedText(const QString& path, LineEnd lineEnd, const QString& text) {
    // The file on disk, where it is still there, gives the bytes of the lines the journal did not change.
    std::string bytes;
    if (!path.isEmpty() && CFile::ReadAll(path.toStdString(), bytes)) {
        m_codec = SourceFileCodec::Decode(bytes);
        m_disk = DiskFileState::Of(path, bytes);
    } else {
        m_codec = SourceFileCodec::DecodeAs(lineEnd == LineEnd::CrLf ? "\r\n" : "", SourceFileCodec::Encoding::Utf8);
        m_disk = DiskFileState();
    }
    ForgetBuild();
    m_view.setReadOnly(false);
    QTextCursor cursor(m_view.document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    m_view.setTextCursor(cursor);
    SetModified(true);
    Watch(path);
    SetFile(path.toStdString(), lineEnd);
    Q_EMIT FormatChanged();
}

void CKestrelDoc::RecordBuild() {
    std::string image;
    if (m_imagePath.empty() || !CFile::ReadAll(m_imagePath, image)) {
        ForgetBuild();
        return;
    }
    m_builtTextHash = TextHash();
    m_builtImage = DiskFileState::Of(QString::fromStdString(m_imagePath), image);
}

bool CKestrelDoc::HasCurrentBuild() const {
    if (m_imagePath.empty() || !m_builtImage.IsKnown() || TextHash() != m_builtTextHash) return false;
    return m_builtImage.CompareWith(QString::fromStdString(m_imagePath)) == DiskFileState::Comparison::Same;
}

// Another text in the editor (New, Open, a restore) has no build until it is compiled.
void CKestrelDoc::ForgetBuild() {
    m_imagePath.clear();
    m_vasmPath.clear();
    m_builtTextHash.clear();
    m_builtImage = DiskFileState();
}

QByteArray CKestrelDoc::TextHash() const {
    return QCryptographicHash::hash(m_view.EditorText().toUtf8(), QCryptographicHash::Sha256);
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

LineEnd CKestrelDoc::FileLineEnd() const {
    return m_codec.NewLineBreak() == LineBreak::CrLf ? LineEnd::CrLf : LineEnd::Lf;
}

bool CKestrelDoc::IsModified() const { return m_view.document()->isModified(); }

void CKestrelDoc::SetModified(bool modified) { m_view.document()->setModified(modified); }

QString CKestrelDoc::DisplayName() const {
    return m_sourcePath.empty() ? IdeWindowText::kUntitled : QFileInfo(SourcePath()).fileName();
}
