#pragma once
// Every question the IDE's window asks its user goes through this interface, so tests answer them without a modal
// box. CWidgetDialogs is the real one: Qt's message boxes and file dialogs.
#include <QString>

class QWidget;

class CIdeDialogs {
public:
    enum class SaveChoice { Save, Discard, Cancel };
    enum class DiskChoice { Reload, KeepMine };

    virtual ~CIdeDialogs() = default;
    // A modal box with the text and an OK button; returns when the user has closed it.
    virtual void ShowMessageBox(QWidget* parent, const QString& text) = 0;
    // Asked before a modified document is dropped (New, Open, Exit, closing the window).
    virtual SaveChoice AskSaveChanges(QWidget* parent, const QString& documentName) = 0;
    // Asked at start when a journal holds text that was never saved; true restores it. `replacing` names the file
    // open in the editor that the restored text would take the place of (empty when none is).
    virtual bool AskRestoreJournal(QWidget* parent, const QString& documentName, const QString& replacing) = 0;
    // Asked when another program changed the open file on disk.
    virtual DiskChoice AskReloadChangedFile(QWidget* parent, const QString& documentName) = 0;
    // Asked before a save would write over a change another program made; true writes.
    virtual bool AskOverwriteChangedFile(QWidget* parent, const QString& documentName) = 0;
    // Asked when an edited line holds characters the file's encoding cannot hold; true saves the file as UTF-8.
    virtual bool AskSaveAsUtf8(QWidget* parent, const QString& question) = 0;
    // Asked when Run or Embedded Run finds no current build ("请先编译源文件!"); true compiles first.
    virtual bool AskCompileFirst(QWidget* parent, const QString& text) = 0;
    // A path chosen by the user, or an empty text when the dialog was cancelled.
    virtual QString AskOpenPath(QWidget* parent) = 0;
    virtual QString AskSavePath(QWidget* parent, const QString& suggestion) = 0;
    // A new name for the name `current` (Rename, F2); an empty text when cancelled.
    virtual QString AskNewName(QWidget* parent, const QString& current) = 0;
    // Asked when the source is edited while a debugged program is stopped; true rebuilds and starts again.
    virtual bool AskRestartDebugging(QWidget* parent, const QString& question) = 0;
};

class CWidgetDialogs : public CIdeDialogs {
public:
    void ShowMessageBox(QWidget* parent, const QString& text) override;
    SaveChoice AskSaveChanges(QWidget* parent, const QString& documentName) override;
    bool AskRestoreJournal(QWidget* parent, const QString& documentName, const QString& replacing) override;
    DiskChoice AskReloadChangedFile(QWidget* parent, const QString& documentName) override;
    bool AskOverwriteChangedFile(QWidget* parent, const QString& documentName) override;
    bool AskSaveAsUtf8(QWidget* parent, const QString& question) override;
    bool AskCompileFirst(QWidget* parent, const QString& text) override;
    QString AskOpenPath(QWidget* parent) override;
    QString AskSavePath(QWidget* parent, const QString& suggestion) override;
    QString AskNewName(QWidget* parent, const QString& current) override;
    bool AskRestartDebugging(QWidget* parent, const QString& question) override;
};
