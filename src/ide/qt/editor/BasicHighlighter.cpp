#include "ide/qt/editor/BasicHighlighter.h"

#include <string_view>

#include "basic/KeywordTable.h"
#include "ide/BasicLineScanner.h"
#include "ide/qt/editor/CodeEditor.h"

BasicHighlighter::BasicHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    SetColours(EditorColours::FromPalette(QPalette()));
}

void BasicHighlighter::SetColours(const EditorColours& colours) {
    m_keyword = QTextCharFormat();
    m_keyword.setForeground(colours.keyword);
    m_keyword.setFontWeight(QFont::Bold);
    m_number = QTextCharFormat();
    m_number.setForeground(colours.number);
    m_string = QTextCharFormat();
    m_string.setForeground(colours.string);
    m_comment = QTextCharFormat();
    m_comment.setForeground(colours.comment);
    m_comment.setFontItalic(true);
    m_inlineAsm = QTextCharFormat();
    m_inlineAsm.setForeground(colours.inlineAsm);
    m_inlineAsm.setBackground(colours.inlineAsmBackground);
    rehighlight();
}

// The word USE of a USE line is coloured as a keyword, since the build treats it as one. The string of VASM("...") is a line of VAsm, not a BASIC string: it gets its own colour. The keyword, an
// opening parenthesis and the string must follow each other.
void BasicHighlighter::highlightBlock(const QString& text) {
    if (text.size() > CodeEditor::kLongLine) return;
    std::u16string_view line(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size()));
    std::size_t use = UseLineStart(line);
    if (use != std::u16string_view::npos) setFormat(static_cast<int>(use), 3, m_keyword);
    BasicLineScanner<char16_t> scanner(line);
    SourceToken token;
    int vasmStep = 0; // 1 after VASM, 2 after VASM (
    while (scanner.Next(token)) {
        int start = static_cast<int>(token.start);
        int length = static_cast<int>(token.length);
        switch (token.kind) {
        case SourceTokenKind::Keyword: setFormat(start, length, m_keyword); break;
        case SourceTokenKind::Number: setFormat(start, length, m_number); break;
        case SourceTokenKind::String: setFormat(start, length, vasmStep == 2 ? m_inlineAsm : m_string); break;
        case SourceTokenKind::Comment: setFormat(start, length, m_comment); break;
        default: break;
        }
        if (token.kind == SourceTokenKind::Keyword && token.keyword == KwVasm) vasmStep = 1;
        else if (vasmStep == 1 && token.kind == SourceTokenKind::Symbol && token.character == '(') vasmStep = 2;
        else vasmStep = 0;
    }
}
