#pragma once
// CDebugBreakpointsPane: every breakpoint of the document, where it stands and what it waits for. The check box
// enables or disables it; its condition, hit count and log message are edited in place.
#include <QTreeWidget>

#include <string>

class CDebugBreakpointList;

class CDebugBreakpointsPane : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { PlaceColumn, ConditionColumn, HitCountColumn, LogMessageColumn };

    explicit CDebugBreakpointsPane(CDebugBreakpointList& breakpoints, QWidget* parent = nullptr);

    void ShowBreakpoints();

Q_SIGNALS:
    // The user changed a breakpoint of `file`: it goes to the adapter again.
    void Edited(const QString& file);
    // A breakpoint's row was opened (double click on its place): the editor shows its line.
    void LineWanted(const QString& file, int line);

private:
    void Changed(QTreeWidgetItem* item, int column);

    CDebugBreakpointList& m_breakpoints;
};
