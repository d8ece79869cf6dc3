#pragma once
// CodeEditor: the IDE's edit pane. Plain text in a fixed-width font, long lines wrapped at the pane's edge (never a
// horizontal scroll bar), line numbers in a gutter on the left, the caret's line tinted, BASIC colours. Pasting
// rich text pastes its plain text.
#include <QPlainTextEdit>

#include <functional>
#include <string>
#include <vector>

#include "ide/qt/editor/DebugMarks.h"
#include "ide/qt/editor/LineMarks.h"

class BasicHighlighter;
class QCompleter;
class LineNumberGutter;

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(QWidget* parent = nullptr);

    // Lines and columns are 1-based; a column counts characters from the start of the line (a tab is one).
    int CurrentLine() const;
    int CurrentColumn() const;
    int LineCount() const { return blockCount(); }

    // Lines longer than this are neither wrapped nor coloured: laying out a wrapped line costs time that grows with
    // the square of its length (a 5 MB line would take minutes).
    static constexpr int kLongLine = 20000;
    // Sets the text as setPlainText() does, first turning wrapping off when a line is longer than kLongLine (and
    // back on otherwise).
    void SetTextFittingLayout(const QString& text, qsizetype longestLine);
    bool WrapsLines() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }

    // Puts the caret at the start of `line` (clamped to the text) and scrolls it into view.
    void GoToLine(int line);
    // Selects the whole of `line` (clamped), without its line end, and scrolls it into view.
    void SelectLine(int line);

    // The build's findings on their lines: a dot in the gutter, a tint on the line, the message as the gutter's
    // tooltip. They move with their lines while the text is edited; an empty list removes them.
    void SetLineMarks(const QList<LineMark>& marks);
    QList<LineMark> Marks() const { return m_marks.Current(); }

    // The debugger's marks: the breakpoints, and the line the program stopped at (0: none). A click in the gutter's
    // left column asks for a breakpoint to be added or removed (BreakpointClicked).
    void SetDebugMarks(const QList<BreakpointMark>& breakpoints, int stoppedLine);
    QList<BreakpointMark> BreakpointMarks() const { return m_breakpoints; }
    int StoppedLine() const { return m_stoppedLine; }
    // The width of the gutter's column for the debugger's marks.
    int MarkColumnWidth() const;

    BasicHighlighter* Highlighter() const { return m_highlighter; }

    // Editing of whole lines (CodeEditorTyping.cpp): each is one undo step.
    void IndentSelection();
    void UnindentSelection();
    void ToggleCommentOnSelection();
    // The text larger (steps > 0) or smaller, in steps of one point, within kMinZoom..kMaxZoom; 0 is the font's size.
    static constexpr int kMinZoom = -6;
    static constexpr int kMaxZoom = 24;
    void SetZoom(int steps);
    int Zoom() const { return m_zoom; }
    // Blanks that one indentation step is.
    static constexpr int kIndentWidth = 4;
    // Letters of a word typed after which completions are offered without Ctrl+Space.
    static constexpr int kCompletionAfter = 3;

    // What the text's tooltip adds at a place (1-based line and column): the window tells what a name is.
    using HoverText = std::function<QString(int line, int column)>;
    void SetHoverText(HoverText hoverText) { m_hoverText = std::move(hoverText); }
    // A word offered for completion. Accepting it may also add a line before line `addedLineAt` (1-based), in the
    // same undo step: the USE line a library procedure needs.
    struct CompletionOffer {
        QString word;
        QString addedLine;  // without its line end; empty: none
        int addedLineAt = 1;
    };
    // Offers the words that complete the one before the caret (Ctrl+Space); the chosen one replaces it.
    void ShowCompletions(const QStringList& words);
    void ShowCompletions(const QList<CompletionOffer>& offers);
    QCompleter* Completer() const { return m_completer; }
    // The word the caret stands in or after, up to the caret.
    QString WordBeforeCaret() const;

    // The gutter's width for the current number of lines.
    int GutterWidth() const;
    // Paints the line numbers and marks of the visible lines; called by the gutter.
    void PaintGutter(QPaintEvent* event);
    // The line (1-based) shown at height `y` of the gutter, or 0 below the text.
    int LineAtGutterY(int y) const;
    // The messages of the marks on a line, one a row; empty without marks.
    QString MarksText(int line) const;

Q_SIGNALS:
    // Where the caret is, whenever it moves.
    void CaretMoved(int line, int column);
    // The zoom changed (Ctrl+wheel, or SetZoom).
    void ZoomChanged(int steps);
    // Typing has made a word of kCompletionAfter letters: the window may offer completions.
    void CompletionWanted();
    // An opening parenthesis was typed: the window may show the signature of the procedure before it.
    void SignatureWanted();
    // Ctrl+click on a name: the caret stands on it; the window goes to its definition.
    void DefinitionWanted();
    // A click in the gutter's mark column beside `line`.
    void BreakpointClicked(int line);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void UpdateGutterWidth();
    void UpdateTabStops();
    void UpdateGutter(const QRect& rect, int dy);
    void UpdateLineTints();
    void ShowCaret();
    void ReportCaret();
    void ApplyPalette();
    QTextBlock BlockOfLine(int line) const;
    void NewLineWithIndent();
    void ReplaceSelectedLines(const std::function<std::vector<std::string>(const std::vector<std::string>&)>& edit);
    QTextBlock LastVisibleBlock() const;
    void PaintDebugMarks(QPainter& painter, int line, const QRect& cell) const;
    void AcceptCompletion(const QString& word);

    LineNumberGutter* m_gutter;
    BasicHighlighter* m_highlighter;
    LineMarks m_marks;
    QList<BreakpointMark> m_breakpoints;
    int m_stoppedLine = 0;
    int m_zoom = 0;
    HoverText m_hoverText;
    QCompleter* m_completer = nullptr;
    QList<CompletionOffer> m_offers;
};
