// The edit pane driven as a user drives it: typing, moving, pasting, wrapping, and the colours it gives BASIC.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <QWheelEvent>

#include "ide/qt/editor/BasicHighlighter.h"
#include "ide/qt/editor/CodeEditor.h"
#include "ide/qt/editor/EditorColours.h"
#include "ide/qt/editor/LineNumberGutter.h"

namespace {

// The format the highlighter gave the character at `column` (0-based) of `line` (1-based).
QTextCharFormat FormatAt(CodeEditor& editor, int line, int column) {
    // Line numbers are 1-based in these tests while Qt numbers blocks from 0, hence the minus one.
    QTextBlock block = editor.document()->findBlockByNumber(line - 1);
    // A syntax highlighter keeps its colours as extra ranges on the block's layout, not in the
    // document's own character formats, so reading them through a text cursor would miss them. A
    // range covers start up to, but not including, start + length.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (column >= range.start && column < range.start + range.length) return range.format;
    // A character in no range yields a default format, the same value Expected() gives for Plain,
    // so uncoloured text compares equal.
    return QTextCharFormat();
}

enum class Colour { Plain, Keyword, Number, String, Comment, InlineAsm };

// Takes the formats from the highlighter under test instead of fixed colours, so the table of rows
// checks how text is classified and stays valid when the palette changes.
QTextCharFormat Expected(const BasicHighlighter& h, Colour colour) {
    switch (colour) {
    case Colour::Keyword: return h.KeywordFormat();
    case Colour::Number: return h.NumberFormat();
    case Colour::String: return h.StringFormat();
    case Colour::Comment: return h.CommentFormat();
    case Colour::InlineAsm: return h.InlineAsmFormat();
    case Colour::Plain: break;
    }
    return QTextCharFormat();
}

} // namespace

// Lets the enum travel through the test table, whose cells are held as QVariant. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Colour)

class CodeEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the private slots as tests, and each test builds its own editor, so none relies
    // on the caret, text or zoom left by another.
    void TypingReportsLineAndColumn();
    void GoToAndSelectLineClampToTheText();
    void LongLinesWrapWithoutHorizontalScrolling();
    void PastingRichTextPastesItsText();
    void GutterGrowsWithTheLineCount();
    void MarksFollowTheirLines();
    void ClickingALineNumberSelectsTheLine();
    // The _data suffix ties this slot to HighlighterColours(), which then runs once for each row.
    void HighlighterColours_data();
    void HighlighterColours();
    void ColoursFollowTheLook();
    void EnterKeepsTheIndentation();
    void TabAndShiftTabIndentTheSelectedLines();
    void ToggleCommentIsOneUndoStep();
    void BracketsAndTheWordUnderTheCaretAreMarked();
    void ControlWheelZooms();
};

void CodeEditorTest::TypingReportsLineAndColumn() {
    CodeEditor editor;
    editor.show();
    QSignalSpy moved(&editor, &CodeEditor::CaretMoved);
    QTest::keyClicks(&editor, "PRINT 1");
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, "X");
    // A character outside the 16-bit range is one column, though it takes two UTF-16 units.
    QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, QString::fromUcs4(U"\U0001F600"), Qt::NoModifier);
    QCOMPARE(editor.CurrentLine(), 2);
    // Columns are 1-based caret positions: X is column 1, the emoji column 2, and the caret after
    // them is at 3. Counting UTF-16 units would give 4.
    QCOMPARE(editor.CurrentColumn(), 3);
    QVERIFY(!moved.isEmpty());
    QCOMPARE(moved.last().at(0).toInt(), 2);
    QCOMPARE(moved.last().at(1).toInt(), 3);
    QTest::keyClick(&editor, Qt::Key_Up);
    // Only the line is checked, because moving up keeps the horizontal pixel position and the
    // column reached then depends on glyph widths.
    QCOMPARE(moved.last().at(0).toInt(), 1);
}

