#pragma once
// The Compile command's user interface in the window: lines go to the message list, boxes through the dialogs.
#include "ide/BuildHost.h"
#include "ide/qt/IdeDialogs.h"

class CWindowBuildHost : public CBuildHost {
public:
    CWindowBuildHost(CMessageSink& list, CIdeDialogs& dialogs, QWidget* parent)
        : m_list(list), m_dialogs(dialogs), m_parent(parent) {}

    void ClearMessages() override { m_list.ClearMessages(); }
    void AddMessage(const std::string& line) override { m_list.AddMessage(line); }
    void ShowMessageBox(const std::string& text) override {
        m_dialogs.ShowMessageBox(m_parent, QString::fromStdString(text));
    }

private:
    CMessageSink& m_list;
    CIdeDialogs& m_dialogs;
    QWidget* m_parent;
};
