#include "runner/qt/ConsoleView.h"

#include <algorithm>
#include <string_view>

#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>

#include "util/Utf8.h"

namespace {

constexpr int kTextCursorWidth = 2;

// How the view shows the model's bytes: CR LF (or a CR alone) is one line break, the rest is UTF-8 (an ill-formed
// piece shows as U+FFFD). `visit` gets each shown character; the text is read from byte `from`, a unit start.
template <typename Visit>
void ForEachShown(std::string_view bytes, std::size_t from, Visit visit) {
    for (std::size_t i = from; i < bytes.size();) {
        if (bytes[i] == '\r') {
            const bool pair = i + 1 < bytes.size() && bytes[i + 1] == '\n';
            visit(char32_t('\n'));
            i += pair ? 2 : 1;
            continue;
        }
        const Utf8Unit unit = DecodeUtf8(bytes, i);
        visit(unit.character);
        i += unit.length;
    }
}

QString ShownText(std::string_view bytes, std::size_t from) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(bytes.size() - from));
    ForEachShown(bytes, from, [&](char32_t c) {
        if (QChar::requiresSurrogates(c)) {
            shown += QChar(QChar::highSurrogate(c));
            shown += QChar(QChar::lowSurrogate(c));
        } else {
            shown += QChar(static_cast<char16_t>(c));
        }
    });
    return shown;
}

}  // namespace

CConsoleView::CConsoleView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setUndoRedoEnabled(false);
    // A line longer than the view goes on in the next row, from the character that no longer fits, as on a
    // terminal. Looking for word ends instead made a long line without spaces take seconds to lay out. The wrap is
    // the view's alone: the model's line, its columns and tab stops stay as the program wrote them, and a resized
    // window wraps anew. No part of a line lies beyond the edge, so there is no horizontal scroll bar.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

std::size_t CConsoleView::ShownLength(const std::string& bytes, std::size_t from) {
    std::size_t length = 0;
    ForEachShown(bytes, from, [&](char32_t c) { length += QChar::requiresSurrogates(c) ? 2 : 1; });
    return length;
}

void CConsoleView::Mirror(const std::string& text, std::size_t from) {
    from = std::min({from, text.size(), m_mirrored.size()});
    // Start again where the shown characters still agree: at the first byte of a character whose bytes came in two
    // writes, and at the CR of a line break whose LF is new.
    from = Utf8RestartPoint(m_mirrored, from);
    if (from > 0 && m_mirrored[from - 1] == '\r')
        --from;
    const std::size_t keptLength = m_shownLength - ShownLength(m_mirrored, from);

    QTextCursor cursor(document());
    cursor.setPosition(static_cast<int>(keptLength));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(ShownText(text, from));

    m_mirrored.resize(from);
    m_mirrored.append(text, from);
    m_shownLength = keptLength + ShownLength(m_mirrored, from);

    setTextCursor(cursor);
    ensureCursorVisible();
}

void CConsoleView::SetTextCursorShown(bool shown) {
    if (m_textCursorShown == shown)
        return;
    m_textCursorShown = shown;
    viewport()->update();
}

QRect CConsoleView::TextCursorRect() const {
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    const QRect caret = cursorRect(end);
    return QRect(caret.left(), caret.top(), kTextCursorWidth, caret.height());
}

// The view never has the focus, so the toolkit draws no caret of its own: while a line is typed the view draws one
// at the end of the text, where the next typed character will appear.
void CConsoleView::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    if (!m_textCursorShown)
        return;
    QPainter painter(viewport());
    painter.fillRect(TextCursorRect(), palette().color(QPalette::Text));
}
