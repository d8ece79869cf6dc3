#pragma once
// CodeEditor: the IDE's edit pane. Plain text in a fixed-width font, long lines wrapped at the pane's edge (never a
// horizontal scroll bar), line numbers in a gutter on the left, the caret's line tinted, BASIC colours. Pasting
// rich text pastes its plain text.
#include <QPlainTextEdit>

class BasicHighlighter;
class LineNumberGutter;

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(QWidget* parent = nullptr);

    // Lines and columns are 1-based; a column counts characters from the start of the line (a tab is one).
    int currentLine() const;
    int currentColumn() const;
    int lineCount() const { return blockCount(); }

    // Puts the caret at the start of `line` (clamped to the text) and scrolls it into view.
    void goToLine(int line);
    // Selects the whole of `line` (clamped), without its line end, and scrolls it into view.
    void selectLine(int line);

    BasicHighlighter* highlighter() const { return m_highlighter; }

    // The gutter's width for the current number of lines.
    int gutterWidth() const;
    // Paints the line numbers of the visible lines; called by the gutter.
    void paintGutter(QPaintEvent* event);

Q_SIGNALS:
    // Where the caret is, whenever it moves.
    void caretMoved(int line, int column);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void updateGutterWidth();
    void updateGutter(const QRect& rect, int dy);
    void highlightCurrentLine();
    void reportCaret();
    void applyPalette();
    QTextBlock blockOfLine(int line) const;

    LineNumberGutter* m_gutter;
    BasicHighlighter* m_highlighter;
};
