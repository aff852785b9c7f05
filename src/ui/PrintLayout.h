#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

class QPrinter;

// How a picture goes onto a printed page: turned a quarter turn on a portrait
// page, scaled to fit with its aspect ratio kept, and centred.
namespace PrintLayout {

struct Placement
{
    bool turned;  // turned by 90 degrees clockwise before scaling
    QRect target; // page device pixels
};

// page: the printable page in device pixels; picture: the picture's size.
// The picture must not be empty.
Placement place(const QSize &page, const QSize &picture);

// Paints the picture on one page of the printer.
void print(QPrinter &printer, const QImage &picture);

} // namespace PrintLayout
