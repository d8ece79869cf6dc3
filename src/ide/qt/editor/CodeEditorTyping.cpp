// The editor's typing comforts: a new line keeps the indentation of the one before, Tab and Shift+Tab indent and
// unindent the selected lines, Ctrl+/ comments them out and back, Ctrl+wheel and SetZoom make the text larger or
// smaller.
#include "ide/qt/editor/CodeEditor.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringListModel>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include "ide/LineEditing.h"

namespace {

// selectedText() marks a line break with U+2029 rather than '\n', so that is the character to look
// for.
bool SpansLines(const QTextCursor& cursor) {
    return cursor.hasSelection() && cursor.selectedText().contains(QChar::ParagraphSeparator);
}

} // namespace

// Keys pass through three stages: an open completion list first, then the whole-line edits, then
// the base class. What follows the base call looks at the text with the typed character already in
// it.
void CodeEditor::keyPressEvent(QKeyEvent* event) {
    // While the completion list is open, Enter, Tab and Esc belong to it.
    if (m_completer && m_completer->popup()->isVisible()) {
        // The completer passes its popup's keys to the editor first; one that is ignored here goes
        // back to it, to accept the word or close the list.
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Escape:
        case Qt::Key_Backtab: event->ignore(); return;
        default: break;
        }
    }
    // Shift is left out of the mask because Shift+Tab must still reach the Backtab case below.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!isReadOnly() && plain) {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(event->modifiers() & Qt::ShiftModifier)) {
            NewLineWithIndent();
            return;
        }
        // With no line break in the selection, Tab goes on to the base class as an ordinary key.
        if (event->key() == Qt::Key_Tab && SpansLines(textCursor())) {
            IndentSelection();
            return;
        }
        // No selection is needed here: ReplaceSelectedLines() then takes the caret's line.
        if (event->key() == Qt::Key_Backtab) {
            UnindentSelection();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
    const QString typed = event->text();
    if (typed == QStringLiteral("(")) Q_EMIT SignatureWanted();
    const bool popupShown = m_completer && m_completer->popup()->isVisible();
    // Equality makes the offer come once, as the word reaches the length: typing PRINT asks at
    // "PRI" and not again at "PRIN". Digits and underscores count towards the size, but the key
    // itself must be a letter.
    if (!popupShown && typed.size() == 1 && typed[0].isLetter() && WordBeforeCaret().size() == kCompletionAfter)
        Q_EMIT CompletionWanted();
    // Visibility is asked again because a slot on CompletionWanted may just have opened the list.
    if (m_completer && m_completer->popup()->isVisible()) {
        const QString prefix = WordBeforeCaret();
        // An empty prefix would match every word, so the list closes once the word is deleted or
        // ended.
        if (prefix.isEmpty()) {
            m_completer->popup()->hide();
        } else {
            m_completer->setCompletionPrefix(prefix);
            // Filtering anew drops the current row; the first match is selected again so that
            // Enter has something to accept.
            m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
        }
    }
}

void CodeEditor::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    // A drag with Ctrl held leaves a selection and so does not count as a click on a name.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier) && !textCursor().hasSelection())
        Q_EMIT DefinitionWanted();
}

void CodeEditor::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // One wheel notch is 120 units, so a delta of 240 gives two steps. The event is accepted
        // even at 0 steps, which keeps Ctrl+wheel from scrolling.
        const int notches = event->angleDelta().y() / 120;
        if (notches != 0) SetZoom(m_zoom + notches);
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

