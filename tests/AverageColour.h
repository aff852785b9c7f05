/*
 * Sums each channel as a 64-bit total over every pixel of the inclusive rectangle, ignoring alpha,
 * then divides by the pixel count.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// The average colour of a rectangle of a picture.
inline QColor average(const QImage &image, const QRect &rect)
{
    qint64 red = 0, green = 0, blue = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    const qint64 count = qint64(rect.width()) * rect.height();
    // Division truncates: reds 10 and 11 over two pixels give 10.
    return QColor(int(red / count), int(green / count), int(blue / count));
}
