/*
 * Lists stack frames one per row in the order given, so a row's index is also the frame's index in
 * the vector passed to ShowFrames. Both FrameChosen and ChosenFrame report that index, with -1
 * from ChosenFrame when no row is current.
 */
#include "ide/qt/DebugCallStackPane.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QSignalBlocker>

#include "ide/qt/IdeWindowTexts.h"

CDebugCallStackPane::CDebugCallStackPane(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("DebugCallStack"));
    setHeaderLabels({IdeWindowText::kProcedureColumn, IdeWindowText::kPlaceColumn});
    setRootIsDecorated(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item is null when the current row goes away without a successor, and then nothing is
        // chosen.
        if (item) Q_EMIT FrameChosen(indexOfTopLevelItem(item));
    });
}

// The innermost frame is chosen, quietly: the window shows it already.
void CDebugCallStackPane::ShowFrames(const std::vector<DebugFrameRow>& frames) {
    const QSignalBlocker quiet(this);
    clear();
    for (const DebugFrameRow& frame : frames) {
        const QString file = QFileInfo(QString::fromStdString(frame.file)).fileName();
        new QTreeWidgetItem(this, {QString::fromStdString(frame.name), IdeWindowText::kPlaceOfLine.arg(file).arg(frame.line)});
    }
    if (topLevelItemCount() > 0) setCurrentItem(topLevelItem(0));
}

int CDebugCallStackPane::ChosenFrame() const { return currentItem() ? indexOfTopLevelItem(currentItem()) : -1; }
