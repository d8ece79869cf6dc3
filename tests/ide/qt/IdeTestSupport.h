// Helpers shared by the IDE window's Qt tests: dialogs that answer from a script, a scratch kit folder with a
// stand-in runner, and a private settings folder.
#pragma once

#include <deque>
#include <memory>

#include <QStringList>
#include <QTemporaryDir>

#include "ide/qt/IdeDialogs.h"
#include "ide/qt/MainFrame.h"

// Records every box and question ("box: TEXT", "save? NAME", "restore? NAME" or "restore? NAME over FILE", "open?", "save as? SUGGESTION",
// "reload? NAME", "overwrite? NAME", "utf-8? QUESTION", "compile? TEXT", "rename? NAME", "restart? QUESTION") and answers from the queues; an empty queue answers Cancel,
// No, Keep Mine or an empty path.
class ScriptedDialogs : public CIdeDialogs {
public:
    void ShowMessageBox(QWidget*, const QString& text) override { calls << "box: " + text; }
    SaveChoice AskSaveChanges(QWidget*, const QString& name) override;
    bool AskRestoreJournal(QWidget*, const QString& name, const QString& replacing) override;
    DiskChoice AskReloadChangedFile(QWidget*, const QString& name) override;
    bool AskOverwriteChangedFile(QWidget*, const QString& name) override;
    bool AskSaveAsUtf8(QWidget*, const QString& question) override;
    bool AskCompileFirst(QWidget*, const QString& text) override;
    QString AskOpenPath(QWidget*) override;
    QString AskSavePath(QWidget*, const QString& suggestion) override;
    QString AskNewName(QWidget*, const QString& current) override;
    bool AskRestartDebugging(QWidget*, const QString& question) override;

    QStringList calls;
    std::deque<SaveChoice> saveChoices;
    std::deque<bool> restoreAnswers;
    std::deque<DiskChoice> diskChoices;
    std::deque<bool> overwriteAnswers;
    std::deque<bool> utf8Answers;
    std::deque<bool> compileAnswers;
    std::deque<QString> paths;
    std::deque<QString> names;
    std::deque<bool> restartAnswers;

private:
    QString TakePath();
};

// A kit folder of its own for each test: a stand-in `gantry` that writes its arguments, one per line, to
// gantry-args.txt beside it. The folder's name holds a blank, so paths with blanks are exercised everywhere.
class ScratchKit {
public:
    ScratchKit();
    QString Folder() const { return m_folder; }
    QString File(const QString& name) const { return m_folder + "/" + name; }
    // The arguments the stand-in runner recorded, waiting up to a few seconds for it; empty when it never ran.
    QStringList RunnerArguments(int waitMs = 5000) const;
    // Copies an example program into the folder and returns its path.
    QString CopyExample(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

// A main window over `dialogs` in `kit`, shown at a fixed size.
std::unique_ptr<CMainFrame> MakeFrame(const ScratchKit& kit, ScriptedDialogs& dialogs);

// Points QSettings and the journal at private folders below the system's temporary folder, and shows the system's
// texts as they are (Chinese) whatever the locale. Call before the QApplication is made.
void UsePrivateSettingsAndState();

QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);
