/*
 * Shows the breakpoint list as an editable table and writes the user's edits straight back into
 * it. ShowBreakpoints rebuilds the rows from the list; each row carries its file and set line, by
 * which Changed finds the breakpoint again. After storing an edit, Changed emits Edited with the
 * file. The pane holds a reference to the list, which must therefore outlive it.
 */
#include "ide/qt/DebugBreakpointsPane.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QSignalBlocker>

#include "ide/debugger/DebugBreakpointList.h"
#include "ide/qt/IdeWindowTexts.h"

namespace {

constexpr int kFileRole = Qt::UserRole;
constexpr int kLineRole = Qt::UserRole + 1; // the line the breakpoint was set on: its key in the list

} // namespace

CDebugBreakpointsPane::CDebugBreakpointsPane(CDebugBreakpointList& breakpoints, QWidget* parent)
    : QTreeWidget(parent), m_breakpoints(breakpoints) {
    setObjectName(QStringLiteral("DebugBreakpoints"));
    setHeaderLabels({IdeWindowText::kPlaceColumn, IdeWindowText::kConditionColumn, IdeWindowText::kHitCountColumn,
                     IdeWindowText::kLogMessageColumn});
    setRootIsDecorated(false);
    header()->setSectionResizeMode(PlaceColumn, QHeaderView::ResizeToContents);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    connect(this, &QTreeWidget::itemChanged, this, &CDebugBreakpointsPane::Changed);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == PlaceColumn)
            Q_EMIT LineWanted(item->data(0, kFileRole).toString(), item->data(0, kLineRole).toInt());
    });
}

void CDebugBreakpointsPane::ShowBreakpoints() {
    // Filling rows sets data and check states, which would raise itemChanged; without the block
    // Changed would take them for edits and emit Edited.
    const QSignalBlocker quiet(this);
    clear();
    for (const std::string& file : m_breakpoints.Files()) {
        const QString name = QFileInfo(QString::fromStdString(file)).fileName();
        for (const DebugBreakpoint& b : m_breakpoints.Of(file)) {
            const QString place = b.ShownLine() == b.line
                                      ? IdeWindowText::kPlaceOfLine.arg(name).arg(b.line)
                                      : IdeWindowText::kBreakpointMoved.arg(name).arg(b.ShownLine()).arg(b.line);
            auto* item = new QTreeWidgetItem(this, {place, QString::fromStdString(b.condition),
                                                    QString::fromStdString(b.hitCondition),
                                                    QString::fromStdString(b.logMessage)});
            item->setData(0, kFileRole, QString::fromStdString(file));
            item->setData(0, kLineRole, b.line);
            item->setFlags((item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
            item->setCheckState(PlaceColumn, b.enabled ? Qt::Checked : Qt::Unchecked);
            if (!b.message.empty()) item->setToolTip(PlaceColumn, QString::fromStdString(b.message));
        }
    }
}

void CDebugBreakpointsPane::Changed(QTreeWidgetItem* item, int column) {
    const QString file = item->data(0, kFileRole).toString();
    // Looked up anew on each edit, so rows hold no pointers into the list; a breakpoint no longer
    // found there is ignored.
    DebugBreakpoint* b = m_breakpoints.Find(file.toStdString(), item->data(0, kLineRole).toInt());
    if (!b) return;
    // Trimmed, so a cell holding only blanks stores an empty string.
    const std::string text = item->text(column).trimmed().toStdString();
    switch (column) {
    case PlaceColumn: b->enabled = item->checkState(PlaceColumn) == Qt::Checked; break;
    case ConditionColumn: b->condition = text; break;
    case HitCountColumn: b->hitCondition = text; break;
    case LogMessageColumn: b->logMessage = text; break;
    default: return;
    }
    Q_EMIT Edited(file);
}
