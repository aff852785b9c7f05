/*
 * Fits a picture onto one printer page. place chooses whether to turn the picture and the centred
 * target rectangle, and print rotates the image accordingly and paints it there.
 */
#include "PrintLayout.h"

#include <QPainter>
#include <QPrinter>
#include <QTransform>

#include <algorithm>

namespace PrintLayout {

Placement place(const QSize &page, const QSize &picture)
{
    const int W = page.width();
    const int H = page.height();
    // The turn depends on the page alone, not on the picture.
    const bool turned = W < H;
    const QSize size = turned ? picture.transposed() : picture;
    // For example, a 1200 x 1600 page and a 400 x 200 picture: the page is portrait, so the size
    // becomes 200 x 400 and the scale is min(6, 4) = 4. The target is then 800 x 1600 at (200, 0).
    const double scale = std::min(double(W) / size.width(), double(H) / size.height());
    const int w = int(size.width() * scale);
    const int h = int(size.height() * scale);
    return { turned, QRect((W - w) / 2, (H - h) / 2, w, h) };
}

void print(QPrinter &printer, const QImage &picture)
{
    const Placement placement = place(QSize(printer.width(), printer.height()), picture.size());
    const QImage page = placement.turned ? picture.transformed(QTransform().rotate(90), Qt::FastTransformation)
                                         : picture;
    QPainter painter(&printer);
    painter.drawImage(placement.target, page);
    painter.end();
}

} // namespace PrintLayout
