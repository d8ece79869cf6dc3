#pragma once
// CKestrelView: the source editor. Plain text; long lines wrap at the pane's edge, so there is no horizontal
// scrolling. It reports the caret's line and column for the status bar and can select a whole line, which the tree
// pane uses to show where a finding or a procedure is.
#include <QPlainTextEdit>

class CKestrelView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CKestrelView(QWidget* parent = nullptr);

    // Moves the caret to the 1-based `line`, selects it and scrolls it into view; lines past the end select the last.
    void SelectLine(int line);
    // The text exactly as held: lines end in a line feed, every other character (no-break spaces too) unchanged.
    QString EditorText() const;

Q_SIGNALS:
    // 1-based line and column of the caret.
    void CaretMoved(int line, int column);

private:
    void ReportCaret();
};
