#include "ide/qt/InfoView.h"

#include <algorithm>

#include "ide/qt/IdeWindowTexts.h"

CInfoView::CInfoView(QWidget* parent) : QListWidget(parent) {
    setObjectName("InfoView");
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // A list widget has no grid of its own: a rule under each row gives the report list's grid lines.
    setStyleSheet("QListWidget::item { border-bottom: 1px solid palette(midlight); padding: 1px 4px; }");
}

void CInfoView::ClearMessages() {
    clear();
    m_hidden = 0;
    m_hiddenRow = nullptr;
}

void CInfoView::AddRunLines(const QStringList& lines, qint64 dropped) {
    if (m_hiddenRow) delete takeItem(row(m_hiddenRow));
    m_hiddenRow = nullptr;
    // Of a batch larger than the list only its newest lines can be shown.
    const qsizetype skipped = std::max<qsizetype>(0, lines.size() - kMaxRunRows);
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
    m_hiddenRow = new QListWidgetItem(IdeWindowText::kLinesNotShown.arg(m_hidden));
    m_hiddenRow->setForeground(palette().color(QPalette::PlaceholderText));
    addItem(m_hiddenRow);
}

void CInfoView::AddMessage(const std::string& line) {
    insertItem(0, QString::fromStdString(line));
}

QStringList CInfoView::Lines() const {
    QStringList lines;
    for (int row = 0; row < count(); ++row) lines << item(row)->text();
    return lines;
}