void CodeEditor::NewLineWithIndent() {
    QTextCursor cursor = textCursor();
    // Only the text left of the caret counts: Enter pressed after two of a line's four leading
    // blanks passes on just those two.
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    cursor.insertText(QLatin1Char('\n') + QString::fromStdString(LeadingIndent(before.toStdString())));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void CodeEditor::IndentSelection() {
    ReplaceSelectedLines([](const std::vector<std::string>& lines) {
        return IndentLines(lines, std::string(kIndentWidth, ' '));
    });
}

void CodeEditor::UnindentSelection() {
    ReplaceSelectedLines([](const std::vector<std::string>& lines) { return UnindentLines(lines, kIndentWidth); });
}

void CodeEditor::ToggleCommentOnSelection() {
    ReplaceSelectedLines([](const std::vector<std::string>& lines) { return ToggleComment(lines); });
}

// The lines the selection touches (the caret's line without one) are replaced as one undo step and stay selected.
void CodeEditor::ReplaceSelectedLines(
    const std::function<std::vector<std::string>(const std::vector<std::string>&)>& edit) {
    // The public editing methods get here without keyPressEvent()'s check, and edits through a
    // QTextCursor ignore the read-only flag.
    if (isReadOnly()) return;
    QTextCursor cursor = textCursor();
    QTextBlock first = document()->findBlock(cursor.selectionStart());
    QTextBlock last = document()->findBlock(cursor.selectionEnd());
    // A selection that ends at the start of a line does not take that line in.
    if (last != first && cursor.selectionEnd() == last.position()) last = last.previous();
    std::vector<std::string> lines;
    // The test for the last block comes after the push, so a single line is taken too.
    for (QTextBlock block = first;; block = block.next()) {
        lines.push_back(block.text().toStdString());
        if (block == last) break;
    }
    const std::vector<std::string> edited = edit(lines);
    // Unchanged lines leave no undo step and do not mark the document modified.
    if (edited == lines) return;
    QStringList text;
    for (const std::string& line : edited) text << QString::fromStdString(line);
    // Positions, not blocks: the edit replaces the blocks it spans.
    const int start = first.position();
    QTextCursor range(document());
    range.setPosition(start);
    // A block's length counts its line end, so one less stops after the text: "abc" at position 10
    // has length 4 and ends at 13.
    range.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    range.beginEditBlock();
    range.insertText(text.join(QLatin1Char('\n')));
    range.endEditBlock();
    const int end = range.position();
    range.setPosition(start);
    range.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(range);
}

void CodeEditor::SetZoom(int steps) {
    steps = std::clamp(steps, kMinZoom, kMaxZoom);
    if (steps == m_zoom) return;
    // zoomIn() is relative, so it gets only the difference: from zoom 2, a request for 30 is
    // clamped to 24 and passes 22.
    zoomIn(steps - m_zoom);
    m_zoom = steps;
    Q_EMIT ZoomChanged(m_zoom);
}

// Walks down from the first visible block until one reaches the viewport's bottom edge; a block
// cut off there still counts. When the text ends higher up, the result is its last block.
QTextBlock CodeEditor::LastVisibleBlock() const {
    QTextBlock block = firstVisibleBlock();
    const int bottom = viewport()->height();
    const QPointF offset = contentOffset();
    for (QTextBlock next = block; next.isValid(); next = next.next()) {
        block = next;
        if (blockBoundingGeometry(next).translated(offset).bottom() >= bottom) break;
    }
    return block;
}

// Scans back from the caret over letters, digits and underscores. With the caret after "x = foo_b"
// the result is "foo_b"; after a blank it is empty.
QString CodeEditor::WordBeforeCaret() const {
    const QTextCursor caret = textCursor();
    const QString text = caret.block().text().left(caret.positionInBlock());
    int start = int(text.size());
    while (start > 0 && (text[start - 1].isLetterOrNumber() || text[start - 1] == QLatin1Char('_'))) --start;
    return text.mid(start);
}

void CodeEditor::ShowCompletions(const QStringList& words) {
    QList<CompletionOffer> offers;
    for (const QString& word : words) offers.push_back({word, QString(), 1});
    ShowCompletions(offers);
}

// The list filters as the user types on; the chosen word replaces the start typed so far.
void CodeEditor::ShowCompletions(const QList<CompletionOffer>& offers) {
    // Built once and then reused, so AcceptCompletion() is connected a single time and runs once
    // per choice.
    if (!m_completer) {
        m_completer = new QCompleter(this);
        m_completer->setWidget(this);
        m_completer->setCompletionMode(QCompleter::PopupCompletion);
        m_completer->setCaseSensitivity(Qt::CaseInsensitive);
        m_completer->setModel(new QStringListModel(m_completer));
        connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, &CodeEditor::AcceptCompletion);
    }
    // The completer's signal carries only the word; AcceptCompletion() finds the line to add in
    // this list.
    m_offers = offers;
    QStringList words;
    for (const CompletionOffer& offer : offers) words.push_back(offer.word);
    static_cast<QStringListModel*>(m_completer->model())->setStringList(words);
    m_completer->setCompletionPrefix(WordBeforeCaret());
    QRect at = cursorRect();
    // complete() takes the popup's width from this rectangle, and the caret's own is far too
    // narrow.
    at.setWidth(m_completer->popup()->sizeHintForColumn(0) + m_completer->popup()->verticalScrollBar()->sizeHint().width());
    m_completer->complete(at);
    m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
}

// The word, and the line it needs, in one undo step; the caret ends after the word.
void CodeEditor::AcceptCompletion(const QString& word) {
    // If two offers share a word, the first one's added line is used.
    const auto offer = std::find_if(m_offers.begin(), m_offers.end(), [&word](const CompletionOffer& o) { return o.word == word; });
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    // Selects the typed start so that the insertion replaces it, which also brings in the offer's
    // own upper and lower case.
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(WordBeforeCaret().size()));
    cursor.insertText(word);
    int caret = cursor.position();
    if (offer != m_offers.end() && !offer->addedLine.isEmpty()) {
        const QTextBlock block = document()->findBlockByNumber(std::max(0, offer->addedLineAt - 1));
        const QString added = offer->addedLine + QChar::ParagraphSeparator;
        if (block.isValid()) {
            cursor.setPosition(block.position());
        } else {  // after the last line
            cursor.movePosition(QTextCursor::End);
        }
        // A line put in above pushes the caret along by its length and line end: "USE Math" moves
        // it from 50 to 59.
        if (cursor.position() <= caret) caret += int(added.size());
        // Before an existing line the separator follows the added text; at the document's end it
        // must come first to open a new line.
        cursor.insertText(block.isValid() ? added : QChar::ParagraphSeparator + offer->addedLine);
    }
    cursor.endEditBlock();
    cursor.setPosition(caret);
    setTextCursor(cursor);
}
