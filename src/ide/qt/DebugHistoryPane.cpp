/*
 * Rebuilds the table from a history snapshot and marks the place where the program stands. The
 * marked row is bold, has an arrow, becomes current and is scrolled to the middle; its number
 * stays in m_marked, which is -1 when nothing is marked. Each call starts from an empty table.
 */
#include "ide/qt/DebugHistoryPane.h"

#include <QFileInfo>
#include <QHeaderView>

#include "ide/qt/IdeWindowTexts.h"

CDebugHistoryPane::CDebugHistoryPane(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("DebugHistory"));
    setHeaderLabels({QStringLiteral("#"), IdeWindowText::kStatementColumn, IdeWindowText::kWrittenColumn});
    setRootIsDecorated(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

void CDebugHistoryPane::ShowHistory(const DebugHistoryView& history) {
    clear();
    m_marked = -1;
    if (!history.available) {
        new QTreeWidgetItem(this, {QString(), IdeWindowText::kNoHistory});
        return;
    }
    for (const DebugHistoryEntry& entry : history.entries) {
        const QString file = QFileInfo(QString::fromStdString(entry.file)).fileName();
        // For variable X and value 5 this reads X = 5; a statement that wrote no variable leaves
        // it empty.
        QString written = entry.variable.empty() ? QString() : QString::fromStdString(entry.variable + " = " + entry.value);
        if (entry.fast) written += (written.isEmpty() ? QString() : QStringLiteral("  ")) + IdeWindowText::kRanAtFullSpeed;
        auto* item = new QTreeWidgetItem(
            this, {QString::number(entry.index), IdeWindowText::kPlaceOfLine.arg(file).arg(entry.line), written});
        // The position is compared with the entry's own index, not its row: with entries 40 to 42,
        // position 41 marks row 1. Position 43 matches none and, being above the last index, gets
        // the extra row 3 below.
        if (entry.index != history.position) continue;
        QFont bold = item->font(0);
        bold.setBold(true);
        for (int column = 0; column < columnCount(); ++column) item->setFont(column, bold);
        item->setText(0, QStringLiteral("▶ ") + item->text(0));
        m_marked = indexOfTopLevelItem(item);
    }
    // At the live end the position is past the newest entry: the statement about to run.
    if (m_marked < 0 && !history.entries.empty() && history.position > history.entries.back().index) {
        auto* now = new QTreeWidgetItem(this, {QStringLiteral("▶"), IdeWindowText::kHistoryLiveEnd});
        QFont bold = now->font(0);
        bold.setBold(true);
        for (int column = 0; column < columnCount(); ++column) now->setFont(column, bold);
        m_marked = indexOfTopLevelItem(now);
    }
    if (m_marked >= 0) {
        setCurrentItem(topLevelItem(m_marked));
        scrollToItem(topLevelItem(m_marked), QAbstractItemView::PositionAtCenter);
    }
}
