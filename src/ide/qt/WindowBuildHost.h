#pragma once
// The Compile command's user interface in the window: lines go to the message list, boxes through the dialogs, both
// in the user's language.
#include "ide/BuildHost.h"
#include "ide/SystemTextTranslation.h"
#include "ide/qt/IdeDialogs.h"

class CWindowBuildHost : public CBuildHost {
public:
    CWindowBuildHost(CMessageSink& list, CIdeDialogs& dialogs, QWidget* parent)
        : m_list(list), m_dialogs(dialogs), m_parent(parent) {}

    void ClearMessages() override { m_list.ClearMessages(); }
    void AddMessage(const std::string& line) override { m_list.AddMessage(ShowInUserLanguage(line)); }
    void ShowMessageBox(const std::string& text) override {
        m_dialogs.ShowMessageBox(m_parent, QString::fromStdString(ShowInUserLanguage(text)));
    }

private:
    CMessageSink& m_list;
    CIdeDialogs& m_dialogs;
    QWidget* m_parent;
};
