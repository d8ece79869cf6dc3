// Saving never loses or changes a byte the user did not edit: files of other encodings and line ends round-trip,
// a full disk or a read-only place keeps the old file and the edit, a change made on disk by another program is
// noticed, and two windows on one file keep two journals.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <sys/mount.h>

#include "IdeTestSupport.h"
#include "ide/IdeTexts.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/KestrelView.h"
#include "ide/qt/editor/DocumentJournal.h"

using namespace IdeCommand;

namespace {

// Types `text` at the end of line `line` (1-based).
void TypeAtEndOfLine(CMainFrame& frame, int line, const QString& text) {
    frame.View().GoToLine(line);
    frame.View().moveCursor(QTextCursor::EndOfBlock);
    frame.View().insertPlainText(text);
}

// A small file system over `folder` for the life of the object; Mounted() is false where this process may not
// mount one (the tests that need it skip).
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, const char* options) : m_folder(QFile::encodeName(folder)) {
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted) ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    bool RemountReadOnly() {
        return ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace

class SavingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void FilesRoundTripByteForByte_data();
    void FilesRoundTripByteForByte();
    void AnEditThatTheEncodingCannotHoldAsksForUtf8();
    void BinaryFilesOpenReadOnly();
    void AFullDiskKeepsTheFileTheEditAndTheJournal();
    void AReadOnlyPlaceKeepsTheEdit();
    void ASaveOverAChangeOnDiskAsksFirst();
    void AChangeOnDiskIsOfferedForReloading();
    void ADeletedFileKeepsItsTextAsModified();
    void TwoWindowsOnOneFileKeepTwoJournals();
};

// Each file is opened and saved unedited (it must not change at all), then one line is edited (only that line's
// bytes may change).
void SavingTest::FilesRoundTripByteForByte_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("afterEdit"); // after " X" is typed at the end of line 1
    QTest::newRow("Latin-1") << QByteArray("' caf\xe9 \xa0 na\xefve\nPRINT \"\xb5\"\n") << "en_US" << "ISO-8859-1"
                             << QByteArray("' caf\xe9 \xa0 na\xefve X\nPRINT \"\xb5\"\n");
    QTest::newRow("GBK in a Chinese locale")
        << QByteArray("' \xd6\xd0\xce\xc4\xd7\xa2\xca\xcd\r\nPRINT 1\r\n") << "zh_CN" << "GB18030"
        << QByteArray("' \xd6\xd0\xce\xc4\xd7\xa2\xca\xcd X\r\nPRINT 1\r\n");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbfPRINT 1\nPRINT 2") << "en_US" << "UTF-8 BOM"
                                    << QByteArray("\xef\xbb\xbfPRINT 1 X\nPRINT 2");
    QTest::newRow("mixed ends and a final lone CR")
        << QByteArray("A = 1\r\nB = 2\nC = 3\rPRINT A\r") << "en_US" << "UTF-8"
        << QByteArray("A = 1 X\r\nB = 2\nC = 3\rPRINT A\r");
    QTest::newRow("paragraph and line separators in a comment")
        << QByteArray("' one\xe2\x80\xa9two\xe2\x80\xa8three\nPRINT 1\n") << "en_US" << "UTF-8"
        << QByteArray("' one\xe2\x80\xa9two\xe2\x80\xa8three X\nPRINT 1\n");
    QTest::newRow("invalid UTF-8 in another line") << QByteArray("PRINT 1\n' \xff\xfe bad\n") << "en_US" << "ISO-8859-1"
                                                   << QByteArray("PRINT 1 X\n' \xff\xfe bad\n");
}

void SavingTest::FilesRoundTripByteForByte() {
    QFETCH(QByteArray, before);
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.File("prog.bas");
    WriteFileBytes(path, before);
    QVERIFY(frame->OpenFile(path));
    QTEST(frame->Doc().EncodingName(), "encoding");
    QVERIFY(!frame->Doc().IsReadOnly());
    // The status bar names the encoding.
    QVERIFY(frame->findChild<QLabel*>("FormatLabel")->text().startsWith(frame->Doc().EncodingName()));

    QVERIFY(frame->OnFileSave());
    QCOMPARE(ReadFileBytes(path), before);
    TypeAtEndOfLine(*frame, 1, " X");
    QVERIFY(frame->OnFileSave());
    QTEST(ReadFileBytes(path), "afterEdit");
    // And Save As writes the same bytes elsewhere.
    dialogs.paths.push_back(kit.File("copy.bas"));
    QVERIFY(frame->OnFileSaveAs());
    QTEST(ReadFileBytes(kit.File("copy.bas")), "afterEdit");
    QCOMPARE(dialogs.calls, QStringList({"save as? " + path}));
    QLocale::setDefault(QLocale::c());
}

