#pragma once
// BasicHighlighter: colours BASIC source as the compiler reads it: keywords (the dialect's own list), numbers,
// strings, comments (an apostrophe to the line's end) and the text of inline VAsm lines, VASM("...").
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "ide/qt/editor/EditorColours.h"

class BasicHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit BasicHighlighter(QTextDocument* document);

    // New colours (the editor passes them on a palette change); the whole text is coloured again.
    void SetColours(const EditorColours& colours);

    QTextCharFormat KeywordFormat() const { return m_keyword; }
    QTextCharFormat NumberFormat() const { return m_number; }
    QTextCharFormat StringFormat() const { return m_string; }
    QTextCharFormat CommentFormat() const { return m_comment; }
    QTextCharFormat InlineAsmFormat() const { return m_inlineAsm; }

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat m_keyword;
    QTextCharFormat m_number;
    QTextCharFormat m_string;
    QTextCharFormat m_comment;
    QTextCharFormat m_inlineAsm;
};
