/*
 * Extends QPlainTextEdit with a line number gutter, syntax colours, finding and debug marks, and
 * tooltips. Changes to the caret, the marks, the stopped line or the palette, and scrolling, all
 * lead to UpdateLineTints, which rebuilds the whole set of tints and repaints the gutter. The
 * gutter widget sits in the viewport's left margin and is drawn by PaintGutter from the same block
 * geometry as the text. Lines are counted from 1 in the public methods and marks, while Qt's
 * blocks count from 0, hence the many steps of one between them.
 */
#include "ide/qt/editor/CodeEditor.h"

#include <algorithm>

#include <QFontDatabase>
#include <QHelpEvent>
#include <QToolTip>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include "ide/qt/editor/BasicHighlighter.h"
#include "ide/qt/editor/EditorColours.h"
#include "ide/qt/editor/EditorHighlights.h"
#include "ide/qt/editor/LineNumberGutter.h"

namespace {
constexpr int kGutterPadding = 6;
}

CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent), m_gutter(new LineNumberGutter(this)), m_highlighter(new BasicHighlighter(document())) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Long lines wrap at the pane's edge, even inside a word too long for one row.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UpdateTabStops();

    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::UpdateGutterWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::UpdateGutter);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::UpdateLineTints);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::ReportCaret);

    // The signals above report later changes only, so the first width and colours are set by hand.
    UpdateGutterWidth();
    ApplyPalette();
}

// The wrap mode is set before the text, so the new text is laid out in its final mode. A line
// longer than kLongLine turns wrapping off for the whole document and brings the scroll bar back;
// BasicHighlighter leaves lines above the same limit uncoloured.
void CodeEditor::SetTextFittingLayout(const QString& text, qsizetype longestLine) {
    const bool wrap = longestLine <= kLongLine;
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setPlainText(text);
}

int CodeEditor::CurrentLine() const { return textCursor().blockNumber() + 1; }

// With the caret after "a" and an emoji, the position in the block is 3 units but 2 characters, so
// the column is 3.
int CodeEditor::CurrentColumn() const {
    QTextCursor cursor = textCursor();
    // Characters, not UTF-16 units: a character outside the BMP is one column.
    QString before = cursor.block().text().left(cursor.positionInBlock());
    return static_cast<int>(before.toUcs4().size()) + 1;
}

// Out-of-range numbers land on the nearest line: in a text of ten lines, 0 gives the first and 99
// the last. A document has at least one block, so the clamp range is valid.
QTextBlock CodeEditor::BlockOfLine(int line) const {
    int number = std::clamp(line, 1, blockCount()) - 1;
    return document()->findBlockByNumber(number);
}

void CodeEditor::GoToLine(int line) {
    QTextCursor cursor(BlockOfLine(line));
    setTextCursor(cursor);
    ShowCaret();
}

// A line already in view stays where it is; one out of view comes to the middle.
void CodeEditor::ShowCaret() {
    if (viewport()->rect().contains(cursorRect())) return;
    centerCursor();
}

// The caret ends up at the end of the line and the selection leaves out the line break.
void CodeEditor::SelectLine(int line) {
    QTextBlock block = BlockOfLine(line);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ShowCaret();
}

// Room for at least three digits keeps the text from shifting sideways until the document reaches
// 1000 lines.
int CodeEditor::GutterWidth() const {
    int digits = QString::number(std::max(1, blockCount())).size();
    return MarkColumnWidth() + kGutterPadding * 2 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(3, digits);
}

int CodeEditor::MarkColumnWidth() const { return fontMetrics().height(); }

// A tab stop every four columns of the fixed-width font.
void CodeEditor::UpdateTabStops() { setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4); }

// Only reserves the margin; resizeEvent gives the gutter widget its geometry.
void CodeEditor::UpdateGutterWidth() { setViewportMargins(GutterWidth(), 0, 0, 0); }

// A scroll moves the gutter's pixels by the same `dy` as the text; otherwise just the strip beside
// the changed text is repainted.
void CodeEditor::UpdateGutter(const QRect& rect, int dy) {
    if (dy != 0) {
        m_gutter->scroll(0, dy);
        UpdateLineTints(); // the word's uses that came into view
    }
    else m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    if (rect.contains(viewport()->rect())) UpdateGutterWidth();
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    QRect area = contentsRect();
    // Placed from the contents rectangle, not the viewport's, because the gutter lies in the
    // margin outside the viewport.
    m_gutter->setGeometry(QRect(area.left(), area.top(), GutterWidth(), area.height()));
}

void CodeEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) ApplyPalette();
    if (event->type() == QEvent::FontChange) {
        // Tab stops and gutter width are both measured in the font's pixels, so neither follows a
        // new font by itself.
        UpdateTabStops();
        UpdateGutterWidth();
    }
}

// The colours follow the palette, so a dark look gets colours that read on dark.
void CodeEditor::ApplyPalette() {
    m_highlighter->SetColours(EditorColours::FromPalette(palette()));
    UpdateLineTints();
    m_gutter->update();
}

