/*
 * Computes extra selections from a caret or a text block and returns them for the editor to show;
 * no state is kept and the text is not changed. Each function works on the plain text of a line
 * with 0-based columns, and Span() turns the result into a range of the document. The name rules
 * at the top decide where a word starts and ends for both the underlines and the word matches.
 */
#include "ide/qt/editor/EditorHighlights.h"

#include <QTextBlock>

namespace {

// A BASIC name: letters, digits and underscores, with a type mark ($ % ! #) at its end.
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
bool IsTypeMark(QChar c) { return c == QLatin1Char('$') || c == QLatin1Char('%') || c == QLatin1Char('!') || c == QLatin1Char('#'); }

// `start` counts from the block's beginning and the range must lie within the block: in a block at
// position 120, start 4 and length 3 select 124 to 127.
QTextEdit::ExtraSelection Span(const QTextBlock& block, int start, int length, const QColor& colour) {
    QTextEdit::ExtraSelection selection;
    selection.format.setBackground(colour);
    selection.cursor = QTextCursor(block);
    selection.cursor.setPosition(block.position() + start);
    selection.cursor.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
    return selection;
}

// The partner of the bracket at `at` in `text`, or -1.
int Partner(const QString& text, int at) {
    const QChar bracket = text[at];
    const bool opens = bracket == QLatin1Char('(');
    const QChar other = opens ? QLatin1Char(')') : QLatin1Char('(');
    const int step = opens ? 1 : -1;
    int depth = 0;
    // The scan begins on the bracket itself, which brings the depth to 1. In "f(a(b))" from index
    // 1 the depth is 2 at index 3, 1 at 5 and 0 at 6, so 6 is the partner.
    for (int i = at; i >= 0 && i < text.size(); i += step) {
        if (text[i] == bracket) ++depth;
        else if (text[i] == other && --depth == 0) return i;
    }
    return -1;
}

// The name around column `column` of `text`: its start and length (0 when none).
std::pair<int, int> NameAt(const QString& text, int column) {
    int start = column, end = column;
    while (start > 0 && IsNameChar(text[start - 1])) --start;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    // A run that starts with a digit is a number, not a name.
    if (start == end || text[start].isDigit()) return {start, 0};
    // The type mark belongs to the name: in "LET total$ = 1" with the caret at 6 the result is
    // start 4, length 6.
    if (end < text.size() && IsTypeMark(text[end])) ++end;
    return {start, end - start};
}

} // namespace

QTextEdit::ExtraSelection FindingUnderline(const QTextBlock& block, int column, const QColor& colour) {
    const QString text = block.text();
    int start = 0, length = int(text.size());
    // A column past the line's end is treated like column 0 and underlines the whole text.
    if (column > 0 && column <= text.size()) {
        start = column - 1;
        // Grows to the right from the given column, and only when a name character stands there:
        // column 7 of "PRINT total" gives start 6 and length 5, while a bracket stays at one
        // character.
        length = 1;
        while (start + length < text.size() && IsNameChar(text[start + length]) && IsNameChar(text[start])) ++length;
    } else {
        while (start < text.size() && text[start].isSpace()) ++start;
        length = int(text.size()) - start;
    }
    QTextEdit::ExtraSelection underline = Span(block, start, std::max(length, 0), colour);
    // Span() sets a background; it is cleared so that only the wave shows.
    underline.format.setBackground(QBrush());
    underline.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    underline.format.setUnderlineColor(colour);
    return underline;
}

QList<QTextEdit::ExtraSelection> BracketMatch(const QTextCursor& caret, const QColor& colour) {
    const QTextBlock block = caret.block();
    const QString text = block.text();
    const int column = caret.positionInBlock();
    // The character after the caret is tried first, so between ) and ( the opening one is chosen.
    // The first bracket found decides, even when it has no partner.
    for (int at : {column, column - 1}) {
        if (at < 0 || at >= text.size() || (text[at] != QLatin1Char('(') && text[at] != QLatin1Char(')'))) continue;
        const int partner = Partner(text, at);
        if (partner < 0) return {};
        return {Span(block, at, 1, colour), Span(block, partner, 1, colour)};
    }
    return {};
}

QList<QTextEdit::ExtraSelection> WordMatches(const QTextCursor& caret, const QTextBlock& first, const QTextBlock& last,
                                              const QColor& colour) {
    const auto [start, length] = NameAt(caret.block().text(), caret.positionInBlock());
    if (length == 0) return {};
    const QString name = caret.block().text().mid(start, length);
    QList<QTextEdit::ExtraSelection> matches;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const QString text = block.text();
        // Going on behind a rejected hit skips no match, as one overlapping it would begin inside
        // a word.
        for (int at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(name, at + length, Qt::CaseInsensitive)) {
            const bool startsWord = at == 0 || !IsNameChar(text[at - 1]);
            const int after = at + length;
            // A type mark after the hit makes it another name: total is not matched in total$, nor
            // in subtotal.
            const bool endsWord = after >= text.size() || (!IsNameChar(text[after]) && !IsTypeMark(text[after]));
            if (startsWord && endsWord) matches.append(Span(block, at, length, colour));
        }
        if (block == last) break;
    }
    if (matches.size() < 2) return {};
    return matches;
}
