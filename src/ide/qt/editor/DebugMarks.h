#pragma once
// The debugger's marks in the editor's gutter: a breakpoint is a red dot (a red ring while it is disabled, or not
// placed by the running program), a logpoint a red diamond, the statement the program stopped at a yellow arrow with
// its line tinted.
#include <QColor>
#include <QList>

class QPainter;
class QPalette;
class QRect;

struct BreakpointMark {
    int line = 0; // 1-based
    bool enabled = true;
    bool placed = true; // false: the running program refused it
    bool logs = false;  // a logpoint: it prints instead of stopping
};

namespace DebugMarks {

// The breakpoint marks on `line`, drawn into `cell` (the gutter's mark column on that line).
void PaintBreakpoint(QPainter& painter, const QRect& cell, const BreakpointMark& mark);
void PaintCurrentStatement(QPainter& painter, const QRect& cell);
// The tint of the line the program stopped at, readable on light and dark looks.
QColor CurrentStatementTint(const QPalette& palette);

} // namespace DebugMarks
