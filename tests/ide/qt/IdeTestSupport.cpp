/*
 * Stands in for the user and the kit while a test drives the main frame. Each scripted dialog logs
 * its question in calls, then takes the next answer from a queue the test filled beforehand; an
 * empty queue gives a refusing or empty answer, so no dialog blocks. The scratch kit's fake runner
 * writes its arguments to a file, which RunnerArguments polls for. UsePrivateSettingsAndState
 * changes the process environment, so it has to run before a frame is made.
 */
#include "IdeTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

CIdeDialogs::SaveChoice ScriptedDialogs::AskSaveChanges(QWidget*, const QString& name) {
    calls << "save? " + name;
    if (saveChoices.empty()) return SaveChoice::Cancel;
    const SaveChoice choice = saveChoices.front();
    saveChoices.pop_front();
    return choice;
}

bool ScriptedDialogs::AskRestoreJournal(QWidget*, const QString& name, const QString& replacing) {
    // Restoring a.bas over b.bas is logged as "restore? a.bas over b.bas"; with replacing empty,
    // the " over " part is left out.
    calls << "restore? " + name + (replacing.isEmpty() ? QString() : " over " + replacing);
    if (restoreAnswers.empty()) return false;
    const bool answer = restoreAnswers.front();
    restoreAnswers.pop_front();
    return answer;
}

namespace {

template <typename T> T TakeAnswer(std::deque<T>& answers, T otherwise) {
    if (answers.empty()) return otherwise;
    // Copied, not referenced: pop_front destroys the element that front() refers to.
    const T answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace

CIdeDialogs::DiskChoice ScriptedDialogs::AskReloadChangedFile(QWidget*, const QString& name) {
    calls << "reload? " + name;
    return TakeAnswer(diskChoices, DiskChoice::KeepMine);
}

bool ScriptedDialogs::AskOverwriteChangedFile(QWidget*, const QString& name) {
    calls << "overwrite? " + name;
    return TakeAnswer(overwriteAnswers, false);
}

bool ScriptedDialogs::AskSaveAsUtf8(QWidget*, const QString& question) {
    calls << "utf-8? " + question;
    return TakeAnswer(utf8Answers, false);
}

bool ScriptedDialogs::AskCompileFirst(QWidget*, const QString& text) {
    calls << "compile? " + text;
    return TakeAnswer(compileAnswers, false);
}

QString ScriptedDialogs::AskNewName(QWidget*, const QString& current) {
    calls << "rename? " + current;
    return TakeAnswer(names, QString());
}

bool ScriptedDialogs::AskRestartDebugging(QWidget*, const QString& question) {
    calls << "restart? " + question;
    return TakeAnswer(restartAnswers, false);
}

QString ScriptedDialogs::AskOpenPath(QWidget*) {
    calls << "open?";
    return TakePath();
}

QString ScriptedDialogs::AskSavePath(QWidget*, const QString& suggestion) {
    calls << "save as? " + suggestion;
    return TakePath();
}

// Open and save dialogs draw on this one queue, so a test must list its paths in the order the
// dialogs appear.
QString ScriptedDialogs::TakePath() {
    if (paths.empty()) return QString();
    const QString path = paths.front();
    paths.pop_front();
    return path;
}

ScratchKit::ScratchKit() {
    m_folder = m_dir.path() + "/kit folder";
    QDir().mkpath(m_folder);
    const QString runner = File("gantry");
    // The script writes one argument per line to a .tmp file and renames it only when complete, so
    // a poll for gantry-args.txt can't read half a list. The quotes around $0 are needed because
    // the kit folder's name has a space.
    WriteFileBytes(runner, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/gantry-args.tmp\"\n"
                           "mv \"$(dirname \"$0\")/gantry-args.tmp\" \"$(dirname \"$0\")/gantry-args.txt\"\n");
    QFile::setPermissions(runner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Waits with qWait so that the event loop keeps running. After a timeout the missing file reads as
// empty and the list is empty. Empty arguments are dropped too: "a", "", "b" comes back as two
// entries.
QStringList ScratchKit::RunnerArguments(int waitMs) const {
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(File("gantry-args.txt")) && timer.elapsed() < waitMs) QTest::qWait(20);
    const QString text = QString::fromUtf8(ReadFileBytes(File("gantry-args.txt")));
    return text.split('\n', Qt::SkipEmptyParts);
}

QString ScratchKit::CopyExample(const QString& name) const {
    const QString target = File(name);
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    QFile::copy(QStringLiteral(KESTREL_EXAMPLES_DIR "/") + name, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

std::unique_ptr<CMainFrame> MakeFrame(const ScratchKit& kit, ScriptedDialogs& dialogs) {
    CIdeEnvironment environment;
    environment.kitFolder = kit.Folder();
    // Only the address is passed on, so dialogs must outlive the frame.
    environment.dialogs = &dialogs;
    auto frame = std::make_unique<CMainFrame>(environment);
    frame->resize(900, 600);
    frame->show();
    return frame;
}

void UsePrivateSettingsAndState() {
    const QString root = QDir::tempPath() + QStringLiteral("/kestrel-ide-qt-%1").arg(QCoreApplication::applicationPid());
    QDir(root).removeRecursively();
    QDir().mkpath(root + "/config");
    QDir().mkpath(root + "/state");
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_STATE_HOME", (root + "/state").toUtf8());
    // The system's own (Chinese) texts, whatever the locale of the machine that runs the tests.
    qputenv("KESTREL_LANG", "zh");
}

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}
