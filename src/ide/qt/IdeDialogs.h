#pragma once
// Every question the IDE's window asks its user goes through this interface, so tests answer them without a modal
// box. CWidgetDialogs is the real one: Qt's message boxes and file dialogs.
#include <QString>

class QWidget;

class CIdeDialogs {
public:
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~CIdeDialogs() = default;
    // A modal box with the text and an OK button; returns when the user has closed it.
    virtual void ShowMessageBox(QWidget* parent, const QString& text) = 0;
    // Asked before a modified document is dropped (New, Open, Exit, closing the window).
    virtual SaveChoice AskSaveChanges(QWidget* parent, const QString& documentName) = 0;
    // Asked at start when a journal holds text that was never saved; true restores it.
    virtual bool AskRestoreJournal(QWidget* parent, const QString& documentName) = 0;
    // A path chosen by the user, or an empty text when the dialog was cancelled.
    virtual QString AskOpenPath(QWidget* parent) = 0;
    virtual QString AskSavePath(QWidget* parent, const QString& suggestion) = 0;
};

class CWidgetDialogs : public CIdeDialogs {
public:
    void ShowMessageBox(QWidget* parent, const QString& text) override;
    SaveChoice AskSaveChanges(QWidget* parent, const QString& documentName) override;
    bool AskRestoreJournal(QWidget* parent, const QString& documentName) override;
    QString AskOpenPath(QWidget* parent) override;
    QString AskSavePath(QWidget* parent, const QString& suggestion) override;
};
