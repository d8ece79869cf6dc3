#include "ide/qt/KestrelView.h"

#include <QTextBlock>

CKestrelView::CKestrelView(QWidget* parent) : CodeEditor(parent) { setObjectName("KestrelView"); }

void CKestrelView::SelectLine(int line) {
    CodeEditor::SelectLine(line);
    setFocus(Qt::OtherFocusReason);
}

// toPlainText() would turn no-break spaces into blanks; the raw text keeps them and only the paragraph separators
// between the editor's lines become line feeds.
QString CKestrelView::EditorText() const {
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// A block's text is the line as typed: no-break spaces and line separators stay what they are.
QStringList CKestrelView::EditorLines() const {
    QStringList lines;
    lines.reserve(document()->blockCount());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) lines.push_back(block.text());
    return lines;
}