void SavingTest::AnEditThatTheEncodingCannotHoldAsksForUtf8() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.File("prog.bas");
    const QByteArray latin1 = "' caf\xe9\nPRINT 1\n";
    WriteFileBytes(path, latin1);
    QVERIFY(frame->OpenFile(path));
    TypeAtEndOfLine(*frame, 2, QString::fromUtf8(" ' \xe4\xbd\xa0"));
    // Declined: nothing is written and the edit stays unsaved.
    QVERIFY(!frame->OnFileSave());
    QCOMPARE(dialogs.calls.size(), 1);
    QVERIFY(dialogs.calls[0].startsWith("utf-8? Line 2 holds characters that ISO-8859-1 cannot hold."));
    QCOMPARE(ReadFileBytes(path), latin1);
    QVERIFY(frame->Doc().IsModified());
    // Accepted: the whole file becomes UTF-8.
    dialogs.utf8Answers.push_back(true);
    QVERIFY(frame->OnFileSave());
    QCOMPARE(ReadFileBytes(path), QByteArray("' caf\xc3\xa9\nPRINT 1 ' \xe4\xbd\xa0\n"));
    QCOMPARE(frame->Doc().EncodingName(), QString("UTF-8"));
}

void SavingTest::BinaryFilesOpenReadOnly() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.File("prog.bin");
    const QByteArray binary("\x01\x00\x00\x00\nPRINT\x00\xff", 12);
    WriteFileBytes(path, binary);
    QVERIFY(frame->OpenFile(path));
    QVERIFY(frame->Doc().IsReadOnly());
    QVERIFY(frame->View().isReadOnly());
    QCOMPARE(dialogs.calls, QStringList({"box: prog.bin is open read-only: it holds NUL bytes, so it is probably no text file."}));
    // A NUL is shown, not hidden.
    QVERIFY(frame->View().EditorText().contains(QChar(0x2400)));
    QVERIFY(frame->OnFileSave());
    QCOMPARE(ReadFileBytes(path), binary);
}

void SavingTest::AFullDiskKeepsTheFileTheEditAndTheJournal() {
    ScratchKit kit;
    const QString disk = kit.File("disk");
    QDir().mkpath(disk);
    SmallFileSystem small(disk, "size=64k");
    if (!small.Mounted()) QSKIP("cannot mount a small file system here");
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = disk + "/prog.bas";
    QByteArray original;
    for (int i = 0; i < 700; ++i) original += "PRINT " + QByteArray::number(i) + "\n";
    WriteFileBytes(path, original);
    WriteFileBytes(disk + "/filler", QByteArray(48000, 'f'));
    QVERIFY(frame->OpenFile(path));
    for (int i = 0; i < 300; ++i) TypeAtEndOfLine(*frame, i + 1, " ' a longer line now");
    QVERIFY(frame->Journal().WriteNow());

    QVERIFY(!frame->OnFileSave());
    QCOMPARE(dialogs.calls.size(), 1);
    QCOMPARE(dialogs.calls[0], "box: " + QString::fromUtf8(IdeText::kCreateDocumentFailed) + "\n" + path +
                                   ": No space left on device");
    QCOMPARE(ReadFileBytes(path), original);
    QVERIFY(frame->Doc().IsModified());
    QVERIFY(QFile::exists(frame->Journal().JournalFile()));
    // Exit asks before the edit is dropped.
    dialogs.saveChoices.push_back(CIdeDialogs::SaveChoice::Cancel);
    QVERIFY(!frame->close());
    QCOMPARE(dialogs.calls.last(), QString("save? prog.bas"));
}

void SavingTest::AReadOnlyPlaceKeepsTheEdit() {
    ScratchKit kit;
    const QString disk = kit.File("disk");
    QDir().mkpath(disk);
    SmallFileSystem small(disk, "size=64k");
    if (!small.Mounted()) QSKIP("cannot mount a small file system here");
    const QString path = disk + "/prog.bas";
    WriteFileBytes(path, "PRINT 1\n");
    QVERIFY(small.RemountReadOnly());
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    QVERIFY(frame->OpenFile(path));
    TypeAtEndOfLine(*frame, 1, " + 1");
    QVERIFY(!frame->OnFileSave());
    QCOMPARE(dialogs.calls, QStringList({"box: " + QString::fromUtf8(IdeText::kCreateDocumentFailed) + "\n" + path +
                                         ": Read-only file system"}));
    QCOMPARE(ReadFileBytes(path), QByteArray("PRINT 1\n"));
    QVERIFY(frame->Doc().IsModified());
}

