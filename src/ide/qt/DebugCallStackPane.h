#pragma once
// CDebugCallStackPane: the procedures (and GOSUB subroutines) active at the stop, innermost first. Choosing one
// shows its variables and its line.
#include <QTreeWidget>

#include <vector>

#include "ide/debugger/DebugReplies.h"

class CDebugCallStackPane : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDebugCallStackPane(QWidget* parent = nullptr);

    void ShowFrames(const std::vector<DebugFrameRow>& frames);
    int ChosenFrame() const;

Q_SIGNALS:
    void FrameChosen(int index);
};
