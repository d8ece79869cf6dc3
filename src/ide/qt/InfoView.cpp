/*
 * Shows build messages, findings and a run's output in one list, newest row on top. Texts enter at
 * row 0; only the row counting hidden lines goes to the bottom. Data roles on the rows tell a
 * clickable finding from a plain line and the window's own rows from the system's. Run output is
 * capped, and m_hidden and m_hiddenRow carry the count of what was left out from one batch to the
 * next.
 */
#include "ide/qt/InfoView.h"

#include <algorithm>

#include "ide/BuildDiagnostics.h"
#include "ide/qt/IdeWindowTexts.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

constexpr int kFileRole = Qt::UserRole;
constexpr int kLineRole = Qt::UserRole + 1;
constexpr int kAddedRole = Qt::UserRole + 2; // a row the window added, not one of the system's lines

} // namespace

CInfoView::CInfoView(QWidget* parent) : QListWidget(parent) {
    setObjectName("InfoView");
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(this, &QListWidget::itemClicked, this, &CInfoView::ChooseRow);
    connect(this, &QListWidget::itemActivated, this, &CInfoView::ChooseRow);
    setUniformItemSizes(true);
    // A list widget has no grid of its own: a rule under each row gives the report list's grid lines.
    setStyleSheet("QListWidget::item { border-bottom: 1px solid palette(midlight); padding: 1px 4px; }");
}

void CInfoView::ClearMessages() {
    // Deletes the counting row too, so m_hiddenRow must be reset or the next batch would use a
    // dead pointer.
    clear();
    m_hidden = 0;
    m_hiddenRow = nullptr;
}

void CInfoView::AddRunLines(const QStringList& lines, qint64 dropped) {
    // The counting row comes out first so that it is neither counted as output nor left above
    // older lines. takeItem hands over ownership, hence the delete.
    if (m_hiddenRow) delete takeItem(row(m_hiddenRow));
    m_hiddenRow = nullptr;
    // Of a batch larger than the list only its newest lines can be shown.
    const qsizetype skipped = std::max<qsizetype>(0, lines.size() - kMaxRunRows);
    // With 300 rows present, 800 new lines and 5 dropped: skipped is 0 and m_hidden grows by 5;
    // keep is 200, so 100 old rows go and the count grows to 105. A batch of 1200 skips its first
    // 200 and leaves no old row.
    m_hidden += dropped + skipped;
    QStringList newestFirst;
    newestFirst.reserve(lines.size() - skipped);
    for (qsizetype i = lines.size() - 1; i >= skipped; --i) newestFirst << lines[i];
    // The rows that the new ones push out go first, all at once when they are all of them.
    const int keep = std::max(0, kMaxRunRows - int(newestFirst.size()));
    if (count() > keep) {
        m_hidden += count() - keep;
        if (keep == 0) clear();
        while (count() > keep) delete takeItem(count() - 1);
    }
    insertItems(0, newestFirst);
    ShowHiddenCount();
}

void CInfoView::ShowHiddenCount() {
    if (m_hidden == 0) return;
    // Made anew after each batch, since its number is the total since the last ClearMessages.
    m_hiddenRow = new QListWidgetItem(IdeWindowText::kLinesNotShown.arg(m_hidden));
    m_hiddenRow->setForeground(palette().color(QPalette::PlaceholderText));
    addItem(m_hiddenRow);
}

void CInfoView::AddMessage(const std::string& line) {
    insertItem(0, QString::fromStdString(line));
}

// Inserting at row 0 reverses the findings: the last one stands highest, under the total, which
// goes in after the loop.
void CInfoView::AddFindings(const std::vector<Diagnostic>& findings, const std::string& sourcePath) {
    int errors = 0, warnings = 0;
    for (const Diagnostic& finding : findings) {
        (finding.severity == DiagnosticSeverity::Error ? errors : warnings)++;
        const std::string shown = finding.file == sourcePath ? QFileInfo(QString::fromStdString(sourcePath)).fileName().toStdString()
                                                             : finding.file;
        auto* row = new QListWidgetItem(QString::fromStdString(FormatDiagnostic(finding, shown)));
        // An empty file name means the source itself, so the row does not depend on the source's
        // path.
        row->setData(kFileRole, QString::fromStdString(finding.file == sourcePath ? std::string() : finding.file));
        row->setData(kLineRole, finding.line);
        row->setToolTip(row->text());
        row->setData(kAddedRole, true);
        insertItem(0, row);
    }
    auto* total = new QListWidgetItem(
        IdeWindowText::kFindingCount.arg(errors).arg(errors == 1 ? "" : "s").arg(warnings).arg(warnings == 1 ? "" : "s"));
    total->setData(kAddedRole, true);
    insertItem(0, total);
}

void CInfoView::AddFindingRow(const QString& text, const QString& file, int line) {
    auto* row = new QListWidgetItem(text);
    row->setData(kFileRole, file);
    row->setData(kLineRole, line);
    row->setData(kAddedRole, true);
    row->setToolTip(text);
    insertItem(0, row);
}

// Only rows with a line of 1 or more emit; totals and plain messages do nothing.
void CInfoView::ChooseRow(QListWidgetItem* item) {
    if (!item || item->data(kLineRole).toInt() <= 0) return;
    Q_EMIT FindingChosen(item->data(kFileRole).toString(), item->data(kLineRole).toInt());
}

QString CInfoView::SelectedText() const {
    QStringList rows;
    // Walks the rows by index because selectedItems() promises no top-to-bottom order.
    for (int row = 0; row < count(); ++row)
        if (item(row)->isSelected()) rows << item(row)->text();
    return rows.join(QLatin1Char('\n'));
}

void CInfoView::CopySelection() const { QGuiApplication::clipboard()->setText(SelectedText()); }

void CInfoView::CopyAll() const { QGuiApplication::clipboard()->setText(Lines().join(QLatin1Char('\n'))); }

void CInfoView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    // Other keys keep the list's own handling, such as moving the selection.
    QListWidget::keyPressEvent(event);
}

void CInfoView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(IdeWindowText::kCopyRows, this, &CInfoView::CopySelection);
    copy->setEnabled(!selectedItems().isEmpty());
    menu.addAction(IdeWindowText::kCopyAllRows, this, &CInfoView::CopyAll)->setEnabled(count() > 0);
    menu.exec(event->globalPos());
}

QStringList CInfoView::SystemLines() const {
    QStringList lines;
    // A row without kAddedRole yields an invalid QVariant, which reads as false, so plain messages
    // need no mark.
    for (int row = 0; row < count(); ++row)
        if (!item(row)->data(kAddedRole).toBool()) lines << item(row)->text();
    return lines;
}

QStringList CInfoView::Lines() const {
    QStringList lines;
    for (int row = 0; row < count(); ++row) lines << item(row)->text();
    return lines;
}