void CodeEditorTest::GoToAndSelectLineClampToTheText() {
    CodeEditor editor;
    editor.setPlainText("first\nsecond line\nthird");
    editor.GoToLine(2);
    QCOMPARE(editor.CurrentLine(), 2);
    QCOMPARE(editor.CurrentColumn(), 1);
    QVERIFY(!editor.textCursor().hasSelection());

    editor.SelectLine(2);
    // The selection stops before the line break; with it, the selected text would end in a
    // paragraph separator.
    QCOMPARE(editor.textCursor().selectedText(), QString("second line"));
    // Past the end means the last line: 99 becomes 3 here.
    editor.SelectLine(99);
    QCOMPARE(editor.textCursor().selectedText(), QString("third"));
    editor.GoToLine(-5);
    QCOMPARE(editor.CurrentLine(), 1);
}

void CodeEditorTest::LongLinesWrapWithoutHorizontalScrolling() {
    CodeEditor editor;
    editor.resize(300, 200);
    editor.show();
    // Wrapping depends on the real width of the viewport, so the window has to be on screen before
    // row counts mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // One word far longer than the pane, and a line of many words.
    editor.setPlainText(QString(400, QLatin1Char('X')) + "\n" + QString("PRINT 12345 ").repeated(40));
    QApplication::processEvents();
    // Hiding the bar alone would still let the view scroll sideways; a maximum of 0 shows that
    // nothing reaches past the right edge.
    QCOMPARE(editor.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(editor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The 400 X characters offer no space to break at, so this row count holds only if wrapping
    // may also split a word.
    QVERIFY(editor.document()->firstBlock().layout()->lineCount() > 1);
    QVERIFY(editor.document()->lastBlock().layout()->lineCount() > 1);
    // Wrapped rows are still one line for numbers and Go to line.
    QCOMPARE(editor.LineCount(), 2);
}

void CodeEditorTest::PastingRichTextPastesItsText() {
    CodeEditor editor;
    editor.show();
    auto* data = new QMimeData;
    data->setHtml("<b>PRINT</b> <i>\"hi\"</i>");
    data->setText("PRINT \"hi\"");
    // The clipboard takes ownership of the data object, so the test must not delete it.
    QApplication::clipboard()->setMimeData(data);
    editor.paste();
    QCOMPARE(editor.toPlainText(), QString("PRINT \"hi\""));
    // No bold or italic reached the document: the only formats are the highlighter's.
    QTextCursor cursor(editor.document());
    // A cursor reports the format of the character before it. One step in, that is the P, which
    // the HTML flavour had in bold.
    cursor.movePosition(QTextCursor::NextCharacter);
    QVERIFY(!cursor.charFormat().font().italic());
    QCOMPARE(cursor.charFormat().fontWeight(), QFont::Normal);
}

void CodeEditorTest::GutterGrowsWithTheLineCount() {
    CodeEditor editor;
    int small = editor.GutterWidth();
    // An empty editor has one line. This text ends in a newline and so makes 12001 blocks, which
    // takes the widest number from one digit to five.
    editor.setPlainText(QString("x\n").repeated(12000));
    QVERIFY(editor.GutterWidth() > small);
}

void CodeEditorTest::MarksFollowTheirLines() {
    CodeEditor editor;
    editor.setPlainText("A = 1\nB = (\nC = 3\n");
    // The cases are two messages on one line, a message from another file, a line of 0 and a line
    // beyond the text. Two marks are expected from the five.
    std::vector<Diagnostic> diagnostics = {
        {DiagnosticSeverity::Error, "/src/prog.bas", 2, 5, 7, "missing ')'"},
        {DiagnosticSeverity::Warning, "/src/prog.bas", 2, 0, 0, "unused"},
        {DiagnosticSeverity::Error, "/lib/STRING.LIB", 1, 0, 0, "in a library"},
        {DiagnosticSeverity::Error, "/src/prog.bas", 0, 0, 0, "no line"},
        {DiagnosticSeverity::Error, "/src/prog.bas", 99, 0, 0, "past the end"},
    };
    editor.SetLineMarks(LineMarksFromDiagnostics(diagnostics, "/src/prog.bas"));
    QCOMPARE(editor.Marks().size(), 2);
    // Messages on one line are joined by a newline in the order they were given, whatever their
    // severity.
    QCOMPARE(editor.MarksText(2), QString("missing ')'\nunused"));
    QCOMPARE(editor.MarksText(1), QString());

    // Two lines typed above it: the mark moves down with its line.
    editor.GoToLine(1);
    QTest::keyClicks(&editor, "' new");
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.Marks().first().line, 4);
    QCOMPARE(editor.MarksText(4), QString("missing ')'\nunused"));

    editor.SetLineMarks({});
    QVERIFY(editor.Marks().isEmpty());
}

void CodeEditorTest::ClickingALineNumberSelectsTheLine() {
    CodeEditor editor;
    editor.resize(400, 300);
    editor.setPlainText("first\nsecond\nthird\n");
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* gutter = editor.findChild<LineNumberGutter*>();
    QVERIFY(gutter);
    int rowHeight = editor.fontMetrics().height();
    int y = 0;
    while (y < gutter->height() && editor.LineAtGutterY(y) != 2) ++y;
    QCOMPARE(editor.LineAtGutterY(y), 2);
    // Below the last line the answer is 0, which means no line, not the nearest one.
    QCOMPARE(editor.LineAtGutterY(gutter->height() - 1), 0);
    // Left of the numbers is the debugger's column: a click there asks for a breakpoint and selects nothing.
    QSignalSpy breakpoint(&editor, &CodeEditor::BreakpointClicked);
    QTest::mouseClick(gutter, Qt::LeftButton, Qt::NoModifier, QPoint(2, y + rowHeight / 2));
    QCOMPARE(breakpoint.size(), 1);
    QCOMPARE(breakpoint.first().first().toInt(), 2);
    QCOMPARE(editor.textCursor().selectedText(), QString());
    QTest::mouseClick(gutter, Qt::LeftButton, Qt::NoModifier, QPoint(editor.MarkColumnWidth() + 5, y + rowHeight / 2));
    QCOMPARE(editor.textCursor().selectedText(), QString("second"));
    // The count is still 1: a click on the number selects without asking for a breakpoint as well.
    QCOMPARE(breakpoint.size(), 1);
}

void CodeEditorTest::HighlighterColours_data() {
    // Each row gives one line of BASIC, the 0-based column of the character to look at, and the
    // class it should have.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<Colour>("colour");
    QTest::newRow("keyword") << "PRINT X" << 0 << Colour::Keyword;
    QTest::newRow("keyword in lower case") << "x = 1: goto Again" << 7 << Colour::Keyword;
    // The keyword must be the whole word: the digit makes IF1 an ordinary name.
    QTest::newRow("name holding a keyword") << "IF1 = 2" << 0 << Colour::Plain;
    QTest::newRow("integer") << "X = 42" << 4 << Colour::Number;
    QTest::newRow("real") << "X! = 3.25" << 7 << Colour::Number;
    QTest::newRow("hexadecimal") << "X = &H1F" << 5 << Colour::Number;
    // Column 8 is the F of IF inside the quotes, so a keyword in a string must stay
    // string-coloured.
    QTest::newRow("string") << "PRINT \"IF 1\"" << 8 << Colour::String;
    QTest::newRow("unterminated string") << "PRINT \"open" << 10 << Colour::String;
    QTest::newRow("comment") << "X = 1 ' PRINT 2" << 9 << Colour::Comment;
    // Column 15 is the A of A$, after the closing quote. If the apostrophe at column 9 opened a
    // comment, this would be comment-coloured.
    QTest::newRow("apostrophe in a string") << "PRINT \"it's\" + A$" << 15 << Colour::Plain;
    QTest::newRow("whole-line comment") << "' FUNCTION" << 3 << Colour::Comment;
    QTest::newRow("REM is no comment") << "REM note" << 5 << Colour::Plain;
    QTest::newRow("USE word") << "  use \"STRING.LIB\"" << 3 << Colour::Keyword;
    QTest::newRow("USE file") << "USE \"STRING.LIB\"" << 6 << Colour::String;
    // This row and the next split one name: column 2 is the E, still in the keyword, and column 3
    // is the R, already plain.
    QTest::newRow("a name the build takes for USE") << "USER = 1" << 2 << Colour::Keyword;
    QTest::newRow("rest of that name") << "USER = 1" << 3 << Colour::Plain;
    QTest::newRow("inline VAsm text") << "VASM(\"LD int r3,[rb]\")" << 8 << Colour::InlineAsm;
    QTest::newRow("VASM keyword") << "vasm(\"RET\")" << 1 << Colour::Keyword;
    // VASM2 is a longer name, so its argument is an ordinary string and not inline assembly.
    QTest::newRow("string not after VASM") << "PRINT VASM2(\"x\")" << 13 << Colour::String;
}

void CodeEditorTest::HighlighterColours() {
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(Colour, colour);
    CodeEditor editor;
    // The tested line comes second, after a comment, so a comment state carried over the line end
    // would show up in the rows.
    editor.setPlainText("' first line\n" + line);
    QCOMPARE(FormatAt(editor, 2, column), Expected(*editor.Highlighter(), colour));
}

// The same source on a light and on a dark palette: each keeps its keywords, strings and comments apart from
// the text and readable on its base.
void CodeEditorTest::ColoursFollowTheLook() {
    CodeEditor editor;
    editor.setPlainText("PRINT \"A\" ' c");
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x24));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    QColor keywordOnLight, keywordOnDark;
    for (auto [palette, keyword] : {std::pair{light, &keywordOnLight}, std::pair{dark, &keywordOnDark}}) {
        // Only the palette changes here, not the text, so the highlighter has to recolour on its
        // own for the checks below to hold.
        editor.setPalette(palette);
        EditorColours colours = EditorColours::FromPalette(editor.palette());
        QColor base = palette.color(QPalette::Base);
        *keyword = FormatAt(editor, 1, 0).foreground().color();
        QCOMPARE(*keyword, colours.keyword);
        // Lightness runs from 0 to 255. On the white base (255) a colour must be below 175; on the
        // dark base (34) it must be above 114.
        for (QColor c : {colours.keyword, colours.string, colours.number, colours.comment, colours.inlineAsm})
            QVERIFY2(std::abs(c.lightness() - base.lightness()) > 80, qPrintable(c.name() + " on " + base.name()));
    }
    QVERIFY(keywordOnLight != keywordOnDark);
}

