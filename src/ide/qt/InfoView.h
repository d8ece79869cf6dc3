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

    void ClearMessages() override;
    void AddMessage(const std::string& line) override;

    // The rows from the top (newest first), for tests and the headless checks.
    QStringList Lines() const;
};
