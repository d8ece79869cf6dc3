// The journal of unsaved text: when it is written and removed, what a later session finds, and a writer killed
// with SIGKILL in the middle of editing.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/wait.h>
#include <unistd.h>

#include "ide/qt/editor/CodeEditor.h"
#include "ide/qt/editor/DocumentJournal.h"

namespace {

void Type(QTextDocument& document, const QString& text) {
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A journal as another, no longer running process would have left it.
QByteArray JournalOfDeadWriter(const QString& path, const QString& text) {
    return QStringLiteral(R"({"kestrelJournal":1,"path":"%1","lineEnd":"LF","pid":2147483000,"boot":"",)"
                          R"("savedAt":"2026-01-01T00:00:00.000Z","text":"%2"})")
        .arg(path, text)
        .toUtf8();
}

} // namespace

class DocumentJournalTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void FolderFollowsXdgStateHome();
    void WritesOnlyWhileModifiedAndRemovesOnCleanSave();
    void KeysJournalsByDocument();
    void OwnJournalIsNoLeftover();
    void LeftoversMoveAsideWhatIsNotAJournal();
    void FailedWriteIsReported();
    void AnExitingWriterLeavesALeftover();
    void KilledWriterLeavesAWholeJournal();
};

void DocumentJournalTest::FolderFollowsXdgStateHome() {
    QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/var/tmp/state");
    QCOMPARE(DocumentJournal::DefaultFolder(), QString("/var/tmp/state/kestrel"));
    // Only an absolute path counts.
    qputenv("XDG_STATE_HOME", "relative/state");
    QCOMPARE(DocumentJournal::DefaultFolder(), QDir::homePath() + "/.local/state/kestrel");
    qunsetenv("XDG_STATE_HOME");
    QCOMPARE(DocumentJournal::DefaultFolder(), QDir::homePath() + "/.local/state/kestrel");
    if (!saved.isNull()) qputenv("XDG_STATE_HOME", saved);
}

void DocumentJournalTest::WritesOnlyWhileModifiedAndRemovesOnCleanSave() {
    QTemporaryDir folder;
    QTextDocument document;
    DocumentJournal journal(folder.path() + "/state/kestrel");
    journal.Attach(&document);
    journal.SetDocumentPath(folder.path() + "/prog.bas", "\r\n");
    journal.SetInterval(20);

    QVERIFY(journal.WriteNow());
    QVERIFY(!QFile::exists(journal.JournalFile()));

    Type(document, "PRINT 1\n");
    QTRY_VERIFY(QFile::exists(journal.JournalFile()));
    JournalRecord record;
    QVERIFY(DocumentJournal::ReadRecord(journal.JournalFile(), record));
    QCOMPARE(record.text, QString("PRINT 1\n"));
    QCOMPARE(record.lineEnd, QString("\r\n"));
    QCOMPARE(record.documentPath, folder.path() + "/prog.bas");
    QCOMPARE(QFile(folder.path() + "/state/kestrel").permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());

    // On demand (before Compile or Run), without waiting for the timer.
    journal.SetInterval(60000);
    Type(document, "PRINT 2\n");
    QVERIFY(journal.WriteNow());
    QVERIFY(DocumentJournal::ReadRecord(journal.JournalFile(), record));
    QCOMPARE(record.text, QString("PRINT 1\nPRINT 2\n"));

    // A clean save clears the modified flag: the journal goes.
    document.setModified(false);
    QVERIFY(!QFile::exists(journal.JournalFile()));
    QVERIFY(journal.WriteNow());
    QVERIFY(!QFile::exists(journal.JournalFile()));

    // Undoing back to the saved text is clean as well.
    Type(document, "PRINT 3\n");
    QVERIFY(journal.WriteNow());
    QVERIFY(QFile::exists(journal.JournalFile()));
    document.undo();
    QVERIFY(!document.isModified());
    QVERIFY(!QFile::exists(journal.JournalFile()));
}

void DocumentJournalTest::KeysJournalsByDocument() {
    QTemporaryDir folder;
    QTextDocument document;
    DocumentJournal journal(folder.path());
    journal.Attach(&document);
    QString untitled = journal.JournalFile();
    journal.SetDocumentPath(folder.path() + "/a.bas");
    QString a = journal.JournalFile();
    journal.SetDocumentPath(folder.path() + "/sub/../b.bas");
    QString b = journal.JournalFile();
    QCOMPARE(QSet<QString>({untitled, a, b}).size(), 3);
    QCOMPARE(journal.DocumentPath(), folder.path() + "/b.bas");

    // Save As: the journal under the old name goes, the text is journalled under the new one.
    Type(document, "X = 1\n");
    QVERIFY(journal.WriteNow());
    QVERIFY(QFile::exists(b));
    journal.SetDocumentPath(folder.path() + "/a.bas");
    QVERIFY(!QFile::exists(b));
    QVERIFY(journal.WriteNow());
    QVERIFY(QFile::exists(a));

    journal.Discard();
    QVERIFY(!QFile::exists(a));
}

void DocumentJournalTest::OwnJournalIsNoLeftover() {
    QTemporaryDir folder;
    QTextDocument document;
    DocumentJournal journal(folder.path());
    journal.Attach(&document);
    Type(document, "unsaved");
    QVERIFY(journal.WriteNow());
    QVERIFY(journal.Leftovers().isEmpty());
}

