/*
 * Builds the tree's two top-level parts, the outline and the build findings, each thrown away and
 * rebuilt whole when new data comes. Entries carry their line, and findings also their file, as
 * hidden item data; a click or activation reads these back and emits LineChosen. Headings hold no
 * line, so choosing one does nothing.
 */
#include "ide/qt/LeftTreeView.h"

#include <algorithm>

#include <QFileInfo>
#include <QHeaderView>

namespace {

constexpr int kLineRole = Qt::UserRole;
constexpr int kFileRole = Qt::UserRole + 1;

QString DiagnosticText(const Diagnostic& d) {
    QString text = d.severity == DiagnosticSeverity::Warning ? QStringLiteral("warning") : QStringLiteral("error");
    if (d.line > 0) text = QStringLiteral("%1 (line %2)").arg(text).arg(d.line);
    if (!d.file.empty()) text += QStringLiteral(" %1").arg(QFileInfo(QString::fromStdString(d.file)).fileName());
    return text + QStringLiteral(": ") + QString::fromStdString(d.message);
}

} // namespace

CLeftTreeView::CLeftTreeView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("LeftTreeView");
    setHeaderHidden(true);
    setColumnCount(1);
    // Long items end in an ellipsis within the pane; the tooltip has the whole text.
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::Stretch);
    connect(this, &QTreeWidget::itemClicked, this, &CLeftTreeView::OnItemChosen);
    connect(this, &QTreeWidget::itemActivated, this, &CLeftTreeView::OnItemChosen);
}

// The build's findings stay above the outline, where they are seen first.
void CLeftTreeView::ShowOutline(const std::vector<Group>& groups) {
    QTreeWidgetItem* top = ReplaceTopItem(m_outline, QStringLiteral("Outline"), m_diagnostics ? 1 : 0);
    // Also true for an empty list, so having no groups at all shows the placeholder too.
    if (std::all_of(groups.begin(), groups.end(), [](const Group& g) { return g.entries.empty(); })) {
        auto* none = new QTreeWidgetItem(top, QStringList(QStringLiteral("(empty)")));
        none->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
    }
    for (const Group& group : groups) {
        if (group.entries.empty()) continue;
        auto* groupItem = new QTreeWidgetItem(top, QStringList(group.title));
        for (const Entry& entry : group.entries) {
            auto* item = new QTreeWidgetItem(groupItem, QStringList(entry.text));
            item->setData(0, kLineRole, entry.line);
            item->setToolTip(0, QStringLiteral("%1 (line %2)").arg(entry.text).arg(entry.line));
        }
    }
    expandAll();
}

void CLeftTreeView::ShowDiagnostics(const std::vector<Diagnostic>& diagnostics) {
    if (diagnostics.empty()) {
        delete m_diagnostics;
        // Must be null again: ShowOutline takes its position from this pointer.
        m_diagnostics = nullptr;
        return;
    }
    QTreeWidgetItem* top = ReplaceTopItem(m_diagnostics, QStringLiteral("Build"), 0);
    for (const Diagnostic& d : diagnostics) {
        auto* item = new QTreeWidgetItem(top, QStringList(DiagnosticText(d)));
        // A finding without a line stores 0, which OnItemChosen ignores.
        item->setData(0, kLineRole, d.line);
        item->setData(0, kFileRole, QString::fromStdString(d.file));
        item->setToolTip(0, item->text(0));
    }
    top->setExpanded(true);
}

// Deleting the old item also takes it and its children out of the tree; on the first call the slot
// is null and the delete does nothing.
QTreeWidgetItem* CLeftTreeView::ReplaceTopItem(QTreeWidgetItem*& slot, const QString& title, int position) {
    delete slot;
    slot = new QTreeWidgetItem(QStringList(title));
    insertTopLevelItem(position, slot);
    return slot;
}

// Data that was not set reads as 0 and as an empty string, so outline entries report no file.
void CLeftTreeView::OnItemChosen(QTreeWidgetItem* item) {
    const int line = item ? item->data(0, kLineRole).toInt() : 0;
    if (line > 0) Q_EMIT LineChosen(item->data(0, kFileRole).toString(), line);
}
