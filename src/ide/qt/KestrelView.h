#pragma once
// CKestrelView: the window's source editor, the kit's CodeEditor (gutter, current line, BASIC colours; long lines
// wrap at the pane's edge, no horizontal scrolling). The window adds what the document and the tree pane need.
#include "ide/qt/editor/CodeEditor.h"

class CKestrelView : public CodeEditor {
    Q_OBJECT
public:
    explicit CKestrelView(QWidget* parent = nullptr);

    // Selects the 1-based `line` (clamped to the text), scrolls it into view and gives the editor the focus.
    void SelectLine(int line);
    // The text exactly as held: lines end in a line feed, every other character (no-break spaces too) unchanged.
    QString EditorText() const;
    // The same text as lines, without their ends.
    QStringList EditorLines() const;
};
