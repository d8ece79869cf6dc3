#pragma once
// The editor's passing highlights: the bracket at the caret with its partner, and every use of the word under the
// caret in the lines on screen. Each is a list of extra selections the editor lays over its text.
#include <QList>
#include <QTextEdit>

class QPlainTextEdit;

// The bracket before or after the caret and the one it pairs with on the same line (BASIC brackets never span
// lines); empty when the caret is at no bracket or it has no partner.
QList<QTextEdit::ExtraSelection> BracketMatch(const QTextCursor& caret, const QColor& colour);

// A wavy underline under a finding's place: the word (or character) at `column` (1-based), or the line's text
// without its indentation when the column is 0.
QTextEdit::ExtraSelection FindingUnderline(const QTextBlock& block, int column, const QColor& colour);

// Every whole-word use of the name under the caret in the lines between `first` and `last` (the visible ones), the
// caret's own included; empty when the caret is on no name or the name occurs only once there.
QList<QTextEdit::ExtraSelection> WordMatches(const QTextCursor& caret, const QTextBlock& first, const QTextBlock& last,
                                              const QColor& colour);