void CodeEditorTest::EnterKeepsTheIndentation() {
    CodeEditor editor;
    editor.setPlainText("WHILE I < 3\n    I = I + 1");
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Return);
    // Only the statement is typed; the four spaces before it in the expected text come from Return
    // copying the indentation of the line above.
    QTest::keyClicks(&editor, "PRINT I");
    QCOMPARE(editor.toPlainText(), QString("WHILE I < 3\n    I = I + 1\n    PRINT I"));
}

void CodeEditorTest::TabAndShiftTabIndentTheSelectedLines() {
    CodeEditor editor;
    editor.setPlainText("A = 1\nB = 2\nC = 3");
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor); // line 1 and the start of line 2
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, Qt::Key_Tab);
    QCOMPARE(editor.toPlainText(), QString("    A = 1\n    B = 2\nC = 3"));
    // Works on the selection left by Tab, so indenting has to keep both lines selected.
    QTest::keyClick(&editor, Qt::Key_Backtab);
    QCOMPARE(editor.toPlainText(), QString("A = 1\nB = 2\nC = 3"));
    // Without a selection Shift+Tab unindents the caret's line.
    editor.setPlainText("WEND\n      PRINT 1");
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Backtab);
    // One step removes four of the six spaces, not the whole indentation.
    QCOMPARE(editor.toPlainText(), QString("WEND\n  PRINT 1"));
}

