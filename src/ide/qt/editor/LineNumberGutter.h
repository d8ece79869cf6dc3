#pragma once
// LineNumberGutter: the strip left of the editor's text where the line numbers and the build's marks stand. The
// editor paints it; a click on a number selects that line, one left of the numbers (on the debugger's column) asks for a breakpoint, and resting the pointer on a mark shows its message.
#include <QWidget>

class CodeEditor;

class LineNumberGutter : public QWidget {
    Q_OBJECT
public:
    explicit LineNumberGutter(CodeEditor* editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    CodeEditor* m_editor;
};