void DocumentJournalTest::LeftoversMoveAsideWhatIsNotAJournal() {
    QTemporaryDir folder;
    WriteFile(folder.filePath("good.journal"), JournalOfDeadWriter("/src/prog.bas", "PRINT 1\\n"));
    WriteFile(folder.filePath("torn.journal"), JournalOfDeadWriter("/src/x.bas", "PRINT").left(40));
    WriteFile(folder.filePath("binary.journal"), QByteArray("\x00\xff\xfe{\"", 5));
    WriteFile(folder.filePath("array.journal"), "[1,2,3]");
    WriteFile(folder.filePath("other-version.journal"), JournalOfDeadWriter("/y.bas", "").replace(":1,", ":9,"));
    WriteFile(folder.filePath("text-not-string.journal"),
              JournalOfDeadWriter("/z.bas", "").replace("\"text\":\"\"", "\"text\":5"));
    WriteFile(folder.filePath("not-a-journal.txt"), JournalOfDeadWriter("/w.bas", ""));

    DocumentJournal journal(folder.path());
    QStringList movedAside;
    QList<JournalRecord> found = journal.Leftovers(&movedAside);
    QCOMPARE(found.size(), 1);
    // Each unreadable journal is kept under another name, out of the way of the next start, and reported.
    movedAside.sort();
    QCOMPARE(movedAside.size(), 5);
    for (const char* name : {"array", "binary", "other-version", "text-not-string", "torn"})
        QVERIFY2(movedAside.contains(folder.filePath(QString(name) + ".journal.corrupt")), name);
    QVERIFY(QFile::exists(folder.filePath("not-a-journal.txt")));
    QCOMPARE(found[0].documentPath, QString("/src/prog.bas"));
    QCOMPARE(found[0].text, QString("PRINT 1\n"));
    QVERIFY(journal.LeftoverFor("/src/prog.bas").has_value());
    QVERIFY(!journal.LeftoverFor("/src/other.bas").has_value());

    QVERIFY(journal.DiscardLeftover(found[0]));
    movedAside.clear();
    QVERIFY(journal.Leftovers(&movedAside).isEmpty());
    QVERIFY(movedAside.isEmpty());
}

void DocumentJournalTest::FailedWriteIsReported() {
    QTemporaryDir folder;
    // The journal folder's place is taken by a file.
    WriteFile(folder.filePath("state"), "x");
    QTextDocument document;
    DocumentJournal journal(folder.filePath("state"));
    journal.Attach(&document);
    QSignalSpy failed(&journal, &DocumentJournal::WriteFailed);
    Type(document, "PRINT 1");
    QVERIFY(!journal.WriteNow());
    QCOMPARE(failed.size(), 1);
}

// A killed IDE can take a moment to end, and kill(pid, 0) still finds it until its parent has reaped it: the
// offer must not wait for that. A child that has exited but is not reaped (a zombie) stands in for it.
void DocumentJournalTest::AnExitingWriterLeavesALeftover() {
    QTemporaryDir folder;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    QVERIFY(child > 0);
    QTest::qWait(50);
    QByteArray journal = JournalOfDeadWriter("/src/prog.bas", "PRINT 1\\n");
    journal.replace("2147483000", QByteArray::number(child));
    WriteFile(folder.filePath("doc.journal"), journal);
    DocumentJournal later(folder.path());
    QCOMPARE(later.Leftovers().size(), 1);
    ::waitpid(child, nullptr, 0);
}

// The helper adds a line every 10 ms and journals every 30 ms; it is killed while it goes on. The journal found
// afterwards is whole: consecutive lines from the first, with the document's path and line ends.
void DocumentJournalTest::KilledWriterLeavesAWholeJournal() {
    QTemporaryDir folder;
    QString state = folder.filePath("state");
    QString document = folder.filePath("prog.bas");
    QProcess helper;
    helper.start(KESTREL_JOURNAL_HELPER, {state, document});
    QVERIFY(helper.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(helper.canReadLine(), 20000);
    QCOMPARE(helper.readLine(), QByteArray("journalled\n"));
    QTest::qWait(100);
    helper.kill(); // SIGKILL: no clean-up runs
    QVERIFY(helper.waitForFinished());
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

    DocumentJournal later(state);
    std::optional<JournalRecord> record = later.LeftoverFor(document);
    QVERIFY(record.has_value());
    QCOMPARE(record->lineEnd, QString("\r\n"));
    QStringList lines = record->text.split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    for (int i = 0; i < lines.size(); ++i) QCOMPARE(lines[i], QString("line %1").arg(i + 1));
    QVERIFY(record->text.endsWith('\n'));

    // Restored into an editor, the text is there and counts as unsaved.
    CodeEditor editor;
    editor.setPlainText(record->text);
    editor.document()->setModified(true);
    QCOMPARE(editor.toPlainText(), record->text);
    QVERIFY(later.DiscardLeftover(*record));
    QVERIFY(!later.LeftoverFor(document).has_value());
}

QTEST_MAIN(DocumentJournalTest)
#include "DocumentJournalTest.moc"
