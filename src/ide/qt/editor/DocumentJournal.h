#pragma once
// DocumentJournal: keeps a copy of unsaved text on disk so that a crash, a kill or a power cut loses at most a few
// seconds of typing.
//
// While the attached document is modified, its text is written every few seconds (and whenever WriteNow() is
// called, before a Compile or a Run) to a journal file in the user's state folder, $XDG_STATE_HOME/kestrel/
// (~/.local/state/kestrel/ by default), readable by its owner only. Each write replaces the file atomically, so a
// journal is always whole; a write that fails (a full disk) leaves the previous journal and is reported.
//
// Every journal object (one per window) has an id of its own and holds a lock on the file window-ID.lock for its
// whole life, so two windows on one file keep two journals and neither takes the other's. The journal file is
// named by the document's path and that id. When the document becomes unmodified (a clean save) the journal is
// removed, and Discard() removes it on a clean exit. Destroying the journal object leaves the file, so nothing is
// lost when the window goes away without asking.
//
// At start the IDE asks Leftovers() for journals whose window is gone: its lock is free (the kernel frees it when
// the process ends, however it ends) or its process is exiting. It offers to restore each and removes it with
// DiscardLeftover() once the text is back in the editor or the user declines. A journal that cannot be read is
// moved aside (NAME.corrupt) and reported, never silently ignored.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

class QTextDocument;

struct JournalRecord {
    QString file;         // the journal file
    QString documentPath; // empty for an untitled document
    QString lineEnd;      // the line ends the document's file uses: "\n" or "\r\n"
    QString text;         // the editor's text (lines end in "\n")
    QDateTime savedAt;
    qint64 writerPid = 0;
    QString writerBoot;   // the boot the writer ran in: a pid of an earlier boot is no live process
    QString writerId;     // the id of the journal object that wrote it (empty in journals of older IDEs)
};

class DocumentJournal : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalMs = 3000;
    // Larger files in the folder are not read as journals.
    static constexpr qint64 kMaxJournalBytes = 256LL * 1024 * 1024;

    explicit DocumentJournal(QObject* parent = nullptr);
    explicit DocumentJournal(const QString& folder, QObject* parent = nullptr);
    ~DocumentJournal() override;

    // $XDG_STATE_HOME/kestrel when that variable holds an absolute path, else ~/.local/state/kestrel.
    static QString DefaultFolder();
    QString Folder() const { return m_folder; }

    // Follows `document`: its changes start the timer, its becoming unmodified removes the journal.
    void Attach(QTextDocument* document);
    // The document's path (empty: untitled) and line ends, after New, Open and Save As. A journal kept under
    // the previous path is removed; the text is journalled under the new one from then on.
    void SetDocumentPath(const QString& path, const QString& lineEnd = QStringLiteral("\n"));
    QString DocumentPath() const { return m_documentPath; }
    void SetInterval(int milliseconds);

    // Writes the journal now when the document is modified. False only when a write failed.
    bool WriteNow();
    // Removes the current document's journal (a clean save, a clean exit).
    void Discard();
    // The journal file of the current document.
    QString JournalFile() const;

    // Journals left by windows that are gone, newest first. Journals that cannot be read are moved aside; their
    // new paths are added to `movedAside` when given.
    QList<JournalRecord> Leftovers(QStringList* movedAside = nullptr) const;
    // The leftover journal of one document path (empty: an untitled one), if any.
    std::optional<JournalRecord> LeftoverFor(const QString& documentPath) const;
    bool DiscardLeftover(const JournalRecord& record) const;

    // Reads one journal file; false when it is not a whole, well-formed journal.
    static bool ReadRecord(const QString& file, JournalRecord& record);

Q_SIGNALS:
    // A journal could not be written (full disk, no permission): the text is only in the editor.
    void WriteFailed(const QString& reason);
    // A journal was written.
    void Written();

private:
    void DocumentChanged();
    void ModificationChanged(bool modified);
    bool WriteRecord(const QString& file);
    bool WriterIsGone(const JournalRecord& record) const;
    QString LockFile(const QString& writerId) const;
    void TakeLock();

    QString m_folder;
    QPointer<QTextDocument> m_document;
    QString m_documentPath;
    QString m_lineEnd = QStringLiteral("\n");
    QTimer m_timer;
    QString m_id;
    int m_lockFd = -1;
};
