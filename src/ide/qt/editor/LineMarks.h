#pragma once
// LineMarks: the build's findings shown on the editor's lines (a dot in the gutter, a tint on the line, a wavy
// underline under the place, the message as the tooltip of the gutter and of the text). Each mark is anchored in the text, so it stays on its line while the user adds or
// removes lines above it, until the next build replaces the marks.
#include <QList>
#include <QString>
#include <QTextCursor>

#include <string>
#include <vector>

#include "ide/Diagnostic.h"

class QTextDocument;

struct LineMark {
    int line = 0; // 1-based
    DiagnosticSeverity severity = DiagnosticSeverity::Error;
    QString message;
    int column = 0; // 1-based; 0: the whole line
};

// The marks of the diagnostics that belong to `file` (others are in library files) and have a line.
QList<LineMark> LineMarksFromDiagnostics(const std::vector<Diagnostic>& diagnostics, const std::string& file);

class LineMarks {
public:
    // Replaces the marks; lines beyond the text are left out.
    void Set(QTextDocument* document, const QList<LineMark>& marks);
    void Clear() { m_marks.clear(); }
    bool IsEmpty() const { return m_marks.isEmpty(); }

    // The marks with the lines they stand on now.
    QList<LineMark> Current() const;
    // The marks on one line (0-based block number), errors first.
    QList<LineMark> OnBlock(int blockNumber) const;

private:
    struct Anchored {
        QTextCursor at;
        DiagnosticSeverity severity;
        QString message;
        int column;
    };
    QList<Anchored> m_marks;
};
