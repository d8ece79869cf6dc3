#pragma once
// CInfoView: the message list across the bottom of the window. One column, whole rows selected, a rule between
// rows; every added line becomes the first row, so the newest message stands on top. It is the message sink the
// build pipeline writes to.
#include <QListWidget>

#include "ide/BuildHost.h"

class CInfoView : public QListWidget, public CMessageSink {
    Q_OBJECT
public:
    explicit CInfoView(QWidget* parent = nullptr);

    // A run's output is bounded: the newest kMaxRunRows lines, and below them a row that counts the rest.
    static constexpr int kMaxRunRows = 1000;

    void ClearMessages() override;
    void AddMessage(const std::string& line) override;
    // A batch of a run's lines, oldest first, each becoming the top row in turn; `dropped` lines before them were
    // never delivered. Beyond kMaxRunRows the oldest rows go and "… N lines not shown" counts them.
    void AddRunLines(const QStringList& lines, qint64 dropped);

    // The rows from the top (newest first), for tests and the headless checks.
    QStringList Lines() const;

private:
    void ShowHiddenCount();

    qint64 m_hidden = 0;
    QListWidgetItem* m_hiddenRow = nullptr;
};
