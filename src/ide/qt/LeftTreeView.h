#pragma once
// CLeftTreeView: the tree on the left. It shows the program's outline (filled by the window from the editor's text)
// and, after a Compile, the findings of that build with their file and line. Choosing an entry with a line asks the
// window to show that line.
#include <vector>

#include <QString>
#include <QTreeWidget>

#include "ide/Diagnostic.h"

class CLeftTreeView : public QTreeWidget {
    Q_OBJECT
public:
    // One entry of an outline group: its text and its 1-based line.
    struct Entry {
        QString text;
        int line = 0;
    };
    struct Group {
        QString title;
        std::vector<Entry> entries;
    };

    explicit CLeftTreeView(QWidget* parent = nullptr);

    // Replaces the outline part of the tree; empty groups are left out.
    void ShowOutline(const std::vector<Group>& groups);
    // Replaces the findings of the last build; an empty list removes the part.
    void ShowDiagnostics(const std::vector<Diagnostic>& diagnostics);

Q_SIGNALS:
    // An entry was chosen: `file` is empty for the outline (the editor's own text), `line` is 1-based.
    void LineChosen(const QString& file, int line);

private:
    void OnItemChosen(QTreeWidgetItem* item);
    QTreeWidgetItem* ReplaceTopItem(QTreeWidgetItem*& slot, const QString& title, int position);

    QTreeWidgetItem* m_outline = nullptr;
    QTreeWidgetItem* m_diagnostics = nullptr;
};
