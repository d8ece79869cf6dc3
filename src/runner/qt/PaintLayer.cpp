/*
 * Keeps an off-screen image of what was painted and copies it to the screen on demand. Pictures
 * and charts are drawn into that image and then request a repaint; paint events only read it. The
 * first resize event creates the image, so anything drawn before that is dropped.
 */
#include "runner/qt/PaintLayer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "runner/TerminalHost.h"

namespace {

QPoint ToQt(const ChartPoint& p) { return QPoint(p.x, p.y); }

}  // namespace

CPaintLayer::CPaintLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt leaves the background unfilled, so the console stays visible wherever the image is
    // transparent.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void CPaintLayer::ShowImage(const QImage& image) {
    if (image.isNull() || m_content.isNull())
        return;
    QPainter painter(&m_content);
    // Source mode overwrites the old pixels, alpha included; blending would let earlier drawings
    // show through a translucent picture.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(m_content.rect(), image);
    update();
}

// Lines are drawn with a thin black pen and labels in black on white, as a fresh drawing context of the window
// paints them.
void CPaintLayer::DrawChart(const ChartGeometry& chart) {
    if (m_content.isNull())
        return;
    QPainter painter(&m_content);
    // Width 0 is Qt's cosmetic pen: one pixel wide under any transform.
    painter.setPen(QPen(Qt::black, 0));
    for (const ChartLine& line : chart.axes)
        painter.drawLine(ToQt(line.from), ToQt(line.to));
    painter.setFont(font());
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::OpaqueMode);
    for (const ChartLabel& label : chart.labels) {
        const QString text = QString::fromLatin1(label.text);
        const QRect box(ToQt(label.at), painter.fontMetrics().size(Qt::TextSingleLine, text));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    for (const ChartLine& dash : chart.gridDashes)
        painter.drawLine(ToQt(dash.from), ToQt(dash.to));
    if (chart.polyline.size() >= 2) {
        QPolygon polyline;
        for (const ChartPoint& p : chart.polyline)
            polyline << ToQt(p);
        painter.drawPolyline(polyline);
    }
    update();
}

void CPaintLayer::Clear() {
    m_content.fill(Qt::transparent);
    update();
}

void CPaintLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The same rectangle on both sides gives a one-to-one copy of just the exposed part, blended
    // over the console.
    painter.drawImage(event->rect(), m_content, event->rect());
}

// A larger window keeps what was painted at its old place; the new part starts transparent.
void CPaintLayer::resizeEvent(QResizeEvent* event) {
    QImage resized(event->size(), QImage::Format_ARGB32_Premultiplied);
    resized.fill(Qt::transparent);
    // The image is null on the first resize. Shrinking cuts off what falls outside, and growing
    // again does not bring it back.
    if (!m_content.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, m_content);
    }
    m_content = resized;
}
