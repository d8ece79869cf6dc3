// A picture seen as a QImage, for painting it into the window.
#pragma once

#include <QImage>

class Picture;

// An image with the picture's pixels: 16 bits as RGB565 and 15 bits as RGB555 (their own layouts), 24 and 32 bits as
// blue-green-red bytes, 8 bits as grey levels. Empty for an empty picture. The image is a copy only where the layouts
// differ; otherwise it shares the picture's memory and is valid only while the picture stays unchanged.
QImage ImageFromPicture(const Picture& picture);
