// Unsaved text survives a killed IDE: a child process runs the real main window, edits a file under the journal and
// is killed with SIGKILL mid-edit; the next window offers the text back.
#include <csignal>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "IdeTestSupport.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/KestrelView.h"
#include "ide/qt/editor/DocumentJournal.h"

namespace {

const char kEditMode[] = "--edit-until-killed";
const QByteArray kOriginal = "PRINT \"saved\"\r\nPRINT 1\r\n";

// The child: opens FILE in a main window and adds a line every 10 ms, journalling every 30 ms; prints
// "journalled" once the journal exists.
int EditUntilKilled(const QString& kitFolder, const QString& file) {
    ScriptedDialogs dialogs;
    CIdeEnvironment environment{kitFolder, &dialogs};
    CMainFrame frame(environment);
    if (!frame.OpenFile(file)) return 2;
    frame.Journal().SetInterval(30);
    int lines = 0;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        frame.View().moveCursor(QTextCursor::End);
        frame.View().insertPlainText(QStringLiteral("' line %1\n").arg(++lines));
        if (lines > 1 && QFile::exists(frame.Journal().JournalFile())) {
            std::printf("journalled\n");
            std::fflush(stdout);
        }
    });
    typing.start(10);
    return QApplication::exec();
}

} // namespace

class JournalRestoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void KilledEditIsOffered_data();
    void KilledEditIsOffered();
};

void JournalRestoreTest::KilledEditIsOffered_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("restored") << true;
    QTest::newRow("declined") << false;
}

void JournalRestoreTest::KilledEditIsOffered() {
    QFETCH(bool, accept);
    ScratchKit kit;
    const QString file = kit.File("prog.bas");
    WriteFileBytes(file, kOriginal);

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {kEditMode, kit.Folder(), file});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    while (!said.contains("journalled") && child.waitForReadyRead(10000)) said += child.readAllStandardOutput();
    QVERIFY2(said.contains("journalled"), child.readAllStandardError().constData());
    QTest::qWait(100);
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(ReadFileBytes(file), kOriginal);

    ScriptedDialogs dialogs;
    dialogs.restoreAnswers.push_back(accept);
    auto frame = MakeFrame(kit, dialogs);
    frame->OfferJournalRestore();
    QCOMPARE(dialogs.calls, QStringList({"restore? prog.bas"}));
    QVERIFY(frame->Journal().Leftovers().isEmpty());
    if (!accept) {
        QVERIFY(frame->View().EditorText().isEmpty());
        return;
    }
    const QString text = frame->View().EditorText();
    QVERIFY2(text.startsWith("PRINT \"saved\"\nPRINT 1\n' line 1\n' line 2\n"), qPrintable(text));
    QVERIFY(frame->Doc().IsModified());
    QCOMPARE(frame->Doc().SourcePath(), file);
    // Saving writes the restored text with the file's own line ends.
    QVERIFY(frame->OnFileSave());
    QCOMPARE(ReadFileBytes(file), text.toUtf8().replace("\n", "\r\n"));
}

int main(int argc, char** argv) {
    if (argc == 4 && !std::strcmp(argv[1], kEditMode)) {
        QApplication app(argc, argv);
        return EditUntilKilled(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    UsePrivateSettingsAndState();
    QApplication app(argc, argv);
    JournalRestoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "JournalRestoreTest.moc"
