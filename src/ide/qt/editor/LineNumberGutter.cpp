#include "ide/qt/editor/LineNumberGutter.h"

#include "ide/qt/editor/CodeEditor.h"

LineNumberGutter::LineNumberGutter(CodeEditor* editor) : QWidget(editor), m_editor(editor) {}

QSize LineNumberGutter::sizeHint() const { return QSize(m_editor->gutterWidth(), 0); }

void LineNumberGutter::paintEvent(QPaintEvent* event) { m_editor->paintGutter(event); }
