/*
 * Shows a single image at the size SkinImage reports for it, painted at the top-left corner.
 */
#include "ImageWidget.h"

#include "SkinImage.h"

#include <QPainter>

ImageWidget::ImageWidget(const QImage &image, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
{
    setFixedSize(SkinImage::sizeOf(image));
}

void ImageWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}
