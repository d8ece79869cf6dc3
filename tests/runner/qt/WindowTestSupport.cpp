/*
 * Paints a widget into an image and compares colours channel by channel, so that window tests can
 * check single pixels.
 */
#include "WindowTestSupport.h"

#include <cstdlib>

#include <QPixmap>
#include <QWidget>

QImage GrabWidget(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool Near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
