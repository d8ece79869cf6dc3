#pragma once
// LineNumberGutter: the strip left of the editor's text where the line numbers stand. The editor paints it; this
// widget only gives it a place and a size.
#include <QWidget>

class CodeEditor;

class LineNumberGutter : public QWidget {
    Q_OBJECT
public:
    explicit LineNumberGutter(CodeEditor* editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CodeEditor* m_editor;
};
