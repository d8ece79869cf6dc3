#pragma once
// CDebugHistoryPane: the statements run most recently, oldest first, with the variable each one wrote; the one the
// program stands at is marked (at the live end, a last row for the statement about to run). An adapter that keeps no history gets one row that says so.
#include <QTreeWidget>

#include "ide/debugger/DebugReplies.h"

class CDebugHistoryPane : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDebugHistoryPane(QWidget* parent = nullptr);

    void ShowHistory(const DebugHistoryView& history);
    // The row of the entry the program stands at, or -1.
    int MarkedRow() const { return m_marked; }

private:
    int m_marked = -1;
};
