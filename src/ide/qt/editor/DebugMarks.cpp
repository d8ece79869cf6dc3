/*
 * Paints breakpoint and current-statement marks into a gutter cell supplied by the caller, and
 * picks the tint for the stopped line. Both marks are fitted to the same centred square, so an
 * arrow painted after a breakpoint lies over it. Nothing is kept between calls, and each painter's
 * state is restored.
 */
#include "ide/qt/editor/DebugMarks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygonF>
#include <QRect>

#include <algorithm>

namespace {

const QColor kBreakpointRed(0xd0, 0x30, 0x30);
const QColor kArrowYellow(0xf5, 0xc5, 0x18);
const QColor kArrowEdge(0x80, 0x60, 0x00);

// Centres a square in the cell, `inset` in from the shorter side but at least 4 wide: a 14 by 18
// cell with inset 2 gives side 10, placed 2 from the left and 4 from the top.
QRect Square(const QRect& cell, int inset) {
    const int side = std::max(4, std::min(cell.width(), cell.height()) - 2 * inset);
    return QRect(cell.left() + (cell.width() - side) / 2, cell.top() + (cell.height() - side) / 2, side, side);
}

} // namespace

namespace DebugMarks {

void PaintBreakpoint(QPainter& painter, const QRect& cell, const BreakpointMark& mark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Either flag being false makes the mark hollow; its outline is then all that shows, hence the
    // wider pen.
    const bool solid = mark.enabled && mark.placed;
    painter.setPen(QPen(kBreakpointRed, solid ? 1.0 : 1.6));
    painter.setBrush(solid ? QBrush(kBreakpointRed) : Qt::NoBrush);
    const QRectF box = Square(cell, 2);
    if (mark.logs) {
        const QPointF c = box.center();
        const qreal r = box.width() / 2;
        painter.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - r), QPointF(c.x() + r, c.y()), QPointF(c.x(), c.y() + r),
                                       QPointF(c.x() - r, c.y())}));
    } else {
        painter.drawEllipse(box);
    }
    painter.restore();
}

// An arrow pointing at the text: a shaft and a head, drawn over a breakpoint's dot if there is one.
void PaintCurrentStatement(QPainter& painter, const QRect& cell) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = Square(cell, 2);
    const qreal midY = box.center().y();
    // This is half the shaft's thickness, as it is applied both above and below the middle: 44% of
    // the height in all.
    const qreal shaft = box.height() * 0.22;
    QPainterPath arrow;
    arrow.moveTo(box.left(), midY - shaft);
    arrow.lineTo(box.center().x(), midY - shaft);
    arrow.lineTo(box.center().x(), box.top());
    arrow.lineTo(box.right(), midY);
    arrow.lineTo(box.center().x(), box.bottom());
    arrow.lineTo(box.center().x(), midY + shaft);
    arrow.lineTo(box.left(), midY + shaft);
    arrow.closeSubpath();
    painter.setPen(QPen(kArrowEdge, 1.0));
    painter.setBrush(kArrowYellow);
    painter.drawPath(arrow);
    painter.restore();
}

QColor CurrentStatementTint(const QPalette& palette) {
    // Lightness runs from 0 to 255, so a text background in the lower half counts as dark.
    const bool dark = palette.color(QPalette::Base).lightness() < 128;
    return dark ? QColor(0x5a, 0x4a, 0x10) : QColor(0xff, 0xf0, 0x9a);
}

} // namespace DebugMarks
