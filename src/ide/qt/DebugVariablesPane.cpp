/*
 * Shows the scopes of a stack frame as a tree whose contents are fetched from the debug client
 * piece by piece. ShowFrame asks for the scopes, Expand asks for an item's children the first time
 * it opens, and Fill adds the rows when the answer comes. Edited sends a changed value to the
 * client and settles the cell by the reply. Requests remember m_generation, which Forget raises,
 * so answers for a tree already cleared are dropped. Rows are added with signals blocked, because
 * itemChanged is wired to Edited.
 */
#include "ide/qt/DebugVariablesPane.h"

#include <algorithm>

#include <QHeaderView>
#include <QMenu>
#include <QTreeWidgetItemIterator>
#include <QPointer>
#include <QSignalBlocker>

#include "ide/qt/DebugController.h"
#include "ide/qt/IdeWindowTexts.h"

namespace {

constexpr int kReferenceRole = Qt::UserRole;     // what the item opens into (0: nothing)
constexpr int kContainerRole = Qt::UserRole + 1; // the scope or array the item stands in
constexpr int kFilledRole = Qt::UserRole + 2;
constexpr int kShownRole = Qt::UserRole + 3; // the name and value as the adapter gave them
constexpr int kWatchedRole = Qt::UserRole + 4; // a data breakpoint watches it

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

CDebugVariablesPane::CDebugVariablesPane(CDebugController& debugger, QWidget* parent)
    : QTreeWidget(parent), m_debugger(debugger) {
    setObjectName(QStringLiteral("DebugVariables"));
    setHeaderLabels({IdeWindowText::kNameColumn, IdeWindowText::kValueColumn, IdeWindowText::kTypeColumn});
    setColumnCount(3);
    header()->setSectionResizeMode(NameColumn, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(this, &QTreeWidget::itemExpanded, this, &CDebugVariablesPane::Expand);
    connect(this, &QTreeWidget::itemChanged, this, &CDebugVariablesPane::Edited);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CDebugVariablesPane::OfferMenu);
}

void CDebugVariablesPane::OfferMenu(const QPoint& at) {
    QTreeWidgetItem* item = itemAt(at);
    // Scopes have no parent and arrays have a reference above 0; neither gets a menu.
    if (!item || !item->parent() || item->data(0, kReferenceRole).toLongLong() > 0) return;
    QMenu menu(this);
    QAction* watch = menu.addAction(IdeWindowText::kBreakWhenChanged);
    watch->setCheckable(true);
    watch->setChecked(item->data(0, kWatchedRole).toBool());
    if (menu.exec(viewport()->mapToGlobal(at)) == watch) ToggleWatch(item);
}

void CDebugVariablesPane::ToggleWatch(QTreeWidgetItem* item) {
    // Only the client is told; the row's icon and kWatchedRole are set by ShowWatched.
    m_debugger.Client().ToggleDataBreakpoint(item->data(0, kContainerRole).toLongLong(),
                                             item->text(NameColumn).toStdString());
}

// By name: the adapter's watches are per variable, and a name stands once in a scope.
void CDebugVariablesPane::ShowWatched() {
    const std::vector<std::string>& watched = m_debugger.Client().DataBreakpoints();
    const QSignalBlocker quiet(this);
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (!item->parent()) continue;
        const bool on = std::find(watched.begin(), watched.end(), item->text(NameColumn).toStdString()) != watched.end();
        item->setData(0, kWatchedRole, on);
        item->setIcon(NameColumn, on ? QIcon(QStringLiteral(":/icons/debug-breakpoint.svg")) : QIcon());
    }
}

void CDebugVariablesPane::Forget() {
    // Pending callbacks hold raw item pointers, which clear() makes invalid. A Fill sent in
    // generation 4 finds 5 here when its answer arrives, and returns before it touches its parent
    // item.
    ++m_generation;
    clear();
}

// The registers stay closed: most users look at their own variables first.
void CDebugVariablesPane::ShowFrame(int frameId) {
    // Forget comes before the generation is captured; the other way round, this request's own
    // answer would be dropped.
    Forget();
    const int generation = m_generation;
    m_debugger.Client().Scopes(frameId, [this, generation](const std::vector<DebugScopeRow>& scopes) {
        if (generation != m_generation) return;
        const QSignalBlocker quiet(this);
        for (const DebugScopeRow& scope : scopes) {
            auto* item = new QTreeWidgetItem(this, {FromUtf8(scope.name)});
            item->setData(0, kReferenceRole, qint64(scope.reference));
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            if (scope.name != "Registers") item->setExpanded(true);
        }
        // The blocker above also silences itemExpanded, so the scopes opened in the loop are
        // filled by hand. Registers is filled when the user opens it.
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (topLevelItem(i)->isExpanded()) Expand(topLevelItem(i));
    });
}