// Starts at the first visible block and adds up block heights until it passes the area to repaint.
// A wrapped line is one tall block, so its number and marks are drawn once, at its first row.
void CodeEditor::PaintGutter(QPaintEvent* event) {
    EditorColours colours = EditorColours::FromPalette(palette());
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), colours.gutterBackground);
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int current = textCursor().blockNumber();
    int rowHeight = fontMetrics().height();
    const int markWidth = MarkColumnWidth();
    painter.setRenderHint(QPainter::Antialiasing);
    while (block.isValid() && top <= event->rect().bottom()) {
        int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            QList<LineMark> marks = m_marks.OnBlock(block.blockNumber());
            if (!marks.isEmpty()) {
                // The first mark on the line decides the dot's colour. With a row height of 16 the
                // dot is 8 pixels wide and starts 4 below the row's top.
                bool error = marks.first().severity == DiagnosticSeverity::Error;
                painter.setPen(Qt::NoPen);
                painter.setBrush(error ? colours.errorMark : colours.warningMark);
                int size = std::max(4, rowHeight / 2);
                painter.drawEllipse(markWidth + kGutterPadding / 2, top + (rowHeight - size) / 2, size, size);
            }
            PaintDebugMarks(painter, block.blockNumber() + 1, QRect(0, top, markWidth, rowHeight));
            painter.setPen(block.blockNumber() == current ? colours.gutterCurrentText : colours.gutterText);
            painter.drawText(0, top, m_gutter->width() - kGutterPadding, rowHeight, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
    }
}

void CodeEditor::PaintDebugMarks(QPainter& painter, int line, const QRect& cell) const {
    for (const BreakpointMark& mark : m_breakpoints)
        if (mark.line == line) DebugMarks::PaintBreakpoint(painter, cell, mark);
    // Painted after the breakpoints, so it lies over one on the same line.
    if (line == m_stoppedLine) DebugMarks::PaintCurrentStatement(painter, cell);
}

void CodeEditor::SetDebugMarks(const QList<BreakpointMark>& breakpoints, int stoppedLine) {
    m_breakpoints = breakpoints;
    m_stoppedLine = stoppedLine;
    UpdateLineTints();
}

// Walks the blocks as PaintGutter does, so a click finds the line drawn there. Each block owns its
// top but not its bottom: with blocks at 4 to 20 and 20 to 36, y = 20 is the second line. Above
// the first block or below the last the answer is 0, which is no line number.
int CodeEditor::LineAtGutterY(int y) const {
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid()) {
        int bottom = top + qRound(blockBoundingRect(block).height());
        if (y >= top && y < bottom) return block.blockNumber() + 1;
        if (top > y) break;
        block = block.next();
        top = bottom;
    }
    return 0;
}

QString CodeEditor::MarksText(int line) const {
    QStringList messages;
    for (const LineMark& mark : m_marks.OnBlock(line - 1)) messages.append(mark.message);
    return messages.join(QLatin1Char('\n'));
}

namespace {

QTextEdit::ExtraSelection LineTint(const QTextCursor& at, const QColor& colour) {
    QTextEdit::ExtraSelection tint;
    tint.format.setBackground(colour);
    tint.format.setProperty(QTextFormat::FullWidthSelection, true);
    tint.cursor = at;
    // Qt tints the full row for a cursor without a selection. This is a copy, so the user's own
    // selection stays.
    tint.cursor.clearSelection();
    return tint;
}

} // namespace

// Marked lines first, the caret's line last, so the caret's line shows on top.
void CodeEditor::UpdateLineTints() {
    EditorColours colours = EditorColours::FromPalette(palette());
    QList<QTextEdit::ExtraSelection> tints;
    for (const LineMark& mark : m_marks.Current()) {
        const QTextBlock block = document()->findBlockByNumber(mark.line - 1);
        const bool error = mark.severity == DiagnosticSeverity::Error;
        tints.append(LineTint(QTextCursor(block), error ? colours.errorLine : colours.warningLine));
        tints.append(FindingUnderline(block, mark.column, error ? colours.errorMark : colours.warningMark));
    }
    tints.append(LineTint(textCursor(), colours.currentLine));
    // The line the program stopped at shows over the caret's.
    if (m_stoppedLine > 0 && m_stoppedLine <= blockCount())
        tints.append(LineTint(QTextCursor(document()->findBlockByNumber(m_stoppedLine - 1)),
                              DebugMarks::CurrentStatementTint(palette())));
    // Searches only the blocks in view, which is why UpdateGutter calls this method again after a
    // scroll.
    tints.append(WordMatches(textCursor(), firstVisibleBlock(), LastVisibleBlock(), colours.wordMatch));
    tints.append(BracketMatch(textCursor(), colours.bracketMatch));
    // Replaces the whole previous list, so a tint that is not appended above disappears.
    setExtraSelections(tints);
    // The gutter marks the caret's line number too.
    m_gutter->update();
}

void CodeEditor::SetLineMarks(const QList<LineMark>& marks) {
    m_marks.Set(document(), marks);
    UpdateLineTints();
}

void CodeEditor::ReportCaret() { Q_EMIT CaretMoved(CurrentLine(), CurrentColumn()); }

// Over a marked line the text's tooltip has the findings' messages, as the gutter's has.
bool CodeEditor::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QTextCursor at = cursorForPosition(help->pos());
        QStringList parts;
        // The hover text is optional. The column passed to it counts UTF-16 units from 1, unlike
        // CurrentColumn, which counts characters.
        if (m_hoverText) parts << m_hoverText(at.blockNumber() + 1, at.positionInBlock() + 1);
        parts << MarksText(at.blockNumber() + 1);
        // Empty answers are dropped before joining, so no blank gap shows and a tooltip with
        // nothing to say is hidden.
        parts.removeAll(QString());
        if (parts.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), parts.join(QStringLiteral("\n\n")), viewport());
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

bool CodeEditor::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

// Only the text of a paste or a drop arrives, never its formatting.
void CodeEditor::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    QTextCursor cursor = textCursor();
    // Replaces the selection, if there is one. textCursor() returned a copy, so it has to be set
    // back to move the visible caret behind the inserted text.
    cursor.insertText(source->text());
    setTextCursor(cursor);
    ensureCursorVisible();
}
