#include "ide/qt/InfoView.h"

CInfoView::CInfoView(QWidget* parent) : QListWidget(parent) {
    setObjectName("InfoView");
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // A list widget has no grid of its own: a rule under each row gives the report list's grid lines.
    setStyleSheet("QListWidget::item { border-bottom: 1px solid palette(midlight); padding: 1px 4px; }");
}

void CInfoView::ClearMessages() { clear(); }

void CInfoView::AddMessage(const std::string& line) {
    insertItem(0, QString::fromStdString(line));
}

QStringList CInfoView::Lines() const {
    QStringList lines;
    for (int row = 0; row < count(); ++row) lines << item(row)->text();
    return lines;
}
