#include "ide/qt/KestrelView.h"

#include <QFontDatabase>
#include <QTextBlock>

CKestrelView::CKestrelView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("KestrelView");
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CKestrelView::ReportCaret);
}

void CKestrelView::SelectLine(int line) {
    const QTextBlock block = document()->findBlockByNumber(qBound(0, line - 1, document()->blockCount() - 1));
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    centerCursor();
    setFocus(Qt::OtherFocusReason);
}

// toPlainText() would turn no-break spaces into blanks; the raw text keeps them and only the paragraph separators
// between the editor's lines become line feeds.
QString CKestrelView::EditorText() const {
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void CKestrelView::ReportCaret() {
    const QTextCursor cursor = textCursor();
    Q_EMIT CaretMoved(cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
}
