#include "runner/qt/PaintLayer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "runner/Chart.h"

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
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect(), image);
    update();
}

// Lines are drawn with a thin black pen and labels in black on white, as a fresh drawing context of the window
// paints them.
void CPaintLayer::DrawChart(const ChartGeometry& chart, const QRect& visible) {
    if (m_content.isNull())
        return;
    QPainter painter(&m_content);
    painter.setPen(QPen(Qt::black, 0));
    for (const ChartLine& line : chart.axes)
        painter.drawLine(ToQt(line.from), ToQt(line.to));
    painter.setFont(font());
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const ChartBox area{visible.x(), visible.y(), visible.width(), visible.height()};
    for (const ChartLabel& label : chart.labels) {
        const QString text = QString::fromLatin1(label.text);
        const QSize size = painter.fontMetrics().size(Qt::TextSingleLine, text);
        const QPoint at = ToQt(Chart::PlaceLabel(chart, label, ClientArea{size.width(), size.height()}, area));
        painter.drawText(QRect(at, size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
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

// A larger window keeps what was painted at its old place; the new part starts transparent. The image never
// shrinks: a window made smaller for a moment (the note at the end of a run shows before the window has grown)
// shows all that was painted again when it is large once more.
void CPaintLayer::resizeEvent(QResizeEvent* event) {
    const QSize size = event->size().expandedTo(m_content.size());
    if (size == m_content.size())
        return;
    QImage resized(size, QImage::Format_ARGB32_Premultiplied);
    resized.fill(Qt::transparent);
    if (!m_content.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, m_content);
    }
    m_content = resized;
}
