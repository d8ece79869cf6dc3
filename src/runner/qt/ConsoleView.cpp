#include "runner/qt/ConsoleView.h"

#include <algorithm>

#include <QScrollBar>
#include <QTextCursor>

namespace {

// Model bytes as the view shows them: CR LF (or a CR alone) becomes one line break; other bytes are Latin-1.
QString ShownText(const std::string& bytes, std::size_t from) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(bytes.size() - from));
    for (std::size_t i = from; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        shown += (c == '\r') ? QChar('\n') : QChar::fromLatin1(c);
    }
    return shown;
}

}  // namespace

CConsoleView::CConsoleView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

std::size_t CConsoleView::ShownLength(const std::string& bytes, std::size_t from) {
    std::size_t length = bytes.size() - from;
    for (std::size_t i = from; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == '\r' && bytes[i + 1] == '\n')
            --length;
    }
    return length;
}

void CConsoleView::Mirror(const std::string& text, std::size_t from) {
    from = std::min({from, text.size(), mirrored_.size()});
    // Keep both halves of a line break together: restart at its CR when the change begins just after it.
    if (from > 0 && mirrored_[from - 1] == '\r')
        --from;
    const std::size_t keptLength = shownLength_ - ShownLength(mirrored_, from);

    QTextCursor cursor(document());
    cursor.setPosition(static_cast<int>(keptLength));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(ShownText(text, from));

    mirrored_.resize(from);
    mirrored_.append(text, from);
    shownLength_ = keptLength + ShownLength(mirrored_, from);

    setTextCursor(cursor);
    ensureCursorVisible();
}
