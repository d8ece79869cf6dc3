/*
 * Passes the strip's painting, width and clicks to the editor, which knows the geometry and the
 * marks; a press or tooltip position is first turned into a line there.
 */
#include "ide/qt/editor/LineNumberGutter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "ide/qt/editor/CodeEditor.h"

LineNumberGutter::LineNumberGutter(CodeEditor* editor) : QWidget(editor), m_editor(editor) {}

QSize LineNumberGutter::sizeHint() const { return QSize(m_editor->GutterWidth(), 0); }

void LineNumberGutter::paintEvent(QPaintEvent* event) { m_editor->PaintGutter(event); }

void LineNumberGutter::mousePressEvent(QMouseEvent* event) {
    int line = m_editor->LineAtGutterY(event->position().toPoint().y());
    // Tested first, so that a click in the mark column does not also select the line.
    if (event->button() == Qt::LeftButton && line > 0 && event->position().x() < m_editor->MarkColumnWidth()) {
        Q_EMIT m_editor->BreakpointClicked(line);
        return;
    }
    if (event->button() == Qt::LeftButton && line > 0) {
        m_editor->SelectLine(line);
        m_editor->setFocus();
    }
}

bool LineNumberGutter::event(QEvent* event) {
    // The base class hands out the other events; without this call paintEvent and mousePressEvent
    // would not be reached.
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    QString text = m_editor->MarksText(m_editor->LineAtGutterY(help->pos().y()));
    if (text.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), text, this);
    return true;
}
