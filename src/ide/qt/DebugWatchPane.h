#pragma once
// CDebugWatchPane: expressions the user watches, each evaluated in the chosen frame at every stop. The last row
// takes a new expression; clearing an expression's text removes its row.
#include <QTreeWidget>

class CDebugController;

class CDebugWatchPane : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDebugWatchPane(CDebugController& debugger, QWidget* parent = nullptr);

    QStringList Expressions() const;
    void AddExpression(const QString& expression);
    // Evaluates every expression in `frameId` (0: no program stopped: the values are cleared).
    void Refresh(int frameId);

private:
    void Edited(QTreeWidgetItem* item, int column);
    void AddEmptyRow();
    void Evaluate(QTreeWidgetItem* item);

    CDebugController& m_debugger;
    int m_frameId = 0;
    int m_generation = 0;
};
