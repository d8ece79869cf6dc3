// What a program paints over its console: shown pictures and the chart.
//
// The layer is a transparent widget stacked above the console control and covering the whole client area. Painting
// goes into an image the size of the layer, so what was painted stays until the console is redrawn, however often
// the window repaints itself. Mouse events pass through to the console beneath.
#pragma once

#include <QImage>
#include <QWidget>

struct ChartGeometry;

class CPaintLayer : public QWidget {
    Q_OBJECT
public:
    explicit CPaintLayer(QWidget* parent);

    // Stretches the image over the whole layer (nearest pixel, no smoothing); an empty image changes nothing.
    void ShowImage(const QImage& image);
    // Draws the chart's lines, labels and data over what the layer holds. The labels stay inside `visible`, the part
    // of the layer through which the console's text shows (no scroll bar or frame beneath).
    void DrawChart(const ChartGeometry& chart, const QRect& visible);
    // Forgets everything painted: the console shows through again.
    void Clear();

    const QImage& Content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_content;
};
