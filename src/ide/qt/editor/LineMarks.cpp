/*
 * Picks one file's diagnostics and ties each to the text with a cursor, which the document moves
 * as lines come and go. Line numbers are worked out from the cursors again at each query.
 */
#include "ide/qt/editor/LineMarks.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

QList<LineMark> LineMarksFromDiagnostics(const std::vector<Diagnostic>& diagnostics, const std::string& file) {
    QList<LineMark> marks;
    for (const Diagnostic& d : diagnostics)
        if (d.line > 0 && d.file == file)
            marks.append({d.line, d.severity, QString::fromStdString(d.message), d.column});
    return marks;
}

void LineMarks::Set(QTextDocument* document, const QList<LineMark>& marks) {
    m_marks.clear();
    for (const LineMark& mark : marks) {
        QTextBlock block = document->findBlockByNumber(mark.line - 1);
        if (mark.line < 1 || !block.isValid()) continue;
        m_marks.append({QTextCursor(block), mark.severity, mark.message, mark.column});
    }
}

QList<LineMark> LineMarks::Current() const {
    QList<LineMark> marks;
    for (const Anchored& mark : m_marks)
        marks.append({mark.at.blockNumber() + 1, mark.severity, mark.message, mark.column});
    return marks;
}

QList<LineMark> LineMarks::OnBlock(int blockNumber) const {
    QList<LineMark> marks;
    for (const Anchored& mark : m_marks)
        if (mark.at.blockNumber() == blockNumber)
            marks.append({blockNumber + 1, mark.severity, mark.message, mark.column});
    // The stable sort brings errors to the front and keeps the given order among the errors and
    // among the rest.
    std::stable_sort(marks.begin(), marks.end(), [](const LineMark& a, const LineMark& b) {
        return a.severity == DiagnosticSeverity::Error && b.severity != DiagnosticSeverity::Error;
    });
    return marks;
}