// Another program appends a line; Compile (which saves first) and Save ask before writing over it.
void SavingTest::ASaveOverAChangeOnDiskAsksFirst() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.File("prog.bas");
    WriteFileBytes(path, "PRINT 1\n");
    QVERIFY(frame->OpenFile(path));
    TypeAtEndOfLine(*frame, 1, " + 1");
    WriteFileBytes(path, "PRINT 1\nPRINT 2\n");

    frame->Action(Compile)->trigger();
    QCOMPARE(dialogs.calls.first(), QString("overwrite? prog.bas"));
    QCOMPARE(ReadFileBytes(path), QByteArray("PRINT 1\nPRINT 2\n"));
    QVERIFY(frame->Doc().IsModified());
    // What was built is the other program's text, not the editor's: Run offers a Compile instead.
    QVERIFY(!frame->Doc().HasCurrentBuild());

    dialogs.calls.clear();
    dialogs.overwriteAnswers.push_back(true);
    QVERIFY(frame->OnFileSave());
    QCOMPARE(dialogs.calls, QStringList({"overwrite? prog.bas"}));
    QCOMPARE(ReadFileBytes(path), QByteArray("PRINT 1 + 1\n"));
    // Its own save is no change on disk: the next save asks nothing.
    dialogs.calls.clear();
    TypeAtEndOfLine(*frame, 1, " + 2");
    QVERIFY(frame->OnFileSave());
    QVERIFY(dialogs.calls.isEmpty());
}

void SavingTest::AChangeOnDiskIsOfferedForReloading() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.File("prog.bas");
    WriteFileBytes(path, "PRINT 1\n");
    QVERIFY(frame->OpenFile(path));
    // The watcher notices a change made by another program.
    dialogs.diskChoices.push_back(CIdeDialogs::DiskChoice::Reload);
    WriteFileBytes(path, "PRINT 2\n");
    QTRY_COMPARE(dialogs.calls, QStringList({"reload? prog.bas"}));
    QCOMPARE(frame->View().EditorText(), QString("PRINT 2\n"));
    QVERIFY(!frame->Doc().IsModified());
    // Keeping the editor's text marks it modified, and the save that follows writes it without asking again.
    dialogs.calls.clear();
    QProcess::execute("sh", {"-c", "echo 'PRINT 3' >> \"$0\"", path});
    frame->Doc().CheckFileOnDisk();
    QCOMPARE(dialogs.calls, QStringList({"reload? prog.bas"}));
    QCOMPARE(frame->View().EditorText(), QString("PRINT 2\n"));
    QVERIFY(frame->Doc().IsModified());
    QVERIFY(frame->OnFileSave());
    QCOMPARE(ReadFileBytes(path), QByteArray("PRINT 2\n"));
}

void SavingTest::ADeletedFileKeepsItsTextAsModified() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    auto frame = MakeFrame(kit, dialogs);
    const QString path = kit.File("prog.bas");
    WriteFileBytes(path, "PRINT 1\n");
    QVERIFY(frame->OpenFile(path));
    QVERIFY(QFile::rename(path, kit.File("renamed.bas")));
    QTRY_VERIFY(frame->Doc().IsModified());
    QCOMPARE(frame->View().EditorText(), QString("PRINT 1\n"));
    QVERIFY(dialogs.calls.isEmpty());
    QVERIFY(frame->OnFileSave());
    QCOMPARE(ReadFileBytes(path), QByteArray("PRINT 1\n"));
}

void SavingTest::TwoWindowsOnOneFileKeepTwoJournals() {
    ScratchKit kit;
    ScriptedDialogs dialogs;
    const QString path = kit.File("prog.bas");
    WriteFileBytes(path, "PRINT 1\n");
    auto first = MakeFrame(kit, dialogs);
    auto second = MakeFrame(kit, dialogs);
    QVERIFY(first->OpenFile(path) && second->OpenFile(path));
    TypeAtEndOfLine(*first, 1, " ' first");
    TypeAtEndOfLine(*second, 1, " ' second");
    QVERIFY(first->Journal().WriteNow() && second->Journal().WriteNow());
    QVERIFY(first->Journal().JournalFile() != second->Journal().JournalFile());
    // Neither window's journal is a leftover to the other while both live.
    for (const JournalRecord& record : first->Journal().Leftovers())
        QVERIFY(record.file != first->Journal().JournalFile() && record.file != second->Journal().JournalFile());
    for (const JournalRecord& record : second->Journal().Leftovers())
        QVERIFY(record.file != first->Journal().JournalFile() && record.file != second->Journal().JournalFile());
    // Discarding one window's edit leaves the other's journal.
    dialogs.saveChoices.push_back(CIdeDialogs::SaveChoice::Discard);
    QVERIFY(second->close());
    QVERIFY(!QFile::exists(second->Journal().JournalFile()));
    QVERIFY(QFile::exists(first->Journal().JournalFile()));
    QCOMPARE(QFileInfo(first->Journal().JournalFile()).permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

int main(int argc, char** argv) {
    UsePrivateSettingsAndState();
    QApplication app(argc, argv);
    SavingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SavingTest.moc"
