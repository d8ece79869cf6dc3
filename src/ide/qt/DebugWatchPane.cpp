/*
 * Keeps a two-column table of expressions and fills in their values from the debug adapter. Typing
 * an expression and adding one from code take the same path: the text change reaches Edited, which
 * turns the blank last row into a watch, adds a new blank row and calls Evaluate. Refresh stores
 * the frame and evaluates the rows again. Answers arrive later, so the generation number and the
 * row's text decide whether one is still wanted.
 */
#include "ide/qt/DebugWatchPane.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include "ide/qt/DebugController.h"
#include "ide/qt/IdeWindowTexts.h"

namespace {

constexpr int kEmptyRole = Qt::UserRole; // the row that takes a new expression

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

CDebugWatchPane::CDebugWatchPane(CDebugController& debugger, QWidget* parent) : QTreeWidget(parent), m_debugger(debugger) {
    setObjectName(QStringLiteral("DebugWatch"));
    setHeaderLabels({IdeWindowText::kExpressionColumn, IdeWindowText::kValueColumn});
    setRootIsDecorated(false);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->resizeSection(0, 160);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    AddEmptyRow();
    connect(this, &QTreeWidget::itemChanged, this, &CDebugWatchPane::Edited);
}

void CDebugWatchPane::AddEmptyRow() {
    // Filling in the row would otherwise emit itemChanged and run Edited on a row that is still
    // being built.
    const QSignalBlocker quiet(this);
    auto* row = new QTreeWidgetItem(this, {QString()});
    row->setData(0, kEmptyRole, true);
    row->setData(0, Qt::ToolTipRole, IdeWindowText::kAddWatch);
    row->setForeground(0, palette().brush(QPalette::PlaceholderText));
    row->setFlags(row->flags() | Qt::ItemIsEditable);
}

QStringList CDebugWatchPane::Expressions() const {
    QStringList expressions;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (!topLevelItem(i)->data(0, kEmptyRole).toBool()) expressions << topLevelItem(i)->text(0);
    return expressions;
}

void CDebugWatchPane::AddExpression(const QString& expression) {
    // Relies on the blank row being the last one; the constructor and Edited both keep it there.
    QTreeWidgetItem* empty = topLevelItem(topLevelItemCount() - 1);
    empty->setText(0, expression); // Edited turns it into a watch and adds a new empty row
}

void CDebugWatchPane::Edited(QTreeWidgetItem* item, int column) {
    if (column != 0) return;
    const QString expression = item->text(0).trimmed();
    if (item->data(0, kEmptyRole).toBool()) {
        if (expression.isEmpty()) return;
        // Changing the role and the colour also counts as an item change, and without the blocker
        // Edited would call itself for this row.
        const QSignalBlocker quiet(this);
        item->setData(0, kEmptyRole, false);
        item->setForeground(0, palette().brush(QPalette::Text));
        AddEmptyRow();
    } else if (expression.isEmpty()) {
        delete item;
        return;
    }
    Evaluate(item);
}

void CDebugWatchPane::Refresh(int frameId) {
    m_frameId = frameId;
    // Raised even when frameId is 0, so an answer still under way cannot fill a value that was
    // just cleared.
    ++m_generation;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (item->data(0, kEmptyRole).toBool()) continue;
        const QSignalBlocker quiet(this);
        item->setText(1, QString());
        if (frameId > 0) Evaluate(item);
    }
}

// The answer lands in the row only while it still shows the same stop and expression.
void CDebugWatchPane::Evaluate(QTreeWidgetItem* item) {
    if (m_frameId <= 0) return;
    const QString expression = item->text(0).trimmed();
    const int generation = m_generation;
    // A persistent index follows the row when others are removed and turns invalid when the row
    // itself is deleted, which a plain item pointer would not show.
    QPersistentModelIndex row = indexFromItem(item);
    m_debugger.Client().Evaluate(
        expression.toStdString(), m_frameId, "watch",
        [this, generation, row, expression](bool success, const nlohmann::json& body, const std::string& message) {
            if (generation != m_generation || !row.isValid()) return;
            QTreeWidgetItem* item = itemFromIndex(row);
            // The generation does not change when a row is edited: if `a` becomes `b` during one
            // stop, the late answer for `a` is dropped here by its text.
            if (!item || item->text(0).trimmed() != expression) return;
            const QSignalBlocker quiet(this);
            // Without a text result the adapter's message takes the value's place; a failed
            // request is also shown in the placeholder colour.
            const std::string value = success && body.is_object() && body.contains("result") && body["result"].is_string()
                                          ? body["result"].get<std::string>()
                                          : message;
            item->setText(1, FromUtf8(value));
            item->setForeground(1, palette().brush(success ? QPalette::Text : QPalette::PlaceholderText));
        });
}
