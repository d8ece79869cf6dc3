#pragma once
// CDebugVariablesPane: the stopped program's variables in the adapter's scopes (the frame's locals, the globals,
// the machine's registers). An array opens into its elements when expanded; a value is changed by editing it,
// which the adapter applies (setVariable) and answers with the value as the program now holds it. The context menu
// of a variable watches it: the program stops after a statement that changed it (a data breakpoint, marked red).
#include <QTreeWidget>

class CDebugController;

class CDebugVariablesPane : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { NameColumn, ValueColumn, TypeColumn };

    explicit CDebugVariablesPane(CDebugController& debugger, QWidget* parent = nullptr);

    // The scopes of frame `frameId`; the locals and globals open at once.
    void ShowFrame(int frameId);
    void Forget();
    // The item of a variable by its name under the scope named `scope` (for tests and the hover), or null.
    QTreeWidgetItem* Find(const QString& scope, const QString& name) const;
    // Watches the variable of `item`, or stops watching it (the context menu's Break When Value Changes).
    void ToggleWatch(QTreeWidgetItem* item);
    // Marks the variables watched now.
    void ShowWatched();

Q_SIGNALS:
    // A value was changed: the watches and the hover may tell another story now.
    void ValueChanged();
    void Refused(const QString& message);

private:
    void Fill(QTreeWidgetItem* parent, qint64 reference);
    void Expand(QTreeWidgetItem* item);
    void Edited(QTreeWidgetItem* item, int column);
    void OfferMenu(const QPoint& at);

    CDebugController& m_debugger;
    int m_generation = 0; // answers to an older stop's requests are dropped
};