void CDebugVariablesPane::Expand(QTreeWidgetItem* item) {
    if (item->data(0, kFilledRole).toBool()) return;
    // Marked before the answer comes, so closing and reopening the item meanwhile does not fetch
    // the rows twice.
    item->setData(0, kFilledRole, true);
    Fill(item, item->data(0, kReferenceRole).toLongLong());
}

void CDebugVariablesPane::Fill(QTreeWidgetItem* parent, qint64 reference) {
    if (reference <= 0) return;
    const int generation = m_generation;
    m_debugger.Client().Variables(reference, [this, generation, parent, reference](const std::vector<DebugVariableRow>& rows) {
        if (generation != m_generation) return;
        const QSignalBlocker quiet(this);
        // Plain variables first, arrays after them: an array opened must not push the rest out of view.
        std::vector<DebugVariableRow> ordered(rows);
        // Stable, so each group keeps the adapter's order: A, array T, B becomes A, B, T.
        std::stable_partition(ordered.begin(), ordered.end(), [](const DebugVariableRow& row) { return row.reference <= 0; });
        for (const DebugVariableRow& row : ordered) {
            auto* item = new QTreeWidgetItem(parent, {FromUtf8(row.name), FromUtf8(row.value), FromUtf8(row.type)});
            item->setData(0, kReferenceRole, qint64(row.reference));
            // SetVariable and ToggleDataBreakpoint are given a variable as its container's
            // reference plus its name, so each row keeps the reference it was fetched with.
            item->setData(0, kContainerRole, reference);
            item->setData(NameColumn, kShownRole, item->text(NameColumn));
            item->setData(ValueColumn, kShownRole, item->text(ValueColumn));
            if (row.reference > 0) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            else item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        // An empty answer takes the expand arrow away.
        if (rows.empty()) parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        ShowWatched();
    });
}

// Only the value column takes an edit; the adapter's answer is what the item shows, and a refused value goes back
// to what it was.
void CDebugVariablesPane::Edited(QTreeWidgetItem* item, int column) {
    if (column != ValueColumn) {
        const QSignalBlocker quiet(this);
        item->setText(column, item->data(column, kShownRole).toString());
        return;
    }
    const qint64 container = item->data(0, kContainerRole).toLongLong();
    const int generation = m_generation;
    QPointer<CDebugVariablesPane> self(this);
    m_debugger.Client().SetVariable(
        container, item->text(NameColumn).toStdString(), item->text(ValueColumn).toStdString(),
        [this, self, generation, item](bool success, const nlohmann::json& body, const std::string& message) {
            // The self pointer is tested first, since reading m_generation needs a living pane; an
            // unchanged generation then means the tree has not been cleared under the item.
            if (!self || generation != m_generation) return;
            {
                // The block ends before the signals below, which it would swallow, since they are
                // emitted by this same object.
                const QSignalBlocker quiet(this);
                // Typed 07 and answered "7", the cell shows 7; a success without a string value
                // leaves the typed text.
                if (success && body.is_object() && body.contains("value") && body["value"].is_string())
                    item->setText(ValueColumn, FromUtf8(body["value"].get<std::string>()));
                if (!success) item->setText(ValueColumn, item->data(ValueColumn, kShownRole).toString());
                // What the cell now shows becomes the text a later refusal returns to.
                item->setData(ValueColumn, kShownRole, item->text(ValueColumn));
            }
            if (success) Q_EMIT ValueChanged();
            else Q_EMIT Refused(FromUtf8(message));
        });
}

// The scope matches by prefix and the name exactly, so "Local" finds a scope called "Locals". Only
// direct children already fetched are searched; a scope not yet filled contributes nothing, and
// the result is null when no row matches.
QTreeWidgetItem* CDebugVariablesPane::Find(const QString& scope, const QString& name) const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        if (!top->text(NameColumn).startsWith(scope)) continue;
        for (int j = 0; j < top->childCount(); ++j)
            if (top->child(j)->text(NameColumn) == name) return top->child(j);
    }
    return nullptr;
}