void CodeEditorTest::ToggleCommentIsOneUndoStep() {
    CodeEditor editor;
    editor.setPlainText("A = 1\n  B = 2");
    editor.selectAll();
    editor.ToggleCommentOnSelection();
    // The mark goes after each line's indentation, so the code keeps its shape.
    QCOMPARE(editor.toPlainText(), QString("' A = 1\n  ' B = 2"));
    editor.ToggleCommentOnSelection();
    QCOMPARE(editor.toPlainText(), QString("A = 1\n  B = 2"));
    // A single undo restores the marks on both lines; if each line were its own edit, only one
    // would come back.
    editor.undo();
    QCOMPARE(editor.toPlainText(), QString("' A = 1\n  ' B = 2"));
}

void CodeEditorTest::BracketsAndTheWordUnderTheCaretAreMarked() {
    CodeEditor editor;
    editor.resize(500, 300);
    editor.setPlainText("COUNT = F(A(1), 2)\nPRINT COUNT; COUNTER\nPRINT count$");
    editor.show();
    const EditorColours colours = EditorColours::FromPalette(editor.palette());
    // Tells the kinds of mark apart by background colour and lists each as its text, an @ and its
    // start position in the document.
    auto marked = [&](const QColor& colour) {
        QStringList texts;
        for (const QTextEdit::ExtraSelection& s : editor.extraSelections())
            if (s.format.background().color() == colour) texts << s.cursor.selectedText() + "@" + QString::number(s.cursor.selectionStart());
        return texts;
    };
    QTextCursor cursor(editor.document());
    cursor.setPosition(9); // after "COUNT = F": at the opening bracket
    editor.setTextCursor(cursor);
    // The bracket at 9 pairs with the one at 17: the inner pair at 11 and 13 is nested and has to
    // be skipped.
    QCOMPARE(marked(colours.bracketMatch), QStringList({"(@9", ")@17"}));
    cursor.setPosition(2); // inside COUNT: its whole-word uses, not COUNTER, and count$ is another name
    editor.setTextCursor(cursor);
    QCOMPARE(marked(colours.wordMatch), QStringList({"COUNT@0", "COUNT@25"}));
    // The caret has left the brackets, so their marks must be gone and not pile up with the new
    // ones.
    QVERIFY(marked(colours.bracketMatch).isEmpty());
}

void CodeEditorTest::ControlWheelZooms() {
    CodeEditor editor;
    QSignalSpy zoomed(&editor, &CodeEditor::ZoomChanged);
    const qreal size = editor.font().pointSizeF();
    // A wheel notch is 120 units, so 240 is two notches and the zoom goes from 0 to 2.
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    // A scroll area gets its wheel events through the viewport, so the event is sent there and not
    // to the editor.
    QApplication::sendEvent(editor.viewport(), &up);
    QCOMPARE(editor.Zoom(), 2);
    QVERIFY(editor.font().pointSizeF() > size);
    // Two steps from one wheel event are reported as one change.
    QCOMPARE(zoomed.size(), 1);
    editor.SetZoom(100);
    QCOMPARE(editor.Zoom(), CodeEditor::kMaxZoom);
    editor.SetZoom(0);
    // Zoom 0 must give back exactly the starting size, even after a jump to the limit, so rounding
    // must not build up.
    QCOMPARE(editor.font().pointSizeF(), size);
}

// Supplies main() with the QApplication that widgets need; the .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(CodeEditorTest)
#include "CodeEditorTest.moc"
